// The host component: wake-up, the frame messages and their skips, the enabled-host list,
// broadcasting, finding hosts by machine name and the coroutine runner.

#include "hosting/LudomatFSM.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/LudomatGlobals.h"
#include "engine/player/IEnumerator.h"
#include "engine/scene/GameObject.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Journal = std::vector<std::string>;

class LudomatFSMTest : public MachineTest {
 protected:
  // A machine with one state whose recording action is named after the machine.
  std::shared_ptr<Fsm> Recording(const std::string& name) {
    auto machine = NewFsm(name);
    AddState(*machine, "Idle", {Act(name)});
    // With no source state, PING leads to Pinged from whichever state is active, so a test can
    // send it without first bringing the machine to Idle.
    AddTransition(*machine, nullptr, "PING", "Pinged");
    AddState(*machine, "Pinged", {Act(name + "2")});
    return machine;
  }
  // Keeps the order of the enabled-host list, so the tests can check where a host stands as well
  // as whether it is there.
  static std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (const auto& host : FsmHost::FsmList()) names.push_back(host.ptr()->FsmPtr()->Name);
    return names;
  }
};

TEST_F(LudomatFSMTest, AHostWithoutMachineGetsAFreshOneAndRunsIt) {
  auto host = Host(nullptr);
  ASSERT_NE(host->FsmPtr(), nullptr);
  EXPECT_EQ(host->FsmPtr()->DataVersion, 2);
  Frame();
  Frame();
  EXPECT_TRUE(host->FsmPtr()->Started);
  EXPECT_EQ(host->ActiveStateName(), host->FsmPtr()->StartState);
  EXPECT_TRUE(host->eventHandlerComponentsAdded);
  EXPECT_TRUE(engineLog->messages(engine::LogType::Error).empty());
  EXPECT_FALSE(FsmLog::LoggingEnabled());  // the player switches recording off at wake-up
}

// Creating a host preprocesses once in both modes. A second Init repeats the pass only in the
// editor. Each pass notes two lines, one for the action of Idle and one for that of Pinged.
TEST_F(LudomatFSMTest, TheEditorRedoesThePreprocessPassAtEveryInitialisation) {
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "editor, not playing" : "player");
    LudomatGlobals::setIsEditor(editor);
    auto host = Host(Recording("M" + std::to_string(editor)));
    // Take empties the journal, so each count covers only what happened since the last one.
    // Without that, the count after Init would include the first pass again.
    const auto preprocessed = [this] {
      const auto lines = Take();
      return std::count_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.ends_with(".Preprocess"); });
    };
    EXPECT_EQ(preprocessed(), 2);  // the machine's two actions
    host->Init();
    EXPECT_EQ(preprocessed(), editor ? 2 : 0);
  }
  // The editor setting is global and the loop ends with it true, so it is put back for the code
  // that runs later.
  LudomatGlobals::setIsEditor(false);
}

TEST_F(LudomatFSMTest, ReadingTheMachineRebindsItsOwner) {
  auto a = Host(Recording("A"));
  auto b = Host(Recording("B"));
  // Gives A's machine the wrong owner on purpose. The read through Fsm() must then return it with
  // A as owner again.
  a->FsmPtr()->SetOwner(engine::RefTo<FsmHost>(b.ptr()));
  EXPECT_EQ(a->Fsm()->Owner.ptr(), a.ptr());
}

TEST_F(LudomatFSMTest, ManualUpdateAndFinishedMachinesAreSkipped) {
  struct Case {
    bool manual, finished;
    bool updated, lateUpdated;
  };
  // A manual machine misses Update but still gets LateUpdate, while a finished one gets neither.
  // The plain machine gets both.
  for (const Case& c : {Case{false, false, true, true}, Case{true, false, false, true}, Case{false, true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.manual) + std::to_string(c.finished));
    auto machine = Recording("M");
    auto host = Host(machine);
    Frame();
    machine->ManualUpdate = c.manual;
    machine->Finished = c.finished;
    // Drops the entries of the first frame, which ran before the flags were set, so the counts
    // cover exactly one frame.
    Take();
    Frame();
    const Journal seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "M.Update") == 1, c.updated);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "M.LateUpdate") == 1, c.lateUpdated);
    // Disabling a finished machine's host stops nothing, yet the host leaves the list.
    host->setEnabled(false);
    const Journal disabled = Take();
    EXPECT_EQ(std::count(disabled.begin(), disabled.end(), "M.Exit") == 1, !c.finished);
    EXPECT_TRUE(FsmHost::FsmList().empty());
    engine::Object::DestroyImmediate(host->gameObject().as<engine::Object>());
  }
}

