#pragma once
// Vector2 and Vector3 actions: read, set, combine, filter and animate the machine's vector
// variables with the engine's vector arithmetic. Most come in pairs; a pair that differs
// only in its vector kind is one template over the kind (FsmVector2 or FsmVector3),
// registered under both names.
//
// Actions with an every-frame flag work on entry and finish unless it is set, then repeat
// at every update. Per second scales the amount by the frame time. The filters, the
// interpolations, the move and the rotations keep working state that every entry sets
// again. Nothing allocates per frame. Parameters start at their reset values where those
// are not empty (optional ones as None, since the rebuild makes a missing parameter a
// given one holding 0), as a scene file's readable action starts from them.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

enum class InterpolationType : std::int32_t;

enum class Vector2Operation : std::int32_t {
  DotProduct = 0,
  Distance = 1,
  Angle = 2,
  Add = 3,
  Subtract = 4,
  Multiply = 5,
  Divide = 6,
  Min = 7,
  Max = 8,
};

enum class Vector3Operation : std::int32_t {
  DotProduct = 0,
  Cross = 1,
  Distance = 2,
  Angle = 3,
  Project = 4,
  Reflect = 5,
  Add = 6,
  Subtract = 7,
  Multiply = 8,
  Divide = 9,
  Min = 10,
  Max = 11,
};

// ---- reading and setting ------------------------------------------------------------------

