// Number to text with the runtime's standard and custom numeric formats, invariant culture.
//
// Every value is first turned into a decimal digit string (its significant digits and
// the position of the decimal point); each format then rounds those digits half away
// from zero and lays them out. Floating values keep 7 (float) or 15 (double) significant
// digits of their 17-digit decimal form before the format rounds again, as the runtime
// does, so a float prints the digits it "has" rather than those of its binary value.

#include "engine/runtime/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::rt {
namespace {

// These are the default precisions. "R" and long "G" or "E" precisions can raise the count by up
// to two more digits.
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

// Invariant culture symbols.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kPositiveInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kCurrencySymbol = "\u00A4";
// Takes several bytes in UTF-8, so custom formats match it as a byte sequence and not as one char.
constexpr std::string_view kPerMille = "\u2030";
constexpr int kDefaultDecimals = 2;  // "F", "N", "P" and "C" without precision
constexpr int kDefaultExponentDecimals = 6;

// A number as its decimal digits: value = 0.d1d2d3... x 10^point, so `point` is the count
// of integer digits (zero or negative for values below 0.1). Zero has no digits, point 1
// and is never negative.
struct Digits {
  // Holds no leading zeros, and trailing zeros are trimmed after each change. 1200 is "12" with
  // point 4, 0.5 is "5" with point 0, and 0.05 is "5" with point -1.
  std::string d;
  int point = 1;
  bool negative = false;

  int size() const { return static_cast<int>(d.size()); }
  // Relies on trimming: a string of zeros must never be left in `d`, or zero would go unnoticed.
  bool isZero() const { return d.empty(); }
  // Digit at position i counted from the first significant digit; zero outside.
  char at(int i) const { return i >= 0 && i < size() ? d[static_cast<std::size_t>(i)] : '0'; }
  // Clearing the sign is what makes a negative value that rounds away print without a minus:
  // -0.001 with "F2" is "0.00".
  void setZero() {
    d.clear();
    point = 1;
    negative = false;
  }
  void trimTrailingZeros() {
    while (!d.empty() && d.back() == '0') d.pop_back();
    if (d.empty()) setZero();
  }
  // Drops the last `shift` digits, rounding half away from zero on the first dropped one.
  void roundBits(int shift) {
    // Nothing to drop, so asking for more digits than are present never pads; the layout code gets
    // the missing zeros from at().
    if (shift <= 0) return;
    // The first dropped position lies in front of the leading digit and is therefore a zero, so
    // the value rounds down to nothing. With `shift` equal to the size, the leading digit itself
    // still decides: 0.6 to no decimals becomes 1.
    if (shift > size()) {
      setZero();
      return;
    }
    const std::size_t keep = static_cast<std::size_t>(size() - shift);
    const bool up = d[keep] >= '5';
    d.resize(keep);
    if (up) {
      std::size_t i = keep;
      // Carries through trailing nines. 9.99 to one decimal keeps "99", turns it into "00", gains
      // a leading 1 and moves the point from 1 to 2, giving 10 after trimming.
      while (i > 0 && d[i - 1] == '9') {
        d[i - 1] = '0';
        --i;
      }
      if (i == 0) {
        d.insert(d.begin(), '1');
        ++point;
      } else {
        ++d[i - 1];
      }
    }
    trimTrailingZeros();
  }
  // Keeps `pos` significant digits, wherever the decimal point is.
  void roundPos(int pos) { roundBits(size() - pos); }
  // `size() - point` is the number of decimals present. 1.2345 has five digits and point 1, so two
  // decimals drop 5 - 1 - 2 = 2 digits and leave "123".
  void roundDecimal(int decimals) { roundBits(size() - point - decimals); }
  void multiply10(int n) {
    // Zero has to keep point 1, because the exponent and the integer layout are derived from it.
    if (!isZero()) point += n;
  }
  void divide10(int n) {
    if (!isZero()) point -= n;
  }
  bool isZeroInteger() const { return isZero() || point <= 0; }
  // At least one, so that values below 1 get a leading "0" in the fixed forms.
  int integerDigits() const { return point > 0 ? point : 1; }

