// Text to number with the runtime's number styles, invariant culture, and the float to
// integer conversions.
//
// A text is first scanned into its sign and significant decimal digits with the decimal
// exponent (the parts each style allows, in the runtime's order: leading white space,
// sign, parenthesis or currency symbol, digits with group separators and decimal point,
// exponent, then the trailing counterparts); the kinds then build their value from that.

#include "engine/runtime/Text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/runtime/Exceptions.h"

namespace engine::rt {
namespace {

// Matched as a byte sequence: in UTF-8 the symbol takes two bytes, so the scanner compares the
// whole string and advances by its size rather than by one char.
constexpr std::string_view kCurrencySymbol = "\u00A4";
constexpr std::string_view kFormatMessage = "Input string was not in a correct format.";

// Accepts the space and the range from tab to carriage return (0x09 to 0x0D). White space outside
// ASCII is not recognised and makes a text malformed.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns 0 to 15, or -1 for a char that is not a hexadecimal digit; ScanHex uses the negative
// result as its stop condition.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decimal form shared by the integer and floating kinds. "1200" gives digits "12" with scale 4,
// and "0.05" gives digits "5" with scale -1. Empty digits mean the value is zero.
struct ScannedNumber {
  std::string digits;  // significant digits, no leading zeros, trailing zeros dropped
  int scale = 0;       // value = 0.digits x 10^scale
  bool negative = false;
};

enum class ScanResult { Ok, Format };

// The position must not exceed the text's length, since substr throws beyond it; the callers test
// that first. Near the end substr returns a shorter view, which simply compares unequal.
bool Matches(std::string_view text, std::size_t pos, std::string_view what) {
  return text.substr(pos, what.size()) == what;
}

// Fills n from the whole text or reports Format; n may be partly filled on failure. It expects a
// freshly constructed n, because digits and scale are accumulated onto what is there.
ScanResult ScanNumber(std::string_view s, NumberStyles styles, ScannedNumber& n) {
  const bool leadingWhite = HasStyle(styles, NumberStyles::AllowLeadingWhite);
  const bool trailingWhite = HasStyle(styles, NumberStyles::AllowTrailingWhite);
  const bool leadingSign = HasStyle(styles, NumberStyles::AllowLeadingSign);
  const bool trailingSign = HasStyle(styles, NumberStyles::AllowTrailingSign);
  const bool parentheses = HasStyle(styles, NumberStyles::AllowParentheses);
  const bool decimalPoint = HasStyle(styles, NumberStyles::AllowDecimalPoint);
  const bool thousands = HasStyle(styles, NumberStyles::AllowThousands);
  const bool exponent = HasStyle(styles, NumberStyles::AllowExponent);
  // Not const, unlike the other flags: it is cleared once a symbol has been read, so the leading
  // and trailing loops together accept at most one.
  bool currency = HasStyle(styles, NumberStyles::AllowCurrencySymbol);

  std::size_t p = 0;
  // Set by a sign or an opening parenthesis and shared with the trailing loop, so "-5-" and "(5)-"
  // are rejected.
  bool sign = false;
  bool parens = false;
  // Yields NUL past the end, so the exponent code can look ahead without bounds checks; NUL
  // matches none of the characters it tests for.
  const auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };

  // Leading part. White space is not allowed once a sign has been read.
  while (p < s.size()) {
    const char c = s[p];
    if (IsWhite(c) && leadingWhite && !sign) {
      ++p;
    } else if (leadingSign && !sign && (c == '+' || c == '-')) {
      sign = true;
      n.negative = c == '-';
      ++p;
    } else if (parentheses && !sign && c == '(') {
      sign = true;
      parens = true;
      n.negative = true;
      ++p;
    } else if (currency && Matches(s, p, kCurrencySymbol)) {
      currency = false;
      p += kCurrencySymbol.size();
    } else {
      break;
    }
  }

  // Digits, group separators and the decimal point.
  bool anyDigit = false;
  // Becomes true at the first digit other than 0. Until then zeros are not stored, though they
  // still count for anyDigit, so "0" is a valid number with empty digits.
  bool nonZero = false;
  bool inDecimals = false;
  // Length of digits up to the last nonzero one; the resize after the loop cuts the trailing
  // zeros. The scale is untouched by the cut, so the value stays the same.
  std::size_t digitEnd = 0;
  while (p < s.size()) {
    const char c = s[p];
    if (IsDigit(c)) {
      anyDigit = true;
      if (c != '0' || nonZero) {
        n.digits += c;
        if (c != '0') digitEnd = n.digits.size();
        // Each stored digit before the decimal point moves the point one place right: "12.5" ends
        // with digits "125" and scale 2, meaning 0.125 x 10^2.
        if (!inDecimals) ++n.scale;
        nonZero = true;
      } else if (inDecimals) {
        // A zero between the decimal point and the first significant digit is not stored but
        // lowers the scale: "0.05" reaches -1, meaning 0.5 x 10^-1.
        --n.scale;
      }
      ++p;
    } else if (decimalPoint && !inDecimals && c == '.') {
      inDecimals = true;
      // Group sizes are not checked: a comma is accepted anywhere after the first digit and before
      // the decimal point, so "1,2,,3" reads as 123.
      ++p;
    } else if (thousands && anyDigit && !inDecimals && c == ',') {
      ++p;
    } else {
      break;
    }
  }
  n.digits.resize(digitEnd);
  if (!anyDigit) return ScanResult::Format;

