#pragma once
// Text metrics and glyph images for the GUI and the rasteriser: DejaVu Sans through
// FreeType at whole pixel sizes (hinted advances, so widths are whole pixels and the
// same on every run). When the font file is missing, a built-in fallback with fixed
// metrics (advance 0.6 x size, line height 1.2 x size, glyphs drawn as outlined boxes)
// keeps text deterministic; usingFallback() tells which one is in use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's values.
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

namespace text {

// Size used for a style whose font size is 0.
constexpr int kDefaultFontSize = 12;

struct Line {
  std::string text;
  float width = 0.0f;
};

// One glyph's coverage bitmap (0..255), placed relative to the pen on the baseline.
struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;  // pen to the bitmap's left edge
  int top = 0;   // baseline to the bitmap's top edge (up)
  int advance = 0;
  std::vector<std::uint8_t> coverage;
};

int EffectiveSize(int fontSize);
float LineHeight(int fontSize);
float Ascender(int fontSize);
float MeasureWidth(std::string_view utf8, int fontSize, FontStyle style = FontStyle::Normal);
// Lines split at '\n'; with wrapWidth > 0 also wrapped at spaces (a word longer than
// the width is split at a character).
std::vector<Line> LayoutLines(std::string_view utf8, int fontSize, FontStyle style, float wrapWidth);
// The glyph for a code point (cached).
const Glyph& GetGlyph(char32_t codePoint, int fontSize, FontStyle style);
// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

bool usingFallback();
// The font file used for a style ("" for the fallback).
std::string FontPath(FontStyle style);

}  // namespace text
}  // namespace engine
