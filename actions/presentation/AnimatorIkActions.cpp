/*
 * Lets state machine actions read and drive an Animator: body, root and IK poses, target matching,
 * and single properties. The actions look up their animator on entry and share the helpers at the
 * top, which turn optional variables into a transform, an enum number or a pose. Readers that move
 * an object capture its transform on entry, then OnActionUpdate writes animator values to
 * variables and onto that transform. IK and move actions flag their Fsm in OnPreprocess and work
 * from DoAnimatorIK or DoAnimatorMove, while property actions run Work once on entry and finish.
 * The function at the end describes the types and their fields to the type registry.
 */
#include "actions/presentation/AnimatorIkActions.h"

#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/animation/Animator.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

using engine::Quaternion;
using engine::Vector3;

// The transform of the object the variable holds now; none for an empty variable.
engine::Ref<engine::Transform> TransformOf(const Var<FsmGameObject>& object) {
  // The pointer test has to come first, since the second test reads through the pointer. Callers
  // get an empty reference in both failing cases and need only one exists() check.
  return object && object->Value.exists() ? object->Value->transform() : engine::Ref<engine::Transform>();
}

// Gives the number behind an enum variable, for the caller to cast to the engine enum it expects.
// A variable that is not given and one whose box is empty both yield 0, so they select the member
// numbered 0. The box is tested before EnumValue() because an empty box holds no number to read.
int EnumOf(const Var<FsmEnum>& value) {
  if (!Given(value)) return 0;
  const engine::rt::Box& v = value->Value();
  return v.IsNone() ? 0 : static_cast<int>(v.EnumValue());
}

// Builds a new variable object on each call, so two actions that are reset do not end up pointing
// at the same enum value.
Var<FsmEnum> FirstMember() { return Var<FsmEnum>(std::make_shared<FsmEnum>()); }

// Moves the object to the pose, when there is one.
void Place(const engine::Ref<engine::Transform>& t, const Vector3& position, const Quaternion& rotation) {
  // Doing nothing without a transform lets the readers call this on every update, whether or not
  // their optional object was set.
  if (!t.exists()) return;
  t->setPosition(position);
  t->setRotation(rotation);
}

// The object's pose plus the offsets that are given, or the offsets alone without an object.
struct Pose {
  // The flags tell callers which parts to apply. A part whose flag is false must be left alone on
  // the animator, because position and rotation then hold only their defaults.
  bool hasPosition = false, hasRotation = false;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
};
// Works out the pose for the IK pass actions. An object at (1, 0, 0) with a position offset of (0,
// 2, 0) gives (1, 2, 0). Without an object the same offset gives (0, 2, 0), and a rotation that is
// not given stays unset.
Pose PoseOf(const engine::Ref<engine::Transform>& t, const Var<FsmVector3>& position, const Var<FsmQuaternion>& rotation) {
  Pose pose;
  if (t.exists()) {
    // An object supplies both parts by itself, so both flags are set even when neither offset is
    // given.
    pose.hasPosition = pose.hasRotation = true;
    pose.position = t->position() + (Given(position) ? position->Value : Vector3());
    // The order of the product matters: with the offset on the right, it turns within the object's
    // own axes. The position offset above is added as it stands and is not turned by the object's
    // rotation.
    pose.rotation = Given(rotation) ? t->rotation() * rotation->Value : t->rotation();
    return pose;
  }
  // The single = is meant: it stores the flag and tests it in one step, and the extra parentheses
  // mark that.
  if ((pose.hasPosition = Given(position))) pose.position = position->Value;
  if ((pose.hasRotation = Given(rotation))) pose.rotation = rotation->Value;
  return pose;
}

}  // namespace

// ---- readers ------------------------------------------------------------------------------

void AnimatorReaderAction::ResetReader() {
  // The base's defaults go in first, then a fresh owner reference. Each reader's Reset calls this
  // before it sets its own fields.
  FsmStateActionAnimatorBase::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
}

// Without an animator this returns before capturing or working, and it does not call Finish
// itself.
void AnimatorReaderAction::OnEnter() {
  if (!FindAnimator(gameObject)) return;
  // Clearing first means a reader whose Capture sets nothing holds no transform from an earlier
  // entry. Capture then has to run before the work, because OnActionUpdate moves whatever
  // captured_ refers to.
  captured_ = {};
  Capture();
  WorkOnce();
}

// The two pose variables are outputs. The object is an input: it names what should be moved along
// with the body, and left empty it moves nothing.
void GetAnimatorBody::Reset() {
  ResetReader();
  bodyPosition = NoneVar<FsmVector3>();
  bodyRotation = NoneVar<FsmQuaternion>();
  bodyGameObject = NoneVar<FsmGameObject>();
}
// Runs from the shared OnEnter, so the object is fixed for that entry. Giving the variable another
// object later has no effect until the action is entered again.
void GetAnimatorBody::Capture() { captured_ = TransformOf(bodyGameObject); }
// Sends the body pose two ways, to the variables and onto the captured object. When Live() gives
// no animator, the variables and the object keep what they had.
void GetAnimatorBody::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  WriteOut(bodyPosition, a->bodyPosition());
  WriteOut(bodyRotation, a->bodyRotation());
  Place(captured_, a->bodyPosition(), a->bodyRotation());
}

