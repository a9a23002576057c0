/*
 * Hashes text by mixing the two bytes of each UTF-16 unit into 32 bits.
 */
#include "hosting/StableHash.h"

#include <string>

#include "engine/runtime/Text.h"

namespace ludomat {

std::int32_t GetStableHash(std::string_view text) {
  const std::u16string units = engine::rt::ToUtf16(text);
  // Unsigned, so overflow wraps by definition.
  std::uint32_t h = 0;
  const auto mix = [&h](std::uint32_t byte) {
    h += byte;
    h += h << 10;
    h ^= h >> 6;
  };
  // Each code unit as two bytes, low byte first.
  for (const char16_t unit : units) {
    mix(static_cast<std::uint32_t>(unit) & 0xFFu);
    mix(static_cast<std::uint32_t>(unit) >> 8);
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  // The remainder is at most 99999999, which fits a signed 32-bit integer.
  return static_cast<std::int32_t>(h % 100000000u);
}

}  // namespace ludomat
