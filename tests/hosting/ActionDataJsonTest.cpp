// The scene-file form of the action store: store -> JSON text -> store gives the same
// lists, absent lists stay absent and missing entries missing, byte data is base64,
// floats read back exactly, and malformed input is an error that names where it is.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Member.h"
#include "hosting/ActionDataJson.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"
#include "tests/hosting/ActionDataTest.h"

namespace ludomat::testing::store {
namespace {

namespace rt = engine::rt;
using json = nlohmann::json;

// The objects of a file by id, both ways.
class Objects : public SceneRefResolver, public SceneRefWriter {
 public:
  // The reader looks objects up by id and the writer searches for the id of an object. Both use
  // this one map, so a reference that is written finds the same object when it is read.
  std::map<std::int64_t, engine::Ref<engine::Object>> byId;
  engine::Ref<engine::Object> ResolveRef(std::int64_t id) override {
    // An unknown id gives an unset reference and no exception; the reader turns that into an error
    // that names the id.
    auto it = byId.find(id);
    return it != byId.end() ? it->second : engine::Ref<engine::Object>();
  }
  json WriteRef(const engine::Object& object) override {
    // Compares addresses, so an equal but different object does not match. An object that is not
    // in the map is written as null.
    for (const auto& [id, o] : byId)
      if (o.ptr() == &object) return json{{"$ref", id}};
    return nullptr;
  }
};

// Two values hold the same data: primitives and value types by value, class instances
// of the same class with the same public fields (recursively), arrays item by item,
// engine objects by identity.
void ExpectSameValue(const rt::Box& a, const rt::Box& b, const std::string& path) {
  // An ASSERT leaves only the current call. After a mismatch in one field or item the callers go
  // on with the next, so a single run can report several paths.
  ASSERT_EQ(a.IsNone(), b.IsNone()) << path;
  if (a.IsNone()) return;
  if (a.Kind() != rt::BoxKind::Object) {
    EXPECT_TRUE(a.Equals(b)) << path << ": " << a.ToString() << " vs " << b.ToString();
    return;
  }
  ASSERT_EQ(b.Kind(), rt::BoxKind::Object) << path;
  const rt::Object* x = a.AsObject().get();
  const rt::Object* y = b.AsObject().get();
  // Compares the dynamic classes: an FsmMaterial that came back as a plain FsmObject fails here.
  // The casts and the field walk below rely on both sides being of the same class.
  ASSERT_EQ(typeid(*x), typeid(*y)) << path;
  // These kinds are shared and not copied, so the same pointer has to come back. Stopping here
  // also keeps the walk from running on into the engine objects a value refers to.
  if (dynamic_cast<const engine::Object*>(x) != nullptr || dynamic_cast<const FsmEvent*>(x) != nullptr ||
      dynamic_cast<const rt::Type*>(x) != nullptr) {
    EXPECT_EQ(x, y) << path;
    return;
  }
  if (const auto* array = dynamic_cast<const rt::Array*>(x)) {
    const auto* other = dynamic_cast<const rt::Array*>(y);
    // Has to hold before the loop, which uses the length of the first array to index both.
    ASSERT_EQ(array->Length(), other->Length()) << path;
    for (std::int32_t i = 0; i < array->Length(); ++i)
      ExpectSameValue(array->GetValue(i), other->GetValue(i), path + "[" + std::to_string(i) + "]");
    return;
  }
  // The fields of the first object's class serve for both, as the classes are equal. The walk
  // keeps no record of what it has visited, so data that leads back to itself, other than through
  // the kinds handled above, would not end.
  for (const rt::FieldInfo* field : x->GetType().GetFields())
    ExpectSameValue(field->GetValue(a), field->GetValue(b), path + "." + field->Name());
}

// Every list of the two stores holds the same entries.
void ExpectSameStore(const ActionParamData& a, const ActionParamData& b) {
  // Lists of plain values and references can be compared as a whole. For an optional list this
  // also tells absent from empty: the two are not equal.
  EXPECT_EQ(a.TypeNames, b.TypeNames);
  EXPECT_EQ(a.DisplayNames, b.DisplayNames);
  EXPECT_EQ(a.EnabledFlags, b.EnabledFlags);
  EXPECT_EQ(a.OpenFlags, b.OpenFlags);
  EXPECT_EQ(a.FirstParam, b.FirstParam);
  EXPECT_EQ(a.LayoutHashes, b.LayoutHashes);
  EXPECT_EQ(a.EngineObjects, b.EngineObjects);
  EXPECT_EQ(a.Texts, b.Texts);
  EXPECT_EQ(a.Bytes, b.Bytes);
  EXPECT_EQ(a.ArrayLengths, b.ArrayLengths);
  EXPECT_EQ(a.ArrayElementTypes, b.ArrayElementTypes);
  EXPECT_EQ(a.ClassFieldCounts, b.ClassFieldCounts);
  EXPECT_EQ(a.ClassTypeNames, b.ClassTypeNames);
  EXPECT_EQ(a.ParamCodes, b.ParamCodes);
  EXPECT_EQ(a.ParamNames, b.ParamNames);
  EXPECT_EQ(a.ParamPositions, b.ParamPositions);
  EXPECT_EQ(a.ParamByteCounts, b.ParamByteCounts);
  // Generic because each list has its own element type; the cast to the common base lets one
  // comparison serve them all. Presence and length are checked before items are read, and an
  // ASSERT leaves only the lambda, so the other lists are still compared.
  const auto same = [](const auto& x, const auto& y, const char* name) {
    ASSERT_EQ(x.has_value(), y.has_value()) << name;
    if (!x.has_value()) return;
    ASSERT_EQ(x->size(), y->size()) << name;
    for (std::size_t i = 0; i < x->size(); ++i)
      ExpectSameValue(rt::Box(std::static_pointer_cast<rt::Object>(x->at(i))),
                      rt::Box(std::static_pointer_cast<rt::Object>(y->at(i))), name + ("[" + std::to_string(i) + "]"));
  };
  same(a.GameObjectVars, b.GameObjectVars, "GameObjectVars");
  same(a.OwnerRefs, b.OwnerRefs, "OwnerRefs");
  same(a.CallParams, b.CallParams, "CallParams");
  same(a.EventTargets, b.EventTargets, "EventTargets");
  same(a.PropertyPaths, b.PropertyPaths, "PropertyPaths");
  same(a.LayoutOptions, b.LayoutOptions, "LayoutOptions");
  same(a.StringVars, b.StringVars, "StringVars");
  same(a.ObjectVars, b.ObjectVars, "ObjectVars");
  same(a.AnyVars, b.AnyVars, "AnyVars");
  same(a.ArrayVars, b.ArrayVars, "ArrayVars");
  same(a.EnumVars, b.EnumVars, "EnumVars");
  same(a.FloatVars, b.FloatVars, "FloatVars");
  same(a.IntVars, b.IntVars, "IntVars");
  same(a.BoolVars, b.BoolVars, "BoolVars");
  same(a.Vector2Vars, b.Vector2Vars, "Vector2Vars");
  same(a.Vector3Vars, b.Vector3Vars, "Vector3Vars");
  same(a.ColorVars, b.ColorVars, "ColorVars");
  same(a.RectVars, b.RectVars, "RectVars");
  same(a.QuaternionVars, b.QuaternionVars, "QuaternionVars");
  // Curves are compared by the curve they hold instead of through a box. Both sides have to agree
  // on whether an entry is missing before either is dereferenced.
  ASSERT_EQ(a.Curves.has_value(), b.Curves.has_value());
  if (a.Curves.has_value()) {
    ASSERT_EQ(a.Curves->size(), b.Curves->size());
    for (std::size_t i = 0; i < a.Curves->size(); ++i) {
      ASSERT_EQ(a.Curves->at(i) == nullptr, b.Curves->at(i) == nullptr) << "Curves[" << i << "]";
      if (a.Curves->at(i) != nullptr) {
        EXPECT_EQ(a.Curves->at(i)->curve, b.Curves->at(i)->curve) << "Curves[" << i << "]";
      }
    }
  }
  // Only presence is compared here; the entries themselves are checked in the JSON text by the
  // test that fills this list.
  ASSERT_EQ(a.TemplateControls.has_value(), b.TemplateControls.has_value());
}

class ActionDataJsonTest : public ActionDataTest {
 protected:
  void SetUp() override {
    ActionDataTest::SetUp();
    cube = engine::GameObject::Create("Cube");
    // The JSON texts of the tests refer to these ids: 1 is the object and 2 its transform, a
    // component with an id of its own.
    objects.byId = {{1, cube}, {2, cube->transform()}};
  }

