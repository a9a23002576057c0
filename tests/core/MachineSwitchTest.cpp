// Events and state switches: which transition an event takes, when the switch happens
// (by who sent the event), the event pass's claim rule and the loop guard.

#include <functional>

#include <gtest/gtest.h>

#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "engine/scene/Object.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Journal = std::vector<std::string>;

class MachineSwitchTest : public MachineTest {
 protected:
  // A target naming another machine's host.
  static std::shared_ptr<FsmEventTarget> To(const engine::Ref<LudomatFSM>& host) {
    auto target = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
    target->fsmComponent = host;
    return target;
  }
};

TEST_F(MachineSwitchTest, FinishedDrivesATransitionInsideTheEntry) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onEnter = [](RecordingAction& self) { self.Finish(); };
  auto s1 = AddState(*fsm, "S1", {a});
  AddState(*fsm, "S2", {Act("b")});
  AddTransition(*fsm, s1.get(), "FINISHED", "S2");
  Host(fsm);
  Take();
  Frame();
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Exit", "b.Enter", "b.Update", "b.LateUpdate"}));
  EXPECT_EQ(fsm->LastTransition, s1->Transitions[0]);
}

TEST_F(MachineSwitchTest, SelfSentEventSwitchesAtTheEndOfTheUpdateStep) {
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onUpdate = [&](RecordingAction& self) {
    self.Fsm->Event("GO");
    journal.push_back("after send: " + self.Fsm->ActiveStateName);
  };
  auto s1 = AddState(*fsm, "S1", {a, Act("b")});
  AddState(*fsm, "S2", {Act("c")});
  AddTransition(*fsm, s1.get(), "GO", "S2");
  Host(fsm);
  Take();
  Frame();
  // The later action still runs its update hook; the switch comes after the pass.
  EXPECT_EQ(Take(), (Journal{"a.Enter", "b.Enter", "a.Update", "a.Event:GO", "b.Event:GO", "after send: S1",
                             "b.Update", "a.Exit", "b.Exit", "c.Enter", "c.LateUpdate"}));
}

TEST_F(MachineSwitchTest, EventFromAnotherMachineOrFromOutsideSwitchesInsideTheSend) {
  auto receiver = NewFsm("receiver");
  auto r1 = AddState(*receiver, "R1");
  AddState(*receiver, "R2");
  AddTransition(*receiver, r1.get(), "GO", "R2");
  AddTransition(*receiver, nullptr, "BACK", "R1");
  auto receiverHost = Host(receiver, "Receiver");

  auto sender = NewFsm("sender");
  auto a = Act("a");
  a->onUpdate = [&](RecordingAction& self) {
    self.Fsm->Event(To(receiverHost), Ev("GO"));
    journal.push_back("receiver after send: " + receiver->ActiveStateName);
  };
  AddState(*sender, "S1", {a});
  Host(sender, "Sender");
  Frame();
  Take();
  receiver->SwitchState(r1);
  Frame();
  EXPECT_EQ(receiver->ActiveStateName, "R2");
  EXPECT_EQ(Take(), (Journal{"a.Update", "receiver after send: R2", "a.LateUpdate"}));
  EXPECT_EQ(receiver->ActiveStateName, "R2");

  // Outside code, no machine executing: the switch happens inside the call.
  receiver->Event("BACK");
  EXPECT_EQ(receiver->ActiveStateName, "R1");
  receiverHost->Fsm()->ProcessEvent(Ev("GO"));
  EXPECT_EQ(receiver->ActiveStateName, "R2");
}

