// The script-control actions against a registered script class: calling instance and
// static methods by name (one lookup for an every-frame call, array arguments, results
// into variables, failed lookups), and reading and writing a dotted member path.

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "actions/ActionTexts.h"
#include "actions/core/ScriptControlActions.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/player/IEnumerator.h"
#include "engine/player/ScriptInvokes.h"
#include "engine/player/Time.h"
#include "engine/scene/ComponentByName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

// The script the tests call into.
class ScoreKeeper final : public engine::MonoBehaviour {
 public:
  // Kept apart from the number of calls, so a test can tell a wrong argument from a missing or
  // repeated call.
  int total = 0;
  int calls = 0;
  void Add(int amount) {
    total += amount;
    ++calls;
  }
  // Takes a vector of int, the element type of the scene's "items" array; its 1, 2, 3, 4 add up to
  // 10.
  int Sum(std::vector<int> items) { return std::accumulate(items.begin(), items.end(), 0); }
  // The one static method of the script, and so the one that CallStaticMethod can reach.
  static float Twice(float value) { return 2.0f * value; }
  // This and the counters below are not registered as fields. Actions change them just through the
  // methods, and the tests read them directly.
  int hits = 0;
  int pings = 0;
  void Hit(int amount) { hits += amount; }
  void Ping() { ++pings; }
  int ticks = 0;
  void Tick() { ++ticks; }
  int counted = 0;
  // A coroutine: adds the step every frame until stopped.
  std::shared_ptr<engine::IEnumerator> Count(int step) { return CountTask(step).enumerator(); }

 private:
  // Adds before it yields, so the first step counts as soon as the coroutine is started and each
  // resumption adds one more. It has no end of its own: only stopping it halts the count. It is
  // not registered; scripts reach it through Count.
  engine::IEnumeratorTask CountTask(int step) {
    while (true) {
      counted += step;
      co_yield nullptr;
    }
  }
};

// Adds the script to the kit's own registration. Namespace and name together form
// "Ludomat.Tests.ScoreKeeper", the name that the scene JSON and the actions use. A method left out
// of this list cannot be called by name, even if it is public.
void RegisterWithScoreKeeper(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<ScoreKeeper>("Ludomat.Tests", "ScoreKeeper")
      .base<engine::MonoBehaviour>()
      .field("total", &ScoreKeeper::total)
      .method("Add", &ScoreKeeper::Add)
      .method("Sum", &ScoreKeeper::Sum)
      .method("Twice", &ScoreKeeper::Twice)
      .method("Hit", &ScoreKeeper::Hit)
      .method("Ping", &ScoreKeeper::Ping)
      .method("Tick", &ScoreKeeper::Tick)
      .method("Count", &ScoreKeeper::Count);
}

class ScriptControlActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // Must come before Load, which needs the script's type to build the components. Tests that
    // call Restart install the same modules again before their next Load.
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithScoreKeeper});
  }
  // One object "Keeper" with a ScoreKeeper (the object variable "keeper") and a machine
  // whose single state runs the given actions.
  // A Root object above Keeper and a Leaf below it, each with a ScoreKeeper.
  void Load(const std::string& actionsJson, const std::string& moreVariables = "") {
    // The hierarchy is Root, Keeper, Leaf from top to bottom, tied by $id; Leaf names its parent 1
    // before that object appears in the list. Actions are pasted inside the brackets of the state
    // "Call", so several are separated by commas and an empty string gives a state without
    // actions. Further variables go in front of "ArrayVariables" and must bring their own trailing
    // comma. "keeper" refers to the component, "target" to the game object. LEAVE moves to "Done",
    // which is how tests trigger the exit of "Call".
    const std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 10, "name": "Root", "components": [{"$type": "Ludomat.Tests.ScoreKeeper", "$id": 11}]},
      {"$id": 12, "name": "Leaf", "parent": 1, "components": [{"$type": "Ludomat.Tests.ScoreKeeper", "$id": 13}]},
      {"$id": 1, "name": "Keeper", "parent": 10, "components": [{"$type": "Ludomat.Tests.ScoreKeeper", "$id": 2},
        {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm":
        {"Name": "Caller", "StartState": "Call", "Events": ["LEAVE"],
         "Variables": {"ObjectVariables": [{"Name": "keeper", "Value": {"$ref": 2}}, {"Name": "target", "Value": {"$ref": 1}}],
                       "IntVariables": [{"Name": "amount", "Value": 2}, {"Name": "sum"}],
                       "FloatVariables": [{"Name": "twice"}, {"Name": "x"}],
                       "StringVariables": [{"Name": "method", "Value": "Add"}], )" +
                              moreVariables + R"(
                       "ArrayVariables": [{"Name": "items", "ElementType": "Int", "intValues": [1, 2, 3, 4]}]},
         "States": [{"Name": "Call", "Transitions": [{"FsmEvent": "LEAVE", "ToState": "Done"}], "Actions": [)" +
                              actionsJson + R"(]}, {"Name": "Done"}]}}]}]})";
    // ASSERT ends just this helper, which therefore has to return void; the calling test continues
    // after it.
    ASSERT_FALSE(LoadScene(scene).empty());
  }
  // Looks the object up by name on each call, so it follows a reloaded scene. The result is
  // dereferenced unchecked: call it after Load, with one of the three object names.
  ScoreKeeper& Keeper(const char* name = "Keeper") {
    return *engine::GameObject::Find(name)->GetComponent<ScoreKeeper>();
  }
  Fsm& Machine() { return MachineOf("Keeper"); }
  template <class A>
  A& Action() {
    // Takes the first action of "Call", whichever state is active. A cast to a reference throws
    // std::bad_cast when the type differs, and at(0) throws on an empty list, so a wrong test
    // stops instead of reading a wrong object.
    return dynamic_cast<A&>(*Machine().GetState("Call")->Actions.at(0));
  }
  // Counts log lines that hold both the error mark and the given part. An empty part is found in
  // every line, so ErrorCount("") counts all errors. The count runs over the whole log, not just
  // the lines since the last check.
  int ErrorCount(std::string_view part) {
    int n = 0;
    for (const auto& line : EngineLog())
      if (line.find("[Error]") != std::string::npos && line.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(ScriptControlActionsTest, CallMethodEveryFrameLooksTheMethodUpOnceAndAgainWhenTheNameChanges) {
  Load(R"({"$type": "Ludomat.Actions.CallMethod", "behaviour": {"$var": "keeper"}, "methodName": {"$var": "method"},
           "parameters": [{"Type": "Int", "UseVariable": true, "VariableName": "amount"}], "everyFrame": true})");
  Frames(5);
  const int calls = Keeper().calls;
  // A lower bound, since the entry may add a call to those of the frames; the exact number is kept
  // and the later checks build on it.
  EXPECT_GE(calls, 5);
  EXPECT_EQ(Keeper().total, 2 * calls);
  EXPECT_EQ(Action<actions::CallMethod>().LookupCount(), 1u);
  Machine().GetFsmInt("amount")->Value = 5;  // a new argument value needs no new lookup
  Frames(1);
  // Exactly one more call with the new argument: the variable is read at each call, while the
  // looked-up method is reused.
  EXPECT_EQ(Keeper().total, 2 * calls + 5);
  EXPECT_EQ(Action<actions::CallMethod>().LookupCount(), 1u);

  Machine().GetFsmString("method")->Value = "Missing";
  Frames(2);
  // The changed name causes one more lookup. It fails and finishes the action, so the second of
  // the two frames adds neither a lookup nor an error.
  EXPECT_EQ(Action<actions::CallMethod>().LookupCount(), 2u);
  EXPECT_EQ(ErrorCount(texts::kInvalidMethod), 1);  // reported, and the action finishes
  // The one extra call is that of the frame with amount 5; nothing was called under the missing
  // name, nor the old method in its place.
  EXPECT_EQ(Keeper().calls, calls + 1);
}

TEST_F(ScriptControlActionsTest, CallMethodPassesAnArrayOfTheParametersElementTypeAndStoresTheResult) {
  Load(R"({"$type": "Ludomat.Actions.CallMethod", "behaviour": {"$var": "keeper"}, "methodName": "Sum",
           "parameters": [{"Type": "Array", "UseVariable": true, "VariableName": "items"}],
           "result": {"Type": "Int", "UseVariable": true, "VariableName": "sum"}})");
  Frames(1);
  EXPECT_EQ(Machine().GetFsmInt("sum")->Value, 10);
  // With an empty part this rules out errors of any kind, not just a failed lookup.
  EXPECT_EQ(ErrorCount(""), 0);
}

// The method exists but takes an int. A float argument is not converted to fit, so the lookup
// fails as if the name were unknown, and the error names the method.
TEST_F(ScriptControlActionsTest, CallMethodWithParameterKindsMatchingNoOverloadLogsTheMethod) {
  Load(R"({"$type": "Ludomat.Actions.CallMethod", "behaviour": {"$var": "keeper"}, "methodName": "Add",
           "parameters": [{"Type": "Float", "floatValue": 1.5}]})");
  Frames(1);
  EXPECT_EQ(Keeper().calls, 0);
  EXPECT_EQ(ErrorCount(std::string(texts::kInvalidMethod) + "Add"), 1);
}

TEST_F(ScriptControlActionsTest, CallStaticMethodStoresIntoAFloatAndRetriesAFailedLookupEveryFrame) {
  Load(R"({"$type": "Ludomat.Actions.CallStaticMethod", "className": "Ludomat.Tests.ScoreKeeper", "methodName": "Twice",
           "parameters": [{"Type": "Float", "floatValue": 1.25}],
           "result": {"Type": "Float", "UseVariable": true, "VariableName": "twice"}, "everyFrame": true})");
  Frames(3);
  // 1.25 doubled is 2.5, which a float holds exactly. No object is named by the action, just the
  // class.
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("twice")->Value, 2.5f);
  EXPECT_EQ(Action<actions::CallStaticMethod>().LookupCount(), 1u);

  Restart();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithScoreKeeper});
  Load(R"({"$type": "Ludomat.Actions.CallStaticMethod", "className": "Ludomat.Tests.ScoreKeeper", "methodName": "Thrice",
           "parameters": [{"Type": "Float", "floatValue": 1.25}], "everyFrame": true})");
  Frames(3);
  // Three frames with everyFrame on, yet one error: the action ended itself at the first failure
  // rather than trying again in each update.
  EXPECT_EQ(ErrorCount(std::string(texts::kInvalidMethod) + "Thrice"), 1);  // the action finished
  // The failed lookup is not kept: the next entry looks it up and reports it again.
  Machine().SetState("Call");
  Frames(1);
  // The log still holds the first report, so two means one per entry.
  EXPECT_EQ(ErrorCount(std::string(texts::kInvalidMethod) + "Thrice"), 2);
  // The same action object serves both entries, and its counter runs on across them.
  EXPECT_EQ(Action<actions::CallStaticMethod>().LookupCount(), 2u);
}

