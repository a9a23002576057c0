// RunFsm against running machines: the sub-machine made from a template once per
// initialisation of its host, its overrides applied at every entry, driven by the host
// state's updates, events and contact messages, and its end reported by the finish event.

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/core/SubMachineActions.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/scene/Resources.h"
#include "hosting/TemplateControl.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using actions::RunFsm;

// Templates: Waiter counts down "wait" seconds in its own update, then finishes; Quitter
// finishes at once; Toucher (which keeps its state when stopped) steps A -> B -> C -> D on each TRIGGER ENTER and goes to Pinged on
// PING from any state.
const char* const kWaiter = R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Waiter", "StartState": "Wait",
  "Variables": {"FloatVariables": [{"Name": "wait", "Value": 0.5, "ShowInInspector": true}]},
  "States": [
    {"Name": "Wait", "Transitions": [{"FsmEvent": "DONE", "ToState": "End"}],
     "Actions": [{"$type": "Ludomat.Actions.SendEvent", "sendEvent": "DONE", "delay": {"$var": "wait"}}]},
    {"Name": "End", "Actions": [{"$type": "Ludomat.Actions.FinishFSM"}]}]}})";
const char* const kQuitter = R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Quitter", "StartState": "Quit",
  "States": [{"Name": "Quit", "Actions": [{"$type": "Ludomat.Actions.FinishFSM"}]}]}})";
const char* const kToucher = R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Toucher", "StartState": "A", "RestartOnEnable": false,
  "GlobalTransitions": [{"FsmEvent": "PING", "ToState": "Pinged"}],
  "States": [
    {"Name": "A", "Transitions": [{"FsmEvent": "TRIGGER ENTER", "ToState": "B"}]},
    {"Name": "B", "Transitions": [{"FsmEvent": "TRIGGER ENTER", "ToState": "C"}]},
    {"Name": "C", "Transitions": [{"FsmEvent": "TRIGGER ENTER", "ToState": "D"}]},
    {"Name": "D"}, {"Name": "Pinged"}]}})";

class SubMachineActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-runfsm-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Waiter.json") << kWaiter;
    std::ofstream(folder_ / "Quitter.json") << kQuitter;
    std::ofstream(folder_ / "Toucher.json") << kToucher;
    engine::Resources::setRoot(folder_.string());
  }
  void TearDown() override {
    ActionTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  RunFsm& Action(int index = 0) {
    return dynamic_cast<RunFsm&>(*MachineOf("Host").GetState("Run")->GetActions().at(static_cast<std::size_t>(index)));
  }
  std::filesystem::path folder_;
};

// Host: state Run holds the given actions; SUB_DONE leads to After, AGAIN back to Run.
std::string Host(const std::string& actions, const std::string& extra = {}) {
  return R"({"Name": "Host", "StartState": "Run",
    "Variables": {"FloatVariables": [{"Name": "hostWait", "Value": 0.2}],
                  "IntVariables": [{"Name": "id0", "Value": -1}, {"Name": "id1", "Value": -1}]},
    "States": [
      {"Name": "Run", "Transitions": [{"FsmEvent": "SUB_DONE", "ToState": "After"}, {"FsmEvent": "LEAVE", "ToState": "After"})" +
         extra + R"(], "Actions": [)" + actions + R"(]},
      {"Name": "After", "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Run"}]}]})";
}

const char* const kWaiterWithOverride = R"({"$type": "Ludomat.Actions.RunFsm", "finishEvent": "SUB_DONE",
  "storeId": {"$var": "id0"},
  "templateControl": {"Template": {"$asset": "Waiter"}, "VariableOverrides": [
    {"Variable": {"$type": "Ludomat.FsmFloat", "Name": "wait", "UseVariable": true},
     "FsmVar": {"Type": 0, "VariableName": "hostWait", "UseVariable": true}}]}})";

TEST_F(SubMachineActionsTest, TheSubMachineRunsWithTheHostsUpdatesAndReportsItsEnd) {
  LoadMachine(Host(kWaiterWithOverride), "Host");
  Fsm& host = MachineOf("Host");
  ASSERT_EQ(host.GetSubFsmList().size(), 1u);
  const std::shared_ptr<Fsm> sub = Action().runFsm;
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetHost(), &host);

  // Entered: the override's current value (0.2 s), the sub-machine started; it waits.
  Frames(1);
  EXPECT_EQ(sub->Variables->FindFsmFloat("wait")->Value, 0.2f);
  EXPECT_EQ(sub->ActiveStateName, "Wait");
  EXPECT_EQ(host.GetFsmInt("id0")->Value, 0);
  EXPECT_EQ(ActiveState("Host"), "Run");
  // The sub-machine's delayed event counts down in its own update: at 30 frames a second
  // 0.2 s take six host frames.
  Frames(5);
  EXPECT_EQ(ActiveState("Host"), "Run");
  Frames(2);
  EXPECT_TRUE(sub->Finished);
  EXPECT_EQ(ActiveState("Host"), "After");

  // Entering again re-applies the overrides with the host's current values and enables
  // the finished sub-machine again, from its start state.
  host.GetFsmFloat("hostWait")->Value = 10.0f;
  HostOf("Host").SendEvent("AGAIN");
  Frames(1);
  EXPECT_FALSE(sub->Finished);
  EXPECT_EQ(sub->Variables->FindFsmFloat("wait")->Value, 10.0f);
  EXPECT_EQ(sub->ActiveStateName, "Wait");
  // Leaving stops it.
  HostOf("Host").SendEvent("LEAVE");
  EXPECT_TRUE(sub->Finished);
  EXPECT_EQ(host.GetSubFsmList().size(), 1u);
}

