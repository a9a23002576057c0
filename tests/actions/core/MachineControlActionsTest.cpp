// The machine and state control actions against running machines: enabling another
// machine (and back at exit), stopping the own machine, going back to the previous state,
// and reading the owner, the previous state's name and another machine's state.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/ActionTexts.h"
#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using Texts = std::vector<std::string>;

class MachineControlActionsTest : public ActionTest {
 protected:
  // Worker (machine Worker, states Idle and Busy switched by GO and BACK) first, then
  // Boss, whose machine is the given one.
  void Load(const std::string& bossFsm) {
    const std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Worker", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Worker", "StartState": "Idle", "States": [
          {"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Busy"}]},
          {"Name": "Busy", "Transitions": [{"FsmEvent": "BACK", "ToState": "Idle"}]}]}}]},
      {"$id": 3, "name": "Boss", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": )" +
                              bossFsm + R"(}]}]})";
    ASSERT_FALSE(LoadScene(scene).empty());
  }
  bool WorkerEnabled() { return HostOf("Worker").enabled(); }
  FsmString& Text(const char* name) { return *MachineOf("Boss").GetFsmString(name); }
};

TEST_F(MachineControlActionsTest, EnableFsmDisablesWhileTheStateIsActiveAndEnablesAgainAtExit) {
  Load(R"({"Name": "Boss", "StartState": "Hold", "States": [
    {"Name": "Hold", "Transitions": [{"FsmEvent": "RELEASE", "ToState": "Free"}],
     "Actions": [{"$type": "Ludomat.Actions.EnableFSM", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}},
                  "enable": false}]},
    {"Name": "Free"}]})");
  Frames(1);
  EXPECT_FALSE(WorkerEnabled());
  EXPECT_TRUE(MachineOf("Worker").Finished);  // a disabled machine stops
  HostOf("Worker").SendEvent("GO");
  EXPECT_EQ(ActiveState("Worker"), "");  // stopped, and it restarts on enable
  HostOf("Boss").SendEvent("RELEASE");
  Frames(1);
  EXPECT_TRUE(WorkerEnabled());
  EXPECT_EQ(ActiveState("Worker"), "Idle");
  HostOf("Worker").SendEvent("GO");
  EXPECT_EQ(ActiveState("Worker"), "Busy");
}

// The machine name picks the host; a name that matches nothing logs the error the first
// time and afterwards toggles the host found before.
TEST_F(MachineControlActionsTest, EnableFsmKeepsTheHostItFoundLast) {
  Load(R"({"Name": "Boss", "StartState": "Toggle",
    "Variables": {"StringVariables": [{"Name": "name", "Value": "Nobody"}]},
    "States": [
      {"Name": "Toggle", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Wait"}],
       "Actions": [{"$type": "Ludomat.Actions.EnableFSM", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}},
                    "fsmName": {"$var": "name"}, "enable": false, "resetOnExit": false}]},
      {"Name": "Wait", "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Toggle"}]}]})");
  Frames(1);
  EXPECT_TRUE(WorkerEnabled());
  EXPECT_EQ(MachineMessagesOf("Boss").size(), 1u);
  ASSERT_FALSE(MachineMessagesOf("Boss").empty());
  EXPECT_NE(MachineMessagesOf("Boss")[0].find(texts::kEnableFsmNoHost), std::string::npos);

  Text("name").Value = "Worker";
  HostOf("Boss").SendEvent("AGAIN");
  Frames(1);
  EXPECT_FALSE(WorkerEnabled());

  HostOf("Worker").setEnabled(true);
  Text("name").Value = "Nobody";
  HostOf("Boss").SendEvent("AGAIN");
  Frames(1);
  EXPECT_FALSE(WorkerEnabled());
  EXPECT_EQ(MachineMessagesOf("Boss").size(), 1u);  // no second error
}

TEST_F(MachineControlActionsTest, EnableFsmOnAMissingObjectDoesNothing) {
  Load(R"({"Name": "Boss", "StartState": "Try", "States": [
    {"Name": "Try", "Actions": [{"$type": "Ludomat.Actions.EnableFSM",
                                 "gameObject": {"OwnerOption": 1, "GameObject": null}, "enable": false}]}]})");
  Frames(2);
  EXPECT_TRUE(WorkerEnabled());
  EXPECT_TRUE(MachineMessagesOf("Boss").empty());
}

TEST_F(MachineControlActionsTest, FinishFsmStopsTheOwnMachine) {
  Load(R"({"Name": "Boss", "StartState": "Work", "States": [
    {"Name": "Work", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Stop"}]},
    {"Name": "Stop", "Transitions": [{"FsmEvent": "GO", "ToState": "Work"}],
     "Actions": [{"$type": "Ludomat.Actions.FinishFSM"}]}]})");
  Frames(1);
  Fsm& boss = MachineOf("Boss");
  EXPECT_TRUE(boss.Finished);
  // It restarts on enable, so it has left its state; it takes no more events.
  EXPECT_EQ(ActiveState("Boss"), "");
  HostOf("Boss").SendEvent("GO");
  Frames(1);
  EXPECT_EQ(ActiveState("Boss"), "");
  EXPECT_TRUE(HostOf("Boss").enabled());
}