TEST_F(ScriptControlActionsTest, CallStaticMethodReachesOnlyRegisteredStaticMembers) {
  // An instance method and an unregistered class are not reachable by name.
  Load(R"({"$type": "Ludomat.Actions.CallStaticMethod", "className": "Ludomat.Tests.ScoreKeeper", "methodName": "Add",
           "parameters": [{"Type": "Int", "intValue": 1}]},
          {"$type": "Ludomat.Actions.CallStaticMethod", "className": "std.system", "methodName": "Run"})");
  Frames(1);
  // Keeper does carry an Add, so this shows that the static call does not fall back to some
  // instance of the class.
  EXPECT_EQ(Keeper().calls, 0);
  EXPECT_EQ(ErrorCount(std::string(texts::kInvalidMethod) + "Add"), 1);
  // The two failures have different texts: a known class without a fitting static method, and a
  // class that is not registered at all.
  EXPECT_EQ(ErrorCount(std::string(texts::kInvalidClass) + "std.system"), 1);
}

// The write starts from the game object and the read from the script component; both find the same
// transform through the first step of the path. The write stands first in the list, so the read
// sees 4.5 in the same frame.
TEST_F(ScriptControlActionsTest, GetAndSetPropertyWalkADottedPath) {
  Load(R"({"$type": "Ludomat.Actions.SetProperty", "propertyPath": {"TargetObject": {"$var": "target"},
             "PropertyName": "transform.position.x", "FloatParameter": 4.5}},
          {"$type": "Ludomat.Actions.GetProperty", "propertyPath": {"TargetObject": {"$var": "keeper"},
             "PropertyName": "transform.position.x", "FloatParameter": {"$var": "x"}}})");
  Frames(1);
  // Asks the transform itself, because x is part of a vector: changing just a copy of the position
  // would leave this at its old value.
  EXPECT_FLOAT_EQ(engine::GameObject::Find("Keeper")->transform()->position().x, 4.5f);
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("x")->Value, 4.5f);
}