void GetAnimatorRoot::Reset() {
  ResetReader();
  rootPosition = NoneVar<FsmVector3>();
  rootRotation = NoneVar<FsmQuaternion>();
  bodyGameObject = NoneVar<FsmGameObject>();
}
void GetAnimatorRoot::Capture() { captured_ = TransformOf(bodyGameObject); }
// Follows the same path as the body reader but with the root pose. The captured transform may have
// gone since entry, and Place checks for that on each call.
void GetAnimatorRoot::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  WriteOut(rootPosition, a->rootPosition());
  WriteOut(rootRotation, a->rootRotation());
  Place(captured_, a->rootPosition(), a->rootRotation());
}

void GetAnimatorTarget::Reset() {
  ResetReader();
  targetPosition = NoneVar<FsmVector3>();
  targetRotation = NoneVar<FsmQuaternion>();
  targetGameObject = NoneVar<FsmGameObject>();
}
// Takes the object to move on entry, as the body and root readers do.
void GetAnimatorTarget::Capture() { captured_ = TransformOf(targetGameObject); }
// Reads the animator's target pose and does not choose the target. In this code SetAnimatorTarget
// is the action that calls SetTarget.
void GetAnimatorTarget::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  WriteOut(targetPosition, a->targetPosition());
  WriteOut(targetRotation, a->targetRotation());
  Place(captured_, a->targetPosition(), a->targetRotation());
}

void GetAnimatorDelta::Reset() {
  ResetReader();
  deltaPosition = NoneVar<FsmVector3>();
  deltaRotation = NoneVar<FsmQuaternion>();
}
// Offers the deltas only as variables. There is no object to place, since a delta is a step and
// not a pose.
void GetAnimatorDelta::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  WriteOut(deltaPosition, a->deltaPosition());
  WriteOut(deltaRotation, a->deltaRotation());
}

void GetAnimatorIKGoal::Reset() {
  ResetReader();
  // The goal is an enum variable here, while SetAnimatorIKGoal holds a plain engine enum. That is
  // why this reader goes through EnumOf and the setter does not.
  ikGoal = FirstMember();
  goalGameObject = NoneVar<FsmGameObject>();
  position = NoneVar<FsmVector3>();
  rotation = NoneVar<FsmQuaternion>();
  positionWeight = NoneVar<FsmFloat>();
  rotationWeight = NoneVar<FsmFloat>();
}
void GetAnimatorIKGoal::Capture() { captured_ = TransformOf(goalGameObject); }
void GetAnimatorIKGoal::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  // The goal is read again on every update, so a changed variable switches to the other goal at
  // once, while the object that gets moved stays the one captured on entry.
  const auto goal = static_cast<engine::AvatarIKGoal>(EnumOf(ikGoal));
  Place(captured_, a->GetIKPosition(goal), a->GetIKRotation(goal));
  SetResult(position, a->GetIKPosition(goal));
  SetResult(rotation, a->GetIKRotation(goal));
  SetResult(positionWeight, a->GetIKPositionWeight(goal));
  SetResult(rotationWeight, a->GetIKRotationWeight(goal));
}

void GetAnimatorPivot::Reset() {
  ResetReader();
  pivotWeight = NoneVar<FsmFloat>();
  pivotPosition = NoneVar<FsmVector3>();
}
// Both values come from the same animator in the same call, so the weight and the position that
// are stored belong together.
void GetAnimatorPivot::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  SetResult(pivotWeight, a->pivotWeight());
  SetResult(pivotPosition, a->pivotPosition());
}

void GetAnimatorGravityWeight::Reset() {
  ResetReader();
  gravityWeight = NoneVar<FsmFloat>();
}
// With no live animator the variable is left as it was; it is not set to zero.
void GetAnimatorGravityWeight::OnActionUpdate() {
  if (auto* a = Live()) WriteOut(gravityWeight, a->gravityWeight());
}

void GetAnimatorIsMatchingTarget::Reset() {
  ResetReader();
  isMatching = NoneVar<FsmBool>();
  matchingEvent.reset();
  notMatchingEvent.reset();
}
// Exactly one of the two events is picked on each run, according to the present state and not to a
// change of state. Repeated updates therefore pick the same event again while the answer stays the
// same.
void GetAnimatorIsMatchingTarget::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool m = a->isMatchingTarget();
  // The result is stored before the event goes out, so whatever reacts to the event can already
  // read the new value.
  WriteOut(isMatching, m);
  SendIfSet(*this, m ? matchingEvent : notMatchingEvent);
}

// ---- IK pass ------------------------------------------------------------------------------

