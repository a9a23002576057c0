/*
 * Carries out the state actions that read, set, move and turn the transform of a game object, and
 * registers them with the type registry. Reset fills in the parameter defaults, the entry and
 * update hooks choose when to work, and a worker resolves the target object again, returns early
 * if it is gone, and then reads or writes its transform. Aiming actions share one rule for the
 * point they aim at, and axis parameters share one rule for overriding a vector. Smoothed turns
 * keep their rotation between frames in a SmoothTurn, which must be cleared on entry and pointed
 * at the object before each step. The registration function at the end ties the members to the
 * field names under which they are exposed.
 */
#include "actions/world/TransformActions.h"

#include <cmath>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

// Degrees in a radian, as the engine's constant.
constexpr float kRad2Deg = 57.29578f;

// The base vector with each given axis replacing its component.
Vector3 WithAxes(Vector3 v, const Var<FsmFloat>& x, const Var<FsmFloat>& y, const Var<FsmFloat>& z) {
  // An axis that is not given leaves its component alone: a base of (1, 2, 3) with only y given as
  // 7 becomes (1, 7, 3).
  if (Given(x)) v.x = x->Value;
  if (Given(y)) v.y = y->Value;
  if (Given(z)) v.z = z->Value;
  return v;
}

// The stored value of an axis parameter, none or not.
float Stored(const Var<FsmFloat>& axis) { return axis ? axis->Value : 0.0f; }

// Writes a vector and its components (outputs of the readers, written whether or not
// they name a variable).
void WriteVector(const Vector3& v, const Var<FsmVector3>& vector, const Var<FsmFloat>& x, const Var<FsmFloat>& y,
                 const Var<FsmFloat>& z) {
  WriteOut(vector, v);
  WriteOut(x, v.x);
  WriteOut(y, v.y);
  WriteOut(z, v.z);
}

// The point the aiming and moving actions aim at: the target object's position, or the
// target position in its local space; without a target object the target position in
// world space; none when neither is given.
bool TargetPoint(const Var<FsmGameObject>& targetObject, const Var<FsmVector3>& targetPosition, Vector3& point) {
  // The output point is written only when the result is true, so callers must check the result
  // before they use it. With an object at (10, 0, 0), unrotated and unscaled, a target position of
  // (0, 2, 0) gives (10, 2, 0); without the object the same position is the world point (0, 2, 0).
  const Ref<GameObject> object = ValueOf(targetObject);
  const bool hasPosition = Given(targetPosition);
  if (object.exists()) {
    const Transform& t = *object->transformPtr();
    point = hasPosition ? t.TransformPoint(targetPosition->Value) : t.position();
    return true;
  }
  if (!hasPosition) return false;
  point = targetPosition->Value;
  return true;
}

// Falls back to the world up axis, so the turning actions need no up vector of their own.
Vector3 UpOf(const Var<FsmVector3>& upVector) { return Given(upVector) ? upVector->Value : Vector3::up(); }

// The z angle that turns +X to the aim point in the xy plane, less the offset.
float Angle2d(const Vector3& from, const Vector3& aim, float offset) {
  // An aim point practically on top of the object has no direction. Zeroing it makes atan2(0, 0)
  // give 0, so the result is just minus the offset instead of an angle made from rounding noise.
  // Otherwise a direction of (0, 1) gives 90 degrees, and an offset of 90 brings that to 0, which
  // suits a sprite drawn facing up.
  Vector3 direction = aim - from;
  direction = direction.magnitude() > 1e-5f ? direction.normalized() : Vector3::zero();
  return std::atan2(direction.y, direction.x) * kRad2Deg - offset;
}

}  // namespace

// ---- readers ------------------------------------------------------------------------------

void GetPosition::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector.reset();
  x.reset();
  y.reset();
  z.reset();
  // World is the default here while SetPosition defaults to Self. A position read and written back
  // with both defaults changes space if the object has a parent that is not at the origin.
  space = Space::World;
  everyFrame = false;
}

void GetPosition::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetPosition(); });
}

void GetPosition::OnUpdate() { DoGetPosition(); }

void GetPosition::DoGetPosition() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // With no object the outputs keep the values of the last successful read; nothing tells the
  // machine that the read was skipped.
  if (!go.exists()) return;
  const Transform& t = *go->transformPtr();
  WriteVector(space == Space::Self ? t.localPosition() : t.position(), vector, x, y, z);
}

void GetRotation::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  quaternion.reset();
  eulerAngles.reset();
  xAngle.reset();
  yAngle.reset();
  zAngle.reset();
  space = Space::World;
  everyFrame = false;
}

void GetRotation::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetRotation(); });
}

void GetRotation::OnUpdate() { DoGetRotation(); }

void GetRotation::DoGetRotation() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  const Transform& t = *go->transformPtr();
  Vector3 euler;
  // Locally the quaternion is rebuilt from the Euler angles just read, while in world space it is
  // taken from the transform itself. The Euler outputs follow the same space, so the quaternion
  // and the angles describe the same rotation.
  if (space == Space::Self) {
    euler = t.localEulerAngles();
    WriteOut(quaternion, Quaternion::Euler(euler));
  } else {
    euler = t.eulerAngles();
    WriteOut(quaternion, t.rotation());
  }
  WriteVector(euler, eulerAngles, xAngle, yAngle, zAngle);
}

void GetScale::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector.reset();
  x.reset();
  y.reset();
  z.reset();
  space = Space::World;
  everyFrame = false;
}