TEST_F(ScriptControlActionsTest, SendMessageDeliveryReachesTheObjectItsParentsOrItsChildren) {
  struct Case {
    // 0 is the object alone, 1 the object and its parents, 2 the object and its children.
    int delivery;
    int root, keeper, leaf;
  };
  for (const Case c : {Case{0, 0, 3, 0}, Case{1, 3, 3, 0}, Case{2, 0, 3, 3}}) {
    SCOPED_TRACE(c.delivery);
    // Each row needs new components, since hits adds up: a second row on the same scene would find
    // 3 already there.
    Restart();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithScoreKeeper});
    Load(R"({"$type": "Ludomat.Actions.SendMessage", "delivery": )" + std::to_string(c.delivery) +
         R"(, "options": 1, "functionCall": {"FunctionName": "Hit", "ParameterType": "int", "IntParameter": 3}})");
    Frames(1);
    // Root is reached by the parents' delivery alone and Leaf by the children's alone. Each
    // expected 3 is one call with the argument 3, so a double delivery would show as 6.
    EXPECT_EQ(Keeper("Root").hits, c.root);
    EXPECT_EQ(Keeper().hits, c.keeper);
    EXPECT_EQ(Keeper("Leaf").hits, c.leaf);
  }
}

TEST_F(ScriptControlActionsTest, SendMessageWithAnUnknownKindSendsNoArgumentAndAMissingReceiverIsReportedWhenRequired) {
  Load(R"({"$type": "Ludomat.Actions.SendMessage", "functionCall": {"FunctionName": "Ping", "ParameterType": "no such kind"}},
          {"$type": "Ludomat.Actions.SendMessage", "functionCall": {"FunctionName": "Nobody"}},
          {"$type": "Ludomat.Actions.SendMessage", "options": 0, "functionCall": {"FunctionName": "Nobody"}})");
  Frames(1);
  // Ping takes no argument, so its call shows that an unrecognised kind is treated as none and
  // does not stop the message.
  EXPECT_EQ(Keeper().pings, 1);
  // Two actions send to "Nobody", but one report is expected: options 0 asks for a receiver, and
  // the action that leaves options out does not.
  EXPECT_EQ(ErrorCount("SendMessage Nobody has no receiver!"), 1);  // only where a receiver is required
}

