// The event-sending actions through the machine: the delay rule and when a delayed send
// finishes, every-frame sends, sequence and random picks from the state's transitions,
// weighted picks, next-frame events, killing delayed events, forwarding, sending to a
// machine by name and broadcasting.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Random.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using Names = std::vector<std::string>;

// A scene object `name` with `$id` id; with a machine, a host component of `$id` id + 1.
std::string Object(int id, const std::string& name, const std::string& fsm = {}) {
  std::string json = R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [)";
  if (!fsm.empty())
    json += R"({"$type": "Ludomat.LudomatFSM", "$id": )" + std::to_string(id + 1) + R"(, "fsm": )" + fsm + "}";
  return json + "]}";
}

std::string Scene(std::initializer_list<std::string> objects) {
  std::string json = R"({"$type": "Scene", "name": "Test", "objects": [)";
  bool first = true;
  for (const auto& object : objects) {
    if (!first) json += ", ";
    json += object;
    first = false;
  }
  return json + "]}";
}

class EventSendingActionsTest : public ActionTest {
 protected:
  // The frames at which the machine on `object` processed `event`.
  std::vector<int> FramesOf(const std::string& object, const std::string& event) {
    std::vector<int> frames;
    for (const auto& e : EventsOf(object))
      if (e.event == event) frames.push_back(e.frame);
    return frames;
  }
};

// A state "Send" holding the action (plus `more` actions), FINISHED leading to "Done".
std::string SendingMachine(const std::string& action, const std::string& more = {}) {
  return R"({"Name": "M", "StartState": "Send", "Events": ["PING"], "States": [
    {"Name": "Send", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"}],
     "Actions": [)" + action + more + R"(]},
    {"Name": "Done"}]})";
}

// A machine whose one state takes each of the events back into itself, so that its log
// records every one it receives (the log records events that fire a transition). A
// ForwardEvent with nothing to forward holds the state: it never finishes.
std::string RecordingMachine(const std::string& name, std::initializer_list<const char*> events) {
  std::string transitions;
  for (const char* e : events)
    transitions += std::string(transitions.empty() ? "" : ", ") + R"({"FsmEvent": ")" + e + R"(", "ToState": "Idle"})";
  return R"({"Name": ")" + name + R"(", "StartState": "Idle", "States": [{"Name": "Idle", "Transitions": [)" +
         transitions + R"(], "Actions": [{"$type": "Ludomat.Actions.ForwardEvent"}]}]})";
}

// SendEvent from "Sender" to the host of "Receiver" (`$id` 4) with the given parameters.
std::string SendEventScene(const std::string& params, const std::string& more = {}) {
  return Scene({Object(1, "Sender", SendingMachine(R"({"$type": "Ludomat.Actions.SendEvent",
                    "target": {"target": 3, "fsmComponent": {"$ref": 4}}, "sendEvent": "PING")" + params + "}",
                                                   more)),
                Object(3, "Receiver", RecordingMachine("R", {"PING"}))});
}

// ---- SendEvent -------------------------------------------------------------------------------

TEST_F(EventSendingActionsTest, SendEventSendsAtOnceBelowOneMillisecondAndLaterFromIt) {
  struct Case {
    const char* delay;
    bool later;
  };
  for (const Case c : {Case{"0", false}, Case{"0.0009", false}, Case{"-1", false}, Case{"0.001", true}}) {
    SCOPED_TRACE(c.delay);
    Restart();
    LoadScene(SendEventScene(R"(, "delay": )" + std::string(c.delay)));
    HostOf("Sender").FsmPtr()->Start();  // the entry, before any update
    EXPECT_EQ(FramesOf("Receiver", "PING").size(), c.later ? 0u : 1u);
    EXPECT_EQ(ActiveState("Sender"), c.later ? "Send" : "Done") << "finishes in its enter hook";
    Frames(3);
    EXPECT_EQ(FramesOf("Receiver", "PING"), (std::vector<int>{0}));
    // Sent in the first update, which counts the delay down; the action's own update
    // then finds it sent and finishes.
    EXPECT_EQ(FramesOf("Sender", "FINISHED"), (std::vector<int>{0}));
    EXPECT_EQ(ActiveState("Sender"), "Done");
  }
}

