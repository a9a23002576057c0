#pragma once
// Random: the engine's process-wide random numbers. A xorshift128 generator seeded with
// InitState; Engine::Reset seeds it with 0, so runs with the same inputs draw the same
// numbers. Tests can also feed exact draws: each fed value in [0, 1] is used once, in
// order, as the next `value`, before the generator takes over again.

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
 public:
  struct State {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  Random() = delete;

  static void InitState(std::int32_t seed);
  static State state();
  static void setState(const State& state);

  // A float in [0, 1], both ends included.
  static float value();
  // A float in [min, max], both ends included (the ends may come in either order).
  static float Range(float min, float max);
  // An int in [min, max) for min < max; min when they are equal; (max, min] otherwise.
  static std::int32_t Range(std::int32_t min, std::int32_t max);
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();

  // Draws returned by the next calls of `value` (and everything built on it), in order.
  static void Feed(std::vector<float> values);
  // Fed draws not used yet.
  static std::size_t FedRemaining();
  // Seeds with 0 and drops fed draws.
  static void Reset();

 private:
  static std::uint32_t NextBits();
};

}  // namespace engine
