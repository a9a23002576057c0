/*
 * Reads the state or transition record of one Animator layer and turns it into variable values and
 * events. On entry an action looks up its Animator and, once that is found, hands over to the
 * base's WorkOnce. The OnActionUpdate bodies fetch a fresh record on each run, write the outputs
 * and, in the tests, send one of two events. No record is kept between runs, so a result describes
 * the layer as it stood at that run. The two state readers share one body and differ only in which
 * record they ask for. Registration at the end ties the same members to their field names.
 */
#include "actions/presentation/AnimatorInfoActions.h"

#include <cmath>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/world/WorldActionHelpers.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

// Derived Reset methods call this first and then set their own fields. The base is called by its
// qualified name on purpose: a plain virtual Reset() would land in the derived override, which
// calls ResetLayer again and would never end.
void AnimatorLayerAction::ResetLayer() {
  FsmStateActionAnimatorBase::Reset();
  // A new reference object replaces the old one, so a holder of the earlier reference is not
  // changed by the reset.
  gameObject = std::make_shared<FsmOwnerRef>();
  layerIndex = 0;
}

// When the lookup fails, the work is not started from here: no output is written and no event is
// sent at entry.
void AnimatorLayerAction::OnEnter() {
  if (FindAnimator(gameObject)) WorkOnce();
}

// ---- state records ------------------------------------------------------------------------