TEST_F(SubMachineActionsTest, TwoActionsGetIdsZeroAndOneAndASubMachineThatEndsAtOnceFinishesOnEntry) {
  LoadMachine(Host(std::string(R"({"$type": "Ludomat.Actions.RunFsm", "storeId": {"$var": "id0"},
      "templateControl": {"Template": {"$asset": "Waiter"}}},
    {"$type": "Ludomat.Actions.RunFsm", "storeId": {"$var": "id1"}, "finishEvent": "SUB_DONE",
      "templateControl": {"Template": {"$asset": "Quitter"}}})")),
              "Host");
  Fsm& host = MachineOf("Host");
  ASSERT_EQ(host.GetSubFsmList().size(), 2u);
  EXPECT_EQ(Action(0).templateControl->ID, 0);
  EXPECT_EQ(Action(1).templateControl->ID, 1);
  Frames(1);
  EXPECT_EQ(host.GetFsmInt("id0")->Value, 0);
  EXPECT_EQ(host.GetFsmInt("id1")->Value, 1);
  // The quitter finished in its start state: its action sent the finish event on entry.
  EXPECT_TRUE(Action(1).runFsm->Finished);
  EXPECT_EQ(ActiveState("Host"), "After");
}

TEST_F(SubMachineActionsTest, AHostInitialisedAgainKeepsItsOneSubMachine) {
  LoadMachine(Host(kWaiterWithOverride), "Host");
  Fsm& host = MachineOf("Host");
  const std::shared_ptr<Fsm> sub = Action().runFsm;
  host.Init(host.Owner);
  ASSERT_EQ(host.GetSubFsmList().size(), 1u);
  EXPECT_EQ(Action().runFsm, sub);
  EXPECT_EQ(Action().templateControl->ID, 0);
}

TEST_F(SubMachineActionsTest, WithoutATemplateTheActionFinishesAtEveryEntryAndSendsNothing) {
  LoadMachine(Host(R"({"$type": "Ludomat.Actions.RunFsm", "finishEvent": "SUB_DONE"})",
                   R"(, {"FsmEvent": "FINISHED", "ToState": "After"})"),
              "Host");
  EXPECT_TRUE(MachineOf("Host").GetSubFsmList().empty());
  Frames(1);
  EXPECT_EQ(EventNamesOf("Host"), std::vector<std::string>{"FINISHED"});
}

TEST_F(SubMachineActionsTest, GlobalEventsAndContactMessagesReachTheSubMachineOnce) {
  FsmEvent::GetFsmEvent("PING")->setIsGlobal(true);
  LoadMachine(Host(R"({"$type": "Ludomat.Actions.RunFsm", "templateControl": {"Template": {"$asset": "Toucher"}}})",
                   R"(, {"FsmEvent": "PING", "ToState": "After"}, {"FsmEvent": "LOCAL", "ToState": "After"})"),
              "Host");
  Fsm& host = MachineOf("Host");
  const std::shared_ptr<Fsm> sub = Action().runFsm;
  Frames(1);
  ASSERT_EQ(sub->ActiveStateName, "A");
  EXPECT_TRUE(host.HandleTriggerEnter) << "the sub-machine's events set the flags of its host";

  // Without its own flag the sub-machine gets the message only as the built-in event that
  // the host sends for it.
  host.OnTriggerEnter({});
  EXPECT_EQ(sub->ActiveStateName, "B");
  // With the flag (a trigger action in it sets it) the sub-machine handles the message
  // itself, and the host's built-in event for it does not reach it a second time.
  sub->SetHandleTriggerEnter(true);
  host.OnTriggerEnter({});
  EXPECT_EQ(sub->ActiveStateName, "C");

  // A global event reaches the sub-machine and still fires the host's own transition.
  // (Leaving the state stops the sub-machine, which keeps its state: it does not restart
  // on enable.)
  HostOf("Host").SendEvent("PING");
  EXPECT_EQ(sub->ActiveStateName, "Pinged");
  EXPECT_EQ(ActiveState("Host"), "After");
}

TEST_F(SubMachineActionsTest, LocalEventsOfTheHostStayWithTheHost) {
  LoadMachine(Host(R"({"$type": "Ludomat.Actions.RunFsm", "templateControl": {"Template": {"$asset": "Toucher"}}})",
                   R"(, {"FsmEvent": "TOUCH", "ToState": "Run"})"),
              "Host");
  const std::shared_ptr<Fsm> sub = Action().runFsm;
  Frames(1);
  HostOf("Host").SendEvent("PING");  // not global here
  EXPECT_EQ(sub->ActiveStateName, "A");
}

}  // namespace
}  // namespace ludomat::testing
