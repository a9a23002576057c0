/*
 * Lets state-machine actions read and drive the Animator of a target object, and registers those
 * actions with their stored fields. The work takes one of three shapes: actions on
 * FsmStateActionAnimatorBase repeat in a chosen engine pass, those on AnimatorEveryFrameAction
 * repeat in the frame update, and the remaining ones, apart from AnimatorPlay with its own repeat,
 * run once and finish. Repeating actions look up the Animator in OnEnter and keep it in animator_,
 * so the later hooks depend on entry having run. They test that reference again before use,
 * because the object can be destroyed while the state is active.
 */
#include "actions/presentation/AnimatorActions.h"

#include <limits>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/animation/Animator.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

engine::Ref<engine::Animator> AnimatorOf(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& target) {
  const auto go = TargetOf(action, target);
  // The target is dereferenced only after the exists() test, and the other branch builds an empty
  // Ref, so callers need a single exists() test for both a missing target and a missing component.
  return go.exists() ? go->GetComponent<engine::Animator>() : engine::Ref<engine::Animator>();
}

// ---- the base -----------------------------------------------------------------------------

void FsmStateActionAnimatorBase::Reset() {
  everyFrameOption = FrameUpdate;
  everyFrame = false;
}

// The machine has to be told beforehand that it must forward the move or IK pass; without the flag
// DoAnimatorMove or DoAnimatorIK would have no pass to run in. The flags are only ever switched on
// here, so one action with option 0 does not cancel the request of another in the same machine.
void FsmStateActionAnimatorBase::OnPreprocess() {
  if (Fsm == nullptr) return;
  if (everyFrameOption == AnimatorMove) Fsm->SetHandleAnimatorMove(true);
  else if (everyFrameOption == AnimatorIK) Fsm->SetHandleAnimatorIK(true);
}

