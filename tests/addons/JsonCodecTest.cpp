/*
 * Checks the JSON codec in both directions: text to boxed values with a success flag, and boxed
 * values to text or to nothing. Describe flattens a decoded tree into one string that marks the
 * kind of each number, so the tables and the round trip compare plain strings and still tell i1
 * from f1. The first tests pin fixed inputs, the nesting limit and the output forms. The last two
 * draw their inputs from seeded generators: one encodes, decodes and encodes again, the other
 * holds number decoding against the runtime's own float parser.
 */
#include "addons/data/JsonCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Text.h"
#include "tests/support/EngineTest.h"

namespace ludomat::data {
namespace {
namespace rt = engine::rt;

// A decoded tree as a short text: i7, f2.5, s"x", true, null, [..], {k:v,..} in the
// table's own order.
std::string Describe(const rt::Box& value) {
  // A decoded null and a failed decode can both read "null" here, so callers must check the
  // success flag as well: "null" succeeds and "tru" fails with the same description. Kinds without
  // a case go on to the object casts below.
  switch (value.Kind()) {
    case rt::BoxKind::None:
      return "null";
    case rt::BoxKind::Boolean:
      return value.AsBoolean() ? "true" : "false";
    case rt::BoxKind::Int32:
      return "i" + std::to_string(value.AsInt32());
    case rt::BoxKind::Single:
      return "f" + rt::FormatSingle(value.AsSingle(), "R");
    case rt::BoxKind::String:
      return "s\"" + value.AsString() + "\"";
    default:
      break;
  }
  if (auto list = std::dynamic_pointer_cast<rt::ArrayList>(value.AsObject())) {
    std::string out = "[";
    // The opening bracket is already in the output, so a size above 1 means an item came before
    // and a comma is due: "[", then "[i1", then "[i1,i2".
    for (const auto& item : list->Items()) out += (out.size() > 1 ? "," : "") + Describe(item);
    return out + "]";
  }
  if (auto table = std::dynamic_pointer_cast<rt::Hashtable>(value.AsObject())) {
    std::string out = "{";
    for (const auto& [key, item] : table->Entries()) out += (out.size() > 1 ? "," : "") + key.AsString() + ":" + Describe(item);
    return out + "}";
  }
  return "?" + value.ToString();
}

struct DecodeCase {
  std::string text;
  std::string expected;
  bool success;
};

class JsonCodecTest : public testing::EngineTest {};

TEST_F(JsonCodecTest, DecodesByTheLenientRules) {
  // The integer rows show the trip through a float. 16777217 is 2^24 + 1, which a float cannot
  // hold, so it reads as 16777216; 99999999999 is clamped to 2147483647, the largest 32-bit
  // integer. 1e39 lies above the float maximum of about 3.4e38 and fails.
  const std::vector<DecodeCase> cases = {
      {R"({"a":1,"b":2.5,"c":[true,null,"x"]})", R"({a:i1,b:f2.5,c:[true,null,s"x"]})", true},
      {"[1,,2,]", "[i1,i2]", true},
      {R"({"a":1 "b":2})", "{a:i1,b:i2}", true},
      {R"({,"a":1,,})", "{a:i1}", true},
      {R"({"a":1,"a":2})", "{a:i2}", true},
      {" \t\r\n{ \"k\" : \"v\" } ", R"({k:s"v"})", true},
      {"[] trailing text", "[]", true},
      {R"({1a":2})", "{a:i2}", true},  // the opening quote is not checked
      {R"({a":1})", "null", false},
      {R"({"a" 1})", "null", false},
      {"[1,2", "null", false},
      {R"({"a":1)", "null", false},
      {R"({"a":})", "null", false},
      {"", "null", false},
      {"]", "null", false},
      {"tru", "null", false},
      {"truex", "true", true},
      {"falsey", "false", true},
      {"nul", "null", false},
      {"null", "null", true},
      // Numbers: a period makes a float, everything passes through single precision.
      {"-0.5", "f-0.5", true},
      {"7", "i7", true},
      {"16777217", "i16777216", true},
      {"1e3", "i1000", true},
      {"1.5e3", "f1500", true},
      {"5-", "i-5", true},  // a trailing sign, as the number style allows
      {"99999999999", "i2147483647", true},
      {"-", "i0", false},
      {"1e39", "i0", false},
      {"[1.2.3]", "null", false},
      // Escapes.
      {R"("\u00e9")", "s\"\u00e9\"", true},
      {R"("\u 0e9")", "s\"\u00e9\"", true},
      {R"("a\qb")", R"(s"ab")", true},
      {R"("\"\\\/\b\f\n\r\t")", "s\"\"\\/\b\f\n\r\t\"", true},
      {R"("\uzzzz")", R"(s"")", false},
      {R"("\u12")", "null", false},
      {R"("abc)", "null", false},
      {R"("\)", "null", false},
      // Surrogate escapes join into one code point; a lone half becomes U+FFFD.
      {R"("\ud83d\ude00")", "s\"\U0001F600\"", true},
      {R"("\ud83d")", "s\"\uFFFD\"", true},
      {R"("\ude00x")", "s\"\uFFFDx\"", true},
      {R"("\ud83dx")", "s\"\uFFFDx\"", true},
      {R"("\ud83d\ud83d\ude00")", "s\"\uFFFD\U0001F600\"", true},
      {R"("\ud83d\n")", "s\"\uFFFD\n\"", true},
      // Raw UTF-8 passes; invalid bytes become U+FFFD.
      {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "s\"\u00e9\U0001F600\"", true},
      {"\"a\xFF\xC3\"", "s\"a\uFFFD\uFFFD\"", true},
      {"\"\xC3\\u00a9\"", "s\"\uFFFD\u00a9\"", true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so a decoder that left it unwritten would fail
    // the row.
    bool success = !c.success;
    const rt::Box value = JsonCodec::DecodeWithSuccess(c.text, success);
    EXPECT_EQ(Describe(value), c.expected) << c.text;
    EXPECT_EQ(success, c.success) << c.text;
  }
}

