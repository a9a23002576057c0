#include "core/Fsm.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <unordered_set>

#include "core/DelayedEvent.h"
#include "core/CoreTypeLookup.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmLabels.h"
#include "core/FsmLog.h"
#include "core/FsmObserver.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTime.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "core/MachineDetail.h"
#include "core/CoreTexts.h"
#include "core/VariableWarning.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/ObjectArena.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace ludomat {

std::shared_ptr<FsmEventData> Fsm::EventData = std::make_shared<FsmEventData>();

namespace {

// Switch passes running inside one another, over all machines.
int nestedSwitchPasses = 0;
std::uint32_t lastLinkStamp = 0;

// The subscription key of a machine's scene-loaded handler.
engine::SubscriberKey SceneLoadedKey(const Fsm* fsm) { return engine::SubscriberKey::Tagged(fsm, 1); }

// Clears every cached root of the sub-machines below `fsm` that points at `root`.
void ForgetRoot(const Fsm& fsm, const Fsm* root) {
  for (const auto& sub : fsm.SubFsmList) {
    if (!sub) continue;
    if (sub->RootFsmCache == root) sub->RootFsmCache = nullptr;
    ForgetRoot(*sub, root);
  }
}

// The static method that receives machines whose data version was filled in: looked up
// by type and method name through the kit's type lookup, kept for later calls.
const engine::rt::MethodInfo* DataUpdateHook() {
  static std::uint64_t generation = ~std::uint64_t{0};
  static const engine::rt::MethodInfo* hook = nullptr;
  if (generation != engine::rt::TypeRegistry::Generation()) {
    generation = engine::rt::TypeRegistry::Generation();
    const engine::rt::Type* type = detail::GlobalType(texts::kDataUpdateHookType);
    hook = type != nullptr ? type->GetMethod(texts::kDataUpdateHookMethod) : nullptr;
  }
  return hook;
}

// A typed variable lookup that found nothing: a warning while a machine executes and
// logging is on; an entry of that machine's log (which also goes to the engine log) when
// an action is executing, else the engine log only.
void ReportVariableWarning(std::string_view message) {
  Fsm* fsm = FsmCallStack::GetExecutingFsm();
  if (fsm == nullptr || !FsmLog::LoggingEnabled()) return;
  fsm->GetMyLog()->Log(FsmLogType::Warning, message, true);
}

}  // namespace

// ---- construction ---------------------------------------------------------------------

Fsm::Fsm() : Name(texts::kDefaultFsmName), States(1), Variables(std::make_shared<FsmVariableSet>()) {
  // Machines report the variable lookups that fail while they execute.
  detail::VariableWarningHook = &ReportVariableWarning;
}

Fsm::~Fsm() {
  // Nothing that outlives the machine may point back at it.
  for (const auto& state : States) {
    if (!state || state->Fsm != this) continue;
    state->Fsm = nullptr;
    for (const auto& action : state->Actions)
      if (action && action->Fsm == this) action->Fsm = nullptr;
  }
  for (const auto& sub : SubFsmList)
    if (sub && sub->Host == this) sub->Host = nullptr;
  ForgetRoot(*this, this);
  for (const auto& delayed : DelayedEvents)
    if (delayed && delayed->Fsm == this) delayed->Fsm = nullptr;
  if (EventData && EventData->SentByFsm == this) EventData->SentByFsm = nullptr;
  if (BreakAtFsm == this) BreakAtFsm = nullptr;
  if (DebugStepFsm == this) DebugStepFsm = nullptr;
  // A machine freed without OnDestroy leaves no hit for a later machine at its address.
  ForgetLastRaycastHit2D(this);
  if (MyLog) MyLog->OnDestroy();
  if (sceneLoadedSubscribed_) engine::SceneManager::sceneLoaded().Remove(SceneLoadedKey(this));
}

const std::array<engine::Color, 8>& Fsm::StateColors() {
  static const std::array<engine::Color, 8> colors = {
      engine::Color(0.5f, 0.5f, 0.5f, 1.0f),
      engine::Color(139 / 255.0f, 171 / 255.0f, 240 / 255.0f, 1.0f),
      engine::Color(62 / 255.0f, 194 / 255.0f, 176 / 255.0f, 1.0f),
      engine::Color(110 / 255.0f, 194 / 255.0f, 62 / 255.0f, 1.0f),
      engine::Color(255 / 255.0f, 223 / 255.0f, 48 / 255.0f, 1.0f),
      engine::Color(255 / 255.0f, 141 / 255.0f, 48 / 255.0f, 1.0f),
      engine::Color(194 / 255.0f, 62 / 255.0f, 64 / 255.0f, 1.0f),
      engine::Color(139 / 255.0f, 62 / 255.0f, 194 / 255.0f, 1.0f),
  };
  return colors;
}

namespace {
// Made on first use; constant-initialised, so reading it on every send tests no guard.
std::shared_ptr<FsmEventTarget> selfTarget;
std::shared_ptr<FsmEventTarget>& SelfTargetSlot() {
  if (!selfTarget) selfTarget = std::make_shared<FsmEventTarget>();
  return selfTarget;
}
}  // namespace

const std::shared_ptr<FsmEventTarget>& Fsm::SelfTarget() { return SelfTargetSlot(); }

std::uint32_t Fsm::NextLinkStamp() noexcept {
  // 0 stands for no machine.
  if (++lastLinkStamp == 0) ++lastLinkStamp;
  return lastLinkStamp;
}

void Fsm::ResetStatics() {
  EventData = std::make_shared<FsmEventData>();
  DebugColorA = engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
  DebugColorB = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  SelfTargetSlot() = std::make_shared<FsmEventTarget>();
  LastClickedObject.reset();
  BreakpointsEnabled = false;
  HitBreakpoint = false;
  BreakAtFsm = nullptr;
  BreakAtState = nullptr;
  IsBreak = false;
  IsErrorBreak = false;
  LastError.clear();
  DebugStep = false;
  DebugStepFsm = nullptr;
  ClearLastRaycastHits2D();
}

// ---- lifecycle ------------------------------------------------------------------------

namespace {

// Runs `hook(state, action)` over every action of every state, in order; the counts are
// read again at each step and empty slots are skipped.
template <class Hook>
void ForEachAction(Fsm& fsm, Hook hook) {
  for (std::size_t s = 0; s < fsm.States.size(); ++s) {
    std::shared_ptr<FsmState> state = fsm.States[s];
    if (!state) continue;
    for (std::size_t a = 0; a < state->GetActions().size(); ++a) {
      std::shared_ptr<FsmStateAction> action = state->Actions[a];
      if (action) hook(*state, *action);
    }
  }
}

void PreprocessPass(Fsm& fsm) {
  ForEachAction(fsm, [](FsmState& state, FsmStateAction& action) {
    state.InitAction(action);
    action.OnPreprocess();
  });
  fsm.SetHandlerFlagsFromEvents();
  fsm.Preprocessed = true;
}

}  // namespace

void Fsm::Init(const FsmHostRef& owner) {
  SetOwner(owner);
  InitData();
  if (!Preprocessed) PreprocessPass(*this);
  ForEachAction(*this, [](FsmState& state, FsmStateAction& action) {
    state.InitAction(action);
    action.Awake();
  });
  // An awake hook may have set a handler flag, which clears the mark.
  if (!Preprocessed) SetHandlerFlagsFromEvents();
}

