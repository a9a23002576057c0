#include "actions/presentation/AnimatorInfoActions.h"

#include <cmath>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/world/WorldActionHelpers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorTexts.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The name of the layer's state with that short name hash; empty when none.
std::string StateName(const engine::Animator& animator, int layer, std::int32_t shortNameHash) {
  const auto controller = animator.runtimeAnimatorController();
  if (!controller.exists() || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return {};
  for (const auto& state : controller->layers[static_cast<std::size_t>(layer)].states)
    if (state.shortNameHash == shortNameHash) return state.name;
  return {};
}

}  // namespace

void AnimatorLayerAction::ResetLayer() {
  FsmStateActionAnimatorBase::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  layerIndex = 0;
}

void AnimatorLayerAction::OnEnter() {
  if (FindAnimator(gameObject)) WorkOnce();
}

// ---- state records ------------------------------------------------------------------------

void AnimatorStateInfoAction::Reset() {
  ResetLayer();
  name = NoneVar<FsmString>();
  nameHash = NoneVar<FsmInt>();
  fullPathHash = NoneVar<FsmInt>();
  shortPathHash = NoneVar<FsmInt>();
  tagHash = NoneVar<FsmInt>();
  isStateLooping = NoneVar<FsmBool>();
  length = NoneVar<FsmFloat>();
  normalizedTime = NoneVar<FsmFloat>();
  loopCount = NoneVar<FsmInt>();
  currentLoopProgress = NoneVar<FsmFloat>();
}

void AnimatorStateInfoAction::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const int layer = ValueOf(layerIndex);
  const engine::AnimatorStateInfo info = Record(*a, layer);
  SetResult(fullPathHash, info.fullPathHash);
  SetResult(shortPathHash, info.shortNameHash);
  SetResult(nameHash, info.shortNameHash);
  if (Given(name)) name->Value = StateName(*a, layer, info.shortNameHash);
  SetResult(tagHash, info.tagHash);
  SetResult(length, info.length);
  SetResult(isStateLooping, info.loop);
  SetResult(normalizedTime, info.normalizedTime);
  if (Given(loopCount) || Given(currentLoopProgress)) {
    // Both are written, the progress from the loop count read back.
    WriteOut(loopCount, static_cast<int>(std::trunc(info.normalizedTime)));
    WriteOut(currentLoopProgress, info.normalizedTime - static_cast<float>(loopCount ? loopCount->Value : 0));
  }
}

engine::AnimatorStateInfo GetAnimatorCurrentStateInfo::Record(engine::Animator& animator, int layer) const {
  return animator.GetCurrentAnimatorStateInfo(layer);
}

engine::AnimatorStateInfo GetAnimatorNextStateInfo::Record(engine::Animator& animator, int layer) const {
  return animator.GetNextAnimatorStateInfo(layer);
}

void GetAnimatorCurrentStateInfoIsName::Reset() {
  ResetLayer();
  name = std::string();
  isMatch = NoneVar<FsmBool>();
  matchEvent.reset();
  noMatchEvent.reset();
}
void GetAnimatorCurrentStateInfoIsName::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool match = a->GetCurrentAnimatorStateInfo(ValueOf(layerIndex)).IsName(TextOf(name));
  SetResult(isMatch, match);
  SendIfSet(*this, match ? matchEvent : noMatchEvent);
}

void GetAnimatorCurrentStateInfoIsTag::Reset() {
  ResetLayer();
  tag = std::string();
  tagMatch = NoneVar<FsmBool>();
  matchEvent.reset();
  noMatchEvent.reset();
}
void GetAnimatorCurrentStateInfoIsTag::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool match = a->GetCurrentAnimatorStateInfo(ValueOf(layerIndex)).IsTag(TextOf(tag));
  WriteOut(tagMatch, match);
  SendIfSet(*this, match ? matchEvent : noMatchEvent);
}

// ---- transition records -------------------------------------------------------------------

void GetAnimatorCurrentTransitionInfo::Reset() {
  ResetLayer();
  name = NoneVar<FsmString>();
  nameHash = NoneVar<FsmInt>();
  userNameHash = NoneVar<FsmInt>();
  normalizedTime = NoneVar<FsmFloat>();
}
void GetAnimatorCurrentTransitionInfo::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const int layer = ValueOf(layerIndex);
  const engine::AnimatorTransitionInfo info = a->GetAnimatorTransitionInfo(layer);
  if (Given(name)) {
    // "From -> To", the text whose hash is the name hash; empty outside a transition.
    std::string text;
    if (a->IsInTransition(layer)) {
      const std::string to = StateName(*a, layer, a->GetNextAnimatorStateInfo(layer).shortNameHash);
      const std::string from = info.anyState ? std::string(engine::texts::kAnimatorAnyState)
                                             : StateName(*a, layer, a->GetCurrentAnimatorStateInfo(layer).shortNameHash);
      text = from + std::string(engine::texts::kAnimatorTransitionArrow) + to;
    }
    name->Value = std::move(text);
  }
  SetResult(nameHash, info.nameHash);
  SetResult(userNameHash, info.userNameHash);
  SetResult(normalizedTime, info.normalizedTime);
}

void GetAnimatorCurrentTransitionInfoIsName::Reset() {
  ResetLayer();
  name = std::string();
  nameMatch = NoneVar<FsmBool>();
  matchEvent.reset();
  noMatchEvent.reset();
}
void GetAnimatorCurrentTransitionInfoIsName::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool match = a->GetAnimatorTransitionInfo(ValueOf(layerIndex)).IsName(TextOf(name));
  WriteOut(nameMatch, match);
  SendIfSet(*this, match ? matchEvent : noMatchEvent);
}

