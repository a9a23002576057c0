#pragma once
// The humanoid and root-motion side of the Animator: IK goals and the look-at, the body,
// the root, the avatar target and target matching, the last frame's root-motion delta,
// pivot, feet and gravity values, rig and culling properties, and a navigation agent kept
// in step with root motion.
//
// The readers derive from FsmStateActionAnimatorBase (work at entry, then in the chosen
// pass). SetAnimatorIKGoal, SetAnimatorLookAt and SetAnimatorBody work in the animator-IK
// pass only (they finish after the first one unless every frame is set); SetAnimatorTarget
// and NavMeshAgentAnimatorSynchronizer in the animator-move pass. A goal, target or body
// object is taken from its variable once per entry.

#include <memory>

#include "actions/presentation/AnimatorActions.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/SimpleVariables.h"
#include "engine/animation/AnimatorStateInfo.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace ludomat::actions {

// The readers' shared target; Capture() takes an object parameter's transform at entry.
class AnimatorReaderAction : public FsmStateActionAnimatorBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void OnEnter() override;

 protected:
  void ResetReader();
  virtual void Capture() {}
  engine::Ref<engine::Transform> captured_;
};

class GetAnimatorBody final : public AnimatorReaderAction {
 public:
  Var<FsmVector3> bodyPosition;
  Var<FsmQuaternion> bodyRotation;
  Var<FsmGameObject> bodyGameObject;
  void Reset() override;
  void OnActionUpdate() override;

 protected:
  void Capture() override;
};

class GetAnimatorRoot final : public AnimatorReaderAction {
 public:
  Var<FsmVector3> rootPosition;
  Var<FsmQuaternion> rootRotation;
  Var<FsmGameObject> bodyGameObject;
  void Reset() override;
  void OnActionUpdate() override;

 protected:
  void Capture() override;
};

class GetAnimatorTarget final : public AnimatorReaderAction {
 public:
  Var<FsmVector3> targetPosition;
  Var<FsmQuaternion> targetRotation;
  Var<FsmGameObject> targetGameObject;
  void Reset() override;
  void OnActionUpdate() override;

 protected:
  void Capture() override;
};

class GetAnimatorDelta final : public AnimatorReaderAction {
 public:
  Var<FsmVector3> deltaPosition;
  Var<FsmQuaternion> deltaRotation;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorIKGoal final : public AnimatorReaderAction {
 public:
  Var<FsmEnum> ikGoal;
  Var<FsmGameObject> goalGameObject;
  Var<FsmVector3> position;
  Var<FsmQuaternion> rotation;
  Var<FsmFloat> positionWeight;
  Var<FsmFloat> rotationWeight;
  void Reset() override;
  void OnActionUpdate() override;

 protected:
  void Capture() override;
};

class GetAnimatorPivot final : public AnimatorReaderAction {
 public:
  Var<FsmFloat> pivotWeight;
  Var<FsmVector3> pivotPosition;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorGravityWeight final : public AnimatorReaderAction {
 public:
  Var<FsmFloat> gravityWeight;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorIsMatchingTarget final : public AnimatorReaderAction {
 public:
  Var<FsmBool> isMatching;
  std::shared_ptr<FsmEvent> matchingEvent;
  std::shared_ptr<FsmEvent> notMatchingEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

// ---- IK-pass and move-pass actions --------------------------------------------------------

// The shape of the three IK setters: the enter hook finds the Animator and the object;
// the animator-IK hook works, then finishes unless every frame is set.
class AnimatorIkPassAction : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void OnPreprocess() override;
  void OnEnter() override;
  void DoAnimatorIK(int layerIndex) override;

 protected:
  virtual const Var<FsmGameObject>& ObjectParameter() const = 0;
  virtual bool EveryFrameSet() const = 0;
  virtual void Work(engine::Animator& animator) = 0;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Transform> captured_;
};

class SetAnimatorIKGoal final : public AnimatorIkPassAction {
 public:
  engine::AvatarIKGoal ikGoal = engine::AvatarIKGoal::LeftFoot;
  Var<FsmGameObject> goal;
  Var<FsmVector3> position;
  Var<FsmQuaternion> rotation;
  Var<FsmFloat> positionWeight = 1.0f;
  Var<FsmFloat> rotationWeight = 1.0f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  const Var<FsmGameObject>& ObjectParameter() const override { return goal; }
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class SetAnimatorLookAt final : public AnimatorIkPassAction {
 public:
  Var<FsmGameObject> target;
  Var<FsmVector3> targetPosition;
  Var<FsmFloat> weight = 1.0f;
  Var<FsmFloat> bodyWeight = 0.3f;
  Var<FsmFloat> headWeight = 0.6f;
  Var<FsmFloat> eyesWeight = 1.0f;
  Var<FsmFloat> clampWeight = 0.5f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  const Var<FsmGameObject>& ObjectParameter() const override { return target; }
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class SetAnimatorBody final : public AnimatorIkPassAction {
 public:
  Var<FsmGameObject> target;
  Var<FsmVector3> position;
  Var<FsmQuaternion> rotation;
  bool everyFrame = false;
  void Reset() override;

 protected:
  const Var<FsmGameObject>& ObjectParameter() const override { return target; }
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class SetAnimatorTarget final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  engine::AvatarTarget avatarTarget = engine::AvatarTarget::Body;
  Var<FsmFloat> targetNormalizedTime = 0.0f;
  bool everyFrame = false;
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void DoAnimatorMove() override;

 private:
  void DoSetTarget();
  engine::Ref<engine::Animator> animator_;
};

// In each animator-move pass: the agent's velocity = the root-motion delta over the frame
// time (left as it is in a frame of no time), the object's rotation = the root rotation.
class NavMeshAgentAnimatorSynchronizer final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void DoAnimatorMove() override;

 private:
  engine::Ref<engine::NavMeshAgent> agent_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Transform> transform_;
};

// ---- other actions ------------------------------------------------------------------------

class AnimatorMatchTarget final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  engine::AvatarTarget bodyPart = engine::AvatarTarget::Root;
  Var<FsmGameObject> target;
  Var<FsmVector3> targetPosition;
  Var<FsmQuaternion> targetRotation;
  Var<FsmVector3> positionWeight = engine::Vector3(1.0f, 1.0f, 1.0f);
  Var<FsmFloat> rotationWeight = 0.0f;
  Var<FsmFloat> startNormalizedTime = 0.0f;
  Var<FsmFloat> targetNormalizedTime = 0.0f;
  bool everyFrame = true;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoMatch();
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::Transform> captured_;
};

class AnimatorInterruptMatchTarget final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> completeMatch = true;
  void Reset() override;
  void OnEnter() override;
};

// The one-shot property actions: work when the target has an Animator, finish always.
class AnimatorPropertyAction : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void OnEnter() override;