void AnimatorIkPassAction::OnPreprocess() {
  // Turns on IK handling in the Fsm, to go with DoAnimatorIK below. The null test covers an action
  // that has no Fsm yet, where there is nothing to flag.
  if (Fsm != nullptr) Fsm->SetHandleAnimatorIK(true);
}

// Only prepares: it finds the animator and the object and sets nothing on the animator. The values
// are applied later, in DoAnimatorIK. ObjectParameter() supplies the variable to resolve, so one
// OnEnter serves the different pass actions.
void AnimatorIkPassAction::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  captured_ = TransformOf(ObjectParameter());
}

// The layer index is ignored, so Work does the same for whichever layer makes the call. The choice
// to finish comes after Work, so an action meant to run once has applied its values before it
// ends. That choice is made even when the animator has gone.
void AnimatorIkPassAction::DoAnimatorIK(int /*layerIndex*/) {
  if (animator_.exists()) Work(*animator_);
  EveryFrame::FinishUnless(*this, EveryFrameSet());
}

void SetAnimatorIKGoal::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  ikGoal = engine::AvatarIKGoal::LeftFoot;
  goal = NoneVar<FsmGameObject>();
  position = NoneVar<FsmVector3>();
  rotation = NoneVar<FsmQuaternion>();
  // Both weights start at 1, so a goal that is filled in takes full effect without further
  // settings.
  positionWeight = 1.0f;
  rotationWeight = 1.0f;
  everyFrame = false;
}
// Applies only what is there. A goal object at (0, 1, 0) with a position of (0, 0.5, 0) sets the
// IK position to (0, 1.5, 0) and also sets the rotation. With a position alone, the rotation is
// not touched. Weights are independent of the pose and are set even when there is none.
void SetAnimatorIKGoal::Work(engine::Animator& animator) {
  const Pose pose = PoseOf(captured_, position, rotation);
  if (pose.hasPosition) animator.SetIKPosition(ikGoal, pose.position);
  if (pose.hasRotation) animator.SetIKRotation(ikGoal, pose.rotation);
  if (Given(positionWeight)) animator.SetIKPositionWeight(ikGoal, positionWeight->Value);
  if (Given(rotationWeight)) animator.SetIKRotationWeight(ikGoal, rotationWeight->Value);
}

void SetAnimatorLookAt::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  target = NoneVar<FsmGameObject>();
  targetPosition = NoneVar<FsmVector3>();
  // All five weights start with a value, so an untouched action takes the longest SetLookAtWeight
  // call in Work.
  weight = 1.0f;
  bodyWeight = 0.3f;
  headWeight = 0.6f;
  eyesWeight = 1.0f;
  clampWeight = 0.5f;
  everyFrame = false;
}
// An object at (2, 1, 0) with a target position of (0, 0.5, 0) makes the look-at point (2, 1.5,
// 0); without the object the point is (0, 0.5, 0) itself. With neither, the point is left alone,
// yet the weights below are still applied.
void SetAnimatorLookAt::Work(engine::Animator& animator) {
  if (captured_.exists())
    animator.SetLookAtPosition(captured_->position() + (Given(targetPosition) ? targetPosition->Value : Vector3()));
  else if (Given(targetPosition))
    animator.SetLookAtPosition(targetPosition->Value);
  // The longest run of weights that ends at the last one given; an empty weight inside
  // the run passes its variable's value.
  const auto v = [](const Var<FsmFloat>& w) { return w ? w->Value : 0.0f; };
  // Testing from the last weight back to the first is what finds the longest run. With only weight
  // and headWeight given, the three-argument call is used and a null bodyWeight passes 0. With no
  // weight given there is no call, and the animator keeps its weights.
  if (Given(clampWeight)) animator.SetLookAtWeight(v(weight), v(bodyWeight), v(headWeight), v(eyesWeight), v(clampWeight));
  else if (Given(eyesWeight)) animator.SetLookAtWeight(v(weight), v(bodyWeight), v(headWeight), v(eyesWeight));
  else if (Given(headWeight)) animator.SetLookAtWeight(v(weight), v(bodyWeight), v(headWeight));
  else if (Given(bodyWeight)) animator.SetLookAtWeight(v(weight), v(bodyWeight));
  else if (Given(weight)) animator.SetLookAtWeight(v(weight));
}

void SetAnimatorBody::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  target = NoneVar<FsmGameObject>();
  position = NoneVar<FsmVector3>();
  rotation = NoneVar<FsmQuaternion>();
  everyFrame = false;
}
// Uses the same pose rules as the IK goal but has no weights. With neither an object nor offsets,
// both flags are false and the body is left as it was.
void SetAnimatorBody::Work(engine::Animator& animator) {
  const Pose pose = PoseOf(captured_, position, rotation);
  if (pose.hasPosition) animator.setBodyPosition(pose.position);
  if (pose.hasRotation) animator.setBodyRotation(pose.rotation);
}

// ---- move pass ----------------------------------------------------------------------------

