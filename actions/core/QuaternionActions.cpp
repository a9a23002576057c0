/*
 * Computes rotations, rotated vectors and Euler angles from action parameters, compares two
 * rotations, smooths one over time, and describes these actions to the type registry. Entry and
 * pass hooks in the QuaternionAction template call an action's DoWork, which reads its inputs
 * through ValueOf, leaves the arithmetic to the engine's Quaternion and writes the answer with
 * SetResult. QuaternionLowPassFilter departs from this: its own OnEnter just takes a sample, and
 * it keeps state between runs. Reset puts parameters back to the starting values in the class
 * declarations, so a default changed in one place has to change in the other.
 */
#include "actions/core/QuaternionActions.h"

#include <cmath>
#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::Quaternion;
using engine::Vector3;

void QuaternionBaseAction::OnPreprocess() {
  // Passes true or makes no call, so an action that needs no fixed updates does not cancel
  // another's request. The decision rests on the fields as they stand during preprocessing; with
  // everyFrame off, the single run at entry needs no fixed pass.
  if (everyFrame && updateKind == QuaternionUpdateKind::FixedUpdate && Fsm != nullptr) Fsm->SetHandleFixedUpdate(true);
}

namespace {

// The reset of the base's two fields that most quaternion actions share.
void ResetBase(QuaternionBaseAction& action, bool everyFrame) {
  // Callers pass the value their class starts with: true where the constructor turns it on, false
  // for GetQuaternionFromRotation and the two multiply actions.
  action.everyFrame = everyFrame;
  action.updateKind = QuaternionUpdateKind::Update;
}

}  // namespace

void QuaternionAngleAxis::Reset() {
  ResetBase(*this, true);
  angle.reset();
  axis.reset();
  storedResult.reset();
}
void QuaternionAngleAxis::DoWork() { SetResult(storedResult, Quaternion::AngleAxis(ValueOf(angle), ValueOf(axis))); }

void QuaternionEuler::Reset() {
  ResetBase(*this, true);
  eulerAngles.reset();
  storedResult.reset();
}
void QuaternionEuler::DoWork() { SetResult(storedResult, Quaternion::Euler(ValueOf(eulerAngles))); }

void GetQuaternionEulerAngles::Reset() {
  ResetBase(*this, true);
  quaternion.reset();
  storedEulerAngles.reset();
}
// One rotation has many Euler triples (0 and 360 degrees about an axis are the same), so angles
// turned into a quaternion and read back here need not match the numbers first entered.
void GetQuaternionEulerAngles::DoWork() { SetResult(storedEulerAngles, ValueOf(quaternion).eulerAngles()); }

void GetQuaternionFromRotation::Reset() {
  ResetBase(*this, false);
  fromDirection.reset();
  toDirection.reset();
  storedResult.reset();
}
void GetQuaternionFromRotation::DoWork() {
  SetResult(storedResult, Quaternion::FromToRotation(ValueOf(fromDirection), ValueOf(toDirection)));
}

void GetQuaternionMultipliedByQuaternion::Reset() {
  ResetBase(*this, false);
  first.reset();
  second.reset();
  storedResult.reset();
}
// The product is complete before it is stored, so storedResult may be the variable that first
// reads. The rotation then accumulates: with a second of 10 degrees about a fixed axis, two runs
// add 20 degrees.
void GetQuaternionMultipliedByQuaternion::DoWork() { SetResult(storedResult, ValueOf(first) * ValueOf(second)); }

void GetQuaternionMultipliedByVector::Reset() {
  ResetBase(*this, false);
  quaternion.reset();
  vector.reset();
  storedResult.reset();
}
// The vector operand selects the engine's rotate-a-vector operator, so the result is a Vector3 and
// not a rotation.
void GetQuaternionMultipliedByVector::DoWork() { SetResult(storedResult, ValueOf(quaternion) * ValueOf(vector)); }

void QuaternionInverse::Reset() {
  ResetBase(*this, true);
  rotation.reset();
  storedResult.reset();
}
// If storedResult is also the variable rotation reads, repeated runs alternate between a unit
// rotation and its inverse.
void QuaternionInverse::DoWork() { SetResult(storedResult, Quaternion::Inverse(ValueOf(rotation))); }

void QuaternionLerp::Reset() {
  ResetBase(*this, true);
  // The inputs go back to None and not to the state reset() gives, matching their initialisers in
  // the class.
  from = NoneVar<FsmQuaternion>();
  to = NoneVar<FsmQuaternion>();
  amount = 0.5f;
  storedResult.reset();
}
void QuaternionLerp::DoWork() {
  // No progress is kept here: unchanged inputs give the same result on every run. Movement over
  // time comes from a changing amount, or from storing into the variable that from reads.
  SetResult(storedResult, Quaternion::Lerp(ValueOf(from), ValueOf(to), ValueOf(amount)));
}