  // The store through JSON text and back.
  std::shared_ptr<ActionParamData> RoundTrip(const ActionParamData& store, std::string* text = nullptr) {
    const SceneJsonWriter writer("scene.json", &objects);
    // Goes through text and not just a JSON value, so the printing and parsing of numbers is part
    // of the trip. dump() without arguments adds no spaces, which the searches in the text rely
    // on.
    const std::string dumped = ActionDataJson::Write(store, writer, "ActionData").dump();
    if (text != nullptr) *text = dumped;
    const SceneJsonReader reader("scene.json", &objects);
    return ActionDataJson::Read(reader.Parse(dumped), reader, "ActionData");
  }
  // Gives the message of the refusal, or an empty string when the text is accepted. Exceptions of
  // other types are not caught and fail the test.
  std::string ErrorOf(const std::string& text) {
    const SceneJsonReader reader("scene.json", &objects);
    try {
      // The path handed in here is the start of every place the messages name, which is how the
      // expected texts come to contain "States[0].ActionData".
      ActionDataJson::Read(reader.Parse(text), reader, "States[0].ActionData");
    } catch (const SceneJsonError& e) {
      return e.what();
    }
    return {};
  }

  engine::Ref<engine::GameObject> cube;
  Objects objects;
};

TEST_F(ActionDataJsonTest, StoreJsonStoreKeepsEveryList) {
  // Version 2: every kind with values, named variables and a subclass in ObjectVars.
  auto every = std::make_shared<EveryKindAction>();
  every->count = -4;
  every->flag = true;
  every->amount = 0.1f;
  every->tint = {1, 0.5f, 0.25f, 1};
  every->mode = Mode::On;
  every->position = {1, 2, 3};
  every->area = {0, 1, 2, 3};
  every->name = std::make_shared<FsmString>("title");
  every->gameObject = FsmGameObject::FromRaw(cube);
  every->owner = std::make_shared<FsmOwnerRef>();
  every->owner->OwnerOption = 1;
  every->owner->GameObject = FsmGameObject::FromRaw(cube);
  every->call = std::make_shared<FunctionCallParams>();
  every->call->FunctionName = "Jump";
  every->call->FloatParameter = 3.5f;
  every->curve = std::make_shared<FsmAnimationCurve>();
  every->curve->curve = engine::AnimationCurve::EaseInOut(0, 1, 2, 3);
  every->curve->curve.setPostWrapMode(engine::WrapMode::PingPong);
  every->object = FsmObject::FromRaw(cube->transform());
  // Stored in the same list as plain FsmObject entries, so the JSON has to record the class for
  // the right one to be built again.
  auto material = std::make_shared<FsmMaterial>("shiny");
  material->setObjectType(&T("UnityEngine.Material"));
  every->material = material;
  every->texture = std::make_shared<FsmTexture>();
  every->eventTarget = std::make_shared<FsmEventTarget>(EventTargetKind::GameObjectFsm);
  every->eventTarget->fsmName = std::string("Brain");
  every->layout = std::make_shared<GuiLayoutOptionParam>();
  every->layout->Option = 3;
  every->property = std::make_shared<FsmProperty>();
  every->property->PropertyName = "transform.position";
  every->any = std::make_shared<FsmVariable>();
  every->any->VariableName = "score";
  every->array = std::make_shared<FsmArray>("list");
  every->array->SetType(VariableType::Int);
  every->array->intValues = {1, 2, 3};
  every->enumVar = std::make_shared<FsmEnum>("mode", &T("Fixtures.Mode"), 5);
  // A missing item behind a present one: it has to keep its place and not be dropped.
  every->floats = {FsmFloat::FromRaw(1.5f), nullptr};
  auto objectsAction = std::make_shared<ObjectsAction>();
  objectsAction->target = cube;
  objectsAction->transform = cube->transform();
  auto versioned = std::make_shared<VersionedAction>();
  versioned->floatVar = std::make_shared<FsmFloat>("speed");
  // Events are compared by identity, so reading has to arrive at this same event object and not at
  // a new one with an equal name.
  versioned->sendEvent = FsmEvent::GetFsmEvent("GO");
  // The two escaped bytes are one character in UTF-8; they have to come back as the same bytes.
  versioned->text = "h\xC3\xA9llo";
  auto nesting = std::make_shared<NestingAction>();
  // Rows of different length, so the length of each inner array has to be stored separately.
  nesting->grid = {{1}, {2, 3}};

  ActionParamData v2;
  // The order of the actions fixes the positions checked below: for example, the target and
  // transform of objectsAction become entries 0 and 1 of EngineObjects.
  v2.SaveActions(*MakeState(2), {every, objectsAction, versioned, nesting});
  // Missing entries and an empty list as scene data may hold them.
  v2.CallParams->push_back(nullptr);
  v2.Curves->push_back(nullptr);
  v2.EnumVars->push_back(nullptr);
  // Replaces whatever SaveActions stored there with a list that exists but has no entries; after
  // the trip it has to be empty and not absent.
  v2.LayoutOptions.emplace();
  // Two entries, both missing. They have to be written as two nulls, so that the length is kept.
  v2.TemplateControls.emplace(2, nullptr);

  std::string text;
  const auto back = RoundTrip(v2, &text);
  ExpectSameStore(v2, *back);
  // Bound to the base class, so that typeid reports the dynamic class of the entry.
  const FsmObject& readBack = *back->ObjectVars->at(1);
  EXPECT_EQ(typeid(readBack), typeid(FsmMaterial));
  EXPECT_EQ(back->ObjectVars->at(1)->ObjectType(), &T("UnityEngine.Material"));
  EXPECT_EQ(back->StringVars->at(0)->Name, "title");
  EXPECT_EQ(back->EngineObjects->at(1).ptr(), cube->transform().ptr());
  EXPECT_EQ(back->Curves->at(0)->curve.keys().size(), 2u);
  EXPECT_EQ(back->Curves->at(0)->curve.postWrapMode(), engine::WrapMode::PingPong);
  EXPECT_EQ(back->Texts->back(), "h\xC3\xA9llo");
  EXPECT_TRUE(back->LayoutOptions->empty());
  EXPECT_NE(text.find("\"TemplateControls\":[null,null]"), std::string::npos) << text;

  // Version 1: the byte data, and a store without optional lists.
  ActionParamData v1;
  // The same action is saved in the older form as well, where values are packed into Bytes, so the
  // base64 part carries real data here.
  v1.SaveActions(*MakeState(1), {versioned, std::make_shared<LayoutAction>()});
  ExpectSameStore(v1, *RoundTrip(v1));
  const ActionParamData empty;
  ExpectSameStore(empty, *RoundTrip(empty, &text));
  // The lists that are not optional are written even when empty, while an absent optional list
  // leaves no key. Both sides are parsed, so the order of the keys does not matter.
  EXPECT_EQ(json::parse(text),
            json::parse(R"({"TypeNames": [], "DisplayNames": [], "EnabledFlags": [], "OpenFlags": [],
                           "FirstParam": [], "LayoutHashes": [], "Bytes": "", "ParamCodes": [],
                           "ParamNames": [], "ParamPositions": [], "ParamByteCounts": []})"));
}

TEST_F(ActionDataJsonTest, AbsentEmptyAndMissingAreKeptApart) {
  const SceneJsonReader reader("scene.json", &objects);
  const auto store = ActionDataJson::Read(json::parse(R"({
      "TypeNames": ["Ludomat.Actions.EmptyAction"], "Bytes": "AAEC/w==",
      "FloatVars": [], "StringVars": [null, "text", {"$var": "title"}],
      "EngineObjects": [{"$ref": 1}, null], "ParamCodes": [15, "FsmEnum", 99],
      "IntVars": null})"), reader);
  EXPECT_EQ(store->TypeNames, std::vector<std::string>{"Ludomat.Actions.EmptyAction"});
  // A key that is left out gives an empty list here, since this list is not optional and has no
  // absent state.
  EXPECT_TRUE(store->DisplayNames.empty());
  // Four base64 characters hold three bytes: "AAEC" is 0, 1, 2. In "/w==" the first eight bits are
  // all ones, which gives 255, and the padding marks the two bytes that are not there.
  EXPECT_EQ(store->Bytes, (std::vector<std::uint8_t>{0, 1, 2, 255}));
  ASSERT_TRUE(store->FloatVars.has_value());
  EXPECT_TRUE(store->FloatVars->empty());
  // For an optional list null means the same as leaving the key out. An empty array is different
  // and gives a list without entries, as FloatVars shows.
  EXPECT_FALSE(store->IntVars.has_value());
  EXPECT_FALSE(store->Texts.has_value());
  // The three ways to write an entry: null is a missing entry, plain text is a value, and an
  // object with "$var" names a variable.
  ASSERT_EQ(store->StringVars->size(), 3u);
  EXPECT_EQ(store->StringVars->at(0), nullptr);
  EXPECT_EQ(store->StringVars->at(1)->Value, "text");
  EXPECT_TRUE(store->StringVars->at(2)->UsesVariable());
  EXPECT_EQ(store->EngineObjects->at(0), cube);
  EXPECT_FALSE(store->EngineObjects->at(1).isSet());
  // A kind may be given by number or by name. The unknown number 99 is kept as it stands instead
  // of being refused, whereas an unknown name is an error.
  EXPECT_EQ(store->ParamCodes, (std::vector<ParamDataType>{ParamDataType::FsmFloat, ParamDataType::FsmEnum,
                                                            static_cast<ParamDataType>(99)}));
  // Written back: the same keys; the missing entry as null, the empty list as [].
  const SceneJsonWriter writer("scene.json", &objects);
  const json out = ActionDataJson::Write(*store, writer);
  EXPECT_EQ(out.at("FloatVars"), json::array());
  EXPECT_TRUE(out.at("StringVars")[0].is_null());
  EXPECT_EQ(out.at("Bytes"), "AAEC/w==");
  // The null that was read is not written back: absent has one form on output, which is no key at
  // all.
  EXPECT_FALSE(out.contains("IntVars"));
  EXPECT_FALSE(out.contains("Texts"));
  EXPECT_FALSE(out.contains("BytesCache"));
  EXPECT_FALSE(out.contains("ParamCursor"));
}

TEST_F(ActionDataJsonTest, FloatsReadBackExactly) {
  ActionParamData store;
  // Edge cases of the format: 1e-45f becomes the smallest subnormal, 3.4028235e38f is the largest
  // finite value, and 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
  // rounded to 16777216.
  const float values[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, 16777217.0f, 2.5f,
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  store.FloatVars.emplace();
  for (float v : values) store.FloatVars->push_back(FsmFloat::FromRaw(v));
  std::string text;
  const auto back = RoundTrip(store, &text);
  ASSERT_EQ(back->FloatVars->size(), std::size(values));
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const float v = back->FloatVars->at(i)->Value;
    // NaN is unequal even to itself, and the text keeps only its name and not its bits, so it is
    // enough that a NaN comes back.
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(v));
    } else {
      // Compares bits because == takes -0.0 and 0.0 for equal and would miss a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
  }
  // Nine significant digits; the non-finite values as their names.
  EXPECT_NE(text.find("\"Value\":0.100000001"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Value\":-0.0"), std::string::npos) << text;
  // JSON has no number for NaN or the infinities, so they are written as strings.
  EXPECT_NE(text.find("\"Value\":\"NaN\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Value\":\"-Infinity\""), std::string::npos) << text;
}

TEST_F(ActionDataJsonTest, Base64IsCanonical) {
  struct Case {
    std::string bytes, text;
  };
  // One, two and three bytes cover each padding length. "f" is 01100110: the first six bits, 25,
  // give "Z", and the last two with four zero bits, 32, give "g". The zero byte is built with a
  // count, since a literal would end at it.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{"\xFF\xFE\xFD", "//79"}, Case{std::string(1, '\0'), "AA=="}}) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(ActionDataJson::EncodeBase64(data, c.bytes.size()), c.text);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(ActionDataJson::DecodeBase64(c.text, out)) << c.text;
    EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
  }
  std::vector<std::uint8_t> out;
  // Besides wrong lengths, misplaced padding, white space and foreign characters, two texts fail
  // for their unused bits. "Zh==" would decode to the same byte as "Zg==" but leaves a one in the
  // bits that are dropped, and so does "Zm9=" beside "Zm8=". Refusing them leaves one text for
  // each byte sequence.
  for (const char* bad : {"Zg=", "Z===", "====", "Zh==", "Zm9=", "Zm9v!A==", "Zg==Zg==", " Zg==", "Zg==\n", "Zm-v"})
    EXPECT_FALSE(ActionDataJson::DecodeBase64(bad, out)) << bad;
}