TEST_F(LudomatFSMTest, TheEnabledListFollowsEnableDisableAndDestroy) {
  auto a = Host(Recording("A"));
  auto b = Host(Recording("B"));
  auto c = Host(Recording("C"));
  EXPECT_EQ(ListNames(), (Journal{"A", "B", "C"}));
  a->setEnabled(false);
  EXPECT_EQ(ListNames(), (Journal{"B", "C"}));
  LudomatFSM::BroadcastEvent(Ev("PING"));
  EXPECT_NE(a->ActiveStateName(), "Pinged");
  EXPECT_EQ(b->ActiveStateName(), "Pinged");
  // Enabling again appends the host instead of giving it back its old place: A, B, C becomes B, C
  // and then B, C, A.
  a->setEnabled(true);
  Frame();
  EXPECT_EQ(ListNames(), (Journal{"B", "C", "A"}));
  engine::Object::DestroyImmediate(b.as<engine::Object>());
  EXPECT_EQ(ListNames(), (Journal{"C", "A"}));
  Take();
  LudomatFSM::BroadcastEvent(Ev("PING"));
  EXPECT_EQ(a->ActiveStateName(), "Pinged");
  const Journal seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "A2.Enter"), seen.end());
  // C was listed during the first broadcast too, so its second PING leads from Pinged to Pinged.
  // The entry noted here shows that a transition to the active state enters it again.
  EXPECT_NE(std::find(seen.begin(), seen.end(), "C2.Enter"), seen.end());
}

TEST_F(LudomatFSMTest, BroadcastSurvivesAHostDisabledDuringThePass) {
  auto a = Host(Recording("A"));
  auto b = Host(Recording("B"));
  // A's entry of Pinged disables B, which is still in the copy of the list.
  a->FsmPtr()->GetState("Pinged")->Actions[0]->Name = "A2";
  // The state holds its actions by their base type, so the cast is needed to reach onEnter. It
  // holds because Recording puts nothing but recording actions into its states.
  std::static_pointer_cast<RecordingAction>(a->FsmPtr()->GetState("Pinged")->Actions[0])->onEnter =
      [&b](RecordingAction&) { b->setEnabled(false); };
  LudomatFSM::BroadcastEvent(Ev("PING"));
  EXPECT_EQ(a->ActiveStateName(), "Pinged");
  EXPECT_EQ(ListNames(), (Journal{"A"}));
}

// The size of the event list shows that an empty name registers nothing. An unknown name is
// registered even though no machine has a transition for it.
TEST_F(LudomatFSMTest, BroadcastByNameIgnoresEmptyAndRegistersUnknownNames) {
  auto a = Host(Recording("A"));
  const std::size_t events = FsmEvent::EventList().size();
  LudomatFSM::BroadcastEventByName("");
  EXPECT_EQ(FsmEvent::EventList().size(), events);
  EXPECT_EQ(a->ActiveStateName(), "Idle");
  LudomatFSM::BroadcastEventByName("NEVER_SEEN_BEFORE");
  EXPECT_TRUE(FsmEvent::EventExists("NEVER_SEEN_BEFORE"));
  LudomatFSM::BroadcastEventByName("PING");
  EXPECT_EQ(a->ActiveStateName(), "Pinged");
}

// All three machines are called Twin, so the name alone cannot decide. The object separates the
// third host from the others, and list order picks between the two sharing an object. Once the
// first is disabled and off the list, the second is found. A name in different case or a null
// object finds nothing.
TEST_F(LudomatFSMTest, FindFsmOnGameObjectMatchesObjectAndExactNameInListOrder) {
  auto first = Host(Recording("Twin"), "Shared");
  auto gameObject = first->gameObject();
  auto second = AddHost(gameObject, Recording("Twin"));
  auto other = Host(Recording("Twin"), "Other");
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(gameObject.ptr(), "Twin"), first.ptr());
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(other->gameObject().ptr(), "Twin"), other.ptr());
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(gameObject.ptr(), "twin"), nullptr);
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(nullptr, "Twin"), nullptr);
  first->setEnabled(false);
  EXPECT_EQ(LudomatFSM::FindFsmOnGameObject(gameObject.ptr(), "Twin"), second.ptr());
}