  // The integer part, at least `minLength` digits with leading zeros.
  std::string integerString(int minLength) const {
    std::string s;
    // There is no integer digit here, so the result is only padding, and empty when `minLength` is
    // 0.
    if (point <= 0) {
      s.assign(static_cast<std::size_t>(std::max(minLength, 0)), '0');
      return s;
    }
    if (point < minLength) s.assign(static_cast<std::size_t>(minLength - point), '0');
    // at() returns the zeros that trimming removed: "12" with point 4 is written as "1200".
    for (int i = 0; i < point; ++i) s += at(i);
    return s;
  }
  // `count` digits after the decimal point.
  std::string decimalString(int count) const {
    std::string s;
    // With a negative point the first positions fall before the digits and read as zeros: 0.05 has
    // point -1, so two decimals are "05".
    for (int i = 0; i < count; ++i) s += at(point + i);
    return s;
  }
  // All digits after the decimal point that are present.
  std::string presentDecimals() const { return decimalString(size() > point ? size() - point : 0); }
};

Digits FromMagnitude(std::uint64_t magnitude, bool negative) {
  Digits n;
  // The default Digits is already the canonical zero, and a sign passed with it is dropped.
  if (magnitude == 0) return n;
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  n.d.assign(buf, r.ptr);
  // Must be set before trimming, while the size still equals the number of integer digits.
  n.point = n.size();
  n.negative = negative;
  n.trimTrailingZeros();
  return n;
}

// The 17 significant digits of a finite value, rounded half up to `precision` digits.
Digits FromFloating(double value, int precision) {
  Digits n;
  if (value == 0) return n;  // negative zero included: it prints as "0"
  char buf[40];
  // Sixteen decimals plus the leading digit make 17 significant digits. The sign is taken
  // separately below, so the text starts with a digit.
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 16);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  n.d.reserve(17);
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') n.d += text[i];
  // Scientific form has one digit before the point and Digits has none, hence the + 1. The copy
  // gives atoi the terminator that the view lacks.
  n.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  n.negative = std::signbit(value);
  // This is the first of two roundings, and it can change the result of the second. The float
  // 2.49999976 becomes 2.5 at seven digits, and "F0" then gives "3".
  n.roundPos(precision);
  n.trimTrailingZeros();
  return n;
}

struct FormatSpecifier {
  char letter = 'G';  // upper case; '0' for a custom format
  bool upper = true;
  int precision = -1;  // -1 when not given
  bool custom = false;
};

// Only decides between standard and custom. An unknown letter such as "Q" or "Q2" is still
// reported as standard, and the entry points refuse it in their switch.
FormatSpecifier ParseFormatSpecifier(std::string_view format) {
  FormatSpecifier s;
  // An empty format acts as "G" without a precision.
  if (format.empty()) return s;
  char c = format[0];
  if (c >= 'a' && c <= 'z') {
    c = static_cast<char>(c - 'a' + 'A');
    s.upper = false;
  } else if (c < 'A' || c > 'Z') {
    // A first character that is not a letter, as in "0.00" or "#,##0", makes the whole text a
    // custom format.
    s.custom = true;
    s.letter = '0';
    return s;
  }
  s.letter = c;
  if (format.size() > 1) {
    int precision = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
      const int v = format[i] - '0';
      precision = precision * 10 + v;
      // Checked at each digit, so `precision` cannot overflow. "F007" is precision 7, while "F100"
      // and "F2x" are custom formats.
      if (v < 0 || v > 9 || precision > 99) {
        // A letter not followed by a precision of at most 99 is a custom format.
        s.custom = true;
        s.letter = '0';
        s.precision = -1;
        return s;
      }
    }
    s.precision = precision;
  }
  return s;
}

// Significant digits a floating value keeps before the format rounds.
int InitialPrecision(const FormatSpecifier& s, int defPrecision) {
  // Gives 9 digits for float and 17 for double, enough for the longer text; the shorter text is
  // rounded from these.
  if (s.letter == 'R') return defPrecision + 2;
  // Also covers a missing precision (-1). A small precision does not shorten the value here; the
  // format does that in its own rounding.
  if (s.precision < defPrecision) return defPrecision;
  // "G8" on a float keeps 8 digits, and anything from "G9" upward keeps 9.
  if (s.letter == 'G') return std::min(defPrecision + 2, s.precision);
  // The + 1 is the digit before the point: "E7" on a float needs 8 significant digits.
  if (s.letter == 'E') return std::min(defPrecision + 2, s.precision + 1);
  // Other formats cannot ask for more digits, so 0.1f with "F10" is "0.1000000000" and shows no
  // binary remainder.
  return defPrecision;
}

// Expects bare digits without a sign. A comma follows when the number of digits still to come is a
// multiple of three: in "1234567" six remain after the 1, giving "1,234,567".
void AppendGrouped(std::string& out, const std::string& integer) {
  const std::size_t n = integer.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += integer[i];
    const std::size_t rest = n - i - 1;
    if (rest > 0 && rest % 3 == 0) out += ',';
  }
}

