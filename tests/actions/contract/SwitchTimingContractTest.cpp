// When a state switch happens, by what caused it, and that no action of the state left
// gets a hook after its exit: one table over every way a switch can be caused, each row
// with the exact order of the hooks and the machine's log lines (SwitchProbe writes its
// hooks into the machine's log). Then two machines that answer each other at once
// forever, which the loop guard ends without a crash at any loop limit.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmLog.h"
#include "core/FsmLogEntry.h"
#include "core/FsmState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/player/ObjectMessages.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;

// A probe action: `label`, then what it does and where (see SwitchProbe.h).
std::string Probe(const std::string& label, const std::string& more = {}) {
  return R"({"$type": "Ludomat.Tests.SwitchProbe", "label": ")" + label + "\"" + (more.empty() ? "" : ", " + more) +
         "}";
}

// Machine A: S1 (p1, then p2) goes to S2 (p3) on GO and on "COLLISION ENTER". `first` and
// `third` are p1's and p3's further fields; `s1Extra` an action between p1 and p2.
std::string MachineA(const std::string& first, const std::string& s1Extra = {}, const std::string& third = {}) {
  return R"({"Name": "A", "StartState": "S1", "States": [
    {"Name": "S1", "Transitions": [{"FsmEvent": "GO", "ToState": "S2"},
                                   {"FsmEvent": "COLLISION ENTER", "ToState": "S2"}],
     "Actions": [)" +
         Probe("p1", first) + ", " + (s1Extra.empty() ? std::string() : s1Extra + ", ") + Probe("p2") + R"(]},
    {"Name": "S2", "Actions": [)" +
         Probe("p3", third) + R"(]}]})";
}

// Machine B: one state whose probe answers PING by sending GO to every machine on A.
const char* const kReplier = R"({"Name": "B", "StartState": "R1", "States": [{"Name": "R1", "Actions": [
  {"$type": "Ludomat.Tests.SwitchProbe", "label": "q", "actIn": "Event", "whenEvent": "PING", "act": "sendTo",
   "objectName": "A", "eventName": "GO"}]}]})";

std::string Scene(const std::string& fsmA, const char* fsmB) {
  std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [)";
  // B first: it starts before A's first hooks send to it.
  if (fsmB != nullptr)
    scene += R"({"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": )" +
             std::string(fsmB) + "}]}, ";
  scene += R"({"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": )" + fsmA +
           "}]}]}";
  return scene;
}

class SwitchTimingContractTest : public ActionTest {
 public:
  // The rows' drivers use the kit's frames, hosts and states.
  using ActionTest::ActiveState;
  using ActionTest::Frames;
  using ActionTest::HostOf;

 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }
  void Reload() {
    Restart();
    InstallKitModulesWithTestActions();
  }

  // The machine's log as lines: probe hooks as written, then "start", "stop", "enter S",
  // "exit S", "event E" (an event that fired a transition), "send E" (to another
  // machine), "error: ...".
  Lines LogOf(std::string_view objectName) {
    Lines lines;
    const FsmLogEntryList* entries = MachineOf(objectName).GetMyLog()->Entries();
    for (std::size_t i = 0; entries != nullptr && i < entries->size(); ++i) {
      FsmLogEntry& e = *(*entries)[i];
      const std::string state = e.State ? e.State->Name : std::string();
      const std::string event = e.Event ? e.Event->Name() : std::string();
      switch (e.LogType) {
        case FsmLogType::Start: lines.push_back("start"); break;
        case FsmLogType::Stop: lines.push_back("stop"); break;
        case FsmLogType::EnterState: lines.push_back("enter " + state); break;
        case FsmLogType::ExitState: lines.push_back("exit " + state); break;
        case FsmLogType::Event: lines.push_back("event " + event); break;
        case FsmLogType::SendEvent: lines.push_back("send " + event); break;
        case FsmLogType::Error: lines.push_back("error: " + e.Text()); break;
        default: lines.push_back(e.Text()); break;
      }
    }
    return lines;
  }
};

struct SwitchCase {
  const char* cause;
  std::string fsmA;
  const char* fsmB;  // none: A alone
  // What runs after the scene has loaded (frames, messages, outside sends).
  std::function<void(SwitchTimingContractTest&)> drive;
  Lines expectedA;
  std::string finalState;
};