void GetScale::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetScale(); });
}

void GetScale::OnUpdate() { DoGetScale(); }

void GetScale::DoGetScale() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  const Transform& t = *go->transformPtr();
  // The world value is the lossy scale, which includes the parents. SetScale writes the local
  // scale, so only the Self reading can be handed to it unchanged for an object under a scaled
  // parent.
  WriteVector(space == Space::Self ? t.localScale() : t.lossyScale(), vector, x, y, z);
}

template <SpaceConversion Kind>
void SpaceConversionAction<Kind>::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  input.reset();
  storeResult.reset();
  everyFrame = false;
}

template <SpaceConversion Kind>
void SpaceConversionAction<Kind>::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoConvert(); });
}

template <SpaceConversion Kind>
void SpaceConversionAction<Kind>::OnUpdate() {
  DoConvert();
}

// One body serves the four conversions. The kind is a template argument, so the branch is chosen
// at compile time and each action contains just its own transform call. An object that is gone
// leaves the stored result as it was.
template <SpaceConversion Kind>
void SpaceConversionAction<Kind>::DoConvert() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  const Transform& t = *go->transformPtr();
  const Vector3 v = ValueOf(input);
  if constexpr (Kind == SpaceConversion::Point) WriteOut(storeResult, t.TransformPoint(v));
  else if constexpr (Kind == SpaceConversion::InversePoint) WriteOut(storeResult, t.InverseTransformPoint(v));
  else if constexpr (Kind == SpaceConversion::Direction) WriteOut(storeResult, t.TransformDirection(v));
  else WriteOut(storeResult, t.InverseTransformDirection(v));
}

// The member definitions of the template live in this source file, so other translation units can
// link against them only through these explicit instantiations. A new kind of conversion needs its
// own line here as well as its branch in DoConvert.
template class SpaceConversionAction<SpaceConversion::Point>;
template class SpaceConversionAction<SpaceConversion::InversePoint>;
template class SpaceConversionAction<SpaceConversion::Direction>;
template class SpaceConversionAction<SpaceConversion::InverseDirection>;

void GetDistance::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  otherObject.reset();
  storeResult.reset();
  // Unlike the other readers here, the distance is repeated every frame by default.
  everyFrame = true;
}

void GetDistance::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetDistance(); });
}

void GetDistance::OnUpdate() { DoGetDistance(); }

void GetDistance::DoGetDistance() {
  const Ref<GameObject> go = TargetOf(*this, target);
  const Ref<GameObject> other = ValueOf(otherObject);
  // The result is written through the pointer directly and not through WriteOut, so a missing
  // output has to be caught here together with the missing objects. The distance is between world
  // positions, whatever parents the two objects have.
  if (!go.exists() || !other.exists() || !storeResult) return;
  storeResult->Value = Vector3::Distance(go->transformPtr()->position(), other->transformPtr()->position());
}

void GetAngleToTarget::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  // None, and not a zero vector, stands for "no position". TargetPoint would take a given zero
  // vector as a real point: the world origin, or the pivot of the target object.
  targetPosition = NoneVar<FsmVector3>();
  ignoreHeight = true;
  storeAngle.reset();
  everyFrame = false;
}

void GetAngleToTarget::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetAngle(); });
}

void GetAngleToTarget::OnUpdate() { DoGetAngle(); }

void GetAngleToTarget::DoGetAngle() {
  const Ref<GameObject> go = TargetOf(*this, target);
  Vector3 point;
  if (!go.exists() || !TargetPoint(targetObject, targetPosition, point)) return;
  const Transform& t = *go->transformPtr();
  const Vector3 from = t.position();
  // Lifting the aim point to the object's own height removes the vertical part of the direction.
  // From (0, 1, 0) to (0, 5, 3) with a forward of +Z the angle is about 53 degrees; with the
  // height ignored the point becomes (0, 1, 3) and the angle 0. The forward vector is not
  // flattened, so an object that is itself tilted still shows its tilt in the result.
  if (ValueOf(ignoreHeight)) point.y = from.y;
  WriteOut(storeAngle, Vector3::Angle(point - from, t.forward()));
}

// ---- setters ------------------------------------------------------------------------------

void SetPosition::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  // A vector that names no variable is not given (the store keeps no empty parameter).
  vector = NoneVar<FsmVector3>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = Space::Self;
  everyFrame = false;
  lateUpdate = false;
}

void SetPosition::OnEnter() {
  // The three hooks pass the same worker and the same flags to UpdateOrLateUpdate, which decides
  // in which pass the position is set. A change to the flags in one hook has to be made in the
  // others too, or the passes disagree about who does the work.
  UpdateOrLateUpdate::Enter(*this, everyFrame, lateUpdate, [this] { DoSetPosition(); });
}

void SetPosition::OnUpdate() {
  UpdateOrLateUpdate::Update(lateUpdate, [this] { DoSetPosition(); });
}

void SetPosition::OnLateUpdate() {
  UpdateOrLateUpdate::LateUpdate(*this, everyFrame, lateUpdate, [this] { DoSetPosition(); });
}

void SetPosition::DoSetPosition() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  Transform& t = *go->transformPtr();
  const bool local = space == Space::Self;
  // The base comes from the same space that is written below. Without a vector it is the current
  // position, so an object at (1, 2, 3) with only x given as 9 moves to (9, 2, 3) and keeps its
  // other coordinates. With a vector, the given axes override the vector instead.
  const Vector3 base = Given(vector) ? vector->Value : (local ? t.localPosition() : t.position());
  const Vector3 v = WithAxes(base, x, y, z);
  if (local)
    t.setLocalPosition(v);
  else
    t.setPosition(v);
}