// The switch timing follows the sender of the event being processed, not whoever sent last.
TEST_F(MachineSwitchTest, NestedSendsDoNotChangeTheSwitchTiming) {
  std::vector<std::string> notes;
  bool echoSends = false;
  auto other = NewFsm("other");
  auto echo = Act("echo");
  echo->onEvent = [&](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    // A send of `other`'s own: the current event data then names `other` as the sender.
    if (echoSends && e->Name() == "PING") self.Fsm->Event("NESTED");
    return false;
  };
  AddState(*other, "O1", {echo});
  auto otherHost = Host(other, "Other");

  // A machine whose event hook sends on to `other` while it processes GO.
  auto fsm = NewFsm("fsm");
  auto relay = Act("relay");
  relay->onEvent = [&](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    if (e->Name() == "GO") self.Fsm->Event(To(otherHost), Ev("PING"));
    return false;
  };
  auto selfSend = Act("selfSend");
  bool sendToSelf = false;
  selfSend->onUpdate = [&](RecordingAction& self) {
    if (!sendToSelf) return;
    sendToSelf = false;
    self.Fsm->Event("GO");
    notes.push_back("self send done in " + self.Fsm->ActiveStateName);
  };
  auto s1 = AddState(*fsm, "S1", {relay, selfSend});
  AddState(*fsm, "S2");
  AddTransition(*fsm, s1.get(), "GO", "S2");
  auto fsmHost = Host(fsm, "Fsm");

  auto third = NewFsm("third");
  auto trigger = Act("trigger");
  bool fire = false;
  trigger->onUpdate = [&](RecordingAction& self) {
    if (!fire) return;
    fire = false;
    self.Fsm->Event(To(fsmHost), Ev("GO"));
    notes.push_back("fsm after send: " + fsm->ActiveStateName);
  };
  AddState(*third, "T1", {trigger});
  Host(third, "Third");
  Frame();

  // `third` sends GO to fsm, whose relay's send leaves fsm itself as the last sender:
  // fsm still switches at once, the event came from another machine.
  fire = true;
  Frame();
  EXPECT_EQ(notes, (std::vector<std::string>{"fsm after send: S2"}));

  // fsm sends GO to itself, and the nested sends leave `other` as the last sender: fsm
  // still waits for the end of its update step.
  notes.clear();
  fsm->SwitchState(fsm->GetState("S1"));
  echoSends = true;
  sendToSelf = true;
  Frame();
  EXPECT_EQ(notes, (std::vector<std::string>{"self send done in S1"}));
  EXPECT_EQ(fsm->ActiveStateName, "S2");
}

TEST_F(MachineSwitchTest, GlobalTransitionsComeFirstAndMissingTargetsAreSkipped) {
  struct Case {
    const char* name;
    const char* globalTarget;  // null: no global transition
    const char* expected;
  };
  for (const Case& c : {Case{"global wins", "G", "G"}, Case{"missing global target", "Nowhere", "L"},
                        Case{"state transition alone", nullptr, "L"}}) {
    SCOPED_TRACE(c.name);
    auto fsm = NewFsm();
    auto s1 = AddState(*fsm, "S1");
    AddState(*fsm, "G");
    AddState(*fsm, "L");
    if (c.globalTarget != nullptr) AddTransition(*fsm, nullptr, "HIT", c.globalTarget);
    AddTransition(*fsm, s1.get(), "HIT", "L");
    auto host = Host(fsm);
    Frame();
    fsm->Event("HIT");
    EXPECT_EQ(fsm->ActiveStateName, c.expected);
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
}

// Only the last active action's answer consumes the event (or a pending switch).
TEST_F(MachineSwitchTest, EventPassClaimRule) {
  struct Case {
    std::vector<bool> answers;
    bool consumed;
  };
  for (const Case& c : {Case{{}, false}, Case{{true}, true}, Case{{false}, false}, Case{{true, false}, false},
                        Case{{false, true}, true}, Case{{true, true}, true}}) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    auto fsm = NewFsm();
    std::vector<std::shared_ptr<FsmStateAction>> actions;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      auto action = Act("a" + std::to_string(i));
      const bool answer = c.answers[i];
      action->onEvent = [answer](RecordingAction&, const std::shared_ptr<FsmEvent>&) { return answer; };
      actions.push_back(action);
    }
    auto s1 = AddState(*fsm, "S1", actions);
    AddState(*fsm, "S2");
    AddTransition(*fsm, s1.get(), "HIT", "S2");
    auto host = Host(fsm);
    Frame();
    Take();
    fsm->Event("HIT");
    EXPECT_EQ(fsm->ActiveStateName, c.consumed ? "S1" : "S2");
    // Every active action saw the event, also after one answered true.
    EXPECT_EQ(Take().size() - (c.consumed ? 0 : c.answers.size()), c.answers.size());
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
}

