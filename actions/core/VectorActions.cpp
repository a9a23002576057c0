/*
 * Reads, sets, combines, filters and moves 2D and 3D vectors held in state-machine variables.
 * Templates over FsmVector2 or FsmVector3 cover what both kinds share, and separate classes cover
 * what depends on the number of components. A DoWork method holds the work of one run and comes
 * with an everyFrame flag; the filters, the interpolation and the towards actions work in
 * OnUpdate, some with state set up in OnEnter. Many actions change their variable in place, so
 * repeated runs build on their own last result. RegisterVectorActions publishes all of them, the
 * templates once for each kind.
 */
#include "actions/core/VectorActions.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "actions/core/MathActions.h"
#include "actions/foundation/CompareHelpers.h"
#include "core/FsmTime.h"
#include "engine/math/Mathf.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The engine vector type held by a variable type. decltype only looks at the member's declared
// type, so no variable object is needed.
template <class V>
using ValueType = decltype(V::Value);

// Selects the registered names and the one default that differ between the 2D and 3D versions of a
// template.
template <class V>
constexpr bool kIs2D = std::is_same_v<V, FsmVector2>;

// The engine's Lerp of the kind.
template <class T>
T LerpOf(const T& a, const T& b, float t) {
  // Calls the static Lerp of the argument type, so the templates need no branch for the kind. The
  // fraction is passed on unclamped.
  return T::Lerp(a, b, t);
}

// The smooth step of the interpolation actions, on a fraction clamped to 0..1.
float SmoothFraction(float f) {
  // The clamp is needed because the cubic turns back outside 0..1: at 1.5 it gives 6.75 - 6.75 =
  // 0, which would throw an overdue interpolation back to its start.
  f = engine::Mathf::Clamp01(f);
  // Gives 0 at 0, 0.5 at 0.5 and 1 at 1, flat at both ends. At 0.25 it is 0.1875 - 0.03125 =
  // 0.15625, behind the linear fraction.
  return 3.0f * f * f - 2.0f * f * f * f;
}

}  // namespace

// ---- reading and setting ------------------------------------------------------------------

void GetVector2Length::Reset() {
  vector.reset();
  storedLength.reset();
  everyFrame = false;
}
void GetVector2Length::DoWork() {
  // Both the source and the target are needed; if one is absent nothing is written. A vector (3,
  // 4) stores 5.
  if (!vector || !storedLength) return;
  storedLength->Value = vector->Value.magnitude();
}

void GetVectorLength::Reset() {
  vector.reset();
  storedLength.reset();
}
void GetVectorLength::OnEnter() {
  // Measures once on entry and finishes even when a parameter is absent, so the state is not held
  // up.
  if (vector && storedLength) storedLength->Value = vector->Value.magnitude();
  Finish();
}

void GetVector2XY::Reset() {
  vector.reset();
  storedX.reset();
  storedY.reset();
  everyFrame = false;
}
void GetVector2XY::DoWork() {
  if (!vector) return;
  // Each component has its own optional target, so one can be read without the others.
  if (storedX) storedX->Value = vector->Value.x;
  if (storedY) storedY->Value = vector->Value.y;
}

void GetVector3XYZ::Reset() {
  vector.reset();
  storedX.reset();
  storedY.reset();
  storedZ.reset();
  everyFrame = false;
}
void GetVector3XYZ::DoWork() {
  if (!vector) return;
  if (storedX) storedX->Value = vector->Value.x;
  if (storedY) storedY->Value = vector->Value.y;
  if (storedZ) storedZ->Value = vector->Value.z;
}

template <class V>
void VectorSetValue<V>::Reset() {
  vectorVariable.reset();
  value.reset();
  everyFrame = false;
}
template <class V>
void VectorSetValue<V>::DoWork() {
  // Copies the value over the variable as a whole; SetVector2XY and SetVector3XYZ are the ones
  // that change single components.
  SetResult(vectorVariable, ValueOf(value));
}