void GetAnimatorCurrentTransitionInfoIsUserName::Reset() {
  ResetLayer();
  userName = std::string();
  nameMatch = NoneVar<FsmBool>();
  matchEvent.reset();
  noMatchEvent.reset();
}
void GetAnimatorCurrentTransitionInfoIsUserName::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool match = a->GetAnimatorTransitionInfo(ValueOf(layerIndex)).IsUserName(TextOf(userName));
  SetResult(nameMatch, match);
  SendIfSet(*this, match ? matchEvent : noMatchEvent);
}

void GetAnimatorIsLayerInTransition::Reset() {
  ResetLayer();
  isInTransition = NoneVar<FsmBool>();
  inTransitionEvent.reset();
  notInTransitionEvent.reset();
}
void GetAnimatorIsLayerInTransition::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const bool in = a->IsInTransition(ValueOf(layerIndex));
  SetResult(isInTransition, in);
  SendIfSet(*this, in ? inTransitionEvent : notInTransitionEvent);
}

// ---- registration -------------------------------------------------------------------------

void RegisterAnimatorInfoActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto animator = ActionCategoryAttribute(ActionCategory::Animator);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<AnimatorLayerAction>(ns, "AnimatorLayerAction")
      .base<FsmStateActionAnimatorBase>()
      .abstract()
      .field("gameObject", &AnimatorLayerAction::gameObject, required)
      .field("layerIndex", &AnimatorLayerAction::layerIndex, required);
  reg.type<AnimatorStateInfoAction>(ns, "AnimatorStateInfoAction")
      .base<AnimatorLayerAction>()
      .abstract()
      .field("name", &AnimatorStateInfoAction::name, store)
      .field("nameHash", &AnimatorStateInfoAction::nameHash, store)
      .field("fullPathHash", &AnimatorStateInfoAction::fullPathHash, store)
      .field("shortPathHash", &AnimatorStateInfoAction::shortPathHash, store)
      .field("tagHash", &AnimatorStateInfoAction::tagHash, store)
      .field("isStateLooping", &AnimatorStateInfoAction::isStateLooping, store)
      .field("length", &AnimatorStateInfoAction::length, store)
      .field("normalizedTime", &AnimatorStateInfoAction::normalizedTime, store)
      .field("loopCount", &AnimatorStateInfoAction::loopCount, store)
      .field("currentLoopProgress", &AnimatorStateInfoAction::currentLoopProgress, store);
  reg.type<GetAnimatorCurrentStateInfo>(ns, "GetAnimatorCurrentStateInfo")
      .base<AnimatorStateInfoAction>()
      .attributes(animator);
  reg.type<GetAnimatorNextStateInfo>(ns, "GetAnimatorNextStateInfo").base<AnimatorStateInfoAction>().attributes(animator);
  reg.type<GetAnimatorCurrentStateInfoIsName>(ns, "GetAnimatorCurrentStateInfoIsName")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("name", &GetAnimatorCurrentStateInfoIsName::name)
      .field("isMatch", &GetAnimatorCurrentStateInfoIsName::isMatch, store)
      .field("matchEvent", &GetAnimatorCurrentStateInfoIsName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentStateInfoIsName::noMatchEvent);
  reg.type<GetAnimatorCurrentStateInfoIsTag>(ns, "GetAnimatorCurrentStateInfoIsTag")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("tag", &GetAnimatorCurrentStateInfoIsTag::tag)
      .field("tagMatch", &GetAnimatorCurrentStateInfoIsTag::tagMatch, store)
      .field("matchEvent", &GetAnimatorCurrentStateInfoIsTag::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentStateInfoIsTag::noMatchEvent);
  reg.type<GetAnimatorCurrentTransitionInfo>(ns, "GetAnimatorCurrentTransitionInfo")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("name", &GetAnimatorCurrentTransitionInfo::name, store)
      .field("nameHash", &GetAnimatorCurrentTransitionInfo::nameHash, store)
      .field("userNameHash", &GetAnimatorCurrentTransitionInfo::userNameHash, store)
      .field("normalizedTime", &GetAnimatorCurrentTransitionInfo::normalizedTime, store);
  reg.type<GetAnimatorCurrentTransitionInfoIsName>(ns, "GetAnimatorCurrentTransitionInfoIsName")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("name", &GetAnimatorCurrentTransitionInfoIsName::name)
      .field("nameMatch", &GetAnimatorCurrentTransitionInfoIsName::nameMatch, store)
      .field("matchEvent", &GetAnimatorCurrentTransitionInfoIsName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentTransitionInfoIsName::noMatchEvent);
  reg.type<GetAnimatorCurrentTransitionInfoIsUserName>(ns, "GetAnimatorCurrentTransitionInfoIsUserName")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("userName", &GetAnimatorCurrentTransitionInfoIsUserName::userName)
      .field("nameMatch", &GetAnimatorCurrentTransitionInfoIsUserName::nameMatch, store)
      .field("matchEvent", &GetAnimatorCurrentTransitionInfoIsUserName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentTransitionInfoIsUserName::noMatchEvent);
  reg.type<GetAnimatorIsLayerInTransition>(ns, "GetAnimatorIsLayerInTransition")
      .base<AnimatorLayerAction>()
      .attributes(animator)
      .field("isInTransition", &GetAnimatorIsLayerInTransition::isInTransition, store)
      .field("inTransitionEvent", &GetAnimatorIsLayerInTransition::inTransitionEvent)
      .field("notInTransitionEvent", &GetAnimatorIsLayerInTransition::notInTransitionEvent);
}

}  // namespace ludomat::actions
