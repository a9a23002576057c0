// A machine's life through its host: initialisation, enable, start, the frame steps,
// disable, re-enable and destruction, asserted as recorded hook sequences.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/DelayedEvent.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmTime.h"
#include "engine/player/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Journal = std::vector<std::string>;

class MachineLifecycleTest : public MachineTest {};

TEST_F(MachineLifecycleTest, HooksRunInOrderThroughInitEnableStartAndFrames) {
  auto fsm = NewFsm();
  auto a = Act("a");
  auto b = Act("b");
  a->recordInit = true;
  b->recordInit = true;
  AddState(*fsm, "S1", {a, b});

  auto host = Host(fsm);  // wakes and is enabled here
  EXPECT_EQ(Take(), (Journal{"a.Init", "a.Preprocess", "b.Init", "b.Preprocess",  // preprocess pass
                             "a.Init", "a.Awake", "b.Init", "b.Awake"}));         // awake pass
  EXPECT_TRUE(fsm->Preprocessed);
  EXPECT_FALSE(fsm->Started);
  EXPECT_EQ(fsm->ActiveStateName, "S1");  // enabled: the start state is set, not entered
  EXPECT_FALSE(fsm->ActiveStateEntered);

  // Start enters the start state, then Update and LateUpdate. The init hook runs again
  // only when an action's links change: the awake pass left them current.
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.Enter", "b.Enter", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  EXPECT_EQ(a->Owner, host->gameObject());
  EXPECT_EQ(a->Fsm, fsm.get());
  EXPECT_EQ(FsmCallStack::GetCount(), 0);

  // A new owner changes every action's links: each gets its init hook before its next hook.
  auto other = engine::GameObject::Create("Other");
  auto otherHost = AddHost(other, NewFsm("spare"));
  fsm->SetOwner(FsmHostRef(otherHost));
  fsm->Update();
  EXPECT_EQ(Take(), (Journal{"a.Init", "a.Update", "b.Init", "b.Update"}));
  EXPECT_EQ(a->Owner, other);
  fsm->Update();
  EXPECT_EQ(Take(), (Journal{"a.Update", "b.Update"}));
}

TEST_F(MachineLifecycleTest, PreprocessRunsOncePerMachineAwakeAtEveryInit) {
  auto fsm = NewFsm();
  AddState(*fsm, "S1", {Act("a")});
  Host(fsm);
  EXPECT_EQ(Take(), (Journal{"a.Preprocess", "a.Awake"}));
  fsm->Init(fsm->Owner);
  EXPECT_EQ(Take(), (Journal{"a.Awake"}));
  // A handler-flag setter in an awake hook clears the mark; the next init preprocesses again.
  fsm->SetHandleFixedUpdate(true);
  fsm->Init(fsm->Owner);
  EXPECT_EQ(Take(), (Journal{"a.Preprocess", "a.Awake"}));
}

TEST_F(MachineLifecycleTest, SequenceStateActivatesOneActionAtATime) {
  auto fsm = NewFsm();
  auto first = Act("first");
  auto second = Act("second");
  auto third = Act("third");
  first->onEnter = [](RecordingAction& self) { self.Finish(); };
  int updates = 0;
  second->onUpdate = [&](RecordingAction& self) {
    if (++updates == 2) self.Finish();
  };
  third->onUpdate = [](RecordingAction& self) { self.Finish(); };
  auto seq = AddState(*fsm, "Seq", {first, second, third});
  seq->IsSequence = true;
  AddState(*fsm, "Done", {Act("done")});
  AddTransition(*fsm, seq.get(), "FINISHED", "Done");
  Host(fsm);
  Take();

  Frame();  // the first finishes inside its enter hook, so the second starts in the same pass
  // An action that finished during its activation stays in the active list until the next
  // finished check, so it still gets that pass's update hook.
  EXPECT_EQ(Take(), (Journal{"first.Enter", "second.Enter", "first.Update", "second.Update", "second.LateUpdate"}));
  Frame();  // the second finishes: the third is activated by the finished check
  EXPECT_EQ(Take(), (Journal{"second.Update", "third.Enter", "third.LateUpdate"}));
  Frame();  // the third finishes: FINISHED, applied at the end of the update step
  EXPECT_EQ(Take(), (Journal{"third.Update", "first.Exit", "second.Exit", "third.Exit", "done.Enter",
                             "done.LateUpdate"}));
}

