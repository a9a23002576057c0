#pragma once
// The engine's float maths helpers. Results follow the engine's formulas (clamped Lerp,
// Repeat by floor, Sign(0) = 1, Round half to even); conversions to int never hit C++
// undefined behaviour: NaN gives 0 and out-of-range values saturate.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

class Mathf {
 public:
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = 0.0174532924f;
  static constexpr float Rad2Deg = 57.29578f;
  // The smallest positive float (a denormal), 1.401298e-45.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  // Float to int by truncation towards zero; NaN gives 0, values beyond the int range
  // saturate to its ends.
  static constexpr std::int32_t SaturatingToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
  }

  static constexpr float Abs(float f) { return f < 0.0f ? -f : (f == 0.0f ? 0.0f : f); }
  static constexpr std::int32_t Abs(std::int32_t v) {
    // The int minimum has no positive counterpart; it stays as it is (two's complement).
    return v < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
  }
  // -1 for negative values, 1 otherwise (zero and NaN included).
  static constexpr float Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
  static constexpr std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
  // Over a list; 0 for an empty one.
  static constexpr float Min(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float m = values[0];
    for (float v : values) if (v < m) m = v;
    return m;
  }
  static constexpr float Max(std::span<const float> values) {
    if (values.empty()) return 0.0f;
    float m = values[0];
    for (float v : values) if (v > m) m = v;
    return m;
  }
  static constexpr std::int32_t Min(std::span<const std::int32_t> values) {
    if (values.empty()) return 0;
    std::int32_t m = values[0];
    for (std::int32_t v : values) if (v < m) m = v;
    return m;
  }
  static constexpr std::int32_t Max(std::span<const std::int32_t> values) {
    if (values.empty()) return 0;
    std::int32_t m = values[0];
    for (std::int32_t v : values) if (v > m) m = v;
    return m;
  }
  static constexpr float Min(std::initializer_list<float> v) { return Min(std::span<const float>(v.begin(), v.size())); }
  static constexpr float Max(std::initializer_list<float> v) { return Max(std::span<const float>(v.begin(), v.size())); }
  static constexpr std::int32_t Min(std::initializer_list<std::int32_t> v) {
    return Min(std::span<const std::int32_t>(v.begin(), v.size()));
  }
  static constexpr std::int32_t Max(std::initializer_list<std::int32_t> v) {
    return Max(std::span<const std::int32_t>(v.begin(), v.size()));
  }

  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    return value < min ? min : (value > max ? max : value);
  }
  static constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where `value` lies between a and b, clamped to 0..1; 0 when a equals b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // Lerp in degrees along the shorter way round.
  static float LerpAngle(float a, float b, float t);
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Hermite ease between `from` and `to`; `t` clamped.
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Critically damped spring towards `target`, never overshooting it. Without `deltaTime`
  // the installed frame interval is used.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed = Infinity);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                               float maxSpeed = Infinity);

  // The frame interval used by the SmoothDamp overloads without an explicit `deltaTime`.
  // The player installs its Time::deltaTime here; before that (and after a null) it is 0.
  using DeltaTimeSource = float (*)();
  static void SetDeltaTimeSource(DeltaTimeSource source);
  static float DefaultDeltaTime();

  // |b - a| < max(1e-6 * max(|a|, |b|), Epsilon * 8).
  static constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  }
  // `t` wrapped into 0..length (floor-based, so negatives wrap up from length).
  static float Repeat(float t, float length) {
    return Clamp(t - static_cast<float>(std::floor(static_cast<double>(t / length))) * length, 0.0f, length);
  }
  // `t` bounced between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  // Shortest difference from `current` to `target` in degrees, -180..180.
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  static float Floor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }
  static float Ceil(float f) { return static_cast<float>(std::ceil(static_cast<double>(f))); }
  // Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
  static float Round(float f) { return static_cast<float>(RoundHalfEven(static_cast<double>(f))); }
  static std::int32_t FloorToInt(float f) { return SaturatingToInt(Floor(f)); }
  static std::int32_t CeilToInt(float f) { return SaturatingToInt(Ceil(f)); }
  static std::int32_t RoundToInt(float f) { return SaturatingToInt(Round(f)); }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p))); }
  static float Exp(float power) { return static_cast<float>(std::exp(static_cast<double>(power))); }
  static float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
  // Logarithm in base `p`, with the runtime's special cases (base 1, 0 or +infinity gives NaN).
  static float Log(float f, float p);
  static float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }
  static float Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
  static float Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
  static float Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
  static float Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
  static float Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
  static float Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
  static float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
  }

  // True for 1, 2, 4, ...; false for 0 and negatives.
  static constexpr bool IsPowerOfTwo(std::int32_t value) {
    return value > 0 && (value & (value - 1)) == 0;
  }
  // Smallest power of two not below `value`; 0 for values of 0 or less and beyond 2^30
  // (no such int exists).
  static constexpr std::int32_t NextPowerOfTwo(std::int32_t value) {
    if (value <= 0 || value > (1 << 30)) return 0;
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
    return static_cast<std::int32_t>(v + 1u);
  }
  // Nearest power of two (ties go up); 0 for values of 0 or less, 2^30 beyond it.
  static constexpr std::int32_t ClosestPowerOfTwo(std::int32_t value) {
    if (value <= 0) return 0;
    if (value >= (1 << 30)) return 1 << 30;
    const std::int32_t next = NextPowerOfTwo(value);
    const std::int32_t prev = next >> 1;
    return value - prev < next - value ? prev : next;
  }

  // sRGB transfer curves.
  static float GammaToLinearSpace(float value);
  static float LinearToGammaSpace(float value);

  // Gradient noise at (x, y): smooth, deterministic, in 0..1; lattice points give 0.5.
  static float PerlinNoise(float x, float y);

 private:
  static double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double fraction = v - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
  }
};

}  // namespace engine