TEST_F(EventSendingActionsTest, DelayedSendEventFinishesInTheUpdateThatSentIt) {
  LoadScene(SendEventScene(R"(, "delay": 0.15)"));
  Frames(6);
  // 0.15 s at 30 frames a second: the timer falls below 0 in the fifth update.
  EXPECT_EQ(FramesOf("Receiver", "PING"), (std::vector<int>{4}));
  EXPECT_EQ(FramesOf("Sender", "FINISHED"), (std::vector<int>{4}));
}

TEST_F(EventSendingActionsTest, EveryFrameSendEventSendsAtEntryAndEveryUpdateAndNeverFinishes) {
  LoadScene(SendEventScene(R"(, "everyFrame": true)"));
  Frames(4);
  EXPECT_EQ(FramesOf("Receiver", "PING"), (std::vector<int>{0, 0, 1, 2, 3}));
  EXPECT_TRUE(FramesOf("Sender", "FINISHED").empty());
  EXPECT_EQ(ActiveState("Sender"), "Send");
}

TEST_F(EventSendingActionsTest, DelayedSendEventKilledInItsStateNeverFinishes) {
  LoadScene(SendEventScene(R"(, "delay": 0.5)", R"(, {"$type": "Ludomat.Actions.KillDelayedEvents"})"));
  Frames(40);
  EXPECT_TRUE(FramesOf("Receiver", "PING").empty());
  EXPECT_EQ(ActiveState("Sender"), "Send");
}

TEST_F(EventSendingActionsTest, SendEventWithTheDefaultTargetGoesToItsOwnMachine) {
  ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["PING"], "States": [
    {"Name": "A", "Transitions": [{"FsmEvent": "PING", "ToState": "B"}],
     "Actions": [{"$type": "Ludomat.Actions.SendEvent", "sendEvent": "PING"}]}, {"Name": "B"}]})",
                          "Box"));
  Frames(1);
  EXPECT_EQ(EventNamesOf("Box"), (Names{"PING"}));
  EXPECT_EQ(ActiveState("Box"), "B");
}

TEST_F(EventSendingActionsTest, SendEventByNameRegistersTheNameAndSendsNothingForAnEmptyOne) {
  ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "States": [
    {"Name": "A", "Transitions": [{"FsmEvent": "BRAND NEW", "ToState": "B"}],
     "Actions": [{"$type": "Ludomat.Actions.SendEventByName", "eventName": ""},
                 {"$type": "Ludomat.Actions.SendEventByName", "eventName": "BRAND NEW", "delay": 0.1}]},
    {"Name": "B"}]})",
                          "Box"));
  Frames(5);
  EXPECT_EQ(EventNamesOf("Box"), (Names{"BRAND NEW"}));
  EXPECT_EQ(ActiveState("Box"), "B");
}

// ---- sequence and random picks from the state's transitions -----------------------------------

// "Pick" holds the action under test and three (or `count`) transitions E0.. to states
// S0..; each of those returns to "Pick" in the next frame.
std::string PickingMachine(const std::string& action, int count) {
  std::string transitions, states, events;
  for (int i = 0; i < count; ++i) {
    const std::string e = "E" + std::to_string(i), s = "S" + std::to_string(i);
    transitions += std::string(i ? ", " : "") + R"({"FsmEvent": ")" + e + R"(", "ToState": ")" + s + R"("})";
    states += R"(, {"Name": ")" + s + R"(", "Transitions": [{"FsmEvent": "BACK", "ToState": "Pick"}],
      "Actions": [{"$type": "Ludomat.Actions.NextFrameEvent", "sendEvent": "BACK"}]})";
    events += R"(, ")" + e + R"(")";
  }
  return R"({"Name": "M", "StartState": "Pick", "Events": ["BACK")" + events + R"(], "States": [
    {"Name": "Pick", "Transitions": [)" +
         transitions + R"(], "Actions": [)" + action + "]}" + states + "]}";
}

// The first `count` picked events, in order (every event but BACK and FINISHED).
Names Picks(const std::vector<ReceivedEvent>& events, std::size_t count) {
  Names out;
  for (const auto& e : events)
    if (e.event != "BACK" && e.event != "FINISHED" && out.size() < count) out.push_back(e.event);
  return out;
}

