// The kit utility class's values: the tagged text of every value kind (frozen, it is the
// add-ons' storage format), round trips, untagged reads, the acceptance of values by
// holders and the measures used for comparisons.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatUtils.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
using VT = VariableType;
using U = LudomatUtils;

// Turns boxed values into text and back, then applies them to the variables of a small state
// machine and reads them out again. The recording log is shared by the helpers' checks: a test
// compares not only the result but also which warnings or errors were written, so an unexpected
// entry fails it too. Machine supplies the variables, Holder the reference that selects one by
// kind and name, and Changes the difference between two text snapshots, which shows writes that
// landed on the wrong variable.
class LudomatUtilsValuesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // Recording starts after the base set-up and before the test body, so the log checks cover
    // what the body does.
    log = engine::Debug::Record();
  }
  std::shared_ptr<engine::RecordingLogSink> log;
};

// The width and height differ, so a codec that swapped them would be noticed.
engine::Ref<engine::Texture2D> ThreeByTwo() {
  auto texture = engine::Texture2D::Create(3, 2);
  // The six colours are all different, which exposes flipped or reordered rows. Two of them have
  // partial alpha and one has alpha 0 under white, so losing the colour of transparent pixels, or
  // multiplying it by alpha, would show in a round trip.
  const engine::Color32 pixels[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},
                                     {10, 20, 30, 40},   {255, 255, 255, 0},   {1, 2, 3, 4}};
  texture->SetPixels32(pixels);
  return texture;
}

TEST_F(LudomatUtilsValuesTest, TaggedTextsOfEveryValueKindAreFrozen) {
  const auto player = engine::GameObject::Create("Player");
  // Floats take the shortest form within seven significant digits: 0.1f gives 0.1, one third gives
  // 0.3333333 and 1e10 switches to an exponent. Changing any of these texts changes what already
  // stored data has to match.
  const std::vector<std::pair<rt::Box, std::string>> golden = {
      {rt::Box(std::string("a b(c)")), "string(a b(c))"},
      {rt::Box(std::string()), "string()"},
      {rt::Box(true), "bool(1)"},
      {rt::Box(false), "bool(0)"},
      {rt::Box(std::int32_t{-5}), "int(-5)"},
      {rt::Box(2.5f), "float(2.5)"},
      {rt::Box(0.1f), "float(0.1)"},
      {rt::Box(1.0f / 3.0f), "float(0.3333333)"},
      {rt::Box(1e10f), "float(1E+10)"},
      {rt::Box::From(engine::Vector2(1.5f, -2.0f)), "vector2(1.5|-2)"},
      {rt::Box::From(engine::Vector3(1.0f, 2.0f, 3.0f)), "vector3(1|2|3)"},
      {rt::Box::From(engine::Vector4(1.0f, 2.0f, 3.0f, 4.0f)), "vector4(1|2|3|4)"},
      {rt::Box::From(engine::Quaternion(0.0f, 0.0f, 0.0f, 1.0f)), "quaternion(0|0|0|1)"},
      {rt::Box::From(engine::Rect(1.0f, 2.0f, 30.0f, 40.5f)), "rect(1|2|30|40.5)"},
      {rt::Box::From(engine::Color(1.0f, 0.5f, 0.25f, 1.0f)), "color(1|0.5|0.25|1)"},
      {rt::Box::From(player), "gameObject(Player)"},
  };
  for (const auto& [value, text] : golden) EXPECT_EQ(U::ParseValueToString(value), text);

  // A texture is its PNG file in base64: the PNG signature opens the payload.
  const std::string texture = U::ParseValueToString(rt::Box::From(ThreeByTwo()));
  // Only the opening is compared, so the compressed bytes that follow may differ between encoders.
  EXPECT_TRUE(texture.starts_with("texture(iVBORw0KGgo")) << texture;
  EXPECT_TRUE(texture.ends_with(")"));

  // No tagged form: a fallback text and a warning naming the type.
  EXPECT_EQ(U::ParseValueToString(rt::Box(std::int64_t{5})), "unsupported(Int64)");
  // The log covers the whole test, so a single warning here also proves that the supported kinds
  // and the texture above wrote none.
  EXPECT_EQ(log->messages(engine::LogType::Warning),
            std::vector<std::string>{std::string(texts::kNoTextForm) + "Int64"});
}

