/*
 * Checks textures from single pixels up to PNG files: storage and reads by position, what each
 * format keeps, sampling, encoding and decoding, and loading by resource name. Pixel arrays start
 * at the bottom row while PNG rows start at the top, and the round trips depend on that flip
 * happening both ways. Most expectations go through Color32, so they compare bytes and not floats.
 * The last test also points the resource root at a temporary folder, which must be done before
 * anything is loaded from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Png.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class TextureTest : public ludomat::testing::EngineTest {};

TEST_F(TextureTest, PixelsRoundTripBottomRowFirst) {
  // Pixel (x, y) sits at index y * 3 + x, so (2, 1) is index 5 and index 4, used further down, is
  // (1, 1).
  auto tex = Texture2D::Create(3, 2);
  tex->SetPixel(0, 0, Color::red());
  // Half alpha is 127.5 as a byte, which tells truncation (127) from rounding (128).
  tex->SetPixel(2, 1, Color(0, 0, 1, 0.5f));
  tex->SetPixel(5, 5, Color::green());  // outside: ignored
  const auto px = tex->GetPixels32();
  ASSERT_EQ(px.size(), 6u);
  EXPECT_EQ(px[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(px[5], Color32(0, 0, 255, 127));  // the engine truncates to bytes
  EXPECT_EQ(px[1], Color32(0, 0, 0, 0));
  std::vector<Color32> all(6, Color32(10, 20, 30, 40));
  all[4] = Color32(1, 2, 3, 4);
  tex->SetPixels32(all);
  EXPECT_EQ(Color32(tex->GetPixel(1, 1)), Color32(1, 2, 3, 4));
  EXPECT_EQ(tex->GetPixels().size(), 6u);
  // Wrap modes decide reads outside.
  tex->setWrapMode(TextureWrapMode::Repeat);
  // Repeat takes the remainder on each axis: 4 over width 3 and 3 over height 2 both leave 1, so
  // this reads pixel (1, 1).
  EXPECT_EQ(Color32(tex->GetPixel(4, 3)), Color32(1, 2, 3, 4));
  tex->setWrapMode(TextureWrapMode::Clamp);
  // Clamp moves each coordinate to the nearest edge, so (-5, 9) reads pixel (0, 1), which still
  // has the fill colour.
  EXPECT_EQ(Color32(tex->GetPixel(-5, 9)), Color32(10, 20, 30, 40));
  // A 3 x 2 texture needs 6 pixels, so an array of 5 throws, unlike the single pixel outside,
  // which was ignored.
  EXPECT_THROW(tex->SetPixels32(std::vector<Color32>(5)), rt::ArgumentException);
  EXPECT_THROW(Texture2D::Create(0, 4), rt::ArgumentException);
}

TEST_F(TextureTest, FormatsKeepWhatTheyStore) {
  struct Case {
    TextureFormat format;
    Color32 read;
  };
  // One colour is written to every format. RGB24 drops the alpha and reads back opaque; Alpha8
  // keeps only the alpha and reads back white.
  for (const Case& c : {Case{TextureFormat::RGBA32, Color32(10, 20, 30, 40)}, Case{TextureFormat::ARGB32, Color32(10, 20, 30, 40)},
                        Case{TextureFormat::RGB24, Color32(10, 20, 30, 255)}, Case{TextureFormat::Alpha8, Color32(255, 255, 255, 40)}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    auto tex = Texture2D::Create(1, 1, c.format, false);
    tex->SetPixel(0, 0, Color32(10, 20, 30, 40));
    EXPECT_EQ(Color32(tex->GetPixel(0, 0)), c.read);
    EXPECT_EQ(tex->format(), c.format);
  }
  // The longer side decides: 256 halves eight times to reach 1, which makes 9 levels with the full
  // size.
  EXPECT_EQ(Texture2D::Create(256, 64, TextureFormat::RGBA32, true)->mipmapCount(), 9);
}

TEST_F(TextureTest, BilinearSamplesBetweenPixelCentres) {
  auto tex = Texture2D::Create(2, 1);
  tex->setWrapMode(TextureWrapMode::Clamp);
  tex->SetPixel(0, 0, Color(0, 0, 0, 1));
  tex->SetPixel(1, 0, Color(1, 1, 1, 1));
  // With two pixels the centres lie at u 0.25 and 0.75, where a sample is the pixel itself; 0.5 is
  // midway and mixes both equally.
  EXPECT_FLOAT_EQ(tex->GetPixelBilinear(0.25f, 0.5f).r, 0.0f);
  EXPECT_FLOAT_EQ(tex->GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
  EXPECT_FLOAT_EQ(tex->GetPixelBilinear(0.75f, 0.5f).r, 1.0f);
}

TEST_F(TextureTest, PngEncodeDecodeRoundTrip) {
  auto tex = Texture2D::Create(4, 3);
  std::vector<Color32> px;
  // The colours differ from pixel to pixel, so a swapped row or column shows. The largest
  // products, 220 and 231, still fit a byte.
  for (int i = 0; i < 12; ++i)
    px.emplace_back(static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(255 - i), 7, static_cast<std::uint8_t>(i * 21));
  tex->SetPixels32(px);
  const auto bytes = tex->EncodeToPNG();
  // A PNG opens with an 8-byte signature whose second byte is the letter P.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  // PNG rows are stored from the top: the first row of the file is the texture's last.
  auto img = png::Decode(bytes);
  ASSERT_TRUE(img.has_value());
  // Row 2 of a 4-wide texture starts at index 8, so the file's first red value is 160.
  EXPECT_EQ(img->rgba[0], px[8].r);
  auto back = Texture2D::Create(1, 1);
  // Loading replaces the 1 x 1 size and the format with those of the decoded image.
  ASSERT_TRUE(back->LoadImage(bytes));
  EXPECT_EQ(back->width(), 4);
  EXPECT_EQ(back->height(), 3);
  EXPECT_EQ(back->format(), TextureFormat::ARGB32);
  EXPECT_EQ(back->GetPixels32(), px);
  // Without alpha the file is RGB and reads back opaque.
  auto rgb = Texture2D::Create(2, 2, TextureFormat::RGB24, false);
  rgb->SetPixel(1, 1, Color(1, 0, 0, 0.2f));
  ASSERT_TRUE(back->LoadImage(rgb->EncodeToPNG()));
  EXPECT_EQ(Color32(back->GetPixel(1, 1)), Color32(255, 0, 0, 255));
}

TEST_F(TextureTest, BadPngBytesAreRefusedAndLeaveTheTexture) {
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixel(0, 0, Color::red());
  const auto good = tex->EncodeToPNG();
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  std::vector<std::uint8_t> corrupt = good;
  // The signature and header chunk fill the first 33 bytes and the end chunk the last 12, so the
  // flipped bytes lie between them and the header still reads as valid.
  for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
  // Eight bytes hold the signature alone, with no chunk after it.
  std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 8);
  // A header claiming a huge image.
  std::vector<std::uint8_t> huge = good;
  // Byte 16 is the highest byte of the big-endian width, so the claimed width rises from 2 to over
  // two billion.
  huge[16] = 0x7F;
  const std::vector<std::vector<std::uint8_t>> cases = {
      {}, {1, 2, 3}, headerOnly, truncated, corrupt, huge, std::vector<std::uint8_t>(100, 0x89)};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(tex->LoadImage(cases[i]));
    // Size and pixel are checked after every refusal, since all cases share one texture and a
    // partial load would carry into the next.
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(Color32(tex->GetPixel(0, 0)), Color32(255, 0, 0, 255));
  }
  std::string error;
  EXPECT_FALSE(png::Decode(std::vector<std::uint8_t>{1, 2}, &error).has_value());
  EXPECT_FALSE(error.empty());
}

TEST_F(TextureTest, SharedTexturesAndPngResources) {
  auto white = Texture2D::whiteTexture();
  EXPECT_EQ(white->width(), 4);
  EXPECT_EQ(Color32(white->GetPixel(3, 3)), Color32(255, 255, 255, 255));
  // Repeated calls give the same object, so a change to it would reach every user.
  EXPECT_EQ(Texture2D::whiteTexture(), white);
  EXPECT_EQ(Color32(Texture2D::blackTexture()->GetPixel(0, 0)), Color32(0, 0, 0, 255));

  const auto dir = std::filesystem::temp_directory_path() / "ludomat_texture_resources";
  std::filesystem::create_directories(dir);
  auto tex = Texture2D::Create(2, 1);
  tex->SetPixel(1, 0, Color::blue());
  const auto bytes = tex->EncodeToPNG();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir / "icon.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir / "broken.png") << "not a png";
  Resources::setRoot(dir.string());
  auto loaded = Resources::Load<Texture2D>("icon");
  ASSERT_TRUE(loaded.exists());
  EXPECT_EQ(loaded->name(), "icon");
  EXPECT_EQ(Color32(loaded->GetPixel(1, 0)), Color32(0, 0, 255, 255));
  // The file is found by its name, but its bytes do not decode, and the load gives an empty
  // reference instead of throwing.
  EXPECT_FALSE(Resources::Load<Texture2D>("broken").exists());
  std::filesystem::remove_all(dir);
}

}  // namespace