void SetVector2XY::Reset() {
  vector2Variable.reset();
  vectorValue.reset();
  // Components start as none rather than 0, so one that is not set keeps its value in DoWork
  // instead of being zeroed.
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetVector2XY::DoWork() {
  if (!vector2Variable) return;
  // Starts from vectorValue if given, otherwise from the variable's own value, and then lets x and
  // y override it. With the variable at (1, 2) and y = 5 the result is (1, 5); with vectorValue
  // (7, 8) as well it is (7, 5).
  engine::Vector2 v = Given(vectorValue) ? vectorValue->Value : vector2Variable->Value;
  if (Given(x)) v.x = x->Value;
  if (Given(y)) v.y = y->Value;
  // Written once after all overrides, so vectorValue may be the same variable as the target.
  vector2Variable->Value = v;
}

void SetVector3XYZ::Reset() {
  vector3Variable.reset();
  vectorValue.reset();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetVector3XYZ::DoWork() {
  if (!vector3Variable) return;
  // The same order as in SetVector2XY: whole vector first, then the single components, which win
  // over it.
  engine::Vector3 v = Given(vectorValue) ? vectorValue->Value : vector3Variable->Value;
  if (Given(x)) v.x = x->Value;
  if (Given(y)) v.y = y->Value;
  if (Given(z)) v.z = z->Value;
  vector3Variable->Value = v;
}

// ---- arithmetic ---------------------------------------------------------------------------

template <class V>
void VectorAdd<V>::Reset() {
  vectorVariable.reset();
  // No vector is chosen by default, unlike the component versions below, which start with zeros.
  addVector = NoneVar<V>();
  everyFrame = false;
  perSecond = false;
}
template <class V>
void VectorAdd<V>::DoWork() {
  const ValueType<V> add = ValueOf(addVector);
  // With perSecond the vector is a rate, scaled by the frame's duration: (10, 0) at 0.02 s adds
  // (0.2, 0). Without it the full vector is added at each run, so an every-frame sum depends on
  // the frame rate. A single run with perSecond adds only one frame's share.
  SetResult(vectorVariable, ValueOf(vectorVariable) + (perSecond ? add * engine::Time::deltaTime() : add));
}

void Vector2AddXY::Reset() {
  vector2Variable.reset();
  addX = 0.0f;
  addY = 0.0f;
  everyFrame = false;
  perSecond = false;
}
void Vector2AddXY::DoWork() {
  const engine::Vector2 add(ValueOf(addX), ValueOf(addY));
  // The components are put together first so that the per-second scaling applies to both alike.
  SetResult(vector2Variable, ValueOf(vector2Variable) + (perSecond ? add * engine::Time::deltaTime() : add));
}

void Vector3AddXYZ::Reset() {
  vector3Variable.reset();
  addX = 0.0f;
  addY = 0.0f;
  addZ = 0.0f;
  everyFrame = false;
  perSecond = false;
}
void Vector3AddXYZ::DoWork() {
  const engine::Vector3 add(ValueOf(addX), ValueOf(addY), ValueOf(addZ));
  // As in the 2D version, perSecond scales all components by the same frame time.
  SetResult(vector3Variable, ValueOf(vector3Variable) + (perSecond ? add * engine::Time::deltaTime() : add));
}

template <class V>
void VectorSubtract<V>::Reset() {
  vectorVariable.reset();
  subtractVector = NoneVar<V>();
  everyFrame = false;
}
template <class V>
void VectorSubtract<V>::DoWork() {
  // There is no per-second scaling here: when repeated, each run takes off the full vector.
  SetResult(vectorVariable, ValueOf(vectorVariable) - ValueOf(subtractVector));
}

template <class V>
void VectorMultiplyByFloat<V>::Reset() {
  vectorVariable.reset();
  // A factor of 1 leaves the variable as it is until another one is set.
  factor = 1.0f;
  everyFrame = false;
}
template <class V>
void VectorMultiplyByFloat<V>::DoWork() {
  // The product goes back into the variable, so repeated runs compound: a factor of 2 gives 8
  // times the start value after three runs.
  SetResult(vectorVariable, ValueOf(vectorVariable) * ValueOf(factor));
}

template <class V>
void VectorInvert<V>::Reset() {
  vectorVariable.reset();
  everyFrame = false;
}
template <class V>
void VectorInvert<V>::DoWork() {
  // Each run flips the sign again, so two runs in a row restore the vector: (1, -2) becomes (-1,
  // 2) and then (1, -2).
  SetResult(vectorVariable, ValueOf(vectorVariable) * -1.0f);
}

template <class V>
void VectorNormalize<V>::Reset() {
  vectorVariable.reset();
  everyFrame = false;
}
template <class V>
void VectorNormalize<V>::DoWork() {
  // Only the length changes, not the direction: (3, 4) becomes (0.6, 0.8). Repeating it matters
  // only when something else writes the variable in between.
  SetResult(vectorVariable, ValueOf(vectorVariable).normalized());
}

template <class V>
void VectorClampMagnitude<V>::Reset() {
  vectorVariable.reset();
  maxLength.reset();
  everyFrame = false;
}
template <class V>
void VectorClampMagnitude<V>::DoWork() {
  const ValueType<V> v = ValueOf(vectorVariable);
  const float max = ValueOf(maxLength);
  // Comparing squares avoids a square root for vectors that are short enough; those, and one
  // exactly at the limit, are not written at all. With a limit of 5, (6, 8) has 100 > 25 and
  // becomes (0.6, 0.8) * 5 = (3, 4).
  if (v.sqrMagnitude() > max * max) SetResult(vectorVariable, v.normalized() * max);
}

template <class V>
void VectorPerSecond<V>::Reset() {
  vectorVariable.reset();
  // The default depends on the kind: on for 2D, off for 3D. Making the two alike would change
  // newly reset actions of one kind.
  everyFrame = kIs2D<V>;
}
template <class V>
void VectorPerSecond<V>::DoWork() {
  // Turns a per-second vector into this frame's share, in place. Repeated runs need a fresh value
  // written in between, as they would scale the scaled one again: (10, 0) at 0.02 s gives (0.2,
  // 0), then (0.004, 0).
  SetResult(vectorVariable, ValueOf(vectorVariable) * engine::Time::deltaTime());
}

template <class V>
void VectorLerp<V>::Reset() {
  from = NoneVar<V>();
  to = NoneVar<V>();
  amount.reset();
  storedResult.reset();
  // On by default, unlike most actions here, so a changing amount is followed from frame to frame.
  everyFrame = true;
}
template <class V>
void VectorLerp<V>::DoWork() {
  // amount is a position between the ends and not a speed: from (2, 0) to (6, 0) at 0.25 gives (3,
  // 0). The inputs are read at each run and stay unchanged unless storedResult is one of them.
  SetResult(storedResult, LerpOf(ValueOf(from), ValueOf(to), ValueOf(amount)));
}

void Vector2Operator::Reset() {
  firstVector.reset();
  secondVector.reset();
  operation = Vector2Operation::Add;
  storedVectorResult.reset();
  storedFloatResult.reset();
  everyFrame = false;
}
void Vector2Operator::DoWork() {
  using engine::Vector2;
  // Both operands are copied before anything is stored, so a result variable may also be one of
  // the inputs.
  const Vector2 a = ValueOf(firstVector);
  const Vector2 b = ValueOf(secondVector);
  // Each operation writes only one of the two results: dot product, distance and angle go to the
  // float, the rest to the vector. The other result keeps what it held before.
  switch (operation) {
    case Vector2Operation::DotProduct: SetResult(storedFloatResult, Vector2::Dot(a, b)); break;
    case Vector2Operation::Distance: SetResult(storedFloatResult, Vector2::Distance(a, b)); break;
    case Vector2Operation::Angle: SetResult(storedFloatResult, Vector2::Angle(a, b)); break;
    case Vector2Operation::Add: SetResult(storedVectorResult, a + b); break;
    case Vector2Operation::Subtract: SetResult(storedVectorResult, a - b); break;
    // Multiplies component by component, which gives a vector: (2, 3) and (4, 5) give (8, 15),
    // where the dot product gives 23.
    case Vector2Operation::Multiply: SetResult(storedVectorResult, Vector2(a.x * b.x, a.y * b.y)); break;
    // A zero component in the divisor raises no error: the float division gives infinity there, or
    // NaN for 0 / 0.
    case Vector2Operation::Divide: SetResult(storedVectorResult, Vector2(a.x / b.x, a.y / b.y)); break;
    case Vector2Operation::Min: SetResult(storedVectorResult, Vector2::Min(a, b)); break;
    case Vector2Operation::Max: SetResult(storedVectorResult, Vector2::Max(a, b)); break;
  }
}

void Vector3Operator::Reset() {
  firstVector.reset();
  secondVector.reset();
  operation = Vector3Operation::Add;
  storedVectorResult.reset();
  storedFloatResult.reset();
  everyFrame = false;
}
void Vector3Operator::DoWork() {
  using engine::Vector3;
  // Copied for the same reason as in Vector2Operator: the result may overwrite an input.
  const Vector3 a = ValueOf(firstVector);
  const Vector3 b = ValueOf(secondVector);
  // As in 2D, one result is written and the other left alone; Cross, Project and Reflect are added
  // here and go to the vector result.
  switch (operation) {
    case Vector3Operation::DotProduct: SetResult(storedFloatResult, Vector3::Dot(a, b)); break;
    // The order of the operands matters: swapping them turns the result around.
    case Vector3Operation::Cross: SetResult(storedVectorResult, Vector3::Cross(a, b)); break;
    case Vector3Operation::Distance: SetResult(storedFloatResult, Vector3::Distance(a, b)); break;
    case Vector3Operation::Angle: SetResult(storedFloatResult, Vector3::Angle(a, b)); break;
    // Takes the first vector onto the direction of the second, so swapping the inputs changes the
    // result.
    case Vector3Operation::Project: SetResult(storedVectorResult, Vector3::Project(a, b)); break;
    case Vector3Operation::Reflect: SetResult(storedVectorResult, Vector3::Reflect(a, b)); break;
    case Vector3Operation::Add: SetResult(storedVectorResult, a + b); break;
    case Vector3Operation::Subtract: SetResult(storedVectorResult, a - b); break;
    // Scale works component by component, like the 2D multiplication written out above.
    case Vector3Operation::Multiply: SetResult(storedVectorResult, Vector3::Scale(a, b)); break;
    // Zero divisors behave as in 2D, each component on its own.
    case Vector3Operation::Divide: SetResult(storedVectorResult, Vector3(a.x / b.x, a.y / b.y, a.z / b.z)); break;
    case Vector3Operation::Min: SetResult(storedVectorResult, Vector3::Min(a, b)); break;
    case Vector3Operation::Max: SetResult(storedVectorResult, Vector3::Max(a, b)); break;
  }
}

// ---- random choice ------------------------------------------------------------------------

template <class V>
void SelectRandomVector<V>::Reset() {
  // Makes three empty entries, which the loop below fills one by one with a zero vector.
  vectors.assign(3, Var<V>());
  for (auto& entry : vectors) entry = ValueType<V>();
  weights.clear();
  // Equal weights, one for each of the three vectors, so the default pick favours none of them.
  for (int i = 0; i < 3; ++i) weights.emplace_back(1.0f);
  storedVector.reset();
}
template <class V>
void SelectRandomVector<V>::OnEnter() {
  if (!vectors.empty() && storedVector) {
    const int index = ActionUtil::GetRandomWeightedIndex(weights);
    // The index comes from weights, which can be longer than vectors. An index outside the list,
    // -1 included, leaves storedVector unchanged.
    if (index >= 0 && static_cast<std::size_t>(index) < vectors.size())
      storedVector->Value = ValueOf(vectors[static_cast<std::size_t>(index)]);
  }
  Finish();
}

// ---- filters ------------------------------------------------------------------------------

template <class V>
void VectorLowPassFilter<V>::Reset() {
  vectorVariable.reset();
  filteringFactor = 0.1f;
}
template <class V>
void VectorLowPassFilter<V>::OnEnter() {
  // Starts the filter at the current value, so the first update does not pull the variable up from
  // zero or from a value of an earlier entry. The action does not finish by itself and filters for
  // as long as it is updated.
  filtered_ = ValueOf(vectorVariable);
}
template <class V>
void VectorLowPassFilter<V>::OnUpdate() {
  const float k = ValueOf(filteringFactor);
  // Blends the last output with the new reading. With k = 0.1, a last output of 10 and a reading
  // of 20 it gives 9 + 2 = 11. A k of 1 passes the reading through, and a k of 0 holds the value
  // from the entry.
  filtered_ = filtered_ * (1.0f - k) + ValueOf(vectorVariable) * k;
  // The output replaces the reading in the same variable, so something else has to write new
  // readings there for the filter to have an effect.
  SetResult(vectorVariable, filtered_);
}

template <class V>
void VectorHighPassFilter<V>::Reset() {
  vectorVariable.reset();
  filteringFactor = 0.1f;
}
template <class V>
void VectorHighPassFilter<V>::OnEnter() {
  // The first update compares with this value, so a variable that has not changed since the entry
  // comes out as zero.
  filtered_ = ValueOf(vectorVariable);
}
template <class V>
void VectorHighPassFilter<V>::OnUpdate() {
  const float k = ValueOf(filteringFactor);
  const ValueType<V> v = ValueOf(vectorVariable);
  // Takes the blend of the last output and the reading away from the reading, so mostly the change
  // is left. With k = 0.1, filtered_ = 10 and a reading of 20 it gives 20 - (9 + 2) = 9. filtered_
  // then holds this output, not the blend.
  filtered_ = v - (filtered_ * (1.0f - k) + v * k);
  SetResult(vectorVariable, filtered_);
}

// ---- over time ----------------------------------------------------------------------------

template <class V>
void VectorInterpolate<V>::Reset() {
  mode = InterpolationType::Linear;
  from = NoneVar<V>();
  to = NoneVar<V>();
  time = 1.0f;
  storedResult.reset();
  finishEvent.reset();
  realTime = false;
}
template <class V>
void VectorInterpolate<V>::OnEnter() {
  // Noted whatever realTime says, because OnUpdate reads that flag each time and measures real
  // time from the entry.
  startTime_ = FsmClock::RealtimeSinceStartup();
  currentTime_ = 0.0f;
  // Without a result variable the action ends at once, and finishEvent is not sent.
  if (!storedResult) {
    Finish();
    return;
  }
  // Shows the start value already on entry, before the first update has moved it.
  storedResult->Value = ValueOf(from);
}
template <class V>
void VectorInterpolate<V>::OnUpdate() {
  // Real time is a difference of clock readings, while the other branch adds up frame times and so
  // follows whatever the engine's deltaTime reports.
  if (realTime) currentTime_ = FsmClock::RealtimeSinceStartup() - startTime_;
  else currentTime_ += engine::Time::deltaTime();
  // A time of 2 s gives 0.25 after 0.5 s. With a time of 0 any positive elapsed time divides to
  // infinity, so the interpolation ends at that update.
  float fraction = currentTime_ / ValueOf(time);
  // Easing changes only the fraction: 0.25 becomes 0.15625, so the vector moves less at the start
  // and catches up by the middle.
  if (mode == InterpolationType::EaseInOut) fraction = SmoothFraction(fraction);
  // from and to are read anew at each update, so ends that move during the interpolation are
  // followed.
  SetResult(storedResult, LerpOf(ValueOf(from), ValueOf(to), fraction));
  // Works for both modes, as the eased fraction is exactly 1 once the time is up. The last value
  // is stored before the event is sent, so whoever receives it finds the end result.
  if (fraction >= 1.0f) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
}

void Vector2MoveTowards::Reset() {
  source.reset();
  target.reset();
  maximumSpeed = 10.0f;
  finishDistance = 1.0f;
  finishEvent.reset();
}
void Vector2MoveTowards::OnUpdate() {
  const engine::Vector2 goal = ValueOf(target);
  engine::Vector2 from = ValueOf(source);
  // The longest way allowed in this frame: a speed of 10 at 0.1 s gives 1.
  const float step = ValueOf(maximumSpeed) * engine::Time::deltaTime();
  const engine::Vector2 delta = goal - from;
  const float distance = delta.magnitude();
  // Landing on the goal when it is within one step avoids overshooting and swinging around it. The
  // test for zero distance matters when the step is negative; it keeps the branch below from
  // dividing by zero.
  if (distance <= step || distance == 0.0f) from = goal;
  else from = from + delta / distance * step;
  SetResult(source, from);
  // Measured from the new position, after it has been stored. The comparison is strict, so with a
  // finishDistance of 0 the action goes on even at the goal and keeps following the target.
  if ((goal - from).magnitude() < ValueOf(finishDistance)) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
}

void Vector2RotateTowards::Reset() {
  currentDirection = NoneVar<FsmVector2>();
  targetDirection = NoneVar<FsmVector2>();
  rotationSpeed = 360.0f;
}
void Vector2RotateTowards::OnEnter() {
  const engine::Vector2 current = ValueOf(currentDirection);
  const engine::Vector2 target = ValueOf(targetDirection);
  // The rotation is done with the 3D function, so both directions are lifted into the plane z = 0.
  current_ = engine::Vector3(current.x, current.y, 0.0f);
  // The target is read only here: changing targetDirection later has no effect until the next
  // entry.
  target_ = engine::Vector3(target.x, target.y, 0.0f);
}
void Vector2RotateTowards::OnUpdate() {
  const engine::Vector2 current = ValueOf(currentDirection);
  // Takes over changes made to the variable since the last update. Only x and y are refreshed; z
  // keeps what the last rotation left.
  current_.x = current.x;
  current_.y = current.y;
  // 0.017453292 is pi / 180 and turns degrees into radians: 360 degrees per second at 0.02 s allow
  // 7.2 degrees, about 0.126 radians. The last argument limits the change in length for one
  // update; at 1000 it hardly restrains ordinary vectors, so the length can reach the target's at
  // once.
  current_ = engine::Vector3::RotateTowards(
      current_, target_, ValueOf(rotationSpeed) * 0.017453292f * engine::Time::deltaTime(), 1000.0f);
  // Only x and y go back to the 2D variable. No Finish follows, so the rotation goes on while the
  // action is updated.
  SetResult(currentDirection, engine::Vector2(current_.x, current_.y));
}

void Vector3RotateTowards::Reset() {
  currentDirection = NoneVar<FsmVector3>();
  targetDirection = NoneVar<FsmVector3>();
  rotationSpeed = 360.0f;
  maximumMagnitudeChange = 1.0f;
}
void Vector3RotateTowards::OnUpdate() {
  // Unlike the 2D version it reads the target at each update, so a moving target is followed. The
  // angle is scaled by the frame time but maximumMagnitudeChange is not: it is the limit for one
  // update, so the length changes faster at higher frame rates.
  SetResult(currentDirection,
            engine::Vector3::RotateTowards(ValueOf(currentDirection), ValueOf(targetDirection),
                                           ValueOf(rotationSpeed) * 0.017453292f * engine::Time::deltaTime(),
                                           ValueOf(maximumMagnitudeChange)));
}

// ---- registration -------------------------------------------------------------------------

namespace {

// The attributes shared by the registrations of one kind. Only the category differs between the
// two instances; store has its value by default.
struct Attrs {
  ActionCategoryAttribute category;
  ParamRequiredAttribute required;
  ParamEditorHintAttribute store{ParamEditorHint::Variable};
};

// The registered names of one kind: "Vector2" / "Vector3", and the in-place vector's key.
template <class V>
struct KindNames {
  // kind becomes part of the type names, variable the name of the in-place field. The single C++
  // member vectorVariable is therefore registered as vector2Variable in one kind and
  // vector3Variable in the other.
  static constexpr const char* kind = kIs2D<V> ? "Vector2" : "Vector3";
  static constexpr const char* variable = kIs2D<V> ? "vector2Variable" : "vector3Variable";
};

// Registers every template for one kind, called once for 2D and once for 3D. A template added here
// appears in both, under a name put together from the kind, such as "Vector2Add" and "Vector3Add".
template <class V>
void RegisterPair(engine::rt::TypeRegistry& reg, const Attrs& a) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // A std::string rather than the plain pointer, as the names below are joined with +, which two
  // character pointers do not support.
  const std::string kind = KindNames<V>::kind;
  const char* variable = KindNames<V>::variable;

  // The kind stands in the middle here: "SetVector2Value" and "SetVector3Value".
  reg.type<VectorSetValue<V>>(ns, "Set" + kind + "Value")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorSetValue<V>::vectorVariable, a.required, a.store)
      .field("value", &VectorSetValue<V>::value, a.required)
      .field("everyFrame", &VectorSetValue<V>::everyFrame);
  reg.type<VectorAdd<V>>(ns, kind + "Add")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorAdd<V>::vectorVariable, a.required, a.store)
      .field("addVector", &VectorAdd<V>::addVector, a.required)
      .field("everyFrame", &VectorAdd<V>::everyFrame)
      .field("perSecond", &VectorAdd<V>::perSecond);
  reg.type<VectorSubtract<V>>(ns, kind + "Subtract")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorSubtract<V>::vectorVariable, a.required, a.store)
      .field("subtractVector", &VectorSubtract<V>::subtractVector, a.required)
      .field("everyFrame", &VectorSubtract<V>::everyFrame);
  reg.type<VectorMultiplyByFloat<V>>(ns, kind + "MultiplyByFloat")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorMultiplyByFloat<V>::vectorVariable, a.required, a.store)
      .field("factor", &VectorMultiplyByFloat<V>::factor, a.required)
      .field("everyFrame", &VectorMultiplyByFloat<V>::everyFrame);
  reg.type<VectorInvert<V>>(ns, kind + "Invert")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorInvert<V>::vectorVariable, a.required, a.store)
      .field("everyFrame", &VectorInvert<V>::everyFrame);
  reg.type<VectorNormalize<V>>(ns, kind + "Normalize")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorNormalize<V>::vectorVariable, a.required, a.store)
      .field("everyFrame", &VectorNormalize<V>::everyFrame);
  reg.type<VectorClampMagnitude<V>>(ns, kind + "ClampMagnitude")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorClampMagnitude<V>::vectorVariable, a.required, a.store)
      .field("maxLength", &VectorClampMagnitude<V>::maxLength, a.required)
      .field("everyFrame", &VectorClampMagnitude<V>::everyFrame);
  reg.type<VectorPerSecond<V>>(ns, kind + "PerSecond")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorPerSecond<V>::vectorVariable, a.required, a.store)
      .field("everyFrame", &VectorPerSecond<V>::everyFrame);
  // This type does not work in place, so its fields have the same names in both kinds and only
  // storedResult gets the variable hint.
  reg.type<VectorLerp<V>>(ns, kind + "Lerp")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field("from", &VectorLerp<V>::from, a.required)
      .field("to", &VectorLerp<V>::to, a.required)
      .field("amount", &VectorLerp<V>::amount, a.required)
      .field("storedResult", &VectorLerp<V>::storedResult, a.required, a.store)
      .field("everyFrame", &VectorLerp<V>::everyFrame);
  // The kind comes last here, giving "SelectRandomVector2" and "SelectRandomVector3".
  reg.type<SelectRandomVector<V>>(ns, "SelectRandom" + kind)
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field("vectors", &SelectRandomVector<V>::vectors, a.required)
      .field("weights", &SelectRandomVector<V>::weights)
      .field("storedVector", &SelectRandomVector<V>::storedVector, a.required, a.store);
  // The two filters have no everyFrame field, because they work at every update anyway.
  reg.type<VectorLowPassFilter<V>>(ns, kind + "LowPassFilter")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorLowPassFilter<V>::vectorVariable, a.required, a.store)
      .field("filteringFactor", &VectorLowPassFilter<V>::filteringFactor);
  reg.type<VectorHighPassFilter<V>>(ns, kind + "HighPassFilter")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field(variable, &VectorHighPassFilter<V>::vectorVariable, a.required, a.store)
      .field("filteringFactor", &VectorHighPassFilter<V>::filteringFactor);
  // No everyFrame field here either: the action runs over several updates and ends by its time.
  reg.type<VectorInterpolate<V>>(ns, kind + "Interpolate")
      .template base<FsmStateAction>()
      .attributes(a.category)
      .field("mode", &VectorInterpolate<V>::mode)
      .field("from", &VectorInterpolate<V>::from, a.required)
      .field("to", &VectorInterpolate<V>::to, a.required)
      .field("time", &VectorInterpolate<V>::time, a.required)
      .field("storedResult", &VectorInterpolate<V>::storedResult, a.required, a.store)
      .field("finishEvent", &VectorInterpolate<V>::finishEvent)
      .field("realTime", &VectorInterpolate<V>::realTime);
}

}  // namespace