void SetAnimatorTarget::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  avatarTarget = engine::AvatarTarget::Body;
  targetNormalizedTime = 0.0f;
  everyFrame = false;
}
// Asks the Fsm to handle the move pass, which goes with DoAnimatorMove below.
void SetAnimatorTarget::OnPreprocess() {
  if (Fsm != nullptr) Fsm->SetHandleAnimatorMove(true);
}
void SetAnimatorTarget::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  // The target is set through the same method that the move pass uses, so entry and later passes
  // follow one path.
  EveryFrame::Enter(*this, everyFrame, [this] { DoSetTarget(); });
}
void SetAnimatorTarget::DoAnimatorMove() { DoSetTarget(); }
// The animator is checked again here, because it may have gone between entry and a later pass. The
// normalized time is read on each call, so a changing variable is followed.
void SetAnimatorTarget::DoSetTarget() {
  if (animator_.exists()) animator_->SetTarget(avatarTarget, ValueOf(targetNormalizedTime));
}

void NavMeshAgentAnimatorSynchronizer::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }
void NavMeshAgentAnimatorSynchronizer::OnPreprocess() {
  if (Fsm != nullptr) Fsm->SetHandleAnimatorMove(true);
}
// The animator is required and the agent is optional: without an agent the action still turns the
// object. Once the animator is found nothing here calls Finish, so the action goes on working for
// as long as move passes arrive.
void NavMeshAgentAnimatorSynchronizer::OnEnter() {
  const auto go = TargetOf(*this, gameObject);
  if (!go.exists()) {
    Finish();
    return;
  }
  agent_ = go->GetComponent<engine::NavMeshAgent>();
  animator_ = go->GetComponent<engine::Animator>();
  if (!animator_.exists()) {
    Finish();
    return;
  }
  transform_ = go->transform();
}
// Hands the animation's movement to the agent as a velocity and not as a new position. A step of
// (0.1, 0, 0) in 0.02 seconds becomes (5, 0, 0) per second.
void NavMeshAgentAnimatorSynchronizer::DoAnimatorMove() {
  if (!animator_.exists()) return;
  const float dt = engine::Time::deltaTime();
  // A frame of no time has no velocity to give; the agent keeps the one it had.
  if (agent_.exists() && dt > 0.0f) agent_->setVelocity(animator_->deltaPosition() / dt);
  // The rotation is absolute, not a rate, so it needs no division by time and is applied even in a
  // frame of zero length or without an agent.
  if (transform_.exists()) transform_->setRotation(animator_->rootRotation());
}

// ---- other actions ------------------------------------------------------------------------

void AnimatorMatchTarget::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  bodyPart = engine::AvatarTarget::Root;
  target = NoneVar<FsmGameObject>();
  targetPosition = NoneVar<FsmVector3>();
  targetRotation = NoneVar<FsmQuaternion>();
  // With these two weights the position is matched fully on all three axes and the rotation not at
  // all.
  positionWeight = Vector3(1.0f, 1.0f, 1.0f);
  rotationWeight = 0.0f;
  startNormalizedTime = 0.0f;
  targetNormalizedTime = 0.0f;
  // Unlike the other actions here that have this flag, matching repeats by default.
  everyFrame = true;
}
void AnimatorMatchTarget::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  // The target's transform is fixed on entry, but DoMatch reads its pose afresh on each call, so a
  // moving target is followed.
  captured_ = TransformOf(target);
  EveryFrame::Enter(*this, everyFrame, [this] { DoMatch(); });
}
void AnimatorMatchTarget::OnUpdate() { DoMatch(); }
// Starts from the origin with no rotation, replaces that with the target's pose if there is one,
// then adds the offsets. A target at (3, 0, 0) with an offset of (0, 1, 0) matches to (3, 1, 0);
// without a target, the offsets alone are the pose. Unlike PoseOf there are no flags: a position
// and a rotation are passed in every case.
void AnimatorMatchTarget::DoMatch() {
  if (!animator_.exists()) return;
  Vector3 position;
  Quaternion rotation = Quaternion::identity();
  if (captured_.exists()) {
    position = captured_->position();
    rotation = captured_->rotation();
  }
  if (Given(targetPosition)) position = position + targetPosition->Value;
  if (Given(targetRotation)) rotation = rotation * targetRotation->Value;
  animator_->MatchTarget(position, rotation, bodyPart,
                         engine::MatchTargetWeightMask(ValueOf(positionWeight), ValueOf(rotationWeight)),
                         ValueOf(startNormalizedTime), ValueOf(targetNormalizedTime));
}

void AnimatorInterruptMatchTarget::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  completeMatch = true;
}
// Runs once. Finish stands outside the test, so a missing animator does not leave the action
// running.
void AnimatorInterruptMatchTarget::OnEnter() {
  if (const auto a = AnimatorOf(*this, gameObject)) a->InterruptMatchTarget(ValueOf(completeMatch));
  Finish();
}

// Shared entry for the single-property actions, which supply only Work. Finish comes after Work,
// so an event sent from Work goes out before the action ends, and it is also reached when there is
// no animator.
void AnimatorPropertyAction::OnEnter() {
  if (const auto a = AnimatorOf(*this, gameObject)) Work(*a);
  Finish();
}

