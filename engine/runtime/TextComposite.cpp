// Composite format strings: literal text with "{index[,width][:specifier]}" items and "{{" / "}}"
// for literal braces, as the runtime's String.Format reads them.

#include "engine/runtime/Text.h"

#include <string>

#include "engine/runtime/Exceptions.h"

namespace engine::rt {
namespace {

constexpr std::string_view kBadFormat = "Input string was not in a correct format.";
constexpr std::string_view kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// Widths from here on are refused (the runtime's limit), so a typo cannot ask for a huge text.
constexpr std::size_t kWidthLimit = 1000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads decimal digits at `ptr`; false when there are none. Saturates at kWidthLimit.
bool ReadNumber(std::string_view s, std::size_t& ptr, std::size_t& value) {
  const std::size_t first = ptr;
  value = 0;
  while (ptr < s.size() && IsDigit(s[ptr])) {
    if (value < kWidthLimit) value = value * 10 + static_cast<std::size_t>(s[ptr] - '0');
    ++ptr;
  }
  return ptr != first;
}

}  // namespace

bool TryFormatComposite(std::string_view format, std::size_t argCount,
                        const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg,
                        std::string& out, std::string* errorMessage) {
  const auto fail = [&](std::string_view message) {
    out.clear();
    if (errorMessage) *errorMessage = message;
    return false;
  };
  std::string result;
  const std::size_t len = format.size();
  std::size_t ptr = 0;
  std::size_t start = 0;
  while (ptr < len) {
    const char c = format[ptr++];
    if (c == '{') {
      result.append(format.substr(start, ptr - start - 1));
      if (ptr < len && format[ptr] == '{') {
        start = ptr++;
        continue;
      }
      std::size_t index = 0;
      if (!ReadNumber(format, ptr, index)) return fail(kBadFormat);
      std::size_t width = 0;
      bool leftAlign = false;
      if (ptr < len && format[ptr] == ',') {
        ++ptr;
        while (ptr < len && IsWhite(format[ptr])) ++ptr;
        if (ptr < len && format[ptr] == '-') {
          leftAlign = true;
          ++ptr;
        }
        if (!ReadNumber(format, ptr, width) || width >= kWidthLimit) return fail(kBadFormat);
      }
      std::string_view specifier;
      if (ptr < len && format[ptr] == ':') {
        const std::size_t specifierStart = ++ptr;
        while (ptr < len && format[ptr] != '}') ++ptr;
        specifier = format.substr(specifierStart, ptr - specifierStart);
      }
      if (ptr >= len || format[ptr] != '}') return fail(kBadFormat);
      ++ptr;
      if (index >= argCount) return fail(kBadIndex);
      std::string text;
      try {
        text = formatArg(index, specifier);
      } catch (const FormatException& e) {
        return fail(e.what());
      }
      const std::size_t units = width > 0 ? Utf16Length(text) : 0;
      if (width > units) {
        if (leftAlign) {
          result += text;
          result.append(width - units, ' ');
        } else {
          result.append(width - units, ' ');
          result += text;
        }
      } else {
        result += text;
      }
      start = ptr;
    } else if (c == '}') {
      if (ptr < len && format[ptr] == '}') {
        result.append(format.substr(start, ptr - start - 1));
        start = ptr++;
      } else {
        return fail(kBadFormat);
      }
    }
  }
  if (start < len) result.append(format.substr(start));
  out = std::move(result);
  return true;
}

std::string FormatComposite(std::string_view format, std::size_t argCount,
                            const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg) {
  std::string out;
  std::string message;
  if (!TryFormatComposite(format, argCount, formatArg, out, &message)) throw FormatException(message);
  return out;
}

}  // namespace engine::rt
