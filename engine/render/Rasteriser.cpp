/*
 * Draws GUI items, UI graphics and the camera's scene into one canvas of floating-point colours,
 * turned into bytes only at the end. DrawList orders the items, cuts each clip rectangle to the
 * canvas and hands the item to the style or texture path; both end in single-pixel writes that
 * check no coordinates, so the clip box passed down is what keeps them in range. RenderFrame
 * layers scene, UI and GUI in that order, and ScreenCapture runs it at a multiple of the screen
 * size. Item rectangles count y downwards while texture rows count upwards, so the sampling code
 * flips v.
 */
#include "engine/render/Rasteriser.h"

#include <algorithm>
#include <cmath>

#include "engine/player/Debug.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/SceneRasteriser.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Intersecting boxes that do not meet gives one whose end lies before its start; empty() covers
// that as well as zero size, and loops over it run zero times.
struct Box {
  int x0, y0, x1, y1;  // pixel bounds, x1 / y1 exclusive
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Box Intersect(Box a, Box b) { return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)}; }

// Pixels whose centres lie inside the rectangle.
Box PixelsOf(const Rect& r) {
  // Pixel i has its centre at i + 0.5, so a span from 0.5 to 2.5 gives 0..2, pixels 0 and 1. A
  // neighbour starting at 2.5 begins at pixel 2: rectangles sharing an edge neither overlap nor
  // leave a gap.
  return {static_cast<int>(std::ceil(r.xMin() - 0.5f)), static_cast<int>(std::ceil(r.yMin() - 0.5f)),
          static_cast<int>(std::ceil(r.xMax() - 0.5f)), static_cast<int>(std::ceil(r.yMax() - 0.5f))};
}

// Row-major pixels, row 0 at the top. Blend and Set index without a range check, so callers must
// stay inside bounds().
class PixelCanvas {
 public:
  PixelCanvas(int w, int h, std::vector<Color> pixels) : w_(w), h_(h), px_(std::move(pixels)) {
    // A base of another length is cut or padded with the clear colour, so the index arithmetic
    // holds for any input.
    px_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color::clear());
  }
  Box bounds() const { return {0, 0, w_, h_}; }
  // Mixes by the source's alpha, which is clamped while the colour channels are not. Red 1 at
  // alpha 0.25 over red 0.2 gives 0.25 + 0.15 = 0.4; an opaque pixel stays opaque, since a + 1 *
  // (1 - a) is 1.
  void Blend(int x, int y, Color c) {
    Color& d = px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    d.r = c.r * a + d.r * (1.0f - a);
    d.g = c.g * a + d.g * (1.0f - a);
    d.b = c.b * a + d.b * (1.0f - a);
    d.a = a + d.a * (1.0f - a);
  }
  void Set(int x, int y, Color c) { px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)] = c; }
  png::Image ToImage(bool opaque) const {
    png::Image img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
      const Color32 c(px_[i]);
      img.rgba[i * 4 + 0] = c.r;
      img.rgba[i * 4 + 1] = c.g;
      img.rgba[i * 4 + 2] = c.b;
      img.rgba[i * 4 + 3] = opaque ? 255 : c.a;
    }
    return img;
  }

 private:
  int w_, h_;
  std::vector<Color> px_;
};

// Null both for a missing texture and for one of another class, so callers need a single test.
const Texture2D* AsTexture2D(const Ref<Texture>& t) { return t.exists() ? dynamic_cast<const Texture2D*>(t.ptr()) : nullptr; }
const Texture2D* AsTexture2D(const Ref<Texture2D>& t) { return t.exists() ? t.ptr() : nullptr; }

// The clamp handles u = 1, which would otherwise name the texel after the last, and repeats the
// edge texel outside 0..1. The texture must be at least 1 x 1, or the clamp's upper limit falls
// below its lower one.
Color Nearest(const Texture2D& t, float u, float v) {
  const int x = static_cast<int>(std::floor(u * static_cast<float>(t.width())));
  const int y = static_cast<int>(std::floor(v * static_cast<float>(t.height())));
  return t.GetPixel(std::clamp(x, 0, t.width() - 1), std::clamp(y, 0, t.height() - 1));
}