// `minDigits` pads only, so a longer exponent is written in full. The sign is written for positive
// exponents too.
void AppendExponent(std::string& out, int exponent, int minDigits, bool upper) {
  out += upper ? 'E' : 'e';
  out += exponent >= 0 ? '+' : '-';
  const std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// Does not round, so callers must do that first. Positions beyond the stored digits read as zeros,
// and zero itself, having point 1, gets exponent 0.
std::string Exponential(const Digits& n, int precision, bool upper, int minExpDigits) {
  std::string out;
  if (n.negative) out += '-';
  out += n.at(0);
  if (precision > 0) {
    out += '.';
    for (int i = 1; i <= precision; ++i) out += n.at(i);
  }
  AppendExponent(out, n.point - 1, minExpDigits, upper);
  return out;
}

// `n` is a copy that can be rounded freely. For 1234.56 and "E2" three digits are kept, "123" with
// point 4, which gives "1.23E+003".
std::string FormatExponentialStd(Digits n, int precision, bool upper) {
  if (precision == -1) precision = kDefaultExponentDecimals;
  n.roundPos(precision + 1);
  return Exponential(n, precision, upper, 3);
}

// `precision` -1 is the default general form: no further rounding, exponent only for
// floating sources.
std::string FormatGeneral(Digits n, int precision, int defPrecision, bool floating, bool upper) {
  bool enableExp;
  if (precision == -1) {
    // Without a precision an integer is never put in exponent form, however long it is.
    enableExp = floating;
    precision = defPrecision;
  } else {
    enableExp = true;
    // "G0" means the default precision, not zero digits.
    if (precision == 0) precision = defPrecision;
    n.roundPos(precision);
  }
  // Read after the rounding above, since a carry can move the point.
  const int intDigits = n.point;
  const int digits = n.size();
  // A float with "G" shows 1000000 in full (point 7) but 10000000 as "1E+07" (point 8). At the
  // small end 0.0001 has point -3 and stays, while 0.00001 has point -4 and becomes "1E-05".
  if ((intDigits > precision || intDigits <= -4) && enableExp) return Exponential(n, digits - 1, upper, 2);
  std::string out;
  if (n.negative) out += '-';
  if (intDigits <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < intDigits; ++i) out += n.at(i);
  }
  if (digits > intDigits) {
    out += '.';
    // For values below 0.1 the loop starts at a negative position, which reads as zero: 0.05
    // writes "0" and then "5" after the point.
    for (int i = intDigits; i < digits; ++i) out += n.at(i);
  }
  return out;
}

std::string FormatFixed(Digits n, int precision) {
  if (precision == -1) precision = kDefaultDecimals;
  // Has to come before the sign and the integer part are read, as rounding can clear the sign or
  // add an integer digit.
  n.roundDecimal(precision);
  std::string out;
  if (n.negative) out += '-';
  out += n.integerString(n.integerDigits());
  if (precision > 0) {
    out += '.';
    out += n.decimalString(precision);
  }
  return out;
}

std::string FormatNumber(Digits n, int precision) {
  if (precision == -1) precision = kDefaultDecimals;
  n.roundDecimal(precision);
  std::string out;
  if (n.negative) out += '-';
  // Grouping touches the integer part only: 1234567.891 with "N2" is "1,234,567.89".
  AppendGrouped(out, n.integerString(n.integerDigits()));
  if (precision > 0) {
    out += '.';
    out += n.decimalString(precision);
  }
  return out;
}

std::string FormatPercent(Digits n, int precision) {
  if (precision == -1) precision = kDefaultDecimals;
  // Scales before rounding, so the precision applies to the percentage: 0.12345 becomes 12.345 and
  // then "12.35 %".
  n.multiply10(2);
  n.roundDecimal(precision);
  std::string out;
  if (n.negative) out += '-';
  AppendGrouped(out, n.integerString(n.integerDigits()));
  if (precision > 0) {
    out += '.';
    out += n.decimalString(precision);
  }
  out += " %";
  return out;
}

std::string FormatCurrency(Digits n, int precision) {
  if (precision == -1) precision = kDefaultDecimals;
  n.roundDecimal(precision);
  std::string out;
  // Read after rounding. A negative amount is shown in parentheses, "(¤1.50)", and one that rounds
  // to zero has none.
  const bool negative = n.negative;
  if (negative) out += '(';
  out += kCurrencySymbol;
  AppendGrouped(out, n.integerString(n.integerDigits()));
  if (precision > 0) {
    out += '.';
    out += n.decimalString(precision);
  }
  if (negative) out += ')';
  return out;
}