void Fsm::Reinitialize(const FsmHostRef& owner) {
  ResetEventHandlerFlags();
  SetOwner(owner);
  InitData();
  PreprocessPass(*this);
}

void Fsm::ReinitializeData() {
  Initialized = false;
  InitData();
}

void Fsm::InitData() {
  if (DataVersion == 0) {
    // 2 when a store uses the version-2 lists, else 1 when one holds actions, else 2.
    bool anyVersion2 = false;
    bool anyActions = false;
    for (const auto& state : States) {
      if (!state || FsmState::StoreVersionProbe == nullptr) continue;
      const int probe = FsmState::StoreVersionProbe(*state);
      if (probe == 2) {
        anyVersion2 = true;
        break;
      }
      if (probe == 1) anyActions = true;
    }
    DataVersion = anyVersion2 ? 2 : (anyActions ? 1 : 2);
    if (!LudomatGlobals::IsBuilding()) DataUpdatePending = true;
  }
  if (Initialized) return;
  Initialized = true;
  // The actions and their parameters made below are packed in the order the frame reads them.
  engine::rt::ArenaScope packed;

  for (auto& fsmEvent : Events)
    if (fsmEvent) fsmEvent = FsmEvent::GetFsmEvent(fsmEvent);
  for (auto& fsmEvent : ExtraEvents)
    if (fsmEvent) fsmEvent = FsmEvent::GetFsmEvent(fsmEvent);

  // The transitions' events join the machine's events, each name once; the names seen so
  // far are kept in a set so that a machine with many events initialises in linear time.
  std::unordered_set<std::string> known;
  for (const auto& fsmEvent : Events)
    if (fsmEvent) known.insert(fsmEvent->Name());
  const auto addTransitionEvent = [&](const std::string& name) -> std::shared_ptr<FsmEvent> {
    if (name.empty()) return nullptr;
    std::shared_ptr<FsmEvent> registered = FsmEvent::GetFsmEvent(name);
    if (known.insert(name).second) Events.push_back(registered);
    return registered;
  };
  for (std::size_t s = 0; s < States.size(); ++s) {
    std::shared_ptr<FsmState> state = States[s];
    if (!state) continue;
    state->Fsm = this;
    state->LoadActions();
    for (const auto& transition : state->Transitions) {
      if (!transition) continue;
      const std::string name = transition->EventName();
      if (!name.empty()) transition->FsmEvent = addTransitionEvent(name);
      ResolveTarget(*transition);
    }
  }
  for (const auto& transition : GlobalTransitions) {
    if (!transition) continue;
    transition->FsmEvent = addTransitionEvent(transition->EventName());
    ResolveTarget(*transition);
  }

  // The data-update notice serves the editor; without a hook it only clears the mark.
  if (DataUpdatePending && (Owner.isSet() || UsedInTemplate.isSet())) {
    engine::Debug::Log(texts::kDataUpdateLeadIn + labels::GetFsmLabel(this) + texts::kDataUpdateTail,
                       GetOwnerObject());
    if (const engine::rt::MethodInfo* hook = DataUpdateHook()) {
      const engine::rt::Box argument(weak_from_this().lock());
      hook->Invoke(std::span<const engine::rt::Box>(&argument, 1));
    }
    DataUpdatePending = false;
  }
}

void Fsm::OnEnable() {
  if (FsmObserver* observer = FsmObserver::Current()) observer->Enabled(*this);
  Finished = false;
  if (HandleLevelLoaded) {
    auto& loaded = engine::SceneManager::sceneLoaded();
    loaded.Remove(SceneLoadedKey(this));
    loaded.Add(SceneLoadedKey(this), [this](engine::Scene scene, engine::LoadSceneMode mode) {
      OnSceneLoaded(scene, mode);
    });
    sceneLoadedSubscribed_ = true;
  }
  if (GetActiveState() != nullptr && !RestartOnEnable) return;
  SetActiveState(GetState(StartState));
  ActiveStateEntered = false;
  if (Started) Start();
}

void Fsm::Start() {
  if (FsmObserver* observer = FsmObserver::Current()) observer->Started(*this);
  if (FsmLog::LoggingEnabled()) GetMyLog()->LogStart(GetActiveState());
  Finished = false;
  Started = true;
  const int depthBefore = FsmCallStack::GetCount();
  {
    FsmCallStack::Scope executing(this);
    if (GetActiveState() == nullptr) {
      SetActiveState(GetState(StartState));
      ActiveStateEntered = false;
    }
    FsmState* active = GetActiveState();
    if (BreakpointsEnabled && EnableBreakpoints && active != nullptr && active->IsBreakpoint) {
      ActiveStateEntered = false;
      DoBreakpoint();
    } else {
      // A machine without a start state idles: there is nothing to enter.
      SwitchToState = ActiveState;
      UpdateStateChanges();
    }
  }
  DepthCheck(depthBefore);
}

void Fsm::Update() {
  // The active state is likely not in cache: asked for now, its miss overlaps the owner
  // check's.
  __builtin_prefetch(ActiveState.get());
  __builtin_prefetch(reinterpret_cast<const char*>(ActiveState.get()) + 64);
  FsmClock::MarkStarted();
  if (!Owner.exists()) return;
  const int depthBefore = FsmCallStack::GetCount();
  if (HitBreakpoint) return;
  {
    FsmCallStack::Scope executing(this);
    if (!ActiveStateEntered) Continue();
    if (!DelayedEvents.empty()) UpdateDelayedEvents();
    if (FsmState* state = GetActiveState()) UpdateState(state);
  }
  DepthCheck(depthBefore);
}

void Fsm::UpdateState(FsmState* state) {
  // Written only when it changed: the frame passes leave a state's lines clean.
  if (state->Fsm != this) state->Fsm = this;
  state->OnUpdate();
  UpdateStateChanges();
}

void Fsm::DepthCheck(int depthBefore) const {
  const int difference = FsmCallStack::GetCount() - depthBefore;
  if (difference != 0) engine::Debug::LogError(texts::kStackDepthError + engine::rt::FormatInt32(difference));
}

void Fsm::UpdateDelayedEvents() {
  if (DelayedEvents.empty()) return;
  SentDelayedEvents.clear();
  DelayedEventsCopy.clear();
  DelayedEventsCopy.insert(DelayedEventsCopy.end(), DelayedEvents.begin(), DelayedEvents.end());
  for (std::size_t i = 0; i < DelayedEventsCopy.size(); ++i) {
    const std::shared_ptr<ludomat::DelayedEvent>& delayed = DelayedEventsCopy[i];
    // One that a state exit dropped earlier in this pass is never sent.
    if (!delayed || delayed->dropped_) continue;
    delayed->Update();
    if (delayed->Sent) SentDelayedEvents.push_back(delayed);
  }
  for (const auto& sent : SentDelayedEvents) {
    auto it = std::find(DelayedEvents.begin(), DelayedEvents.end(), sent);
    if (it != DelayedEvents.end()) DelayedEvents.erase(it);
  }
  SentDelayedEvents.clear();
  DelayedEventsCopy.clear();
}