TEST_F(MachineControlActionsTest, GotoPreviousStateSwitchesBackAtOnce) {
  Load(R"({"Name": "Boss", "StartState": "Start",
    "Variables": {"StringVariables": [{"Name": "previous", "Value": "unset"}]},
    "States": [
      {"Name": "Start", "Transitions": [{"FsmEvent": "GO", "ToState": "Back"}],
       "Actions": [{"$type": "Ludomat.Actions.GetPreviousStateName", "storeName": {"$var": "previous"}}]},
      {"Name": "Back", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
       "Actions": [{"$type": "Ludomat.Actions.GotoPreviousState"}]},
      {"Name": "Done"}]})");
  Frames(1);
  // The first state entered: no previous state, so no text.
  EXPECT_EQ(Text("previous").Value, std::nullopt);

  HostOf("Boss").SendEvent("GO");
  EXPECT_EQ(ActiveState("Boss"), "Start");
  EXPECT_EQ(Text("previous").Value, "Back");
  const Texts messages = MachineMessagesOf("Boss");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(std::string(texts::kGotoPreviousState) + "Start"), std::string::npos) << messages[0];
}

TEST_F(MachineControlActionsTest, GotoPreviousStateInTheFirstStateOnlyFinishes) {
  Load(R"({"Name": "Boss", "StartState": "Back", "States": [
      {"Name": "Back", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
       "Actions": [{"$type": "Ludomat.Actions.GotoPreviousState"}]},
      {"Name": "Done"}]})");
  Frames(1);
  EXPECT_EQ(ActiveState("Boss"), "Done");
  EXPECT_TRUE(MachineMessagesOf("Boss").empty());
}

TEST_F(MachineControlActionsTest, GetOwnerStoresTheMachinesObject) {
  Load(R"({"Name": "Boss", "StartState": "Read",
    "Variables": {"GameObjectVariables": [{"Name": "owner"}]},
    "States": [{"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetOwner", "storeGameObject": {"$var": "owner"}}]}]})");
  Frames(1);
  EXPECT_TRUE(MachineOf("Boss").GetFsmGameObject("owner")->Value == engine::GameObject::Find("Boss"));
}

struct StateReadCase {
  const char* name;
  std::string action;
  // What it reads once the Worker object is destroyed.
  std::string afterDestroy;
};

// The other machine's state, by game object and name or by a direct host reference,
// every frame: it follows the machine, and once the machine's object is gone it looks
// again (the empty text for a missing object).
TEST_F(MachineControlActionsTest, GetFsmStateFollowsTheOtherMachine) {
  const std::vector<StateReadCase> cases = {
      {"by object and name", R"({"$type": "Ludomat.Actions.GetFsmState",
                                 "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}}, "fsmName": "Worker",
                                 "storeResult": {"$var": "state"}, "everyFrame": true})",
       ""},
      // A destroyed host reference counts as not set: the owner reference (the own
      // object by default) is used instead.
      {"by host component", R"({"$type": "Ludomat.Actions.GetFsmState", "fsmComponent": {"$ref": 2},
                                "storeResult": {"$var": "state"}, "everyFrame": true})",
       "Read"},
  };
  for (const StateReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(R"({"Name": "Boss", "StartState": "Read",
      "Variables": {"StringVariables": [{"Name": "state", "Value": "unset"}]},
      "States": [{"Name": "Read", "Actions": [)" + c.action + "]}]}");
    Frames(1);
    EXPECT_EQ(Text("state").Value, "Idle");
    HostOf("Worker").SendEvent("GO");
    Frames(1);
    EXPECT_EQ(Text("state").Value, "Busy");
    HostOf("Worker").SendEvent("BACK");
    Frames(1);
    EXPECT_EQ(Text("state").Value, "Idle");
    engine::Object::DestroyImmediate(engine::GameObject::Find("Worker"));
    Frames(1);
    EXPECT_EQ(Text("state").Value, c.afterDestroy);
    TearDown();
    SetUp();
  }
}

TEST_F(MachineControlActionsTest, GetFsmStateOnceAndWithAnUnknownName) {
  Load(R"({"Name": "Boss", "StartState": "Read",
    "Variables": {"StringVariables": [{"Name": "state", "Value": "unset"}]},
    "States": [{"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetFsmState",
      "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}}, "fsmName": "Nobody",
      "storeResult": {"$var": "state"}}]}]})");
  Frames(1);
  // An unmatched name warns and reads the object's first machine.
  EXPECT_EQ(Text("state").Value, "Idle");
  bool warned = false;
  for (const std::string& line : EngineLog()) warned = warned || line.find("Nobody") != std::string::npos;
  EXPECT_TRUE(warned) << ::testing::PrintToString(EngineLog());
  HostOf("Worker").SendEvent("GO");
  Frames(1);
  EXPECT_EQ(Text("state").Value, "Idle");  // not every frame: read once
}

}  // namespace
}  // namespace ludomat::testing
