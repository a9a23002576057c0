#pragma once
// The Animator actions' base and the parameter and playback actions. Every action names
// its target by an owner reference and looks up the target's Animator once per entry of
// its state; a missing target or Animator makes it finish without doing anything.
//
// FsmStateActionAnimatorBase: work once at entry, then (with every frame) again in the
// frame update (option 0), the animator-move pass (1) or the animator-IK pass (2); options
// 1 and 2 ask the machine for that pass in the preprocess hook. The parameter actions turn
// the parameter name into the engine's hash at entry and address the parameter by hash.

#include <cstdint>
#include <memory>

#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// The Animator of the owner reference's target now; none when either is missing.
engine::Ref<engine::Animator> AnimatorOf(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& target);

class FsmStateActionAnimatorBase : public FsmStateAction {
 public:
  enum Option : int { FrameUpdate = 0, AnimatorMove = 1, AnimatorIK = 2 };

  bool everyFrame = false;
  int everyFrameOption = FrameUpdate;
  // The layer of the most recent animator-IK pass.
  int ikLayerIndex = 0;

  // The work, done once.
  virtual void OnActionUpdate() = 0;

  void Reset() override;
  void OnPreprocess() override;
  void OnUpdate() override;
  void DoAnimatorMove() override;
  void DoAnimatorIK(int layerIndex) override;

 protected:
  // The enter shape: finishes (false) without a target or Animator, else keeps the Animator.
  bool FindAnimator(const std::shared_ptr<FsmOwnerRef>& target);
  // Does the work once and finishes unless every frame is set.
  void WorkOnce();
  // The kept Animator while it exists; null once destroyed.
  engine::Animator* Live() const;

  engine::Ref<engine::Animator> animator_;
};

// Registration of a base-derived action: the base's fields, which come before every field
// of the derived action in stored data. The helper bases below register no fields of their
// own: each action lists its fields, theirs included, in its stored order.
template <class Builder>
Builder& AnimatorBaseFields(Builder& builder) {
  return builder.field("everyFrame", &FsmStateActionAnimatorBase::everyFrame)
      .field("everyFrameOption", &FsmStateActionAnimatorBase::everyFrameOption)
      .field("ikLayerIndex", &FsmStateActionAnimatorBase::ikLayerIndex);
}

// ---- parameters ---------------------------------------------------------------------------

// The parameter setters and getters: the name's hash is taken at entry.
class AnimatorParameterAction : public FsmStateActionAnimatorBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> parameterName = std::string();
  void OnEnter() override;

 protected:
  std::int32_t hash_ = 0;
};

class SetAnimatorBool final : public AnimatorParameterAction {
 public:
  Var<FsmBool> value = false;
  void Reset() override;
  void OnActionUpdate() override;
};

class SetAnimatorInt final : public AnimatorParameterAction {
 public:
  Var<FsmInt> value = 0;
  void Reset() override;
  void OnActionUpdate() override;
};

// A damp time above 0 moves the value with the engine's damped form over the frame time.
class SetAnimatorFloat final : public AnimatorParameterAction {
 public:
  Var<FsmFloat> value = 0.0f;
  Var<FsmFloat> dampTime;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorBool final : public AnimatorParameterAction {
 public:
  Var<FsmBool> result;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorInt final : public AnimatorParameterAction {
 public:
  Var<FsmInt> result;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorFloat final : public AnimatorParameterAction {
 public:
  Var<FsmFloat> result;
  void Reset() override;
  void OnActionUpdate() override;
};

class SetAnimatorTrigger final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> triggerName = std::string();
  void Reset() override;
  void OnEnter() override;
};

class GetAnimatorIsParameterControlledByCurve final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> parameterName = std::string();
  Var<FsmBool> result;
  std::shared_ptr<FsmEvent> controlledEvent;
  std::shared_ptr<FsmEvent> notControlledEvent;
  void Reset() override;
  void OnEnter() override;
};

// ---- playback -----------------------------------------------------------------------------

// An empty layer plays on the first layer holding the state (-1); an empty normalized
// time leaves a playing state where it is (negative infinity).
class AnimatorPlay final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> stateName = std::string();
  Var<FsmInt> layer;
  Var<FsmFloat> normalizedTime;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoPlay();
  engine::Ref<engine::Animator> animator_;
};

class AnimatorCrossFade final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> stateName = std::string();
  Var<FsmFloat> transitionDuration = 1.0f;
  Var<FsmInt> layer;
  Var<FsmFloat> normalizedTime;
  void Reset() override;
  void OnEnter() override;
};

class AnimatorStartPlayback final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void Reset() override;
  void OnEnter() override;
};

class AnimatorStopPlayback final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void Reset() override;
  void OnEnter() override;
};

class AnimatorStartRecording final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> frameCount = 0;
  void Reset() override;
  void OnEnter() override;
};

class AnimatorStopRecording final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> recorderStartTime;
  Var<FsmFloat> recorderStopTime;
  void Reset() override;
  void OnEnter() override;
};

class GetAnimatorSpeed final : public FsmStateActionAnimatorBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmFloat> speed;
  void Reset() override;
  void OnEnter() override;
  void OnActionUpdate() override;
};

// The plain every-frame actions: work at entry, finish unless every frame, repeat in the
// update hook.
class AnimatorEveryFrameAction : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  virtual bool EveryFrameSet() const = 0;
  virtual void Work(engine::Animator& animator) = 0;
  engine::Ref<engine::Animator> animator_;

 private:
  void DoWork();
};

class SetAnimatorSpeed final : public AnimatorEveryFrameAction {
 public:
  Var<FsmFloat> speed = 1.0f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class GetAnimatorPlaybackSpeed final : public AnimatorEveryFrameAction {
 public:
  Var<FsmFloat> playbackSpeed;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class SetAnimatorPlayBackSpeed final : public AnimatorEveryFrameAction {
 public:
  Var<FsmFloat> playbackSpeed = 1.0f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class GetAnimatorPlaybackTime final : public AnimatorEveryFrameAction {
 public:
  Var<FsmFloat> playbackTime;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class SetAnimatorPlayBackTime final : public AnimatorEveryFrameAction {
 public:
  Var<FsmFloat> playbackTime = 0.0f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

class GetAnimatorLayerCount final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> layerCount;
  void Reset() override;
  void OnEnter() override;
};

class GetAnimatorLayerName final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> layerIndex = 0;
  Var<FsmString> layerName;
  void Reset() override;
  void OnEnter() override;
};

class GetAnimatorLayerWeight final : public FsmStateActionAnimatorBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> layerIndex = 0;
  Var<FsmFloat> layerWeight;
  void Reset() override;
  void OnEnter() override;
  void OnActionUpdate() override;
};

class SetAnimatorLayerWeight final : public AnimatorEveryFrameAction {
 public:
  Var<FsmInt> layerIndex = 0;
  Var<FsmFloat> layerWeight = 1.0f;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameSet() const override { return everyFrame; }
  void Work(engine::Animator& animator) override;
};

void RegisterAnimatorActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
