// UTF-16 code-unit semantics over UTF-8 strings, case mapping and UTF-8 repair.

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Text.h"

namespace engine::rt {
namespace {

// U+1F600, four UTF-8 bytes, two UTF-16 code units.
#define SMILE "\xF0\x9F\x98\x80"
// U+FFFD is three UTF-8 bytes but one UTF-16 unit. Both names are macros so that they join with
// neighbouring string literals, as in "a" SMILE "b".
#define FFFD "\xEF\xBF\xBD"

// Two- and three-byte characters count as one unit and a four-byte character as two. Malformed
// input counts as the U+FFFD it would turn into: the truncated E2 82 is one unit, while two stray
// 80 bytes are two, so the last row gives 4.
TEST(TextUtf16, Length) {
  struct Case {
    const char* s;
    std::size_t units;
  };
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC", 1}, {SMILE, 2}, {"a" SMILE "b", 4},
      {"\xFF", 1}, {"\xE2\x82", 1}, {"a\x80\x80z", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.s), c.units) << c.s;
}

// Start and length are in UTF-16 units. The text "a" SMILE "b" has four: a at 0, the pair at 1 and
// 2, b at 3. A start equal to the length is valid only with a length of 0.
TEST(TextUtf16, SubstringCountsSurrogatePairsAsTwo) {
  struct Case {
    const char* s;
    std::size_t start;
    std::size_t length;
    bool ok;
    const char* expected;
  };
  const Case cases[] = {
      {"hello", 1, 3, true, "ell"},
      {"hello", 5, 0, true, ""},
      {"hello", 5, 1, false, ""},
      {"hello", 6, 0, false, ""},
      {"hello", 2, 4, false, ""},
      {"a" SMILE "b", 1, 2, true, SMILE},
      {"a" SMILE "b", 3, 1, true, "b"},
      {"a" SMILE "b", 4, 0, true, ""},
      {"a" SMILE "b", 2, 3, false, ""},
      // Cutting through the pair leaves a lone half, which UTF-8 shows as U+FFFD.
      {"a" SMILE "b", 0, 2, true, "a" FFFD},
      {"a" SMILE "b", 2, 2, true, FFFD "b"},
      {"h\xC3\xA9llo", 1, 2, true, "\xC3\xA9l"},
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(Utf16Substring(c.s, c.start, c.length, out), c.ok) << c.s << " " << c.start;
    // Only the return value is checked for a failing row. What the output holds after a failure is
    // left open here.
    if (c.ok) {
      EXPECT_EQ(out, c.expected) << c.s << " " << c.start;
    }
  }
  std::string out;
  // The overload without a length runs to the end of the text. Start 2 steps over both units of
  // the pair.
  EXPECT_TRUE(Utf16Substring(SMILE "xy", 2, out));
  EXPECT_EQ(out, "xy");
  EXPECT_TRUE(Utf16Substring("abc", 3, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(Utf16Substring("abc", 4, out));
}

// Positions are unit indexes, not byte offsets: in the first text b is at byte 5 but at unit 3.
TEST(TextUtf16, Search) {
  EXPECT_EQ(Utf16IndexOf("a" SMILE "b", "b"), 3);
  EXPECT_EQ(Utf16IndexOf("a" SMILE "b", SMILE), 1);
  // The start is a unit index too, and the result still counts from the beginning of the text, not
  // from the start.
  EXPECT_EQ(Utf16IndexOf("abcabc", "c", 3), 5);
  EXPECT_EQ(Utf16IndexOf("abcabc", "x"), -1);
  EXPECT_EQ(Utf16IndexOf("abc", ""), 0);
  EXPECT_EQ(Utf16IndexOf("abc", "", 3), 3);
  // An empty pattern matches at the start position itself, up to and including the length.
  // Position 4 is beyond the three units, so there is no match.
  EXPECT_EQ(Utf16IndexOf("abc", "", 4), -1);
  EXPECT_EQ(Utf16IndexOf("h\xC3\xA9llo", "l"), 2);
  EXPECT_EQ(Utf16IndexOf("abc", "\xC3\xA9"), -1);
  EXPECT_EQ(Utf16IndexOf("Abc", "a"), -1);  // ordinal: case matters
  EXPECT_EQ(Utf16LastIndexOf("abcabc", "bc"), 4);
  EXPECT_EQ(Utf16LastIndexOf("\xC3\xA9" SMILE "\xC3\xA9", "\xC3\xA9"), 3);
  EXPECT_EQ(Utf16LastIndexOf("abc", "x"), -1);
  // Searching backwards for an empty pattern gives the index of the last unit, not the length, and
  // 0 for an empty text.
  EXPECT_EQ(Utf16LastIndexOf("abc", ""), 2);
  EXPECT_EQ(Utf16LastIndexOf("", ""), 0);
}

TEST(TextUtf16, InsertRemovePad) {
  std::string out;
  EXPECT_TRUE(Utf16Insert("a" SMILE "b", 3, "X", out));
  EXPECT_EQ(out, "a" SMILE "Xb");
  EXPECT_TRUE(Utf16Insert("ab", 2, SMILE, out));
  EXPECT_EQ(out, "ab" SMILE);
  // The text is six bytes long but has four units. Position 5 would pass a check against the byte
  // length, so this catches a mix-up of the two.
  EXPECT_FALSE(Utf16Insert("a" SMILE "b", 5, "X", out));
  EXPECT_FALSE(Utf16Insert("ab", 3, "X", out));
  EXPECT_TRUE(Utf16Remove("a" SMILE "b", 1, 2, out));
  EXPECT_EQ(out, "ab");
  EXPECT_TRUE(Utf16Remove("hello", 1, 3, out));
  EXPECT_EQ(out, "ho");
  EXPECT_FALSE(Utf16Remove("a" SMILE "b", 1, 4, out));
  // A start past the end fails even when nothing is to be removed.
  EXPECT_FALSE(Utf16Remove("hello", 6, 0, out));
  // The width counts units. The pair already fills two of the four, so two spaces are added.
  EXPECT_EQ(Utf16PadLeft(SMILE, 4), "  " SMILE);
  EXPECT_EQ(Utf16PadRight("ab", 4, U'\u00E9'), "ab\xC3\xA9\xC3\xA9");
  EXPECT_EQ(Utf16PadLeft("abc", 2), "abc");
  EXPECT_EQ(Utf16PadLeft("7", 3, U'0'), "007");
  // The padding character must fit one UTF-16 unit. U+1F600 needs two, so U+FFFD is used in its
  // place.
  EXPECT_EQ(Utf16PadRight("", 1, U'\U0001F600'), FFFD);
}

TEST(TextUtf16, CompareOrdinalUsesCodeUnits) {
  EXPECT_LT(CompareOrdinal("a", "b"), 0);
  EXPECT_GT(CompareOrdinal("b", "a"), 0);
  EXPECT_EQ(CompareOrdinal("abc", "abc"), 0);
  EXPECT_LT(CompareOrdinal("ab", "abc"), 0);
  EXPECT_LT(CompareOrdinal("A", "a"), 0);
  EXPECT_EQ(CompareOrdinal("", ""), 0);
  // U+FFFD is above the surrogate units of U+1F600, though its UTF-8 bytes sort lower.
  EXPECT_GT(CompareOrdinal(FFFD, SMILE), 0);
  // The right side is U+FF21, which is above the first surrogate unit 0xD83D. Comparing bytes
  // would give the opposite, as F0 is above EF.
  EXPECT_LT(CompareOrdinal(SMILE, "\xEF\xBC\xA1"), 0);
}

// Mappings are not confined to one block or to a fixed distance: U+00FF becomes U+0178 and back,
// which changes the UTF-8 lead byte from C3 to C5.
TEST(TextUtf16, InvariantCase) {
  EXPECT_EQ(ToUpperInvariant("abc xyz 09"), "ABC XYZ 09");
  EXPECT_EQ(ToLowerInvariant("ABC XYZ 09"), "abc xyz 09");
  // Latin-1: ä ö ü é ÿ, with ß left alone.
  EXPECT_EQ(ToUpperInvariant("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9\xC3\xBF\xC3\x9F"),
            "\xC3\x84\xC3\x96\xC3\x9C\xC3\x89\xC5\xB8\xC3\x9F");
  EXPECT_EQ(ToLowerInvariant("\xC3\x84\xC3\x96\xC3\x9C\xC3\x89\xC5\xB8\xC3\x97"),
            "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9\xC3\xBF\xC3\x97");  // × stays
  // Latin Extended-A: ł ↔ Ł (odd capitals), ő ↔ Ő (even capitals).
  EXPECT_EQ(ToUpperInvariant("\xC5\x82\xC5\x91"), "\xC5\x81\xC5\x90");
  EXPECT_EQ(ToLowerInvariant("\xC5\x81\xC5\x90"), "\xC5\x82\xC5\x91");
  // Greek with final sigma, Cyrillic.
  EXPECT_EQ(ToUpperInvariant("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"), "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3");
  // Most of these letters move by 0x20, but the last goes from U+0401 to U+0451, a distance of
  // 0x50. The second one crosses from lead byte D0 to D1.
  EXPECT_EQ(ToLowerInvariant("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x81"), "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x91");
  // The dotless and dotted i are not folded into the ASCII pair.
  EXPECT_EQ(ToUpperInvariant("i\xC4\xB1"), "I\xC4\xB1");
  EXPECT_EQ(ToUpperInvariant(SMILE), SMILE);
}

// Bytes that begin a valid sequence but are cut short become one U+FFFD together. Where the second
// byte already rules the sequence out, each byte gets its own. In the last row F1 80 80, E1 80 and
// C2 give one each, and the later stray 80 and BF bytes one each.
TEST(TextUtf16, SanitizeReplacesEachMaximalBadSubpart) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9" SMILE, "\xC3\xA9" SMILE},
      {"\xFF", FFFD},
      {"a\x80z", "a" FFFD "z"},
      {"\xE2\x82", FFFD},                                // truncated three-byte sequence
      {"\xE2\x82" "A", FFFD "A"},                        // interrupted: one U+FFFD, then the byte
      {"\xF0\x9F\x98", FFFD},                            // truncated four-byte sequence
      {"\xC0\xAF", FFFD FFFD},                           // overlong lead: never valid
      {"\xE0\x80\xAF", FFFD FFFD FFFD},                  // overlong three-byte form
      {"\xED\xA0\x80", FFFD FFFD FFFD},                  // encoded surrogate
      {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},         // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80", FFFD FFFD FFFD FFFD FFFD},
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" FFFD FFFD FFFD "b" FFFD "c" FFFD FFFD "d"},
  };
  for (const auto& c : cases) EXPECT_EQ(SanitizeUtf8(c.in), c.out) << c.in;
}

TEST(TextUtf16, ConversionRoundTrip) {
  const std::string s = "a" SMILE "\xC3\xA9";
  const std::u16string u = ToUtf16(s);
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
  // ten, 0x200, to 0xDC00, which gives D83D and DE00.
  EXPECT_EQ(u, (std::u16string{u'a', 0xD83D, 0xDE00, 0x00E9}));
  EXPECT_EQ(FromUtf16(u), s);
  // Neither half has its partner next to it, so each becomes U+FFFD. Text with lone surrogates
  // does not survive the round trip.
  EXPECT_EQ(FromUtf16(std::u16string{0xD800, u'x', 0xDC00}), FFFD "x" FFFD);
  EXPECT_EQ(ToUtf16("\xFF"), std::u16string(1, 0xFFFD));
}

}  // namespace
}  // namespace engine::rt