// Nothing when the vector or the stored length is absent.
class GetVector2Length final : public EveryFrameAction<GetVector2Length> {
 public:
  Var<FsmVector2> vector;
  Var<FsmFloat> storedLength;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Works once at entry and finishes.
class GetVectorLength final : public FsmStateAction {
 public:
  Var<FsmVector3> vector;
  Var<FsmFloat> storedLength;
  void Reset() override;
  void OnEnter() override;
};

class GetVector2XY final : public EveryFrameAction<GetVector2XY> {
 public:
  Var<FsmVector2> vector;
  Var<FsmFloat> storedX;
  Var<FsmFloat> storedY;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class GetVector3XYZ final : public EveryFrameAction<GetVector3XYZ> {
 public:
  Var<FsmVector3> vector;
  Var<FsmFloat> storedX;
  Var<FsmFloat> storedY;
  Var<FsmFloat> storedZ;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// v := value.
template <class V>
class VectorSetValue final : public EveryFrameAction<VectorSetValue<V>> {
 public:
  Var<V> vectorVariable;
  Var<V> value;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using SetVector2Value = VectorSetValue<FsmVector2>;
using SetVector3Value = VectorSetValue<FsmVector3>;

// From v (or the vector value when given), each given axis replacing its component.
class SetVector2XY final : public EveryFrameAction<SetVector2XY> {
 public:
  Var<FsmVector2> vector2Variable;
  Var<FsmVector2> vectorValue = NoneVar<FsmVector2>();
  Var<FsmFloat> x = NoneVar<FsmFloat>();
  Var<FsmFloat> y = NoneVar<FsmFloat>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class SetVector3XYZ final : public EveryFrameAction<SetVector3XYZ> {
 public:
  Var<FsmVector3> vector3Variable;
  Var<FsmVector3> vectorValue = NoneVar<FsmVector3>();
  Var<FsmFloat> x = NoneVar<FsmFloat>();
  Var<FsmFloat> y = NoneVar<FsmFloat>();
  Var<FsmFloat> z = NoneVar<FsmFloat>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// ---- arithmetic ---------------------------------------------------------------------------

template <class V>
class VectorAdd final : public EveryFrameAction<VectorAdd<V>> {
 public:
  Var<V> vectorVariable;
  Var<V> addVector = NoneVar<V>();
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void DoWork();
};
using Vector2Add = VectorAdd<FsmVector2>;
using Vector3Add = VectorAdd<FsmVector3>;

class Vector2AddXY final : public EveryFrameAction<Vector2AddXY> {
 public:
  Var<FsmVector2> vector2Variable;
  Var<FsmFloat> addX;
  Var<FsmFloat> addY;
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void DoWork();
};

class Vector3AddXYZ final : public EveryFrameAction<Vector3AddXYZ> {
 public:
  Var<FsmVector3> vector3Variable;
  Var<FsmFloat> addX;
  Var<FsmFloat> addY;
  Var<FsmFloat> addZ;
  bool everyFrame = false;
  bool perSecond = false;
  void Reset() override;
  void DoWork();
};

template <class V>
class VectorSubtract final : public EveryFrameAction<VectorSubtract<V>> {
 public:
  Var<V> vectorVariable;
  Var<V> subtractVector = NoneVar<V>();
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using Vector2Subtract = VectorSubtract<FsmVector2>;
using Vector3Subtract = VectorSubtract<FsmVector3>;

template <class V>
class VectorMultiplyByFloat final : public EveryFrameAction<VectorMultiplyByFloat<V>> {
 public:
  Var<V> vectorVariable;
  Var<FsmFloat> factor = 1.0f;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using Vector2MultiplyByFloat = VectorMultiplyByFloat<FsmVector2>;
using Vector3MultiplyByFloat = VectorMultiplyByFloat<FsmVector3>;

template <class V>
class VectorInvert final : public EveryFrameAction<VectorInvert<V>> {
 public:
  Var<V> vectorVariable;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using Vector2Invert = VectorInvert<FsmVector2>;
using Vector3Invert = VectorInvert<FsmVector3>;

// The unit vector; the zero vector for a length of 0.00001 or less.
template <class V>
class VectorNormalize final : public EveryFrameAction<VectorNormalize<V>> {
 public:
  Var<V> vectorVariable;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using Vector2Normalize = VectorNormalize<FsmVector2>;
using Vector3Normalize = VectorNormalize<FsmVector3>;

template <class V>
class VectorClampMagnitude final : public EveryFrameAction<VectorClampMagnitude<V>> {
 public:
  Var<V> vectorVariable;
  Var<FsmFloat> maxLength;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};
using Vector2ClampMagnitude = VectorClampMagnitude<FsmVector2>;
using Vector3ClampMagnitude = VectorClampMagnitude<FsmVector3>;

// v := v * frame time. Every frame is on by default for the Vector2 form only.
template <class V>
class VectorPerSecond final : public EveryFrameAction<VectorPerSecond<V>> {
 public:
  Var<V> vectorVariable;
  bool everyFrame = std::is_same_v<V, FsmVector2>;
  void Reset() override;
  void DoWork();
};
using Vector2PerSecond = VectorPerSecond<FsmVector2>;
using Vector3PerSecond = VectorPerSecond<FsmVector3>;

// The engine's Lerp (amount clamped to 0..1).
template <class V>
class VectorLerp final : public EveryFrameAction<VectorLerp<V>> {
 public:
  Var<V> from = NoneVar<V>();
  Var<V> to = NoneVar<V>();
  Var<FsmFloat> amount;
  Var<V> storedResult;
  bool everyFrame = true;
  void Reset() override;
  void DoWork();
};
using Vector2Lerp = VectorLerp<FsmVector2>;
using Vector3Lerp = VectorLerp<FsmVector3>;

// A float result goes to the float store, a vector result to the vector store.
class Vector2Operator final : public EveryFrameAction<Vector2Operator> {
 public:
  Var<FsmVector2> firstVector;
  Var<FsmVector2> secondVector;
  Vector2Operation operation = Vector2Operation::Add;
  Var<FsmVector2> storedVectorResult;
  Var<FsmFloat> storedFloatResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class Vector3Operator final : public EveryFrameAction<Vector3Operator> {
 public:
  Var<FsmVector3> firstVector;
  Var<FsmVector3> secondVector;
  Vector3Operation operation = Vector3Operation::Add;
  Var<FsmVector3> storedVectorResult;
  Var<FsmFloat> storedFloatResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// ---- random choice ------------------------------------------------------------------------

// A weighted pick; an index past the vector list (a longer weight list) picks nothing.
template <class V>
class SelectRandomVector final : public FsmStateAction {
 public:
  std::vector<Var<V>> vectors;
  std::vector<Var<FsmFloat>> weights;
  Var<V> storedVector;
  void Reset() override;
  void OnEnter() override;
};
using SelectRandomVector2 = SelectRandomVector<FsmVector2>;
using SelectRandomVector3 = SelectRandomVector<FsmVector3>;

// ---- filters ------------------------------------------------------------------------------

// Per component: filtered := filtered * (1 - k) + v * k; then v := filtered. Never finishes.
template <class V>
class VectorLowPassFilter final : public FsmStateAction {
 public:
  Var<V> vectorVariable;
  Var<FsmFloat> filteringFactor = 0.1f;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  decltype(V::Value) filtered_{};
};
using Vector2LowPassFilter = VectorLowPassFilter<FsmVector2>;
using Vector3LowPassFilter = VectorLowPassFilter<FsmVector3>;

// Per component: filtered := v - (filtered * (1 - k) + v * k); then v := filtered.
template <class V>
class VectorHighPassFilter final : public FsmStateAction {
 public:
  Var<V> vectorVariable;
  Var<FsmFloat> filteringFactor = 0.1f;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  decltype(V::Value) filtered_{};
};
using Vector2HighPassFilter = VectorHighPassFilter<FsmVector2>;
using Vector3HighPassFilter = VectorHighPassFilter<FsmVector3>;

// ---- over time ----------------------------------------------------------------------------

// From `from` to `to` over `time`; finishes (with its event) at the update at
// which the fraction reaches 1.
template <class V>
class VectorInterpolate final : public FsmStateAction {
 public:
  InterpolationType mode{};
  Var<V> from = NoneVar<V>();
  Var<V> to = NoneVar<V>();
  Var<FsmFloat> time = 1.0f;
  Var<V> storedResult;
  std::shared_ptr<FsmEvent> finishEvent;
  bool realTime = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  float startTime_ = 0.0f;
  float currentTime_ = 0.0f;
};
using Vector2Interpolate = VectorInterpolate<FsmVector2>;
using Vector3Interpolate = VectorInterpolate<FsmVector3>;

// Moves the source at most maximumSpeed per second; finishes (with its event) once it is
// closer to the target than the finish distance.
class Vector2MoveTowards final : public FsmStateAction {
 public:
  Var<FsmVector2> source;
  Var<FsmVector2> target;
  Var<FsmFloat> maximumSpeed = 10.0f;
  Var<FsmFloat> finishDistance = 1.0f;
  std::shared_ptr<FsmEvent> finishEvent;
  void Reset() override;
  void OnUpdate() override;
};

// Turns the current direction towards the target read at entry, rotationSpeed degrees a
// second. Never finishes.
class Vector2RotateTowards final : public FsmStateAction {
 public:
  Var<FsmVector2> currentDirection = NoneVar<FsmVector2>();
  Var<FsmVector2> targetDirection = NoneVar<FsmVector2>();
  Var<FsmFloat> rotationSpeed = 360.0f;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  engine::Vector3 current_;
  engine::Vector3 target_;
};

class Vector3RotateTowards final : public FsmStateAction {
 public:
  Var<FsmVector3> currentDirection = NoneVar<FsmVector3>();
  Var<FsmVector3> targetDirection = NoneVar<FsmVector3>();
  Var<FsmFloat> rotationSpeed = 360.0f;
  Var<FsmFloat> maximumMagnitudeChange = 1.0f;
  void Reset() override;
  void OnUpdate() override;
};

// Registers the family's enumerations and actions (Ludomat.Actions.GetVector2Length ...).
void RegisterVectorActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