void Fsm::FixedUpdate() {
  FsmCallStack::Scope executing(this);
  FsmState* state = GetActiveState();
  if (state == nullptr || !ActiveStateEntered) return;
  if (state->Fsm != this) state->Fsm = this;
  // No action with the hook, nothing finished, nothing pending: the pass does nothing.
  if (!state->FramePassHasWork(FsmStateAction::kFixedUpdateHook) && !SwitchToState && !loopCountsRaised_) return;
  state->OnFixedUpdate();
  UpdateStateChanges();
}

void Fsm::LateUpdate() {
  FsmCallStack::Scope executing(this);
  FsmState* state = GetActiveState();
  if (state == nullptr || !ActiveStateEntered) return;
  if (state->Fsm != this) state->Fsm = this;
  if (!state->FramePassHasWork(FsmStateAction::kLateUpdateHook) && !SwitchToState && !loopCountsRaised_) return;
  state->OnLateUpdate();
  UpdateStateChanges();
}

void Fsm::OnDisable() {
  if (FsmObserver* observer = FsmObserver::Current()) observer->Disabled(*this);
  Stop();
  if (sceneLoadedSubscribed_) {
    engine::SceneManager::sceneLoaded().Remove(SceneLoadedKey(this));
    sceneLoadedSubscribed_ = false;
  }
}

void Fsm::Stop() {
  if (FsmObserver* observer = FsmObserver::Current()) observer->Stopped(*this);
  if (RestartOnEnable) StopAndReset();
  Finished = true;
  if (FsmLog::LoggingEnabled()) GetMyLog()->LogStop();
}

// Marks a switch pass (or a stop) of the machine as running, for the nesting bound and
// for switches its own hooks ask for meanwhile.
class Fsm::SwitchPass {
 public:
  explicit SwitchPass(Fsm& fsm) : fsm_(fsm) {
    ++fsm_.switchDepth_;
    ++nestedSwitchPasses;
  }
  ~SwitchPass() {
    --fsm_.switchDepth_;
    --nestedSwitchPasses;
  }
  SwitchPass(const SwitchPass&) = delete;
  SwitchPass& operator=(const SwitchPass&) = delete;

 private:
  Fsm& fsm_;
};

void Fsm::StopAndReset() {
  FsmCallStack::Scope executing(this);
  if (GetActiveState() != nullptr && ActiveStateEntered) {
    // A switch an exit hook asks for is dropped with the stop.
    SwitchPass stopping(*this);
    ExitState(ActiveState);
  }
  SetActiveState(nullptr);
  HasEnteredState = false;
  LastTransition.reset();
  HitBreakpoint = false;
}

void Fsm::OnDestroy() {
  // Keeps this machine alive to the end, whatever its sub-machines' destruction drops.
  std::shared_ptr<engine::rt::Object> keep = weak_from_this().lock();
  for (std::size_t i = 0; i < SubFsmList.size(); ++i)
    if (SubFsmList[i]) SubFsmList[i]->OnDestroy();
  SubFsmList.clear();
  if (EventData && EventData->SentByFsm == this) EventData = std::make_shared<FsmEventData>();
  if (DestroyHook != nullptr) DestroyHook(this);
  ForgetLastRaycastHit2D(this);
  if (MyLog) {
    MyLog->OnDestroy();
    MyLog.reset();
  }
  SetOwner(nullptr);
}

void Fsm::OnSceneLoaded(engine::Scene /*scene*/, engine::LoadSceneMode /*mode*/) {
  if (FsmEvent::LevelLoaded()) Event(EventTarget, FsmEvent::LevelLoaded());
}

// ---- state switching ------------------------------------------------------------------

void Fsm::SetState(std::string_view stateName) { SwitchState(GetState(stateName)); }

void Fsm::GotoPreviousState() {
  if (PreviousActiveState) SwitchState(std::shared_ptr<FsmState>(PreviousActiveState));
}

void Fsm::SwitchState(const std::shared_ptr<FsmState>& toState) {
  if (!toState) return;
  // The machine's own hooks ask while it is switching: the running pass takes it next, so
  // a chain of direct switches is a loop, not a recursion.
  if (switchDepth_ > 0 && FsmCallStack::GetExecutingFsm() == this) {
    SwitchToState = toState;
    return;
  }
  RunSwitchPass(toState);
}

// Flattened: the exit, the switch and the entry it calls are the body of every transition.
[[gnu::flatten]] void Fsm::RunSwitchPass(std::shared_ptr<FsmState> target) {
  // No target: the pending switch, which SwitchToState holds until it is entered.
  if (!target && !SwitchToState) return;
  if (nestedSwitchPasses >= MaxNestedSwitchPasses) {
    SwitchToState.reset();
    TripLoopGuard(texts::kLoopGuardNestingLeadIn + engine::rt::FormatInt32(MaxNestedSwitchPasses) +
                  texts::kLoopGuardNestingTail);
    return;
  }
  {
    // The enter and exit hooks run with this machine executing, so what they send is
    // this machine's own and what they switch waits for this loop.
    std::optional<FsmCallStack::Scope> executing;
    if (FsmCallStack::GetExecutingFsm() != this) executing.emplace(this);
    SwitchPass pass(*this);
    do {
      if (HitBreakpoint) break;
      // Moved from: the next round takes the pending switch.
      SwitchOnce(std::move(target));
      // A machine stopped by a hook (or by the loop guard) takes no further switch.
      if (Finished) {
        SwitchToState.reset();
        break;
      }
    } while (SwitchToState);
  }
  if (switchDepth_ == 0) ResetLoopCounts();
}

// No target: the pending switch. The state entered moves into ActiveState from the holder
// it came in (the argument or SwitchToState, which entering clears anyway), so a switch
// copies no state pointer.
void Fsm::SwitchOnce(std::shared_ptr<FsmState> target) {
  if (GetActiveState() != nullptr && ActiveStateEntered) {
    const FsmState* pendingBefore = SwitchToState.get();
    ExitState(ActiveState);
    if (SwitchToState.get() != pendingBefore) {
      // A switch an exit hook asked for replaces this one: entering the target clears it.
      if (SwitchToState) target.reset();
      // The pending switch was dropped by a hook: it is still the one to take.
      else if (!target) target = FindState(pendingBefore);
    }
  }
  std::shared_ptr<FsmState>& entering = target ? target : SwitchToState;
  FsmState* state = entering.get();
  if (state == nullptr) return;
  bool doBreak = false;
  if (BreakpointsEnabled && EnableBreakpoints && state->IsBreakpoint) doBreak = true;
  else if (DebugStep) doBreak = DebugStepFsm == nullptr || DebugStepFsm == this;
  if (doBreak) {
    // The pending switch stays set while the break lasts.
    SetActiveState(entering);
    ActiveStateEntered = false;
    DoBreakpoint();
    return;
  }
  ActiveState = std::move(entering);
  ActiveStateName = state->Name;
  EnterState(ActiveState);
}

void Fsm::ApplyStateChanges() {
  if (SwitchToState && Finished) SwitchToState.reset();
  if (SwitchToState) RunSwitchPass(nullptr);
  else if (switchDepth_ == 0) ResetLoopCounts();
}

