#pragma once
// Legacy animation actions: drive a target's Animation component and its clip states: add
// clips (whole or a frame range), capture a hierarchy's pose as a clip, play, cross-fade,
// blend, rewind and stop clips, play one clip picked at random by weight, change a
// state's wrap mode, blend mode, layer, speed, time and weight, enable or disable a state
// and restrict a state to part of the hierarchy. The play actions follow the clip they
// started: a finished event when it ends (never for looping clips) and a loop event once
// its time has run past its length.

#include <memory>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "actions/foundation/DelayedSend.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/animation/Animation.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// The base of the actions that work on a target's Animation, through the component cache.
// An AnimationClip offered to the action (an editor's drop) is added to the owner's
// Animation under the clip's name.
class BaseAnimationAction : public CachedComponentAction<engine::Animation> {
 public:
  void EditorHook(const engine::Ref<engine::Object>& target) override;

 protected:
  // The cache for the target the reference names; true when it has an Animation.
  bool CacheFor(const std::shared_ptr<FsmOwnerRef>& gameObject);
  // The named state of the cached component, or none after the missing-animation warning.
  std::shared_ptr<engine::AnimationState> StateOrWarn(const std::string& name);
};

class AddAnimationClip final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmObject> animationClip;
  Var<FsmString> animationName;
  Var<FsmInt> firstFrame;
  Var<FsmInt> lastFrame;
  Var<FsmBool> addLoopFrame;
  AddAnimationClip() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class CapturePoseAsAnimationClip final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> position;
  Var<FsmBool> rotation;
  Var<FsmBool> scale;
  Var<FsmObject> storeAnimationClip;
  CapturePoseAsAnimationClip() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  void Capture(engine::AnimationClip& clip, const engine::Transform& t, const std::string& prefix) const;
};

class AddMixingTransform final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmString> transform;
  Var<FsmBool> recursive;
  AddMixingTransform() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class AddMixingTransformRecursive final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmString> transform;
  AddMixingTransformRecursive() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class AnimationSettings final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  engine::WrapMode wrapMode = engine::WrapMode::Loop;
  engine::AnimationBlendMode blendMode = engine::AnimationBlendMode::Blend;
  Var<FsmFloat> speed;
  Var<FsmInt> layer;
  AnimationSettings() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class Blend final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmFloat> targetWeight;
  Var<FsmFloat> time;
  std::shared_ptr<FsmEvent> finishEvent;
  Blend() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  DelayedSend delayed_;
};

class EnableAnimation final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmBool> enable;
  Var<FsmBool> resetOnExit;
  EnableAnimation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  std::shared_ptr<engine::AnimationState> state_;
};

// What the two play actions share: starting a clip by name and following it.
class PlayingAnimationAction : public BaseAnimationAction {
 public:
  engine::PlayMode playMode = engine::PlayMode::StopAll;
  Var<FsmFloat> blendTime;
  std::shared_ptr<FsmEvent> finishEvent;
  std::shared_ptr<FsmEvent> loopEvent;
  bool stopOnExit = false;

  void OnUpdate() override;

 protected:
  void ResetPlaying();
  // Plays or cross-fades the named clip on the target; finishes when it cannot.
  void PlayByName(const std::shared_ptr<FsmOwnerRef>& gameObject, const std::string& name);
  void StopPlayed(const std::string& name);

  std::shared_ptr<engine::AnimationState> state_;
  float timeAtEntry_ = 0.0f;
};

class PlayAnimation final : public PlayingAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  PlayAnimation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;
};

class PlayRandomAnimation final : public PlayingAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  std::vector<Var<FsmString>> animations;
  std::vector<Var<FsmFloat>> weights;
  PlayRandomAnimation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;
};

class RewindAnimation final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  RewindAnimation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetAnimationSpeed final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmFloat> speed = 1.0f;
  bool everyFrame = false;
  SetAnimationSpeed() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class SetAnimationWeight final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmFloat> weight = 1.0f;
  bool everyFrame = false;
  SetAnimationWeight() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class SetAnimationTime final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  Var<FsmFloat> time;
  bool normalized = false;
  bool everyFrame = false;
  SetAnimationTime() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class StopAnimation final : public BaseAnimationAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> animationName;
  StopAnimation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

void RegisterAnimationActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