TEST_F(MachineLifecycleTest, StateWithoutActionsOrOnlyDisabledOnesFinishesAtEntry) {
  for (bool withDisabled : {false, true}) {
    SCOPED_TRACE(withDisabled);
    auto fsm = NewFsm();
    auto off = Act("off");
    off->Enabled = false;
    auto empty = AddState(*fsm, "Empty", withDisabled ? std::vector<std::shared_ptr<FsmStateAction>>{off}
                                                      : std::vector<std::shared_ptr<FsmStateAction>>{});
    AddState(*fsm, "Next", {Act("next")});
    AddTransition(*fsm, empty.get(), "FINISHED", "Next");
    auto host = Host(fsm);
    Take();
    Frame();
    EXPECT_EQ(fsm->ActiveStateName, "Next");
    EXPECT_EQ(Take(), (Journal{"next.Enter", "next.Update", "next.LateUpdate"}));  // no hook of a disabled action
    if (withDisabled) {
      EXPECT_TRUE(off->Finished);
      EXPECT_FALSE(off->Active);
    }
    engine::Object::DestroyImmediate(host.as<engine::Object>());
    Take();
  }
}

TEST_F(MachineLifecycleTest, FinishedActionStaysInItsPassAndLeavesAtTheCheck) {
  auto fsm = NewFsm();
  auto a = Act("a");
  auto b = Act("b");
  a->onUpdate = [](RecordingAction& self) {
    self.Finish();
    self.Finish();  // a second report is harmless
  };
  auto state = AddState(*fsm, "S1", {a, b});
  Host(fsm);
  Frame();
  Take();
  EXPECT_EQ(state->ActiveActions.size(), 1u);  // a left at the check after the pass
  EXPECT_TRUE(state->FinishedActions.empty());
  Frame();
  EXPECT_EQ(Take(), (Journal{"b.Update", "b.LateUpdate"}));
  // Finished state: its update pass stands still, the others still run over what is left.
  b->Finish();
  state->CheckAllActionsFinished();
  EXPECT_TRUE(state->Finished);
  const float time = state->StateTime;
  Frame();
  EXPECT_EQ(state->StateTime, time);
}

TEST_F(MachineLifecycleTest, ActionThatQueuesASwitchInItsEnterHookStopsTheActivation) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onEnter = [](RecordingAction& self) { self.Fsm->Event("GO"); };
  auto s1 = AddState(*fsm, "S1", {a, Act("b")});
  AddState(*fsm, "S2", {Act("c")});
  AddTransition(*fsm, s1.get(), "GO", "S2");
  Host(fsm);
  Take();
  Frame();
  // b is never entered, and gets no exit hook.
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Event:GO", "a.Exit", "c.Enter", "c.Update", "c.LateUpdate"}));
}

TEST_F(MachineLifecycleTest, DisableAndEnableFollowRestartOnEnable) {
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart);
    auto fsm = NewFsm();
    fsm->RestartOnEnable = restart;
    auto s1 = AddState(*fsm, "S1", {Act("a")});
    AddState(*fsm, "S2", {Act("b")});
    AddTransition(*fsm, s1.get(), "GO", "S2");
    auto host = Host(fsm);
    Frame();
    fsm->Event("GO");
    Take();

    host->setEnabled(false);
    EXPECT_TRUE(fsm->Finished);
    EXPECT_EQ(Take(), restart ? Journal{"b.Exit"} : Journal{});
    EXPECT_EQ(fsm->ActiveStateName, restart ? "" : "S2");
    Frame();
    EXPECT_TRUE(Take().empty());

    host->setEnabled(true);  // re-enters the start state at once, or carries on in S2
    EXPECT_FALSE(fsm->Finished);
    EXPECT_EQ(Take(), restart ? Journal{"a.Enter"} : Journal{});
    EXPECT_EQ(fsm->ActiveStateName, restart ? "S1" : "S2");
    engine::Object::DestroyImmediate(host.as<engine::Object>());
    Take();
  }
}