TEST_F(JsonCodecTest, NestingIsBoundedOnReadAndWrite) {
  // nest(2) gives "[[]]". Trying kMaxDepth and then one level more pins the limit as inclusive.
  const auto nest = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  bool success = false;
  JsonCodec::DecodeWithSuccess(nest(JsonCodec::kMaxDepth), success);
  EXPECT_TRUE(success);
  // The flag is still true from the call before, so the check after this one also proves that a
  // failure writes it.
  JsonCodec::DecodeWithSuccess(nest(JsonCodec::kMaxDepth + 1), success);
  EXPECT_FALSE(success);
  // Far deeper than any stack would take: a failure, not a crash.
  EXPECT_TRUE(JsonCodec::Decode(std::string(1'000'000, '[')).IsNone());
  EXPECT_TRUE(JsonCodec::Decode(std::string(500'000, '{') ).IsNone());

  // A list holding itself cannot be written.
  auto list = std::make_shared<rt::ArrayList>();
  // The box shares ownership, so from here the list keeps itself alive. The Clear at the end
  // breaks that cycle; without it the list would never be freed.
  list->Add(rt::Box(list));
  EXPECT_EQ(JsonCodec::Encode(rt::Box(list)), std::nullopt);
  list->Clear();
}

TEST_F(JsonCodecTest, EncodesCompactlyWithEscapesAndGeneralNumbers) {
  // Sets the entries in the order given. The expected text with "b" before "a" relies on the table
  // keeping that order instead of sorting its keys.
  const auto table = [](std::vector<std::pair<std::string, rt::Box>> entries) {
    auto t = std::make_shared<rt::Hashtable>();
    for (auto& [k, v] : entries) t->Set(rt::Box(k), v);
    return rt::Box(t);
  };
  const auto list = [](std::vector<rt::Box> items) { return rt::Box(std::make_shared<rt::ArrayList>(std::move(items))); };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  // An empty optional means the whole value is refused, even when the part that cannot be written
  // sits inside a list or table. 0.1f comes out widened to double, at 15 significant digits.
  // U+1F600 is split after subtracting 0x10000: 0xF600 gives the halves 0xD800 + 0x3D and 0xDC00 +
  // 0x200.
  const std::vector<std::pair<rt::Box, std::optional<std::string>>> cases = {
      {table({{"k", rt::Box("a\"b")}}), R"({"k":"a\"b"})"},
      {rt::Box("\t\u00e9"), R"("\t\u00e9")"},
      {rt::Box("\U0001F600"), R"("\ud83d\ude00")"},
      {rt::Box("\x01\x7f/\\\b\f\n\r"), R"("\u0001\u007f/\\\b\f\n\r")"},
      {rt::Box("a\xFF"), R"("a\ufffd")"},
      {rt::Box(0.1f), "0.100000001490116"},
      {rt::Box(1.5f), "1.5"},
      {rt::Box(-0.0f), "0"},
      {rt::Box(7), "7"},
      {rt::Box(std::uint8_t{5}), "5"},
      {rt::Box(std::int64_t{1} << 40), "1099511627776"},
      {rt::Box(1e20), "1E+20"},
      {rt::Box(1.5e-7), "1.5E-07"},
      {rt::Box(u'5'), "5"},  // a value whose text is a number is written as that number
      {rt::Box(true), "true"},
      {rt::Box(), "null"},
      {table({{"b", list({rt::Box(1), table({{"z", rt::Box()}})})}, {"a", rt::Box(false)}}), R"({"b":[1,{"z":null}],"a":false})"},
      {list({}), "[]"},
      {list({rt::Box::From(engine::Vector3(1, 2, 3))}), std::nullopt},
      {rt::Box(u'x'), std::nullopt},
      {rt::Box(nan), std::nullopt},
      {list({rt::Box(1), rt::Box(inf)}), std::nullopt},
      {table({{"v", rt::Box(-inf)}}), std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(JsonCodec::Encode(value), expected) << value.ToString();
}

// Generated trees: tables, lists, ints below 2^24, non-integral floats (a whole float is
// written without a period and reads back as an int), texts with controls, quotes,
// non-ASCII and non-BMP characters.
class TreeMaker {
 public:
  explicit TreeMaker(unsigned seed) : random_(seed) {}

  rt::Box Make(int depth) {
    // At depth 0 only the scalar cases 0 to 5 can be drawn, which ends the recursion. Make(4)
    // therefore nests at most four containers. Texts own two of the cases and come up twice as
    // often as any other kind.
    switch (Pick(depth > 0 ? 8 : 6)) {
      case 0:
        return rt::Box();
      case 1:
        return rt::Box(Pick(2) == 0);
      case 2:
        // Covers -16777215 to 16777216, a range in which a float holds every integer exactly, so
        // decoding loses nothing. The cast comes first so that the subtraction is signed.
        return rt::Box(static_cast<std::int32_t>(Pick(1 << 25)) - (1 << 24) + 1);
      case 3: {
        float f = 0;
        // Scales a fraction by 2^-40 to 2^19 and draws again while the result is whole, zero
        // included.
        do {
          f = std::ldexp(std::uniform_real_distribution<float>(-1, 1)(random_), static_cast<int>(Pick(60)) - 40);
        } while (f == std::trunc(f));
        return rt::Box(f);
      }
      case 4:
      case 5:
        return rt::Box(Text());
      case 6: {
        auto list = std::make_shared<rt::ArrayList>();
        for (unsigned n = Pick(5); n > 0; --n) list->Add(Make(depth - 1));
        return rt::Box(list);
      }
      default: {
        auto table = std::make_shared<rt::Hashtable>();
        for (unsigned n = Pick(5); n > 0; --n) table->Set(rt::Box(Text()), Make(depth - 1));
        return rt::Box(table);
      }
    }
  }

 private:
  // Uniform over 0 to n - 1. n must be at least 1, because 0 - 1 wraps to the largest unsigned
  // value.
  unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  std::string Text() {
    static const std::vector<std::string> pieces = {"a", "Z", "0", " ", "\"", "\\", "/", "\t", "\n", "\x01", "\x7f",
                                                    "\u00e9", "\u4e2d", "\U0001F600", "\U00010348", "\uFFFD", "{", "]"};
    // Joins up to five pieces, so empty texts and empty table keys occur. Each piece is complete
    // UTF-8, which keeps the codec from replacing anything with U+FFFD.
    std::string s;
    for (unsigned n = Pick(6); n > 0; --n) s += pieces[Pick(static_cast<unsigned>(pieces.size()))];
    return s;
  }
  std::mt19937 random_;
};

TEST_F(JsonCodecTest, GeneratedTreesRoundTrip) {
  TreeMaker maker(45);
  for (int i = 0; i < 500; ++i) {
    const rt::Box tree = maker.Make(4);
    const auto text = JsonCodec::Encode(tree);
    ASSERT_TRUE(text.has_value()) << Describe(tree);
    bool success = false;
    const rt::Box back = JsonCodec::DecodeWithSuccess(*text, success);
    ASSERT_TRUE(success) << *text;
    ASSERT_EQ(Describe(back), Describe(tree)) << *text;
    // Encoding the decoded tree must reproduce the text exactly, so a second trip changes nothing.
    ASSERT_EQ(JsonCodec::Encode(back), text);
  }
}

// Every number text reads as the runtime's float parse with every number style reads it
// (the common JSON forms take a shorter path that must agree with it).
TEST_F(JsonCodecTest, NumbersReadAsTheRuntimesFloatParse) {
  std::mt19937 random(17);
  const auto digits = [&](int most) {
    std::string d;
    // Draws 1 to `most` digits; leading zeros are allowed.
    for (int n = 1 + static_cast<int>(random() % most); n > 0; --n) d += static_cast<char>('0' + random() % 10);
    return d;
  };
  for (int i = 0; i < 5000; ++i) {
    // Every third text gets up to 25 integer digits, far more than a float can keep. With
    // exponents up to 99 in both directions, some texts leave the float range, and then both
    // parsers must agree on the failure.
    std::string text = (random() % 2 ? "-" : "") + digits(i % 3 == 0 ? 25 : 9);
    if (random() % 2) text += "." + digits(12);
    if (random() % 3 == 0) text += std::string(random() % 2 ? "e" : "E") + (random() % 2 ? "-" : "+") + digits(2);
    float expected = 0;
    const bool parses = rt::TryParseSingle(text, rt::NumberStyles::Any, expected);
    bool success = false;
    const rt::Box value = JsonCodec::DecodeWithSuccess(text, success);
    ASSERT_EQ(success, parses) << text;
    // The period alone decides the kind: "12.0e+1" must read as the float 120 and "12e+1" as the
    // integer 120. The value is compared even when parsing failed.
    if (text.find('.') != std::string::npos)
      ASSERT_EQ(Describe(value), Describe(rt::Box(expected))) << text;
    else
      ASSERT_EQ(Describe(value), Describe(rt::Box(rt::ToInt32(expected)))) << text;
  }
}

}  // namespace
}  // namespace ludomat::data