TEST_F(EventSendingActionsTest, SendSequenceEventWalksTheTransitionsInOrderAndWraps) {
  ASSERT_TRUE(LoadMachine(PickingMachine(R"({"$type": "Ludomat.Actions.SendSequenceEvent"})", 3), "Box"));
  Frames(3);
  EXPECT_EQ(Picks(EventsOf("Box"), 4), (Names{"E0", "E1", "E2", "E0"}));
}

TEST_F(EventSendingActionsTest, SequenceAndRandomEventsWithoutTransitionsFinishAtTheNextUpdate) {
  for (const char* type : {"SendSequenceEvent", "RandomEvent"}) {
    SCOPED_TRACE(type);
    Restart();
    ASSERT_TRUE(LoadMachine(SendingMachine(R"({"$type": "Ludomat.Actions.)" + std::string(type) + R"("})"), "Box"));
    Frames(1);
    EXPECT_EQ(FramesOf("Box", "FINISHED"), (std::vector<int>{0}));
  }
}

TEST_F(EventSendingActionsTest, RandomEventWithNoRepeat) {
  struct Case {
    int transitions;
    std::vector<float> draws;
    Names picks;
  };
  // The first entry draws the initial last index, then the pick; a repeat draws again.
  const std::vector<Case> cases = {
      {1, {0.9f, 0.1f, 0.5f, 0.7f}, {"E0", "E0", "E0"}},
      {2, {0.0f, 0.0f, 0.9f, 0.9f, 0.1f, 0.9f}, {"E1", "E0", "E1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transitions);
    Restart();
    engine::Random::Feed(c.draws);
    ASSERT_TRUE(LoadMachine(PickingMachine(R"({"$type": "Ludomat.Actions.RandomEvent", "noRepeat": true})", c.transitions),
                            "Box"));
    Frames(3);
    EXPECT_EQ(Picks(EventsOf("Box"), 3), c.picks);
  }
}

TEST_F(EventSendingActionsTest, RandomEventMayRepeatWithoutNoRepeat) {
  engine::Random::Feed({0.0f, 0.9f, 0.9f, 0.9f});
  ASSERT_TRUE(LoadMachine(PickingMachine(R"({"$type": "Ludomat.Actions.RandomEvent"})", 2), "Box"));
  Frames(3);
  EXPECT_EQ(Picks(EventsOf("Box"), 3), (Names{"E1", "E1", "E1"}));
}

TEST_F(EventSendingActionsTest, SendRandomEventPicksByWeight) {
  struct Case {
    const char* name;
    const char* weights;
    float draw;
    const char* stateAfter;
  };
  const std::vector<Case> cases = {
      {"all weights 0", "[0, 0, 0]", 0.5f, "Done"},
      {"only the first", "[1, 0, 0]", 0.99f, "S0"},
      {"the middle of three", "[1, 1, 1]", 0.5f, "S1"},
      // Four weights over three events: a draw in the fourth sends nothing and finishes.
      {"more weights than events", "[1, 1, 1, 1]", 0.9f, "Done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    engine::Random::Feed({c.draw});
    ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["E0", "E1", "E2"], "States": [
      {"Name": "A", "Transitions": [{"FsmEvent": "E0", "ToState": "S0"}, {"FsmEvent": "E1", "ToState": "S1"},
         {"FsmEvent": "E2", "ToState": "S2"}, {"FsmEvent": "FINISHED", "ToState": "Done"}],
       "Actions": [{"$type": "Ludomat.Actions.SendRandomEvent", "events": ["E0", "E1", "E2"],
        "weights": )" + std::string(c.weights) + R"(}]},
      {"Name": "S0"}, {"Name": "S1"}, {"Name": "S2"}, {"Name": "Done"}]})",
                            "Box"));
    MachineOf("Box").Start();
    EXPECT_EQ(ActiveState("Box"), c.stateAfter);
  }
}

// ---- NextFrameEvent --------------------------------------------------------------------------