void Fsm::ResetLoopCounts() {
  // Only entries raise the counts: without one since the last clear they are all 0.
  if (!loopCountsRaised_) return;
  loopCountsRaised_ = false;
  for (const auto& state : States)
    if (state) state->ResetLoopCount();
}

void Fsm::EnterState(const std::shared_ptr<FsmState>& toState) {
  // The argument may be one of this machine's own state fields, which change below; the
  // state itself stays alive, held by the machine's states or its active state.
  FsmState* state = toState.get();
  HasEnteredState = true;
  if (EventTarget) EventTarget.reset();
  ActiveStateEntered = true;
  if (SwitchToState) SwitchToState.reset();
  if (state == nullptr) return;
  if (FsmObserver* observer = FsmObserver::Current()) observer->StateEntered(*this, *state);
  if (FsmLog::LoggingEnabled()) GetMyLog()->LogEnterState(state);
  const int limit = GetMaxLoopCount();
  loopCountsRaised_ = true;
  if (state->LoopCount < limit) {
    state->Fsm = this;
    state->OnEnter();
    return;
  }
  TripLoopGuard(texts::kLoopGuardLeadIn + engine::rt::FormatInt32(limit) + texts::kLoopGuardTail);
}

void Fsm::TripLoopGuard(const std::string& message) {
  // Disabling the host stops the machine at once. The error is recorded whatever the
  // logging switch says.
  if (FsmHost* host = GetFsmComponent()) host->setEnabled(false);
  GetMyLog()->LogError(message);
}

void Fsm::ExitState(const std::shared_ptr<FsmState>& state) {
  if (!state) return;
  FsmState* leaving = state.get();
  if (&state == &ActiveState && !FsmLog::LoggingEnabled()) {
    // The usual case, the active state itself with nothing to log: it moves on to
    // PreviousActiveState, which holds it from here.
    PreviousActiveState = std::move(ActiveState);
    ActiveStateName.clear();
    leaving->Fsm = this;
  } else {
    // PreviousActiveState holds it from here (the argument may be ActiveState itself).
    if (PreviousActiveState != state) PreviousActiveState = state;
    leaving = PreviousActiveState.get();
    leaving->Fsm = this;
    if (FsmLog::LoggingEnabled()) GetMyLog()->LogExitState(leaving);
    SetActiveState(nullptr);
  }
  leaving->OnExit();
  if (!KeepDelayedEventsOnStateExit && !DelayedEvents.empty()) KillDelayedEvents();
}

// ---- queries --------------------------------------------------------------------------

namespace {

// GetActive, in line for the event path; `host` is the machine's Owner.ptr().
inline bool IsActive(Fsm& fsm, FsmHost* host) {
  if (host == nullptr || host->isDestroyed() || !host->enabled()) return false;
  engine::GameObject* gameObject = host->owner();
  if (gameObject == nullptr || gameObject->isDestroyed() || !gameObject->activeInHierarchy()) return false;
  return !fsm.Finished && fsm.GetActiveState() != nullptr;
}

}  // namespace

bool Fsm::GetActive() { return IsActive(*this, Owner.ptr()); }

void Fsm::SetActiveState(const std::shared_ptr<FsmState>& state) {
  if (state) {
    if (ActiveState != state) ActiveState = state;
    ActiveStateName = state->Name;
  } else {
    ActiveState.reset();
    ActiveStateName.clear();
  }
}

std::shared_ptr<FsmState> Fsm::GetState(std::string_view stateName) const {
  for (const auto& state : States)
    if (state && state->Name == stateName) return state;
  return nullptr;
}

const std::shared_ptr<FsmState>& Fsm::FindState(const FsmState* state) const {
  static const std::shared_ptr<FsmState> none;
  if (state == nullptr) return none;
  for (const auto& slot : States)
    if (slot.get() == state) return slot;
  return none;
}

bool Fsm::HasEvent(std::string_view eventName) const {
  if (eventName.empty()) return false;
  for (const auto& fsmEvent : Events)
    if (fsmEvent && fsmEvent->Name() == eventName) return true;
  return false;
}

std::shared_ptr<FsmEvent> Fsm::AddEvent(std::string_view eventName) {
  if (eventName.empty()) return nullptr;
  std::shared_ptr<FsmEvent> registered = FsmEvent::GetFsmEvent(eventName);
  EventList events = Events;
  if (!HasEvent(eventName)) events.push_back(registered);
  Events = std::move(events);
  return registered;
}

void Fsm::CacheOwnerGameObject(FsmHost* host) const {
  // A component never moves to another object, so the object is known per host; a host
  // that is destroyed or gone gives none.
  ownerHostCache_ = host;
  if (host != nullptr && host->owner() != nullptr) ownerGameObject_ = host->gameObject();
  else ownerGameObject_.reset();
}

std::string Fsm::GetGameObjectName() const {
  FsmHost* host = Owner.ptr();
  return host != nullptr ? host->name() : std::string();
}

std::string Fsm::GetOwnerName() const {
  const auto& gameObject = GetGameObject();
  return gameObject.exists() ? gameObject->name() : std::string(texts::kNoOwnerName);
}

std::string Fsm::GetOwnerNameSafe() const {
  if (FsmHost::Deserializing) return std::string();
  const auto& gameObject = GetGameObject();
  return gameObject.exists() ? gameObject->name() : std::string(texts::kNoOwnerNameSafe);
}

engine::Ref<engine::Object> Fsm::GetOwnerObject() const {
  if (UsedInTemplate.exists()) return UsedInTemplate;
  return engine::Ref<engine::Object>(Owner.shared());
}

FsmHost* Fsm::GetFsmComponent() const noexcept {
  FsmHost* host = Owner.ptr();
  return host != nullptr && !host->isDestroyed() ? host : nullptr;
}

std::string Fsm::GetFullName() const { return GetGameObjectName() + texts::kFullNameSeparator + Name; }

std::string Fsm::GetFullLabel(const Fsm* fsm) { return fsm == nullptr ? std::string(texts::kNoFsmLabel) : fsm->GetFullName(); }

namespace {

// Text comparison in the spirit of the platform's culture-aware default: letters compare
// without case first, and at equal letters lower case comes before upper case.
int CompareCultureLike(std::string_view a, std::string_view b) {
  const std::string la = engine::rt::ToLowerInvariant(a);
  const std::string lb = engine::rt::ToLowerInvariant(b);
  if (int c = engine::rt::CompareOrdinal(la, lb); c != 0) return c < 0 ? -1 : 1;
  if (int c = engine::rt::CompareOrdinal(a, b); c != 0) return c < 0 ? 1 : -1;
  return 0;
}

}  // namespace

int Fsm::CompareTo(const engine::rt::Object* other) const {
  const auto* fsm = dynamic_cast<const Fsm*>(other);
  if (fsm == nullptr) return 0;
  return CompareCultureLike(GetFullName(), fsm->GetFullName());
}

engine::Ref<engine::GameObject> Fsm::GetOwnerDefaultTarget(const FsmOwnerRef* ownerRef) const {
  if (ownerRef == nullptr) return nullptr;
  if (ownerRef->OwnerOption == 0) return GetGameObject();
  return ownerRef->GameObject ? ownerRef->GameObject->Value : engine::Ref<engine::GameObject>();
}

