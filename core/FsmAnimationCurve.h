#pragma once
// FsmAnimationCurve: an action parameter wrapping one engine animation curve, which the
// curve-driven actions evaluate. The action store copies it element by element (a new
// record whose curve takes the source curve's keys and wrap modes); it has no copy
// constructor of its own. The type service knows the record only while the engine module
// registers its curve class (UnityEngine.AnimationCurve), the type of its one field.

#include "engine/math/AnimationCurve.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class FsmAnimationCurve : public engine::rt::Object {
 public:
  // Registered field. A new curve has no keys.
  engine::AnimationCurve curve;

  FsmAnimationCurve() = default;
  FsmAnimationCurve(const FsmAnimationCurve&) = delete;
  FsmAnimationCurve& operator=(const FsmAnimationCurve&) = delete;
};

}  // namespace ludomat