TEST_F(LudomatUtilsValuesTest, EveryKindComesBackFromItsTaggedText) {
  const auto player = engine::GameObject::Create("Player");
  // The string holds both the separator and a closing bracket, so reading must not split it or
  // stop at the first bracket. The smallest int is written as a subtraction because 2147483648
  // does not fit an int literal. The floats cover negative, very small and very large numbers,
  // whose exponent forms must also read back.
  const std::vector<rt::Box> values = {
      rt::Box(std::string("text with | and )")),
      rt::Box(true),
      rt::Box(false),
      rt::Box(std::int32_t{-2147483647 - 1}),
      rt::Box(-0.125f),
      rt::Box(3.4e38f),
      rt::Box::From(engine::Vector2(-1.25f, 1e-5f)),
      rt::Box::From(engine::Vector3(1.5f, -2.5f, 1e20f)),
      rt::Box::From(engine::Vector4(0.5f, 0.25f, -8.0f, 16.0f)),
      rt::Box::From(engine::Quaternion(0.1f, 0.2f, 0.3f, 0.9f)),
      rt::Box::From(engine::Rect(-1.0f, 2.0f, 3.5f, 4.25f)),
      rt::Box::From(engine::Color(0.2f, 0.4f, 0.6f, 0.8f)),
      rt::Box::From(player),
  };
  for (const rt::Box& value : values) {
    const std::string text = U::ParseValueToString(value);
    // The game object passes because the text carries its name and the player created above is
    // still active under that name.
    EXPECT_TRUE(U::ParseValueFromString(text).Equals(value)) << text;
  }

  // A texture comes back as a new texture with the same size and pixels.
  const auto original = ThreeByTwo();
  // Goes through the complete chain: pixels to PNG, to base64, to tagged text, and back.
  const rt::Box decoded = U::ParseValueFromString(U::ParseValueToString(rt::Box::From(original)));
  const auto copy = engine::Ref<engine::Texture2D>::From(decoded.AsObject());
  ASSERT_TRUE(copy);
  // Decoding must build a separate texture; handing back the original would make the pixel
  // comparison below meaningless.
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(copy->width(), 3);
  EXPECT_EQ(copy->height(), 2);
  EXPECT_EQ(copy->GetPixels32(), original->GetPixels32());

  // A game object comes back only while an active object of that name exists.
  const std::string text = U::ParseValueToString(rt::Box::From(player));
  // The text was made while the player was active, so only the reading side sees the change. The
  // object still exists, yet it is not found.
  player->SetActive(false);
  EXPECT_TRUE(U::ParseValueFromString(text).IsNone());
  // A name that finds no object gives no value silently, unlike an unknown tag, which warns.
  EXPECT_TRUE(log->entries().empty());
}

TEST_F(LudomatUtilsValuesTest, TaggedTextsThatDoNotReadGiveDefaultsWarningsOrFailures) {
  // A component missing: the type's default.
  EXPECT_TRUE(U::ParseValueFromString("color(1|0.5|0.2)").Equals(rt::Box::From(engine::Color(0, 0, 0, 1))));
  // The components that did read are dropped as well: three of the four give the default rect, not
  // one with x 1 and y 2.
  EXPECT_TRUE(U::ParseValueFromString("rect(1|2|3)").Equals(rt::Box::From(engine::Rect())));
  EXPECT_TRUE(U::ParseValueFromString("quaternion()").Equals(rt::Box::From(engine::Quaternion::identity())));
  EXPECT_TRUE(U::ParseValueFromString("vector3(a|b|c)").Equals(rt::Box::From(engine::Vector3())));
  // The first match anywhere: extra components after it are ignored.
  EXPECT_TRUE(U::ParseValueFromString("vector2(7|8|9)").Equals(rt::Box::From(engine::Vector2(7, 8))));
  // In the tagged form 2 is false, whereas the untagged reading below takes 2 as true. The two
  // readings must not be merged.
  EXPECT_TRUE(U::ParseValueFromString("bool(2)").Equals(rt::Box(false)));
  EXPECT_TRUE(U::ParseValueFromString(std::optional<std::string>()).IsNone());
  // Checked before the unknown tag is tried, because entries accumulate: the defaults above are
  // given without any log entry.
  EXPECT_TRUE(log->entries().empty());

  EXPECT_TRUE(U::ParseValueFromString("double(2.5)").IsNone());
  EXPECT_EQ(log->messages(engine::LogType::Warning),
            std::vector<std::string>{std::string(texts::kUnknownTaggedText) + "double(2.5)"});

  // Single numbers raise where vectors, colours and rects fall back to a default. Eleven digits
  // exceed 32 bits, so that text is an overflow and not a format failure.
  EXPECT_THROW(U::ParseValueFromString("int(x)"), rt::FormatException);
  EXPECT_THROW(U::ParseValueFromString("int(99999999999)"), rt::OverflowException);
  EXPECT_THROW(U::ParseValueFromString("float()"), rt::FormatException);
  EXPECT_THROW(U::ParseValueFromString("texture(not base64)"), rt::FormatException);
}