// The repeat delay of a millisecond is far shorter than a usual frame, so the method is due again
// in each frame and a missed cancellation shows at once.
TEST_F(ScriptControlActionsTest, InvokeMethodRepeatingIsCancelledOnStateExit) {
  Load(R"({"$type": "Ludomat.Actions.InvokeMethod", "behaviour": "Ludomat.Tests.ScoreKeeper", "methodName": "Tick",
           "delay": 0, "repeating": true, "repeatDelay": 0.001, "cancelOnExit": true})");
  Frames(4);
  const int ticks = Keeper().ticks;
  EXPECT_GE(ticks, 3);
  // Checked while the state is active, so that the false after the exit proves a cancellation and
  // not an invoke that was never pending.
  EXPECT_TRUE(engine::ScriptInvokes::IsInvoking(Keeper(), "Tick"));
  HostOf("Keeper").SendEvent("LEAVE");
  Frames(3);
  EXPECT_EQ(Keeper().ticks, ticks);
  EXPECT_FALSE(engine::ScriptInvokes::IsInvoking(Keeper(), "Tick"));
}

// Each repeat is due a repeat delay after the previous due time, whatever the frame rate:
// 0.13 s repeats after a delay of 0.13 s make 9 calls in 1.25 s, also at 7 frames a second
// (where waiting anew after each call would lose a frame's part per call).
class InvokePaceTest : public ScriptControlActionsTest, public ::testing::WithParamInterface<int> {};

// Calls are due at 0.13, 0.26 and so on; the ninth at 1.17 s, the tenth at 1.30 s, which gives 9
// at 1.25 s. At 20 frames a second, counting the delay from the frame of the last call would
// stretch each wait to 0.15 s and give 8.
TEST_P(InvokePaceTest, InvokeMethodRepeatingKeepsItsPaceAtAnyFrameRate) {
  engine::Time::setCaptureFramerate(GetParam());
  Load(R"({"$type": "Ludomat.Actions.InvokeMethod", "behaviour": "Ludomat.Tests.ScoreKeeper", "methodName": "Tick",
           "delay": 0.13, "repeating": true, "repeatDelay": 0.13})");
  // Runs the entry, so the time read next is the moment from which the first delay counts.
  Frames(1);
  const double entered = engine::Time::timeAsDouble();
  bool checked = false;
  while (engine::Time::timeAsDouble() - entered < 1.25) {
    Frames(1);
    const double elapsed = engine::Time::timeAsDouble() - entered;
    // One check on the way, at the first frame from 1 s on, so that calls bunched up near the end
    // cannot pass. At exactly 1 s, 1 / 0.13 = 7.69 gives 7 calls.
    if (!checked && elapsed >= 1.0) {
      checked = true;
      // The cast cuts off the fraction; the small addend keeps a quotient that rounding left just
      // under a whole number from losing a call.
      EXPECT_EQ(Keeper().ticks, static_cast<int>(elapsed / 0.13 + 1e-6)) << "after " << elapsed << " s";
    }
  }
  EXPECT_EQ(Keeper().ticks, 9);
}

// Frame steps of about 0.017, 0.05 and 0.143 s: two shorter than the repeat delay and one longer,
// where more than one call can fall due between frames.
INSTANTIATE_TEST_SUITE_P(FrameRates, InvokePaceTest, ::testing::Values(60, 20, 7));

// The second action targets Root, so its outcome is counted on another component than the first.
// Count takes an int; a colour does not fit, and the coroutine is not started with a made-up step.
TEST_F(ScriptControlActionsTest, StartCoroutineByNameIsStoppedOnExitAndAColourArgumentStartsNothing) {
  Load(R"({"$type": "Ludomat.Actions.StartCoroutine", "behaviour": "Ludomat.Tests.ScoreKeeper", "stopOnExit": true,
           "functionCall": {"FunctionName": "Count", "ParameterType": "int", "IntParameter": 2}},
          {"$type": "Ludomat.Actions.StartCoroutine", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}},
           "behaviour": "Ludomat.Tests.ScoreKeeper", "functionCall": {"FunctionName": "Count", "ParameterType": "Color"}})");
  Frames(3);
  const int counted = Keeper().counted;
  EXPECT_GE(counted, 6);
  // Every step adds 2, so an odd number would mean that a wrong argument got through.
  EXPECT_EQ(counted % 2, 0);
  HostOf("Keeper").SendEvent("LEAVE");
  Frames(2);
  // The coroutine never ends by itself, so an unchanged count after two more frames shows that the
  // exit stopped it.
  EXPECT_EQ(Keeper().counted, counted);
  EXPECT_EQ(Keeper("Root").counted, 0);
}