TEST_F(MachineSwitchTest, InactiveMachinesLoseEventsAndUnstartedOnesStartFirst) {
  auto fsm = NewFsm();
  auto s1 = AddState(*fsm, "S1", {Act("a")});
  AddState(*fsm, "S2", {Act("b")});
  AddTransition(*fsm, s1.get(), "GO", "S2");
  auto host = Host(fsm);
  Take();
  fsm->ProcessEvent(Ev("GO"));  // enabled, not started: starts, then takes the event
  EXPECT_TRUE(fsm->Started);
  EXPECT_EQ(Take(), (Journal{"a.Enter", "a.Event:GO", "a.Exit", "b.Enter"}));

  fsm->SwitchState(s1);
  Take();
  host->gameObject()->SetActive(false);
  fsm->ProcessEvent(Ev("GO"));
  EXPECT_EQ(fsm->ActiveStateName, "");  // stopped by the deactivation, event lost
  EXPECT_TRUE(Take() == (Journal{"a.Exit"}));
  host->gameObject()->SetActive(true);
  Take();
  fsm->Finished = true;
  fsm->ProcessEvent(Ev("GO"));
  EXPECT_EQ(fsm->ActiveStateName, "S1");
  EXPECT_TRUE(Take().empty());
}

TEST_F(MachineSwitchTest, LoopGuardTripsAtTheLimitAndDisablesTheHost) {
  struct Case {
    int maxLoopCount;
    int entries;  // enter hooks that ran before the guard tripped
  };
  for (const Case& c : {Case{3, 3}, Case{0, 1000}}) {
    SCOPED_TRACE(c.maxLoopCount);
    FsmLog::SetLoggingEnabled(false);  // the guard's error is recorded anyway
    auto fsm = NewFsm();
    fsm->MaxLoopCount = c.maxLoopCount;
    auto a = Act("a");
    a->onEnter = [](RecordingAction& self) { self.Fsm->Event("AGAIN"); };
    auto loop = AddState(*fsm, "Loop", {a});
    AddTransition(*fsm, loop.get(), "AGAIN", "Loop");
    auto host = Host(fsm);
    Take();
    engineLog->Clear();
    Frame();
    const Journal seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.Enter"), c.entries);
    // Every switch exits first, and the disable exits the state whose entry tripped the guard.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a.Exit"), c.entries + 1);
    EXPECT_FALSE(host->enabled());
    EXPECT_TRUE(fsm->Finished);
    const std::string limit = std::to_string(fsm->GetMaxLoopCount());
    EXPECT_EQ(engineLog->messages(engine::LogType::Error),
              (std::vector<std::string>{"Object : FSM : Loop guard: a state was entered more than " + limit +
                                        " times in one switch pass; the host was disabled."}));
    ASSERT_EQ(fsm->MyLog->Entries()->size(), 1u);
    EXPECT_EQ(fsm->MyLog->Entries()->front()->LogType, FsmLogType::Error);
    EXPECT_EQ(loop->LoopCount, 0);  // cleared at the end of the pass
    EXPECT_EQ(loop->MaxLoopCountReached, c.entries);
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
}

TEST_F(MachineSwitchTest, LoopCountsClearAtEveryPassSoSeparatePassesNeverTrip) {
  auto fsm = NewFsm();
  fsm->MaxLoopCount = 2;
  auto s1 = AddState(*fsm, "S1");
  AddTransition(*fsm, s1.get(), "AGAIN", "S1");
  auto host = Host(fsm);
  Frame();
  for (int i = 0; i < 10; ++i) fsm->Event("AGAIN");  // each from outside: its own pass
  EXPECT_TRUE(host->enabled());
  EXPECT_EQ(s1->LoopCount, 0);
  EXPECT_EQ(s1->MaxLoopCountReached, 1);
}

// Two machines whose states send each other an event on entry: each switch happens inside
// the other's send, so the switch passes nest. The loop guard stops them once the passes
// would nest deeper than the bound, on a stack of bounded depth.
TEST_F(MachineSwitchTest, PingPongOfTwoMachinesStopsAtTheNestingBound) {
  auto a = NewFsm("A");
  auto b = NewFsm("B");
  engine::Ref<LudomatFSM> hostA;
  engine::Ref<LudomatFSM> hostB;
  auto pinger = [&](engine::Ref<LudomatFSM>* peer) {
    auto action = Act("ping");
    action->onEnter = [&, peer](RecordingAction& self) { self.Fsm->Event(To(*peer), Ev("GO")); };
    return action;
  };
  for (auto [fsm, peer] : {std::pair{a.get(), &hostB}, std::pair{b.get(), &hostA}}) {
    auto one = AddState(*fsm, "One", {pinger(peer)});
    auto two = AddState(*fsm, "Two", {pinger(peer)});
    AddTransition(*fsm, one.get(), "GO", "Two");
    AddTransition(*fsm, two.get(), "GO", "One");
  }
  FsmLog::SetLoggingEnabled(false);
  hostA = Host(a, "A");
  hostB = Host(b, "B");
  Frame();
  EXPECT_EQ(hostA->enabled() + hostB->enabled(), 1);  // one of them tripped
  std::size_t errors = 0;
  for (const auto& fsm : {a, b})
    if (fsm->MyLog) errors += fsm->MyLog->Entries()->size();
  EXPECT_EQ(errors, 1u);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
  // Each nested pass adds the receiver and the machine it sends from.
  EXPECT_LE(FsmCallStack::GetMaxDepth(), 2 * Fsm::MaxNestedSwitchPasses + 4);
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  // Every entry ran its hook once, and no more entries than passes were allowed.
  EXPECT_LE(std::count(journal.begin(), journal.end(), "ping.Enter"), Fsm::MaxNestedSwitchPasses + 2);
}

// A machine that switches itself from its enter hooks forever, directly or by its own
// event: the running switch pass loops instead of recursing, so even a large loop limit
// ends by the loop guard, on a shallow stack.
TEST_F(MachineSwitchTest, LongChainsOfOwnSwitchesLoopUntilTheGuard) {
  struct Case {
    const char* name;
    std::function<void(RecordingAction&)> onEnter;
  };
  for (const Case& c : {Case{"SetState", [](RecordingAction& self) { self.Fsm->SetState("Loop"); }},
                        Case{"own event", [](RecordingAction& self) { self.Fsm->Event("AGAIN"); }},
                        Case{"GotoPreviousState", [](RecordingAction& self) {
                               // Loop and Other send each other back: the first time to Other.
                               if (self.Fsm->PreviousActiveState) self.Fsm->GotoPreviousState();
                               else self.Fsm->SetState("Other");
                             }}}) {
    SCOPED_TRACE(c.name);
    FsmLog::SetLoggingEnabled(false);
    FsmCallStack::SetMaxDepth(0);
    auto fsm = NewFsm();
    fsm->MaxLoopCount = 20000;
    auto a = Act("a");
    a->onEnter = c.onEnter;
    auto loop = AddState(*fsm, "Loop", {a});
    auto back = Act("back");
    back->onEnter = [](RecordingAction& self) { self.Fsm->GotoPreviousState(); };
    AddState(*fsm, "Other", {back});
    AddTransition(*fsm, loop.get(), "AGAIN", "Loop");
    auto host = Host(fsm);
    engineLog->Clear();
    Frame();
    journal.clear();
    EXPECT_FALSE(host->enabled());
    EXPECT_EQ(loop->MaxLoopCountReached, 20000);
    EXPECT_EQ(engineLog->messages(engine::LogType::Error),
              (std::vector<std::string>{"Object : FSM : Loop guard: a state was entered more than 20000 times in one "
                                        "switch pass; the host was disabled."}));
    EXPECT_LE(FsmCallStack::GetMaxDepth(), 3);
    engine::Object::DestroyImmediate(host.as<engine::Object>());
  }
}

// An event takes at most one transition: a hook whose send to another machine makes this
// machine switch at once ends the event's processing; the new state's transitions are
// not tried with it.
TEST_F(MachineSwitchTest, AnEventTakesAtMostOneTransition) {
  engine::Ref<LudomatFSM> hostA;
  auto b = NewFsm("B");
  auto replier = Act("replier");
  replier->onEvent = [&](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    if (e->Name() == "PING") self.Fsm->Event(To(hostA), Ev("GO"));
    return false;
  };
  AddState(*b, "R1", {replier});
  auto hostB = Host(b, "B");

  auto a = NewFsm("A");
  auto relay = Act("relay");
  relay->onEvent = [&](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    if (e->Name() == "HIT") self.Fsm->Event(To(hostB), Ev("PING"));
    return false;
  };
  auto s1 = AddState(*a, "S1", {relay});
  auto s2 = AddState(*a, "S2", {Act("two")});
  AddState(*a, "S3");
  AddTransition(*a, s1.get(), "GO", "S2");
  AddTransition(*a, s2.get(), "HIT", "S3");
  AddTransition(*a, nullptr, "HIT", "S3");  // a global one is not tried either
  hostA = Host(a, "A");
  Frame();
  Take();
  a->Event("HIT");
  EXPECT_EQ(a->ActiveStateName, "S2");
  // The left state's action sees nothing more; the new state's action saw no HIT.
  EXPECT_EQ(Take(), (Journal{"relay.Event:HIT", "replier.Event:PING", "relay.Event:GO", "relay.Exit", "two.Enter"}));
}

TEST_F(MachineSwitchTest, SetStateAndGotoPreviousState) {
  auto fsm = NewFsm();
  AddState(*fsm, "S1", {Act("a")});
  AddState(*fsm, "S2", {Act("b")});
  Host(fsm);
  Frame();
  Take();
  fsm->SetState("Nowhere");
  EXPECT_TRUE(Take().empty());
  fsm->SetState("S2");
  fsm->GotoPreviousState();
  EXPECT_EQ(Take(), (Journal{"a.Exit", "b.Enter", "b.Exit", "a.Enter"}));
}

// What an exit hook does to the pending switch decides the state entered: left alone it is
// taken, replaced by another switch that one is, dropped it is still taken (the switch
// was asked for before the hook ran).
TEST_F(MachineSwitchTest, ExitHooksAndThePendingSwitch) {
  enum class OnExit { Nothing, Replace, Drop };
  struct Case {
    OnExit onExit;
    const char* entered;
  };
  for (const Case& c : {Case{OnExit::Nothing, "S2"}, Case{OnExit::Replace, "S3"}, Case{OnExit::Drop, "S2"}}) {
    SCOPED_TRACE(c.entered);
    auto fsm = NewFsm();
    auto leaving = Act("leaving");
    leaving->onExit = [&](RecordingAction& self) {
      if (c.onExit == OnExit::Replace) self.Fsm->SwitchState(self.Fsm->GetState("S3"));
      if (c.onExit == OnExit::Drop) self.Fsm->SwitchToState.reset();
    };
    auto s1 = AddState(*fsm, "S1", {leaving});
    AddState(*fsm, "S2", {Act("two")});
    AddState(*fsm, "S3", {Act("three")});
    AddTransition(*fsm, s1.get(), "GO", "S2");
    Host(fsm);
    Frame();
    Take();
    fsm->Event("GO");
    EXPECT_EQ(fsm->ActiveStateName, c.entered);
    EXPECT_EQ(fsm->ActiveState, fsm->GetState(c.entered));
    EXPECT_EQ(fsm->PreviousActiveState, s1);
    EXPECT_EQ(fsm->SwitchToState, nullptr);
    EXPECT_EQ(Take(), (Journal{"leaving.Event:GO", "leaving.Exit", c.onExit == OnExit::Replace ? "three.Enter" : "two.Enter"}));
  }
}

// A machine that no shared pointer owns (one held by value) still processes events and
// switches.
TEST_F(MachineSwitchTest, AnUnownedMachineTakesTransitions) {
  auto owned = NewFsm();
  Fsm fsm;
  fsm.Name = "Unowned";
  fsm.States.clear();
  fsm.DataVersion = 2;
  auto s1 = AddState(fsm, "S1", {Act("one")});
  AddState(fsm, "S2", {Act("two")});
  AddTransition(fsm, s1.get(), "GO", "S2");
  auto host = Host(owned);
  fsm.Init(host);
  fsm.OnEnable();
  fsm.Start();
  Take();
  fsm.Event("GO");
  EXPECT_EQ(fsm.ActiveStateName, "S2");
  EXPECT_EQ(Take(), (Journal{"one.Event:GO", "one.Exit", "two.Enter"}));
}

// A machine that its host drops while it handles an event from outside lives to the end
// of the send, the switch included, and goes afterwards.
TEST_F(MachineSwitchTest, AMachineDroppedByItsHostDuringAnEventFinishesTheSend) {
  auto fsm = NewFsm();
  engine::Ref<LudomatFSM> host;
  auto dropper = Act("dropper");
  dropper->onEvent = [&](RecordingAction&, const std::shared_ptr<FsmEvent>&) {
    host->SetFsm(nullptr);
    return false;
  };
  auto s1 = AddState(*fsm, "S1", {dropper});
  AddState(*fsm, "S2", {Act("two")});
  AddTransition(*fsm, s1.get(), "GO", "S2");
  host = Host(fsm);
  Frame();
  Take();
  const std::weak_ptr<Fsm> watch = fsm;
  Fsm* machine = fsm.get();
  s1.reset();
  fsm.reset();
  machine->Event("GO");
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(Take(), (Journal{"dropper.Event:GO", "dropper.Exit", "two.Enter"}));
}

}  // namespace
}  // namespace ludomat::testing