// ---- custom formats ----

// Splits off the section of a "positive;negative;zero" format that applies, and tells
// whether the minus sign is still to be written (false when the negative section is used).
std::string_view ActiveSection(std::string_view format, bool negative, bool zero, bool& writeSign) {
  // At most two separators are looked for here, giving up to three sections. Quoted or escaped
  // semicolons are literal text and do not split.
  std::string_view sections[3];
  int count = 0;
  std::size_t last = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size() && count < 2; ++i) {
    const char c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // Skips the escaped character, so an escaped quote opens nothing.
      ++i;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections[count++] = format.substr(last, i - last);
      last = i + 1;
    }
  }
  writeSign = negative;
  // With a single section, negative values use the same layout and get a minus in front.
  if (count == 0) return format;
  // A third ";" ends the zero section; what follows is ignored.
  std::string_view tail = last <= format.size() ? format.substr(last) : std::string_view{};
  if (count == 2) {
    quote = 0;
    for (std::size_t i = 0; i < tail.size(); ++i) {
      const char c = tail[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\\') {
        ++i;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ';') {
        tail = tail.substr(0, i);
        break;
      }
    }
  }
  sections[count] = tail;
  // Tested on the value before the format rounds it. 0.001 with "0.0;-0.0;none" therefore uses the
  // first section and prints "0.0".
  if (zero) {
    // Zero takes the third section; the first when it is missing or empty.
    return count == 2 && !sections[2].empty() ? sections[2] : sections[0];
  }
  if (!negative) return sections[0];
  // The negative section is expected to show the sign itself: -1.5 with "0.0;(0.0)" is "(1.5)". If
  // it is empty, the first section is used and the minus stays: -5 with "0;;" is "-5".
  if (!sections[1].empty()) {
    writeSign = false;
    return sections[1];
  }
  return sections[0];
}

// What the first pass over a section learns: how many digits the placeholders ask for and how the
// value is scaled. The layout pass needs these totals before it can write its first digit.
struct CustomInfo {
  bool useGroup = false;
  // A power of ten, three for each dividing comma.
  int dividePlaces = 0;
  int percents = 0;
  int permilles = 0;
  int decimalPointPos = -1;  // index of the first '.' in the section, -1 when none counts
  int integerDigits = 0;
  // Counts each "#" ahead of the first "0". `integerDigits` minus this is the least number of
  // integer digits shown: "#,##0" has 4 and 3, so one digit is certain.
  int integerHeadSharpDigits = 0;
  int decimalDigits = 0;
  // Counts each "#" after the last "0". "0.0#" has two decimals and one of these, so one decimal
  // is certain.
  int decimalTailSharpDigits = 0;
  bool useExponent = false;
  // True for "E-0" and "E0", where a positive exponent is written without a sign.
  bool exponentNegativeSignOnly = true;
  int exponentDigits = 0;
  int exponentTailSharpDigits = 0;
};

// A tail shorter than the sign simply compares unequal. `i` must not be beyond the end of the
// text.
bool IsPerMille(std::string_view s, std::size_t i) { return s.substr(i, kPerMille.size()) == kPerMille; }