std::shared_ptr<FsmFloat> Fsm::GetFsmFloat(std::string_view name) const { return Variables->GetFsmFloat(name); }
std::shared_ptr<FsmInt> Fsm::GetFsmInt(std::string_view name) const { return Variables->GetFsmInt(name); }
std::shared_ptr<FsmBool> Fsm::GetFsmBool(std::string_view name) const { return Variables->GetFsmBool(name); }
std::shared_ptr<FsmVector2> Fsm::GetFsmVector2(std::string_view name) const { return Variables->GetFsmVector2(name); }
std::shared_ptr<FsmVector3> Fsm::GetFsmVector3(std::string_view name) const { return Variables->GetFsmVector3(name); }
std::shared_ptr<FsmColor> Fsm::GetFsmColor(std::string_view name) const { return Variables->GetFsmColor(name); }
std::shared_ptr<FsmRect> Fsm::GetFsmRect(std::string_view name) const { return Variables->GetFsmRect(name); }
std::shared_ptr<FsmQuaternion> Fsm::GetFsmQuaternion(std::string_view name) const {
  return Variables->GetFsmQuaternion(name);
}
std::shared_ptr<FsmGameObject> Fsm::GetFsmGameObject(std::string_view name) const {
  return Variables->GetFsmGameObject(name);
}
std::shared_ptr<FsmArray> Fsm::GetFsmArray(std::string_view name) const { return Variables->GetFsmArray(name); }
std::shared_ptr<FsmEnum> Fsm::GetFsmEnum(std::string_view name) const { return Variables->GetFsmEnum(name); }
std::shared_ptr<FsmMaterial> Fsm::GetFsmMaterial(std::string_view name) const { return Variables->GetFsmMaterial(name); }
std::shared_ptr<FsmObject> Fsm::GetFsmObject(std::string_view name) const { return Variables->GetFsmObject(name); }
std::shared_ptr<FsmString> Fsm::GetFsmString(std::string_view name) const { return Variables->GetFsmString(name); }
std::shared_ptr<FsmTexture> Fsm::GetFsmTexture(std::string_view name) const { return Variables->GetFsmTexture(name); }

void Fsm::KillDelayedEvents() {
  for (const auto& delayed : DelayedEvents)
    if (delayed) delayed->dropped_ = true;
  DelayedEvents.clear();
}

FsmLog* Fsm::GetMyLog() {
  if (!MyLog) MyLog = FsmLog::GetLog(this);
  return MyLog.get();
}

void Fsm::Claim(std::string_view claimName) {
  if (Claimed) return;
  Claimed = true;
  ClaimName = std::string(claimName);
}

bool Fsm::Release(std::string_view claimName) {
  if (ClaimName.empty() || ClaimName == claimName) {
    Claimed = false;
    return true;
  }
  return false;
}

void Fsm::MakeFresh(const FsmHostRef& owner, bool keepName) {
  SetOwner(owner);
  DataVersion = 2;
  if (!keepName) Name = texts::kDefaultFsmName;
  AuxTextA.clear();
  Description.clear();
  GlobalTransitions.clear();
  Events.clear();
  Variables = std::make_shared<FsmVariableSet>();
  auto state = std::make_shared<FsmState>(this);
  state->Name = texts::kDefaultStateName;
  state->Position = engine::Rect(50.0f, 100.0f, 100.0f, 16.0f);
  States = {state};
  StartState = texts::kDefaultStateName;
  if (!keepName) {
    EnableDebugFlow = false;
    EnableBreakpoints = true;
  }
}

void Fsm::Reset(const FsmHostRef& owner) { MakeFresh(owner, false); }
void Fsm::ResetKeepName(const FsmHostRef& owner) { MakeFresh(owner, true); }

std::shared_ptr<Fsm> Fsm::NewTempFsm() {
  auto fsm = std::make_shared<Fsm>();
  fsm->DataVersion = 2;
  return fsm;
}

std::vector<std::shared_ptr<Fsm>> Fsm::GetFsmList() {
  std::vector<std::shared_ptr<Fsm>> list;
  for (const auto& host : FsmHost::FsmList()) {
    if (!host.exists()) continue;
    if (auto fsm = host.ptr()->Fsm()) list.push_back(std::move(fsm));
  }
  return list;
}

std::vector<std::shared_ptr<Fsm>> Fsm::GetSortedFsmList() {
  auto list = GetFsmList();
  std::stable_sort(list.begin(), list.end(),
                   [](const std::shared_ptr<Fsm>& a, const std::shared_ptr<Fsm>& b) { return a->CompareTo(b.get()) < 0; });
  return list;
}

void Fsm::SetOptionBit(int bit, bool value) noexcept {
  if (bit < 0 || bit > 3) return;
  if (value) OptionBits |= 1 << bit;
  else OptionBits &= ~(1 << bit);
}

// ---- debugger -------------------------------------------------------------------------

void Fsm::DoBreakpoint() {
  BreakAtFsm = FsmCallStack::GetExecutingFsm();
  BreakAtState = FsmCallStack::GetExecutingState();
  HitBreakpoint = true;
  IsBreak = true;
  if (FsmLog::LoggingEnabled()) GetMyLog()->LogBreak();
  DebugStep = false;
}

void Fsm::DoBreakError(std::string_view error) {
  IsErrorBreak = true;
  LastError = std::string(error);
  DoBreakpoint();
}

void Fsm::BreakAndClearEntered() {
  ActiveStateEntered = false;
  DoBreakpoint();
}

void Fsm::Continue() {
  ActiveStateEntered = true;
  HitBreakpoint = false;
  IsErrorBreak = false;
  IsBreak = false;
  // A machine without an active state (no start state) has nothing to enter. What its
  // enter hooks switch waits for the end of the step.
  if (GetActiveState() != nullptr) {
    SwitchPass entering(*this);
    EnterState(ActiveState);
  }
}

// ---- host chain -----------------------------------------------------------------------

Fsm* Fsm::GetSubFsm(std::string_view subFsmName) const {
  for (const auto& sub : SubFsmList)
    if (sub && sub->Name == subFsmName) return sub.get();
  return nullptr;
}

Fsm* Fsm::GetRootFsm() {
  if (RootFsmCache == nullptr) RootFsmCache = FindRootFsm(this);
  return RootFsmCache;
}

Fsm* Fsm::FindRootFsm(const Fsm* fsm) {
  if (fsm == nullptr) return nullptr;
  while (fsm->Host != nullptr) fsm = fsm->Host;
  return const_cast<Fsm*>(fsm);
}

// ---- handler flags --------------------------------------------------------------------

#define LUDOMAT_DEFINE_FLAG_SETTER(Flag)              \
  void Fsm::Set##Flag(bool value) {                   \
    Flag = value;                                     \
    Preprocessed = false;                             \
    if (Host != nullptr) Host->Set##Flag(Host->Flag || value); \
  }