void SetRotation::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  // Neither names a variable unless given (the store keeps no empty parameter).
  quaternion = NoneVar<FsmQuaternion>();
  eulerAngles = NoneVar<FsmVector3>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = Space::World;
  everyFrame = false;
  lateUpdate = false;
}

void SetRotation::OnEnter() {
  UpdateOrLateUpdate::Enter(*this, everyFrame, lateUpdate, [this] { DoSetRotation(); });
}

void SetRotation::OnUpdate() {
  UpdateOrLateUpdate::Update(lateUpdate, [this] { DoSetRotation(); });
}

void SetRotation::OnLateUpdate() {
  UpdateOrLateUpdate::LateUpdate(*this, everyFrame, lateUpdate, [this] { DoSetRotation(); });
}

void SetRotation::DoSetRotation() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  Transform& t = *go->transformPtr();
  const bool local = space == Space::Self;
  Vector3 base;
  // The quaternion wins over the Euler angles, and these win over the current rotation. Whichever
  // is chosen is turned into Euler angles so that single axes can replace its components: a
  // quaternion of 90 degrees about y with x given as 10 ends as (10, 90, 0).
  if (Given(quaternion))
    base = quaternion->Value.eulerAngles();
  else if (Given(eulerAngles))
    base = eulerAngles->Value;
  else
    base = local ? t.localEulerAngles() : t.eulerAngles();
  // With no vector and no axis given, this writes back the angles just read.
  const Vector3 v = WithAxes(base, x, y, z);
  if (local)
    t.setLocalEulerAngles(v);
  else
    t.setEulerAngles(v);
}

void SetScale::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  // A vector that names no variable is not given (the store keeps no empty parameter).
  vector = NoneVar<FsmVector3>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  everyFrame = false;
  lateUpdate = false;
}

void SetScale::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSetScale(); });
}

void SetScale::OnUpdate() {
  UpdateOrLateUpdate::Update(lateUpdate, [this] { DoSetScale(); });
}

void SetScale::OnLateUpdate() {
  UpdateOrLateUpdate::LateUpdate(*this, everyFrame, lateUpdate, [this] { DoSetScale(); });
}

void SetScale::DoSetScale() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  Transform& t = *go->transformPtr();
  // The scale is read and written locally; there is no space parameter. Without a vector the axes
  // that are not given keep their current scale, so (2, 2, 2) with y given as 1 becomes (2, 1, 2).
  t.setLocalScale(WithAxes(Given(vector) ? vector->Value : t.localScale(), x, y, z));
}

void SetRandomRotation::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  x = true;
  y = true;
  z = true;
}

void SetRandomRotation::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    Transform& t = *go->transformPtr();
    // Starting from the current local angles keeps every axis that is not selected. The random
    // values replace the old angles and are not added to them.
    Vector3 euler = t.localEulerAngles();
    auto randomAngle = [] { return static_cast<float>(engine::Random::Range(0, 360)); };
    if (ValueOf(x)) euler.x = randomAngle();
    if (ValueOf(y)) euler.y = randomAngle();
    if (ValueOf(z)) euler.z = randomAngle();
    t.setLocalEulerAngles(euler);
  }
  // Outside the object check, so that a missing target does not keep the state waiting for this
  // action.
  Finish();
}

// ---- Rotate, Translate --------------------------------------------------------------------

template <bool IsRotate>
void TransformMoveAction<IsRotate>::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector = NoneVar<FsmVector3>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = Space::Self;
  // Rotate therefore starts as an amount per pass and Translate as an amount per second.
  perSecond = !IsRotate;
  everyFrame = true;
  lateUpdate = false;
  fixedUpdate = false;
}

template <bool IsRotate>
void TransformMoveAction<IsRotate>::OnPreprocess() {
  // Whatever the flags: the machine then always receives fixed updates.
  if (this->Fsm != nullptr) this->Fsm->SetHandleFixedUpdate(true);
}

template <bool IsRotate>
void TransformMoveAction<IsRotate>::OnEnter() {
  // With one of these flags set, nothing moves on entry and the first step is left to the matching
  // pass. Moving here as well would add an extra step in the entry frame. With none of them set
  // the action moves once and is done.
  if (everyFrame || lateUpdate || fixedUpdate) return;
  DoMove();
  this->Finish();
}

template <bool IsRotate>
void TransformMoveAction<IsRotate>::OnUpdate() {
  // OnEnter has already finished an action with none of the flags, so this pass only serves moves
  // that repeat every frame and have no other pass chosen.
  if (!lateUpdate && !fixedUpdate) DoMove();
}

// A pass that is not the chosen one neither works nor finishes the action: a move chosen
// for the fixed update and not repeated must still get its one fixed step, which comes
// after the late update of the frame the state was entered in.
template <bool IsRotate>
void TransformMoveAction<IsRotate>::OnLateUpdate() {
  if (!lateUpdate) return;
  DoMove();
  EveryFrame::FinishUnless(*this, everyFrame);
}

template <bool IsRotate>
void TransformMoveAction<IsRotate>::OnFixedUpdate() {
  if (!fixedUpdate) return;
  DoMove();
  EveryFrame::FinishUnless(*this, everyFrame);
}

