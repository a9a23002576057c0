/*
 * Renders glyphs through FreeType and uses them to measure and wrap UTF-8 text. One static Library
 * owns the faces and the caches of glyphs and metrics. A glyph request limits the size, looks in
 * the cache, and on a miss sets the size of the shared face and renders. Without a usable face,
 * outlined boxes and metrics computed from the size take over, so measuring and layout still give
 * results. MeasureWidth and LayoutLines both add up the advances of GetGlyph.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace engine::text {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

const char* FileFor(FontStyle style) {
  switch (style) {
    case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    default: return "DejaVuSans.ttf";
  }
}

struct Library {
  FT_Library lib = nullptr;
  FT_Face faces[4] = {nullptr, nullptr, nullptr, nullptr};
  // Marks a style as attempted even when loading failed, so a missing file is looked for only
  // once.
  bool tried[4] = {false, false, false, false};
  // Map entries do not move when others are inserted, so the references GetGlyph hands out stay
  // valid as the cache grows.
  std::map<std::tuple<char32_t, int, int>, Glyph> glyphs;
  std::map<std::pair<int, int>, std::pair<float, float>> metrics;  // (size, style) -> (line height, ascender)

  Library() {
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  }
  ~Library() {
    // Faces must go before the library: FT_Done_FreeType destroys the faces it still has, and
    // releasing them afterwards would touch freed memory.
    for (FT_Face f : faces)
      if (f) FT_Done_Face(f);
    if (lib) FT_Done_FreeType(lib);
  }
  // The face of a style, falling back to the regular face; null without the font.
  FT_Face Face(FontStyle style) {
    const int i = static_cast<int>(style) & 3;
    if (!tried[i]) {
      tried[i] = true;
      const std::string path = std::string(kFontDir) + FileFor(style);
      if (lib && std::filesystem::exists(path) && FT_New_Face(lib, path.c_str(), 0, &faces[i]) != 0) faces[i] = nullptr;
    }
    if (faces[i]) return faces[i];
    // The regular face has index 0, so a failure there ends the recursion with null.
    return i == 0 ? nullptr : Face(FontStyle::Normal);
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

// All sizes of a style share one face, so the size has to be set before every read of metrics or
// load of a glyph, and holds only until the next call for that face.
FT_Face Sized(FontStyle style, int size) {
  FT_Face face = Lib().Face(style);
  if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return nullptr;
  return face;
}

std::pair<float, float> Metrics(int size, FontStyle style) {
  auto& lib = Lib();
  const auto key = std::make_pair(size, static_cast<int>(style));
  if (auto it = lib.metrics.find(key); it != lib.metrics.end()) return it->second;
  std::pair<float, float> m;
  if (FT_Face face = Sized(style, size)) {
    // FreeType measures in 1/64 pixel; adding 63 before the shift rounds up, so 1190 (18.6 pixels)
    // becomes 19.
    m.first = static_cast<float>((face->size->metrics.height + 63) >> 6);
    m.second = static_cast<float>((face->size->metrics.ascender + 63) >> 6);
  } else {
    // Without a face, size 16 gives a line height of 20 (19.2 rounded up) and an ascender of 16
    // (15.2 rounded up).
    m.first = std::ceil(static_cast<float>(size) * 1.2f);
    m.second = std::ceil(static_cast<float>(size) * 0.95f);
  }
  lib.metrics.emplace(key, m);
  return m;
}

Glyph FallbackGlyph(char32_t cp, int size) {
  Glyph g;
  g.advance = static_cast<int>(std::ceil(static_cast<float>(size) * 0.6f));
  if (cp == U' ' || cp == U'\t') return g;
  // Size 16 has an advance of 10 and so a box 8 wide and 12 high, with one free column on each
  // side. The lower limit of 1 keeps a box at tiny sizes.
  g.width = std::max(1, g.advance - 2);
  g.height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(size) * 0.7f)));
  g.left = 1;
  g.top = g.height;
  g.coverage.assign(static_cast<std::size_t>(g.width * g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1)
        g.coverage[static_cast<std::size_t>(y * g.width + x)] = 255;
  return g;
}

}  // namespace

// Applied before the cache keys are built, so size 0 and the default size share their entries; the
// upper limit also bounds the size of the bitmaps.
int EffectiveSize(int fontSize) { return fontSize > 0 ? std::min(fontSize, 512) : kDefaultFontSize; }

float LineHeight(int fontSize) { return Metrics(EffectiveSize(fontSize), FontStyle::Normal).first; }
float Ascender(int fontSize) { return Metrics(EffectiveSize(fontSize), FontStyle::Normal).second; }

bool usingFallback() { return Lib().Face(FontStyle::Normal) == nullptr; }

std::string FontPath(FontStyle style) {
  if (usingFallback()) return {};
  return std::string(kFontDir) + FileFor(Lib().faces[static_cast<int>(style) & 3] ? style : FontStyle::Normal);
}

const Glyph& GetGlyph(char32_t cp, int fontSize, FontStyle style) {
  const int size = EffectiveSize(fontSize);
  auto& lib = Lib();
  const auto key = std::make_tuple(cp, size, static_cast<int>(style));
  if (auto it = lib.glyphs.find(key); it != lib.glyphs.end()) return it->second;
  Glyph g;
  FT_Face face = Sized(style, size);
  // A character the font lacks still loads, as the font's own missing glyph; the fallback box is
  // for a null face or a failed load.
  if (face && FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    // Adding 32 rounds to the nearest pixel, unlike the metrics: 615 (9.6 pixels) becomes 10.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    // The pixels are copied because the next load overwrites the slot, and row by row because
    // pitch, the bytes from one row to the next, can differ from the width.
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        g.coverage[static_cast<std::size_t>(y * g.width + x)] =
            slot->bitmap.buffer[static_cast<std::ptrdiff_t>(y) * slot->bitmap.pitch + x];
  } else {
    g = FallbackGlyph(cp, size);
  }
  return lib.glyphs.emplace(key, std::move(g)).first->second;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    // The lead byte gives the first bits and n, the number of bytes to follow. E2 82 AC starts
    // with 2 and n = 2, then grows to 0x82 and 0x20AC.
    if (c < 0x80) { cp = c; n = 0; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 3; }
    else { out.push_back(U'\uFFFD'); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      if (i + static_cast<std::size_t>(k) >= s.size()) { ok = false; break; }
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is consumed, so a character that cuts a sequence short is not lost: C3 41
    // gives U+FFFD and then "A".
    if (!ok) { out.push_back(U'\uFFFD'); ++i; continue; }
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

// Treats the text as one line; a newline is measured like any other character.
float MeasureWidth(std::string_view utf8, int fontSize, FontStyle style) {
  float w = 0.0f;
  for (char32_t cp : DecodeUtf8(utf8)) w += static_cast<float>(GetGlyph(cp, fontSize, style).advance);
  return w;
}

// Splits the text at newlines and wraps each paragraph when wrapWidth is above 0. Every paragraph
// gives at least one line, so empty text yields one empty line, and "a\n" yields "a" and an empty
// line.
std::vector<Line> LayoutLines(std::string_view utf8, int fontSize, FontStyle style, float wrapWidth) {
  std::vector<Line> lines;
  const std::u32string all = DecodeUtf8(utf8);
  // Turns code points back into UTF-8, the reverse of DecodeUtf8; bytes that could not be decoded
  // come out as an encoded U+FFFD.
  auto encode = [](const std::u32string& s) {
    std::string out;
    for (char32_t cp : s) {
      if (cp < 0x80) out += static_cast<char>(cp);
      else if (cp < 0x800) { out += static_cast<char>(0xC0 | (cp >> 6)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
      else if (cp < 0x10000) { out += static_cast<char>(0xE0 | (cp >> 12)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
      else { out += static_cast<char>(0xF0 | (cp >> 18)); out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)); out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); out += static_cast<char>(0x80 | (cp & 0x3F)); }
    }
    return out;
  };
  auto adv = [&](char32_t cp) { return static_cast<float>(GetGlyph(cp, fontSize, style).advance); };
  auto push = [&](const std::u32string& s, float w) { lines.push_back({encode(s), w}); };
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    const std::u32string para = all.substr(start, end - start);
    if (wrapWidth <= 0.0f) {
      float w = 0.0f;
      for (char32_t cp : para) w += adv(cp);
      push(para, w);
    } else {
      // Greedy wrap at spaces; a word wider than the line is split at a character.
      std::u32string line;
      float lineW = 0.0f;
      std::size_t i = 0;
      while (i < para.size()) {
        std::size_t j = i;
        while (j < para.size() && para[j] != U' ') ++j;
        const std::u32string word = para.substr(i, j - i);
        float wordW = 0.0f;
        for (char32_t cp : word) wordW += adv(cp);
        const float spaceW = line.empty() ? 0.0f : adv(U' ');
        // The joining space counts towards the width: with a limit of 100, a line of 60, a space
        // of 5 and a word of 40 make 105, so the word moves down. The space is then dropped and
        // neither line includes it.
        if (!line.empty() && lineW + spaceW + wordW > wrapWidth) {
          push(line, lineW);
          line.clear();
          lineW = 0.0f;
        }
        // Tested after the wrap above, so an overlong word starts on a fresh line. Its last piece
        // stays in line, and the next word may follow it there.
        if (line.empty() && wordW > wrapWidth) {
          for (char32_t cp : word) {
            // A line takes at least one character even if that alone is too wide, so the split
            // always moves forward and pushes no empty lines.
            if (!line.empty() && lineW + adv(cp) > wrapWidth) {
              push(line, lineW);
              line.clear();
              lineW = 0.0f;
            }
            line += cp;
            lineW += adv(cp);
          }
        } else {
          // Two spaces in a row give an empty word, which still adds its space here, so runs
          // within a line survive; at the start of a line they vanish.
          if (!line.empty()) {
            line += U' ';
            lineW += spaceW;
          }
          line += word;
          lineW += wordW;
        }
        i = j < para.size() ? j + 1 : j;
      }
      push(line, lineW);
    }
    // Ends the loop after the last paragraph; when the text ends in a newline, start equals the
    // size once more and the empty paragraph is still laid out.
    if (end == all.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine::text
