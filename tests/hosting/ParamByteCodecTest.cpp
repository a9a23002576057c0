// The byte forms of stored parameters: the exact bytes of each form, version-1 typed
// variables and their names, texts and events, and checked reads that raise instead of
// reading past the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Exceptions.h"
#include "hosting/FsmByteConvert.h"
#include "tests/hosting/ActionDataTest.h"

namespace ludomat::testing::store {
namespace {

namespace rt = engine::rt;
using C = FsmByteConvert;
using Bytes = C::Bytes;

// Packs values into bytes and compares them as spaced hex, then reads them back from chosen
// positions and from damaged or shortened input. Hex makes a mismatch readable byte by byte, and
// Concat joins packed pieces so that a value sits at a known offset behind others. Tests that need
// a machine call MakeState before using the fixture's fsm; the rest pass null. The later tests
// feed the readers truncated bytes and extreme positions, where a read must raise before it
// touches memory outside the span.
std::string Hex(const Bytes& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    char buffer[4];
    // Two digits and the terminating zero fit in the four characters, since a byte never exceeds
    // FF.
    std::snprintf(buffer, sizeof buffer, "%02X", b);
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

// Keeps the order and adds nothing between the parts, so an offset is the sum of the sizes before
// it.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using ByteCodecTest = ActionDataTest;

TEST_F(ByteCodecTest, PlainValuesHaveTheirExactBytes) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* hex;
  };
  // Numbers are stored with the low byte first: 7 is 07 00 00 00, and float 1, whose bits are
  // 3F800000, is 00 00 80 3F. Minus zero keeps its sign bit in the last byte. Compound values are
  // their floats one after another without padding, a rect in the order x, y, width, height. Text
  // has neither a length nor a terminator, so the reader must be told its size.
  const Case cases[] = {
      {"float 1", C::FloatBytes(1.0f), "00 00 80 3F"},
      {"float -0", C::FloatBytes(-0.0f), "00 00 00 80"},
      {"int -2", C::IntBytes(-2), "FE FF FF FF"},
      {"int 7", C::IntBytes(7), "07 00 00 00"},
      {"bool true", C::BoolBytes(true), "01"},
      {"bool false", C::BoolBytes(false), "00"},
      {"color (1, 0, 0, 1)", C::ColorBytes({1, 0, 0, 1}), "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {"vector2 (1, 2)", C::Vector2Bytes({1, 2}), "00 00 80 3F 00 00 00 40"},
      {"vector3 (1, 2, 4)", C::Vector3Bytes({1, 2, 4}), "00 00 80 3F 00 00 00 40 00 00 80 40"},
      {"vector4 (0, 0, 0, 1)", C::Vector4Bytes({0, 0, 0, 1}), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {"rect (x 1, y 0, w 0, h 2)", C::RectBytes({1, 0, 0, 2}), "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 40"},
      {"quaternion (0, 0, 0, 1)", C::QuaternionBytes({0, 0, 0, 1}),
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {"text \"ab\"", C::TextBytes("ab"), "61 62"},
      {"text with U+00E9", C::TextBytes("\xC3\xA9"), "C3 A9"},
      {"no text", C::TextBytes(std::optional<std::string>()), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.what;
}

TEST_F(ByteCodecTest, PlainValuesReadBackAtAnyPosition) {
  // The single leading byte puts every value after it at an odd offset, so a reader that needs
  // aligned addresses would be exposed. The positions below follow from the sizes: 1, then 5 after
  // the float, 9 after the int, 25 after the color's 16 bytes, then 33, 45, 61 and 77.
  const Bytes bytes = Concat({{0xAA}, C::FloatBytes(-3.25f), C::IntBytes(INT32_MIN), C::ColorBytes({0.5f, 1, 0, 0.25f}),
                              C::Vector2Bytes({1, -1}), C::Vector3Bytes({1, 2, 3}), C::Vector4Bytes({4, 3, 2, 1}),
                              C::RectBytes({1, 2, 30, 40}), C::QuaternionBytes({0.5f, 0.5f, 0.5f, 0.5f})});
  EXPECT_EQ(C::ReadFloat(bytes, 1), -3.25f);
  EXPECT_EQ(C::ReadInt(bytes, 5), INT32_MIN);
  EXPECT_EQ(C::ReadColor(bytes, 9), (engine::Color{0.5f, 1, 0, 0.25f}));
  EXPECT_EQ(C::ReadVector2(bytes, 25), (engine::Vector2{1, -1}));
  EXPECT_EQ(C::ReadVector3(bytes, 33), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(C::ReadVector4(bytes, 45), (engine::Vector4{4, 3, 2, 1}));
  const engine::Rect rect = C::ReadRect(bytes, 61);
  EXPECT_EQ(rect.x, 1);
  EXPECT_EQ(rect.y, 2);
  EXPECT_EQ(rect.width, 30);
  EXPECT_EQ(rect.height, 40);
  const engine::Quaternion q = C::ReadQuaternion(bytes, 77);
  EXPECT_EQ(q.x, 0.5f);
  EXPECT_EQ(q.w, 0.5f);
  // Any non-zero byte is true.
  EXPECT_TRUE(C::ReadBool(Bytes{0x00, 0x02}, 1));
  EXPECT_FALSE(C::ReadBool(Bytes{0x00, 0x02}, 0));
  // A NaN keeps its bits.
  const Bytes nan = {0x01, 0x00, 0xC0, 0x7F};
  // Compared as bytes because a NaN is not equal even to itself. Its lowest bit is set as well, so
  // replacing it with a standard NaN would show.
  EXPECT_EQ(C::FloatBytes(C::ReadFloat(nan, 0)), nan);
}

TEST_F(ByteCodecTest, Version1FloatWithoutNameIsValueFlagAndNothingElse) {
  auto variable = std::make_shared<FsmFloat>();
  variable->Value = 2.5f;
  const Bytes bytes = C::PackFsmFloat(variable.get());
  // The first four bytes are 2.5, whose bits are 40200000, and the fifth is the flag. With no name
  // nothing follows, so the size of 5 is what tells the reader that the variable is unnamed.
  EXPECT_EQ(Hex(bytes), "00 00 20 40 00");
  MakeState(1);
  const auto unpacked = C::UnpackFsmFloat(fsm.get(), bytes, 0, 5);
  // An unnamed variable is built anew on reading, so changing it does not affect the one that was
  // packed.
  EXPECT_NE(unpacked, variable);
  EXPECT_EQ(unpacked->Value, 2.5f);
  EXPECT_FALSE(unpacked->UseVariable);
  EXPECT_EQ(unpacked->Name, "");
  // No variable packs as a new one; the flag byte is read back.
  EXPECT_EQ(Hex(C::PackFsmFloat(nullptr)), "00 00 00 00 00");
  // No machine is needed here, because there is no name to look up.
  EXPECT_TRUE(C::UnpackFsmFloat(nullptr, Bytes{0, 0, 0, 0, 1}, 0, 5)->UseVariable);
}

TEST_F(ByteCodecTest, Version1NamedVariableIsTheMachineVariable) {
  MakeState(1);
  auto speed = std::make_shared<FsmInt>("speed");
  speed->Value = 42;
  fsm->Variables->IntVariables.push_back(speed);

  // The stored value 9 differs from the machine's 42, so taking it from the bytes would be
  // noticed.
  FsmInt stored("speed");
  stored.Value = 9;
  stored.UseVariable = false;
  // Two filler bytes push the packed variable to position 2, so a name length worked out from the
  // start of the bytes, and not from the position, would come out wrong.
  const Bytes bytes = Concat({{0xEE, 0xEE}, C::PackFsmInt(&stored)});
  ASSERT_EQ(bytes.size(), 12u);  // 4 value bytes, the flag and five letters
  // Stored value and flag are ignored: the machine's variable itself.
  EXPECT_EQ(C::UnpackFsmInt(fsm.get(), bytes, 2, 10), speed);
  // Naming a variable needs the machine.
  EXPECT_THROW(C::UnpackFsmInt(nullptr, bytes, 2, 10), rt::NullReferenceException);
}

// Each version-1 variable class packs and unpacks its value and flag.
template <class V, class T>
void ExpectVariableRoundTrip(const T& value, Bytes (*pack)(const V*),
                             std::shared_ptr<V> (*unpack)(const Fsm*, C::ByteSpan, std::int32_t, std::int32_t),
                             std::size_t valueSize) {
  // Left without a name, so the packed size is the value plus one flag byte and unpacking can do
  // without a machine.
  V variable;
  variable.Value = value;
  // Set to true so that a flag byte that was dropped or left at zero is noticed.
  variable.UseVariable = true;
  const Bytes bytes = pack(&variable);
  ASSERT_EQ(bytes.size(), valueSize + 1) << typeid(V).name();
  const auto back = unpack(nullptr, bytes, 0, static_cast<std::int32_t>(bytes.size()));
  EXPECT_TRUE(back->Value == value) << typeid(V).name();
  EXPECT_TRUE(back->UseVariable) << typeid(V).name();
}

TEST_F(ByteCodecTest, EveryVersion1VariableKeepsValueAndFlag) {
  ExpectVariableRoundTrip<FsmFloat>(-1.5f, &C::PackFsmFloat, &C::UnpackFsmFloat, 4);
  ExpectVariableRoundTrip<FsmInt>(-7, &C::PackFsmInt, &C::UnpackFsmInt, 4);
  ExpectVariableRoundTrip<FsmBool>(true, &C::PackFsmBool, &C::UnpackFsmBool, 1);
  ExpectVariableRoundTrip<FsmVector2>(engine::Vector2{1, 2}, &C::PackFsmVector2, &C::UnpackFsmVector2, 8);
  ExpectVariableRoundTrip<FsmVector3>(engine::Vector3{1, 2, 3}, &C::PackFsmVector3, &C::UnpackFsmVector3, 12);
  ExpectVariableRoundTrip<FsmColor>(engine::Color{0.25f, 0.5f, 0.75f, 1}, &C::PackFsmColor, &C::UnpackFsmColor, 16);
  ExpectVariableRoundTrip<FsmQuaternion>(engine::Quaternion{0, 1, 0, 0}, &C::PackFsmQuaternion,
                                         &C::UnpackFsmQuaternion, 16);
  FsmRect rect;
  rect.Value = {1, 2, 3, 4};
  const Bytes bytes = C::PackFsmRect(&rect);
  // The four different numbers fix the field order in the bytes; the read below takes 17, sixteen
  // for the floats and one for the flag.
  EXPECT_EQ(Hex(bytes), "00 00 80 3F 00 00 00 40 00 00 40 40 00 00 80 40 00");
  const auto back = C::UnpackFsmRect(nullptr, bytes, 0, 17);
  EXPECT_EQ(back->Value.width, 3);
  EXPECT_EQ(back->Value.height, 4);
}

TEST_F(ByteCodecTest, TextsAndEvents) {
  // Size 0 is the empty text without touching the bytes, wherever the position points.
  EXPECT_EQ(C::ReadText(Bytes{}, 99, 0), "");
  EXPECT_EQ(C::ReadAllText(Bytes{}), "");
  // Starts after the x and takes exactly five bytes.
  EXPECT_EQ(C::ReadText(C::TextBytes("xhello"), 1, 5), "hello");
  // Bad UTF-8 reads as replacement characters, never fails; packing makes it valid.
  EXPECT_EQ(C::ReadAllText(Bytes{'a', 0xFF, 'b'}), "a\xEF\xBF\xBD" "b");
  // Size 1 cuts the two-byte letter in half. The lone first byte becomes one replacement
  // character, since sizes count bytes and not letters.
  EXPECT_EQ(C::ReadText(Bytes{0xC3, 0xA9}, 0, 1), "\xEF\xBF\xBD");
  // FF cannot occur in UTF-8, so packing replaces it with three bytes. The packed form can thus be
  // longer than the text that went in: two bytes become four here.
  EXPECT_EQ(Hex(C::TextBytes("a\xFF")), "61 EF BF BD");

  // No event gives no byte array at all, which is distinct from an empty one. In the other
  // direction size 0 gives no event.
  EXPECT_FALSE(C::EventBytes(nullptr).has_value());
  EXPECT_EQ(C::UnpackFsmEvent(Bytes{}, 0, 0), nullptr);
  const auto go = C::UnpackFsmEvent(C::TextBytes("GO"), 0, 2);
  ASSERT_NE(go, nullptr);
  // The result is the same object that the lookup by name returns, so events can be compared by
  // address.
  EXPECT_EQ(go, FsmEvent::FindEvent("GO"));
  EXPECT_EQ(Hex(*C::EventBytes(go.get())), "47 4F");
}

TEST_F(ByteCodecTest, EveryDecoderRaisesOnEveryTruncatedPrefix) {
  MakeState(1);
  // The name adds six bytes after the twelve of the value and the flag, so cuts inside a name are
  // tried too.
  FsmVector3 named("target");
  struct Decoder {
    const char* what;
    Bytes valid;
    // The size passed is the one the full bytes had. Readers of fixed-size values ignore it;
    // texts, events and variables depend on it.
    std::function<void(C::ByteSpan, std::int32_t size)> read;
  };
  const Decoder decoders[] = {
      {"float", C::FloatBytes(1), [](C::ByteSpan b, std::int32_t) { C::ReadFloat(b, 0); }},
      {"int", C::IntBytes(1), [](C::ByteSpan b, std::int32_t) { C::ReadInt(b, 0); }},
      {"bool", C::BoolBytes(true), [](C::ByteSpan b, std::int32_t) { C::ReadBool(b, 0); }},
      {"color", C::ColorBytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadColor(b, 0); }},
      {"vector2", C::Vector2Bytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadVector2(b, 0); }},
      {"vector3", C::Vector3Bytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadVector3(b, 0); }},
      {"vector4", C::Vector4Bytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadVector4(b, 0); }},
      {"rect", C::RectBytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadRect(b, 0); }},
      {"quaternion", C::QuaternionBytes({}), [](C::ByteSpan b, std::int32_t) { C::ReadQuaternion(b, 0); }},
      {"text", C::TextBytes("hello"), [](C::ByteSpan b, std::int32_t n) { C::ReadText(b, 0, n); }},
      {"event", C::TextBytes("GO"), [](C::ByteSpan b, std::int32_t n) { C::UnpackFsmEvent(b, 0, n); }},
      {"FsmFloat", C::PackFsmFloat(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmFloat(fsm.get(), b, 0, n); }},
      {"FsmInt", C::PackFsmInt(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmInt(fsm.get(), b, 0, n); }},
      {"FsmBool", C::PackFsmBool(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmBool(fsm.get(), b, 0, n); }},
      {"FsmVector2", C::PackFsmVector2(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmVector2(fsm.get(), b, 0, n); }},
      {"named FsmVector3", C::PackFsmVector3(&named),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmVector3(fsm.get(), b, 0, n); }},
      {"FsmColor", C::PackFsmColor(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmColor(fsm.get(), b, 0, n); }},
      {"FsmRect", C::PackFsmRect(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmRect(fsm.get(), b, 0, n); }},
      {"FsmQuaternion", C::PackFsmQuaternion(nullptr),
       [this](C::ByteSpan b, std::int32_t n) { C::UnpackFsmQuaternion(fsm.get(), b, 0, n); }},
  };
  for (const Decoder& d : decoders) {
    const auto size = static_cast<std::int32_t>(d.valid.size());
    // The uncut bytes must read first; otherwise a decoder that always raises would pass the loop
    // below.
    EXPECT_NO_THROW(d.read(d.valid, size)) << d.what;
    // Every shorter copy (its own allocation, so the sanitizers see any over-read).
    for (std::size_t n = 0; n < d.valid.size(); ++n) {
      const Bytes prefix(d.valid.begin(), d.valid.begin() + static_cast<std::ptrdiff_t>(n));
      // The size still describes the full value, so "hello" cut to three bytes is asked for five.
      // For a nameless FsmFloat the cut to four leaves the value complete and lacks only the flag,
      // and that must raise as well.
      EXPECT_THROW(d.read(prefix, size), rt::ArgumentOutOfRangeException) << d.what << " cut to " << n;
    }
  }
}

TEST_F(ByteCodecTest, PositionsAndSizesOutsideTheBytesRaise) {
  // Long enough for each value read here, so a failure comes from the position or size and not
  // from a lack of data.
  const Bytes bytes(32, 0x41);
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t position, size;
  };
  // A position of 29 with size 4 ends at 33, one byte too far. With kMax as the position, adding
  // the size in 32 bits would overflow and could look like a small end, so the range check must
  // not depend on that sum. Negative positions and sizes must be refused on their own account.
  for (const Case c : {Case{-1, 1}, Case{kMin, 4}, Case{29, 4}, Case{32, 1}, Case{kMax, 4}, Case{0, -1},
                       Case{0, kMin}, Case{1, 32}, Case{kMax, kMax}}) {
    EXPECT_THROW(C::ReadText(bytes, c.position, c.size), rt::ArgumentOutOfRangeException)
        << c.position << ", " << c.size;
    EXPECT_THROW(C::UnpackFsmFloat(nullptr, bytes, c.position, c.size), rt::ArgumentOutOfRangeException)
        << c.position << ", " << c.size;
  }
  // Position -4 would end exactly at 0 for an int, so checking the end alone is not enough. At 29
  // only three bytes are left.
  for (const std::int32_t position : {-4, -1, 29, 32, kMax, kMin}) {
    EXPECT_THROW(C::ReadInt(bytes, position), rt::ArgumentOutOfRangeException) << position;
    EXPECT_THROW(C::ReadVector4(bytes, position), rt::ArgumentOutOfRangeException) << position;
  }
  // A version-1 size below the value and flag bytes.
  EXPECT_THROW(C::UnpackFsmColor(nullptr, bytes, 0, 16), rt::ArgumentOutOfRangeException);
  // Sixteen value bytes and one flag byte are the least a color variable needs; 17 leaves a name
  // of length 0, so null is accepted as the machine.
  EXPECT_NO_THROW(C::UnpackFsmColor(nullptr, bytes, 0, 17));
}