  if (exponent && (at(p) == 'e' || at(p) == 'E')) {
    std::size_t q = p + 1;
    bool negativeExp = false;
    if (at(q) == '+') {
      ++q;
    } else if (at(q) == '-') {
      negativeExp = true;
      ++q;
    }
    // Without a digit after the "e" and its optional sign, p stays on the "e". The trailing loop
    // cannot consume it, so "1e" and "1e+" end as Format.
    if (IsDigit(at(q))) {
      int e = 0;
      while (IsDigit(at(q))) {
        // Once e exceeds 1000 further digits are skipped but still consumed, which keeps the int
        // from overflowing on a very long exponent. The largest value reached here is 10009.
        if (e <= 1000) e = e * 10 + (at(q) - '0');
        ++q;
      }
      if (e > 1000) e = 9999;  // far beyond any kind's range either way
      n.scale += negativeExp ? -e : e;
      p = q;
    }
  }

  // Trailing part.
  while (p < s.size()) {
    const char c = s[p];
    if (IsWhite(c) && trailingWhite) {
      ++p;
    } else if (trailingSign && !sign && (c == '+' || c == '-')) {
      sign = true;
      n.negative = c == '-';
      ++p;
    } else if (c == ')' && parens) {
      // Clearing the flag makes a second ")" stop the loop, and lets the check below detect a
      // parenthesis that was never closed.
      parens = false;
      ++p;
    } else if (currency && Matches(s, p, kCurrencySymbol)) {
      currency = false;
      p += kCurrencySymbol.size();
    } else {
      break;
    }
  }
  // Anything left unread makes the text malformed, including characters whose style was not
  // enabled.
  if (parens || p != s.size()) return ScanResult::Format;
  if (n.digits.empty()) {
    n.scale = 0;
    n.negative = false;  // a zero reads as positive zero
  }
  return ScanResult::Ok;
}

enum class Parsed { Ok, Format, Overflow };

// Hexadecimal digits with optional white space around them; no sign, no prefix.
Parsed ScanHex(std::string_view s, NumberStyles styles, int maxDigits, std::uint64_t& bits) {
  constexpr unsigned kAllowed = static_cast<unsigned>(NumberStyles::HexNumber);
  // Any style bit outside HexNumber, such as a sign or a decimal point, fails before the text is
  // looked at.
  if ((static_cast<unsigned>(styles) & ~kAllowed) != 0) return Parsed::Format;
  std::size_t p = 0;
  if (HasStyle(styles, NumberStyles::AllowLeadingWhite))
    while (p < s.size() && IsWhite(s[p])) ++p;
  const std::size_t first = p;
  int significant = 0;
  bits = 0;
  while (p < s.size() && HexValue(s[p]) >= 0) {
    const int v = HexValue(s[p]);
    // Leading zeros do not count towards maxDigits, so "00000000FF" still fits a 32-bit kind.
    if (significant > 0 || v != 0) ++significant;
    if (significant > maxDigits) {
      // Keep scanning so that a malformed text is still a format failure.
      while (p < s.size() && HexValue(s[p]) >= 0) ++p;
      if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
        while (p < s.size() && IsWhite(s[p])) ++p;
      return p == s.size() ? Parsed::Overflow : Parsed::Format;
    }
    bits = (bits << 4) | static_cast<std::uint64_t>(v);
    ++p;
  }
  // Rejects an empty text, one of only white space, and one that starts with a character that is
  // not a hexadecimal digit.
  if (p == first) return Parsed::Format;
  if (HasStyle(styles, NumberStyles::AllowTrailingWhite))
    while (p < s.size() && IsWhite(s[p])) ++p;
  return p == s.size() ? Parsed::Ok : Parsed::Format;
}

// Shared by the 32-bit and 64-bit signed kinds. The result is built as an unsigned 64-bit
// magnitude and gets its sign last; out is 0 whenever the result is not Ok.
template <typename Int>
Parsed ParseIntegral(std::string_view s, NumberStyles styles, Int& out) {
  out = 0;
  using Unsigned = std::make_unsigned_t<Int>;
  if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) {
    std::uint64_t bits = 0;
    const Parsed r = ScanHex(s, styles, static_cast<int>(sizeof(Int) * 2), bits);
    // Hexadecimal text gives the bit pattern, not a magnitude: "FFFFFFFF" read as a 32-bit integer
    // is -1.
    if (r == Parsed::Ok) out = static_cast<Int>(static_cast<Unsigned>(bits));
    return r;
  }
  ScannedNumber n;
  if (ScanNumber(s, styles, n) != ScanResult::Ok) return Parsed::Format;
  if (n.digits.empty()) return Parsed::Ok;
  // A fraction that is not zero does not fit an integer kind either.
  constexpr int kMaxDigits = std::numeric_limits<Unsigned>::digits10 + 1;
  // The scale is the number of integer digits, so fewer of them than stored digits means a nonzero
  // fraction: "1.5" has digits "15" and scale 1 and overflows, while "10.0" has digits "1" and
  // scale 2 and passes. The upper bound, 10 digits for 32 bits and 20 for 64, also keeps the loop
  // below short for huge exponents.
  if (n.scale > kMaxDigits || n.scale < static_cast<int>(n.digits.size())) return Parsed::Overflow;
  std::uint64_t magnitude = 0;
  for (int i = 0; i < n.scale; ++i) {
    // Positions past the stored digits are the trailing zeros that the scanner dropped, or zeros
    // added by an exponent.
    const int d = i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] - '0' : 0;
    // Tests before multiplying, because a 20-digit number can exceed 64 bits and would otherwise
    // wrap around to a plausible smaller value.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(d)) / 10)
      return Parsed::Overflow;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(d);
  }
  // The negative side reaches one further: for 32 bits the limit is 2147483648 with a minus sign
  // and 2147483647 without.
  const std::uint64_t limit = n.negative ? static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  if (magnitude > limit) return Parsed::Overflow;
  // Negates in unsigned arithmetic, since the magnitude of the minimum value has no positive
  // signed counterpart to negate.
  out = n.negative ? static_cast<Int>(~magnitude + 1) : static_cast<Int>(magnitude);
  return Parsed::Ok;
}