// Source coordinate (texels) of a 9-slice for a destination offset `d` in a span of
// length `len`, with borders a (start) and b (end) over a texture length `tl`.
float Slice(float d, float len, float a, float b, float tl) {
  // Borders longer than the span shrink together by k and the middle vanishes. With len 10, both
  // borders 10 and tl 30, k is 0.5: offset 3 reads texel 6, and offset 8 reads 30 - 2 / 0.5 = 26.
  if (a + b > len && a + b > 0.0f) {
    const float k = len / (a + b);
    a *= k;
    b *= k;
    if (d < a) return d / k;
    return tl - (len - d) / k;
  }
  // The borders map one to one, the end one measured from the far side. With len 100, borders of
  // 10 and tl 30, offset 5 reads 5 and offset 95 reads 25; the middle is stretched, so offset 50
  // reads 10 + 40 / 80 * 10 = 15.
  if (d < a) return d;
  if (d >= len - b) return tl - (len - d);
  const float mid = len - a - b, tmid = tl - a - b;
  return a + (mid > 0.0f ? (d - a) / mid * tmid : 0.0f);
}

// sx and sy are screen pixels per GUI unit. Borders and texture size are multiplied by them so
// that Slice works in screen pixels, and its result is divided again to get texels: at a scale of
// 2 a border of 4 texels covers 8 pixels, and offset 6 reads texel 3.
void DrawNineSlice(PixelCanvas& c, const Texture2D& tex, const Rect& r, const RectOffset& border, float sx, float sy,
                   Color tint, Box clip) {
  const Box box = Intersect(PixelsOf(r), clip);
  if (box.empty() || tex.width() < 1 || tex.height() < 1) return;
  const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  const float l = static_cast<float>(border.left) * sx, rr = static_cast<float>(border.right) * sx;
  const float t = static_cast<float>(border.top) * sy, b = static_cast<float>(border.bottom) * sy;
  for (int y = box.y0; y < box.y1; ++y) {
    // Texture rows run upwards: the style's top border is the texture's top rows.
    const float dy = static_cast<float>(y) + 0.5f - r.y;
    const float fromTop = Slice(dy, r.height, t, b, th * sy) / sy;
    // Turns a distance from the top into v from the bottom: 0.5 in a texture of 16 rows gives 15.5
    // / 16, which Nearest takes to row 15, the top one.
    const float v = (th - fromTop) / th;
    for (int x = box.x0; x < box.x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r.x;
      const float u = Slice(dx, r.width, l, rr, tw * sx) / sx / tw;
      c.Blend(x, y, Nearest(tex, u, v) * tint);
    }
  }
}

// Draws `tex` stretched over `r` (its uv rectangle `uv`, origin bottom-left).
void DrawImage(PixelCanvas& c, const Texture2D& tex, const Rect& r, const Rect& uv, Color tint, bool blend, Box clip) {
  const Box box = Intersect(PixelsOf(r), clip);
  // Also keeps the divisions by width and height below from dividing by zero.
  if (box.empty() || r.width <= 0.0f || r.height <= 0.0f) return;
  const bool point = tex.filterMode() == FilterMode::Point;
  for (int y = box.y0; y < box.y1; ++y) {
    // Sampling is at the pixel's centre; fy runs down from the top, hence 1 - fy in the next step.
    const float fy = (static_cast<float>(y) + 0.5f - r.y) / r.height;
    const float v = uv.y + uv.height * (1.0f - fy);
    for (int x = box.x0; x < box.x1; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f - r.x) / r.width;
      const float u = uv.x + uv.width * fx;
      Color s = (point ? Nearest(tex, u, v) : tex.GetPixelBilinear(u, v)) * tint;
      // Without blending the texture's alpha is ignored and the pixel becomes opaque.
      if (blend) c.Blend(x, y, s);
      else c.Set(x, y, Color(s.r, s.g, s.b, 1.0f));
    }
  }
}