 protected:
  virtual void Work(engine::Animator& animator) = 0;
};

class GetAnimatorApplyRootMotion final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> applied;
  std::shared_ptr<FsmEvent> appliedEvent;
  std::shared_ptr<FsmEvent> notAppliedEvent;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class SetAnimatorApplyRootMotion final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> applyRootMotion = false;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorCullingMode final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> alwaysAnimate;
  std::shared_ptr<FsmEvent> alwaysAnimateEvent;
  std::shared_ptr<FsmEvent> basedOnRenderersEvent;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class SetAnimatorCullingMode final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> alwaysAnimate = false;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorIsHuman final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> isHuman;
  std::shared_ptr<FsmEvent> humanEvent;
  std::shared_ptr<FsmEvent> genericEvent;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorHumanScale final : public AnimatorPropertyAction {
 public:
  Var<FsmFloat> humanScale;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorFeetPivotActive final : public AnimatorPropertyAction {
 public:
  Var<FsmFloat> feetPivotActive;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class SetAnimatorFeetPivotActive final : public AnimatorPropertyAction {
 public:
  Var<FsmFloat> feetPivotActive = 0.0f;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorLayersAffectMassCenter final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> affectMassCenter;
  std::shared_ptr<FsmEvent> affectsEvent;
  std::shared_ptr<FsmEvent> doesNotAffectEvent;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class SetAnimatorLayersAffectMassCenter final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> affectMassCenter = false;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class SetAnimatorStabilizeFeet final : public AnimatorPropertyAction {
 public:
  Var<FsmBool> stabilizeFeet = false;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

class GetAnimatorBoneGameObject final : public AnimatorPropertyAction {
 public:
  Var<FsmEnum> bone;
  Var<FsmGameObject> boneGameObject;
  void Reset() override;

 protected:
  void Work(engine::Animator& animator) override;
};

// The feet heights; the left one repeats in the update, the right one in the late update.
class GetAnimatorLeftFootBottomHeight final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> leftFootHeight;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Animator> animator_;
};

class GetAnimatorRightFootBottomHeight final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> rightFootHeight;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::Animator> animator_;
};

// Obsolete: no parameters and no hooks; it never finishes, so its state does not either.
class GetAnimatorIsControlled final : public FsmStateAction {};

void RegisterAnimatorIkActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
