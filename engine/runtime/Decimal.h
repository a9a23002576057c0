#pragma once
// engine::rt::Decimal: the runtime's 128-bit decimal (System.Decimal) as its four words:
// the 96-bit unsigned integer part (lo, mid, hi) and the flags (the scale, 0 to 28, in
// bits 16 to 23; the sign in bit 31; every other bit 0). The value is
// (-1)^sign * integer / 10^scale.

#include <cstdint>

namespace engine::rt {

struct Decimal {
  std::uint32_t lo = 0;
  std::uint32_t mid = 0;
  std::uint32_t hi = 0;
  std::uint32_t flags = 0;

  static constexpr std::uint32_t kSignBit = 0x80000000u;
  static constexpr std::uint32_t kScaleMask = 0x00FF0000u;
  static constexpr int kMaxScale = 28;

  // A 64-bit integer divided by 10^scale (scale clamped to 0..28).
  static constexpr Decimal FromInt64(std::int64_t value, int scale = 0) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int s = scale < 0 ? 0 : (scale > kMaxScale ? kMaxScale : scale);
    return {static_cast<std::uint32_t>(magnitude), static_cast<std::uint32_t>(magnitude >> 32), 0,
            (negative ? kSignBit : 0u) | (static_cast<std::uint32_t>(s) << 16)};
  }
  constexpr int scale() const { return static_cast<int>((flags & kScaleMask) >> 16); }
  constexpr bool negative() const { return (flags & kSignBit) != 0; }
  // Whether the flags word is one the runtime accepts.
  constexpr bool IsValid() const { return (flags & ~(kSignBit | kScaleMask)) == 0 && scale() <= kMaxScale; }

  friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
};

}  // namespace engine::rt
