/*
 * Implements the longer float helpers: movement and interpolation of angles, damped motion,
 * logarithm to a chosen base, sRGB conversion and gradient noise. The angle routines reduce a
 * difference to the shorter arc before they interpolate or step, so their results can lie outside
 * 0..360. Damped motion keeps no state here: the caller holds the velocity and passes it back by
 * reference on the next step. The one mutable global is the frame-interval callback, read by the
 * damping overloads that take no interval. Noise depends only on its coordinates and a constant
 * table.
 */
#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

Mathf::DeltaTimeSource gDeltaTimeSource = nullptr;

// A fixed permutation of 0..255 (Fisher-Yates driven by a 64-bit LCG with a constant seed),
// repeated once so that lookups need no wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::uint64_t state = 0x4C55444F4D415431ull;
  // Each j is drawn from 0..i, so every step only swaps entries and p stays a permutation.
  for (int i = 255; i > 0; --i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The high bits are used because the low bits of a power-of-two LCG repeat with short periods.
    const int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
    const std::uint8_t t = p[static_cast<std::size_t>(i)];
    p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(j)];
    p[static_cast<std::size_t>(j)] = t;
  }
  std::array<std::uint8_t, 512> twice{};
  for (std::size_t i = 0; i < 512; ++i) twice[i] = p[i & 255];
  return twice;
}

constexpr std::array<std::uint8_t, 512> kPermutation = MakePermutation();

// Quintic ease with zero first and second derivatives at 0 and 1, so neighbouring noise cells join
// without visible creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Gradient dot product with the twelve edge directions of a cube in the z = 0 plane.
double Gradient(int hash, double x, double y) {
  // Only the low four bits count. For example 1 gives -x + y, 6 gives x and 13 gives -y.
  const int h = hash & 15;
  const double u = h < 8 ? x : y;
  const double v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
  return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -v : v);
}

// Lattice cell index modulo 256, defined for any finite coordinate.
int Cell(double floored) {
  double m = std::fmod(floored, 256.0);  // exact, in (-256, 256)
  // fmod keeps the sign of its input, so cell -1 becomes 255 and the pattern continues across
  // zero.
  if (m < 0.0) m += 256.0;
  return static_cast<int>(m) & 255;
}

}  // namespace

void Mathf::SetDeltaTimeSource(DeltaTimeSource source) { gDeltaTimeSource = source; }

float Mathf::DefaultDeltaTime() { return gDeltaTimeSource != nullptr ? gDeltaTimeSource() : 0.0f; }

// From 350 to 10 the wrapped difference is 20, so t = 0.5 returns 360; the result is not wrapped
// back.
float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach the target is returned exactly as given: 350 towards 10 with a step of 30 gives
  // 10, while a step of 5 gives 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // The lower bound keeps omega finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x); it is 1 for a zero interval, which leaves the position in
  // place.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float originalTarget = target;
  // Limits the distance the spring sees, and with it the speed. From 0 to 100 with maxSpeed 10 and
  // smoothTime 1, change is -10 and the working target becomes 10; originalTarget keeps 100 for
  // the arrival test.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  // Must be computed from the incoming velocity, before the next line replaces it.
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Arrived or overshot: stop on the target. (The velocity is zero then; computing it as
  // (output - target) / deltaTime would give NaN for a zero frame interval.)
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, DefaultDeltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  // Moves the target to the equivalent angle nearest current, so 350 towards 10 aims at 370 and
  // the linear version takes the short way.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed) {
  return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, DefaultDeltaTime());
}

float Mathf::Log(float f, float p) {
  const double a = f, base = p;
  if (std::isnan(a)) return f;
  if (std::isnan(base)) return p;
  if (base == 1.0) return std::numeric_limits<float>::quiet_NaN();
  // An input of 1 is let through for these bases, because 0 divided by an infinite logarithm is
  // zero.
  if (a != 1.0 && (base == 0.0 || base == std::numeric_limits<double>::infinity())) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(std::log(a) / std::log(base));
}

float Mathf::GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  if (value < 1.0f) return static_cast<float>(std::pow((value + 0.055) / 1.055, 2.4));
  // From 1 upwards a plain 2.2 power replaces the sRGB segment; both give 1 at 1.
  // LinearToGammaSpace switches at the same point.
  return static_cast<float>(std::pow(static_cast<double>(value), 2.2));
}

float Mathf::LinearToGammaSpace(float value) {
  if (value <= 0.0f) return 0.0f;
  if (value <= 0.0031308f) return 12.92f * value;
  if (value < 1.0f) return static_cast<float>(1.055 * std::pow(static_cast<double>(value), 1.0 / 2.4) - 0.055);
  return static_cast<float>(std::pow(static_cast<double>(value), 1.0 / 2.2));
}

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const double fx = std::floor(static_cast<double>(x));
  const double fy = std::floor(static_cast<double>(y));
  const int xi = Cell(fx);
  const int yi = Cell(fy);
  const double rx = static_cast<double>(x) - fx;
  const double ry = static_cast<double>(y) - fy;
  const double u = Fade(rx);
  const double v = Fade(ry);
  const auto& p = kPermutation;
  // Both terms are at most 255, so a + 1 and b + 1 reach at most 511, the last entry of the
  // doubled table.
  const int a = p[static_cast<std::size_t>(xi)] + yi;
  const int b = p[static_cast<std::size_t>(xi + 1)] + yi;
  // Each corner's gradient is dotted with the offset from that corner to the point, hence the -1
  // terms for the right and upper corners.
  const double g00 = Gradient(p[static_cast<std::size_t>(a)], rx, ry);
  const double g10 = Gradient(p[static_cast<std::size_t>(b)], rx - 1.0, ry);
  const double g01 = Gradient(p[static_cast<std::size_t>(a + 1)], rx, ry - 1.0);
  const double g11 = Gradient(p[static_cast<std::size_t>(b + 1)], rx - 1.0, ry - 1.0);
  const double bottom = g00 + u * (g10 - g00);
  const double top = g01 + u * (g11 - g01);
  const double n = bottom + v * (top - bottom);
  // Maps the signed noise to 0..1; the clamp absorbs any excess at the ends.
  return Clamp01(static_cast<float>((n + 1.0) * 0.5));
}

}  // namespace engine