// Registers the two operation enums first, then the templates for both kinds, then the classes
// that exist for one kind only. Each of the latter must name the category of its own kind by hand.
void RegisterVectorActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // Only the category is given; the empty braces stand for the required attribute, and store falls
  // back to its default.
  const Attrs v2{ActionCategoryAttribute(ActionCategory::Vector2), {}};
  const Attrs v3{ActionCategoryAttribute(ActionCategory::Vector3), {}};
  // Required and store are the same for both kinds, so the 3D types below use these two as well.
  const auto& required = v2.required;
  const auto& store = v2.store;

  // The names are tied to the enumerators one by one, so a new operation needs an entry here as
  // well as a case in DoWork.
  reg.type<Vector2Operation>(ns, "Vector2Operation")
      .value("DotProduct", Vector2Operation::DotProduct)
      .value("Distance", Vector2Operation::Distance)
      .value("Angle", Vector2Operation::Angle)
      .value("Add", Vector2Operation::Add)
      .value("Subtract", Vector2Operation::Subtract)
      .value("Multiply", Vector2Operation::Multiply)
      .value("Divide", Vector2Operation::Divide)
      .value("Min", Vector2Operation::Min)
      .value("Max", Vector2Operation::Max);
  reg.type<Vector3Operation>(ns, "Vector3Operation")
      .value("DotProduct", Vector3Operation::DotProduct)
      .value("Cross", Vector3Operation::Cross)
      .value("Distance", Vector3Operation::Distance)
      .value("Angle", Vector3Operation::Angle)
      .value("Project", Vector3Operation::Project)
      .value("Reflect", Vector3Operation::Reflect)
      .value("Add", Vector3Operation::Add)
      .value("Subtract", Vector3Operation::Subtract)
      .value("Multiply", Vector3Operation::Multiply)
      .value("Divide", Vector3Operation::Divide)
      .value("Min", Vector3Operation::Min)
      .value("Max", Vector3Operation::Max);

  // The kind of the variable type and the category passed with it must match, as nothing in
  // RegisterPair checks them against each other.
  RegisterPair<FsmVector2>(reg, v2);
  RegisterPair<FsmVector3>(reg, v3);

  reg.type<GetVector2Length>(ns, "GetVector2Length")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("vector", &GetVector2Length::vector, required)
      .field("storedLength", &GetVector2Length::storedLength, required, store)
      .field("everyFrame", &GetVector2Length::everyFrame);
  // Belongs to the 3D category although its name carries no number, and has no everyFrame field
  // because it measures once on entry.
  reg.type<GetVectorLength>(ns, "GetVectorLength")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("vector", &GetVectorLength::vector, required)
      .field("storedLength", &GetVectorLength::storedLength, required, store);
  // The component targets are not marked as required, in line with DoWork, which skips an absent
  // one.
  reg.type<GetVector2XY>(ns, "GetVector2XY")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("vector", &GetVector2XY::vector, required)
      .field("storedX", &GetVector2XY::storedX, store)
      .field("storedY", &GetVector2XY::storedY, store)
      .field("everyFrame", &GetVector2XY::everyFrame);
  reg.type<GetVector3XYZ>(ns, "GetVector3XYZ")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("vector", &GetVector3XYZ::vector, required)
      .field("storedX", &GetVector3XYZ::storedX, store)
      .field("storedY", &GetVector3XYZ::storedY, store)
      .field("storedZ", &GetVector3XYZ::storedZ, store)
      .field("everyFrame", &GetVector3XYZ::everyFrame);
  reg.type<SetVector2XY>(ns, "SetVector2XY")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("vector2Variable", &SetVector2XY::vector2Variable, required, store)
      .field("vectorValue", &SetVector2XY::vectorValue)
      .field("x", &SetVector2XY::x)
      .field("y", &SetVector2XY::y)
      .field("everyFrame", &SetVector2XY::everyFrame);
  reg.type<SetVector3XYZ>(ns, "SetVector3XYZ")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("vector3Variable", &SetVector3XYZ::vector3Variable, required, store)
      .field("vectorValue", &SetVector3XYZ::vectorValue)
      .field("x", &SetVector3XYZ::x)
      .field("y", &SetVector3XYZ::y)
      .field("z", &SetVector3XYZ::z)
      .field("everyFrame", &SetVector3XYZ::everyFrame);
  reg.type<Vector2AddXY>(ns, "Vector2AddXY")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("vector2Variable", &Vector2AddXY::vector2Variable, required, store)
      .field("addX", &Vector2AddXY::addX)
      .field("addY", &Vector2AddXY::addY)
      .field("everyFrame", &Vector2AddXY::everyFrame)
      .field("perSecond", &Vector2AddXY::perSecond);
  reg.type<Vector3AddXYZ>(ns, "Vector3AddXYZ")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("vector3Variable", &Vector3AddXYZ::vector3Variable, required, store)
      .field("addX", &Vector3AddXYZ::addX)
      .field("addY", &Vector3AddXYZ::addY)
      .field("addZ", &Vector3AddXYZ::addZ)
      .field("everyFrame", &Vector3AddXYZ::everyFrame)
      .field("perSecond", &Vector3AddXYZ::perSecond);
  // Neither result is required, since the chosen operation writes only one of them.
  reg.type<Vector2Operator>(ns, "Vector2Operator")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("firstVector", &Vector2Operator::firstVector, required)
      .field("secondVector", &Vector2Operator::secondVector, required)
      .field("operation", &Vector2Operator::operation)
      .field("storedVectorResult", &Vector2Operator::storedVectorResult, store)
      .field("storedFloatResult", &Vector2Operator::storedFloatResult, store)
      .field("everyFrame", &Vector2Operator::everyFrame);
  reg.type<Vector3Operator>(ns, "Vector3Operator")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("firstVector", &Vector3Operator::firstVector, required)
      .field("secondVector", &Vector3Operator::secondVector, required)
      .field("operation", &Vector3Operator::operation)
      .field("storedVectorResult", &Vector3Operator::storedVectorResult, store)
      .field("storedFloatResult", &Vector3Operator::storedFloatResult, store)
      .field("everyFrame", &Vector3Operator::everyFrame);
  // source carries the variable hint because the action writes each new position back into it.
  reg.type<Vector2MoveTowards>(ns, "Vector2MoveTowards")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("source", &Vector2MoveTowards::source, required, store)
      .field("target", &Vector2MoveTowards::target, required)
      .field("maximumSpeed", &Vector2MoveTowards::maximumSpeed)
      .field("finishDistance", &Vector2MoveTowards::finishDistance)
      .field("finishEvent", &Vector2MoveTowards::finishEvent);
  // currentDirection is both input and output, hence required and store together; the same holds
  // for the 3D type below.
  reg.type<Vector2RotateTowards>(ns, "Vector2RotateTowards")
      .base<FsmStateAction>()
      .attributes(v2.category)
      .field("currentDirection", &Vector2RotateTowards::currentDirection, required, store)
      .field("targetDirection", &Vector2RotateTowards::targetDirection, required)
      .field("rotationSpeed", &Vector2RotateTowards::rotationSpeed, required);
  reg.type<Vector3RotateTowards>(ns, "Vector3RotateTowards")
      .base<FsmStateAction>()
      .attributes(v3.category)
      .field("currentDirection", &Vector3RotateTowards::currentDirection, required, store)
      .field("targetDirection", &Vector3RotateTowards::targetDirection, required)
      .field("rotationSpeed", &Vector3RotateTowards::rotationSpeed, required)
      .field("maximumMagnitudeChange", &Vector3RotateTowards::maximumMagnitudeChange, required);
}

