#pragma once
// A composite format string ("{0}", "{1:D2}", "{0,-8}", "{{" and "}}") parsed once, as the
// runtime's String.Format reads it, so that an action formatting every frame does not
// parse its format text again: Cached() keeps one parse per distinct text for the process.
//
// Formatting follows the text in order: literal runs, then each item, whose argument text
// the caller appends (formatArg(index, specifier, out)); the item is padded with spaces to
// its width in UTF-16 code units (on the right for a negative width). An item whose index
// is not below the argument count, an argument that rejects its specifier
// (FormatException) and the first malformed place of the text fail at the point the
// runtime would reach them, with the runtime's message; `out` is then left empty.
// Formatting into a string that already has the capacity allocates nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"

namespace engine::rt {

class CompositeFormat {
 public:
  // The parse of `format` (not cached).
  static std::shared_ptr<const CompositeFormat> Parse(std::string_view format);
  // The parse of `format`, made on the first request for that text and kept.
  static std::shared_ptr<const CompositeFormat> Cached(std::string_view format);
  // Parses made by Cached so far (distinct texts).
  static std::size_t CachedCount();

  const std::string& text() const noexcept { return text_; }
  // The message of the malformed place, empty for a well-formed text.
  const std::string& parseError() const noexcept { return parseError_; }

  template <class FormatArg>
  bool TryFormat(std::size_t argCount, FormatArg&& formatArg, std::string& out, std::string* errorMessage = nullptr) const {
    out.clear();
    for (const Segment& s : segments_) {
      out.append(text_, s.literalStart, s.literalLength);
      if (!s.item) continue;
      if (s.index >= argCount) return Fail(out, errorMessage, kBadIndex);
      const std::size_t before = out.size();
      try {
        formatArg(s.index, std::string_view(text_).substr(s.specifierStart, s.specifierLength), out);
      } catch (const FormatException& e) {
        return Fail(out, errorMessage, e.what());
      }
      if (s.width > 0) Pad(out, before, s.width, s.leftAlign);
    }
    if (!parseError_.empty()) return Fail(out, errorMessage, parseError_);
    return true;
  }

 private:
  // A literal run of the text (escaped braces already halved by the split), then an
  // item when `item` is set.
  struct Segment {
    std::size_t literalStart = 0;
    std::size_t literalLength = 0;
    bool item = false;
    std::size_t index = 0;
    std::size_t width = 0;
    bool leftAlign = false;
    std::size_t specifierStart = 0;
    std::size_t specifierLength = 0;
  };

  static constexpr std::string_view kBadIndex =
      "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

  static bool Fail(std::string& out, std::string* errorMessage, std::string_view message) {
    out.clear();
    if (errorMessage) *errorMessage = message;
    return false;
  }
  // Pads the text appended since `start` to `width` code units.
  static void Pad(std::string& out, std::size_t start, std::size_t width, bool leftAlign);

  std::string text_;
  std::vector<Segment> segments_;
  std::string parseError_;
};

}  // namespace engine::rt