TEST_F(LudomatFSMTest, SendEventAndSetStateReachTheMachine) {
  auto a = Host(Recording("A"));
  Frame();
  a->SendEvent("");
  a->SendEvent(std::shared_ptr<FsmEvent>());
  EXPECT_EQ(a->ActiveStateName(), "Idle");
  a->SendEventByNameWithData("PING", "payload");
  EXPECT_EQ(a->ActiveStateName(), "Pinged");
  EXPECT_EQ(Fsm::EventData->StringValue, "payload");
  // Goes back to Idle so that the next send has a visible effect. Otherwise the machine would
  // already be in Pinged and the last check would pass without it.
  a->SetState("Idle");
  EXPECT_EQ(a->ActiveStateName(), "Idle");
  a->SendEventByNameC("PING");
  EXPECT_EQ(a->ActiveStateName(), "Pinged");
}

TEST_F(LudomatFSMTest, TheLoopGuardDisablesItsHostAndTheHostLeavesTheList) {
  auto machine = NewFsm("Looper");
  machine->MaxLoopCount = 3;
  auto act = Act("a");
  // Every entry of Loop sends AGAIN, whose transition leads back to Loop, so the machine would
  // never settle by itself. The limit of 3 ends the run, with one error logged and the host
  // disabled.
  act->onEnter = [](RecordingAction& self) { self.Fsm->Event("AGAIN"); };
  auto loop = AddState(*machine, "Loop", {act});
  AddTransition(*machine, loop.get(), "AGAIN", "Loop");
  auto host = Host(machine);
  Frame();
  EXPECT_FALSE(host->enabled());
  EXPECT_TRUE(FsmHost::FsmList().empty());
  EXPECT_EQ(engineLog->messages(engine::LogType::Error).size(), 1u);
}

// Notes which machine is executing at each step. With steps at 2, the first call leaves 1 and
// returns true, and the second leaves 0 and returns false. A further call would still add an
// entry, so the length of seen reveals a step too many.
class ProbeRoutine final : public engine::IEnumerator {
 public:
  std::vector<Fsm*> seen;
  int steps = 2;
  bool MoveNext() override {
    seen.push_back(FsmCallStack::GetExecutingFsm());
    return --steps > 0;
  }
  std::shared_ptr<engine::rt::Object> Current() const override { return nullptr; }
};

TEST_F(LudomatFSMTest, TheCoroutineRunnerPushesItsMachineForEveryStep) {
  auto host = Host(Recording("A"));
  auto routine = std::make_shared<ProbeRoutine>();
  auto wrapped = host->DoCoroutine(routine);
  // Taken outside any step of the routine, to compare at the end: each push must be undone once
  // its step returns, the ending step included.
  Fsm* before = FsmCallStack::GetExecutingFsm();
  EXPECT_TRUE(wrapped->MoveNext());
  EXPECT_FALSE(wrapped->MoveNext());
  EXPECT_FALSE(wrapped->MoveNext());  // ended: the routine is not stepped again
  EXPECT_EQ(routine->seen, (std::vector<Fsm*>{host->FsmPtr(), host->FsmPtr()}));
  EXPECT_EQ(FsmCallStack::GetExecutingFsm(), before);
}

TEST_F(LudomatFSMTest, ApplicationQuitSendsItsEventAndSetsTheFlag) {
  auto machine = Recording("A");
  // The built-in quit event gets a transition without a source state, so the state reached shows
  // that the message was turned into that event.
  AddTransition(*machine, nullptr, FsmEvent::ApplicationQuit()->Name(), "Pinged");
  auto host = Host(machine);
  Frame();
  host->OnApplicationQuit();
  EXPECT_TRUE(FsmHost::ApplicationIsQuitting);
  EXPECT_EQ(host->ActiveStateName(), "Pinged");
}

}  // namespace
}  // namespace ludomat::testing