template <bool IsRotate>
void TransformMoveAction<IsRotate>::DoMove() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  // Without a vector the base is built from the stored axis values, including that of an axis
  // marked as none. The call to WithAxes then matters only when there is a vector: (1, 0, 0) with
  // z given as 4 moves by (1, 0, 4).
  const Vector3 base = Given(vector) ? vector->Value : Vector3(Stored(x), Stored(y), Stored(z));
  Vector3 v = WithAxes(base, x, y, z);
  // Makes the speed independent of the frame rate: a vector of (0, 90, 0) at a frame time of 0.02
  // s turns 1.8 degrees in this pass. Without the flag the whole vector is applied in each pass.
  if (perSecond) v = v * engine::Time::deltaTime();
  if constexpr (IsRotate)
    go->transformPtr()->Rotate(v, space);
  else
    go->transformPtr()->Translate(v, space);
}

// Both forms must be instantiated here, because the template's member definitions are visible only
// in this source file.
template class TransformMoveAction<true>;
template class TransformMoveAction<false>;

// ---- looking ------------------------------------------------------------------------------

void LookAt::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  targetPosition = NoneVar<FsmVector3>();
  upVector = NoneVar<FsmVector3>();
  keepVertical = true;
  debug = false;
  debugLineColour = engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
  everyFrame = true;
}

void LookAt::OnEnter() {
  // The object is turned on entry already, so it does not show its old rotation until the first
  // update. The result is ignored: without a target the action still finishes here unless it
  // repeats.
  DoLookAt();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void LookAt::OnUpdate() { DoLookAt(); }

bool LookAt::DoLookAt() {
  // The objects are stored before the check, so after a failed call the members hold the current
  // references while the look position is still that of the last success.
  go_ = TargetOf(*this, target);
  goTarget_ = ValueOf(targetObject);
  if (!go_.exists() || !TargetPoint(targetObject, targetPosition, targetPos_)) return false;
  Transform& t = *go_->transformPtr();
  // Two points are kept: targetPos_ with the target's real height, and lookAtPos_, which is raised
  // or lowered to the object's own height when keepVertical is set. The object then turns about
  // the vertical without tilting towards a higher or lower target.
  lookAtPos_ = targetPos_;
  if (ValueOf(keepVertical)) lookAtPos_.y = t.position().y;
  t.LookAt(lookAtPos_, UpOf(upVector));
  return true;
}

void LookAt2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector2Target.reset();
  vector3Target = NoneVar<FsmVector3>();
  rotationOffset.reset();
  debug = false;
  debugLineColour = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  everyFrame = true;
}

void LookAt2d::OnEnter() {
  DoLookAt();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void LookAt2d::OnUpdate() { DoLookAt(); }

void LookAt2d::DoLookAt() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  const engine::Vector2 v2 = ValueOf(vector2Target);
  Vector3 aim(v2.x, v2.y, 0.0f);
  // The two targets are added, not chosen between: (1, 2) and (3, 0, 5) aim at (4, 2, 5). The z
  // part does not change the angle, which is taken from x and y alone.
  if (Given(vector3Target)) aim = aim + vector3Target->Value;
  Transform& t = *go->transformPtr();
  // The rotation is replaced as a whole in world space, so a tilt about x or y that the object had
  // before is lost.
  t.setRotation(Quaternion::Euler(0.0f, 0.0f, Angle2d(t.position(), aim, ValueOf(rotationOffset))));
}

void LookAt2dGameObject::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  debug = false;
  debugLineColour = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  everyFrame = true;
}

void LookAt2dGameObject::OnEnter() {
  DoLookAt();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void LookAt2dGameObject::OnUpdate() { DoLookAt(); }

void LookAt2dGameObject::DoLookAt() {
  const Ref<GameObject> go = TargetOf(*this, target);
  const Ref<GameObject> aimAt = ValueOf(targetObject);
  // Both objects are needed, as this form has no position to fall back on. Until both exist the
  // rotation stays as it is.
  if (!go.exists() || !aimAt.exists()) return;
  Transform& t = *go->transformPtr();
  const Vector3 aim = aimAt->transformPtr()->position();
  t.setRotation(Quaternion::Euler(0.0f, 0.0f, Angle2d(t.position(), aim, ValueOf(rotationOffset))));
}

// Seeds both rotations from the object when it differs from the one followed so far. For the same
// object it returns at once, so the smoothing goes on from the last rotation it produced. The
// argument must exist, since its transform is read without a check; the actions test that before
// the call.
void SmoothTurn::Follow(const Ref<GameObject>& target) {
  if (target == object) return;
  lastRotation = desiredRotation = target->transformPtr()->rotation();
  object = target;
}

void SmoothTurn::Step(Transform& transform, float speed) {
  // Each step covers a fraction of the remaining turn, so the motion slows as it nears its goal.
  // At speed 5 and a frame time of 0.02 s the fraction is 0.1: a remaining 90 degrees shrinks to
  // 81, then to 72.9.
  lastRotation = Quaternion::Slerp(lastRotation, desiredRotation, speed * engine::Time::deltaTime());
  // The rotation written is the remembered one, not one derived from the transform. Turns applied
  // to the object by other code between two steps are therefore overwritten.
  transform.setRotation(lastRotation);
}

void SmoothLookAt::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  targetPosition = NoneVar<FsmVector3>();
  upVector = NoneVar<FsmVector3>();
  keepVertical = true;
  speed = 5.0f;
  debug = false;
  finishTolerance = 1.0f;
  finishEvent.reset();
}