// One pass that tracks which area (integer, decimal or exponent) a placeholder belongs to.
// FormatCustom walks the same text again, so both must treat quotes, escapes and exponents alike.
CustomInfo ParseCustom(std::string_view f) {
  CustomInfo info;
  char literal = 0;
  bool integerArea = true;
  bool decimalArea = false;
  bool exponentArea = false;
  bool sharpContinues = true;
  // Commas seen since the last integer placeholder. A further placeholder turns them into
  // grouping; if none comes, they scale the value.
  int groupSeparatorCounter = 0;
  const int length = static_cast<int>(f.size());
  for (int i = 0; i < length; ++i) {
    const char c = f[static_cast<std::size_t>(i)];
    if (literal) {
      if (c == literal) literal = 0;
      continue;
    }
    // The first other character ends the exponent. The area in use before it is restored, and
    // stepping back lets the switch handle this character normally.
    if (exponentArea && c != '0' && c != '#') {
      exponentArea = false;
      integerArea = info.decimalPointPos < 0;
      decimalArea = !integerArea;
      --i;
      continue;
    }
    switch (c) {
      case '\\':
        ++i;
        break;
      case '\'':
      case '"':
        literal = c;
        break;
      case '#':
      case '0':
        if (c == '#') {
          if (sharpContinues && integerArea)
            ++info.integerHeadSharpDigits;
          else if (decimalArea)
            ++info.decimalTailSharpDigits;
          else if (exponentArea)
            ++info.exponentTailSharpDigits;
        } else {
          // A later "0" makes every position before it mandatory, so the count of optional
          // decimals restarts: "0.#0" always shows two.
          sharpContinues = false;
          if (decimalArea)
            info.decimalTailSharpDigits = 0;
          else if (exponentArea)
            info.exponentTailSharpDigits = 0;
        }
        if (integerArea) {
          ++info.integerDigits;
          // In "0,0," the first comma lies between placeholders and turns grouping on, while the
          // last has none after it and divides by 1000. 1234567 becomes "1,235".
          if (groupSeparatorCounter > 0) info.useGroup = true;
          groupSeparatorCounter = 0;
        } else if (decimalArea) {
          ++info.decimalDigits;
        } else if (exponentArea) {
          ++info.exponentDigits;
        }
        break;
      case 'e':
      case 'E':
        // Only the first exponent counts; a later "e" is literal text.
        if (info.useExponent) break;
        info.useExponent = true;
        integerArea = false;
        decimalArea = false;
        exponentArea = true;
        if (i + 1 < length) {
          const char next = f[static_cast<std::size_t>(i) + 1];
          if (next == '+') info.exponentNegativeSignOnly = false;
          if (next == '+' || next == '-') {
            ++i;
          } else if (next != '0' && next != '#') {
            // Without a sign or a placeholder right after it, the "e" is an ordinary letter, as in
            // "0 eggs", and the exponent is cancelled.
            info.useExponent = false;
            if (info.decimalPointPos < 0) integerArea = true;
          }
        }
        break;
      case '.':
        integerArea = false;
        decimalArea = true;
        exponentArea = false;
        // Later points do not move the position and are not written.
        if (info.decimalPointPos == -1) info.decimalPointPos = i;
        break;
      case '%':
        ++info.percents;
        break;
      case ',':
        // A comma before the first integer placeholder has no effect.
        if (integerArea && info.integerDigits > 0) ++groupSeparatorCounter;
        break;
      default:
        if (IsPerMille(f, static_cast<std::size_t>(i))) {
          ++info.permilles;
          // The loop adds the last step, so the whole symbol is skipped.
          i += static_cast<int>(kPerMille.size()) - 1;
        }
        break;
    }
  }
  // An exponent without placeholders is not one. With a real exponent each integer placeholder
  // must be filled, so a leading "#" counts like "0".
  if (info.exponentDigits == 0)
    info.useExponent = false;
  else
    info.integerHeadSharpDigits = 0;
  // A point without decimal placeholders is not written: 5 with "0." is "5".
  if (info.decimalDigits == 0) info.decimalPointPos = -1;
  // Group separators right before the decimal point (or the end) divide by 1000 each.
  info.dividePlaces += groupSeparatorCounter * 3;
  return info;
}