// The trimmed text when it is one of the invariant culture's special symbols.
bool ParseSpecial(std::string_view s, double& out) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  // The comparison is case-sensitive, and the trimming does not depend on the white space styles.
  // When nothing matches, out is left as it was.
  const std::string_view t = s.substr(b, e - b);
  if (t == "Infinity") {
    out = std::numeric_limits<double>::infinity();
  } else if (t == "-Infinity") {
    out = -std::numeric_limits<double>::infinity();
  } else if (t == "NaN") {
    out = std::numeric_limits<double>::quiet_NaN();
  } else {
    return false;
  }
  return true;
}

Parsed ParseDoubleImpl(std::string_view s, NumberStyles styles, double& out) {
  out = 0;
  if (HasStyle(styles, NumberStyles::AllowHexSpecifier)) return Parsed::Format;
  ScannedNumber n;
  // Special symbols are tried only after the scan fails, so ordinary numbers do not pay for the
  // comparison.
  if (ScanNumber(s, styles, n) != ScanResult::Ok) return ParseSpecial(s, out) ? Parsed::Ok : Parsed::Format;
  if (n.digits.empty()) return Parsed::Ok;
  // Rebuilds the number in one plain form for from_chars, which ignores the locale and knows
  // nothing of group separators, currency or parentheses. "1,234.5" becomes "0.12345e4".
  std::string text = "0.";
  text += n.digits;
  text += 'e';
  text += std::to_string(n.scale);
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports too large and too small with the same code and leaves value unmodified, so
  // the sign of the scale tells them apart: "1e400" is Overflow, "1e-400" becomes zero.
  if (r.ec == std::errc::result_out_of_range) {
    if (n.scale > 0) return Parsed::Overflow;
    value = 0;  // below the smallest subnormal
  } else if (r.ec != std::errc()) {
    return Parsed::Format;
  }
  out = n.negative ? -value : value;
  return Parsed::Ok;
}

// The float is read as a double and then narrowed; one that becomes infinite is out of range.
Parsed ParseSingleImpl(std::string_view s, NumberStyles styles, float& out) {
  out = 0;
  double d = 0;
  const Parsed r = ParseDoubleImpl(s, styles, d);
  if (r != Parsed::Ok) return r;
  const float f = static_cast<float>(d);
  // "1e39" is finite as a double but infinite as a float, hence Overflow; the text "Infinity" is
  // already infinite as a double and passes.
  if (std::isinf(f) && !std::isinf(d)) return Parsed::Overflow;
  out = f;
  return Parsed::Ok;
}

