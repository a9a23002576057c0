#include "core/FsmState.h"

#include <algorithm>
#include <cmath>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmStateAction.h"
#include "core/FsmTime.h"
#include "core/FsmTransition.h"
#include "core/RunningAction.h"
#include "core/CoreTexts.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"

namespace ludomat {

namespace {
// The action of the hook that runs now (RunningAction).
FsmStateAction* runningAction = nullptr;
// The innermost hook that an exception left, with its state (TakeThrowingAction).
struct Thrower {
  std::exception_ptr exception;
  std::weak_ptr<engine::rt::Object> action;
  std::weak_ptr<engine::rt::Object> state;
} thrower;

// Called in the handler of an exception that leaves an action's hook; the first handler of
// that exception (the innermost hook) names it.
void NoteThrower(FsmStateAction& action, FsmState& state) noexcept {
  std::exception_ptr exception = std::current_exception();
  if (exception == thrower.exception) return;
  thrower.exception = std::move(exception);
  thrower.action = action.weak_from_this();
  thrower.state = state.weak_from_this();
}
}  // namespace

FsmStateAction* RunningAction() noexcept { return runningAction; }

ThrowingAction TakeThrowingAction() noexcept {
  ThrowingAction taken;
  if (auto action = thrower.action.lock()) taken.action = std::static_pointer_cast<FsmStateAction>(std::move(action));
  if (auto state = thrower.state.lock()) taken.state = std::static_pointer_cast<FsmState>(std::move(state));
  thrower = Thrower{};
  return taken;
}

FsmState::~FsmState() {
  // Actions may outlive their state (something else holds them): they must not point at
  // it, and neither may the current event data.
  for (const auto& action : Actions) {
    if (action && action->State == this) {
      action->State = nullptr;
      action->Fsm = nullptr;
    }
  }
  if (ludomat::Fsm::EventData && ludomat::Fsm::EventData->SentByState == this) ludomat::Fsm::EventData->SentByState = nullptr;
  if (ludomat::Fsm::BreakAtState == this) ludomat::Fsm::BreakAtState = nullptr;
}

// ---- passes ---------------------------------------------------------------------------

void FsmState::OnEnter() {
  const int before = LoopCount++;
  if (before >= MaxLoopCountReached) MaxLoopCountReached = LoopCount;
  ++visit_;
  Active = true;
  Finished = false;
  FinishedActions.clear();
  RealStartTime = FsmClock::RealtimeSinceStartup();
  StateTime = 0.0f;
  ActiveActions.clear();
  activeSlots_.clear();
  activeHooks_ = 0;
  slotsOf_ = ActiveActions.data();
  // The finished check does nothing while no action finished and some are left.
  if (ActivateActions(0) && (!FinishedActions.empty() || ActiveActions.empty())) CheckAllActionsFinished();
}

bool FsmState::ActivateActions(int startIndex) {
  const std::uint32_t visit = visit_;
  for (int i = startIndex; i < static_cast<int>(GetActions().size()); ++i) {
    ActiveActionIndex = i;
    const std::shared_ptr<FsmStateAction>& slot = Actions[static_cast<std::size_t>(i)];
    if (!slot) continue;
    if (slot->Enabled) {
      // ActiveAction holds it through the hooks, should one of them rebuild the list.
      if (ActiveAction != slot) ActiveAction = slot;
      FsmStateAction* action = ActiveAction.get();
      PushActive(ActiveAction);
      action->Active = true;
      action->Finished = false;
      LinkAction(*action);
      action->Entered = true;
      try {
        action->OnEnter();
      } catch (...) {
        NoteThrower(*action, *this);
        throw;
      }
      // Left during the hook (a direct switch, a stop, another machine's reply): the
      // later actions belong to a visit that is over.
      if (!VisitIsCurrent(visit)) return false;
      ludomat::Fsm* fsm = GetFsm();
      if (fsm != nullptr && fsm->SwitchToState) return false;
      if (!action->Finished && IsSequence) return false;
    } else {
      slot->Active = false;
      slot->Finished = true;
    }
  }
  return true;
}

void FsmState::LinkAction(FsmStateAction& action) {
  const std::uint32_t stamp = Fsm != nullptr ? Fsm->LinkStamp() : 0;
  if (stamp != 0 && action.linkStamp_ == stamp && action.State == this) return;
  InitAction(action);
}

void FsmState::InitAction(FsmStateAction& action) {
  action.Init(this);
  action.linkStamp_ = Fsm != nullptr ? Fsm->LinkStamp() : 0;
}

void FsmState::SyncActiveSlots() noexcept {
  activeSlots_.clear();
  activeHooks_ = 0;
  for (const auto& action : ActiveActions) {
    const std::uint32_t hooks = action ? action->OverriddenHooks() : 0;
    activeSlots_.push_back({action.get(), hooks});
    activeHooks_ |= hooks;
  }
  slotsOf_ = ActiveActions.data();
}

void FsmState::PushActive(const std::shared_ptr<FsmStateAction>& action) {
  if (!SlotsInStep()) SyncActiveSlots();
  ActiveActions.push_back(action);
  const std::uint32_t hooks = action->OverriddenHooks();
  activeSlots_.push_back({action.get(), hooks});
  activeHooks_ |= hooks;
  slotsOf_ = ActiveActions.data();
}

namespace {
// How many actions a pass asks for ahead of the one it runs.
constexpr std::size_t kPrefetchAhead = 8;

// The first lines of an action the pass will call: the base's frame fields and the start
// of the class's own.
template <class Slot>
void PrefetchAction(const Slot& slot, std::uint32_t hookBit) noexcept {
  if (slot.action == nullptr || (hookBit != 0 && (slot.hooks & hookBit) == 0)) return;
  const char* object = reinterpret_cast<const char*>(slot.action);
  __builtin_prefetch(object);
  __builtin_prefetch(object + 64);
  __builtin_prefetch(object + 128);
}
}  // namespace

template <class Hook>
bool FsmState::RunActiveActions(std::uint32_t hookBit, Hook hook) {
  // The count is read again at every step: a hook may finish actions or send events. The
  // action list keeps each action alive through its hooks.
  // A state that is not active (set but not entered after a break) runs no hooks.
  if (!Active) return true;
  const std::uint32_t visit = visit_;
  if (!SlotsInStep()) SyncActiveSlots();
  // The actions' objects are likely not in cache: the pass asks for the first ones at
  // once and then keeps that far ahead, so their misses overlap instead of coming one
  // after the other.
  const std::size_t ahead = std::min(activeSlots_.size(), kPrefetchAhead);
  for (std::size_t j = 0; j < ahead; ++j) PrefetchAction(activeSlots_[j], hookBit);
  for (std::size_t i = 0; i < ActiveActions.size(); ++i) {
    // A hook that changed the list from outside the state puts the slots out of step.
    if (!SlotsInStep()) [[unlikely]]
      SyncActiveSlots();
    if (i + kPrefetchAhead < activeSlots_.size()) PrefetchAction(activeSlots_[i + kPrefetchAhead], hookBit);
    const ActiveSlot& slot = activeSlots_[i];
    if (hookBit != 0 && (slot.hooks & hookBit) == 0) continue;
    FsmStateAction* action = slot.action;
    if (action == nullptr) [[unlikely]]
      continue;
    // LinkAction, inline: the links rarely change between hooks.
    const std::uint32_t stamp = Fsm != nullptr ? Fsm->LinkStamp() : 0;
    if (stamp == 0 || action->linkStamp_ != stamp || action->State != this) [[unlikely]]
      InitAction(*action);
    FsmStateAction* const outer = runningAction;
    runningAction = action;
    try {
      hook(*action);
    } catch (...) {
      NoteThrower(*action, *this);
      throw;
    }
    runningAction = outer;
    if (!VisitIsCurrent(visit)) return false;
  }
  return true;
}

template <class Hook>
void FsmState::RunFramePass(std::uint32_t hookBit, Hook hook) {
  if ((ActiveHooks() & hookBit) == 0) {
    // No action has the hook: only the finished check, when it has anything to do.
    if (!FinishedActions.empty() || ActiveActions.empty()) CheckAllActionsFinished();
    return;
  }
  // The finished check does nothing while no action finished and some are left.
  if (RunActiveActions(hookBit, hook) && (!FinishedActions.empty() || ActiveActions.empty())) CheckAllActionsFinished();
}

void FsmState::OnUpdate() {
  if (Finished) return;
  StateTime += engine::Time::deltaTime();
  RunFramePass(FsmStateAction::kUpdateHook, [](FsmStateAction& action) { action.OnUpdate(); });
}

void FsmState::OnFixedUpdate() {
  RunFramePass(FsmStateAction::kFixedUpdateHook, [](FsmStateAction& action) { action.OnFixedUpdate(); });
}

void FsmState::OnLateUpdate() {
  RunFramePass(FsmStateAction::kLateUpdateHook, [](FsmStateAction& action) { action.OnLateUpdate(); });
}

void FsmState::OnExit() {
  // Ends the visit first: a pass of the visit that is running stops after its hook.
  ++visit_;
  Active = false;
  Finished = false;
  for (std::size_t i = 0; i < GetActions().size(); ++i) {
    const std::shared_ptr<FsmStateAction>& slot = Actions[i];
    if (!slot || !slot->Entered) continue;
    // ActiveAction holds it through its hook.
    if (ActiveAction != slot) ActiveAction = slot;
    FsmStateAction* action = ActiveAction.get();
    LinkAction(*action);
    action->OnExit();
  }
}

bool FsmState::OnEvent(const std::shared_ptr<FsmEvent>& fsmEvent) {
  bool lastAnswer = false;
  // Every active action sees the event; only the last one's answer counts. A hook that
  // made the machine leave the state has used the event up: no transition is tried.
  // An action without an event hook answers false, as the base hook does.
  if (!RunActiveActions(0, [&](FsmStateAction& action) {
        lastAnswer = (action.OverriddenHooks() & FsmStateAction::kEventHook) != 0 && action.Event(fsmEvent);
      }))
    return true;
  ludomat::Fsm* fsm = GetFsm();
  return (fsm != nullptr && fsm->SwitchToState) || lastAnswer;
}

void FsmState::OnGUI() {
  if ((ActiveHooks() & FsmStateAction::kGUIHook) == 0) {
    RemoveFinishedActions();
    return;
  }
  if (RunActiveActions(FsmStateAction::kGUIHook, [](FsmStateAction& action) { action.OnGUI(); }))
    RemoveFinishedActions();
}

template <class Hook>
bool FsmState::RunMessagePass(Hook hook) {
  // Left during a hook: the machine switched, so the built-in event is not sent either.
  if (!RunActiveActions(0, hook)) return true;
  RemoveFinishedActions();
  ludomat::Fsm* fsm = GetFsm();
  return fsm != nullptr && fsm->SwitchToState != nullptr;
}

bool FsmState::OnCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionEnter(collisionInfo); });
}
bool FsmState::OnCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionStay(collisionInfo); });
}
bool FsmState::OnCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionExit(collisionInfo); });
}
bool FsmState::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerEnter(other); });
}
bool FsmState::OnTriggerStay(const engine::Ref<engine::Collider>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerStay(other); });
}
bool FsmState::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerExit(other); });
}
bool FsmState::OnParticleCollision(const engine::Ref<engine::GameObject>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoParticleCollision(other); });
}
bool FsmState::OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionEnter2D(collisionInfo); });
}
bool FsmState::OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionStay2D(collisionInfo); });
}
bool FsmState::OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoCollisionExit2D(collisionInfo); });
}
bool FsmState::OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerEnter2D(other); });
}
bool FsmState::OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerStay2D(other); });
}
bool FsmState::OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoTriggerExit2D(other); });
}
bool FsmState::OnControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoControllerColliderHit(hit); });
}
bool FsmState::OnJointBreak(float breakForce) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoJointBreak(breakForce); });
}
bool FsmState::OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoJointBreak2D(brokenJoint); });
}
bool FsmState::OnAnimatorMove() {
  return RunMessagePass([](FsmStateAction& action) { action.DoAnimatorMove(); });
}
bool FsmState::OnAnimatorIK(int layerIndex) {
  return RunMessagePass([&](FsmStateAction& action) { action.DoAnimatorIK(layerIndex); });
}