// Forgetting the object makes the first Follow read the object's present rotation again. Without
// this, entering the state a second time would jump back to the rotation at which the previous
// visit ended.
void SmoothLookAt::OnEnter() { turn_.object = {}; }

void SmoothLookAt::OnUpdate() {
  const Ref<GameObject> go = TargetOf(*this, target);
  Vector3 point;
  if (!go.exists() || !TargetPoint(targetObject, targetPosition, point)) return;
  // Has to come before the desired rotation is set, because Follow overwrites that with the
  // present rotation when the object is new.
  turn_.Follow(go);
  Transform& t = *go->transformPtr();
  const Vector3 from = t.position();
  if (ValueOf(keepVertical)) point.y = from.y;
  const Vector3 direction = point - from;
  const float length2 = direction.sqrMagnitude();
  // A direction of almost no length gives no heading to look along. The last desired rotation then
  // stays in force, and the step below goes on turning towards it.
  if (length2 >= 9.9999994e-11f && length2 > 0.0f)
    turn_.desiredRotation = Quaternion::LookRotation(direction, UpOf(upVector));
  turn_.Step(t, ValueOf(speed));
  // Measured after the step, against the point whose height may have been levelled above. The
  // absolute value lets a negative tolerance work like a positive one. The action does not finish
  // itself: the event is sent in each update that is within tolerance, until a transition leaves
  // the state.
  if (finishEvent && Vector3::Angle(point - t.position(), t.forward()) <= std::fabs(ValueOf(finishTolerance)))
    SendIfSet(*this, finishEvent);
}

void SmoothLookAt2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  targetPosition2D = NoneVar<FsmVector2>();
  targetPosition = NoneVar<FsmVector3>();
  rotationOffset = 0.0f;
  speed = 5.0f;
  debug = false;
  finishTolerance = 1.0f;
  finishEvent.reset();
}

void SmoothLookAt2d::OnEnter() { turn_.object = {}; }

void SmoothLookAt2d::OnUpdate() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return;
  // Done before the desired rotation is computed, since a newly followed object resets both
  // remembered rotations.
  turn_.Follow(go);
  const engine::Vector2 p2 = ValueOf(targetPosition2D);
  Vector3 aim(p2.x, p2.y, 0.0f);
  // As in LookAt2d the two positions add up, and the sum is then read either as a world point or,
  // with a target object, as an offset from it. For an unrotated, unscaled object at (5, 5, 0), a
  // 2D position of (0, 1) aims at (5, 6, 0).
  if (Given(targetPosition)) aim = aim + targetPosition->Value;
  // With a target object the given positions are an offset in its local space (as the
  // target point of the 3D actions); without positions its own position.
  if (const Ref<GameObject> object = ValueOf(targetObject); object.exists()) {
    const Transform& ot = *object->transformPtr();
    aim = Given(targetPosition2D) || Given(targetPosition) ? ot.TransformPoint(aim) : ot.position();
  }
  Transform& t = *go->transformPtr();
  // The goal is a pure z rotation, so a tilt about x or y is smoothed away along with the turn.
  turn_.desiredRotation = Quaternion::Euler(0.0f, 0.0f, Angle2d(t.position(), aim, ValueOf(rotationOffset)));
  turn_.Step(t, ValueOf(speed));
  if (finishEvent &&
      Vector3::Angle(turn_.desiredRotation.eulerAngles(), turn_.lastRotation.eulerAngles()) <= ValueOf(finishTolerance))
    SendIfSet(*this, finishEvent);
}

void SmoothLookAtDirection::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetDirection = NoneVar<FsmVector3>();
  minimumMagnitude = 0.1f;
  upVector = NoneVar<FsmVector3>();
  keepVertical = true;
  speed = 5.0f;
  lateUpdate = true;
  finishEvent.reset();
}

void SmoothLookAtDirection::OnEnter() { turn_.object = {}; }

void SmoothLookAtDirection::OnUpdate() {
  // This test and the opposite one in OnLateUpdate make sure that just one of the two passes steps
  // the turn. Two steps per frame would apply the frame time twice and turn too fast.
  if (!lateUpdate) DoSmoothLookAtDirection();
}

void SmoothLookAtDirection::OnLateUpdate() {
  if (lateUpdate) DoSmoothLookAtDirection();
}

void SmoothLookAtDirection::DoSmoothLookAtDirection() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!Given(targetDirection) || !go.exists()) return;
  turn_.Follow(go);
  Vector3 direction = targetDirection->Value;
  // Flattened before the length is tested, so a direction that points straight up or down counts
  // as no direction at all while keepVertical is set.
  if (ValueOf(keepVertical)) direction.y = 0.0f;
  // The squared length is compared with the parameter itself.
  const bool turning = direction.sqrMagnitude() > ValueOf(minimumMagnitude);
  // With the default of 0.1, a direction of length 0.4 (squared 0.16) sets a new goal, while one
  // of length 0.3 (squared 0.09) does not. In the second case the step below still eases towards
  // the goal set last.
  if (turning) turn_.desiredRotation = Quaternion::LookRotation(direction, UpOf(upVector));
  turn_.Step(*go->transformPtr(), ValueOf(speed));
  if (turning) return;
  // Reached when the direction has become too short, for example when an input stick is released,
  // and not when an angle is reached. Unless the finish parameter ends the action, the event goes
  // out again in each such pass.
  SendIfSet(*this, finishEvent);
  if (ValueOf(finish)) Finish();
}

