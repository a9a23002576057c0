#pragma once
// PNG encoding and decoding of 8-bit RGBA images through libpng.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::png {

// Rows from the top, 4 bytes (R, G, B, A) per pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Encodes as RGBA, or RGB when `withAlpha` is false. Empty on failure.
std::vector<std::uint8_t> Encode(const Image& image, bool withAlpha = true);
// Any PNG colour type and bit depth, converted to 8-bit RGBA. None for bytes that are
// not a complete, valid PNG, with the reason in `error` when given.
std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

bool WriteFile(const std::string& path, const Image& image, std::string* error = nullptr);
std::optional<Image> ReadFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine::png