void DrawText(PixelCanvas& c, const std::string& text, const Rect& area, const GUIStyle& style, int size, bool wrap,
              Color color, Box clip) {
  if (text.empty()) return;
  // A width of 0 is passed when the text is not to wrap.
  const auto lines = text::LayoutLines(text, size, style.fontStyle(), wrap ? area.width : 0.0f);
  const float lineH = text::LineHeight(size);
  const float ascent = text::Ascender(size);
  const float blockH = lineH * static_cast<float>(lines.size());
  // The alignment's number is read as a 3 x 3 grid: the remainder picks left, centre or right, the
  // quotient top, middle or bottom. 5 gives column 2 and row 1, right and middle.
  const int anchor = static_cast<int>(style.alignment());
  const int col = anchor % 3, row = anchor / 3;
  float top = area.y;
  // A block taller than the area gets a negative offset here and sticks out equally above and
  // below; only the clip box cuts it.
  if (row == 1) top = area.y + (area.height - blockH) * 0.5f;
  if (row == 2) top = area.yMax() - blockH;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float left = area.x;
    if (col == 1) left = area.x + (area.width - lines[i].width) * 0.5f;
    if (col == 2) left = area.xMax() - lines[i].width;
    // Pen and baseline are rounded to whole pixels because glyph coverage is stored per pixel.
    // Each baseline is computed from the block's top, so rounding errors do not add up from line
    // to line.
    int pen = static_cast<int>(std::lround(left));
    const int baseline = static_cast<int>(std::lround(top + lineH * static_cast<float>(i) + ascent));
    for (char32_t cp : text::DecodeUtf8(lines[i].text)) {
      const text::Glyph& g = text::GetGlyph(cp, size, style.fontStyle());
      for (int gy = 0; gy < g.height; ++gy) {
        // g.top counts the rows from the baseline up to the glyph's first row, so subtracting it
        // gives the highest row.
        const int y = baseline - g.top + gy;
        if (y < clip.y0 || y >= clip.y1) continue;
        for (int gx = 0; gx < g.width; ++gx) {
          const int x = pen + g.left + gx;
          if (x < clip.x0 || x >= clip.x1) continue;
          const std::uint8_t cov = g.coverage[static_cast<std::size_t>(gy * g.width + gx)];
          if (cov == 0) continue;
          // Coverage scales the alpha, which smooths the edges: 51 of 255 at alpha 0.5 blends with
          // 0.1.
          c.Blend(x, y, Color(color.r, color.g, color.b, color.a * static_cast<float>(cov) / 255.0f));
        }
      }
      // Advances for clipped glyphs too, so the visible ones after them keep their place.
      pen += g.advance;
    }
  }
}

// An image of size (iw, ih) scaled down (never up) to fit w x h, keeping its aspect.
Vector2 FitImage(float iw, float ih, float w, float h) {
  // The zero size makes DrawImage return before it samples, so a texture without pixels never
  // reaches Nearest.
  if (iw <= 0.0f || ih <= 0.0f) return {0.0f, 0.0f};
  // An image of 200 x 100 in a space of 50 x 50 takes the smallest of 1, 0.25 and 0.5 and becomes
  // 50 x 25.
  const float k = std::min({1.0f, w / iw, h / ih});
  return {iw * k, ih * k};
}