TEST_F(MachineLifecycleTest, ManualUpdateMachineGetsLateUpdateOnly) {
  auto fsm = NewFsm();
  fsm->ManualUpdate = true;
  AddState(*fsm, "S1", {Act("a")});
  Host(fsm);
  Take();
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.LateUpdate"}));
}

// Fixed steps reach a machine through the fixed-update forwarding component that its host
// adds for the flag, only while the machine is active: the active state's fixed-update
// hooks run, and a switch one of them asks for is applied at the end of that step.
TEST_F(MachineLifecycleTest, FixedStepsReachMachinesWithTheFlagWhileActive) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onAwake = [](RecordingAction& self) { self.Fsm->SetHandleFixedUpdate(true); };
  a->onFixedUpdate = [](RecordingAction& self) { self.Fsm->Event("GO"); };
  auto s1 = AddState(*fsm, "S1", {a});
  AddState(*fsm, "S2", {Act("b")});
  AddTransition(*fsm, s1.get(), "GO", "S2");
  auto host = Host(fsm);
  Take();
  Frame();  // frames of 1/30 s: one fixed step of 0.02 s in the first, two in the second
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.FixedUpdate", "a.Event:GO", "a.Exit", "b.Enter", "b.Update",
                             "b.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Journal{"b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));
  // A disabled host's machine is not active, though it keeps its state here; the
  // forwarding component still gets the step.
  fsm->RestartOnEnable = false;
  host->setEnabled(false);
  Take();
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(MachineLifecycleTest, FixedStepsSkipMachinesWithoutTheFlag) {
  auto fsm = NewFsm();
  AddState(*fsm, "S1", {Act("a")});
  Host(fsm);
  Frame();
  Frame();
  const Journal seen = Take();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.Update"), 2);
}

TEST_F(MachineLifecycleTest, FrameStepsBeforeTheFirstEntryOnlyPushAndPop) {
  auto fsm = NewFsm();
  AddState(*fsm, "S1", {Act("a")});
  Host(fsm);
  Take();
  fsm->LateUpdate();
  fsm->FixedUpdate();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  EXPECT_EQ(FsmCallStack::GetMaxDepth(), 1);
  // Update enters a state that was set but not entered.
  fsm->Update();
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Update"}));
}

TEST_F(MachineLifecycleTest, UpdateWithADestroyedOwnerOnlyStartsTheClock) {
  auto fsm = NewFsm();
  AddState(*fsm, "S1", {Act("a")});
  auto host = Host(fsm);
  Take();
  engine::Object::DestroyImmediate(host.as<engine::Object>());
  ASSERT_FALSE(FsmClock::Started());
  fsm->Owner = host;  // the destroyed component
  FsmCallStack::SetMaxDepth(0);
  fsm->Update();
  EXPECT_TRUE(FsmClock::Started());
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(FsmCallStack::GetMaxDepth(), 0);  // nothing was pushed
}

TEST_F(MachineLifecycleTest, MissingStartStateAndEmptySlotsIdle) {
  auto fsm = NewFsm();
  fsm->States.push_back(nullptr);
  AddState(*fsm, "S1", {Act("a")});
  fsm->States.push_back(nullptr);
  fsm->StartState = "Nowhere";
  auto host = Host(fsm);
  Take();
  Frame();
  Frame();
  EXPECT_EQ(fsm->GetActiveState(), nullptr);
  EXPECT_TRUE(fsm->Started);
  EXPECT_TRUE(Take().empty());
  fsm->Event("ANY");  // an idle machine is not active: the event is lost
  host->setEnabled(false);
  host->setEnabled(true);
  Frame();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 0u);
  fsm->SetState("S1");  // a direct switch still works
  EXPECT_EQ(Take(), (Journal{"a.Enter"}));
}

TEST_F(MachineLifecycleTest, ExceptionLeavingAHookLeavesTheExecutionStackBalanced) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onUpdate = [](RecordingAction&) { throw std::runtime_error("hook failed"); };
  AddState(*fsm, "S1", {a});
  Host(fsm);
  Frame();  // the player contains the exception and logs it
  EXPECT_EQ(engineLog->count(engine::LogType::Exception), 1u);
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  EXPECT_EQ(FsmCallStack::GetExecutingFsm(), nullptr);
}

