#pragma once
// The runtime's text rules with invariant culture: number to text, text to number,
// composite format strings, float-to-int conversion and UTF-16 code-unit string helpers.
// Every text the system shows or stores goes through these functions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::rt {

// ---------------------------------------------------------------------------------------
// Number to text.
//
// An empty format is the default (general) form: float with 7 and double with 15
// significant digits ("0.1", "0.3333333", "1E+10", "1.5E-05"); negative zero prints "0".
// Standard formats are a letter and an optional precision of up to two digits:
// "C" (currency, "¤1.00"), "D" (integers), "E" ("1.234560E+003"), "F", "G", "N" (groups
// of three with ","), "P" ("50.00 %"), "R" (round trip) and "X" (integers); a lower-case
// letter gives a lower-case exponent or hex digits. Anything else is a custom format
// ("0.00", "#,##0", "0.#", "0%", "0.00E+00", "pos;neg;zero", quoted literals, "\" escapes).
// Floating values are first reduced to their 7 (float) or 15 (double) significant digits
// and then rounded half away from zero at the format's precision, so 2.5f with "F0" is
// "3" and 0.125f with "F2" is "0.13". "R" gives the 7 (15) digit text when it reads back
// to the same value and the 9 (17) digit text otherwise.
// A format the value's kind does not accept ("D" or "X" on a floating value, "R" on an
// integer, an unknown letter with a precision such as "Q2") yields false from the Try
// form; the plain form then returns the default text.
std::string FormatSingle(float value, std::string_view format = {});
std::string FormatDouble(double value, std::string_view format = {});
std::string FormatInt32(std::int32_t value, std::string_view format = {});
std::string FormatInt64(std::int64_t value, std::string_view format = {});
std::string FormatUInt64(std::uint64_t value, std::string_view format = {});
bool TryFormatSingle(float value, std::string_view format, std::string& out);
bool TryFormatDouble(double value, std::string_view format, std::string& out);
bool TryFormatInt32(std::int32_t value, std::string_view format, std::string& out);
bool TryFormatInt64(std::int64_t value, std::string_view format, std::string& out);
bool TryFormatUInt64(std::uint64_t value, std::string_view format, std::string& out);
// Any signed integer kind: `byteSize` (1, 2, 4 or 8) is the width of the kind, which
// decides the digits "X" shows of a negative value (-1 as a 16-bit value is "FFFF").
bool TryFormatInteger(std::int64_t value, int byteSize, std::string_view format, std::string& out);
std::string FormatBool(bool value);  // "True" / "False"

// ---------------------------------------------------------------------------------------
// Text to number.