// Paints background, image, then text, each over the one before. The image takes its space first
// and the text is laid out in what remains.
void DrawStyleItem(PixelCanvas& c, const GUIDrawItem& item, Box clip) {
  const GUIStyle& style = item.style;
  const Rect& sr = item.screenRect;
  // The scale comes from comparing the screen rectangle with the GUI one: 200 pixels for 100 units
  // is 2. It thus includes both the GUI matrix and the factor from ScaleItems. A zero side counts
  // as scale 1 to avoid dividing by zero.
  const float sx = item.rect.width != 0.0f ? sr.width / item.rect.width : 1.0f;
  const float sy = item.rect.height != 0.0f ? sr.height / item.rect.height : 1.0f;
  if (const Texture2D* bg = AsTexture2D(item.background)) {
    // Overflow enlarges the background only, which is drawn with the group's clip and so may reach
    // beyond the control.
    const Rect over(sr.x - static_cast<float>(style.overflow.left) * sx, sr.y - static_cast<float>(style.overflow.top) * sy,
                    sr.width + static_cast<float>(style.overflow.horizontal()) * sx,
                    sr.height + static_cast<float>(style.overflow.vertical()) * sy);
    DrawNineSlice(c, *bg, over, style.border, sx, sy, item.backgroundColor, clip);
  }
  // The content offset moves the area without resizing it, while padding does both.
  Rect content(sr.x + (static_cast<float>(style.padding.left) + style.contentOffset().x) * sx,
               sr.y + (static_cast<float>(style.padding.top) + style.contentOffset().y) * sy,
               sr.width - static_cast<float>(style.padding.horizontal()) * sx,
               sr.height - static_cast<float>(style.padding.vertical()) * sy);
  Box textClip = clip;
  // This narrower clip applies to the image as well as the text.
  if (style.clipping() == TextClipping::Clip) textClip = Intersect(clip, PixelsOf(sr));
  // Font size follows the vertical scale alone: 14 at 1.5 becomes 21. The minimum of 1 covers tiny
  // scales.
  const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text::EffectiveSize(style.fontSize())) * sy)));
  Color textColor = item.textColor * item.contentColor;
  const Texture2D* image = style.imagePosition() == ImagePosition::TextOnly ? nullptr : AsTexture2D(item.content.image());
  const bool showText = style.imagePosition() != ImagePosition::ImageOnly;
  if (image) {
    const float iw = static_cast<float>(image->width()) * sx, ih = static_cast<float>(image->height()) * sy;
    const bool above = style.imagePosition() == ImagePosition::ImageAbove;
    const bool alone = !showText || item.content.text().empty();
    // An image above text leaves one line's height free for the text, however many lines there
    // are.
    Vector2 fit = FitImage(iw, ih, content.width, above && !alone ? content.height - text::LineHeight(size) : content.height);
    const int anchor = static_cast<int>(style.alignment());
    float ix = content.x, iy = content.y;
    // Alignment moves an image without text on both axes. Above text it moves only sideways and
    // stays at the top; beside text it moves only up or down and stays at the left. The text can
    // then take the rest as one rectangle.
    if (alone || above) {
      if (anchor % 3 == 1) ix = content.x + (content.width - fit.x) * 0.5f;
      if (anchor % 3 == 2) ix = content.xMax() - fit.x;
    }
    if (!above || alone) {
      if (anchor / 3 == 1) iy = content.y + (content.height - fit.y) * 0.5f;
      if (anchor / 3 == 2) iy = content.yMax() - fit.y;
    }
    DrawImage(c, *image, Rect(ix, iy, fit.x, fit.y), Rect(0, 0, 1, 1), item.contentColor, true, textClip);
    if (!alone) {
      if (above) {
        content.y += fit.y;
        content.height -= fit.y;
      } else {
        content.x += fit.x;
        content.width -= fit.x;
      }
    }
  }
  if (showText) DrawText(c, item.content.text(), content, style, size, style.wordWrap(), textColor, textClip);
}