void AnimatorStateInfoAction::Reset() {
  // The fields below are outputs, so they start as None rather than as a value. Only the target
  // and the layer, set in ResetLayer, are inputs.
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

// Common body of the current-state and next-state readers; the virtual Record call is the one
// point where they differ. A null from Live() ends the run before anything is written, so the
// variables keep what the last successful run left.
void AnimatorStateInfoAction::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  // Read once per run, so the record and the layer name below belong to the same layer even when
  // the index variable changes between runs.
  const int layer = ValueOf(layerIndex);
  const engine::AnimatorStateInfo info = Record(*a, layer);
  SetResult(fullPathHash, info.fullPathHash);
  // The short hash goes to two outputs: shortPathHash and nameHash receive the same number, while
  // fullPathHash has its own source.
  SetResult(shortPathHash, info.shortNameHash);
  SetResult(nameHash, info.shortNameHash);
  // The layer's name, not the state's (the hashes name the state).
  if (Given(name)) name->Value = a->GetLayerName(layer);
  SetResult(tagHash, info.tagHash);
  SetResult(length, info.length);
  SetResult(isStateLooping, info.loop);
  SetResult(normalizedTime, info.normalizedTime);
  // Asking for either output is enough to enter the block. The order inside matters, since the
  // progress is computed from the count stored just before it.
  if (Given(loopCount) || Given(currentLoopProgress)) {
    // Both are written, the progress from the loop count read back.
    WriteOut(loopCount, static_cast<int>(std::trunc(info.normalizedTime)));
    // A normalized time of 2.75 gives a count of 2 and a progress of 0.75; exactly 3.0 gives 3 and
    // 0. Truncation goes toward zero, so -0.25 gives 0 and -0.25, not -1 and 0.75. A null
    // loopCount subtracts 0.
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
  // Here the name is the text to compare with, an input, so it resets to an empty text and not to
  // None as the name output of the record readers does.
  name = std::string();
  isMatch = NoneVar<FsmBool>();
  matchEvent.reset();
  noMatchEvent.reset();
}
void GetAnimatorCurrentStateInfoIsName::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  // The comparison is left to the record's IsName, and the layer index and text are read again on
  // each run, so changes to their variables count from the next run on.
  const bool match = a->GetCurrentAnimatorStateInfo(ValueOf(layerIndex)).IsName(TextOf(name));
  SetResult(isMatch, match);
  // The result is stored before the event goes out, so whatever reacts to the event finds the new
  // value. One of the two events is picked on every run, not only when the answer changes.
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
  // Same sequence as the name test, but it asks for the state's tag; states that share a tag
  // therefore give the same answer.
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
// Takes the record without first asking whether a transition is running. Whoever needs to tell the
// two cases apart can use GetAnimatorIsLayerInTransition on the same layer.
void GetAnimatorCurrentTransitionInfo::OnActionUpdate() {
  auto* a = Live();
  if (a == nullptr) return;
  const int layer = ValueOf(layerIndex);
  const engine::AnimatorTransitionInfo info = a->GetAnimatorTransitionInfo(layer);
  // The layer's name, as for the state records.
  if (Given(name)) name->Value = a->GetLayerName(layer);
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
  // Tests the transition's own name. The user-name test further down is its twin and differs in
  // calling IsUserName on the same kind of record.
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
  // Needs no record: the Animator answers for the layer directly, and the answer picks the stored
  // value and the event alike.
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

  // Both shared bases are registered as abstract, as they only carry fields and behaviour for the
  // concrete actions. AnimatorStateInfoAction, for one, leaves Record pure virtual.
  reg.type<AnimatorLayerAction>(ns, "AnimatorLayerAction").base<FsmStateActionAnimatorBase>().abstract();
  reg.type<AnimatorStateInfoAction>(ns, "AnimatorStateInfoAction").base<AnimatorLayerAction>().abstract();
  // The base's fields, the target and the layer lead every action's fields here.
  const auto layerFields = [&](auto& builder) -> auto& {
    // Hands the same builder back by reference, so each caller can chain its own fields after the
    // shared ones. The member pointers name the base class, which lets one helper serve every
    // action derived from it.
    return AnimatorBaseFields(builder)
        .field("gameObject", &AnimatorLayerAction::gameObject, required)
        .field("layerIndex", &AnimatorLayerAction::layerIndex, required);
  };
  // Adds the ten outputs to the layer fields. GetAnimatorCurrentStateInfo and
  // GetAnimatorNextStateInfo declare no fields of their own, so this list is complete for both.
  const auto stateInfoFields = [&](auto& builder) -> auto& {
    return layerFields(builder)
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
  };
  stateInfoFields(reg.type<GetAnimatorCurrentStateInfo>(ns, "GetAnimatorCurrentStateInfo")
                      .base<AnimatorStateInfoAction>()
                      .attributes(animator));
  stateInfoFields(
      reg.type<GetAnimatorNextStateInfo>(ns, "GetAnimatorNextStateInfo").base<AnimatorStateInfoAction>().attributes(animator));
  // The name carries no variable hint here because it is compared with, not written; only isMatch
  // is a stored result.
  layerFields(reg.type<GetAnimatorCurrentStateInfoIsName>(ns, "GetAnimatorCurrentStateInfoIsName").base<AnimatorLayerAction>().attributes(animator))
      .field("name", &GetAnimatorCurrentStateInfoIsName::name)
      .field("isMatch", &GetAnimatorCurrentStateInfoIsName::isMatch, store)
      .field("matchEvent", &GetAnimatorCurrentStateInfoIsName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentStateInfoIsName::noMatchEvent);
  layerFields(reg.type<GetAnimatorCurrentStateInfoIsTag>(ns, "GetAnimatorCurrentStateInfoIsTag").base<AnimatorLayerAction>().attributes(animator))
      .field("tag", &GetAnimatorCurrentStateInfoIsTag::tag)
      .field("tagMatch", &GetAnimatorCurrentStateInfoIsTag::tagMatch, store)
      .field("matchEvent", &GetAnimatorCurrentStateInfoIsTag::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentStateInfoIsTag::noMatchEvent);
  // In this action the name is an output and gets the variable hint, unlike in the name tests
  // around it.
  layerFields(reg.type<GetAnimatorCurrentTransitionInfo>(ns, "GetAnimatorCurrentTransitionInfo").base<AnimatorLayerAction>().attributes(animator))
      .field("name", &GetAnimatorCurrentTransitionInfo::name, store)
      .field("nameHash", &GetAnimatorCurrentTransitionInfo::nameHash, store)
      .field("userNameHash", &GetAnimatorCurrentTransitionInfo::userNameHash, store)
      .field("normalizedTime", &GetAnimatorCurrentTransitionInfo::normalizedTime, store);
  layerFields(reg.type<GetAnimatorCurrentTransitionInfoIsName>(ns, "GetAnimatorCurrentTransitionInfoIsName").base<AnimatorLayerAction>().attributes(animator))
      .field("name", &GetAnimatorCurrentTransitionInfoIsName::name)
      .field("nameMatch", &GetAnimatorCurrentTransitionInfoIsName::nameMatch, store)
      .field("matchEvent", &GetAnimatorCurrentTransitionInfoIsName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentTransitionInfoIsName::noMatchEvent);
  layerFields(reg.type<GetAnimatorCurrentTransitionInfoIsUserName>(ns, "GetAnimatorCurrentTransitionInfoIsUserName").base<AnimatorLayerAction>().attributes(animator))
      .field("userName", &GetAnimatorCurrentTransitionInfoIsUserName::userName)
      .field("nameMatch", &GetAnimatorCurrentTransitionInfoIsUserName::nameMatch, store)
      .field("matchEvent", &GetAnimatorCurrentTransitionInfoIsUserName::matchEvent)
      .field("noMatchEvent", &GetAnimatorCurrentTransitionInfoIsUserName::noMatchEvent);
  layerFields(reg.type<GetAnimatorIsLayerInTransition>(ns, "GetAnimatorIsLayerInTransition").base<AnimatorLayerAction>().attributes(animator))
      .field("isInTransition", &GetAnimatorIsLayerInTransition::isInTransition, store)
      .field("inTransitionEvent", &GetAnimatorIsLayerInTransition::inTransitionEvent)
      .field("notInTransitionEvent", &GetAnimatorIsLayerInTransition::notInTransitionEvent);
}

}  // namespace ludomat::actions