TEST_F(LudomatUtilsValuesTest, UntaggedTextsReadAsTheWantedTypeOrKind) {
  const auto boolType = rt::CachedCppType<bool>();
  for (const char* word : {"true", "TRUE", "True"}) EXPECT_TRUE(U::ParseValueFromStringAsType(word, boolType).AsBoolean());
  EXPECT_FALSE(U::ParseValueFromStringAsType("fAlSe", boolType).AsBoolean());
  // Numbers are accepted as well as words, and any number other than 0 is expected to count as
  // true; a text that is neither raises, as the line for "maybe" shows.
  EXPECT_TRUE(U::ParseValueFromStringAsType("2", boolType).AsBoolean());
  EXPECT_FALSE(U::ParseValueFromStringAsType("0", boolType).AsBoolean());
  EXPECT_THROW(U::ParseValueFromStringAsType("maybe", boolType), rt::FormatException);

  // Surrounding blanks and the thousands comma are accepted, so the text reads as 1000.5 and not
  // as 1.
  EXPECT_TRUE(U::ParseValueFromStringByType(" 1,000.5 ", VT::Float).Equals(rt::Box(1000.5f)));
  EXPECT_TRUE(U::ParseValueFromStringByType("-12", VT::Int).Equals(rt::Box(std::int32_t{-12})));
  EXPECT_TRUE(U::ParseValueFromStringByType("1|2|3", VT::Vector3).Equals(rt::Box::From(engine::Vector3(1, 2, 3))));
  // Unknown hands the text to the tagged reading, so int(4) becomes the number 4. The kinds in the
  // loop below keep the same seven characters as a string.
  EXPECT_TRUE(U::ParseValueFromStringByType("int(4)", VT::Unknown).Equals(rt::Box(std::int32_t{4})));
  // Kinds without a text reading give the text itself.
  for (VT kind : {VT::String, VT::Material, VT::Texture, VT::Object, VT::Array, VT::Enum, static_cast<VT>(40)})
    EXPECT_TRUE(U::ParseValueFromStringByType("int(4)", kind).Equals(rt::Box(std::string("int(4)"))));
  EXPECT_TRUE(U::ParseValueFromStringAsType("x", rt::CachedCppType<std::int64_t>()).IsNone());
  // The one warning belongs to the 64-bit type just above; the kinds that returned their text
  // unchanged wrote none.
  EXPECT_EQ(log->count(engine::LogType::Warning), 1u);
}

// A machine with one variable named "x" of every kind, each holding a value of its own.
struct Machine {
  // The members are initialised before the constructor body runs, which relies on the machine and
  // the texture being there already.
  std::shared_ptr<Fsm> fsm = std::make_shared<Fsm>();
  engine::Ref<engine::GameObject> target = engine::GameObject::Create("Target");
  engine::Ref<engine::Texture2D> texture = engine::Texture2D::Create(1, 1);

