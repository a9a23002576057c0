/*
 * Keeps a texture as one row-major array of 8-bit pixels and implements reading, writing, resizing
 * and PNG conversion on it. Writes of single pixels and blocks pass through Store, which applies
 * the format's channel rules, so reads can return the array's content as it is. Block calls check
 * the mip level, then the bounds, then the array size before touching a pixel. The pixel array
 * must hold width times height entries at all times, since the index arithmetic relies on it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <fstream>
#include <iterator>

#include "engine/player/Debug.h"
#include "engine/render/Png.h"
#include "engine/scene/Resources.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {
namespace {

struct SharedTextures {
  Ref<Texture2D> white;
  Ref<Texture2D> black;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
SharedTextures& Shared() {
  static SharedTextures s;
  return s;
}

// The 16 pixels match the 4 x 4 size, which SetPixels32 demands exactly.
Ref<Texture2D> MakeShared(const char* name, Color32 c) {
  auto tex = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
  tex->setName(name);
  std::vector<Color32> px(16, c);
  tex->SetPixels32(px);
  tex->Apply();
  ObjectRegistry::Add(tex);
  return Ref<Texture2D>(tex);
}

void CheckSize(int width, int height) {
  if (width < 1 || height < 1) throw rt::ArgumentException("Texture has out of range width / height");
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmap)
    : width_(width), height_(height), format_(format), mipmap_(mipmap) {
  // Must come before the allocation: a negative size cast to size_t would turn into a huge count.
  CheckSize(width, height);
  // Store makes the initial fill follow the format: RGB24 and RGB565 start as opaque black, Alpha8
  // as white with alpha 0.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Store(Color32(0, 0, 0, 0)));
}

Ref<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipmap) {
  auto tex = std::make_shared<Texture2D>(width, height, format, mipmap);
  tex->SetCloner(Object::ClonerFor<Texture2D>());
  ObjectRegistry::Add(tex);
  return Ref<Texture2D>(tex);
}

Ref<Texture2D> Texture2D::CreateEmpty() {
  auto tex = std::make_shared<Texture2D>();
  tex->mipmap_ = true;
  tex->SetCloner(Object::ClonerFor<Texture2D>());
  ObjectRegistry::Add(tex);
  return Ref<Texture2D>(tex);
}

// Tests the reference on each call, so the texture is built lazily and again after ResetStatics or
// once the old one no longer exists.
Ref<Texture2D> Texture2D::whiteTexture() {
  auto& s = Shared();
  if (!s.white.exists()) s.white = MakeShared("white", Color32(255, 255, 255, 255));
  return s.white;
}

Ref<Texture2D> Texture2D::blackTexture() {
  auto& s = Shared();
  if (!s.black.exists()) s.black = MakeShared("black", Color32(0, 0, 0, 255));
  return s.black;
}

void Texture2D::ResetStatics() { Shared() = {}; }

void Texture2D::InstallResourceLoader() {
  // The loader reports an unopenable file with an empty reference and no log entry, while a file
  // that opens but fails to decode is also logged.
  Resources::SetLoader(".png", [](const std::string& file, const std::string& name) -> Ref<Object> {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>();
    if (!tex->LoadImage(bytes)) {
      Debug::LogError("Cannot load texture " + file + ": not a readable PNG file");
      return {};
    }
    tex->setName(name);
    tex->SetCloner(Object::ClonerFor<Texture2D>());
    return Ref<Object>(tex);
  });
}

// Counts the halvings of the longer side down to 1: 256 x 64 gives bit_width(256) = 9 levels. A
// texture without mip-maps or without pixels still counts one level, so level 0 passes CheckLevel.
int Texture2D::mipmapCount() const {
  if (!mipmap_ || width_ < 1 || height_ < 1) return 1;
  return std::bit_width(static_cast<unsigned>(std::max(width_, height_)));
}

// Forces the channels a format lacks to 255. Colour is not reduced to fewer bits, so RGB565 keeps
// 8 bits per channel here.
Color32 Texture2D::Store(Color32 c) const {
  switch (format_) {
    case TextureFormat::RGB24:
    case TextureFormat::RGB565:
      c.a = 255;
      break;
    case TextureFormat::Alpha8:
      c.r = c.g = c.b = 255;
      break;
    default:
      break;
  }
  return c;
}

int Texture2D::WrapX(int x) const {
  // The remainder of a negative number is negative or zero in C++, so the width is added and the
  // remainder taken again: with width 4, x = -1 gives -1, then 3.
  if (wrapMode() == TextureWrapMode::Repeat) return ((x % width_) + width_) % width_;
  return std::clamp(x, 0, width_ - 1);
}

int Texture2D::WrapY(int y) const {
  if (wrapMode() == TextureWrapMode::Repeat) return ((y % height_) + height_) % height_;
  return std::clamp(y, 0, height_ - 1);
}

void Texture2D::CheckLevel(int miplevel) const {
  if (miplevel < 0 || miplevel >= mipmapCount()) throw rt::ArgumentException("Invalid mip level");
}

Color Texture2D::GetPixel(int x, int y) const {
  // A 0 x 0 texture must leave here, because wrapping would take a remainder by zero.
  if (pixels_.empty()) return Color(0, 0, 0, 0);
  return pixels_[static_cast<std::size_t>(WrapY(y)) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(WrapX(x))];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty()) return Color(0, 0, 0, 0);
  // Pixel centres lie at half coordinates, hence the shift by 0.5. With width 4, u = 0.5 gives fx
  // = 1.5, an even blend of columns 1 and 2.
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  // Floor rather than a plain cast, which rounds towards zero: at u = 0, fx = -0.5 must give
  // column -1 and weight 0.5. GetPixel then wraps that column to the far edge or clamps it to
  // column 0.
  const float x0f = std::floor(fx);
  const float y0f = std::floor(fy);
  const float tx = fx - x0f;
  const float ty = fy - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
  const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
  return Color::LerpUnclamped(Color::LerpUnclamped(c00, c10, tx), Color::LerpUnclamped(c01, c11, tx), ty);
}

// Unlike GetPixel, coordinates are not wrapped here. On a 0 x 0 texture every write falls out at
// this test.
void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      Store(Color32(color));
}

std::vector<Color> Texture2D::GetPixels(int miplevel) const { return GetPixels(0, 0, width_, height_, miplevel); }

// Returns the block row by row from its bottom row, with no gaps between rows. In a texture 4
// wide, a block at (1, 2) starts at index 2 * 4 + 1 = 9. The wrap mode plays no part: a block
// reaching over the edge throws.
std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int miplevel) const {
  CheckLevel(miplevel);
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_)
    throw rt::ArgumentException("Texture rectangle is out of bounds");
  std::vector<Color> out;
  out.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      out.emplace_back(pixels_[static_cast<std::size_t>(y + j) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x + i)]);
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors, int miplevel) {
  SetPixels(0, 0, width_, height_, colors, miplevel);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors, int miplevel) {
  CheckLevel(miplevel);
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_)
    throw rt::ArgumentException("Texture rectangle is out of bounds");
  // The count must match exactly; a longer array is refused as well. The checks all run before the
  // first write, so a throw leaves the pixels untouched.
  if (colors.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight))
    throw rt::ArgumentException("Array size must be at least width*height");
  std::size_t k = 0;
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      pixels_[static_cast<std::size_t>(y + j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x + i)] =
          Store(Color32(colors[k++]));
}

std::vector<Color32> Texture2D::GetPixels32(int miplevel) const {
  CheckLevel(miplevel);
  return pixels_;
}

void Texture2D::SetPixels32(std::span<const Color32> colors, int miplevel) {
  SetPixels32(0, 0, width_, height_, colors, miplevel);
}

// Same checks and order as SetPixels, but the colours are already 8-bit and need no conversion
// before Store.
void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors,
                            int miplevel) {
  CheckLevel(miplevel);
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_)
    throw rt::ArgumentException("Texture rectangle is out of bounds");
  if (colors.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight))
    throw rt::ArgumentException("Array size must be at least width*height");
  std::size_t k = 0;
  for (int j = 0; j < blockHeight; ++j)
    for (int i = 0; i < blockWidth; ++i)
      pixels_[static_cast<std::size_t>(y + j) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x + i)] =
          Store(colors[k++]);
}

void Texture2D::Apply(bool, bool) { ++applyCount_; }

bool Texture2D::Resize(int width, int height) { return Resize(width, height, format_, mipmap_); }

bool Texture2D::Resize(int width, int height, TextureFormat format, bool hasMipMap) {
  // Tested before any member changes, so a refused size leaves the texture as it was.
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  // The format has to be set before the fill below, because Store reads it to decide which
  // channels the blank pixels keep.
  format_ = format;
  mipmap_ = hasMipMap;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Store(Color32(0, 0, 0, 0)));
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  if (width_ < 1 || height_ < 1) return {};
  png::Image img;
  img.width = width_;
  img.height = height_;
  img.rgba.resize(pixels_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    // PNG rows run from the top; texture rows from the bottom.
    const std::size_t src = static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      const Color32& c = pixels_[src + static_cast<std::size_t>(x)];
      std::uint8_t* d = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(x)) * 4];
      d[0] = c.r;
      d[1] = c.g;
      d[2] = c.b;
      d[3] = c.a;
    }
  }
  // Formats whose alpha Store forces to 255 are encoded without an alpha channel.
  const bool alpha = format_ != TextureFormat::RGB24 && format_ != TextureFormat::RGB565;
  return png::Encode(img, alpha);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> data, bool) {
  // Decoding into a separate image first is what keeps the texture unchanged on failure. The
  // mip-map flag is not touched by a load.
  auto img = png::Decode(data);
  if (!img) return false;
  width_ = img->width;
  height_ = img->height;
  format_ = TextureFormat::ARGB32;
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  for (int y = 0; y < height_; ++y) {
    // Flips the rows, as EncodeToPNG does: in an image 4 high, PNG row 0 lands in texture row 3.
    const std::size_t dst = static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x) {
      const std::uint8_t* s = &img->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                          static_cast<std::size_t>(x)) * 4];
      // Written without Store, which would change nothing since ARGB32 keeps all four channels.
      pixels_[dst + static_cast<std::size_t>(x)] = Color32(s[0], s[1], s[2], s[3]);
    }
  }
  return true;
}

}  // namespace engine