// The scale mode changes either the target rectangle or the part of the texture shown, and
// DrawImage then stretches one over the other. A mode that is neither of the two handled here
// fills the rectangle with the whole uv area.
void DrawTextureItem(PixelCanvas& c, const GUIDrawItem& item, Box clip) {
  const Texture2D* tex = AsTexture2D(item.image);
  if (!tex || tex->width() < 1 || tex->height() < 1) return;
  Rect r = item.screenRect;
  Rect uv = item.texCoords;
  // A positive imageAspect overrides the texture's own proportions.
  const float texAspect = item.imageAspect > 0.0f ? item.imageAspect
                                                  : static_cast<float>(tex->width()) / static_cast<float>(tex->height());
  const float rectAspect = r.height > 0.0f ? r.width / r.height : 1.0f;
  if (item.scaleMode == ScaleMode::ScaleToFit) {
    // A 2:1 texture in a 100 x 100 rectangle is drawn 100 x 50, moved down by 25 to stay centred.
    if (texAspect > rectAspect) {
      const float h = r.width / texAspect;
      r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
    } else {
      const float w = r.height * texAspect;
      r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
  } else if (item.scaleMode == ScaleMode::ScaleAndCrop) {
    // The rectangle stays full and uv shrinks around its centre: for a 2:1 texture in a square, k
    // is 0.5 and u runs from 0.25 to 0.75.
    if (texAspect > rectAspect) {
      const float k = rectAspect / texAspect;
      uv = Rect(uv.x + uv.width * (1.0f - k) * 0.5f, uv.y, uv.width * k, uv.height);
    } else {
      const float k = texAspect / rectAspect;
      uv = Rect(uv.x, uv.y + uv.height * (1.0f - k) * 0.5f, uv.width, uv.height * k);
    }
  }
  DrawImage(c, *tex, r, uv, item.color, item.alphaBlend, clip);
}

// The items of one list over what the canvas holds.
void DrawList(PixelCanvas& canvas, const std::vector<GUIDrawItem>& items) {
  // Sorting pointers avoids moving whole items with their styles and text, and leaves the caller's
  // list as it was. The sort must be stable, since items of equal depth overlap in list order.
  std::vector<const GUIDrawItem*> order;
  order.reserve(items.size());
  for (const auto& i : items) order.push_back(&i);
  std::stable_sort(order.begin(), order.end(), [](const GUIDrawItem* a, const GUIDrawItem* b) { return a->depth > b->depth; });
  for (const GUIDrawItem* item : order) {
    // Cutting to the canvas here is what lets the drawing code below write pixels without checks.
    const Box clip = Intersect(canvas.bounds(), PixelsOf(item->clipRect));
    if (clip.empty()) continue;
    if (item->kind == GUIDrawKind::Style) DrawStyleItem(canvas, *item, clip);
    else DrawTextureItem(canvas, *item, clip);
  }
}

// The UI canvases' graphics as draw items over the whole screen, canvases in ascending
// sorting order.
std::vector<GUIDrawItem> UiItems(int width, int height) {
  struct Entry {
    int order;
    const Graphic* graphic;
  };
  std::vector<Entry> entries;
  for (const Graphic* g : Graphic::All()) {
    // Inactive graphics and those whose canvas is missing, inactive or not a screen overlay are
    // left out.
    if (!g->isActiveAndEnabled()) continue;
    const Ref<Canvas> canvas = g->canvas();
    if (!canvas.exists() || !canvas->isActiveAndEnabled() || canvas->renderMode() != RenderMode::ScreenSpaceOverlay) continue;
    entries.push_back({canvas->sortingOrder(), g});
  }
  // Graphics of equal sorting order keep the order of Graphic::All(). No item gets a depth of its
  // own here, so DrawList's stable sort preserves this order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<GUIDrawItem> items;
  const Rect screen(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  for (const Entry& e : entries) {
    GUIDrawItem item;
    // Equal rectangles mean a scale of 1 until ScaleItems changes the screen one.
    item.rect = e.graphic->rect();
    item.screenRect = item.rect;
    item.clipRect = screen;
    if (const auto* image = dynamic_cast<const Image*>(e.graphic)) {
      item.kind = GUIDrawKind::Texture;
      const Ref<Sprite> sprite = image->sprite();
      if (sprite.exists() && sprite->texture().exists()) {
        item.image = Ref<Texture>(sprite->texture());
        item.texCoords = sprite->textureRect01();
      } else {
        // An image without a sprite or texture still draws, as the white texture tinted by its
        // colour.
        item.image = Ref<Texture>(Texture2D::whiteTexture());
      }
      item.color = image->color();
    } else if (const auto* text = dynamic_cast<const Text*>(e.graphic)) {
      item.kind = GUIDrawKind::Style;
      item.style.setFontSize(text->fontSize());
      item.style.setAlignment(text->alignment());
      item.style.setWordWrap(true);
      item.content = GUIContent(text->text());
      item.textColor = text->color();
    } else {
      // Graphics that are neither Image nor Text give no item.
      continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Only the screen and clip rectangles change. `rect` must keep its size, because DrawStyleItem
// derives the scale of fonts, borders and padding from the ratio of the two.
void ScaleItems(std::vector<GUIDrawItem>& items, float f) {
  auto scale = [f](Rect r) { return Rect(r.x * f, r.y * f, r.width * f, r.height * f); };
  for (auto& i : items) {
    i.screenRect = scale(i.screenRect);
    i.clipRect = scale(i.clipRect);
  }
}

}  // namespace

// Sizes below 1 are raised to 1 before the pixel count is computed, so a negative size cannot wrap
// to a huge allocation.
png::Image Rasteriser::Render(const std::vector<GUIDrawItem>& items, int width, int height, const Color& clear) {
  const int w = std::max(1, width), h = std::max(1, height);
  return Render(items, w, h, std::vector<Color>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), clear));
}

// Takes over the base pixels by value; PixelCanvas adjusts a base whose length does not match the
// size.
png::Image Rasteriser::Render(const std::vector<GUIDrawItem>& items, int width, int height, std::vector<Color> base) {
  PixelCanvas canvas(std::max(1, width), std::max(1, height), std::move(base));
  DrawList(canvas, items);
  return canvas.ToImage(false);
}

// `scale` enlarges only the UI and GUI rectangles; width and height must already include it for
// them to fill the picture.
png::Image Rasteriser::RenderFrame(int width, int height, float scale, const Color& clear) {
  const int w = std::max(1, width), h = std::max(1, height);
  std::vector<Color> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), clear);
  // Without a main camera the clear colour remains as the background.
  if (auto cam = Camera::main(); cam.exists()) SceneRasteriser::Draw(*cam, w, h, pixels);
  PixelCanvas canvas(w, h, std::move(pixels));
  // Laid out in the screen's own pixels and scaled afterwards, so a larger capture keeps the same
  // layout.
  std::vector<GUIDrawItem> ui = UiItems(Screen::width(), Screen::height());
  std::vector<GUIDrawItem> gui = GUIDrawList::LastFrame();
  if (scale != 1.0f) {
    ScaleItems(ui, scale);
    ScaleItems(gui, scale);
  }
  // Two calls rather than one joined list: a single sort by depth could put GUI items under UI
  // ones.
  DrawList(canvas, ui);
  DrawList(canvas, gui);
  return canvas.ToImage(false);
}

Color ScreenCapture::ClearColor() {
  if (auto cam = Camera::main(); cam.exists()) return cam->backgroundColor();
  return Color::black();
}

png::Image ScreenCapture::CaptureImage(int superSize) {
  // The factor is held to 1..8. At 2, a 1920 x 1080 screen gives a 3840 x 2160 picture, with text
  // set at twice the size rather than enlarged afterwards.
  const int k = std::clamp(superSize, 1, 8);
  Color clear = ClearColor();
  clear.a = 1.0f;
  return Rasteriser::RenderFrame(Screen::width() * k, Screen::height() * k, static_cast<float>(k), clear);
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
  png::Image img = CaptureImage(superSize);
  // Alpha is every fourth byte, starting at 3. It is set here, not in CaptureImage, whose result
  // keeps the alpha the drawing left.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  std::string error;
  if (!png::WriteFile(path, img, &error)) {
    Debug::LogError("Screenshot failed: " + error);
    return false;
  }
  return true;
}

}  // namespace engine
