#pragma once
// engine::Texture2D: a 2D texture held in memory as 8-bit RGBA pixels. Pixel (0, 0) is
// the bottom-left corner and rows run upwards, as in the engine; GetPixels32 returns
// row 0 first. The pixel format decides what a pixel keeps: RGB24 stores no alpha (reads
// 1), Alpha8 only alpha (colour channels read 1); the other formats keep all four.
// Apply has nothing to upload in the stand-in; it only counts its calls.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

namespace engine {

// The engine's values for the formats the stand-in keeps apart.
enum class TextureFormat : int {
  Alpha8 = 1,
  ARGB4444 = 2,
  RGB24 = 3,
  RGBA32 = 4,
  ARGB32 = 5,
  RGB565 = 7,
  RGBA4444 = 13,
  BGRA32 = 14,
};

class Texture2D : public Texture {
 public:
  // A 0 x 0 texture (the type service's factory).
  Texture2D();
  // Sizes below 1 are refused (ArgumentException). New pixels are transparent black.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmap = true);
  Texture2D(const Texture2D& other) = default;

  // A new texture owned by the engine.
  static Ref<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                               bool mipmap = true);
  // A new 0 x 0 texture owned by the engine (RGBA32, with mip-maps), to load an image into.
  static Ref<Texture2D> CreateEmpty();
  // 4 x 4 shared textures, made again after an engine reset.
  static Ref<Texture2D> whiteTexture();
  static Ref<Texture2D> blackTexture();

  int width() const override { return width_; }
  int height() const override { return height_; }
  TextureFormat format() const noexcept { return format_; }
  // Whether the texture has a mip chain (the stand-in keeps only level 0).
  bool mipmap() const noexcept { return mipmap_; }
  int mipmapCount() const;
  bool alphaIsTransparency() const noexcept { return alphaIsTransparency_; }
  void setAlphaIsTransparency(bool v) noexcept { alphaIsTransparency_ = v; }

  // Out-of-range coordinates clamp or wrap by wrapMode.
  Color GetPixel(int x, int y) const;
  // u, v in [0, 1] over the texture, sampled between pixel centres.
  Color GetPixelBilinear(float u, float v) const;
  // Writes outside the texture are ignored.
  void SetPixel(int x, int y, const Color& color);
  std::vector<Color> GetPixels(int miplevel = 0) const;
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight, int miplevel = 0) const;
  // The array must hold width * height colours (ArgumentException otherwise).
  void SetPixels(std::span<const Color> colors, int miplevel = 0);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors, int miplevel = 0);
  std::vector<Color32> GetPixels32(int miplevel = 0) const;
  void SetPixels32(std::span<const Color32> colors, int miplevel = 0);
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> colors,
                   int miplevel = 0);
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  int applyCount() const noexcept { return applyCount_; }
  // New size (and format); the pixels become transparent black. False for sizes below 1.
  bool Resize(int width, int height);
  bool Resize(int width, int height, TextureFormat format, bool hasMipMap);
  // The pixels as a PNG file (RGBA, 8 bits per channel; RGB24 as RGB).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Replaces size and pixels with a PNG image; the format becomes ARGB32 as in the
  // engine. False, with the texture unchanged, when the bytes are not a readable PNG.
  bool LoadImage(std::span<const std::uint8_t> data, bool markNonReadable = false);

  // Direct access to the stored pixels (row 0 at the bottom).
  const std::vector<Color32>& pixels() const noexcept { return pixels_; }

  std::shared_ptr<Object> CloneInstance() const override { return std::make_shared<Texture2D>(*this); }

  // Drops the shared white and black textures (Engine::Reset).
  static void ResetStatics();
  // Makes Resources load ".png" files as textures (named after the file, ARGB32).
  static void InstallResourceLoader();

 private:
  Color32 Store(Color32 c) const;
  int WrapX(int x) const;
  int WrapY(int y) const;
  void CheckLevel(int miplevel) const;

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipmap_ = false;
  bool alphaIsTransparency_ = false;
  int applyCount_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace engine