TEST_F(EventSendingActionsTest, NextFrameEventSendsNothingAtEntryAndOnceAtTheNextUpdate) {
  ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["NEXT"], "States": [
    {"Name": "A", "Transitions": [{"FsmEvent": "NEXT", "ToState": "B"}],
     "Actions": [{"$type": "Ludomat.Actions.NextFrameEvent", "sendEvent": "NEXT"}]},
    {"Name": "B", "Transitions": [{"FsmEvent": "NEXT", "ToState": "A"}]}]})",
                          "Box"));
  MachineOf("Box").Start();  // enters A without an update
  EXPECT_TRUE(EventNamesOf("Box").empty());
  Frames(3);
  EXPECT_EQ(EventNamesOf("Box"), (Names{"NEXT"}));
  EXPECT_EQ(ActiveState("Box"), "B");
}

// ---- forwarding ------------------------------------------------------------------------------

// "Front" forwards (with `action`) to the host of "Back", whose machine records what it
// gets; "Front" has a transition of its own for GO.
std::string ForwardingScene(const std::string& action) {
  return Scene({Object(1, "Front", R"({"Name": "F", "StartState": "Listen", "Events": ["GO", "OTHER"], "States": [
                   {"Name": "Listen", "Transitions": [{"FsmEvent": "GO", "ToState": "Gone"}], "Actions": [)" +
                                         action + R"(]}, {"Name": "Gone"}]})"),
                Object(3, "Back", RecordingMachine("B", {"GO", "OTHER", "FINISHED"}))});
}

TEST_F(EventSendingActionsTest, ForwardEventForwardsListedEventsAndEatsThemOnRequest) {
  struct Case {
    const char* eat;
    const char* stateAfter;
  };
  for (const Case c : {Case{"true", "Listen"}, Case{"false", "Gone"}}) {
    SCOPED_TRACE(c.eat);
    Restart();
    LoadScene(ForwardingScene(R"({"$type": "Ludomat.Actions.ForwardEvent", "forwardTo": {"target": 3,
      "fsmComponent": {"$ref": 4}}, "eventsToForward": ["GO"], "eatEvents": )" + std::string(c.eat) + "}"));
    Frames(1);
    HostOf("Front").SendEvent("OTHER");
    HostOf("Front").SendEvent("GO");
    EXPECT_EQ(EventNamesOf("Back"), (Names{"GO"}));
    EXPECT_EQ(ActiveState("Front"), c.stateAfter);
  }
}

TEST_F(EventSendingActionsTest, ForwardAllEventsKeepsItsExceptionsAndFinishedByDefault) {
  LoadScene(ForwardingScene(R"({"$type": "Ludomat.Actions.ForwardAllEvents", "forwardTo": {"target": 3,
      "fsmComponent": {"$ref": 4}}}, {"$type": "Ludomat.Actions.SendEvent", "sendEvent": "OTHER"})"));
  Frames(2);
  // The second action finished, but the forwarder never does: no FINISHED of the state.
  EXPECT_EQ(EventNamesOf("Back"), (Names{"OTHER"}));
  HostOf("Front").SendEvent("FINISHED");
  HostOf("Front").SendEvent("GO");
  EXPECT_EQ(EventNamesOf("Back"), (Names{"OTHER", "GO"}));
  EXPECT_EQ(ActiveState("Front"), "Listen") << "GO was eaten";
}

TEST_F(EventSendingActionsTest, ForwardingBackToItsOwnMachineStopsAfterOneRound) {
  LoadScene(Scene({Object(1, "Front", R"({"Name": "F", "StartState": "Listen", "Events": ["GO"], "States": [
      {"Name": "Listen", "Transitions": [{"FsmEvent": "GO", "ToState": "Gone"}],
       "Actions": [{"$type": "Ludomat.Actions.ForwardAllEvents", "forwardTo": {"target": 0}}]}, {"Name": "Gone"}]})")}));
  Frames(1);
  HostOf("Front").SendEvent("GO");
  // Forwarded once to itself, where the forwarder lets it through to the transition.
  EXPECT_EQ(EventNamesOf("Front"), (Names{"GO"}));
  EXPECT_EQ(ActiveState("Front"), "Gone");
}

// ---- SendEventToFsm --------------------------------------------------------------------------

std::string ReceiverMachine(const std::string& name) {
  return R"({"Name": ")" + name + R"(", "StartState": "Wait", "States": [
    {"Name": "Wait", "Transitions": [{"FsmEvent": "HIT", "ToState": "Hit"}, {"FsmEvent": "LEAVE", "ToState": "Away"}]},
    {"Name": "Hit"}, {"Name": "Away"}]})";
}