  Machine() {
    fsm->Name = "M";
    auto& v = *(fsm->Variables = std::make_shared<FsmVariableSet>());
    // Works out the variable class from the list it is given: a list of shared FsmInt pointers
    // makes V an FsmInt. One helper can therefore fill lists of different classes, and a value
    // that does not suit its list fails to compile.
    const auto add = [](auto& list, auto value) {
      using V = typename std::remove_reference_t<decltype(list)>::value_type::element_type;
      auto variable = std::make_shared<V>("x");
      variable->Value = value;
      list.push_back(variable);
    };
    add(v.FloatVariables, 1.5f);
    add(v.IntVariables, 3);
    add(v.BoolVariables, true);
    add(v.StringVariables, std::optional<std::string>("s"));
    add(v.Vector2Variables, engine::Vector2(1, 1));
    add(v.Vector3Variables, engine::Vector3(1, 1, 1));
    add(v.ColorVariables, engine::Color(1, 1, 1, 1));
    add(v.RectVariables, engine::Rect(1, 1, 1, 1));
    add(v.QuaternionVariables, engine::Quaternion(1, 0, 0, 0));
    add(v.GameObjectVariables, engine::GameObject::Create("Start"));
    texture->setName("Tex");
    // The texture and object variables share one texture, so resetting or replacing either must
    // leave the other's text alone.
    add(v.TextureVariables, engine::Ref<engine::Object>(texture));
    add(v.ObjectVariables, engine::Ref<engine::Object>(texture));
    auto array = std::make_shared<FsmArray>("x");
    // Two ints to start with, so a replacement by three items and a clearing to none can both be
    // told from the initial state.
    array->SetType(VT::Int);
    array->Resize(2);
    v.ArrayVariables.push_back(array);
    // The enum gets no value of its own. Resetting it therefore leaves its text as it was, which
    // is why the row for an empty enum value expects no change.
    v.EnumVariables.push_back(std::make_shared<FsmEnum>("x"));
  }
  // Each variable's text, by kind.
  std::map<std::string, std::string> Texts() const {
    // The kind name serves as the key. With one variable per kind no entry overwrites another, and
    // a second variable of the same kind would hide the first.
    std::map<std::string, std::string> out;
    for (const auto& variable : fsm->Variables->GetAllNamedVariables())
      out[U::KindName(variable->VariableType())] = variable->ToString();
    return out;
  }
};

// The name "x" fits a variable of each kind in Machine, so the kind alone decides which one is
// meant.
std::unique_ptr<FsmVariable> Holder(VT kind) {
  auto holder = std::make_unique<FsmVariable>();
  holder->setType(kind);
  holder->VariableName = "x";
  return holder;
}

// What changed between two snapshots: "Kind=text" per changed variable.
std::vector<std::string> Changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  // Lines come out sorted by kind name, since the map is ordered. A kind missing from the earlier
  // snapshot makes at() throw, so both snapshots must come from machines with the same kinds.
  std::vector<std::string> out;
  for (const auto& [kind, text] : after)
    if (before.at(kind) != text) out.push_back(kind + "=" + text);
  return out;
}