void QuaternionSlerp::Reset() {
  ResetBase(*this, true);
  from = NoneVar<FsmQuaternion>();
  to = NoneVar<FsmQuaternion>();
  // Suits feeding the result back into from: each run then covers a tenth of the angle that
  // remains, leaving 90 degrees at 81 and then 72.9, so the motion slows as it nears the target.
  amount = 0.1f;
  storedResult.reset();
}
void QuaternionSlerp::DoWork() {
  SetResult(storedResult, Quaternion::Slerp(ValueOf(from), ValueOf(to), ValueOf(amount)));
}

void QuaternionRotateTowards::Reset() {
  ResetBase(*this, true);
  from = NoneVar<FsmQuaternion>();
  to = NoneVar<FsmQuaternion>();
  maximumDegrees = 10.0f;
  storedResult.reset();
}
void QuaternionRotateTowards::DoWork() {
  // The step is counted per run, so the speed depends on how often the chosen pass runs. With the
  // result stored back into from, a 90 degree turn at 10 degrees a run takes nine runs; with a
  // fixed from, the result stays one step away from it.
  SetResult(storedResult, Quaternion::RotateTowards(ValueOf(from), ValueOf(to), ValueOf(maximumDegrees)));
}

void QuaternionLookRotation::Reset() {
  ResetBase(*this, true);
  viewDirection.reset();
  upDirection = NoneVar<FsmVector3>();
  storedResult.reset();
}
void QuaternionLookRotation::DoWork() {
  const Vector3 view = ValueOf(viewDirection);
  // upDirection->Value is read just when Given holds; otherwise the overload without an up
  // direction supplies the engine's default.
  SetResult(storedResult, Given(upDirection) ? Quaternion::LookRotation(view, upDirection->Value)
                                             : Quaternion::LookRotation(view));
}

void QuaternionCompare::Reset() {
  // Every frame is left as it is.
  updateKind = QuaternionUpdateKind::Update;
  // ResetBase is not used above because it would overwrite everyFrame as well as updateKind.
  first = NoneVar<FsmQuaternion>();
  second = NoneVar<FsmQuaternion>();
  equal.reset();
  equalEvent.reset();
  notEqualEvent.reset();
}
void QuaternionCompare::DoWork() {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 0.999999
  // accepts rotations up to about 0.16 degrees apart. Lengths are not normalised: an all-zero
  // quaternion gives 0 and is unequal even to itself.
  const bool same = std::fabs(Quaternion::Dot(ValueOf(first), ValueOf(second))) > 0.999999f;
  // Stored before the event goes out, so whatever the event sets off already finds the new answer.
  SetResult(equal, same);
  // One of the two events is chosen on every run, not just when the answer changes, so with
  // everyFrame on the same event can be sent again and again.
  SendIfSet(*this, same ? equalEvent : notEqualEvent);
}

void QuaternionLowPassFilter::Reset() {
  ResetBase(*this, true);
  quaternion.reset();
  filteringFactor = 0.1f;
}
// Replaces the template's entry hook, which would call DoWork. Seeding from the current value
// keeps a previous activation's filtered_ from leaking into this one; blending starts with the
// first matching update pass.
void QuaternionLowPassFilter::OnEnter() {
  filtered_ = ValueOf(quaternion);
  if (!everyFrame) Finish();
}
void QuaternionLowPassFilter::DoWork() {
  const float k = ValueOf(filteringFactor);
  const Quaternion q = ValueOf(quaternion);
  // The right side is built entirely from the old filtered_ before the assignment. With k = 0.1, a
  // component at 0 whose input is 1 becomes 0.1, and 0.19 if the input is 1 again. A k of 0 holds
  // the old value and 1 takes the input unchanged; k is not clamped.
  filtered_ = Quaternion(filtered_.x * (1.0f - k) + q.x * k, filtered_.y * (1.0f - k) + q.y * k,
                         filtered_.z * (1.0f - k) + q.z * k, filtered_.w * (1.0f - k) + q.w * k);
  // The output overwrites the input variable, so something else has to write a fresh rotation
  // between runs for the filter to have anything to follow. filtered_ keeps the history apart from
  // those writes.
  SetResult(quaternion, filtered_);
}

// ---- registration -------------------------------------------------------------------------

void RegisterQuaternionActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Quaternion);
  const auto required = ParamRequiredAttribute();
  // Goes on the fields that DoWork writes. The required attribute is separate: the DoWork methods
  // here do not themselves check that a required input was given.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<QuaternionUpdateKind>(ns, "QuaternionUpdateKind")
      .value("Update", QuaternionUpdateKind::Update)
      .value("FixedUpdate", QuaternionUpdateKind::FixedUpdate)
      .value("LateUpdate", QuaternionUpdateKind::LateUpdate);
  // The two shared fields are registered once here, and the actions name this class as their base.
  // The QuaternionAction template between them in C++ does not appear in the registry.
  reg.type<QuaternionBaseAction>(ns, "QuaternionBaseAction")
      .base<FsmStateAction>()
      .abstract()
      .field("everyFrame", &QuaternionBaseAction::everyFrame)
      .field("updateKind", &QuaternionBaseAction::updateKind);

  reg.type<QuaternionAngleAxis>(ns, "QuaternionAngleAxis")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("angle", &QuaternionAngleAxis::angle, required)
      .field("axis", &QuaternionAngleAxis::axis, required)
      .field("storedResult", &QuaternionAngleAxis::storedResult, required, store);
  reg.type<QuaternionEuler>(ns, "QuaternionEuler")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("eulerAngles", &QuaternionEuler::eulerAngles, required)
      .field("storedResult", &QuaternionEuler::storedResult, required, store);
  reg.type<GetQuaternionEulerAngles>(ns, "GetQuaternionEulerAngles")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("quaternion", &GetQuaternionEulerAngles::quaternion, required)
      .field("storedEulerAngles", &GetQuaternionEulerAngles::storedEulerAngles, required, store);
  reg.type<GetQuaternionFromRotation>(ns, "GetQuaternionFromRotation")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("fromDirection", &GetQuaternionFromRotation::fromDirection, required)
      .field("toDirection", &GetQuaternionFromRotation::toDirection, required)
      .field("storedResult", &GetQuaternionFromRotation::storedResult, required, store);
  reg.type<GetQuaternionMultipliedByQuaternion>(ns, "GetQuaternionMultipliedByQuaternion")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("first", &GetQuaternionMultipliedByQuaternion::first, required)
      .field("second", &GetQuaternionMultipliedByQuaternion::second, required)
      .field("storedResult", &GetQuaternionMultipliedByQuaternion::storedResult, required, store);
  reg.type<GetQuaternionMultipliedByVector>(ns, "GetQuaternionMultipliedByVector")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("quaternion", &GetQuaternionMultipliedByVector::quaternion, required)
      .field("vector", &GetQuaternionMultipliedByVector::vector, required)
      .field("storedResult", &GetQuaternionMultipliedByVector::storedResult, required, store);
  reg.type<QuaternionInverse>(ns, "QuaternionInverse")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("rotation", &QuaternionInverse::rotation, required)
      .field("storedResult", &QuaternionInverse::storedResult, required, store);
  reg.type<QuaternionLerp>(ns, "QuaternionLerp")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("from", &QuaternionLerp::from, required)
      .field("to", &QuaternionLerp::to, required)
      .field("amount", &QuaternionLerp::amount, required)
      .field("storedResult", &QuaternionLerp::storedResult, required, store);
  reg.type<QuaternionSlerp>(ns, "QuaternionSlerp")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("from", &QuaternionSlerp::from, required)
      .field("to", &QuaternionSlerp::to, required)
      .field("amount", &QuaternionSlerp::amount, required)
      .field("storedResult", &QuaternionSlerp::storedResult, required, store);
  reg.type<QuaternionRotateTowards>(ns, "QuaternionRotateTowards")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("from", &QuaternionRotateTowards::from, required)
      .field("to", &QuaternionRotateTowards::to, required)
      .field("maximumDegrees", &QuaternionRotateTowards::maximumDegrees, required)
      .field("storedResult", &QuaternionRotateTowards::storedResult, required, store);
  // upDirection is the one input here without the required attribute, matching the fallback in
  // DoWork.
  reg.type<QuaternionLookRotation>(ns, "QuaternionLookRotation")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("viewDirection", &QuaternionLookRotation::viewDirection, required)
      .field("upDirection", &QuaternionLookRotation::upDirection)
      .field("storedResult", &QuaternionLookRotation::storedResult, required, store);
  // The bool and both events are optional, so a user can take the answer in whichever form is
  // needed.
  reg.type<QuaternionCompare>(ns, "QuaternionCompare")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("first", &QuaternionCompare::first, required)
      .field("second", &QuaternionCompare::second, required)
      .field("equal", &QuaternionCompare::equal, store)
      .field("equalEvent", &QuaternionCompare::equalEvent)
      .field("notEqualEvent", &QuaternionCompare::notEqualEvent);
  // quaternion is both input and output, hence both attributes. filtered_ is left out because
  // OnEnter rebuilds it.
  reg.type<QuaternionLowPassFilter>(ns, "QuaternionLowPassFilter")
      .base<QuaternionBaseAction>()
      .attributes(category)
      .field("quaternion", &QuaternionLowPassFilter::quaternion, required, store)
      .field("filteringFactor", &QuaternionLowPassFilter::filteringFactor);
}

}  // namespace ludomat::actions
