// The event data, properties and target actions between running machines: typed data and
// named properties travel from a sender to a receiver, the receiver reads who sent, the
// last event's name is read, and a state redirects its events.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/ActionTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

// B waits in Idle; GO leads to Read, whose actions are given.
std::string Scene(const std::string& aStates, const std::string& bRead, const std::string& aVariables = "{}") {
  return R"({"$type": "Scene", "name": "Test", "objects": [
    {"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
      {"Name": "A", "StartState": "Start", "Variables": )" +
         aVariables + R"(, "States": )" + aStates + R"(}}]},
    {"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm":
      {"Name": "B", "StartState": "Idle",
       "Variables": {"IntVariables": [{"Name": "i", "Value": -1}, {"Name": "n", "Value": -1}],
                     "FloatVariables": [{"Name": "f", "Value": -1}],
                     "StringVariables": [{"Name": "who", "Value": "?"}, {"Name": "s", "Value": "?"},
                                         {"Name": "last", "Value": "?"}],
                     "GameObjectVariables": [{"Name": "from"}],
                     "Vector3Variables": [{"Name": "v", "Value": [9, 9, 9]}]},
       "States": [
         {"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Read"}],
          "Actions": [{"$type": "Ludomat.Actions.GetLastEvent", "storeEventName": {"$var": "last"}}]},
         {"Name": "Read", "Transitions": [{"FsmEvent": "GO", "ToState": "Read"}], "Actions": [)" +
         bRead + R"(]}]}}]}]})";
}

const char* const kSendGoToB = R"({"$type": "Ludomat.Actions.SendEvent", "sendEvent": "GO",
  "target": {"target": 2, "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}}, "fsmName": "B"}})";

const char* const kGetInfo = R"({"$type": "Ludomat.Actions.GetEventInfo",
  "storeSentByGameObject": {"$var": "from"}, "storeSentByFsmName": {"$var": "who"},
  "storeIntData": {"$var": "i"}, "storeFloatData": {"$var": "f"}, "storeStringData": {"$var": "s"},
  "storeVector3Data": {"$var": "v"}})";

class EventDataActionsTest : public ActionTest {
 protected:
  Fsm& B() { return MachineOf("B"); }
};

TEST_F(EventDataActionsTest, TypedDataTravelsWithTheEventAndTheReceiverReadsItsSender) {
  ASSERT_FALSE(LoadScene(Scene(std::string(R"([{"Name": "Start", "Transitions": [{"FsmEvent": "SEND", "ToState": "Send"}]},
      {"Name": "Send", "Actions": [
      {"$type": "Ludomat.Actions.SetEventData", "intValue": 5, "stringValue": "hello"},
      )") + kSendGoToB + "]}]",
                               kGetInfo))
                   .empty());
  Frames(1);
  EXPECT_EQ(B().GetFsmString("last")->Value, std::string(texts::kNoLastEvent)) << "the start state";
  HostOf("A").SendEvent("SEND");
  EXPECT_EQ(ActiveState("B"), "Read");
  EXPECT_EQ(B().GetFsmInt("i")->Value, 5);
  EXPECT_EQ(B().GetFsmString("s")->Value, "hello");
  // Every other slot was written too, with its kind's empty value.
  EXPECT_EQ(B().GetFsmFloat("f")->Value, 0.0f);
  EXPECT_EQ(B().GetFsmVector3("v")->Value, engine::Vector3());
  EXPECT_TRUE(B().GetFsmGameObject("from")->Value == engine::GameObject::Find("A"));
  EXPECT_EQ(B().GetFsmString("who")->Value, "A");

  // From outside any machine: no sender; the typed slots are as the last writer left them.
  HostOf("B").SendEvent("GO");
  EXPECT_FALSE(B().GetFsmGameObject("from")->Value.isSet());
  EXPECT_EQ(B().GetFsmString("who")->Value, "");
  EXPECT_EQ(B().GetFsmInt("i")->Value, 5);
}

TEST_F(EventDataActionsTest, PropertiesPassByNameAndTheLastValueOfAKeyWins) {
  const std::string set = R"({"$type": "Ludomat.Actions.SetEventProperties",
      "keys": ["count", "label", "count"],
      "values": [{"Type": 1, "intValue": 1}, {"Type": 4, "stringValue": "tag"},
                 {"Type": 1, "VariableName": "mine", "UseVariable": true}]})";
  // B reads count into its int, label into its string, and a key nobody set into n.
  const std::string get = R"({"$type": "Ludomat.Actions.GetEventProperties",
      "keys": ["count", "label", "absent"],
      "values": [{"Type": 1, "VariableName": "i", "UseVariable": true},
                 {"Type": 4, "VariableName": "s", "UseVariable": true},
                 {"Type": 1, "VariableName": "n", "UseVariable": true}]})";
  ASSERT_FALSE(LoadScene(Scene("[{\"Name\": \"Start\", \"Actions\": [" + set + ", " + kSendGoToB + "]}]", get,
                               R"({"IntVariables": [{"Name": "mine", "Value": 42}]})"))
                   .empty());
  Frames(1);
  EXPECT_EQ(B().GetFsmInt("i")->Value, 42);
  EXPECT_EQ(B().GetFsmString("s")->Value, "tag");
  EXPECT_EQ(B().GetFsmInt("n")->Value, -1);
  EXPECT_EQ(ActiveState("B"), "Read");
}

