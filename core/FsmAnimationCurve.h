#pragma once
// FsmAnimationCurve: an action parameter wrapping one engine animation curve, which the
// curve-driven actions evaluate, or holding no curve (the curve-driven actions then do
// nothing). A new record holds an empty curve. "No curve" is kept by the record object
// (scene files write it as "curve": null); the store's byte and JSON forms keep only the
// keys and wrap modes, so a copy made through them holds an empty curve. The action store copies it element by element (a new
// record whose curve takes the source curve's keys and wrap modes); it has no copy
// constructor of its own. The type service knows the record only while the engine module
// registers its curve class (UnityEngine.AnimationCurve), the type of its one field.

#include <utility>

#include "engine/math/AnimationCurve.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class FsmAnimationCurve : public engine::rt::Object {
 public:
  // Registered field. A new curve has no keys. Empty while the record holds no curve.
  engine::AnimationCurve curve;

  FsmAnimationCurve() = default;

  bool HasCurve() const noexcept { return hasCurve_; }
  // Holds the curve.
  void SetCurve(engine::AnimationCurve value) {
    curve = std::move(value);
    hasCurve_ = true;
  }
  // Holds no curve.
  void ClearCurve() {
    curve = engine::AnimationCurve();
    hasCurve_ = false;
  }
  FsmAnimationCurve(const FsmAnimationCurve&) = delete;
  FsmAnimationCurve& operator=(const FsmAnimationCurve&) = delete;

 private:
  bool hasCurve_ = true;
};

}  // namespace ludomat