TEST_F(ByteCodecTest, VariableKinds) {
  struct Case {
    std::shared_ptr<NamedVariable> variable;
    VariableType kind;
  };
  const Case cases[] = {
      {std::make_shared<FsmMaterial>(), VariableType::Material},
      {std::make_shared<FsmTexture>(), VariableType::Texture},
      {std::make_shared<FsmObject>(), VariableType::Object},
      {std::make_shared<FsmFloat>(), VariableType::Float},
      {std::make_shared<FsmString>(), VariableType::String},
      {std::make_shared<FsmGameObject>(), VariableType::GameObject},
      {std::make_shared<FsmEnum>(), VariableType::Enum},
      {std::make_shared<FsmArray>(), VariableType::Array},
      {std::make_shared<FsmQuaternion>(), VariableType::Quaternion},
      {nullptr, VariableType::Unknown},
  };
  // The kind is cast to a number for the message, which therefore shows the enum's value and not
  // its name.
  for (const Case& c : cases)
    EXPECT_EQ(C::KindOfVariable(c.variable.get()), c.kind) << static_cast<int>(c.kind);

  // Compares addresses, so the call must return the registered type itself and not an equal
  // description.
  EXPECT_EQ(C::ValueTypeOfKind(VariableType::Float), &T("System.Single"));
  EXPECT_EQ(C::ValueTypeOfKind(VariableType::Material), &T("UnityEngine.Material"));
  EXPECT_EQ(C::ValueTypeOfKind(VariableType::Object), &T("UnityEngine.Object"));
  EXPECT_EQ(C::ValueTypeOfKind(VariableType::Array), &T("System.Array"));
  EXPECT_EQ(C::ValueTypeOfKind(VariableType::Unknown), nullptr);
  // A number outside the known kinds raises, while Unknown just above is a valid question answered
  // with null.
  EXPECT_THROW(C::ValueTypeOfKind(static_cast<VariableType>(15)), rt::ArgumentOutOfRangeException);
  EXPECT_EQ(C::MakeEnumValue(T("Fixtures.Mode"), 9).EnumValue(), 9);
}

}  // namespace
}  // namespace ludomat::testing::store