// Returns normally on Ok. The kind name carries its own article, as in "an Int32", because it is
// placed directly into the message.
void ThrowOnFailure(Parsed r, const char* kindName) {
  if (r == Parsed::Format) throw FormatException(std::string(kFormatMessage));
  if (r == Parsed::Overflow)
    throw OverflowException(std::string("Value was either too large or too small for ") + kindName + ".");
}

// Used by the floating TryParse overloads that take no styles, so they accept "1,234.5".
constexpr NumberStyles kFloatStyles = NumberStyles::Float | NumberStyles::AllowThousands;

// Truncates towards zero and clamps to the integer's range. Converting NaN or an out-of-range
// floating value directly is undefined behaviour in C++, so those cases return before the cast.
template <typename Int, typename Float>
Int Saturate(Float value) {
  if (std::isnan(value)) return 0;
  // The limits as floating values: min is exact, max + 1 is a power of two.
  constexpr Float kMin = static_cast<Float>(std::numeric_limits<Int>::min());
  // The maximum itself may not be representable: 2147483647 as a float rounds to 2147483648.
  // Comparing with max + 1 through >= is exact for both float and double.
  constexpr Float kMaxPlusOne = -kMin;
  if (value <= kMin) return std::numeric_limits<Int>::min();
  if (value >= kMaxPlusOne) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace

// The Try forms fold Format and Overflow into false and leave zero in out; the Parse forms below
// run the same helpers but throw a different exception for each.
bool TryParseInt32(std::string_view text, NumberStyles styles, std::int32_t& out) {
  return ParseIntegral(text, styles, out) == Parsed::Ok;
}
bool TryParseInt64(std::string_view text, NumberStyles styles, std::int64_t& out) {
  return ParseIntegral(text, styles, out) == Parsed::Ok;
}
bool TryParseSingle(std::string_view text, NumberStyles styles, float& out) {
  return ParseSingleImpl(text, styles, out) == Parsed::Ok;
}
bool TryParseDouble(std::string_view text, NumberStyles styles, double& out) {
  return ParseDoubleImpl(text, styles, out) == Parsed::Ok;
}

bool TryParseInt32(std::string_view text, std::int32_t& out) { return TryParseInt32(text, NumberStyles::Integer, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return TryParseInt64(text, NumberStyles::Integer, out); }
bool TryParseSingle(std::string_view text, float& out) { return TryParseSingle(text, kFloatStyles, out); }
bool TryParseDouble(std::string_view text, double& out) { return TryParseDouble(text, kFloatStyles, out); }

bool TryParseBool(std::string_view text, bool& out) {
  // A failed parse and the text "false" both leave false here, so only the return value
  // distinguishes them.
  out = false;
  std::size_t b = 0;
  std::size_t e = text.size();
  // The runtime also trims NUL characters here.
  while (b < e && (IsWhite(text[b]) || text[b] == '\0')) ++b;
  while (e > b && (IsWhite(text[e - 1]) || text[e - 1] == '\0')) --e;
  const std::string_view t = text.substr(b, e - b);
  // Folds ASCII letters of the first argument only, so the second must be given in lower case.
  const auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (equalsIgnoreCase(t, "true")) {
    out = true;
    return true;
  }
  return equalsIgnoreCase(t, "false");
}

// The throwing forms need explicit styles, and v is returned only when the helper reported Ok.
std::int32_t ParseInt32(std::string_view text, NumberStyles styles) {
  std::int32_t v = 0;
  ThrowOnFailure(ParseIntegral(text, styles, v), "an Int32");
  return v;
}
std::int64_t ParseInt64(std::string_view text, NumberStyles styles) {
  std::int64_t v = 0;
  ThrowOnFailure(ParseIntegral(text, styles, v), "an Int64");
  return v;
}
float ParseSingle(std::string_view text, NumberStyles styles) {
  float v = 0;
  ThrowOnFailure(ParseSingleImpl(text, styles, v), "a Single");
  return v;
}
double ParseDouble(std::string_view text, NumberStyles styles) {
  double v = 0;
  ThrowOnFailure(ParseDoubleImpl(text, styles, v), "a Double");
  return v;
}

// Out-of-range input does not throw here: 3e9 gives 2147483647, -3e9 gives -2147483648 and NaN
// gives 0.
std::int32_t ToInt32(float value) { return Saturate<std::int32_t>(value); }
std::int32_t ToInt32(double value) { return Saturate<std::int32_t>(value); }
std::int64_t ToInt64(float value) { return Saturate<std::int64_t>(value); }
std::int64_t ToInt64(double value) { return Saturate<std::int64_t>(value); }

}  // namespace engine::rt