TEST_F(MachineLifecycleTest, SwitchToTheActiveStateExitsAndEntersIt) {
  auto fsm = NewFsm();
  auto a = Act("a");
  std::string during;
  FsmState* previous = nullptr;
  a->onExit = [&](RecordingAction& self) {
    during = "[" + self.Fsm->ActiveStateName + "]";
    previous = self.Fsm->PreviousActiveState.get();
    EXPECT_EQ(FsmCallStack::GetExecutingState(), nullptr);
  };
  auto s1 = AddState(*fsm, "S1", {a});
  Host(fsm);
  Frame();
  Take();
  fsm->SwitchState(s1);
  EXPECT_EQ(Take(), (Journal{"a.Exit", "a.Enter"}));
  EXPECT_EQ(during, "[]");  // no active state during the exit hooks
  EXPECT_EQ(previous, s1.get());
}

TEST_F(MachineLifecycleTest, DestroyReleasesSubMachinesDeepestFirst) {
  std::vector<std::string> order;
  auto root = NewFsm("root");
  auto child = NewFsm("child");
  auto grandchild = NewFsm("grandchild");
  child->Host = root.get();
  grandchild->Host = child.get();
  root->SubFsmList.push_back(child);
  child->SubFsmList.push_back(grandchild);
  static std::vector<std::string>* sink = nullptr;
  sink = &order;
  Fsm::DestroyHook = [](Fsm* fsm) { sink->push_back(fsm->Name); };
  root->GetMyLog();
  root->OnDestroy();
  Fsm::DestroyHook = nullptr;
  EXPECT_EQ(order, (std::vector<std::string>{"grandchild", "child", "root"}));
  EXPECT_TRUE(root->SubFsmList.empty());
  EXPECT_EQ(root->MyLog, nullptr);
}

// The editor's debugger: a state marked as a breakpoint is not entered; every machine
// stands still until the break is lifted, and the next update enters the state.
TEST_F(MachineLifecycleTest, BreakpointHoldsTheMachineUntilResumed) {
  auto fsm = NewFsm();
  auto stop = AddState(*fsm, "Stop", {Act("a")});
  stop->IsBreakpoint = true;
  auto other = NewFsm("other");
  AddState(*other, "O", {Act("o")});
  Host(other, "Other");
  Fsm::BreakpointsEnabled = true;
  Host(fsm);
  Take();
  Frame();  // both start, `fsm` breaks: every update stands still, late updates do not test the break
  EXPECT_EQ(Take(), (std::vector<std::string>{"o.Enter", "o.LateUpdate"}));
  EXPECT_TRUE(Fsm::HitBreakpoint);
  EXPECT_TRUE(Fsm::IsBreak);
  EXPECT_FALSE(fsm->ActiveStateEntered);
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"o.LateUpdate"}));
  Fsm::HitBreakpoint = false;
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"o.Update", "a.Enter", "a.Update", "o.LateUpdate", "a.LateUpdate"}));
  EXPECT_FALSE(Fsm::IsBreak);
}

TEST_F(MachineLifecycleTest, LevelLoadedFlagSubscribesWhileEnabled) {
  FsmEvent::EventList();  // the built-in events exist
  auto fsm = NewFsm();
  auto s1 = AddState(*fsm, "S1");
  AddState(*fsm, "Loaded");
  AddTransition(*fsm, s1.get(), FsmEvent::LevelLoaded()->Name(), "Loaded");
  fsm->HandleLevelLoaded = true;
  auto& loaded = engine::SceneManager::sceneLoaded();
  const std::size_t before = loaded.Count();
  auto host = Host(fsm);
  Frame();
  host->setEnabled(false);
  host->setEnabled(true);  // subscribed once, whatever the enables
  EXPECT_EQ(loaded.Count(), before + 1);
  Frame();
  loaded.Invoke(engine::Scene(), engine::LoadSceneMode::Single);
  EXPECT_EQ(fsm->ActiveStateName, "Loaded");
  host->setEnabled(false);
  EXPECT_EQ(loaded.Count(), before);
}