TEST_F(ActionDataJsonTest, MalformedInputNamesWhereItIs) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each row has a single mistake and the part of the message that places it, down to the index of
  // the entry. 2147483648 is one more than the largest 32-bit integer, and "AAE" lacks the fourth
  // character of its group.
  const Case cases[] = {
      {R"([])", "scene.json: States[0].ActionData: expected an object of Ludomat.ActionData"},
      {R"({"Actions": []})", "unknown key \"Actions\" in Ludomat.ActionData"},
      {R"({"BytesCache": "AA=="})", "unknown key \"BytesCache\""},
      {R"({"ParamCursor": 3})", "unknown key \"ParamCursor\""},
      {R"({"TypeNames": null})", "States[0].ActionData.TypeNames: expected an array"},
      {R"({"TypeNames": ["a", null]})", "TypeNames[1]: expected a string"},
      {R"({"EnabledFlags": [1]})", "EnabledFlags[0]: expected a boolean"},
      {R"({"FirstParam": [2147483648]})", "FirstParam[0]: integer out of range"},
      {R"({"ParamCodes": ["Float"]})", "ParamCodes[0]: \"Float\" is not a parameter kind"},
      {R"({"Bytes": [0, 1]})", "Bytes: expected base64 text"},
      {R"({"Bytes": "AAE"})", "Bytes: not base64 text"},
      {R"({"FloatVars": [true]})", "FloatVars[0]"},
      {R"({"ObjectVars": [{"$type": "Ludomat.FsmFloat"}]})", "ObjectVars[0]"},
      {R"({"EngineObjects": [{"$ref": 9}]})", "EngineObjects[0]: no object or component of this file has \"$id\" 9"},
      {R"({"Curves": [{"curve": {"keys": [[0, 1, 0, 0, 0]], "wrap": 1}}]})", "Curves[0].curve: unknown key \"wrap\""},
      {R"({"TemplateControls": [{"Templat": null}]})", "TemplateControls[0]"},
      // A holder of an unknown variable kind could be neither copied nor rebuilt.
      {R"({"AnyVars": [{"Type": 99}]})", "AnyVars[0].Type: 99 is not a variable kind"},
      {R"({"$type": "Ludomat.FsmFloat"})", "\"$type\" of an action store must be Ludomat.ActionData"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
  // The counterpart of the refused rows: the right "$type" is accepted, and the curve that failed
  // with "wrap" is read once that key is gone.
  EXPECT_EQ(ErrorOf(R"({"$type": "Ludomat.ActionData", "Curves": [{"curve": {"keys": [[0, 1, 0, 0, 0]]}}]})"), "");
  // -1 is a known kind although it is negative, so a check for the range from zero upward would be
  // wrong; a kind may also be given by name.
  EXPECT_EQ(ErrorOf(R"({"AnyVars": [{"Type": -1}, {"Type": "Float"}]})"), "");
}

}  // namespace
}  // namespace ludomat::testing::store
