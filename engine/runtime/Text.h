#pragma once
// The runtime's text rules with invariant culture: number to text, text to number,
// composite format strings, float-to-int conversion and UTF-16 code-unit string helpers.
// Every text the system shows or stores goes through these functions.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::rt {

// Number to text. An empty format is the default (general) form: float with 7 and
// double with 15 significant digits ("0.1", "0.3333333", "1E+10"). Standard formats
// ("R", "G", "G9", "F2", "N0", "P", "E3", "X", "D4", "C") and custom ones ("0.00", "#,##0").
// An invalid format string yields false from the Try form; the plain form then returns
// the default text.
std::string FormatSingle(float value, std::string_view format = {});
std::string FormatDouble(double value, std::string_view format = {});
std::string FormatInt64(std::int64_t value, std::string_view format = {});
std::string FormatUInt64(std::uint64_t value, std::string_view format = {});
bool TryFormatSingle(float value, std::string_view format, std::string& out);
bool TryFormatDouble(double value, std::string_view format, std::string& out);
bool TryFormatInt64(std::int64_t value, std::string_view format, std::string& out);
bool TryFormatUInt64(std::uint64_t value, std::string_view format, std::string& out);
std::string FormatBool(bool value);  // "True" / "False"

// Text to number with the runtime's parse rules: surrounding white space, leading sign,
// invariant decimal point, exponent for the floating kinds, range checked for integers.
// Failure returns false and leaves `out` zero.
bool TryParseInt32(std::string_view text, std::int32_t& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseSingle(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseBool(std::string_view text, bool& out);  // "true"/"false", any case, trimmed

// Float to integer where C++ leaves it undefined: NaN gives 0, out-of-range saturates.
std::int32_t ToInt32(float value);
std::int32_t ToInt32(double value);
std::int64_t ToInt64(double value);

// Composite formatting ("{0}", "{1:F2}", "{0,-8}", "{{" and "}}"). `formatArg` renders
// argument `index` with the given format spec (empty when none). Returns false on a
// malformed format string or an index of `argCount` or more (the runtime's format error).
bool TryFormatComposite(std::string_view format, std::size_t argCount,
                        const std::function<std::string(std::size_t index, std::string_view spec)>& formatArg,
                        std::string& out);

// Strings are UTF-8; these count and index in UTF-16 code units as the runtime does.
// Indexes and lengths out of range return false (the runtime's argument error).
std::size_t Utf16Length(std::string_view s);
bool Utf16Substring(std::string_view s, std::size_t start, std::size_t length, std::string& out);
bool Utf16Substring(std::string_view s, std::size_t start, std::string& out);
// Index of `value` in `s` in code units from `start`, ordinal; -1 when absent.
long Utf16IndexOf(std::string_view s, std::string_view value, std::size_t start = 0);
long Utf16LastIndexOf(std::string_view s, std::string_view value);
bool Utf16Insert(std::string_view s, std::size_t index, std::string_view value, std::string& out);
bool Utf16Remove(std::string_view s, std::size_t start, std::size_t count, std::string& out);
std::string Utf16PadLeft(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');
std::string Utf16PadRight(std::string_view s, std::size_t totalWidth, char32_t pad = U' ');
// Ordinal comparison by UTF-16 code units: negative, zero or positive.
int CompareOrdinal(std::string_view a, std::string_view b);
// Upper and lower case with invariant culture.
std::string ToUpperInvariant(std::string_view s);
std::string ToLowerInvariant(std::string_view s);
// Makes any byte sequence valid UTF-8, replacing bad sequences with U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace engine::rt