void GetAnimatorApplyRootMotion::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  applied = NoneVar<FsmBool>();
  appliedEvent.reset();
  notAppliedEvent.reset();
}
// Stores the flag before choosing the event, so a reaction to the event sees the value that caused
// it.
void GetAnimatorApplyRootMotion::Work(engine::Animator& animator) {
  const bool a = animator.applyRootMotion();
  WriteOut(applied, a);
  SendIfSet(*this, a ? appliedEvent : notAppliedEvent);
}

void SetAnimatorApplyRootMotion::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  applyRootMotion = false;
}
void SetAnimatorApplyRootMotion::Work(engine::Animator& animator) {
  animator.setApplyRootMotion(ValueOf(applyRootMotion));
}

void GetAnimatorCullingMode::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  alwaysAnimate = NoneVar<FsmBool>();
  alwaysAnimateEvent.reset();
  basedOnRenderersEvent.reset();
}
// Reduces the mode to a yes or no. Any mode other than AlwaysAnimate counts as false and picks
// basedOnRenderersEvent.
void GetAnimatorCullingMode::Work(engine::Animator& animator) {
  const bool always = animator.cullingMode() == engine::AnimatorCullingMode::AlwaysAnimate;
  WriteOut(alwaysAnimate, always);
  SendIfSet(*this, always ? alwaysAnimateEvent : basedOnRenderersEvent);
}

void SetAnimatorCullingMode::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  alwaysAnimate = false;
}
// Chooses between two modes only: false writes CullUpdateTransforms, whatever the mode was before.
// Reading a mode as a bool and writing it back can therefore change it.
void SetAnimatorCullingMode::Work(engine::Animator& animator) {
  animator.setCullingMode(ValueOf(alwaysAnimate) ? engine::AnimatorCullingMode::AlwaysAnimate
                                                 : engine::AnimatorCullingMode::CullUpdateTransforms);
}

void GetAnimatorIsHuman::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  isHuman = NoneVar<FsmBool>();
  humanEvent.reset();
  genericEvent.reset();
}
// The rig kind is read once into a local, so the stored value and the chosen event agree.
void GetAnimatorIsHuman::Work(engine::Animator& animator) {
  const bool h = animator.isHuman();
  SetResult(isHuman, h);
  SendIfSet(*this, h ? humanEvent : genericEvent);
}

void GetAnimatorHumanScale::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  humanScale = NoneVar<FsmFloat>();
}
void GetAnimatorHumanScale::Work(engine::Animator& animator) { WriteOut(humanScale, animator.humanScale()); }

void GetAnimatorFeetPivotActive::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // A float despite the name, which reads like a flag; the setter below takes a float as well.
  feetPivotActive = NoneVar<FsmFloat>();
}
void GetAnimatorFeetPivotActive::Work(engine::Animator& animator) {
  WriteOut(feetPivotActive, animator.feetPivotActive());
}

void SetAnimatorFeetPivotActive::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  feetPivotActive = 0.0f;
}
void SetAnimatorFeetPivotActive::Work(engine::Animator& animator) {
  animator.setFeetPivotActive(ValueOf(feetPivotActive));
}

void GetAnimatorLayersAffectMassCenter::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  affectMassCenter = NoneVar<FsmBool>();
  affectsEvent.reset();
  doesNotAffectEvent.reset();
}
// One reading serves both the variable and the choice of event.
void GetAnimatorLayersAffectMassCenter::Work(engine::Animator& animator) {
  const bool v = animator.layersAffectMassCenter();
  WriteOut(affectMassCenter, v);
  SendIfSet(*this, v ? affectsEvent : doesNotAffectEvent);
}

void SetAnimatorLayersAffectMassCenter::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  affectMassCenter = false;
}
void SetAnimatorLayersAffectMassCenter::Work(engine::Animator& animator) {
  animator.setLayersAffectMassCenter(ValueOf(affectMassCenter));
}

void SetAnimatorStabilizeFeet::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  stabilizeFeet = false;
}
void SetAnimatorStabilizeFeet::Work(engine::Animator& animator) { animator.setStabilizeFeet(ValueOf(stabilizeFeet)); }

void GetAnimatorBoneGameObject::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // Until a bone is chosen, EnumOf turns this into a number for the lookup in Work, which makes no
  // separate test for a missing choice.
  bone = FirstMember();
  boneGameObject = NoneVar<FsmGameObject>();
}
void GetAnimatorBoneGameObject::Work(engine::Animator& animator) {
  // A bone the rig does not map gives no object.
  const auto t = animator.GetBoneTransform(static_cast<engine::HumanBodyBones>(EnumOf(bone)));
  // The write happens in both cases, passing an empty reference for a missing bone, so the
  // variable is not simply skipped and left with the bone of an earlier run.
  WriteOut(boneGameObject, t.exists() ? t->gameObject() : engine::Ref<engine::GameObject>());
}

