/*
 * Draws pseudo-random numbers from one process-wide state and shapes them into ranges, points and
 * rotations. Everything but the raw state calls goes through value, which uses up fed draws before
 * it advances the generator. InitState, Reset or setState has to supply a nonzero state first,
 * because all-zero words only produce zeros. Saving or restoring the state leaves the fed queue
 * alone.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

Random::State& Current() {
  static Random::State state;
  return state;
}

std::deque<float>& Fed() {
  static std::deque<float> fed;
  return fed;
}

constexpr std::uint32_t kSeedMultiplier = 1812433253u;

}  // namespace

void Random::InitState(std::int32_t seed) {
  State& s = Current();
  s.s0 = static_cast<std::uint32_t>(seed);
  // Unsigned arithmetic wraps modulo 2^32. The added 1 keeps seed 0 from yielding an all-zero
  // state: s1 becomes 1.
  s.s1 = s.s0 * kSeedMultiplier + 1u;
  s.s2 = s.s1 * kSeedMultiplier + 1u;
  s.s3 = s.s2 * kSeedMultiplier + 1u;
}

Random::State Random::state() { return Current(); }

void Random::setState(const State& state) { Current() = state; }

std::uint32_t Random::NextBits() {
  State& s = Current();
  std::uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

float Random::value() {
  auto& fed = Fed();
  if (!fed.empty()) {
    const float v = fed.front();
    fed.pop_front();
    return std::clamp(v, 0.0f, 1.0f);
  }
  // The low 23 bits divided by their own maximum, so 1 is reachable.
  return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  // Returns without drawing, so the sequence does not advance.
  if (min == max) return min;
  const std::int64_t lo = std::min(min, max);
  const std::int64_t span = static_cast<std::int64_t>(std::max(min, max)) - lo;
  // value() is in [0, 1]: the top end maps onto the last slot, so every slot is reachable
  // and none lies outside the range.
  std::int64_t step = static_cast<std::int64_t>(std::floor(static_cast<double>(value()) * static_cast<double>(span)));
  // For Range(0, 3), a value of 1 floors to 3 and is pulled back to 2.
  step = std::clamp<std::int64_t>(step, 0, span - 1);
  if (min < max) return static_cast<std::int32_t>(lo + step);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) - step);
}

Vector2 Random::insideUnitCircle() {
  const float angle = value() * 2.0f * Mathf::PI;
  // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the disc.
  const float radius = std::sqrt(value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::onUnitSphere() {
  const float z = Range(-1.0f, 1.0f);
  const float angle = value() * 2.0f * Mathf::PI;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
  // Uniform rotation from three draws (Shoemake).
  const float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
  // a and b have squares summing to 1, so the quaternion has unit length.
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

void Random::Feed(std::vector<float> values) {
  auto& fed = Fed();
  fed.insert(fed.end(), values.begin(), values.end());
}

std::size_t Random::FedRemaining() { return Fed().size(); }

void Random::Reset() {
  Fed().clear();
  InitState(0);
}

}  // namespace engine