LUDOMAT_DEFINE_FLAG_SETTER(HandleMouseEvents)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerEnter2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerExit2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerStay2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionEnter2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionExit2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionStay2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerEnter)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerExit)
LUDOMAT_DEFINE_FLAG_SETTER(HandleTriggerStay)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionEnter)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionExit)
LUDOMAT_DEFINE_FLAG_SETTER(HandleCollisionStay)
LUDOMAT_DEFINE_FLAG_SETTER(HandleParticleCollision)
LUDOMAT_DEFINE_FLAG_SETTER(HandleJointBreak)
LUDOMAT_DEFINE_FLAG_SETTER(HandleJointBreak2D)
LUDOMAT_DEFINE_FLAG_SETTER(HandleOnGUI)
LUDOMAT_DEFINE_FLAG_SETTER(HandleFixedUpdate)
LUDOMAT_DEFINE_FLAG_SETTER(HandleApplicationEvents)
LUDOMAT_DEFINE_FLAG_SETTER(HandleAnimatorMove)
LUDOMAT_DEFINE_FLAG_SETTER(HandleAnimatorIK)
#undef LUDOMAT_DEFINE_FLAG_SETTER

void Fsm::SetHandleLevelLoaded(bool value) {
  HandleLevelLoaded = value;
  if (Host != nullptr) Host->SetHandleLevelLoaded(Host->HandleLevelLoaded || value);
}

void Fsm::SetHandleControllerColliderHit(bool value) {
  HandleControllerColliderHit = value;
  Preprocessed = false;
  if (Host != nullptr) Host->HandleControllerColliderHit = Host->HandleControllerColliderHit || value;
}

void Fsm::ResetEventHandlerFlags() {
#define LUDOMAT_CLEAR_FLAG(Flag) Flag = false;
  const bool mouse = HandleMouseEvents;
  const bool levelLoaded = HandleLevelLoaded;
  LUDOMAT_HANDLER_FLAGS(LUDOMAT_CLEAR_FLAG)
  HandleMouseEvents = mouse;
  HandleLevelLoaded = levelLoaded;
#undef LUDOMAT_CLEAR_FLAG
  for (Fsm* fsm = this; fsm != nullptr; fsm = fsm->Host) fsm->Preprocessed = false;
}

void Fsm::SetHandlerFlagsFromEvents() {
  Fsm* root = GetRootFsm();
  for (std::size_t i = 0; i < Events.size(); ++i) {
    const FsmEvent* e = Events[i].get();
    if (e == nullptr || !e->IsSystemEvent()) continue;
    // Every comparison is made, in this order.
    if (e == FsmEvent::TriggerEnter().get()) root->SetHandleTriggerEnter(true);
    if (e == FsmEvent::TriggerExit().get()) root->SetHandleTriggerExit(true);
    if (e == FsmEvent::TriggerStay().get()) root->SetHandleTriggerStay(true);
    if (e == FsmEvent::CollisionEnter().get()) root->SetHandleCollisionEnter(true);
    if (e == FsmEvent::CollisionExit().get()) root->SetHandleCollisionExit(true);
    if (e == FsmEvent::CollisionStay().get()) root->SetHandleCollisionStay(true);
    if (e == FsmEvent::TriggerEnter2D().get()) root->SetHandleTriggerEnter2D(true);
    if (e == FsmEvent::TriggerExit2D().get()) root->SetHandleTriggerExit2D(true);
    if (e == FsmEvent::TriggerStay2D().get()) root->SetHandleTriggerStay2D(true);
    if (e == FsmEvent::CollisionEnter2D().get()) root->SetHandleCollisionEnter2D(true);
    if (e == FsmEvent::CollisionExit2D().get()) root->SetHandleCollisionExit2D(true);
    if (e == FsmEvent::CollisionStay2D().get()) root->SetHandleCollisionStay2D(true);
    if (e == FsmEvent::ParticleCollision().get()) root->SetHandleParticleCollision(true);
    if (e == FsmEvent::ControllerColliderHit().get()) root->SetHandleControllerColliderHit(true);
    if (e == FsmEvent::JointBreak().get()) root->SetHandleJointBreak(true);
    if (e == FsmEvent::JointBreak2D().get()) root->SetHandleJointBreak2D(true);
    if (e->IsMouseEvent()) root->SetHandleMouseEvents(true);
    if (e->IsApplicationEvent()) root->SetHandleApplicationEvents(true);
    if (e == FsmEvent::LevelLoaded().get()) root->SetHandleLevelLoaded(true);
  }
  for (std::size_t i = 0; i < SubFsmList.size(); ++i)
    if (SubFsmList[i]) SubFsmList[i]->SetHandlerFlagsFromEvents();
}

// ---- events ---------------------------------------------------------------------------

namespace {

// The sender record of a send to an object or to every machine, which its receivers copy
// the sender from: borrowed from records kept per nesting depth (sends inside sends each
// get their own), so such a send makes no event data. Main thread only, as the kit is.
class SenderRecord {
 public:
  SenderRecord() {
    if (depth_ == records_.size()) records_.push_back(std::make_unique<FsmEventData>());
    data_ = records_[depth_++].get();
  }
  ~SenderRecord() { --depth_; }
  SenderRecord(const SenderRecord&) = delete;
  SenderRecord& operator=(const SenderRecord&) = delete;

  FsmEventData& operator*() const noexcept { return *data_; }
  FsmEventData* get() const noexcept { return data_; }

 private:
  static inline std::vector<std::unique_ptr<FsmEventData>> records_;
  static inline std::size_t depth_ = 0;
  FsmEventData* data_;
};

// The machine's own owner, from its weak link (what shared_from_this reads, without the
// weak copy that weak_from_this().lock() makes); none when no shared pointer owns it or it
// is being destroyed.
[[gnu::noinline]] std::shared_ptr<engine::rt::Object> OwnerOf(Fsm& fsm) noexcept {
  try {
    return fsm.shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    return nullptr;
  }
}

// A hold of the machine: a copy of its host's pointer when the host holds it (a plain count
// update while the process has one thread), else its own owner.
inline std::shared_ptr<engine::rt::Object> HoldSelf(Fsm& fsm, FsmHost* host) noexcept {
  if (host != nullptr && host->FsmPtr() == &fsm) return host->FsmShared();
  return OwnerOf(fsm);
}

}  // namespace

void Fsm::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (!fsmEvent) return;
  if (!EventTarget) DispatchToSelf(std::shared_ptr<FsmEvent>(fsmEvent));
  else Dispatch(EventTarget, std::shared_ptr<FsmEvent>(fsmEvent));
}

void Fsm::Event(std::string_view eventName) {
  if (eventName.empty()) return;
  if (!EventTarget) DispatchToSelf(FsmEvent::GetFsmEvent(eventName));
  else Dispatch(EventTarget, FsmEvent::GetFsmEvent(eventName));
}

void Fsm::Event(const std::shared_ptr<FsmEventTarget>& eventTarget, const std::shared_ptr<FsmEvent>& fsmEvent) {
  Dispatch(eventTarget, std::shared_ptr<FsmEvent>(fsmEvent));
}

void Fsm::Event(const std::shared_ptr<FsmEventTarget>& eventTarget, std::string_view eventName) {
  if (eventName.empty()) return;
  Dispatch(eventTarget, FsmEvent::GetFsmEvent(eventName));
}

