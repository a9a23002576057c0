#pragma once
// RGBA colour with byte components, as the engine's. Converts implicitly to and from
// Color: to Color by dividing by 255; from Color by clamping to 0..1, scaling by 255 and
// truncating (NaN gives 0).

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color32(const Color& c)  // NOLINT(google-explicit-constructor)
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  constexpr operator Color() const {  // NOLINT(google-explicit-constructor)
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // `t` clamped to 0..1; each component truncated.
  static constexpr Color32 Lerp(const Color32& x, const Color32& y, float t) {
    return LerpUnclamped(x, y, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
  // Components outside 0..255 wrap to a byte, as the engine's cast does.
  static constexpr Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
  }

  // Float component to byte: clamp to 0..1, times 255, truncated; NaN gives 0.
  static constexpr std::uint8_t ToByte(float f) {
    const float c = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(c * 255.0f);
  }

  friend constexpr bool operator==(const Color32&, const Color32&) = default;

 private:
  static constexpr std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    // Truncate towards zero, then keep the low byte; NaN and far values give 0.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & 0xFFu);
  }
};

}  // namespace engine