// The runtime's number styles (same bit values): which parts a number text may have.
enum class NumberStyles : unsigned {
  None = 0,
  AllowLeadingWhite = 1,
  AllowTrailingWhite = 2,
  AllowLeadingSign = 4,
  AllowTrailingSign = 8,
  AllowParentheses = 16,
  AllowDecimalPoint = 32,
  AllowThousands = 64,
  AllowExponent = 128,
  AllowCurrencySymbol = 256,
  AllowHexSpecifier = 512,
  Integer = 7,    // white space, leading sign
  HexNumber = 515,  // white space, hexadecimal digits (no sign, no "0x")
  Number = 111,   // Integer, trailing sign, decimal point, thousands
  Float = 167,    // Integer, decimal point, exponent
  Currency = 383,  // everything but the exponent
  Any = 511,      // everything but hexadecimal
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
  return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
  return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// Text to number with the runtime's parse rules: white space (space, tab, line feed,
// vertical tab, form feed, carriage return), sign, invariant decimal point "." and group
// separator ",", exponent, as the styles allow. The integer forms default to
// NumberStyles::Integer (no group separators), the floating ones to Float|AllowThousands.
// "Infinity", "-Infinity" and "NaN" (exact case, trimmed) are accepted by the floating
// forms. An integer out of range fails; a floating text beyond the kind's range fails
// (a double beyond 1.7976931348623157E+308, a float that would round to infinity), one too
// small for it gives zero. A zero reads as positive zero ("-0" gives 0). Hexadecimal
// (AllowHexSpecifier) is for integers only and reads the bits ("FFFFFFFF" is -1 as Int32).
// Failure returns false and leaves `out` zero.
bool TryParseInt32(std::string_view text, std::int32_t& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseSingle(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseInt32(std::string_view text, NumberStyles styles, std::int32_t& out);
bool TryParseInt64(std::string_view text, NumberStyles styles, std::int64_t& out);
bool TryParseSingle(std::string_view text, NumberStyles styles, float& out);
bool TryParseDouble(std::string_view text, NumberStyles styles, double& out);
bool TryParseBool(std::string_view text, bool& out);  // "true"/"false", any case, trimmed

// The runtime's throwing parses (Int32.Parse, Single.Parse, ...): a text that is no
// number raises FormatException, a number out of the kind's range OverflowException.
std::int32_t ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer);
std::int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer);
float ParseSingle(std::string_view text,
                  NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);
double ParseDouble(std::string_view text,
                   NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands);

// ---------------------------------------------------------------------------------------
// Float to integer where C++ leaves it undefined: truncation toward zero, NaN gives 0 and
// out-of-range values saturate at the integer's limits. This is what the ARM processors
// the games shipped on do, so the results match the original builds.
std::int32_t ToInt32(float value);
std::int32_t ToInt32(double value);
std::int64_t ToInt64(float value);
std::int64_t ToInt64(double value);

// ---------------------------------------------------------------------------------------
// Composite formatting ("{0}", "{1:F2}", "{0,-8}", "{{" and "}}"). `formatArg` renders
// argument `index` with the given format specifier (empty when none); the result is padded
// with spaces to the item's width (counted in UTF-16 code units), on the right when the
// width is negative. The specifier runs to the first "}". Returns false on a malformed format
// string, an index of `argCount` or more, or a FormatException thrown by `formatArg`
// (an argument that rejects its specifier); `errorMessage`, when given, then receives the
// runtime's message for it and `out` is left empty.
bool TryFormatComposite(std::string_view format, std::size_t argCount,
                        const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg,
                        std::string& out, std::string* errorMessage = nullptr);
// The same, raising FormatException with that message on failure.
std::string FormatComposite(std::string_view format, std::size_t argCount,
                            const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg);

// ---------------------------------------------------------------------------------------
// Strings are UTF-8; these count and index in UTF-16 code units as the runtime does: a
// character beyond U+FFFF is two units. Bad UTF-8 is never an error: each bad sequence
// counts as one U+FFFD. A cut through a surrogate pair leaves a lone half, which turns
// into U+FFFD in the UTF-8 result (UTF-8 cannot hold it).
// Indexes and lengths out of range return false (the runtime's argument error).
std::size_t Utf16Length(std::string_view s);
bool Utf16Substring(std::string_view s, std::size_t start, std::size_t length, std::string& out);
bool Utf16Substring(std::string_view s, std::size_t start, std::string& out);
// Index of `value` in `s` in code units from `start`, ordinal; -1 when absent or when
// `start` is beyond the length. An empty `value` is found at `start`.
long Utf16IndexOf(std::string_view s, std::string_view value, std::size_t start = 0);
// Last index of `value`, ordinal; -1 when absent. An empty `value` gives the index of
// the last code unit (0 for an empty `s`).
long Utf16LastIndexOf(std::string_view s, std::string_view value);
bool Utf16Insert(std::string_view s, std::size_t index, std::string_view value, std::string& out);
bool Utf16Remove(std::string_view s, std::size_t start, std::size_t count, std::string& out);
// Pads to `totalWidth` code units; `pad` must be a character of at most one code unit
// (one beyond U+FFFF pads with U+FFFD).
std::string Utf16PadLeft(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');
std::string Utf16PadRight(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');
// Ordinal comparison by UTF-16 code units: the difference of the first differing units,
// or of the lengths when one text starts the other.
int CompareOrdinal(std::string_view a, std::string_view b);
// Upper and lower case with invariant culture, one character to one character (simple
// case mapping): ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic; "ß" stays.
std::string ToUpperInvariant(std::string_view s);
std::string ToLowerInvariant(std::string_view s);
// Makes any byte sequence valid UTF-8, replacing each maximal bad subpart (the longest
// start of a valid sequence, or a single stray byte) with U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
// UTF-8 to UTF-16 code units and back (bad input becomes U+FFFD as above).
std::u16string ToUtf16(std::string_view s);
std::string FromUtf16(std::u16string_view s);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine::rt