// The two kinds of every template above.
template class VectorSetValue<FsmVector2>;
// The member bodies are in this file, so other files can link only against the instantiations
// listed here. A new template needs a line for each kind.
template class VectorSetValue<FsmVector3>;
template class VectorAdd<FsmVector2>;
template class VectorAdd<FsmVector3>;
template class VectorSubtract<FsmVector2>;
template class VectorSubtract<FsmVector3>;
template class VectorMultiplyByFloat<FsmVector2>;
template class VectorMultiplyByFloat<FsmVector3>;
template class VectorInvert<FsmVector2>;
template class VectorInvert<FsmVector3>;
template class VectorNormalize<FsmVector2>;
template class VectorNormalize<FsmVector3>;
template class VectorClampMagnitude<FsmVector2>;
template class VectorClampMagnitude<FsmVector3>;
template class VectorPerSecond<FsmVector2>;
template class VectorPerSecond<FsmVector3>;
template class VectorLerp<FsmVector2>;
template class VectorLerp<FsmVector3>;
template class SelectRandomVector<FsmVector2>;
template class SelectRandomVector<FsmVector3>;
template class VectorLowPassFilter<FsmVector2>;
template class VectorLowPassFilter<FsmVector3>;
template class VectorHighPassFilter<FsmVector2>;
template class VectorHighPassFilter<FsmVector3>;
template class VectorInterpolate<FsmVector2>;
template class VectorInterpolate<FsmVector3>;

}  // namespace ludomat::actions