// ---- moving -------------------------------------------------------------------------------

void MoveTowards::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  targetPosition = NoneVar<FsmVector3>();
  ignoreVertical.reset();
  maximumSpeed = 10.0f;
  finishDistance = 1.0f;
  finishEvent.reset();
}

void MoveTowards::OnUpdate() {
  go_ = TargetOf(*this, target);
  goTarget_ = ValueOf(targetObject);
  Vector3 point;
  // There is no entry hook, so the first step is taken in the first update. While the object or
  // the target is missing the action neither moves nor finishes, and it resumes once both can be
  // resolved.
  if (!go_.exists() || !TargetPoint(targetObject, targetPosition, point)) return;
  Transform& t = *go_->transformPtr();
  // Stored before the height is levelled, so this member keeps the target's real height while
  // targetPos_ below holds the point actually moved to.
  targetPosWithVertical_ = point;
  if (ValueOf(ignoreVertical)) point.y = t.position().y;
  targetPos_ = point;
  // The speed is in units per second: 10 at a frame time of 0.02 s allows a step of 0.2 units.
  const Vector3 moved = Vector3::MoveTowards(t.position(), point, ValueOf(maximumSpeed) * engine::Time::deltaTime());
  t.setPosition(moved);
  // Measured from the new position to the levelled point, so with ignoreVertical a difference in
  // height does not hold up the finish. The comparison is strict: the finish distance must be
  // above zero for the action to end.
  if (Vector3::Distance(moved, point) < ValueOf(finishDistance)) {
    SendIfSet(*this, finishEvent);
    Finish();
  }
}

void SmoothFollow::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  targetObject.reset();
  distance = 10.0f;
  height = 5.0f;
  heightDamping = 2.0f;
  rotationDamping = 3.0f;
}

void SmoothFollow::OnUpdate() {
  const Ref<GameObject> followed = ValueOf(targetObject);
  const Ref<GameObject> follower = TargetOf(*this, target);
  if (!followed.exists() || !follower.exists()) return;
  // The transform is fetched again only when a different object is named. The cached object and
  // its cached transform must change together, or the camera maths below would run on the old one.
  if (follower != cachedObject_) {
    cachedObject_ = follower;
    myTransform_ = follower->transform();
  }
  if (followed != cachedTarget_) {
    cachedTarget_ = followed;
    targetTransform_ = followed->transform();
  }
  Transform& me = *myTransform_;
  const Transform& them = *targetTransform_;
  const float dt = engine::Time::deltaTime();
  const float wantedAngle = them.eulerAngles().y;
  const float wantedHeight = them.position().y + ValueOf(height);
  // Interpolating as an angle takes the short way round: from 350 to 10 degrees it turns 20
  // degrees forward and not 340 back. The default damping of 3 at a frame time of 0.02 s covers
  // 0.06 of the difference per update.
  const float currentAngle = engine::Mathf::LerpAngle(me.eulerAngles().y, wantedAngle, ValueOf(rotationDamping) * dt);
  const float currentHeight = engine::Mathf::Lerp(me.position().y, wantedHeight, ValueOf(heightDamping) * dt);
  // Stands the follower behind the target along the smoothed yaw. For a target at the origin, a
  // yaw of 0 and a distance of 10 this is (0, 0, -10). The y component is then replaced by the
  // height smoothed on its own, at its own damping.
  Vector3 position = them.position() - Quaternion::Euler(0.0f, currentAngle, 0.0f) * Vector3::forward() * ValueOf(distance);
  position.y = currentHeight;
  me.setPosition(position);
  // Must follow the move, because the direction depends on the new place. With a positive
  // distance, looking at the target from behind also gives the follower the smoothed yaw, and the
  // next update reads it back as its starting angle; no separate smoothing state is kept.
  me.LookAt(them.position(), Vector3::up());
}

void MoveObject::Reset() {
  EaseFsmAction::Reset();
  objectToMove = std::make_shared<FsmOwnerRef>();
  destination.reset();
}

void MoveObject::OnEnter() {
  EaseFsmAction::OnEnter();
  // Cleared on each entry, since a completed earlier run leaves it set and the first update would
  // otherwise end the new move at once.
  finishInNextStep_ = false;
  go_ = TargetOf(*this, objectToMove);
  const Ref<GameObject> to = ValueOf(destination);
  // Nothing to move, or nowhere to: nothing happens.
  if (!go_.exists() || !to.exists()) {
    Finish();
    return;
  }
  // Both ends are captured once, on entry. A destination that moves afterwards is not followed,
  // and the object still goes to where the destination was.
  fromValue_ = go_->transformPtr()->position();
  toValue_ = to->transformPtr()->position();
  // Three channels, one each for x, y and z, are set up before the loop fills them. The eased
  // values start at the start position, so a value read before the first easing step is already a
  // valid place.
  SetChannels(3);
  for (std::size_t i = 0; i < 3; ++i) {
    startValues[i] = fromValue_[static_cast<int>(i)];
    endValues[i] = toValue_[static_cast<int>(i)];
    easedValues[i] = startValues[i];
  }
}