// Root already has one ScoreKeeper from the scene. The added one makes two, and the exit must take
// away that one and leave the scene's own.
TEST_F(ScriptControlActionsTest, AddScriptIsRemovedOnExitAndAnUnknownScriptIsReported) {
  Load(R"({"$type": "Ludomat.Actions.AddScript", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}},
           "script": "Ludomat.Tests.ScoreKeeper", "removeOnExit": true},
          {"$type": "Ludomat.Actions.AddScript", "script": "NoSuchScript"})");
  Frames(1);
  const auto root = engine::GameObject::Find("Root");
  EXPECT_EQ(root->GetComponents<ScoreKeeper>().size(), 2u);
  // The failed add is reported among the machine's messages, not looked for as an engine error.
  // Exactly one message also shows that the first action succeeded silently.
  const auto messages = MachineMessagesOf("Keeper");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(std::string(texts::kAddScriptFailed) + "NoSuchScript"), std::string::npos);
  HostOf("Keeper").SendEvent("LEAVE");
  // Lets a frame pass before counting, so a removal that waits for the end of the frame is done
  // too.
  Frames(1);
  EXPECT_EQ(root->GetComponents<ScoreKeeper>().size(), 1u);
}

TEST_F(ScriptControlActionsTest, EnableBehaviourDisablesOnEntryAndEnablesAgainOnExit) {
  Load(R"({"$type": "Ludomat.Actions.EnableBehaviour", "behaviour": "Ludomat.Tests.ScoreKeeper", "enable": false},
          {"$type": "Ludomat.Actions.EnableBehaviour", "behaviour": "NoSuchBehaviour"})");
  Frames(1);
  EXPECT_FALSE(Keeper().enabled());
  const auto messages = MachineMessagesOf("Keeper");
  ASSERT_EQ(messages.size(), 1u);
  // The message names the object that was searched, "Keeper", rather than the behaviour that was
  // asked for.
  EXPECT_NE(messages[0].find(std::string(texts::kBehaviourMissing) + "Keeper"), std::string::npos);
  HostOf("Keeper").SendEvent("LEAVE");
  // Checked without a frame in between: SendEvent has already left the state when it returns.
  EXPECT_TRUE(Keeper().enabled());
}

TEST_F(ScriptControlActionsTest, AddComponentByNameRefusesEmptyUnknownAbstractAndNonComponentTypes) {
  // An empty action list; the adding is done directly below, without an action.
  Load("");
  auto go = engine::GameObject::Find("Root");
  // Each row fails for a reason of its own and lists a part of the text that the other rows do not
  // produce. The log is not cleared between rows, so a shared part would be counted more than
  // once.
  const struct {
    const char* name;
    const char* error;
  } cases[] = {{"", "an empty type name"},
               {"Nope.Missing", "\"Nope.Missing\" which is not a known type"},
               {"UnityEngine.MonoBehaviour", "which is an abstract type"},
               {"UnityEngine.Vector3", "which is not a Component"},
               {"UnityEngine.Transform", "which is the transform"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(engine::ComponentByName::AddComponent(*go, c.name).exists());
    EXPECT_EQ(ErrorCount(c.error), 1) << ::testing::PrintToString(EngineLog());
  }
  // A good name still works after the refusals. The two components found next are the scene's own
  // and this one, so no refused call left a ScoreKeeper behind.
  EXPECT_TRUE(engine::ComponentByName::AddComponent(*go, "Ludomat.Tests.ScoreKeeper").exists());
  EXPECT_EQ(go->GetComponents<ScoreKeeper>().size(), 2u);
}

}  // namespace
}  // namespace ludomat::testing