TEST_F(SwitchTimingContractTest, EverySwitchHappensWhereItsCauseSaysAndTheLeftStateGetsNoMoreHooks) {
  const auto frames = [](int n) { return [n](SwitchTimingContractTest& t) { t.Frames(n); }; };
  // A frame, then a collision of A with a wall, through A's forwarding component.
  const auto frameThenCollision = [](SwitchTimingContractTest& t) {
    t.Frames(1);
    auto collision = std::make_shared<engine::Collision>();
    collision->setCollider(engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>());
    engine::ObjectMessages::SendToAll(*t.HostOf("A").gameObject(),
                                      [&](engine::MonoBehaviour& b) { b.OnCollisionEnter(collision); });
  };
  const std::vector<SwitchCase> cases = {
      // The machine's own event: pending, applied at the end of the step that is running;
      // in an enter hook the later actions are not entered.
      {"own event in an enter hook", MachineA(R"("actIn": "Enter", "act": "send", "eventName": "GO")"), nullptr,
       frames(1),
       {"start", "enter S1", "p1.Enter", "p1.Event:GO", "event GO", "exit S1", "p1.Exit", "enter S2", "p3.Enter",
        "p3.Update", "p3.LateUpdate"},
       "S2"},
      // In an update hook the pass goes on: p2 still gets its update before the switch.
      {"own event in an update hook", MachineA(R"("actIn": "Update", "act": "send", "eventName": "GO")"), nullptr,
       frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p1.Event:GO", "p2.Event:GO", "event GO",
        "p2.Update", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter", "p3.LateUpdate"},
       "S2"},
      // Frame 1 at 30 frames a second runs one fixed step (0.02 s) before the update.
      {"own event in a fixed-update hook", MachineA(R"("actIn": "FixedUpdate", "act": "send", "eventName": "GO")"),
       nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.FixedUpdate", "p1.Event:GO", "p2.Event:GO", "event GO",
        "p2.FixedUpdate", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter", "p3.Update", "p3.LateUpdate"},
       "S2"},
      {"own event in a late-update hook", MachineA(R"("actIn": "LateUpdate", "act": "send", "eventName": "GO")"),
       nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p1.Event:GO",
        "p2.Event:GO", "event GO", "p2.LateUpdate", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter"},
       "S2"},
      // A GUI hook's own event waits for the machine's next switch step: the next frame's
      // update step, after the update hooks of the state it is still in.
      {"own event in a GUI hook", MachineA(R"("actIn": "GUI", "act": "send", "eventName": "GO")"), nullptr,
       frames(2),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p2.LateUpdate",
        "p1.GUI", "p1.Event:GO", "p2.Event:GO", "event GO", "p2.GUI", "p1.Update", "p2.Update", "exit S1",
        "p1.Exit", "p2.Exit", "enter S2", "p3.Enter", "p3.LateUpdate", "p3.GUI"},
       "S2"},
      // Direct switches: in an enter hook the rest of the state is not entered; in an
      // update hook the switch is made at once and the pass stops (p2 gets no update).
      {"SetState in an enter hook", MachineA(R"("actIn": "Enter", "act": "setState", "stateName": "S2")"), nullptr,
       frames(1), {"start", "enter S1", "p1.Enter", "exit S1", "p1.Exit", "enter S2", "p3.Enter", "p3.Update", "p3.LateUpdate"},
       "S2"},
      {"SetState in an update hook", MachineA(R"("actIn": "Update", "act": "setState", "stateName": "S2")"), nullptr,
       frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "exit S1", "p1.Exit", "p2.Exit", "enter S2",
        "p3.Enter", "p3.LateUpdate"},
       "S2"},
      // S2 sends p3 back to the previous state S1 (whose p1 has acted already).
      {"GotoPreviousState in an enter hook",
       MachineA(R"("actIn": "Enter", "act": "setState", "stateName": "S2")", "", R"("actIn": "Enter", "act": "previous")"),
       nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "exit S1", "p1.Exit", "enter S2", "p3.Enter", "exit S2", "p3.Exit",
        "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p2.LateUpdate"},
       "S1"},
      {"GotoPreviousState in an update hook",
       MachineA(R"("actIn": "Enter", "act": "setState", "stateName": "S2")", "", R"("actIn": "Update", "act": "previous")"),
       nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "exit S1", "p1.Exit", "enter S2", "p3.Enter", "p3.Update", "exit S2",
        "p3.Exit", "enter S1", "p1.Enter", "p2.Enter", "p1.LateUpdate", "p2.LateUpdate"},
       "S1"},
      // Stopping the machine leaves the state (it restarts on enable): nothing after.
      {"FinishFSM in an enter hook", MachineA("", R"({"$type": "Ludomat.Actions.FinishFSM"})"), nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "exit S1", "p1.Exit", "stop"}, ""},
      {"FinishFSM in an update hook", MachineA(R"("actIn": "Update", "act": "finish")"), nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "exit S1", "p1.Exit", "p2.Exit", "stop"}, ""},
      // Another machine's immediate reply switches A inside B's send, inside A's hook; the
      // hook's own send to B comes first in A's log.
      {"another machine's reply during entry", MachineA(R"("actIn": "Enter", "act": "sendTo", "objectName": "B", "eventName": "PING")"),
       kReplier, frames(1),
       {"start", "enter S1", "p1.Enter", "send PING", "p1.Event:GO", "event GO", "exit S1", "p1.Exit", "enter S2",
        "p3.Enter", "p3.Update", "p3.LateUpdate"},
       "S2"},
      {"another machine's reply during update", MachineA(R"("actIn": "Update", "act": "sendTo", "objectName": "B", "eventName": "PING")"),
       kReplier, frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "send PING", "p1.Event:GO", "p2.Event:GO",
        "event GO", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter", "p3.LateUpdate"},
       "S2"},
      // Outside code (no machine executing): at once, inside the call.
      {"outside code", MachineA(""), nullptr,
       [](SwitchTimingContractTest& t) {
         t.Frames(1);
         t.HostOf("A").SendEvent("GO");
         EXPECT_EQ(t.ActiveState("A"), "S2");  // already inside the call
       },
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p2.LateUpdate",
        "p1.Event:GO", "p2.Event:GO", "event GO", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter"},
       "S2"},
      // A delayed event goes out in the machine's update step (here the first one) and
      // switches before the update pass, which then runs in the new state.
      {"delayed event", MachineA(R"("actIn": "Enter", "act": "delayed", "eventName": "GO")"), nullptr, frames(1),
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Event:GO", "p2.Event:GO", "event GO", "exit S1", "p1.Exit",
        "p2.Exit", "enter S2", "p3.Enter", "p3.Update", "p3.LateUpdate"},
       "S2"},
      // A contact message: the hooks, then the built-in event that takes the transition.
      {"contact message", MachineA(R"("actIn": "CollisionEnter")"), nullptr,
       frameThenCollision,
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p2.LateUpdate",
        "p1.CollisionEnter", "p2.CollisionEnter", "p1.Event:COLLISION ENTER", "p2.Event:COLLISION ENTER", "event COLLISION ENTER",
        "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter"},
       "S2"},
      // A contact hook that switches directly: the pass stops and no built-in event goes.
      {"contact hook switching directly", MachineA(R"("actIn": "CollisionEnter", "act": "setState", "stateName": "S2")"),
       nullptr,
       frameThenCollision,
       {"start", "enter S1", "p1.Enter", "p2.Enter", "p1.Update", "p2.Update", "p1.LateUpdate", "p2.LateUpdate",
        "p1.CollisionEnter", "exit S1", "p1.Exit", "p2.Exit", "enter S2", "p3.Enter"},
       "S2"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.cause);
    Reload();
    ASSERT_FALSE(LoadScene(Scene(c.fsmA, c.fsmB)).empty());
    c.drive(*this);
    const Lines log = LogOf("A");
    EXPECT_EQ(log, c.expectedA);
    for (const std::string& line : log) EXPECT_EQ(line.find("AFTER EXIT"), std::string::npos) << line;
    EXPECT_EQ(ActiveState("A"), c.finalState);
    EXPECT_EQ(FsmCallStack::GetCount(), 0);
  }
}