void MoveObject::OnUpdate() {
  EaseFsmAction::OnUpdate();
  // The end position was set in the previous update, and the ease finishes one update later. This
  // is tested before the object's existence, so a move that had already arrived still finishes
  // through FinishEase even if the object has since been destroyed.
  if (finishInNextStep_) {
    FinishEase();
    return;
  }
  // An object destroyed on the way ends the move where it is.
  if (!go_.exists()) {
    Finish();
    return;
  }
  Transform& t = *go_->transformPtr();
  if (Easing()) t.setPosition({easedValues[0], easedValues[1], easedValues[2]});
  // Comes after the eased write so that the exact end position wins, and rounding in the curve
  // leaves no remainder.
  if (endReached) {
    // Reversed, the path runs from the destination back to the start: it ends there.
    t.setPosition(Reversed() ? fromValue_ : toValue_);
    finishInNextStep_ = true;
  }
}

// ---- registration -----------------------------------------------------------------------

namespace {

// The four conversions share one member called input, but each exposes it under its own field
// name, passed as inputName. Code that looks the field up by name has to use that name and not the
// member's.
template <class T>
void RegisterConversion(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view inputName) {
  reg.type<T>(texts::kActionsNamespace, name)
      .template base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Transform))
      .field("target", &T::target, ParamRequiredAttribute())
      .field(inputName, &T::input, ParamRequiredAttribute())
      .field("storeResult", &T::storeResult, ParamRequiredAttribute(), ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("everyFrame", &T::everyFrame);
}

// Rotate and Translate have the same parameters and differ only in the transform call and one
// default, so one field list keeps the two alike.
template <class T>
void RegisterMove(engine::rt::TypeRegistry& reg, std::string_view name) {
  reg.type<T>(texts::kActionsNamespace, name)
      .template base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Transform))
      .field("target", &T::target, ParamRequiredAttribute())
      .field("vector", &T::vector)
      .field("x", &T::x)
      .field("y", &T::y)
      .field("z", &T::z)
      .field("space", &T::space)
      .field("perSecond", &T::perSecond)
      .field("everyFrame", &T::everyFrame)
      .field("lateUpdate", &T::lateUpdate)
      .field("fixedUpdate", &T::fixedUpdate);
}

}  // namespace

