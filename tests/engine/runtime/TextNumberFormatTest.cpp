// Number to text: default forms, standard and custom numeric formats, invariant culture.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/runtime/Text.h"

namespace engine::rt {
namespace {

constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
constexpr double kDoubleInf = std::numeric_limits<double>::infinity();

// The value is a float because the digits depend on the type: 0.1f prints as 0.1 here, but as
// 0.100000001490116 once widened to double.
struct FloatCase {
  float value;
  const char* format;
  const char* expected;
};

TEST(TextNumberFormat, SingleTexts) {
  // Fixed and custom forms lose the minus sign when the rounded digits are all zero: -0.001 with
  // F2 is 0.00, while -0.005 rounds to -0.01 and keeps it. General notation switches to an
  // exponent when the exponent reaches the precision, so 1234.5678 with G3 is 1.23E+03. The case
  // of the format letter carries over to the E of the result. Percent multiplies by 100 before
  // rounding, and a negative currency amount takes parentheses in place of the sign.
  const FloatCase cases[] = {
      // Default form: 7 significant digits, exponent beyond them or below 1E-04.
      {0.1f, "", "0.1"},
      {1.0f / 3.0f, "", "0.3333333"},
      {1e10f, "", "1E+10"},
      {1.5e-5f, "", "1.5E-05"},
      {0.0001f, "", "0.0001"},
      {0.00001f, "", "1E-05"},
      {1234567.0f, "", "1234567"},
      {12345678.0f, "", "1.234568E+07"},
      {16777216.0f, "", "1.677722E+07"},
      {123.456f, "", "123.456"},
      {-1.5f, "", "-1.5"},
      {0.0f, "", "0"},
      {-0.0f, "", "0"},
      {std::numeric_limits<float>::max(), "", "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "", "1.401298E-45"},
      {kFloatNaN, "", "NaN"},
      {kFloatInf, "", "Infinity"},
      {-kFloatInf, "", "-Infinity"},
      {kFloatNaN, "F2", "NaN"},
      {-kFloatInf, "0.00", "-Infinity"},
      // Round trip: 7 digits when they read back, 9 otherwise.
      {0.1f, "R", "0.1"},
      {1.0f / 3.0f, "R", "0.333333343"},
      {0.1f + 0.2f, "R", "0.3"},
      {1.0000001f, "", "1"},
      {1.0000001f, "R", "1.00000012"},
      {16777215.0f, "R", "16777215"},
      {1e10f, "r", "1E+10"},
      {-0.0f, "R", "0"},
      // General with precision.
      {0.1f, "G9", "0.100000001"},
      {1234.5678f, "G3", "1.23E+03"},
      {1e-5f, "g", "1e-05"},
      {123456.0f, "G5", "1.2346E+05"},
      // Fixed: rounded half away from zero on the 7 digits the float has.
      {2.5f, "F0", "3"},
      {-2.5f, "F0", "-3"},
      {0.5f, "F0", "1"},
      {1.5f, "F0", "2"},
      {0.125f, "F2", "0.13"},
      {0.375f, "F2", "0.38"},
      {123.456f, "F", "123.46"},
      {1e10f, "F2", "10000000000.00"},
      {0.1f, "F10", "0.1000000000"},
      {-0.001f, "F2", "0.00"},
      {-0.005f, "F2", "-0.01"},
      {-0.0f, "F1", "0.0"},
      // Number, percent, currency, exponential.
      {1234.5f, "N", "1,234.50"},
      {-1234567.0f, "N0", "-1,234,567"},
      {0.5f, "P", "50.00 %"},
      {-0.5f, "P0", "-50 %"},
      {12.5f, "P1", "1,250.0 %"},
      {1.5f, "C", "\u00A41.50"},
      {-1.5f, "C", "(\u00A41.50)"},
      {1234.5678f, "E3", "1.235E+003"},
      {1.23456f, "E", "1.234560E+000"},
      {1.5e-10f, "e2", "1.50e-010"},
      {0.0f, "E2", "0.00E+000"},
      // Custom.
      {12.0f, "0000", "0012"},
      {2.5f, "0", "3"},
      {0.125f, "0.00", "0.13"},
      {-0.001f, "0.00", "0.00"},
      {0.1f, "0.000000000", "0.100000000"},
      {1e10f, "0", "10000000000"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(TryFormatSingle(c.value, c.format, out)) << c.format;
    // The format goes into the message because the streamed value alone would not tell rows with
    // the same number apart.
    EXPECT_EQ(out, c.expected) << "value " << c.value << " format \"" << c.format << "\"";
  }
}

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

// Doubles round on their 15-digit decimal form, not on the exact binary value. 1.005 is stored
// slightly below that number, yet F2 gives 1.01, because the digits being rounded read 1.005.
TEST(TextNumberFormat, DoubleTexts) {
  // Sections after a semicolon serve negative and zero values. A negative section replaces the
  // minus sign, so -5 with "0;(0)" is (5), but an empty one falls back to the first section and
  // keeps the sign. Each comma at the end of the digits divides by 1000: 1234567 with "#,##0," is
  // 1234.567, shown as 1,235. Quotes and backslashes make characters literal, so a quoted percent
  // sign does not scale. In "F100" the F and the 1 are literal and the two zeros hold the rounded
  // 1.5, giving F102.
  const DoubleCase cases[] = {
      {0.1, "", "0.1"},
      {1.0 / 3.0, "", "0.333333333333333"},
      {1e15, "", "1E+15"},
      {123456789012345.0, "", "123456789012345"},
      {1e-5, "", "1E-05"},
      {static_cast<double>(0.1f), "", "0.100000001490116"},
      {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "", "4.94065645841247E-324"},
      {-0.0, "", "0"},
      {kDoubleInf, "F2", "Infinity"},
      {0.1, "R", "0.1"},
      {0.1 + 0.2, "R", "0.30000000000000004"},
      {std::numeric_limits<double>::max(), "R", "1.7976931348623157E+308"},
      {1e100, "R", "1E+100"},
      {1.005, "F2", "1.01"},
      {2.675, "F2", "2.68"},
      {0.1, "F20", "0.10000000000000000000"},
      {1234567.891, "N2", "1,234,567.89"},
      {0.1234, "P1", "12.3 %"},
      {1e100, "E", "1.000000E+100"},
      {1e-100, "E1", "1.0E-100"},
      {0.0001234, "G2", "0.00012"},
      {12345.0, "G5", "12345"},
      {123456.0, "G5", "1.2346E+05"},
      {0.5, "G0", "0.5"},
      // Custom formats.
      {1234.5678, "0.00", "1234.57"},
      {1234567.0, "#,##0", "1,234,567"},
      {1234.5, "#,#.00", "1,234.50"},
      {0.5, "0.#", "0.5"},
      {1.0, "0.#", "1"},
      {1.0, "0.0#", "1.0"},
      {1.25, "0.0#", "1.25"},
      {5.0, "00", "05"},
      {0.0, "#", ""},
      {123.0, "#", "123"},
      {0.5, "#.##", ".5"},
      {1.5, ".00", "1.50"},
      {0.25, "0%", "25%"},
      {0.0045, "0.00%", "0.45%"},
      {0.005, "0\u2030", "5\u2030"},
      {0.005, "0.00", "0.01"},
      {12345.0, "0.00E+00", "1.23E+04"},
      {0.00012345, "0.00E+00", "1.23E-04"},
      {12345.0, "0.0e0", "1.2e4"},
      {12345.0, "0.0E-0", "1.2E4"},
      {0.0, "0.0E+0", "0.0E+0"},
      {99999.0, "0.0E+0", "1.0E+5"},
      {1234567.0, "#,##0,", "1,235"},
      {1234567890.0, "#,##0,,", "1,235"},
      {-5.0, "0.0", "-5.0"},
      {-5.0, "0;(0)", "(5)"},
      {5.0, "0;(0)", "5"},
      {0.0, "0;(0)", "0"},
      {5.0, "pos;neg;zero", "pos"},
      {-5.0, "pos;neg;zero", "neg"},
      {0.0, "pos;neg;zero", "zero"},
      {-5.0, "0;;zero", "-5"},
      {0.0, "0.0;-0.0;", "0.0"},
      {5.0, "'#'0", "#5"},
      {5.0, "\"a;b\"0;x", "a;b5"},
      {5.0, "\\#0", "#5"},
      {5.0, "\\;0;x", ";5"},
      {1.5, "0.00 'units'", "1.50 units"},
      {1.5, "abc", "abc"},
      {-1.5, "abc", "-abc"},
      {-1.5, "'x'0", "-x2"},
      {1234567890.0, "(###) ###-####", "(123) 456-7890"},
      {5.0, "##-##", "-5"},
      {-1234.567, "#,##0.00", "-1,234.57"},
      {0.5, "#,##0.00", "0.50"},
      {0.25, "0'%'", "0%"},
      // Rounding that carries into a new digit.
      {9.995, "F2", "10.00"},
      {999.9996, "N3", "1,000.000"},
      {9.999, "0.00E+00", "1.00E+01"},
      {0.99996, "0.0000", "1.0000"},
      {-9.5, "F0", "-10"},
      // A letter followed by something other than a precision of at most 99 is custom.
      {1.5, "F100", "F102"},
      {1.5, "Hello", "Hello"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(TryFormatDouble(c.value, c.format, out)) << c.format;
    EXPECT_EQ(out, c.expected) << "value " << c.value << " format \"" << c.format << "\"";
  }
}

// The value is widened to 64 bits, and byteSize gives the width of the type it came from.
// Hexadecimal needs that width to cut off the extended sign: -1 is FFFF for 2 bytes and FFFFFFFF
// for 4.
struct IntCase {
  std::int64_t value;
  int byteSize;
  const char* format;
  const char* expected;
};

TEST(TextNumberFormat, IntegerTexts) {
  // The precision of D is a minimum number of digits that leaves out the sign: -42 with D5 is
  // -00042, and 12345 with D2 is not shortened. G with fewer digits than the number has turns to
  // an exponent, so 12345 with G3 is 1.23E+04, while G0 acts like no precision at all.
  const IntCase cases[] = {
      {0, 4, "", "0"},
      {-42, 4, "", "-42"},
      {std::numeric_limits<std::int32_t>::min(), 4, "", "-2147483648"},
      {std::numeric_limits<std::int64_t>::min(), 8, "", "-9223372036854775808"},
      {123, 4, "G", "123"},
      {123, 4, "G0", "123"},
      {12345, 4, "G3", "1.23E+04"},
      {100, 4, "G2", "1E+02"},
      {42, 4, "D5", "00042"},
      {-42, 4, "D5", "-00042"},
      {12345, 4, "D2", "12345"},
      {0, 4, "D3", "000"},
      {255, 4, "X", "FF"},
      {255, 4, "x4", "00ff"},
      {0, 4, "X", "0"},
      {-1, 4, "X", "FFFFFFFF"},
      {-1, 8, "X", "FFFFFFFFFFFFFFFF"},
      {-1, 2, "X", "FFFF"},
      {-2, 1, "x", "fe"},
      {5, 4, "F2", "5.00"},
      {1234567, 4, "N0", "1,234,567"},
      {-1234, 4, "N", "-1,234.00"},
      {1, 4, "P", "100.00 %"},
      {123456, 4, "E2", "1.23E+005"},
      {-5, 4, "C0", "(\u00A45)"},
      {12, 4, "0000", "0012"},
      {1234567, 4, "#,##0", "1,234,567"},
      {-7, 4, "0;neg", "neg"},
      {1999, 4, "#,##0,", "2"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_TRUE(TryFormatInteger(c.value, c.byteSize, c.format, out)) << c.format;
    EXPECT_EQ(out, c.expected) << "value " << c.value << " format \"" << c.format << "\"";
  }
  EXPECT_EQ(FormatInt32(-1, "X8"), "FFFFFFFF");
  EXPECT_EQ(FormatInt64(1234567890123, "N0"), "1,234,567,890,123");
  // The largest UInt64 does not fit the signed value of the table, where it would become -1, so it
  // is checked through its own function.
  EXPECT_EQ(FormatUInt64(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ(FormatUInt64(std::numeric_limits<std::uint64_t>::max(), "X"), "FFFFFFFFFFFFFFFF");
}

// A single letter, alone or with a short precision, is read as a standard format and fails when
// the kind does not support it. D and X belong to integers and R to floating point, while Q and Z
// are no standard letters. Longer words such as "Hello" are custom text and succeed.
TEST(TextNumberFormat, FormatsTheKindRejects) {
  std::string out;
  EXPECT_FALSE(TryFormatSingle(1.5f, "D", out));
  EXPECT_FALSE(TryFormatDouble(1.5, "X2", out));
  EXPECT_FALSE(TryFormatDouble(1.5, "Q2", out));
  EXPECT_FALSE(TryFormatInt32(5, "R", out));
  EXPECT_FALSE(TryFormatInt64(5, "Z", out));
  // The plain form falls back to the default text.
  EXPECT_EQ(FormatSingle(1.5f, "D"), "1.5");
  // The form without Try has no way to report failure, so a rejected format gives the same text as
  // an empty one.
  EXPECT_EQ(FormatInt32(5, "R"), "5");
  // NaN and infinities print their symbol whatever the format.
  EXPECT_TRUE(TryFormatSingle(kFloatNaN, "D", out));
  EXPECT_EQ(out, "NaN");
}

TEST(TextNumberFormat, RoundTripReadsBack) {
  // Awkward values whose default text does not read back: "R" must.
  const float floats[] = {1.0f / 3.0f, 0.1f + 0.7f, 16777215.0f, 3.4028235e38f, 1.17549435e-38f, 7.0e-45f,
                          123456.79f, -9.8765434e-12f};
  // 16777215 shows the need for more digits: its default text 1.677722E+07 reads back as 16777220,
  // while "R" keeps all eight digits.
  for (const float f : floats) {
    // None of the values is 0, so a parse that reported success without storing a result would
    // fail the comparison.
    float back = 0;
    ASSERT_TRUE(TryParseSingle(FormatSingle(f, "R"), back)) << FormatSingle(f, "R");
    // The comparison is exact on purpose; one that tolerates a few units in the last place would
    // hide a missing digit.
    EXPECT_EQ(back, f) << FormatSingle(f, "R");
  }
  const double doubles[] = {0.1 + 0.2, 1.0 / 3.0, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308,
                            123456789.123456789};
  // 0.1 + 0.2 needs 17 digits: its 15-digit text is 0.3, which reads back as a different double.
  // The list also holds the largest double and the smallest normal and subnormal ones, where
  // parsing could overflow or drop to zero.
  for (const double d : doubles) {
    double back = 0;
    ASSERT_TRUE(TryParseDouble(FormatDouble(d, "R"), back)) << FormatDouble(d, "R");
    EXPECT_EQ(back, d) << FormatDouble(d, "R");
  }
}

TEST(TextNumberFormat, BoolTexts) {
  // The texts start with a capital, unlike the true and false that C++ streams print with
  // boolalpha.
  EXPECT_EQ(FormatBool(true), "True");
  EXPECT_EQ(FormatBool(false), "False");
}

}  // namespace
}  // namespace engine::rt