// The holder's kind decides whether a value is accepted, but the value's own type can decide where
// it lands. A double 2.5 applied through a string holder passes and changes the float variable
// "x", while the string variable stays untouched. The row for an int 9 in an enum holder ends in
// the int variable in the same way.
TEST_F(LudomatUtilsValuesTest, ValuesAreAcceptedByHolderKindAndWrittenByValueType) {
  const auto go = engine::GameObject::Create("Thing");
  struct Row {
    VT holder;
    rt::Box value;
    bool applied;
    std::vector<std::string> changes;
    // Accepted rows leave this at 0; refused rows set it to 1, so each refusal must log exactly
    // one error.
    std::size_t errors = 0;
  };
  // A 32-bit int is refused by bool and float holders, yet a 64-bit 7 is accepted by both and
  // converted. For bool the row lists no change because the variable already holds true. The byte
  // 200 checks that the value is not read as signed, which would give -56.
  const std::vector<Row> rows = {
      {VT::Bool, rt::Box(std::int32_t{1}), false, {}, 1},
      {VT::Float, rt::Box(std::int32_t{2}), false, {}, 1},
      {VT::Int, rt::Box(2.0f), false, {}, 1},
      {VT::Float, rt::Box(2.5), true, {"Float=2.5"}},
      {VT::Int, rt::Box(std::int64_t{7}), true, {"Int=7"}},
      {VT::Float, rt::Box(std::int64_t{7}), true, {"Float=7"}},
      {VT::Bool, rt::Box(std::int64_t{7}), true, {}},
      {VT::Int, rt::Box(std::uint8_t{200}), true, {"Int=200"}},
      {VT::String, rt::Box(2.5), true, {"Float=2.5"}},
      {VT::Object, rt::Box::From(go), true, {"GameObject=Thing"}},
      {VT::Enum, rt::Box(std::int32_t{9}), true, {"Int=9"}},
      {VT::Vector3, rt::Box::From(engine::Vector3(4, 5, 6)), true, {"Vector3=(4.0, 5.0, 6.0)"}},
      {VT::String, rt::Box(std::string("new")), true, {"String=new"}},
      {VT::Array, rt::Box(std::shared_ptr<rt::Object>(rt::Array::CreateInstance(*rt::CachedCppType<std::int32_t>(), 1))),
       false, {}, 1},
      // No value: the variable of the holder's kind is reset.
      {VT::Texture, rt::Box(), true, {"Texture=None"}},
      {VT::Color, rt::Box(), true, {"Color=RGBA(0.000, 0.000, 0.000, 1.000)"}},
      {VT::Quaternion, rt::Box(), true, {"Quaternion=(0.0, 0.0, 0.0)"}},
      {VT::Enum, rt::Box(), true, {}},
      {VT::Unknown, rt::Box(), true, {}},
  };
  for (const Row& row : rows) {
    // A fresh machine for each row keeps one row's write out of the next row's comparison.
    Machine m;
    // Cleared after the machine is built, so entries from its construction or from earlier rows
    // are not counted.
    log->Clear();
    const auto before = m.Texts();
    const auto holder = Holder(row.holder);
    EXPECT_EQ(U::ApplyValueToFsmVar(m.fsm.get(), holder.get(), row.value), row.applied) << U::KindName(row.holder);
    EXPECT_EQ(Changes(before, m.Texts()), row.changes) << U::KindName(row.holder) << " " << row.value.ToString();
    EXPECT_EQ(log->count(engine::LogType::Error), row.errors) << U::KindName(row.holder);
  }

  // Failures are raised before anything is written.
  Machine m;
  const auto before = m.Texts();
  const auto intHolder = Holder(VT::Int);
  // Two to the power of 40 does not fit a 32-bit int. It must raise, not store the low 32 bits,
  // which are 0.
  EXPECT_THROW(U::ApplyValueToFsmVar(m.fsm.get(), intHolder.get(), rt::Box(std::int64_t{1} << 40)), rt::OverflowException);
  const auto objectHolder = Holder(VT::Object);
  EXPECT_THROW(U::ApplyValueToFsmVar(m.fsm.get(), objectHolder.get(), rt::Box::From(engine::Vector3())),
               rt::InvalidCastException);
  // One comparison covers both failures, as neither may leave a partial write.
  EXPECT_EQ(m.Texts(), before);
  // Without a machine the call answers false instead of raising.
  EXPECT_FALSE(U::ApplyValueToFsmVar(nullptr, intHolder.get(), rt::Box(1)));
}