// The sender targets the object in its game-object variable "target"; AGAIN re-enters.
std::string ToFsmSender(const std::string& params) {
  return R"({"Name": "S", "StartState": "Send", "Events": ["AGAIN"],
    "Variables": {"GameObjectVariables": [{"Name": "target", "Value": {"$ref": 3}}]},
    "States": [{"Name": "Send", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                {"FsmEvent": "AGAIN", "ToState": "Send"}],
      "Actions": [{"$type": "Ludomat.Actions.SendEventToFsm", "gameObject": {"OwnerOption": 1,
        "GameObject": {"$var": "target"}}, "eventName": "HIT")" +
         params + R"(}]},
      {"Name": "Done", "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Send"}]}]})";
}

TEST_F(EventSendingActionsTest, SendEventToFsmReachesTheNamedMachineAtOnceOrThroughItsOwnDelay) {
  for (const char* delay : {"0", "0.2"}) {
    SCOPED_TRACE(delay);
    Restart();
    LoadScene(Scene({Object(1, "Sender", ToFsmSender(R"(, "fsmName": "Second", "delay": )" + std::string(delay))),
                     R"({"$id": 3, "name": "Target", "components": [
                        {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": )" + ReceiverMachine("First") + R"(},
                        {"$type": "Ludomat.LudomatFSM", "$id": 5, "fsm": )" + ReceiverMachine("Second") + "}]}"}));
    Frames(10);
    EXPECT_EQ(ActiveState("Target", "Second"), "Hit");
    EXPECT_EQ(ActiveState("Target", "First"), "Wait");
    EXPECT_EQ(ActiveState("Sender"), "Done");
  }
}

TEST_F(EventSendingActionsTest, SendEventToFsmWithoutReceiverFinishesAtTheNextUpdate) {
  for (const bool require : {false, true}) {
    SCOPED_TRACE(require);
    Restart();
    LoadScene(Scene({Object(1, "Sender", ToFsmSender(std::string(R"(, "fsmName": "Any", "requireReceiver": )") +
                                                     (require ? "true" : "false"))),
                     Object(3, "Empty")}));
    Fsm& sender = MachineOf("Sender");
    sender.Start();
    EXPECT_EQ(ActiveState("Sender"), "Send") << "no finish on entry";
    Frames(1);
    EXPECT_EQ(ActiveState("Sender"), "Done");
    const auto messages = MachineMessagesOf("Sender");
    if (require) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("Empty"), std::string::npos);
      EXPECT_NE(messages[0].find("Any"), std::string::npos);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

TEST_F(EventSendingActionsTest, SendEventToFsmToAMissingObjectFinishesAtOnce) {
  LoadScene(Scene({Object(1, "Sender", ToFsmSender("")), Object(3, "Target", ReceiverMachine("R"))}));
  MachineOf("Sender").GetFsmGameObject("target")->Value = nullptr;
  MachineOf("Sender").Start();
  EXPECT_EQ(ActiveState("Sender"), "Done");
}

TEST_F(EventSendingActionsTest, SendEventToFsmDoesNotWaitForADelayedEventOfAnEarlierEntry) {
  LoadScene(Scene({Object(1, "Sender", ToFsmSender(R"(, "delay": 1.0)")), Object(3, "Target", ReceiverMachine("R")),
                   Object(5, "Empty")}));
  Frames(2);
  // The receiver leaves its state and drops the delayed HIT: that entry never finishes.
  HostOf("Target").SendEvent("LEAVE");
  Frames(40);
  EXPECT_EQ(ActiveState("Sender"), "Send");
  EXPECT_EQ(ActiveState("Target"), "Away");
  // The next entry finds no receiver and finishes at the following update.
  MachineOf("Sender").GetFsmGameObject("target")->Value = engine::GameObject::Find("Empty");
  HostOf("Sender").SendEvent("AGAIN");
  Frames(1);
  EXPECT_EQ(ActiveState("Sender"), "Done");
}

// An empty event name sends nothing; with a delay the action still waits for it, so its
// state's FINISHED comes when the delay is over, not at once.
TEST_F(EventSendingActionsTest, AnEmptyNameWithADelaySendsNothingAndFinishesAfterTheDelay) {
  struct Case {
    const char* action;
    int finished;
  };
  // 0.15 s at 30 frames a second: due in the fifth update. The receiving machine owns
  // SendEventToFsm's delayed event and updates after the sender, which sees it sent one
  // update later.
  for (const Case c : {Case{R"({"$type": "Ludomat.Actions.SendEventByName", "eventName": "", "delay": 0.15})", 4},
                       Case{R"({"$type": "Ludomat.Actions.SendEventToFsm", "gameObject": {"OwnerOption": 1,
                              "GameObject": {"$ref": 3}}, "eventName": "", "delay": 0.15})",
                            5}}) {
    SCOPED_TRACE(c.action);
    Restart();
    LoadScene(Scene({Object(1, "Sender", SendingMachine(c.action)), Object(3, "Receiver", RecordingMachine("R", {}))}));
    Frames(7);
    EXPECT_EQ(FramesOf("Sender", "FINISHED"), (std::vector<int>{c.finished}));
    EXPECT_TRUE(EventsOf("Receiver").empty());
    EXPECT_EQ(ActiveState("Sender"), "Done");
  }
}

