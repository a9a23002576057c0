// Fuzz harness over the PNG reader of textures and resources (png::Decode): any bytes.
// Decoding either gives an image whose pixel data fits its size, or none with a reason;
// an image that decoded encodes and decodes again to the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto image = engine::png::Decode(std::span<const std::uint8_t>(data, size), &error);
  if (!image) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (image->width <= 0 || image->height <= 0 ||
      image->rgba.size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
    std::abort();
  const auto again = engine::png::Decode(engine::png::Encode(*image));
  if (!again || again->width != image->width || again->height != image->height || again->rgba != image->rgba)
    std::abort();
  return 0;
}