// The option decides whether work happens here, but the finish test runs either way. With option 1
// and everyFrame true this hook does nothing and the action stays active; if everyFrame is turned
// off while the action runs, the next hook to arrive ends it, even one that does no work.
void FsmStateActionAnimatorBase::OnUpdate() {
  if (everyFrameOption == FrameUpdate) OnActionUpdate();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void FsmStateActionAnimatorBase::DoAnimatorMove() {
  if (everyFrameOption == AnimatorMove) OnActionUpdate();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void FsmStateActionAnimatorBase::DoAnimatorIK(int layerIndex) {
  // Stored before the work so that OnActionUpdate, which takes no arguments, can read the layer of
  // the current pass. It is stored under every option; passes for layers 0 and then 1 leave 1
  // here.
  ikLayerIndex = layerIndex;
  if (everyFrameOption == AnimatorIK) OnActionUpdate();
  EveryFrame::FinishUnless(*this, everyFrame);
}

bool FsmStateActionAnimatorBase::FindAnimator(const std::shared_ptr<FsmOwnerRef>& target) {
  animator_ = AnimatorOf(*this, target);
  if (animator_.exists()) return true;
  // Finish has already been called when false is returned, so a caller only has to return and must
  // not go on to WorkOnce.
  Finish();
  return false;
}

// Ignores everyFrameOption: the entry work happens at once even for the move and IK options, and
// only the repeats wait for their pass. With everyFrame false the action therefore ends here and
// the later hooks have nothing left to do.
void FsmStateActionAnimatorBase::WorkOnce() {
  OnActionUpdate();
  EveryFrame::FinishUnless(*this, everyFrame);
}

// Evaluated anew on each call, since an Animator found at entry may be gone some frames later. The
// raw pointer is meant for immediate use within one pass; keeping it would bypass the exists()
// test.
engine::Animator* FsmStateActionAnimatorBase::Live() const { return animator_.exists() ? animator_.get() : nullptr; }

// ---- parameters ---------------------------------------------------------------------------

void AnimatorParameterAction::OnEnter() {
  if (!FindAnimator(gameObject)) return;
  // The hash is computed once per entry, after the Animator is known to exist and before WorkOnce,
  // whose OnActionUpdate already needs it. A change to parameterName while the state is active
  // takes effect only at the next entry, whereas the value to set is read again on every pass.
  hash_ = engine::Animator::StringToHash(TextOf(parameterName));
  WorkOnce();
}

namespace {

void ResetParameterAction(AnimatorParameterAction& action) {
  // The qualified call switches off virtual dispatch. A plain action.Reset() would land in the
  // derived Reset that called this helper and recurse without end.
  action.FsmStateActionAnimatorBase::Reset();
  // A new reference object replaces the old one instead of being cleared in place, so anything
  // else still sharing the old pointer is unaffected.
  action.gameObject = std::make_shared<FsmOwnerRef>();
  action.parameterName = std::string();
}

}  // namespace

void SetAnimatorBool::Reset() {
  ResetParameterAction(*this);
  value = false;
}
void SetAnimatorBool::OnActionUpdate() {
  // The value is resolved on each pass, so with every frame set a variable that changes between
  // frames is carried over to the parameter. Once the Animator is destroyed the pass is skipped,
  // but the action does not finish for that reason.
  if (auto* a = Live()) a->SetBool(hash_, ValueOf(value));
}

void SetAnimatorInt::Reset() {
  ResetParameterAction(*this);
  value = 0;
}
void SetAnimatorInt::OnActionUpdate() {
  if (auto* a = Live()) a->SetInteger(hash_, ValueOf(value));
}

void SetAnimatorFloat::Reset() {
  ResetParameterAction(*this);
  value = 0.0f;
  dampTime = NoneVar<FsmFloat>();
}
void SetAnimatorFloat::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const float damp = ValueOf(dampTime);
  // Only a damp time strictly above 0 picks the damped overload: 0.25 passes 0.25 together with
  // this frame's delta time, while 0 or a negative number sets the value directly. One damped call
  // covers one frame's step, so a gradual approach to the value needs everyFrame.
  if (damp > 0.0f) a->SetFloat(hash_, ValueOf(value), damp, engine::Time::deltaTime());
  else a->SetFloat(hash_, ValueOf(value));
}

void GetAnimatorBool::Reset() {
  ResetParameterAction(*this);
  result = NoneVar<FsmBool>();
}
void GetAnimatorBool::OnActionUpdate() {
  // When the Animator is gone nothing is written, so the result variable keeps what the last
  // successful pass stored. The integer and float getters behave the same way.
  if (auto* a = Live()) WriteOut(result, a->GetBool(hash_));
}

void GetAnimatorInt::Reset() {
  ResetParameterAction(*this);
  result = NoneVar<FsmInt>();
}
void GetAnimatorInt::OnActionUpdate() {
  if (auto* a = Live()) WriteOut(result, a->GetInteger(hash_));
}

void GetAnimatorFloat::Reset() {
  ResetParameterAction(*this);
  result = NoneVar<FsmFloat>();
}
void GetAnimatorFloat::OnActionUpdate() {
  if (auto* a = Live()) WriteOut(result, a->GetFloat(hash_));
}

void SetAnimatorTrigger::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  triggerName = std::string();
}
void SetAnimatorTrigger::OnEnter() {
  // The trigger is addressed by name, not by a hash kept from entry, because it is set just once
  // and there is no later pass to save the lookup for.
  if (const auto a = AnimatorOf(*this, gameObject)) a->SetTrigger(TextOf(triggerName));
  Finish();
}

void GetAnimatorIsParameterControlledByCurve::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  parameterName = std::string();
  result = NoneVar<FsmBool>();
  controlledEvent.reset();
  notControlledEvent.reset();
}
void GetAnimatorIsParameterControlledByCurve::OnEnter() {
  if (const auto a = AnimatorOf(*this, gameObject)) {
    const bool r = a->IsParameterControlledByCurve(TextOf(parameterName));
    // The result is stored before the event goes out, so whatever reacts to the event can already
    // read it. Exactly one of the two events is chosen; without an Animator neither is considered
    // and the result stays untouched.
    WriteOut(result, r);
    SendIfSet(*this, r ? controlledEvent : notControlledEvent);
  }
  Finish();
}

// ---- playback -----------------------------------------------------------------------------

namespace {

// Tests whether a value was given instead of reading it directly, because 0 is a real layer: a
// given 0 stays 0, and only an empty variable becomes -1.
int LayerOf(const Var<FsmInt>& layer) { return Given(layer) ? layer->Value : -1; }
float TimeOf(const Var<FsmFloat>& time) {
  // Negative infinity stands for no time given, which keeps it distinct from an explicit 0. The
  // two reach the engine as different requests, so replacing the fallback with 0 would change what
  // an empty field does.
  return Given(time) ? time->Value : -std::numeric_limits<float>::infinity();
}

// The one-shot shape: the work when the target has an Animator; finish in every case.
template <class Work>
void OneShot(FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& target, Work&& work) {
  // The work runs synchronously inside this call, while the local reference is still in scope,
  // which is why the callers' lambdas can capture this and take the Animator by plain reference.
  // They must not store that reference.
  if (const auto a = AnimatorOf(action, target)) work(*a);
  action.Finish();
}

}  // namespace