void Fsm::DispatchToSelf(std::shared_ptr<FsmEvent> heldEvent) {
  // Held for the whole send, its switch step too: the host may drop this machine while it
  // processes the event.
  const std::shared_ptr<engine::rt::Object> keep = HoldSelf(*this, Owner.ptr());
  FillSender(*EventData);
  ProcessEventFrom(heldEvent, nullptr, FsmCallStack::GetExecutingFsm(), true);
  SwitchStepAfterSend();
}

void Fsm::Dispatch(const std::shared_ptr<FsmEventTarget>& eventTarget, std::shared_ptr<FsmEvent> heldEvent) {
  if (!eventTarget || eventTarget->target == EventTargetKind::Self) {
    DispatchToSelf(std::move(heldEvent));
    return;
  }
  // Both are held for the whole send (the event by the argument): the caller's may be
  // fields that the processing changes (entering a state resets the machine's event
  // target).
  const std::shared_ptr<FsmEventTarget> heldTarget = eventTarget;
  const FsmEventTarget& target = *heldTarget;
  FillSender(*EventData);
  if (FsmLog::LoggingEnabled()) GetMyLog()->LogSendEvent(GetActiveState(), heldEvent, &target);
  Fsm* sender = FsmCallStack::GetExecutingFsm();

  switch (target.target) {
    case EventTargetKind::GameObject: {
      // The sender just filled in: the current event data's.
      const SenderRecord data;
      SetSender(*data, *EventData);
      SendToGameObject(GetOwnerDefaultTarget(target.gameObject.get()), heldEvent, data.get(),
                       target.sendToChildren && target.sendToChildren->Value,
                       target.excludeSelf && target.excludeSelf->Value);
      break;
    }
    case EventTargetKind::GameObjectFsm: {
      // The name is read before any machine processes the event (the only time it is
      // compared), so a view of the variable's text does.
      const std::string_view name = target.fsmName ? std::string_view(target.fsmName->ValueOrEmpty()) : std::string_view();
      SendEventToFsmOnGameObject(GetOwnerDefaultTarget(target.gameObject.get()), name, heldEvent);
      break;
    }
    case EventTargetKind::FsmComponent:
      if (target.fsmComponent.exists()) {
        if (auto fsm = target.fsmComponent.ptr()->Fsm()) fsm->ProcessEventFrom(heldEvent, nullptr, sender, true);
      }
      break;
    case EventTargetKind::BroadcastAll: BroadcastEvent(heldEvent, target.excludeSelf && target.excludeSelf->Value); break;
    case EventTargetKind::HostFsm:
      if (Host != nullptr) Host->ProcessEventFrom(heldEvent, nullptr, sender);
      break;
    case EventTargetKind::SubFsms: {
      detail::ScratchList<std::shared_ptr<Fsm>> subs;
      subs->assign(SubFsmList.begin(), SubFsmList.end());
      for (const auto& sub : *subs)
        if (sub) sub->ProcessEventFrom(heldEvent, nullptr, sender, true);
      break;
    }
    default: break;
  }

  SwitchStepAfterSend();
}

void Fsm::SwitchStepAfterSend() {
  // A send from outside this machine applies its pending switch now. With nothing
  // pending and no loop count to clear, it only marks the depth it would reach.
  if (FsmCallStack::GetExecutingFsm() != this) {
    if (SwitchToState || (switchDepth_ == 0 && loopCountsRaised_)) {
      FsmCallStack::Scope executing(this);
      UpdateStateChanges();
    } else {
      FsmCallStack::NoteDepth(FsmCallStack::GetCount() + 1);
    }
  }
}

void Fsm::SendEventToGameObject(const engine::Ref<engine::GameObject>& gameObject,
                                const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData,
                                bool sendToChildren, bool excludeSelf) {
  const std::shared_ptr<FsmEvent> heldEvent = fsmEvent;
  SendToGameObject(gameObject, heldEvent, eventData, sendToChildren, excludeSelf);
}

void Fsm::SendEventToGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view eventName,
                                bool sendToChildren, bool excludeSelf) {
  if (eventName.empty()) return;
  const SenderRecord data;
  FillSender(*data);
  SendToGameObject(gameObject, FsmEvent::GetFsmEvent(eventName), data.get(), sendToChildren, excludeSelf);
}

void Fsm::SendToGameObject(const engine::Ref<engine::GameObject>& gameObject,
                           const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData,
                           bool sendToChildren, bool excludeSelf) {
  if (!gameObject.exists()) return;
  engine::GameObject* target = gameObject.ptr();
  // Collect first, send afterwards: processing may enable or disable hosts.
  detail::ScratchList<std::shared_ptr<Fsm>> machines;
  for (const auto& host : FsmHost::FsmList()) {
    if (!host.exists() || host.ptr()->owner() != target) continue;
    if (auto fsm = host.ptr()->Fsm()) machines->push_back(std::move(fsm));
  }
  Fsm* sender = eventData != nullptr ? eventData->SentByFsm : FsmCallStack::GetExecutingFsm();
  for (const auto& fsm : *machines) {
    if (excludeSelf && fsm.get() == this) continue;
    fsm->ProcessEventFrom(fsmEvent, eventData, sender, true);
  }
  if (!sendToChildren) return;
  for (int i = 0; gameObject.exists() && i < gameObject->transform()->childCount(); ++i) {
    engine::Ref<engine::Transform> child = gameObject->transform()->GetChild(i);
    SendToGameObject(child->gameObject(), fsmEvent, eventData, true, excludeSelf);
  }
}

void Fsm::SendEventToFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                                     const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (!gameObject.exists()) return;
  const std::shared_ptr<FsmEvent> heldEvent = fsmEvent;
  UpdateEventDataSentByInfo();
  Fsm* sender = FsmCallStack::GetExecutingFsm();
  engine::GameObject* target = gameObject.ptr();
  if (!fsmName.empty()) {
    // One machine at most: nothing is processed before it is found, so the live list is
    // walked without a copy.
    for (const auto& host : FsmHost::FsmList()) {
      if (!host.exists() || host.ptr()->owner() != target) continue;
      auto fsm = host.ptr()->Fsm();
      if (!fsm || fsm->Name != fsmName) continue;
      fsm->ProcessEventFrom(heldEvent, nullptr, sender, true);
      break;
    }
    return;
  }
  // Every machine on the object: processing may enable or disable hosts, so the list is
  // copied first.
  detail::ScratchList<engine::Ref<FsmHost>> hosts;
  hosts->assign(FsmHost::FsmList().begin(), FsmHost::FsmList().end());
  for (const auto& host : *hosts) {
    if (!host.exists() || host.ptr()->owner() != target) continue;
    if (auto fsm = host.ptr()->Fsm()) fsm->ProcessEventFrom(heldEvent, nullptr, sender, true);
  }
}

void Fsm::SendEventToFsmOnGameObject(const engine::Ref<engine::GameObject>& gameObject, std::string_view fsmName,
                                     std::string_view eventName) {
  if (eventName.empty()) return;
  SendEventToFsmOnGameObject(gameObject, fsmName, FsmEvent::GetFsmEvent(eventName));
}