// Two machines whose states send each other an event on entry: each switch happens inside
// the other's send, so the passes nest. The loop guard ends it on the machine whose pass
// would nest too deep, with its error, whatever the loop limit.
TEST_F(SwitchTimingContractTest, MachinesAnsweringEachOtherAtOnceForeverTripTheLoopGuard) {
  const auto machine = [](const std::string& name, const std::string& peer, const std::string& maxLoopCount) {
    const std::string send = R"({"$type": "Ludomat.Actions.SendEventToFsm", "gameObject": {"OwnerOption": 1,
        "GameObject": {"$ref": )" + std::string(peer == "A" ? "1" : "3") + R"(}}, "fsmName": ")" + peer +
                             R"(", "eventName": "GO"})";
    return R"({"Name": ")" + name + R"(", "StartState": "One", )" + maxLoopCount + R"("States": [
      {"Name": "One", "Transitions": [{"FsmEvent": "GO", "ToState": "Two"}], "Actions": [)" + send + R"(]},
      {"Name": "Two", "Transitions": [{"FsmEvent": "GO", "ToState": "One"}], "Actions": [)" + send + R"(]}]})";
  };
  for (const std::string limit : {"", R"("MaxLoopCount": 100000, )"}) {
    SCOPED_TRACE(limit.empty() ? "default limit" : limit);
    Reload();
    ASSERT_FALSE(LoadScene(Scene(machine("A", "B", limit), machine("B", "A", limit).c_str())).empty());
    engineLog->Clear();
    Frames(1);
    // One of the two tripped: its host is disabled and it stopped; the other goes on.
    EXPECT_EQ(HostOf("A").enabled() + HostOf("B").enabled(), 1);
    const std::string expected = "Loop guard: machines switched each other at once more than " +
                                 std::to_string(Fsm::MaxNestedSwitchPasses) + " passes deep; the host was disabled.";
    Lines errors;
    for (const char* name : {"A", "B"})
      for (const std::string& line : LogOf(name))
        if (line.rfind("error: ", 0) == 0) errors.push_back(line.substr(7));
    EXPECT_EQ(errors, Lines{expected});
    ASSERT_EQ(engineLog->messages(engine::LogType::Error).size(), 1u);
    EXPECT_NE(engineLog->messages(engine::LogType::Error)[0].find(expected), std::string::npos);
    EXPECT_EQ(FsmCallStack::GetCount(), 0);
    // The one left runs on normally.
    Frames(2);
    EXPECT_EQ(engineLog->messages(engine::LogType::Error).size(), 1u);
  }
}

}  // namespace
}  // namespace ludomat::testing