void AnimatorPlay::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  stateName = std::string();
  layer = NoneVar<FsmInt>();
  normalizedTime = NoneVar<FsmFloat>();
  everyFrame = false;
}
void AnimatorPlay::OnEnter() {
  const auto go = TargetOf(*this, gameObject);
  // Only a missing target ends the action at this point. A target without an Animator leaves
  // animator_ empty and goes on to EveryFrame::Enter, where DoPlay skips its call.
  if (!go.exists()) {
    Finish();
    return;
  }
  animator_ = go->GetComponent<engine::Animator>();
  EveryFrame::Enter(*this, everyFrame, [this] { DoPlay(); });
}
// Has no finish test of its own: everyFrame was handed to EveryFrame::Enter at entry, and an
// action without it has finished by now. Each repeat calls Play again with the state name, layer
// and time as they are in that frame, so a given time is requested anew every frame.
void AnimatorPlay::OnUpdate() { DoPlay(); }
void AnimatorPlay::DoPlay() {
  if (animator_.exists()) animator_->Play(TextOf(stateName), LayerOf(layer), TimeOf(normalizedTime));
}

void AnimatorCrossFade::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  stateName = std::string();
  transitionDuration = 1.0f;
  layer = NoneVar<FsmInt>();
  normalizedTime = NoneVar<FsmFloat>();
}
void AnimatorCrossFade::OnEnter() {
  OneShot(*this, gameObject, [this](engine::Animator& a) {
    // Uses the same fallbacks as AnimatorPlay: an empty layer goes in as -1 and an empty time as
    // negative infinity. The duration has no such fallback and starts at 1 after Reset.
    a.CrossFade(TextOf(stateName), ValueOf(transitionDuration), LayerOf(layer), TimeOf(normalizedTime));
  });
}

void AnimatorStartPlayback::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }
void AnimatorStartPlayback::OnEnter() {
  OneShot(*this, gameObject, [](engine::Animator& a) { a.StartPlayback(); });
}

void AnimatorStopPlayback::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }
void AnimatorStopPlayback::OnEnter() {
  OneShot(*this, gameObject, [](engine::Animator& a) { a.StopPlayback(); });
}

void AnimatorStartRecording::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  frameCount = 0;
}
void AnimatorStartRecording::OnEnter() {
  OneShot(*this, gameObject, [this](engine::Animator& a) { a.StartRecording(ValueOf(frameCount)); });
}

void AnimatorStopRecording::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  recorderStartTime = NoneVar<FsmFloat>();
  recorderStopTime = NoneVar<FsmFloat>();
}
void AnimatorStopRecording::OnEnter() {
  OneShot(*this, gameObject, [this](engine::Animator& a) {
    // Recording is stopped before the times are read, so the stop time belongs to the recording
    // that has just ended. Swapping the order would read the recorder while it is still running.
    a.StopRecording();
    WriteOut(recorderStartTime, a.recorderStartTime());
    WriteOut(recorderStopTime, a.recorderStopTime());
  });
}

void GetAnimatorSpeed::Reset() {
  FsmStateActionAnimatorBase::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  speed = NoneVar<FsmFloat>();
}
void GetAnimatorSpeed::OnEnter() {
  // No else branch is needed, since FindAnimator finishes the action itself when it fails.
  if (FindAnimator(gameObject)) WorkOnce();
}
void GetAnimatorSpeed::OnActionUpdate() {
  if (auto* a = Live()) WriteOut(speed, a->speed());
}

void AnimatorEveryFrameAction::OnEnter() {
  animator_ = AnimatorOf(*this, gameObject);
  if (!animator_.exists()) {
    Finish();
    return;
  }
  // everyFrame is asked for through a virtual call because each derived action declares its own
  // field; this lets the registration place it last, after the action's other fields. Unlike the
  // option-driven base, the setting is consulted at entry only, so turning it off later does not
  // end a running action.
  EveryFrame::Enter(*this, EveryFrameSet(), [this] { DoWork(); });
}
void AnimatorEveryFrameAction::OnUpdate() { DoWork(); }
void AnimatorEveryFrameAction::DoWork() {
  // Guards the virtual Work, whose implementations take a reference and make no test of their own.
  // If the Animator disappears, the action goes on idling until its state is left.
  if (animator_.exists()) Work(*animator_);
}