void Fsm::BroadcastEvent(const std::shared_ptr<FsmEvent>& fsmEvent, bool excludeSelf) {
  const std::shared_ptr<FsmEvent> heldEvent = fsmEvent;
  const SenderRecord data;
  FillSender(*data);
  detail::ScratchList<engine::Ref<FsmHost>> hosts;
  hosts->assign(FsmHost::FsmList().begin(), FsmHost::FsmList().end());
  for (const auto& host : *hosts) {
    if (!host.exists()) continue;
    auto fsm = host.ptr()->Fsm();
    if (!fsm || (excludeSelf && fsm.get() == this)) continue;
    fsm->ProcessEventFrom(heldEvent, data.get(), (*data).SentByFsm, true);
  }
}

void Fsm::BroadcastEvent(std::string_view eventName, bool excludeSelf) {
  if (eventName.empty()) return;
  BroadcastEvent(FsmEvent::GetFsmEvent(eventName), excludeSelf);
}

// Delayed events come from a pool: machines that send one every frame allocate nothing.
std::shared_ptr<ludomat::DelayedEvent> Fsm::DelayedEvent(const std::shared_ptr<FsmEvent>& fsmEvent, float delay) {
  auto delayed = std::allocate_shared<ludomat::DelayedEvent>(detail::PoolAllocator<ludomat::DelayedEvent>(), this,
                                                             fsmEvent, delay);
  DelayedEvents.push_back(delayed);
  return delayed;
}

std::shared_ptr<ludomat::DelayedEvent> Fsm::DelayedEvent(const std::shared_ptr<FsmEventTarget>& eventTarget,
                                                         const std::shared_ptr<FsmEvent>& fsmEvent, float delay) {
  auto delayed = std::allocate_shared<ludomat::DelayedEvent>(detail::PoolAllocator<ludomat::DelayedEvent>(), this,
                                                             eventTarget, fsmEvent, delay);
  DelayedEvents.push_back(delayed);
  return delayed;
}

void Fsm::ProcessEvent(const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData) {
  const std::shared_ptr<FsmEvent> heldEvent = fsmEvent;
  ProcessEventFrom(heldEvent, eventData, eventData != nullptr ? eventData->SentByFsm : FsmCallStack::GetExecutingFsm());
}

void Fsm::ProcessEventFrom(const std::shared_ptr<FsmEvent>& fsmEvent, const FsmEventData* eventData, Fsm* sender,
                           bool held) {
  FsmHost* const host = Owner.ptr();
  if (!IsActive(*this, host)) return;
  if (FsmEvent::IsNullOrEmpty(fsmEvent)) return;
  // Held (unless the caller holds it): the host may drop this machine while it processes
  // the event.
  std::shared_ptr<engine::rt::Object> keep;
  if (!held) keep = HoldSelf(*this, host);
  if (!Started) {
    Start();
    if (!IsActive(*this, Owner.ptr())) return;
  }
  if (eventData != nullptr) SetEventDataSentByInfo(*eventData);
  FsmCallStack::Scope executing(this);
  FsmState* state = GetActiveState();
  state->Fsm = this;
  // Consumed, or the machine left the state during the hooks: no transition.
  if (state->OnEvent(fsmEvent)) {
    FsmObserver* observer = FsmObserver::Current();
    if (observer != nullptr && GetActiveState() == state && !SwitchToState)
      observer->EventNotTaken(*this, *state, *fsmEvent, true);
    return;
  }
  if (!GlobalTransitions.empty() && TryTransitions(GlobalTransitions, fsmEvent, true, sender)) return;
  if (TryTransitions(state->Transitions, fsmEvent, false, sender)) return;
  if (FsmObserver* observer = FsmObserver::Current()) observer->EventNotTaken(*this, *state, *fsmEvent, false);
}

bool Fsm::TryTransitions(const std::vector<std::shared_ptr<FsmTransition>>& transitions,
                         const std::shared_ptr<FsmEvent>& fsmEvent, bool isGlobal, Fsm* sender) {
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const FsmTransition* candidate = transitions[i].get();
    if (candidate == nullptr || candidate->FsmEvent.get() != fsmEvent.get()) continue;
    if (FsmLog::LoggingEnabled()) GetMyLog()->LogEvent(fsmEvent, GetActiveState());
    // Taking it runs hooks that may change the list; it is not read again afterwards.
    if (DoTransitionFrom(transitions[i], isGlobal, sender)) return true;
  }
  return false;
}

bool Fsm::DoTransition(const std::shared_ptr<FsmTransition>& transition, bool isGlobal) {
  return DoTransitionFrom(transition, isGlobal, EventData ? EventData->SentByFsm : nullptr);
}

const std::shared_ptr<FsmState>* Fsm::ResolveTarget(
    const FsmTransition& transition) const {
  if (transition.resolvedIn_ == States.data() && transition.resolvedCount_ == States.size() &&
      transition.resolvedIndex_ < States.size()) {
    const std::shared_ptr<FsmState>& known = States[transition.resolvedIndex_];
    if (known && detail::SameName(known->Name, transition.ToState)) return &known;
  }
  for (std::size_t i = 0; i < States.size(); ++i) {
    if (States[i] && States[i]->Name == transition.ToState) {
      transition.resolvedIn_ = States.data();
      transition.resolvedCount_ = States.size();
      transition.resolvedIndex_ = i;
      return &States[i];
    }
  }
  return nullptr;
}

bool Fsm::DoTransitionFrom(const std::shared_ptr<FsmTransition>& transition, bool isGlobal, Fsm* sender) {
  if (!transition) return false;
  const std::shared_ptr<FsmState>* toState = ResolveTarget(*transition);
  if (toState == nullptr) return false;
  if (LastTransition != transition) LastTransition = transition;
  if (FsmObserver* observer = FsmObserver::Current()) observer->TransitionTaken(*this, *transition);
  if (LudomatGlobals::IsEditor()) GetMyLog()->LogTransition(isGlobal ? nullptr : GetActiveState(), transition);
  SwitchToState = *toState;
  // An event this machine sent itself waits for its next switch step; one from another
  // machine or from outside switches now (what UpdateStateChanges does with a switch
  // pending).
  if (sender != this) {
    if (Finished) {
      SwitchToState.reset();
      if (switchDepth_ == 0) ResetLoopCounts();
    } else {
      RunSwitchPass(nullptr);
    }
  }
  return true;
}

void Fsm::FillSender(FsmEventData& data) {
  Fsm* fsm = FsmCallStack::GetExecutingFsm();
  FsmState* state = fsm != nullptr ? fsm->GetActiveState() : nullptr;
  data.SentByFsm = fsm;
  data.SentByState = state;
  data.SentByAction = state != nullptr ? state->ActiveAction.get() : nullptr;
}

void Fsm::UpdateEventDataSentByInfo() { FillSender(*EventData); }

std::shared_ptr<FsmEventData> Fsm::GetEventDataSentByInfo() {
  auto data = std::make_shared<FsmEventData>();
  FillSender(*data);
  return data;
}

void Fsm::SetEventDataSentByInfo(const FsmEventData& eventData) { SetSender(*EventData, eventData); }

void Fsm::SetSender(FsmEventData& data, const FsmEventData& from) {
  data.SentByFsm = from.SentByFsm;
  data.SentByState = from.SentByState;
  data.SentByAction = from.SentByAction;
}

}  // namespace ludomat
