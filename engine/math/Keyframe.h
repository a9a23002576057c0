#pragma once
// One key of an AnimationCurve: a value at a time and the slopes (value per second) with
// which the curve arrives at it (inTangent) and leaves it (outTangent). An infinite tangent
// makes the segment a step that holds the left key's value.

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  // Editor tangent mode flags; kept and copied, not used by evaluation.
  int tangentMode = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace engine