void GetAnimatorLeftFootBottomHeight::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  leftFootHeight = NoneVar<FsmFloat>();
  everyFrame = false;
}
void GetAnimatorLeftFootBottomHeight::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  // The entry work calls OnUpdate itself, so the first value is read in the same way as the later
  // ones.
  EveryFrame::Enter(*this, everyFrame, [this] { OnUpdate(); });
}
void GetAnimatorLeftFootBottomHeight::OnUpdate() {
  if (animator_.exists()) WriteOut(leftFootHeight, animator_->leftFeetBottomHeight());
}

void GetAnimatorRightFootBottomHeight::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  rightFootHeight = NoneVar<FsmFloat>();
  everyFrame = false;
}
// Mirrors the left foot action except that its work sits in OnLateUpdate. A state that uses both
// therefore reads the two heights at different points of a frame when they repeat.
void GetAnimatorRightFootBottomHeight::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  EveryFrame::Enter(*this, everyFrame, [this] { OnLateUpdate(); });
}
void GetAnimatorRightFootBottomHeight::OnLateUpdate() {
  if (animator_.exists()) WriteOut(rightFootHeight, animator_->rightFeetBottomHeight());
}

// ---- registration -------------------------------------------------------------------------

void RegisterAnimatorIkActions(engine::rt::TypeRegistry& reg) {
  // These values are built once and shared by the registrations below. The variable hint, store,
  // marks fields that an action writes; inputs and events are registered without it.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto animator = ActionCategoryAttribute(ActionCategory::Animator);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // Each abstract base in this function is registered ahead of the types that name it as their
  // base.
  reg.type<AnimatorReaderAction>(ns, "AnimatorReaderAction").base<FsmStateActionAnimatorBase>().abstract();
  // The base's fields and the target lead the readers' fields.
  const auto readerFields = [&](auto& builder) -> auto& {
    // The lambda returns the builder by reference, so the calls that follow chain onto the same
    // builder and its fields come after the shared ones.
    return AnimatorBaseFields(builder).field("gameObject", &AnimatorReaderAction::gameObject, required);
  };
  // The object field carries no variable hint because the action reads it to find what to move and
  // writes nothing back to it.
  readerFields(reg.type<GetAnimatorBody>(ns, "GetAnimatorBody").base<AnimatorReaderAction>().attributes(animator))
      .field("bodyPosition", &GetAnimatorBody::bodyPosition, store)
      .field("bodyRotation", &GetAnimatorBody::bodyRotation, store)
      .field("bodyGameObject", &GetAnimatorBody::bodyGameObject);
  readerFields(reg.type<GetAnimatorRoot>(ns, "GetAnimatorRoot").base<AnimatorReaderAction>().attributes(animator))
      .field("rootPosition", &GetAnimatorRoot::rootPosition, store)
      .field("rootRotation", &GetAnimatorRoot::rootRotation, store)
      .field("bodyGameObject", &GetAnimatorRoot::bodyGameObject);
  readerFields(reg.type<GetAnimatorTarget>(ns, "GetAnimatorTarget").base<AnimatorReaderAction>().attributes(animator))
      .field("targetPosition", &GetAnimatorTarget::targetPosition, store)
      .field("targetRotation", &GetAnimatorTarget::targetRotation, store)
      .field("targetGameObject", &GetAnimatorTarget::targetGameObject);
  readerFields(reg.type<GetAnimatorDelta>(ns, "GetAnimatorDelta").base<AnimatorReaderAction>().attributes(animator))
      .field("deltaPosition", &GetAnimatorDelta::deltaPosition, store)
      .field("deltaRotation", &GetAnimatorDelta::deltaRotation, store);
  // The goal and the object to move are inputs; the four fields after them are results and carry
  // the hint.
  readerFields(reg.type<GetAnimatorIKGoal>(ns, "GetAnimatorIKGoal").base<AnimatorReaderAction>().attributes(animator))
      .field("ikGoal", &GetAnimatorIKGoal::ikGoal)
      .field("goalGameObject", &GetAnimatorIKGoal::goalGameObject)
      .field("position", &GetAnimatorIKGoal::position, store)
      .field("rotation", &GetAnimatorIKGoal::rotation, store)
      .field("positionWeight", &GetAnimatorIKGoal::positionWeight, store)
      .field("rotationWeight", &GetAnimatorIKGoal::rotationWeight, store);
  readerFields(reg.type<GetAnimatorPivot>(ns, "GetAnimatorPivot").base<AnimatorReaderAction>().attributes(animator))
      .field("pivotWeight", &GetAnimatorPivot::pivotWeight, store)
      .field("pivotPosition", &GetAnimatorPivot::pivotPosition, store);
  readerFields(reg.type<GetAnimatorGravityWeight>(ns, "GetAnimatorGravityWeight").base<AnimatorReaderAction>().attributes(animator))
      .field("gravityWeight", &GetAnimatorGravityWeight::gravityWeight, store);
  readerFields(reg.type<GetAnimatorIsMatchingTarget>(ns, "GetAnimatorIsMatchingTarget").base<AnimatorReaderAction>().attributes(animator))
      .field("isMatching", &GetAnimatorIsMatchingTarget::isMatching, store)
      .field("matchingEvent", &GetAnimatorIsMatchingTarget::matchingEvent)
      .field("notMatchingEvent", &GetAnimatorIsMatchingTarget::notMatchingEvent);

  reg.type<AnimatorIkPassAction>(ns, "AnimatorIkPassAction").base<FsmStateAction>().abstract();
  // Adds only the owner field. The repeat flag is listed by each pass action at its own end, so it
  // follows that action's other fields.
  const auto ikTargetField = [&](auto& builder) -> auto& {
    return builder.field("gameObject", &AnimatorIkPassAction::gameObject, required);
  };
  ikTargetField(reg.type<SetAnimatorIKGoal>(ns, "SetAnimatorIKGoal").base<AnimatorIkPassAction>().attributes(animator))
      .field("ikGoal", &SetAnimatorIKGoal::ikGoal)
      .field("goal", &SetAnimatorIKGoal::goal)
      .field("position", &SetAnimatorIKGoal::position)
      .field("rotation", &SetAnimatorIKGoal::rotation)
      .field("positionWeight", &SetAnimatorIKGoal::positionWeight)
      .field("rotationWeight", &SetAnimatorIKGoal::rotationWeight)
      .field("everyFrame", &SetAnimatorIKGoal::everyFrame);
  ikTargetField(reg.type<SetAnimatorLookAt>(ns, "SetAnimatorLookAt").base<AnimatorIkPassAction>().attributes(animator))
      .field("target", &SetAnimatorLookAt::target)
      .field("targetPosition", &SetAnimatorLookAt::targetPosition)
      .field("weight", &SetAnimatorLookAt::weight)
      .field("bodyWeight", &SetAnimatorLookAt::bodyWeight)
      .field("headWeight", &SetAnimatorLookAt::headWeight)
      .field("eyesWeight", &SetAnimatorLookAt::eyesWeight)
      .field("clampWeight", &SetAnimatorLookAt::clampWeight)
      .field("everyFrame", &SetAnimatorLookAt::everyFrame);
  ikTargetField(reg.type<SetAnimatorBody>(ns, "SetAnimatorBody").base<AnimatorIkPassAction>().attributes(animator))
      .field("target", &SetAnimatorBody::target)
      .field("position", &SetAnimatorBody::position)
      .field("rotation", &SetAnimatorBody::rotation)
      .field("everyFrame", &SetAnimatorBody::everyFrame);
  reg.type<SetAnimatorTarget>(ns, "SetAnimatorTarget")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &SetAnimatorTarget::gameObject, required)
      .field("avatarTarget", &SetAnimatorTarget::avatarTarget)
      .field("targetNormalizedTime", &SetAnimatorTarget::targetNormalizedTime)
      .field("everyFrame", &SetAnimatorTarget::everyFrame);
  // The owner is the only field to register: the agent, animator and transform are looked up on
  // entry and are not settings.
  reg.type<NavMeshAgentAnimatorSynchronizer>(ns, "NavMeshAgentAnimatorSynchronizer")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &NavMeshAgentAnimatorSynchronizer::gameObject, required);

  reg.type<AnimatorMatchTarget>(ns, "AnimatorMatchTarget")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorMatchTarget::gameObject, required)
      .field("bodyPart", &AnimatorMatchTarget::bodyPart)
      .field("target", &AnimatorMatchTarget::target)
      .field("targetPosition", &AnimatorMatchTarget::targetPosition)
      .field("targetRotation", &AnimatorMatchTarget::targetRotation)
      .field("positionWeight", &AnimatorMatchTarget::positionWeight)
      .field("rotationWeight", &AnimatorMatchTarget::rotationWeight)
      .field("startNormalizedTime", &AnimatorMatchTarget::startNormalizedTime)
      .field("targetNormalizedTime", &AnimatorMatchTarget::targetNormalizedTime)
      .field("everyFrame", &AnimatorMatchTarget::everyFrame);
  reg.type<AnimatorInterruptMatchTarget>(ns, "AnimatorInterruptMatchTarget")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorInterruptMatchTarget::gameObject, required)
      .field("completeMatch", &AnimatorInterruptMatchTarget::completeMatch);
  reg.type<AnimatorPropertyAction>(ns, "AnimatorPropertyAction").base<FsmStateAction>().abstract();
  // Does for the property actions what the two helpers above do for theirs, so gameObject comes
  // first in each list.
  const auto propertyTargetField = [&](auto& builder) -> auto& {
    return builder.field("gameObject", &AnimatorPropertyAction::gameObject, required);
  };
  propertyTargetField(reg.type<GetAnimatorApplyRootMotion>(ns, "GetAnimatorApplyRootMotion").base<AnimatorPropertyAction>().attributes(animator))
      .field("applied", &GetAnimatorApplyRootMotion::applied, store)
      .field("appliedEvent", &GetAnimatorApplyRootMotion::appliedEvent)
      .field("notAppliedEvent", &GetAnimatorApplyRootMotion::notAppliedEvent);
  propertyTargetField(reg.type<SetAnimatorApplyRootMotion>(ns, "SetAnimatorApplyRootMotion").base<AnimatorPropertyAction>().attributes(animator))
      .field("applyRootMotion", &SetAnimatorApplyRootMotion::applyRootMotion);
  propertyTargetField(reg.type<GetAnimatorCullingMode>(ns, "GetAnimatorCullingMode").base<AnimatorPropertyAction>().attributes(animator))
      .field("alwaysAnimate", &GetAnimatorCullingMode::alwaysAnimate, store)
      .field("alwaysAnimateEvent", &GetAnimatorCullingMode::alwaysAnimateEvent)
      .field("basedOnRenderersEvent", &GetAnimatorCullingMode::basedOnRenderersEvent);
  propertyTargetField(reg.type<SetAnimatorCullingMode>(ns, "SetAnimatorCullingMode").base<AnimatorPropertyAction>().attributes(animator))
      .field("alwaysAnimate", &SetAnimatorCullingMode::alwaysAnimate);
  propertyTargetField(reg.type<GetAnimatorIsHuman>(ns, "GetAnimatorIsHuman").base<AnimatorPropertyAction>().attributes(animator))
      .field("isHuman", &GetAnimatorIsHuman::isHuman, store)
      .field("humanEvent", &GetAnimatorIsHuman::humanEvent)
      .field("genericEvent", &GetAnimatorIsHuman::genericEvent);
  propertyTargetField(reg.type<GetAnimatorHumanScale>(ns, "GetAnimatorHumanScale").base<AnimatorPropertyAction>().attributes(animator))
      .field("humanScale", &GetAnimatorHumanScale::humanScale, store);
  propertyTargetField(reg.type<GetAnimatorFeetPivotActive>(ns, "GetAnimatorFeetPivotActive").base<AnimatorPropertyAction>().attributes(animator))
      .field("feetPivotActive", &GetAnimatorFeetPivotActive::feetPivotActive, store);
  propertyTargetField(reg.type<SetAnimatorFeetPivotActive>(ns, "SetAnimatorFeetPivotActive").base<AnimatorPropertyAction>().attributes(animator))
      .field("feetPivotActive", &SetAnimatorFeetPivotActive::feetPivotActive);
  propertyTargetField(reg.type<GetAnimatorLayersAffectMassCenter>(ns, "GetAnimatorLayersAffectMassCenter").base<AnimatorPropertyAction>().attributes(animator))
      .field("affectMassCenter", &GetAnimatorLayersAffectMassCenter::affectMassCenter, store)
      .field("affectsEvent", &GetAnimatorLayersAffectMassCenter::affectsEvent)
      .field("doesNotAffectEvent", &GetAnimatorLayersAffectMassCenter::doesNotAffectEvent);
  propertyTargetField(reg.type<SetAnimatorLayersAffectMassCenter>(ns, "SetAnimatorLayersAffectMassCenter").base<AnimatorPropertyAction>().attributes(animator))
      .field("affectMassCenter", &SetAnimatorLayersAffectMassCenter::affectMassCenter);
  propertyTargetField(reg.type<SetAnimatorStabilizeFeet>(ns, "SetAnimatorStabilizeFeet").base<AnimatorPropertyAction>().attributes(animator))
      .field("stabilizeFeet", &SetAnimatorStabilizeFeet::stabilizeFeet);
  propertyTargetField(reg.type<GetAnimatorBoneGameObject>(ns, "GetAnimatorBoneGameObject").base<AnimatorPropertyAction>().attributes(animator))
      .field("bone", &GetAnimatorBoneGameObject::bone)
      .field("boneGameObject", &GetAnimatorBoneGameObject::boneGameObject, store);
  // The foot height actions derive directly from FsmStateAction because they can repeat, while the
  // property base finishes on entry. They therefore register their own gameObject field.
  reg.type<GetAnimatorLeftFootBottomHeight>(ns, "GetAnimatorLeftFootBottomHeight")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &GetAnimatorLeftFootBottomHeight::gameObject, required)
      .field("leftFootHeight", &GetAnimatorLeftFootBottomHeight::leftFootHeight, store)
      .field("everyFrame", &GetAnimatorLeftFootBottomHeight::everyFrame);
  reg.type<GetAnimatorRightFootBottomHeight>(ns, "GetAnimatorRightFootBottomHeight")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &GetAnimatorRightFootBottomHeight::gameObject, required)
      .field("rightFootHeight", &GetAnimatorRightFootBottomHeight::rightFootHeight, store)
      .field("everyFrame", &GetAnimatorRightFootBottomHeight::everyFrame);
  reg.type<GetAnimatorIsControlled>(ns, "GetAnimatorIsControlled").base<FsmStateAction>().attributes(animator);
}

}  // namespace ludomat::actions
