// Text to number with the runtime's number styles, and the float to integer conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"

namespace engine::rt {
namespace {

using NS = NumberStyles;

// One row of the Int32 table. The loop checks value after a failed parse too, so rows with ok set
// to false carry 0, the result the output must then hold.
struct IntCase {
  const char* text;
  NumberStyles styles;
  bool ok;
  std::int32_t value;
};

// The rows pin each limit from both sides: 2147483647 parses and 2147483648 does not. Leading
// zeros do not count towards overflow. Hex text is read as the bits of the result, so ffffffff
// gives -1, while 1FFFFFFFF needs 33 bits and fails.
TEST(TextNumberParse, Int32) {
  const IntCase cases[] = {
      {"42", NS::Integer, true, 42},
      {" 42 ", NS::Integer, true, 42},
      {"\t\n-42\r ", NS::Integer, true, -42},
      {"+7", NS::Integer, true, 7},
      {"0000000000000000000012", NS::Integer, true, 12},
      {"-0", NS::Integer, true, 0},
      {"2147483647", NS::Integer, true, 2147483647},
      {"-2147483648", NS::Integer, true, std::numeric_limits<std::int32_t>::min()},
      {"2147483648", NS::Integer, false, 0},
      {"-2147483649", NS::Integer, false, 0},
      {"99999999999999999999999", NS::Integer, false, 0},
      {"", NS::Integer, false, 0},
      {"   ", NS::Integer, false, 0},
      {"-", NS::Integer, false, 0},
      {"- 5", NS::Integer, false, 0},
      {"5-", NS::Integer, false, 0},
      {"--5", NS::Integer, false, 0},
      {"1,000", NS::Integer, false, 0},
      {"1.0", NS::Integer, false, 0},
      {"1e3", NS::Integer, false, 0},
      {"0x10", NS::Integer, false, 0},
      {"12a", NS::Integer, false, 0},
      {"(5)", NS::Integer, false, 0},
      {"5", NS::None, true, 5},
      {" 5", NS::None, false, 0},
      {"-5", NS::None, false, 0},
      // Other styles.
      {"1,000", NS::Number, true, 1000},
      {"1.0", NS::Number, true, 1},
      {"1.5", NS::Number, false, 0},
      {"5-", NS::Number, true, -5},
      {"(5)", NS::Any, true, -5},
      {"\u00A45", NS::Currency, true, 5},
      {"1e3", NS::Float, true, 1000},
      {"1.5e1", NS::Float, true, 15},
      {"FF", NS::HexNumber, true, 255},
      {" 0a ", NS::HexNumber, true, 10},
      {"ffffffff", NS::HexNumber, true, -1},
      {"000000010", NS::HexNumber, true, 16},
      {"1FFFFFFFF", NS::HexNumber, false, 0},
      {"-A", NS::HexNumber, false, 0},
      {"0xA", NS::HexNumber, false, 0},
      {"G", NS::HexNumber, false, 0},
  };
  for (const auto& c : cases) {
    // No row expects 99, so the value check below fails if the parser returns without writing its
    // output, on success or on failure.
    std::int32_t v = 99;
    // The quotes in the message make leading, trailing and missing text visible when a row fails.
    EXPECT_EQ(TryParseInt32(c.text, c.styles, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  std::int32_t v = 0;
  // The overload without styles behaves here like the NS::Integer rows: it trims white space and
  // takes a sign, but refuses a group separator.
  EXPECT_TRUE(TryParseInt32(" -17 ", v));
  EXPECT_EQ(v, -17);
  EXPECT_FALSE(TryParseInt32("1,000", v));
}

TEST(TextNumberParse, Int64) {
  std::int64_t v = 0;
  EXPECT_TRUE(TryParseInt64("-9223372036854775808", v));
  EXPECT_EQ(v, std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(TryParseInt64("9223372036854775807", v));
  EXPECT_EQ(v, std::numeric_limits<std::int64_t>::max());
  // One past the maximum. v still holds the maximum from the parse before, so the zero expected
  // next shows that a failure resets the output.
  EXPECT_FALSE(TryParseInt64("9223372036854775808", v));
  EXPECT_EQ(v, 0);
  // This is 2 to the power 64, which wraps to exactly 0 in a 64-bit accumulator. Overflow has to
  // be noticed while digits are added, not from the final value.
  EXPECT_FALSE(TryParseInt64("18446744073709551616", v));
  // Sixteen F digits set all 64 bits, which is -1 in two's complement.
  EXPECT_TRUE(TryParseInt64("FFFFFFFFFFFFFFFF", NS::HexNumber, v));
  EXPECT_EQ(v, -1);
}

// One row of the Single table. There is no styles column because the rows go through the overload
// with default styles. As with IntCase, value is also checked after a failure.
struct FloatCase {
  const char* text;
  bool ok;
  float value;
};

// The default styles allow group separators after the first digit without checking group sizes, so
// 1,,2 reads as 12 while ,5 fails. Too small a number rounds to zero and succeeds, but too large a
// one fails. Names such as Infinity must match in case.
TEST(TextNumberParse, Single) {
  const FloatCase cases[] = {
      {"1.5", true, 1.5f},
      {" -2.5e3 ", true, -2500.0f},
      {"1E-2", true, 0.01f},
      {"1e+5", true, 100000.0f},
      {"1,234.5", true, 1234.5f},
      {"1,,2", true, 12.0f},
      {".5", true, 0.5f},
      {"5.", true, 5.0f},
      {"+0.25", true, 0.25f},
      {"0.1", true, 0.1f},
      {"3.4028235E+38", true, std::numeric_limits<float>::max()},
      {"1e-50", true, 0.0f},
      {"1.401298E-45", true, std::numeric_limits<float>::denorm_min()},
      {"Infinity", true, std::numeric_limits<float>::infinity()},
      {" -Infinity ", true, -std::numeric_limits<float>::infinity()},
      // Beyond the float range fails rather than giving infinity.
      {"3.5e38", false, 0},
      {"1e39", false, 0},
      {"-1e39", false, 0},
      {"1e99999", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"e5", false, 0},
      {",5", false, 0},
      {"1.2.3", false, 0},
      {"1 000", false, 0},
      {"1.5f", false, 0},
      {"(1)", false, 0},
      {"1-", false, 0},
      {"0x1p3", false, 0},
      {"infinity", false, 0},
      {"+Infinity", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    float v = 99;
    EXPECT_EQ(TryParseSingle(c.text, v), c.ok) << '"' << c.text << '"';
    // The comparison is exact, so parsing must round to the same float as the compiler does for
    // the literal in the table.
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  float v = 0;
  // NaN is unequal to itself and would fail the table's EXPECT_EQ, so it is tested apart with
  // isnan.
  EXPECT_TRUE(TryParseSingle(" NaN ", v));
  EXPECT_TRUE(std::isnan(v));
  // A zero reads as positive zero.
  EXPECT_TRUE(TryParseSingle("-0", v));
  // 0.0f and -0.0f compare equal, so only the sign bit can show which of them was stored.
  EXPECT_FALSE(std::signbit(v));
  EXPECT_TRUE(TryParseSingle("-0.000", v));
  EXPECT_FALSE(std::signbit(v));
}

// NS::Any takes parentheses or a trailing minus as a negative sign. The narrower styles each lack
// something: Number has no exponent, Float has no group separators, and HexNumber does not read FF
// as a float.
TEST(TextNumberParse, SingleWithStyles) {
  float v = 0;
  EXPECT_TRUE(TryParseSingle("(1.5)", NS::Any, v));
  EXPECT_EQ(v, -1.5f);
  EXPECT_TRUE(TryParseSingle("1.5-", NS::Any, v));
  EXPECT_EQ(v, -1.5f);
  EXPECT_TRUE(TryParseSingle(" \u00A41,234.5 ", NS::Any, v));
  EXPECT_EQ(v, 1234.5f);
  EXPECT_FALSE(TryParseSingle("(1.5", NS::Any, v));
  EXPECT_FALSE(TryParseSingle("1e3", NS::Number, v));
  EXPECT_FALSE(TryParseSingle("1,000", NS::Float, v));
  EXPECT_FALSE(TryParseSingle("FF", NS::HexNumber, v));
}

TEST(TextNumberParse, Double) {
  double v = 0;
  EXPECT_TRUE(TryParseDouble("0.1", v));
  EXPECT_EQ(v, 0.1);
  EXPECT_TRUE(TryParseDouble("1.7976931348623157E+308", v));
  EXPECT_EQ(v, std::numeric_limits<double>::max());
  // The text is a rounded form of the smallest subnormal, and the nearest double to it is still
  // denorm_min rather than zero.
  EXPECT_TRUE(TryParseDouble("4.94065645841247E-324", v));
  EXPECT_EQ(v, std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(TryParseDouble("1e-400", v));
  EXPECT_EQ(v, 0.0);
  // The same text fails in the Single table, since it exceeds the float maximum of about
  // 3.4028235e38 but is well inside the double range.
  EXPECT_TRUE(TryParseDouble("3.5e38", v));
  EXPECT_EQ(v, 3.5e38);
  EXPECT_FALSE(TryParseDouble("1e309", v));
  // The maximum is about 1.7977e308, so this has the same decimal exponent as a valid number.
  // Looking at the exponent alone would not catch it.
  EXPECT_FALSE(TryParseDouble("1.8e308", v));
  EXPECT_EQ(v, 0.0);
  // Many digits are read exactly, not cut.
  EXPECT_TRUE(TryParseDouble("0.30000000000000004440892098500626161694526672363281250000001", v));
  // 0.1 + 0.2 is the double just above 0.3. Cutting the text to 16 significant digits would leave
  // 0.3 and give the lower neighbour.
  EXPECT_EQ(v, 0.1 + 0.2);
}

TEST(TextNumberParse, Bool) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  };
  const Case cases[] = {
      {"true", true, true},   {"True", true, true},   {" FALSE ", true, false}, {"tRuE\n", true, true},
      {"yes", false, false},  {"1", false, false},    {"", false, false},       {"true!", false, false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected value proves that the parser writes its output.
    // Failing rows start at true and must end at false.
    bool v = !c.value;
    EXPECT_EQ(TryParseBool(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// The Try forms return false for both kinds of failure. The throwing forms separate them: text
// that is not a number gives FormatException, and a well-formed number outside the range gives
// OverflowException.
TEST(TextNumberParse, ThrowingFormsTellFormatFromOverflow) {
  EXPECT_EQ(ParseInt32(" 12 "), 12);
  EXPECT_THROW(ParseInt32("x"), FormatException);
  EXPECT_THROW(ParseInt32(""), FormatException);
  EXPECT_THROW(ParseInt32("99999999999"), OverflowException);
  EXPECT_THROW(ParseInt64("99999999999999999999"), OverflowException);
  // The comma is a group separator, not a decimal mark, so the result is 15 and not 1.5.
  EXPECT_EQ(ParseSingle("1,5"), 15.0f);
  EXPECT_THROW(ParseSingle("1e39"), OverflowException);
  EXPECT_THROW(ParseSingle("abc"), FormatException);
  EXPECT_THROW(ParseDouble("1e999"), OverflowException);
}

// A plain C++ cast of NaN or an out-of-range value to an integer is undefined. These conversions
// give 0 for NaN, clamp to the nearest limit, and otherwise truncate towards zero.
TEST(TextNumberParse, FloatToIntSaturates) {
  constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ToInt32(nanF), 0);
  EXPECT_EQ(ToInt32(1.9f), 1);
  EXPECT_EQ(ToInt32(-1.9f), -1);
  EXPECT_EQ(ToInt32(1e10f), kMax32);
  EXPECT_EQ(ToInt32(-1e10f), kMin32);
  // 2147483647 has no exact float, and converting it to float rounds up to this value, 2 to the
  // power 31. A range check that compares floats must therefore treat equality as too large.
  EXPECT_EQ(ToInt32(2147483648.0f), kMax32);
  EXPECT_EQ(ToInt32(-2147483648.0f), kMin32);
  EXPECT_EQ(ToInt32(2147483647.0), kMax32);
  // A double can hold fractions next to the limit. This one truncates to the maximum, while
  // 2147483648.0 below has to be clamped to it.
  EXPECT_EQ(ToInt32(2147483647.9), kMax32);
  EXPECT_EQ(ToInt32(2147483648.0), kMax32);
  // Truncation brings this to exactly the minimum, so it is in range although it is below
  // -2147483648. The next value is clamped.
  EXPECT_EQ(ToInt32(-2147483648.9), kMin32);
  EXPECT_EQ(ToInt32(-2147483649.0), kMin32);
  EXPECT_EQ(ToInt32(inf), kMax32);
  EXPECT_EQ(ToInt32(-inf), kMin32);
  EXPECT_EQ(ToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ToInt64(1e19), kMax64);
  EXPECT_EQ(ToInt64(-9.3e18), kMin64);
  // The literal is 2 to the power 53 plus 1, which a double cannot hold. It is rounded to
  // 9007199254740992 before ToInt64 sees it.
  EXPECT_EQ(ToInt64(9007199254740993.0), 9007199254740992);
  EXPECT_EQ(ToInt64(nanF), 0);
  EXPECT_EQ(ToInt64(-inf), kMin64);
}

}  // namespace
}  // namespace engine::rt