TEST_F(LudomatUtilsValuesTest, HoldersGiveTheirValueAndArraysGoIntoArrayVariables) {
  Machine m;
  const auto bound = Holder(VT::Float);
  // With this flag the value comes from the machine's variable named "x", which holds 1.5, and not
  // from the holder's own field.
  bound->UseVariable = true;
  EXPECT_TRUE(U::GetValueFromFsmVar(m.fsm.get(), bound.get()).Equals(rt::Box(1.5f)));
  const auto own = Holder(VT::Vector2);
  own->setVector2Value(engine::Vector2(3, 4));
  // The machine also has a Vector2 "x", holding (1, 1); getting (3, 4) shows that the holder's own
  // value was taken.
  EXPECT_TRUE(U::GetValueFromFsmVar(m.fsm.get(), own.get()).Equals(rt::Box::From(engine::Vector2(3, 4))));
  // Read a second time to show that reading another holder in between left nothing behind.
  EXPECT_TRUE(U::GetValueFromFsmVar(m.fsm.get(), bound.get()).Equals(rt::Box(1.5f)));
  EXPECT_TRUE(U::GetValueFromFsmVar(m.fsm.get(), std::make_unique<FsmVariable>().get()).IsNone());
  // An array gives its item array itself.
  const auto arrayHolder = Holder(VT::Array);
  arrayHolder->UseVariable = true;
  const rt::Box items = U::GetValueFromFsmVar(m.fsm.get(), arrayHolder.get());
  // Compares addresses, not contents: a caller who changes an item of the returned array changes
  // the variable.
  EXPECT_EQ(items.AsObject().get(), m.fsm->Variables->FindFsmArray("x")->Values().get());

  // Puts a stale value into the holder's own field, so the refresh has something to correct: 0
  // must become the machine's 1.5.
  bound->floatValue = 0.0f;
  U::RefreshFsmVar(m.fsm.get(), bound.get());
  EXPECT_EQ(bound->floatValue, 1.5f);
  // These texts carry no tag, unlike float(1.5) or vector2(3|4), so reading them back needs the
  // kind from elsewhere.
  EXPECT_EQ(U::ParseFsmVarToString(m.fsm.get(), bound.get()), "1.5");
  EXPECT_EQ(U::ParseFsmVarToString(m.fsm.get(), own.get()), "3|4");

  const auto values = rt::Array::CreateInstance(*rt::CachedCppType<std::int32_t>(), 3);
  EXPECT_TRUE(U::ApplyArrayToFsmVar(m.fsm.get(), arrayHolder.get(), values));
  // The variable keeps the very array passed in, not a copy of its items.
  EXPECT_EQ(m.fsm->Variables->FindFsmArray("x")->Values(), values);
  // A null array is accepted and empties the variable, here from three items to none.
  EXPECT_TRUE(U::ApplyArrayToFsmVar(m.fsm.get(), arrayHolder.get(), nullptr));
  EXPECT_EQ(m.fsm->Variables->FindFsmArray("x")->Length(), 0);
  // Taken after the array writes, so it isolates the two calls on the float holder.
  const auto before = m.Texts();
  const auto floatHolder = Holder(VT::Float);
  // An empty array counts as applied even though a float holder has no place for it; three items
  // are refused with one error. Neither call may change a variable.
  EXPECT_TRUE(U::ApplyArrayToFsmVar(m.fsm.get(), floatHolder.get(), rt::Array::CreateInstance(*rt::CachedCppType<int>(), 0)));
  EXPECT_FALSE(U::ApplyArrayToFsmVar(m.fsm.get(), floatHolder.get(), values));
  EXPECT_EQ(m.Texts(), before);
  EXPECT_EQ(log->count(engine::LogType::Error), 1u);
}

TEST_F(LudomatUtilsValuesTest, ValuesMeasureAsOneFloat) {
  // The last argument asks for the square: 9 + 16 gives 25, and without it the root, 5.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::Vector3(3, 4, 0)), VT::Vector3, false), 5.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::Vector3(3, 4, 0)), VT::Vector3, true), 25.0f);
  // A length as small as 0.000001 must measure as exactly 0, so tiny differences do not count.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::Vector2(1e-6f, 0)), VT::Vector2, false), 0.0f);
  // A rect measures as its area, 2 times 3, whatever its position.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::Rect(0, 0, 2, 3)), VT::Rect, false), 6.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(std::int32_t{4}), VT::Int, false), 4.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(std::string("2.5")), VT::String, false), 2.5f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box::From(engine::GameObject::Create("Bare")), VT::GameObject, false), 0.0f);
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(), VT::Float, false), 0.0f);
  // A bool has no measure, so even true gives 0.
  EXPECT_EQ(U::GetFloatFromObject(rt::Box(true), VT::Bool, false), 0.0f);
  // The kind must match the boxed type: a float announced as an int raises and is not converted.
  // No value at all, as above, gives 0 first.
  EXPECT_THROW(U::GetFloatFromObject(rt::Box(1.0f), VT::Int, false), rt::InvalidCastException);
  EXPECT_THROW(U::GetFloatFromObject(rt::Box(std::string("x")), VT::String, false), rt::FormatException);
}

}  // namespace
}  // namespace ludomat::testing
