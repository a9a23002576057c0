/*
 * Converts between 8-bit RGBA buffers and PNG bytes in memory with libpng's simplified API; the
 * file functions add only reading and writing around that. Decode works in stages, signature,
 * header, size limits, then pixels, so that the pixel buffer is made only for a header that passed
 * the checks. Failure comes back as an empty vector or no value, never as an exception from
 * libpng.
 */
#include "engine/render/Png.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/runtime/AtomicFile.h"

namespace engine::png {

std::vector<std::uint8_t> Encode(const Image& image, bool withAlpha) {
  // The sign tests come first because a negative side would wrap to a huge number in the cast. The
  // buffer must match exactly: 2 x 3 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return {};
  std::vector<std::uint8_t> source;
  const void* pixels = image.rgba.data();
  if (!withAlpha) {
    source.reserve(image.rgba.size() / 4 * 3);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) source.insert(source.end(), &image.rgba[i], &image.rgba[i + 3]);
    pixels = source.data();
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call does the writing. Row
  // stride 0 means tightly packed rows.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, pixels, 0, nullptr)) {
    png_image_free(&img);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, pixels, 0, nullptr)) {
    png_image_free(&img);
    return {};
  }
  // The second call leaves the number of bytes written in `size`.
  out.resize(size);
  return out;
}

std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [&](png_image* img, const char* fallback) -> std::optional<Image> {
    if (error) *error = (img && img->message[0]) ? img->message : fallback;
    if (img) png_image_free(img);
    return std::nullopt;
  };
  // The length test must come first, as png_sig_cmp reads eight bytes.
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail(nullptr, "not a PNG file");
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return fail(&img, "unreadable PNG header");
  // Refuse absurd sizes before allocating (a hostile header may claim gigapixels).
  constexpr png_uint_32 kMaxSide = 16384;
  if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide)
    return fail(&img, "PNG size out of range");
  // Deflate packs at most 1032 bytes into one and a pixel takes at least one bit: a
  // header claiming more pixels than the file can hold is refused before the pixel
  // buffer is made.
  if (static_cast<std::uint64_t>(img.width) * img.height > std::uint64_t{8} * 1032 * bytes.size())
    return fail(&img, "PNG size out of range for its data");
  // Must precede PNG_IMAGE_SIZE, which derives the byte count from the format: 4 bytes per pixel
  // here.
  img.format = PNG_FORMAT_RGBA;
  Image out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return fail(&img, "corrupt PNG data");
  // A warning alone does not set this bit, so such an image is still accepted.
  if (img.warning_or_error & PNG_IMAGE_ERROR) return fail(&img, "corrupt PNG data");
  png_image_free(&img);
  return out;
}

bool WriteFile(const std::string& path, const Image& image, std::string* error) {
  const auto bytes = Encode(image);
  if (bytes.empty()) {
    if (error) *error = "image cannot be encoded";
    return false;
  }
  return rt::WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

std::optional<Image> ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  // An empty file gives no bytes, which Decode refuses as not a PNG.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes, error);
}

}  // namespace engine::png
