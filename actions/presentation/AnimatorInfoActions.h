#pragma once
// The Animator's state and transition information on one layer, turned into variables
// and events: the current or next state's record (with the loop count and the progress in
// the current loop), name and tag tests of the current state, the current transition's
// record and its name tests, and whether the layer is in a transition. All work at entry
// and, with every frame, again in the pass the base's option chooses; the layer index is
// read at every repetition. The "name" outputs receive the state's name (or the
// transition's "From -> To" name), which the name hashes beside them identify.

#include <memory>

#include "actions/presentation/AnimatorActions.h"
#include "core/FsmEvent.h"
#include "core/SimpleVariables.h"

namespace engine {
struct AnimatorStateInfo;
}

namespace ludomat::actions {

// The shared parameters: the target and the layer.
class AnimatorLayerAction : public FsmStateActionAnimatorBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> layerIndex = 0;
  void OnEnter() override;

 protected:
  void ResetLayer();
};

// The current (or, with `next`, the next) state's record.
class AnimatorStateInfoAction : public AnimatorLayerAction {
 public:
  Var<FsmString> name;
  Var<FsmInt> nameHash;
  Var<FsmInt> fullPathHash;
  Var<FsmInt> shortPathHash;
  Var<FsmInt> tagHash;
  Var<FsmBool> isStateLooping;
  Var<FsmFloat> length;
  Var<FsmFloat> normalizedTime;
  Var<FsmInt> loopCount;
  Var<FsmFloat> currentLoopProgress;
  void Reset() override;
  void OnActionUpdate() override;

 protected:
  virtual engine::AnimatorStateInfo Record(engine::Animator& animator, int layer) const = 0;
};

class GetAnimatorCurrentStateInfo final : public AnimatorStateInfoAction {
 protected:
  engine::AnimatorStateInfo Record(engine::Animator& animator, int layer) const override;
};

class GetAnimatorNextStateInfo final : public AnimatorStateInfoAction {
 protected:
  engine::AnimatorStateInfo Record(engine::Animator& animator, int layer) const override;
};

class GetAnimatorCurrentStateInfoIsName final : public AnimatorLayerAction {
 public:
  Var<FsmString> name = std::string();
  Var<FsmBool> isMatch;
  std::shared_ptr<FsmEvent> matchEvent;
  std::shared_ptr<FsmEvent> noMatchEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorCurrentStateInfoIsTag final : public AnimatorLayerAction {
 public:
  Var<FsmString> tag = std::string();
  Var<FsmBool> tagMatch;
  std::shared_ptr<FsmEvent> matchEvent;
  std::shared_ptr<FsmEvent> noMatchEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorCurrentTransitionInfo final : public AnimatorLayerAction {
 public:
  Var<FsmString> name;
  Var<FsmInt> nameHash;
  Var<FsmInt> userNameHash;
  Var<FsmFloat> normalizedTime;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorCurrentTransitionInfoIsName final : public AnimatorLayerAction {
 public:
  Var<FsmString> name = std::string();
  Var<FsmBool> nameMatch;
  std::shared_ptr<FsmEvent> matchEvent;
  std::shared_ptr<FsmEvent> noMatchEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorCurrentTransitionInfoIsUserName final : public AnimatorLayerAction {
 public:
  Var<FsmString> userName = std::string();
  Var<FsmBool> nameMatch;
  std::shared_ptr<FsmEvent> matchEvent;
  std::shared_ptr<FsmEvent> noMatchEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

class GetAnimatorIsLayerInTransition final : public AnimatorLayerAction {
 public:
  Var<FsmBool> isInTransition;
  std::shared_ptr<FsmEvent> inTransitionEvent;
  std::shared_ptr<FsmEvent> notInTransitionEvent;
  void Reset() override;
  void OnActionUpdate() override;
};

void RegisterAnimatorInfoActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