bool IsZeroOnly(const std::string& s) {
  // Also true for an empty string, which the caller then clears without effect.
  return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

std::string FormatCustom(Digits n, std::string_view format) {
  // Work goes in a fixed order: choose the section, scale, round, build the integer, decimal and
  // exponent texts, then lay them out. Scaling has to precede rounding so that the decimals apply
  // to the number shown.
  bool writeSign = n.negative;
  const std::string_view f = ActiveSection(format, n.negative, n.isZero(), writeSign);
  // Drops the sign when the negative section supplies its own.
  n.negative = writeSign;
  const CustomInfo info = ParseCustom(f);

  // Each "%" multiplies by 100, so 0.5 with "0%" is "50%".
  if (info.percents > 0) n.multiply10(2 * info.percents);
  if (info.permilles > 0) n.multiply10(3 * info.permilles);
  if (info.dividePlaces > 0) n.divide10(info.dividePlaces);

  std::string exp;
  bool expPositive = true;
  if (info.useExponent && (info.decimalDigits > 0 || info.integerDigits > 0)) {
    int diff = 0;
    if (!n.isZero()) {
      // The placeholders set the number of significant digits. 12345 with "0.00E+00" keeps "123",
      // the point moves from 5 to 1 and `diff` is -4, which gives "1.23E+04". Rounding comes first
      // so that a carry, as in 9.999, is counted in the exponent.
      n.roundPos(info.decimalDigits + info.integerDigits);
      diff -= n.point - info.integerDigits;
      n.point = info.integerDigits;
    }
    // `diff` is the exponent with its sign reversed.
    expPositive = diff <= 0;
    exp = std::to_string(std::abs(diff));
  } else {
    // Only decimals are rounded off. Integer digits beyond the placeholders are kept and written
    // by the layout.
    n.roundDecimal(info.decimalDigits);
  }

  std::string intPart;
  // Left empty when the section has no integer placeholder and the value is below 1, so 0.5 with
  // ".00" is ".50" and not "0.50".
  if (info.integerDigits != 0 || !n.isZeroInteger()) intPart = n.integerString(n.integerDigits());
  std::string decPart = n.presentDecimals();

  if (info.useExponent) {
    // With no digit placeholders the number itself is not written, so a minus would have nothing
    // to belong to.
    if (info.decimalDigits <= 0 && info.integerDigits <= 0) n.negative = false;
    if (static_cast<int>(intPart.size()) < info.integerDigits)
      intPart.insert(0, static_cast<std::size_t>(info.integerDigits) - intPart.size(), '0');
    // Exponent digits are padded up to the last "0". A longer exponent is never shortened.
    const int minExp = info.exponentDigits - info.exponentTailSharpDigits;
    if (static_cast<int>(exp.size()) < minExp) exp.insert(0, static_cast<std::size_t>(minExp) - exp.size(), '0');
    if (expPositive && !info.exponentNegativeSignOnly)
      exp.insert(0, "+");
    else if (!expPositive)
      exp.insert(0, "-");
  } else {
    const int minInt = info.integerDigits - info.integerHeadSharpDigits;
    if (static_cast<int>(intPart.size()) < minInt)
      intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
    // With only "#" before the point a zero integer part disappears: 0.5 with "#.##" is ".5", and
    // 0 gives an empty text.
    if (info.integerDigits == info.integerHeadSharpDigits && IsZeroOnly(intPart)) intPart.clear();
  }

  while (!decPart.empty() && decPart.back() == '0') decPart.pop_back();
  // Trailing zeros have just been removed, and those required by a "0" are put back: 1 with "0.0#"
  // is "1.0".
  const int minDec = info.decimalDigits - info.decimalTailSharpDigits;
  if (static_cast<int>(decPart.size()) < minDec) decPart.append(static_cast<std::size_t>(minDec) - decPart.size(), '0');
  if (static_cast<int>(decPart.size()) > info.decimalDigits) decPart.resize(static_cast<std::size_t>(info.decimalDigits));

  // Lay the digits out over the section's placeholders and literals.
  std::string out;
  char literal = 0;
  bool integerArea = true;
  bool decimalArea = false;
  bool expWritten = false;
  int intSharpCounter = 0;
  std::size_t intIndex = 0;
  std::size_t decIndex = 0;
  const int length = static_cast<int>(f.size());
  // The comma depends on the integer digits left, not on where the comma stood in the format.
  const auto emitIntDigit = [&] {
    out += intPart[intIndex++];
    const std::size_t rest = intPart.size() - intIndex;
    if (info.useGroup && rest > 0 && rest % 3 == 0) out += ',';
  };
  for (int i = 0; i < length; ++i) {
    const char c = f[static_cast<std::size_t>(i)];
    if (literal) {
      if (c == literal)
        literal = 0;
      else
        out += c;
      continue;
    }
    switch (c) {
      case '\\':
        ++i;
        if (i < length) out += f[static_cast<std::size_t>(i)];
        break;
      case '\'':
      case '"':
        literal = c;
        break;
      case '#':
      case '0':
        if (integerArea) {
          // Each placeholder writes the digits that the placeholders after it cannot hold.
          ++intSharpCounter;
          // With "00-00" and 12345, the first placeholder writes "12" because the three after it
          // hold only three digits, and the result is "123-45". Conversely, a placeholder with too
          // few digits left for its position writes nothing.
          while (static_cast<std::size_t>(std::max(info.integerDigits - intSharpCounter, 0)) <
                 intPart.size() - intIndex)
            emitIntDigit();
        } else if (decimalArea) {
          // Once the decimals run out, the remaining optional placeholders write nothing.
          if (decIndex < decPart.size()) out += decPart[decIndex++];
        } else {
          out += c;
        }
        break;
      case 'e':
      case 'E': {
        if (expWritten || !info.useExponent) {
          out += c;
          break;
        }
        bool valid = true;
        bool zeros = false;
        // Looks ahead over an optional sign and the run of exponent placeholders to find where the
        // exponent ends.
        int q = i + 1;
        for (; q < length; ++q) {
          const char fc = f[static_cast<std::size_t>(q)];
          if (fc == '0' || fc == '#') {
            zeros = true;
            continue;
          }
          if (q == i + 1 && (fc == '+' || fc == '-')) continue;
          if (!zeros) valid = false;
          break;
        }
        if (valid) {
          // Continues behind the exponent's placeholders; otherwise they would be filled with
          // digits of the number.
          i = q - 1;
          integerArea = info.decimalPointPos < 0;
          decimalArea = !integerArea;
          out += c;
          out += exp;
          expWritten = true;
        } else {
          out += c;
        }
        break;
      }
      case '.':
        if (info.decimalPointPos == i) {
          // Needed for sections such as ".00", where no placeholder has written the integer
          // digits: 12.5 becomes "12.50".
          if (info.decimalDigits > 0)
            while (intIndex < intPart.size()) out += intPart[intIndex++];
          // The point depends on the decimals left to show, so 5 with "0.##" is "5" and not "5.".
          if (!decPart.empty()) out += '.';
        }
        integerArea = false;
        decimalArea = true;
        break;
      // The commas took effect in ParseCustom and in emitIntDigit, so the character itself is not
      // copied.
      case ',':
        break;
      case '%':
        out += '%';
        break;
      default:
        // Copies byte by byte, so literal UTF-8 characters, the per mille sign included, come
        // through whole.
        out += c;
        break;
    }
  }
  // The minus goes before everything, literals included: -5 with "$0" is "-$5". Rounding to zero
  // has already cleared the flag.
  if (n.negative) out.insert(0, "-");
  return out;
}

// ---- entry points ----

bool FormatFloating(double value, int defPrecision, bool single, std::string_view format, std::string& out) {
  const FormatSpecifier specifier = ParseFormatSpecifier(format);
  // Checked before the format is judged, so these values accept any format, even one that fails
  // for finite numbers.
  if (std::isnan(value)) {
    out = kNaN;
    return true;
  }
  if (std::isinf(value)) {
    out = value > 0 ? kPositiveInfinity : kNegativeInfinity;
    return true;
  }
  Digits n = FromFloating(value, InitialPrecision(specifier, defPrecision));
  if (specifier.custom) {
    out = FormatCustom(std::move(n), format);
    return true;
  }
  switch (specifier.letter) {
    case 'R': {
      // The shorter text when it reads back to the same value; the longer one otherwise.
      constexpr double kMaxRoundtrip = 1.79769313486231E+308;
      // The largest doubles skip the short form, as their 15-digit text can round up beyond the
      // range and no longer read back. Floats always try it.
      if (single || (value >= -kMaxRoundtrip && value <= kMaxRoundtrip)) {
        // Passes a copy of `n`, because the full digits are needed below if the short text fails.
        std::string shortText = FormatGeneral(n, defPrecision, defPrecision, true, true);
        bool same = false;
        if (single) {
          float back = 0;
          // 0.1f reads back from "0.1". One third as a float does not read back from "0.3333333",
          // so it prints as "0.333333343".
          same = TryParseSingle(shortText, back) && back == static_cast<float>(value);
        } else {
          double back = 0;
          same = TryParseDouble(shortText, back) && back == value;
        }
        if (same) {
          out = std::move(shortText);
          return true;
        }
      }
      out = FormatGeneral(std::move(n), defPrecision + 2, defPrecision, true, true);
      return true;
    }
    case 'C':
      out = FormatCurrency(std::move(n), specifier.precision);
      return true;
    case 'E':
      out = FormatExponentialStd(std::move(n), specifier.precision, specifier.upper);
      return true;
    case 'F':
      out = FormatFixed(std::move(n), specifier.precision);
      return true;
    case 'G':
      out = FormatGeneral(std::move(n), specifier.precision, defPrecision, true, specifier.upper);
      return true;
    case 'N':
      out = FormatNumber(std::move(n), specifier.precision);
      return true;
    case 'P':
      out = FormatPercent(std::move(n), specifier.precision);
      return true;
    // Returns with `out` unchanged; "D", "X" and unknown letters end here.
    default:
      return false;
  }
}

// `bits` is the value as the kind's unsigned bit pattern, for "X".
bool FormatIntegral(bool negative, std::uint64_t magnitude, std::uint64_t bits, std::string_view format,
                    std::string& out) {
  const FormatSpecifier specifier = ParseFormatSpecifier(format);
  // Used by every format but "X", which works on `bits`.
  Digits n = FromMagnitude(magnitude, negative);
  if (specifier.custom) {
    out = FormatCustom(std::move(n), format);
    return true;
  }
  switch (specifier.letter) {
    case 'C':
      out = FormatCurrency(std::move(n), specifier.precision);
      return true;
    case 'D':
    case 'G': {
      // Plain "G" and "G0" fall through and print all digits. "G3" rounds and may use an exponent:
      // 12345 becomes "1.23E+04".
      if (specifier.letter == 'G' && specifier.precision > 0) {
        out = FormatGeneral(std::move(n), specifier.precision, specifier.precision, false, specifier.upper);
        return true;
      }
      const int width = specifier.letter == 'D' ? specifier.precision : -1;
      // The minimum length equals the point, so this adds no padding; it only restores trimmed
      // zeros and gives "0" for zero.
      const std::string digits = n.integerString(n.point);
      out.clear();
      if (n.negative) out += '-';
      // The width counts digits without the sign: -5 with "D3" is "-005".
      if (width > static_cast<int>(digits.size())) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
      out += digits;
      return true;
    }
    case 'E':
      out = FormatExponentialStd(std::move(n), specifier.precision, specifier.upper);
      return true;
    case 'F':
      out = FormatFixed(std::move(n), specifier.precision);
      return true;
    case 'N':
      out = FormatNumber(std::move(n), specifier.precision);
      return true;
    case 'P':
      out = FormatPercent(std::move(n), specifier.precision);
      return true;
    case 'X': {
      const char* table = specifier.upper ? "0123456789ABCDEF" : "0123456789abcdef";
      std::string hex;
      // Runs at least once, so zero gives "0". Digits are collected lowest first.
      do {
        hex += table[bits & 0xF];
        bits >>= 4;
      } while (bits != 0);
      // The text is still reversed, so zeros appended here end up in front: 255 with "X4" is
      // "FF00" and then "00FF".
      if (specifier.precision > static_cast<int>(hex.size())) hex.append(static_cast<std::size_t>(specifier.precision) - hex.size(), '0');
      out.assign(hex.rbegin(), hex.rend());
      return true;
    }
    // "R" and unknown letters are refused, with `out` unchanged.
    default:
      return false;
  }
}

std::uint64_t Magnitude(std::int64_t value) {
  // Negates in unsigned arithmetic, because the lowest std::int64_t has no positive counterpart;
  // it gives 9223372036854775808.
  return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

}  // namespace

bool TryFormatSingle(float value, std::string_view format, std::string& out) {
  return FormatFloating(value, kSingleDigits, true, format, out);
}

bool TryFormatDouble(double value, std::string_view format, std::string& out) {
  return FormatFloating(value, kDoubleDigits, false, format, out);
}

bool TryFormatInteger(std::int64_t value, int byteSize, std::string_view format, std::string& out) {
  std::uint64_t bits = static_cast<std::uint64_t>(value);
  // Cuts off the sign extension, so -2 in one byte is FE. Width 8 needs no mask, and shifting by
  // 64 bits would be undefined.
  if (byteSize > 0 && byteSize < 8) bits &= (std::uint64_t{1} << (8 * byteSize)) - 1;
  return FormatIntegral(value < 0, Magnitude(value), bits, format, out);
}

bool TryFormatInt32(std::int32_t value, std::string_view format, std::string& out) {
  return TryFormatInteger(value, 4, format, out);
}

bool TryFormatInt64(std::int64_t value, std::string_view format, std::string& out) {
  return TryFormatInteger(value, 8, format, out);
}

bool TryFormatUInt64(std::uint64_t value, std::string_view format, std::string& out) {
  // Does not go through TryFormatInteger, where values above the signed range would turn negative.
  return FormatIntegral(false, value, value, format, out);
}

std::string FormatSingle(float value, std::string_view format) {
  std::string out;
  // The second call uses the empty format, which every value accepts, so `out` is always filled.
  // The other plain forms rely on the same fallback.
  if (!TryFormatSingle(value, format, out)) TryFormatSingle(value, {}, out);
  return out;
}

std::string FormatDouble(double value, std::string_view format) {
  std::string out;
  if (!TryFormatDouble(value, format, out)) TryFormatDouble(value, {}, out);
  return out;
}

std::string FormatInt32(std::int32_t value, std::string_view format) {
  std::string out;
  if (!TryFormatInt32(value, format, out)) TryFormatInt32(value, {}, out);
  return out;
}

std::string FormatInt64(std::int64_t value, std::string_view format) {
  std::string out;
  if (!TryFormatInt64(value, format, out)) TryFormatInt64(value, {}, out);
  return out;
}

std::string FormatUInt64(std::uint64_t value, std::string_view format) {
  std::string out;
  if (!TryFormatUInt64(value, format, out)) TryFormatUInt64(value, {}, out);
  return out;
}

std::string FormatBool(bool value) { return value ? "True" : "False"; }

}  // namespace engine::rt