TEST_F(MachineLifecycleTest, AddEventReturnsTheRegisteredEventOnce) {
  auto fsm = NewFsm();
  auto first = fsm->AddEvent("HIT");
  auto again = fsm->AddEvent("HIT");
  EXPECT_EQ(first, again);
  EXPECT_EQ(first, FsmEvent::FindEvent("HIT"));
  ASSERT_EQ(fsm->Events.size(), 1u);
  EXPECT_EQ(fsm->AddEvent(""), nullptr);
  EXPECT_FALSE(fsm->HasEvent(""));
  EXPECT_TRUE(fsm->HasEvent("HIT"));
}

TEST_F(MachineLifecycleTest, InitDataResolvesEventsAgainstTheRegistry) {
  auto fsm = NewFsm();
  auto state = AddState(*fsm, "S1");
  auto stray = FsmEvent::Create("LOCAL");             // registered
  auto duplicate = FsmEvent::Create("LOCAL");          // same name, unregistered
  fsm->Events = {duplicate, nullptr};
  auto transition = std::make_shared<FsmTransition>();
  transition->FsmEvent = FsmEvent::Create("LOCAL");    // another unregistered one
  transition->ToState = "S1";
  state->Transitions.push_back(transition);
  fsm->InitData();
  EXPECT_EQ(fsm->Events[0], stray);
  EXPECT_EQ(fsm->Events[1], nullptr);
  EXPECT_EQ(transition->FsmEvent, stray);
  EXPECT_EQ(fsm->DataVersion, 2);
}

TEST_F(MachineLifecycleTest, MachineWithoutDataVersionGetsOneAndANoticeOnceItHasAnOwner) {
  auto fsm = NewFsm();
  fsm->DataVersion = 0;
  fsm->InitData();  // no owner and no template: the notice waits
  EXPECT_EQ(fsm->DataVersion, 2);
  EXPECT_TRUE(fsm->DataUpdatePending);
  EXPECT_TRUE(engineLog->entries().empty());

  auto owned = NewFsm();
  owned->DataVersion = 0;
  Host(owned, "Owner");
  EXPECT_FALSE(owned->DataUpdatePending);
  EXPECT_EQ(MachineMessages(engine::LogType::Log),
            (Journal{"Machine data updated to the current version: Owner : FSM (save the scene to keep it)."}));
}

TEST_F(MachineLifecycleTest, StateAndTransitionEdges) {
  FsmState state;
  state.Name = "Lonely";
  state.SetPosition(engine::Rect(1, 2, 3, 4));
  state.SetPosition(engine::Rect(5, std::numeric_limits<float>::quiet_NaN(), 7, 8));
  EXPECT_EQ(state.Position.x, 1.0f);
  EXPECT_EQ(FsmState::GetStateIndex(&state), -1);  // no machine: no error
  EXPECT_EQ(state.GetFsm(), nullptr);               // an error naming the state
  EXPECT_EQ(engineLog->messages(engine::LogType::Error), (std::vector<std::string>{"State has no machine: Lonely"}));
  EXPECT_EQ(FsmState::GetFullStateName(nullptr), "[no state]");

  FsmTransition transition;
  for (auto [given, stored] : {std::pair{99, 23}, {-1, 0}, {5, 5}}) {
    transition.SetColorIndex(given);
    EXPECT_EQ(transition.ColorIndex, stored) << given;
  }
  FsmTransition other;
  EXPECT_TRUE(transition.Equals(&other));  // same target, both without event
  other.ToState = "X";
  EXPECT_FALSE(transition.Equals(&other));
  EXPECT_FALSE(transition.Equals(nullptr));

  Fsm fsm;
  for (auto [given, limit] : {std::pair{0, 1000}, {-5, 1000}, {1, 1}, {3, 3}}) {
    fsm.MaxLoopCount = given;
    EXPECT_EQ(fsm.GetMaxLoopCount(), limit) << given;
  }
  fsm.SetMaxLoopCount(-5);
  EXPECT_EQ(fsm.MaxLoopCount, 0);
}

}  // namespace
}  // namespace ludomat::testing