// The strings are the names by which types and fields are registered, separate from the C++
// identifiers. Renaming a member needs only its pointer changed here; changing a string changes
// the exposed name. A new action in this family needs its own entry.
void RegisterTransformActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Transform);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<GetPosition>(ns, "GetPosition")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetPosition::target, required)
      .field("vector", &GetPosition::vector, store)
      .field("x", &GetPosition::x, store)
      .field("y", &GetPosition::y, store)
      .field("z", &GetPosition::z, store)
      .field("space", &GetPosition::space)
      .field("everyFrame", &GetPosition::everyFrame);
  reg.type<GetRotation>(ns, "GetRotation")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetRotation::target, required)
      .field("quaternion", &GetRotation::quaternion, store)
      .field("eulerAngles", &GetRotation::eulerAngles, store)
      .field("xAngle", &GetRotation::xAngle, store)
      .field("yAngle", &GetRotation::yAngle, store)
      .field("zAngle", &GetRotation::zAngle, store)
      .field("space", &GetRotation::space)
      .field("everyFrame", &GetRotation::everyFrame);
  reg.type<GetScale>(ns, "GetScale")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetScale::target, required)
      .field("vector", &GetScale::vector, store)
      .field("x", &GetScale::x, store)
      .field("y", &GetScale::y, store)
      .field("z", &GetScale::z, store)
      .field("space", &GetScale::space)
      .field("everyFrame", &GetScale::everyFrame);
  RegisterConversion<TransformPoint>(reg, "TransformPoint", "localPosition");
  RegisterConversion<InverseTransformPoint>(reg, "InverseTransformPoint", "worldPosition");
  RegisterConversion<TransformDirection>(reg, "TransformDirection", "localDirection");
  RegisterConversion<InverseTransformDirection>(reg, "InverseTransformDirection", "worldDirection");
  reg.type<GetDistance>(ns, "GetDistance")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetDistance::target, required)
      .field("otherObject", &GetDistance::otherObject, required)
      .field("storeResult", &GetDistance::storeResult, required, store)
      .field("everyFrame", &GetDistance::everyFrame);
  // Neither targetObject nor targetPosition is marked as required, because TargetPoint accepts
  // either one. The same holds for LookAt, SmoothLookAt and MoveTowards.
  reg.type<GetAngleToTarget>(ns, "GetAngleToTarget")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetAngleToTarget::target, required)
      .field("targetObject", &GetAngleToTarget::targetObject)
      .field("targetPosition", &GetAngleToTarget::targetPosition)
      .field("ignoreHeight", &GetAngleToTarget::ignoreHeight)
      .field("storeAngle", &GetAngleToTarget::storeAngle, required, store)
      .field("everyFrame", &GetAngleToTarget::everyFrame);

  reg.type<SetPosition>(ns, "SetPosition")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetPosition::target, required)
      .field("vector", &SetPosition::vector)
      .field("x", &SetPosition::x)
      .field("y", &SetPosition::y)
      .field("z", &SetPosition::z)
      .field("space", &SetPosition::space)
      .field("everyFrame", &SetPosition::everyFrame)
      .field("lateUpdate", &SetPosition::lateUpdate);
  reg.type<SetRotation>(ns, "SetRotation")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetRotation::target, required)
      .field("quaternion", &SetRotation::quaternion)
      .field("eulerAngles", &SetRotation::eulerAngles)
      .field("x", &SetRotation::x)
      .field("y", &SetRotation::y)
      .field("z", &SetRotation::z)
      .field("space", &SetRotation::space)
      .field("everyFrame", &SetRotation::everyFrame)
      .field("lateUpdate", &SetRotation::lateUpdate);
  reg.type<SetScale>(ns, "SetScale")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetScale::target, required)
      .field("vector", &SetScale::vector)
      .field("x", &SetScale::x)
      .field("y", &SetScale::y)
      .field("z", &SetScale::z)
      .field("everyFrame", &SetScale::everyFrame)
      .field("lateUpdate", &SetScale::lateUpdate);
  reg.type<SetRandomRotation>(ns, "SetRandomRotation")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetRandomRotation::target, required)
      .field("x", &SetRandomRotation::x)
      .field("y", &SetRandomRotation::y)
      .field("z", &SetRandomRotation::z);
  RegisterMove<Rotate>(reg, "Rotate");
  RegisterMove<Translate>(reg, "Translate");

  reg.type<LookAt>(ns, "LookAt")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &LookAt::target, required)
      .field("targetObject", &LookAt::targetObject)
      .field("targetPosition", &LookAt::targetPosition)
      .field("upVector", &LookAt::upVector)
      .field("keepVertical", &LookAt::keepVertical)
      .field("debug", &LookAt::debug)
      .field("debugLineColour", &LookAt::debugLineColour)
      .field("everyFrame", &LookAt::everyFrame);
  reg.type<LookAt2d>(ns, "LookAt2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &LookAt2d::target, required)
      .field("vector2Target", &LookAt2d::vector2Target)
      .field("vector3Target", &LookAt2d::vector3Target)
      .field("rotationOffset", &LookAt2d::rotationOffset)
      .field("debug", &LookAt2d::debug)
      .field("debugLineColour", &LookAt2d::debugLineColour)
      .field("everyFrame", &LookAt2d::everyFrame);
  reg.type<LookAt2dGameObject>(ns, "LookAt2dGameObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &LookAt2dGameObject::target, required)
      .field("targetObject", &LookAt2dGameObject::targetObject, required)
      .field("rotationOffset", &LookAt2dGameObject::rotationOffset)
      .field("debug", &LookAt2dGameObject::debug)
      .field("debugLineColour", &LookAt2dGameObject::debugLineColour)
      .field("everyFrame", &LookAt2dGameObject::everyFrame);
  reg.type<SmoothLookAt>(ns, "SmoothLookAt")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SmoothLookAt::target, required)
      .field("targetObject", &SmoothLookAt::targetObject)
      .field("targetPosition", &SmoothLookAt::targetPosition)
      .field("upVector", &SmoothLookAt::upVector)
      .field("keepVertical", &SmoothLookAt::keepVertical)
      .field("speed", &SmoothLookAt::speed)
      .field("debug", &SmoothLookAt::debug)
      .field("finishTolerance", &SmoothLookAt::finishTolerance)
      .field("finishEvent", &SmoothLookAt::finishEvent);
  reg.type<SmoothLookAt2d>(ns, "SmoothLookAt2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SmoothLookAt2d::target, required)
      .field("targetObject", &SmoothLookAt2d::targetObject)
      .field("targetPosition2D", &SmoothLookAt2d::targetPosition2D)
      .field("targetPosition", &SmoothLookAt2d::targetPosition)
      .field("rotationOffset", &SmoothLookAt2d::rotationOffset)
      .field("speed", &SmoothLookAt2d::speed)
      .field("debug", &SmoothLookAt2d::debug)
      .field("finishTolerance", &SmoothLookAt2d::finishTolerance)
      .field("finishEvent", &SmoothLookAt2d::finishEvent);
  reg.type<SmoothLookAtDirection>(ns, "SmoothLookAtDirection")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SmoothLookAtDirection::target, required)
      .field("targetDirection", &SmoothLookAtDirection::targetDirection, required)
      .field("minimumMagnitude", &SmoothLookAtDirection::minimumMagnitude)
      .field("upVector", &SmoothLookAtDirection::upVector)
      .field("keepVertical", &SmoothLookAtDirection::keepVertical)
      .field("speed", &SmoothLookAtDirection::speed)
      .field("lateUpdate", &SmoothLookAtDirection::lateUpdate)
      .field("finishEvent", &SmoothLookAtDirection::finishEvent)
      .field("finish", &SmoothLookAtDirection::finish);

  reg.type<MoveTowards>(ns, "MoveTowards")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &MoveTowards::target, required)
      .field("targetObject", &MoveTowards::targetObject)
      .field("targetPosition", &MoveTowards::targetPosition)
      .field("ignoreVertical", &MoveTowards::ignoreVertical)
      .field("maximumSpeed", &MoveTowards::maximumSpeed)
      .field("finishDistance", &MoveTowards::finishDistance)
      .field("finishEvent", &MoveTowards::finishEvent);
  // Its base is EaseFsmAction and not FsmStateAction, matching the calls to the base hooks in the
  // code above. Only the two object parameters are added at this level.
  reg.type<MoveObject>(ns, "MoveObject")
      .base<EaseFsmAction>()
      .attributes(category)
      .field("objectToMove", &MoveObject::objectToMove, required)
      .field("destination", &MoveObject::destination, required);
  reg.type<SmoothFollow>(ns, "SmoothFollow")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SmoothFollow::target, required)
      .field("targetObject", &SmoothFollow::targetObject, required)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping);
}

}  // namespace ludomat::actions