void FsmState::CheckAllActionsFinished() {
  if (Finished || !Active) return;
  ludomat::Fsm* fsm = GetFsm();
  if (fsm != nullptr && fsm->SwitchToState) return;
  RemoveFinishedActions();
  if (!ActiveActions.empty()) return;
  if (IsSequence) {
    ++ActiveActionIndex;
    if (ActiveActionIndex < static_cast<int>(GetActions().size()) && !ActivateActions(ActiveActionIndex)) return;
  }
  Finished = true;
  if (fsm != nullptr && FsmEvent::Finished()) fsm->Event(fsm->EventTarget, FsmEvent::Finished());
}

void FsmState::FinishAction(FsmStateAction* action) { FinishedActions.push_back(action); }

void FsmState::RemoveFinishedActions() {
  if (FinishedActions.empty()) return;
  if (!SlotsInStep()) SyncActiveSlots();
  for (FsmStateAction* finished : FinishedActions) {
    for (std::size_t i = 0; i < activeSlots_.size(); ++i) {
      if (activeSlots_[i].action == finished) {
        ActiveActions.erase(ActiveActions.begin() + static_cast<std::ptrdiff_t>(i));
        activeSlots_.erase(activeSlots_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  activeHooks_ = 0;
  for (const ActiveSlot& slot : activeSlots_) activeHooks_ |= slot.hooks;
  slotsOf_ = ActiveActions.data();
  FinishedActions.clear();
}

// ---- actions --------------------------------------------------------------------------

void FsmState::BuildActions() {
  if (Fsm == nullptr) engine::Debug::LogError(texts::kStateWithoutFsm + Name);
  if (ActionLoader != nullptr) Actions = ActionLoader(*this);
  actionsBuilt_ = true;
}

void FsmState::LoadActions() {
  if (ActionLoader != nullptr) Actions = ActionLoader(*this);
  actionsBuilt_ = true;
}

// ---- machine --------------------------------------------------------------------------

void FsmState::ReportMissingFsm() const { engine::Debug::LogError(texts::kStateWithoutFsm + Name); }

void FsmState::SetFsm(ludomat::Fsm* fsm) {
  if (fsm == nullptr) engine::Debug::LogWarning(texts::kStateSetNoFsm + Name);
  Fsm = fsm;
}

void FsmState::SetPosition(const engine::Rect& rect) {
  if (std::isnan(rect.x) || std::isnan(rect.y)) return;
  Position = rect;
}

std::shared_ptr<FsmTransition> FsmState::GetTransition(int index) const {
  if (index < 0 || index >= static_cast<int>(Transitions.size())) return nullptr;
  return Transitions[static_cast<std::size_t>(index)];
}

int FsmState::GetTransitionIndex(const FsmTransition* transition) const {
  if (transition == nullptr) return -1;
  for (std::size_t i = 0; i < Transitions.size(); ++i)
    if (Transitions[i].get() == transition) return static_cast<int>(i);
  return -1;
}

int FsmState::GetStateIndex(const FsmState* state) {
  if (state == nullptr || state->Fsm == nullptr) return -1;
  const auto& states = state->Fsm->States;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].get() == state) return static_cast<int>(i);
  engine::Debug::LogError(texts::kStateNotInFsm + state->Name);
  return -1;
}

std::string FsmState::GetFullStateName(const FsmState* state) {
  if (state == nullptr) return texts::kNoStateName;
  return ludomat::Fsm::GetFullLabel(state->Fsm) + texts::kFullNameSeparator + state->Name;
}

}  // namespace ludomat