// A parameter set to use a variable but naming none reads as its kind's empty value,
// whatever value was stored with it: a delay of 0 sends at once, an exclude-self flag of
// false lets the broadcast reach its own machine.
TEST_F(EventSendingActionsTest, ParametersNamingNoVariableReadAsEmpty) {
  const std::string delay = R"({"UseVariable": true, "Name": "", "Value": 2})";
  const std::string flag = R"({"UseVariable": true, "Name": "", "Value": true})";
  for (const std::string& action :
       {R"({"$type": "Ludomat.Actions.SendEvent", "sendEvent": "PING", "delay": )" + delay + "}",
        R"({"$type": "Ludomat.Actions.SendEventByName", "eventName": "PING", "delay": )" + delay + "}",
        R"({"$type": "Ludomat.Actions.BroadcastEvent", "eventName": "PING", "excludeSelf": )" + flag + "}"}) {
    SCOPED_TRACE(action);
    Restart();
    ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["PING"], "States": [
      {"Name": "A", "Transitions": [{"FsmEvent": "PING", "ToState": "B"}], "Actions": [)" +
                                action + R"(]}, {"Name": "B"}]})",
                            "Box"));
    Frames(1);
    EXPECT_EQ(EventNamesOf("Box"), (Names{"PING"}));
    EXPECT_EQ(ActiveState("Box"), "B");
  }
}

// ---- BroadcastEvent --------------------------------------------------------------------------

TEST_F(EventSendingActionsTest, BroadcastEventReachesEveryMachineOrTheObjectsOnes) {
  struct Case {
    const char* params;
    bool self, other;
  };
  const std::vector<Case> cases = {
      {R"("excludeSelf": false)", true, true},
      {R"("excludeSelf": true)", false, true},
      {R"("gameObject": {"$ref": 3})", false, true},
      {R"("gameObject": {"$ref": 1})", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    Restart();
    const std::string listener = R"({"Name": "L", "StartState": "Wait", "States": [
      {"Name": "Wait", "Transitions": [{"FsmEvent": "SHOUT", "ToState": "Heard"}]}, {"Name": "Heard"}]})";
    LoadScene(Scene({Object(1, "Caller", R"({"Name": "C", "StartState": "Wait", "States": [
                         {"Name": "Wait", "Transitions": [{"FsmEvent": "SHOUT", "ToState": "Heard"}],
                          "Actions": [{"$type": "Ludomat.Actions.BroadcastEvent", "eventName": "SHOUT", )" +
                                           std::string(c.params) + R"(}]}, {"Name": "Heard"}]})"),
                     Object(3, "Other", listener)}));
    Frames(1);
    EXPECT_EQ(ActiveState("Caller") == "Heard", c.self);
    EXPECT_EQ(ActiveState("Other") == "Heard", c.other);
  }
}

}  // namespace
}  // namespace ludomat::testing
