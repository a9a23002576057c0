// Composite format strings: literal text with "{index[,width][:specifier]}" items and "{{" / "}}"
// for literal braces, as the runtime's String.Format reads them.

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/runtime/Text.h"
#include "engine/runtime/TextCompositeFormat.h"

namespace engine::rt {
namespace {

constexpr std::string_view kBadFormat = "Input string was not in a correct format.";
// Widths from here on are refused (the runtime's limit), so a typo cannot ask for a huge text.
constexpr std::size_t kWidthLimit = 1000000;

// Tests ASCII bytes only, so it is safe on UTF-8 text: bytes of longer characters never match.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads decimal digits at `ptr`; false when there are none. Saturates at kWidthLimit.
bool ReadNumber(std::string_view s, std::size_t& ptr, std::size_t& value) {
  // On success `ptr` stands on the first character that is not a digit, which the caller then
  // checks.
  const std::size_t first = ptr;
  value = 0;
  while (ptr < s.size() && IsDigit(s[ptr])) {
    // Once the limit is reached the remaining digits are still consumed but no longer added. A
    // long run therefore cannot overflow, and the largest possible result is 9999999.
    if (value < kWidthLimit) value = value * 10 + static_cast<std::size_t>(s[ptr] - '0');
    ++ptr;
  }
  return ptr != first;
}

// Heterogeneous lookup, so a cached text is found without making a key string.
struct TextHash {
  using is_transparent = void;
  // Stored std::string keys also hash through this view overload, so a key and a lookup view with
  // equal text land in the same bucket.
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// The mutex guards the map only. The parses are const and shared, so callers use them after the
// lock is released. Entries are never removed.
struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const CompositeFormat>, TextHash, std::equal_to<>> parsed;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

// Segments store offsets into `text_`, so the parse does not depend on the caller's buffer.
// "a{0}b" gives an item segment with the literal at 0, length 1, and then a plain literal at 4,
// length 1.
std::shared_ptr<const CompositeFormat> CompositeFormat::Parse(std::string_view format) {
  auto parsed = std::make_shared<CompositeFormat>();
  parsed->text_ = std::string(format);
  auto& segments = parsed->segments_;
  const std::size_t len = format.size();
  std::size_t ptr = 0;
  std::size_t start = 0;  // start of the literal run not yet taken
  const auto literal = [&](std::size_t end) {
    Segment s;
    s.literalStart = start;
    s.literalLength = end - start;
    return s;
  };
  bool malformed = false;
  while (ptr < len && !malformed) {
    const char c = format[ptr++];
    if (c == '{') {
      Segment s = literal(ptr - 1);
      // For "a{{b" the run becomes "a{" and the next one starts at "b", so the second brace is
      // never copied.
      if (ptr < len && format[ptr] == '{') {  // "{{": the run ends with one brace
        s.literalLength += 1;
        segments.push_back(s);
        start = ++ptr;
        continue;
      }
      malformed = true;  // until the item reads through
      // No white space is accepted before the index. Each `break` from here leaves `malformed` set
      // and drops the unfinished segment.
      if (!ReadNumber(format, ptr, s.index)) break;
      if (ptr < len && format[ptr] == ',') {
        ++ptr;
        while (ptr < len && IsWhite(format[ptr])) ++ptr;
        if (ptr < len && format[ptr] == '-') {
          s.leftAlign = true;
          ++ptr;
        }
        // 999999 is the largest width accepted. A lone "-" has no digits and fails.
        if (!ReadNumber(format, ptr, s.width) || s.width >= kWidthLimit) break;
      }
      if (ptr < len && format[ptr] == ':') {
        s.specifierStart = ++ptr;
        while (ptr < len && format[ptr] != '}') ++ptr;
        s.specifierLength = ptr - s.specifierStart;
      }
      if (ptr >= len || format[ptr] != '}') break;
      ++ptr;
      malformed = false;
      s.item = true;
      segments.push_back(s);
      start = ptr;
    } else if (c == '}') {
      // `ptr` is already past the first brace, so the run taken here ends with it: "a}}" yields
      // "a}".
      if (ptr < len && format[ptr] == '}') {  // "}}"
        Segment s = literal(ptr);
        segments.push_back(s);
        start = ++ptr;
      } else {
        malformed = true;
      }
    }
  }
  // Segments before the bad place are kept. TryFormat works through them first, so an index error
  // in an earlier item is reported instead of this message.
  if (malformed) {
    parsed->parseError_ = std::string(kBadFormat);
  } else if (start < len) {
    segments.push_back(literal(len));
  }
  return parsed;
}

// The lock is held while parsing, so threads asking for the same new text get one shared parse.
// Malformed texts are cached as well.
std::shared_ptr<const CompositeFormat> CompositeFormat::Cached(std::string_view format) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  const auto found = cache.parsed.find(format);
  if (found != cache.parsed.end()) return found->second;
  auto parsed = Parse(format);
  cache.parsed.emplace(std::string(format), parsed);
  return parsed;
}

std::size_t CompositeFormat::CachedCount() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.parsed.size();
}

// Only the text from `start` is measured, and left padding is inserted there, so whatever precedes
// the item stays in place.
void CompositeFormat::Pad(std::string& out, std::size_t start, std::size_t width, bool leftAlign) {
  const std::size_t units = Utf16Length(std::string_view(out).substr(start));
  // Text wider than the item is left whole. The check also keeps the unsigned subtraction below
  // from wrapping.
  if (width <= units) return;
  if (leftAlign) out.append(width - units, ' ');
  else out.insert(start, width - units, ' ');
}

bool TryFormatComposite(std::string_view format, std::size_t argCount,
                        const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg,
                        std::string& out, std::string* errorMessage) {
  // Uses Parse, not Cached, so each call parses anew and leaves the cache unchanged. The temporary
  // parse lives until TryFormat returns.
  return CompositeFormat::Parse(format)->TryFormat(
      argCount, [&](std::size_t index, std::string_view specifier, std::string& into) { into += formatArg(index, specifier); },
      out, errorMessage);
}

std::string FormatComposite(std::string_view format, std::size_t argCount,
                            const std::function<std::string(std::size_t index, std::string_view specifier)>& formatArg) {
  std::string out;
  std::string message;
  // Only a FormatException from `formatArg` is caught and raised again with its message; other
  // exceptions pass straight through.
  if (!TryFormatComposite(format, argCount, formatArg, out, &message)) throw FormatException(message);
  return out;
}

}  // namespace engine::rt