TEST_F(EventDataActionsTest, ReadingPropertiesBeforeAnyWereSetLogsAndFinishes) {
  const std::string get = R"({"$type": "Ludomat.Actions.GetEventProperties", "keys": ["count"],
      "values": [{"Type": 1, "VariableName": "i", "UseVariable": true}]})";
  ASSERT_FALSE(LoadScene(Scene(std::string("[{\"Name\": \"Start\", \"Actions\": [") + kSendGoToB + "]}]", get)).empty());
  Frames(1);
  EXPECT_EQ(B().GetFsmInt("i")->Value, -1);
  const std::string line =
      "[Log] " + std::string(texts::kGetEventPropertiesFailed) + std::string(texts::kNoEventProperties);
  const auto log = EngineLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), line), 1);
  EXPECT_TRUE(B().GetState("Read")->GetActions()[0]->Finished);
}

TEST_F(EventDataActionsTest, TheLastEventNamesTheTransitionThatLedIn) {
  ASSERT_FALSE(LoadScene(Scene(R"([{"Name": "Start"}])",
                               R"({"$type": "Ludomat.Actions.GetLastEvent", "storeEventName": {"$var": "last"}})"))
                   .empty());
  Frames(1);
  EXPECT_EQ(B().GetFsmString("last")->Value, std::string(texts::kNoLastEvent));
  HostOf("B").SendEvent("GO");
  EXPECT_EQ(B().GetFsmString("last")->Value, "GO");
}

TEST_F(EventDataActionsTest, AnEventTargetHoldsUntilTheNextStateIsEntered) {
  // A: Start redirects to B and finishes, so its FINISHED goes to B. Next, entered by
  // STEP, finishes too: its FINISHED goes to A itself again.
  ASSERT_FALSE(LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
    {"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
      {"Name": "A", "StartState": "Start", "States": [
        {"Name": "Start", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Next"}, {"FsmEvent": "STEP", "ToState": "Next"}],
         "Actions": [{"$type": "Ludomat.Actions.SetEventTarget",
                      "eventTarget": {"target": 2, "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}}, "fsmName": "B"}}]},
        {"Name": "Next", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}]},
        {"Name": "Done"}]}}]},
    {"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm":
      {"Name": "B", "StartState": "Wait", "States": [
        {"Name": "Wait", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "GotFinished"}],
         "Actions": [{"$type": "Ludomat.Actions.FsmEventOptions"}]},
        {"Name": "GotFinished", "Actions": [{"$type": "Ludomat.Actions.FsmEventOptions"}]}]}}]}]})")
                   .empty());
  Frames(2);
  EXPECT_EQ(ActiveState("B"), "GotFinished");
  EXPECT_EQ(ActiveState("A"), "Start");
  // (Sent through A's current target, STEP would go to B as well.)
  MachineOf("A").ProcessEvent(FsmEvent::GetFsmEvent("STEP"));
  Frames(2);
  EXPECT_EQ(ActiveState("A"), "Done");
  // FsmEventOptions never finishes, so its state never does.
  EXPECT_FALSE(MachineOf("B").GetState("GotFinished")->GetActions()[0]->Finished);
}

}  // namespace
}  // namespace ludomat::testing