void SetAnimatorSpeed::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  speed = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetAnimatorSpeed::Work(engine::Animator& animator) { animator.setSpeed(ValueOf(speed)); }

void GetAnimatorPlaybackSpeed::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  playbackSpeed = NoneVar<FsmFloat>();
  everyFrame = false;
}
// Reads the same speed() as GetAnimatorSpeed. The difference lies in the base class: this action
// repeats only in the frame update, while the other can also repeat in the move or IK pass.
void GetAnimatorPlaybackSpeed::Work(engine::Animator& animator) { WriteOut(playbackSpeed, animator.speed()); }

void SetAnimatorPlayBackSpeed::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  playbackSpeed = NoneVar<FsmFloat>();
  everyFrame = false;
}
// Sets the same Animator speed as SetAnimatorSpeed, so if both act on one Animator the later call
// wins.
void SetAnimatorPlayBackSpeed::Work(engine::Animator& animator) { animator.setSpeed(ValueOf(playbackSpeed)); }

void GetAnimatorPlaybackTime::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  playbackTime = NoneVar<FsmFloat>();
  everyFrame = false;
}
void GetAnimatorPlaybackTime::Work(engine::Animator& animator) { WriteOut(playbackTime, animator.playbackTime()); }

void SetAnimatorPlayBackTime::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  playbackTime = 0.0f;
  everyFrame = false;
}
void SetAnimatorPlayBackTime::Work(engine::Animator& animator) { animator.setPlaybackTime(ValueOf(playbackTime)); }

void GetAnimatorLayerCount::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  layerCount = NoneVar<FsmInt>();
}
void GetAnimatorLayerCount::OnEnter() {
  OneShot(*this, gameObject, [this](engine::Animator& a) { WriteOut(layerCount, a.layerCount()); });
}

void GetAnimatorLayerName::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  layerIndex = 0;
  layerName = NoneVar<FsmString>();
}
void GetAnimatorLayerName::OnEnter() {
  OneShot(*this, gameObject, [this](engine::Animator& a) { WriteOut(layerName, a.GetLayerName(ValueOf(layerIndex))); });
}

void GetAnimatorLayerWeight::Reset() {
  FsmStateActionAnimatorBase::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  layerIndex = 0;
  layerWeight = NoneVar<FsmFloat>();
}
void GetAnimatorLayerWeight::OnEnter() {
  // The layer index is not fixed at entry: OnActionUpdate resolves it on each pass, so with every
  // frame set a changing index variable switches the layer being read.
  if (FindAnimator(gameObject)) WorkOnce();
}
void GetAnimatorLayerWeight::OnActionUpdate() {
  if (auto* a = Live()) WriteOut(layerWeight, a->GetLayerWeight(ValueOf(layerIndex)));
}

void SetAnimatorLayerWeight::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  layerIndex = 0;
  layerWeight = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetAnimatorLayerWeight::Work(engine::Animator& animator) {
  // Both the index and the weight are resolved on every call, so a repeating action follows
  // changes to either variable.
  animator.SetLayerWeight(ValueOf(layerIndex), ValueOf(layerWeight));
}

// ---- registration -------------------------------------------------------------------------

void RegisterAnimatorActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto animator = ActionCategoryAttribute(ActionCategory::Animator);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto floatParam = ParamEditorHintAttribute(ParamEditorHint::AnimatorFloat);
  const auto intParam = ParamEditorHintAttribute(ParamEditorHint::AnimatorInt);
  const auto boolParam = ParamEditorHintAttribute(ParamEditorHint::AnimatorBool);
  const auto triggerParam = ParamEditorHintAttribute(ParamEditorHint::AnimatorTrigger);

  // The abstract bases are registered without fields, so a field added to one of them must also be
  // listed for each action derived from it, directly or through the shared helpers.
  reg.type<FsmStateActionAnimatorBase>(ns, "FsmStateActionAnimatorBase").base<FsmStateAction>().abstract();
  reg.type<AnimatorParameterAction>(ns, "AnimatorParameterAction").base<FsmStateActionAnimatorBase>().abstract();
  // The base's fields, the target and the parameter name lead the parameter actions' fields.
  const auto parameterFields = [&](auto& builder) -> auto& {
    // The explicit auto& return type keeps the chain on the caller's builder; a plain auto would
    // return a copy and the fields added afterwards would go to that copy. For SetAnimatorBool the
    // order comes out as everyFrame, everyFrameOption, ikLayerIndex, gameObject, parameterName,
    // value.
    return AnimatorBaseFields(builder)
        .field("gameObject", &AnimatorParameterAction::gameObject, required)
        .field("parameterName", &AnimatorParameterAction::parameterName, required);
  };
  parameterFields(reg.type<SetAnimatorBool>(ns, "SetAnimatorBool").base<AnimatorParameterAction>().attributes(animator))
      .field("value", &SetAnimatorBool::value, boolParam);
  parameterFields(reg.type<SetAnimatorInt>(ns, "SetAnimatorInt").base<AnimatorParameterAction>().attributes(animator))
      .field("value", &SetAnimatorInt::value, intParam);
  parameterFields(reg.type<SetAnimatorFloat>(ns, "SetAnimatorFloat").base<AnimatorParameterAction>().attributes(animator))
      .field("value", &SetAnimatorFloat::value, floatParam)
      .field("dampTime", &SetAnimatorFloat::dampTime);
  parameterFields(reg.type<GetAnimatorBool>(ns, "GetAnimatorBool").base<AnimatorParameterAction>().attributes(animator))
      .field("result", &GetAnimatorBool::result, required, store);
  parameterFields(reg.type<GetAnimatorInt>(ns, "GetAnimatorInt").base<AnimatorParameterAction>().attributes(animator))
      .field("result", &GetAnimatorInt::result, required, store);
  parameterFields(reg.type<GetAnimatorFloat>(ns, "GetAnimatorFloat").base<AnimatorParameterAction>().attributes(animator))
      .field("result", &GetAnimatorFloat::result, required, store);
  reg.type<SetAnimatorTrigger>(ns, "SetAnimatorTrigger")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &SetAnimatorTrigger::gameObject, required)
      .field("triggerName", &SetAnimatorTrigger::triggerName, triggerParam);
  // The result carries the variable hint but is not required, as the action is also useful through
  // its two events alone.
  reg.type<GetAnimatorIsParameterControlledByCurve>(ns, "GetAnimatorIsParameterControlledByCurve")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &GetAnimatorIsParameterControlledByCurve::gameObject, required)
      .field("parameterName", &GetAnimatorIsParameterControlledByCurve::parameterName)
      .field("result", &GetAnimatorIsParameterControlledByCurve::result, store)
      .field("controlledEvent", &GetAnimatorIsParameterControlledByCurve::controlledEvent)
      .field("notControlledEvent", &GetAnimatorIsParameterControlledByCurve::notControlledEvent);

  // layer and normalizedTime are not marked required because leaving them empty has a meaning of
  // its own, supplied by LayerOf and TimeOf.
  reg.type<AnimatorPlay>(ns, "AnimatorPlay")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorPlay::gameObject, required)
      .field("stateName", &AnimatorPlay::stateName)
      .field("layer", &AnimatorPlay::layer)
      .field("normalizedTime", &AnimatorPlay::normalizedTime)
      .field("everyFrame", &AnimatorPlay::everyFrame);
  reg.type<AnimatorCrossFade>(ns, "AnimatorCrossFade")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorCrossFade::gameObject, required)
      .field("stateName", &AnimatorCrossFade::stateName)
      .field("transitionDuration", &AnimatorCrossFade::transitionDuration)
      .field("layer", &AnimatorCrossFade::layer)
      .field("normalizedTime", &AnimatorCrossFade::normalizedTime);
  reg.type<AnimatorStartPlayback>(ns, "AnimatorStartPlayback")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorStartPlayback::gameObject, required);
  reg.type<AnimatorStopPlayback>(ns, "AnimatorStopPlayback")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorStopPlayback::gameObject, required);
  reg.type<AnimatorStartRecording>(ns, "AnimatorStartRecording")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorStartRecording::gameObject, required)
      .field("frameCount", &AnimatorStartRecording::frameCount, required);
  // Neither output is required, so one of the two times can be stored without the other.
  reg.type<AnimatorStopRecording>(ns, "AnimatorStopRecording")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &AnimatorStopRecording::gameObject, required)
      .field("recorderStartTime", &AnimatorStopRecording::recorderStartTime, store)
      .field("recorderStopTime", &AnimatorStopRecording::recorderStopTime, store);
  // Derived from the option-driven base, so everyFrame, everyFrameOption and ikLayerIndex come
  // ahead of gameObject and speed. SetAnimatorSpeed below follows the other layout, with
  // gameObject first and everyFrame last.
  AnimatorBaseFields(reg.type<GetAnimatorSpeed>(ns, "GetAnimatorSpeed").base<FsmStateActionAnimatorBase>().attributes(animator))
      .field("gameObject", &GetAnimatorSpeed::gameObject, required)
      .field("speed", &GetAnimatorSpeed::speed, required, store);
  reg.type<AnimatorEveryFrameAction>(ns, "AnimatorEveryFrameAction").base<FsmStateAction>().abstract();
  // Adds only the target that the plain every-frame actions share. everyFrame is left to each
  // action because it has to come after that action's own fields.
  const auto targetField = [&](auto& builder) -> auto& {
    return builder.field("gameObject", &AnimatorEveryFrameAction::gameObject, required);
  };
  targetField(reg.type<SetAnimatorSpeed>(ns, "SetAnimatorSpeed").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("speed", &SetAnimatorSpeed::speed)
      .field("everyFrame", &SetAnimatorSpeed::everyFrame);
  targetField(reg.type<GetAnimatorPlaybackSpeed>(ns, "GetAnimatorPlaybackSpeed").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("playbackSpeed", &GetAnimatorPlaybackSpeed::playbackSpeed, required, store)
      .field("everyFrame", &GetAnimatorPlaybackSpeed::everyFrame);
  targetField(reg.type<SetAnimatorPlayBackSpeed>(ns, "SetAnimatorPlayBackSpeed").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("playbackSpeed", &SetAnimatorPlayBackSpeed::playbackSpeed)
      .field("everyFrame", &SetAnimatorPlayBackSpeed::everyFrame);
  targetField(reg.type<GetAnimatorPlaybackTime>(ns, "GetAnimatorPlaybackTime").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("playbackTime", &GetAnimatorPlaybackTime::playbackTime, required, store)
      .field("everyFrame", &GetAnimatorPlaybackTime::everyFrame);
  targetField(reg.type<SetAnimatorPlayBackTime>(ns, "SetAnimatorPlayBackTime").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("playbackTime", &SetAnimatorPlayBackTime::playbackTime)
      .field("everyFrame", &SetAnimatorPlayBackTime::everyFrame);
  reg.type<GetAnimatorLayerCount>(ns, "GetAnimatorLayerCount")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &GetAnimatorLayerCount::gameObject, required)
      .field("layerCount", &GetAnimatorLayerCount::layerCount, required, store);
  reg.type<GetAnimatorLayerName>(ns, "GetAnimatorLayerName")
      .base<FsmStateAction>()
      .attributes(animator)
      .field("gameObject", &GetAnimatorLayerName::gameObject, required)
      .field("layerIndex", &GetAnimatorLayerName::layerIndex, required)
      .field("layerName", &GetAnimatorLayerName::layerName, required, store);
  // The layer weight getter and setter have different bases and so different layouts: the getter
  // starts with the three base fields, while the setter starts with gameObject and ends with
  // everyFrame. Moving either to the other base would change its stored order.
  AnimatorBaseFields(reg.type<GetAnimatorLayerWeight>(ns, "GetAnimatorLayerWeight").base<FsmStateActionAnimatorBase>().attributes(animator))
      .field("gameObject", &GetAnimatorLayerWeight::gameObject, required)
      .field("layerIndex", &GetAnimatorLayerWeight::layerIndex, required)
      .field("layerWeight", &GetAnimatorLayerWeight::layerWeight, required, store);
  targetField(reg.type<SetAnimatorLayerWeight>(ns, "SetAnimatorLayerWeight").base<AnimatorEveryFrameAction>().attributes(animator))
      .field("layerIndex", &SetAnimatorLayerWeight::layerIndex, required)
      .field("layerWeight", &SetAnimatorLayerWeight::layerWeight, required)
      .field("everyFrame", &SetAnimatorLayerWeight::everyFrame);

}

}  // namespace ludomat::actions
