// The logic and comparison actions in running machines: each family as one table of
// cases (the action as the scene file gives it, the events the machine then processed,
// the bool result), plus the change watchers, which report on the update after a change.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/core/LogicActions.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/SimpleVariables.h"
#include "engine/player/Time.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Events = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Cases are written as positional initialisers, so the order of the fields matters, and those with
// defaults stay last.
struct Case {
  // Added to the trace of a failure, since many cases run inside one test.
  const char* name;
  // The action object of the scene file. The machine's variables: bools `res` (the result)
  // and `b`, float `f`, int `i`, texts `s` ("a") and `name`, game objects `obj` (Parent)
  // and `other` (Child).
  std::string action;
  // Compared as a whole, so order and number count, and an unexpected extra event fails the case.
  Events events;
  // The result variable afterwards; none: the case does not write it (it starts true
  // and must stay true).
  std::optional<bool> result = std::nullopt;
  // An every-frame action acts on entry and again in the update of the same frame, so n frames
  // give n + 1 events: 3 frames, 4 events.
  int frames = 1;
  // The action has finished afterwards (every-frame actions have not).
  bool finishes = true;
};

class LogicActionsTest : public ActionTest {
 protected:
  // The kit modules must be installed before Load, because the scene names the test action
  // Ludomat.Tests.RecordEvents. RunCases calls this again for each case, so the installation is
  // repeated with it.
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }

  // A scene of four objects: Other (machine Watcher, in Idle), Sleeper (a disabled host
  // whose machine never started), Object (the machine under test: one state holding the
  // action), and Parent (tag Player) with its child Child.
  void Load(const std::string& action, bool resultStart) {
    // The start value goes into the scene text, so `res` holds it before the tested action first
    // runs.
    const std::string res = resultStart ? "true" : "false";
    // The recorder is action 0 and the tested action is action 1, which Tested() relies on. State
    // Test has no transitions, so an event it processes is recorded but does not leave the state,
    // and an every-frame action goes on. Variables without a Value start at their defaults. Ids
    // used by the cases: 1 the owner, 3 Parent, 4 Child, 5 the Watcher's object, 7 the sleeping
    // one.
    const std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 5, "name": "Other", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 6, "fsm":
        {"Name": "Watcher", "StartState": "Idle", "States": [
          {"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Busy"}]}, {"Name": "Busy"}]}}]},
      {"$id": 7, "name": "Sleeper", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 8, "enabled": false, "fsm":
        {"Name": "Sleepy", "StartState": "Nap", "States": [{"Name": "Nap"}]}}]},
      {"$id": 1, "name": "Object", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test",
         "Variables": {"BoolVariables": [{"Name": "res", "Value": )" + res + R"(}, {"Name": "b"}],
                       "FloatVariables": [{"Name": "f"}], "IntVariables": [{"Name": "i"}],
                       "StringVariables": [{"Name": "s", "Value": "a"}, {"Name": "name"}],
                       "GameObjectVariables": [{"Name": "obj", "Value": {"$ref": 3}}, {"Name": "other", "Value": {"$ref": 4}}]},
         "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + action + R"(]}]}}]},
      {"$id": 3, "name": "Parent", "tag": "Player"},
      {"$id": 4, "name": "Child", "parent": 3}
    ]})";
    ASSERT_FALSE(LoadScene(scene).empty());
  }

  // Runs each case in a fixture of its own by tearing down and setting up again in the loop. The
  // last SetUp leaves a fresh fixture behind for the TearDown that gtest itself calls after the
  // test.
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The result starts as the opposite of what the case expects (true when none).
      Load(c.action, !c.result.value_or(false));
      Frames(c.frames);
      EXPECT_EQ(Seen(), c.events);
      EXPECT_EQ(Result(), c.result.value_or(true));
      EXPECT_EQ(Tested().Finished, c.finishes);
      // The events and the result were read above, while the scene still existed. A new setup
      // follows so that the next case does not see this one's events.
      TearDown();
      SetUp();
    }
  }

  bool Result() { return MachineOf("Object").GetFsmBool("res")->Value; }
  // The events the machine under test processed, and the action under test.
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
  // Index 1 because Load puts the recorder in front. The reference lasts until the fixture is torn
  // down.
  FsmStateAction& Tested() { return *MachineOf("Object").GetState("Test")->GetActions().at(1); }
};

// Covers float, int, sign, enum, text and object comparisons. Where a case gives `res` as the
// result, the event and the bool must agree. Where it does not, `res` must keep its start value.
TEST_F(LogicActionsTest, Comparisons) {
  // Tolerance, with numbers: 1.0 and 1.05 differ by 0.05, within 0.1, so EQUAL; without a
  // tolerance the same pair is LESS. With -0.5 even a difference of 0 is too large, and 1.0 is
  // neither below nor above 1.0, so no event is sent. Not a number fails all three comparisons in
  // the same way. An enum is equal when both enumeration and number match, so 8 in two
  // enumerations differs. Two missing objects count as equal, but a text not given stops
  // StringContains before it sends or writes.
  RunCases({
      {"float equal within the tolerance",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": 1.0, "secondFloat": 1.05, "tolerance": 0.1,
           "equalEvent": "EQUAL", "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"EQUAL"}},
      {"float less without tolerance",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": 1.0, "secondFloat": 1.05,
           "equalEvent": "EQUAL", "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"LESS"}},
      {"float greater",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": 2.0, "secondFloat": 1.0,
           "equalEvent": "EQUAL", "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"GREATER"}},
      {"float: a negative tolerance makes equal values unequal, and neither less nor greater",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": 1.0, "secondFloat": 1.0, "tolerance": -0.5,
           "equalEvent": "EQUAL", "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {}},
      {"float: not a number sends nothing",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": "NaN", "secondFloat": 1.0, "tolerance": 1.0,
           "equalEvent": "EQUAL", "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {}},
      {"float every frame",
       R"({"$type": "Ludomat.Actions.FloatCompare", "firstFloat": 0.0, "secondFloat": 1.0, "lessThanEvent": "LESS",
           "everyFrame": true})",
       {"LESS", "LESS", "LESS", "LESS"}, std::nullopt, 3, false},
      {"int equal", R"({"$type": "Ludomat.Actions.IntCompare", "firstInt": 3, "secondInt": 3, "equalEvent": "EQUAL",
                        "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"EQUAL"}},
      {"int less", R"({"$type": "Ludomat.Actions.IntCompare", "firstInt": -4, "secondInt": 3, "equalEvent": "EQUAL",
                       "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"LESS"}},
      {"int greater", R"({"$type": "Ludomat.Actions.IntCompare", "firstInt": 4, "secondInt": 3, "equalEvent": "EQUAL",
                          "lessThanEvent": "LESS", "greaterThanEvent": "GREATER"})",
       {"GREATER"}},
      {"sign of 0 is positive", R"({"$type": "Ludomat.Actions.FloatSignTest", "floatVariable": 0.0,
                                    "isPositiveEvent": "POSITIVE", "isNegativeEvent": "NEGATIVE"})",
       {"POSITIVE"}},
      {"sign of -0 is positive", R"({"$type": "Ludomat.Actions.FloatSignTest", "floatVariable": -0.0,
                                     "isPositiveEvent": "POSITIVE", "isNegativeEvent": "NEGATIVE"})",
       {"POSITIVE"}},
      {"sign below 0", R"({"$type": "Ludomat.Actions.FloatSignTest", "floatVariable": -0.001,
                           "isPositiveEvent": "POSITIVE", "isNegativeEvent": "NEGATIVE"})",
       {"NEGATIVE"}},
      {"enum: same member of the same enumeration",
       R"({"$type": "Ludomat.Actions.EnumCompare", "enumVariable": {"EnumName": "UnityEngine.WrapMode", "IntValue": 2},
           "compareToEnum": {"EnumName": "UnityEngine.WrapMode", "IntValue": 2}, "equalEvent": "EQUAL",
           "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"EQUAL"}, true},
      {"enum: another member",
       R"({"$type": "Ludomat.Actions.EnumCompare", "enumVariable": {"EnumName": "UnityEngine.WrapMode", "IntValue": 2},
           "compareToEnum": {"EnumName": "UnityEngine.WrapMode", "IntValue": 4}, "equalEvent": "EQUAL",
           "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"NOT EQUAL"}, false},
      {"enum: the same number in another enumeration is not equal",
       R"({"$type": "Ludomat.Actions.EnumCompare", "enumVariable": {"EnumName": "UnityEngine.WrapMode", "IntValue": 8},
           "compareToEnum": {"EnumName": "Ludomat.VariableType", "IntValue": 8}, "equalEvent": "EQUAL",
           "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"NOT EQUAL"}, false},
      {"string equal", R"({"$type": "Ludomat.Actions.StringCompare", "stringVariable": "abc", "compareToString": "abc",
                           "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"EQUAL"}, true},
      {"string compare is case-sensitive",
       R"({"$type": "Ludomat.Actions.StringCompare", "stringVariable": "abc", "compareToString": "ABC",
           "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"NOT EQUAL"}, false},
      {"string contains", R"({"$type": "Ludomat.Actions.StringContains", "stringVariable": "hello",
                              "containedString": "ell", "trueEvent": "TRUE", "falseEvent": "FALSE",
                              "result": {"$var": "res"}})",
       {"TRUE"}, true},
      {"the empty text is contained", R"({"$type": "Ludomat.Actions.StringContains", "stringVariable": "hello",
                                         "containedString": "", "trueEvent": "TRUE", "falseEvent": "FALSE"})",
       {"TRUE"}},
      {"contains is case-sensitive", R"({"$type": "Ludomat.Actions.StringContains", "stringVariable": "hello",
                                         "containedString": "Ell", "trueEvent": "TRUE", "falseEvent": "FALSE",
                                         "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"contains with a text not given does nothing",
       R"({"$type": "Ludomat.Actions.StringContains", "stringVariable": {"$none": true}, "containedString": "",
           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {}},
      {"objects: the same object", R"({"$type": "Ludomat.Actions.ObjectCompare", "objectVariable": {"$ref": 3},
                                       "compareToObject": {"$ref": 3}, "equalEvent": "EQUAL",
                                       "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"EQUAL"}, true},
      {"objects: two objects", R"({"$type": "Ludomat.Actions.ObjectCompare", "objectVariable": {"$ref": 3},
                                   "compareToObject": {"$ref": 4}, "equalEvent": "EQUAL",
                                   "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"NOT EQUAL"}, false},
      {"objects: two missing objects are equal",
       R"({"$type": "Ludomat.Actions.ObjectCompare", "objectVariable": null, "compareToObject": null,
           "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL"})",
       {"EQUAL"}},
      {"game object: the owner", R"({"$type": "Ludomat.Actions.GameObjectCompare", "compareToGameObject": {"$ref": 1},
                                     "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"EQUAL"}, true},
      {"game object: another object",
       R"({"$type": "Ludomat.Actions.GameObjectCompare", "compareToGameObject": {"$var": "obj"},
           "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL", "result": {"$var": "res"}})",
       {"NOT EQUAL"}, false},
      {"game object: both missing are equal",
       R"({"$type": "Ludomat.Actions.GameObjectCompare", "gameObject": {"OwnerOption": 1, "GameObject": null},
           "compareToGameObject": null, "equalEvent": "EQUAL", "notEqualEvent": "NOT EQUAL"})",
       {"EQUAL"}},
  });
}

TEST_F(LogicActionsTest, BoolTests) {
  // The three list actions take the same fields, so the type name and the list vary here along
  // with the every-frame flag. `bools` is raw JSON and may hold an entry that is not given.
  const auto list = [](const char* type, const char* bools, bool everyFrame = false) {
    return std::string(R"({"$type": "Ludomat.Actions.)") + type + R"(", "bools": )" + bools +
           R"(, "event": "YES", "result": {"$var": "res"}, "everyFrame": )" + (everyFrame ? "true" : "false") + "}";
  };
  // A failed test and an empty list both send no event, and `res` tells them apart: it starts true
  // in both, a failed test writes false, and an empty list leaves it true. The every-frame
  // BoolTest uses `res` as its input; having no expected result, it starts at true, hence TRUE
  // four times in 3 frames.
  RunCases({
      {"all true", list("BoolAllTrue", "[true, true]"), {"YES"}, true},
      {"all true: a false entry", list("BoolAllTrue", "[true, false]"), {}, false},
      {"all true: an empty list does nothing", list("BoolAllTrue", "[]"), {}},
      {"any true", list("BoolAnyTrue", "[false, true, true]"), {"YES"}, true},
      {"any true: all false", list("BoolAnyTrue", "[false, false]"), {}, false},
      {"any true: an empty list does nothing", list("BoolAnyTrue", "[]"), {}},
      {"none true", list("BoolNoneTrue", "[false, false]"), {"YES"}, true},
      {"none true: a true entry", list("BoolNoneTrue", "[false, true]"), {}, false},
      {"none true: an empty list does nothing", list("BoolNoneTrue", "[]"), {}},
      {"a bool not given reads false", list("BoolNoneTrue", R"([{"$none": true}])"), {"YES"}, true},
      {"all true every frame", list("BoolAllTrue", "[true]", true), {"YES", "YES", "YES"}, true, 2, false},
      {"bool test true", R"({"$type": "Ludomat.Actions.BoolTest", "boolVariable": true, "isTrueEvent": "TRUE",
                             "isFalseEvent": "FALSE"})",
       {"TRUE"}},
      {"bool test false", R"({"$type": "Ludomat.Actions.BoolTest", "boolVariable": false, "isTrueEvent": "TRUE",
                              "isFalseEvent": "FALSE"})",
       {"FALSE"}},
      {"bool test every frame", R"({"$type": "Ludomat.Actions.BoolTest", "boolVariable": {"$var": "res"},
                                    "isTrueEvent": "TRUE", "isFalseEvent": "FALSE", "everyFrame": true})",
       {"TRUE", "TRUE", "TRUE", "TRUE"}, std::nullopt, 3, false},
  });
}

// `obj` is Parent, tagged Player and holding one child; `other` is that child. A case that leaves
// out `gameObject` tests the owner, which has no children.
TEST_F(LogicActionsTest, GameObjectTests) {
  // A missing object is treated differently by each action. The tag comparison and the child test
  // with a missing parent send FALSE and write false. The children test sends nothing and leaves
  // `res` alone. The null test reports NULL and writes true, since a missing object is its answer
  // and not an obstacle.
  RunCases({
      {"tag matches", R"({"$type": "Ludomat.Actions.GameObjectCompareTag", "gameObject": {"$var": "obj"},
                          "tag": "Player", "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"TRUE"}, true},
      {"tag differs (the default tag)",
       R"({"$type": "Ludomat.Actions.GameObjectCompareTag", "gameObject": {"$var": "obj"},
           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"tag of a missing object", R"({"$type": "Ludomat.Actions.GameObjectCompareTag", "gameObject": null,
                                      "tag": "Untagged", "trueEvent": "TRUE", "falseEvent": "FALSE",
                                      "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"has children", R"({"$type": "Ludomat.Actions.GameObjectHasChildren",
                           "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
                           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"TRUE"}, true},
      {"has no children", R"({"$type": "Ludomat.Actions.GameObjectHasChildren",
                              "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"children of a missing object: nothing",
       R"({"$type": "Ludomat.Actions.GameObjectHasChildren", "gameObject": {"OwnerOption": 1, "GameObject": null},
           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {}},
      {"child of its parent", R"({"$type": "Ludomat.Actions.GameObjectIsChildOf",
                                  "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "other"}},
                                  "parent": {"$var": "obj"}, "trueEvent": "TRUE", "falseEvent": "FALSE",
                                  "result": {"$var": "res"}})",
       {"TRUE"}, true},
      {"a parent is not its child's child",
       R"({"$type": "Ludomat.Actions.GameObjectIsChildOf", "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "parent": {"$var": "other"}, "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"no object is a child of a missing parent",
       R"({"$type": "Ludomat.Actions.GameObjectIsChildOf", "parent": null, "trueEvent": "TRUE",
           "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"is null", R"({"$type": "Ludomat.Actions.GameObjectIsNull", "gameObject": null, "isNullEvent": "NULL",
                      "isNotNullEvent": "NOT NULL", "result": {"$var": "res"}})",
       {"NULL"}, true},
      {"is not null", R"({"$type": "Ludomat.Actions.GameObjectIsNull", "gameObject": {"$var": "obj"},
                          "isNullEvent": "NULL", "isNotNullEvent": "NOT NULL", "result": {"$var": "res"}})",
       {"NOT NULL"}, false},
  });
}

TEST_F(LogicActionsTest, Switches) {
  // Gives two events in each case, so the position of the matching threshold can be read from the
  // event's name.
  const auto floats = [](const char* value, const char* thresholds) {
    return std::string(R"({"$type": "Ludomat.Actions.FloatSwitch", "floatVariable": )") + value +
           R"(, "lessThan": )" + thresholds + R"(, "events": ["FIRST", "SECOND"]})";
  };
  // A switch sends the event at the index of its first match and then stops: 5 against [20, 10] is
  // below both and sends FIRST. Thresholds are exclusive, so 20 against [10, 20] matches nothing.
  // A match at an index beyond the events list, as 5 in [3, 5] with one event, sends nothing.
  // Sleeper has no active state, so its state name is empty and matches "" or a case not given.
  // StringSwitch is different: a text not given does not match an empty case.
  RunCases({
      {"float below the first threshold", floats("5", "[10, 20]"), {"FIRST"}},
      {"float below the second threshold", floats("15", "[10, 20]"), {"SECOND"}},
      {"float at the last threshold: nothing", floats("20", "[10, 20]"), {}},
      {"float: the first match wins", floats("5", "[20, 10]"), {"FIRST"}},
      {"int: the first of two equal cases", R"({"$type": "Ludomat.Actions.IntSwitch", "intVariable": 3,
                                               "compareTo": [3, 3], "events": ["FIRST", "SECOND"]})",
       {"FIRST"}},
      {"int: no case", R"({"$type": "Ludomat.Actions.IntSwitch", "intVariable": 4, "compareTo": [3, 5],
                           "events": ["FIRST", "SECOND"]})",
       {}},
      {"int: a matching case without an event", R"({"$type": "Ludomat.Actions.IntSwitch", "intVariable": 5,
                                                   "compareTo": [3, 5], "events": ["FIRST"]})",
       {}},
      {"string", R"({"$type": "Ludomat.Actions.StringSwitch", "stringVariable": "b", "compareTo": ["a", "b"],
                     "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"string cases are exact", R"({"$type": "Ludomat.Actions.StringSwitch", "stringVariable": "B",
                                     "compareTo": ["a", "b"], "events": ["FIRST", "SECOND"]})",
       {}},
      {"string not given: nothing", R"({"$type": "Ludomat.Actions.StringSwitch", "stringVariable": {"$none": true},
                                        "compareTo": [""], "events": ["FIRST"]})",
       {}},
      {"enum", R"({"$type": "Ludomat.Actions.EnumSwitch",
                   "enumVariable": {"EnumName": "UnityEngine.WrapMode", "IntValue": 2},
                   "compareTo": [{"EnumName": "UnityEngine.WrapMode", "IntValue": 1},
                                 {"EnumName": "UnityEngine.WrapMode", "IntValue": 2}],
                   "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"enum of another enumeration matches no case",
       R"({"$type": "Ludomat.Actions.EnumSwitch", "enumVariable": {"EnumName": "Ludomat.VariableType", "IntValue": 2},
           "compareTo": [{"EnumName": "UnityEngine.WrapMode", "IntValue": 2}], "events": ["FIRST"]})",
       {}},
      {"tag", R"({"$type": "Ludomat.Actions.GameObjectTagSwitch", "gameObject": {"$var": "obj"},
                  "tags": ["Respawn", "Player"], "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"machine state", R"({"$type": "Ludomat.Actions.FsmStateSwitch", "gameObject": {"$ref": 5},
                            "stateNames": ["Busy", "Idle"], "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"a machine without an active state matches the empty name",
       R"({"$type": "Ludomat.Actions.FsmStateSwitch", "gameObject": {"$ref": 7}, "fsmName": "Sleepy",
           "stateNames": ["Nap", ""], "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"a case naming no variable reads as the empty name",
       R"({"$type": "Ludomat.Actions.FsmStateSwitch", "gameObject": {"$ref": 7}, "fsmName": "Sleepy",
           "stateNames": ["Nap", {"$none": true}], "events": ["FIRST", "SECOND"]})",
       {"SECOND"}},
      {"machine state test", R"({"$type": "Ludomat.Actions.FsmStateTest", "gameObject": {"$ref": 5},
                                 "fsmName": "Watcher", "stateName": "Idle", "trueEvent": "TRUE",
                                 "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"TRUE"}, true},
      {"machine state test, another state",
       R"({"$type": "Ludomat.Actions.FsmStateTest", "gameObject": {"$ref": 5}, "stateName": "Busy",
           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {"FALSE"}, false},
      {"machine state of a missing object: nothing",
       R"({"$type": "Ludomat.Actions.FsmStateTest", "gameObject": null, "stateName": "",
           "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "res"}})",
       {}},
      {"switch every frame", R"({"$type": "Ludomat.Actions.IntSwitch", "intVariable": 1, "compareTo": [1],
                                 "events": ["ONE"], "everyFrame": true})",
       {"ONE", "ONE", "ONE"}, std::nullopt, 2, false},
  });
}

// Checks the field values of actions that no scene has filled in. The two switches differ: an enum
// switch starts with empty lists, a float switch with one threshold and one event.
TEST_F(LogicActionsTest, SwitchDefaults) {
  actions::EnumSwitch enumSwitch;
  enumSwitch.Reset();
  EXPECT_TRUE(enumSwitch.compareTo.empty());
  EXPECT_TRUE(enumSwitch.events.empty());
  actions::FloatSwitch floatSwitch;
  floatSwitch.Reset();
  // An assertion that ends the test, because the threshold is read by index below.
  ASSERT_EQ(floatSwitch.lessThan.size(), 1u);
  EXPECT_EQ(floatSwitch.events.size(), 1u);
  EXPECT_EQ(floatSwitch.lessThan[0]->Value, 0.0f);
  // No Reset call here: the tag must already be "Untagged" after construction.
  actions::GameObjectCompareTag compareTag;
  EXPECT_EQ(compareTag.tag->Value, "Untagged");
}

// Visibility is the renderer's; an object without one does nothing, with the base's
// warning.
TEST_F(LogicActionsTest, GameObjectIsVisibleReadsTheRenderer) {
  const std::string action = R"({"$type": "Ludomat.Actions.GameObjectIsVisible",
      "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "obj"}}, "trueEvent": "VISIBLE",
      "falseEvent": "HIDDEN", "result": {"$var": "res"}, "everyFrame": true})";
  // `res` starts true, so the check below would notice if the action wrote false for an object
  // without a renderer.
  Load(action, true);
  Frames(1);
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Result());
  // The warning is logged by the machine that owns the action, not by the object that lacks the
  // renderer.
  const Texts warnings = MachineMessagesOf("Object");
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("Renderer"), std::string::npos) << warnings[0];

  // Clears the first scene's events and warnings, as the checks below expect an exact list of
  // events and no messages.
  TearDown();
  SetUp();
  Load(action, true);
  // Has to be added before the first frame: the state is entered in that frame, and without a
  // renderer the action would log its warning.
  const auto renderer = engine::GameObject::Find("Parent")->AddComponent<engine::Renderer>();
  Frames(1);
  renderer->SetSeenByCamera(true);
  Frames(1);
  // HIDDEN on entry and in the update of the first frame, then VISIBLE in the second frame, once
  // the renderer has been marked as seen.
  EXPECT_EQ(Seen(), (Events{"HIDDEN", "HIDDEN", "VISIBLE"}));
  EXPECT_TRUE(Result());
  EXPECT_TRUE(MachineMessagesOf("Object").empty());
}

// A machine-state test keeps the host it found for as long as the game object stays the
// same: a later change of the machine name is not noticed.
TEST_F(LogicActionsTest, MachineStateTestsFollowTheOtherMachineAndKeepTheirHost) {
  // The machine name comes from the variable `name`, so the test can change it while the action
  // runs.
  Load(R"({"$type": "Ludomat.Actions.FsmStateTest", "gameObject": {"$ref": 5}, "fsmName": {"$var": "name"},
           "stateName": "Busy", "trueEvent": "TRUE", "falseEvent": "FALSE", "everyFrame": true})",
       false);
  // Set before the first frame, as the host is looked up when the action first runs.
  MachineOf("Object").GetFsmString("name")->Value = "Watcher";
  Frames(1);
  // Moves Watcher from Idle to Busy between two frames, so the next update must see the new state.
  HostOf("Other").SendEvent("GO");
  MachineOf("Object").GetFsmString("name")->Value = "Nobody";
  Frames(1);
  // FALSE on entry and in the first update, while Watcher is in Idle. The TRUE can only come from
  // Watcher's machine, so the action still uses its host although the name now says "Nobody".
  EXPECT_EQ(Seen(), (Events{"FALSE", "FALSE", "TRUE"}));
  // No second lookup, so no warning for the name that matches nothing.
  for (const std::string& line : EngineLog()) EXPECT_EQ(line.find("[Warning]"), std::string::npos) << line;
}

// ---- change watchers ---------------------------------------------------------------------

struct WatchCase {
  // Shown in the trace when a case fails.
  const char* name;
  std::string action;
  // Called between two frames with the machine under test, after the watcher has taken its entry
  // value.
  std::function<void(Fsm&)> change;
  // Events after the change, over three frames.
  Events events;
  // The value of `res` after the last of the three frames. It is therefore false for a watcher
  // that reported its change in the first frame and found none afterwards.
  bool result;
};

// Two kinds of watcher are compared. The bool, text and object ones measure against the value at
// entry, so they report in each update for as long as the value differs. The float and int ones
// take over the new value after a report, so they report a change once.
TEST_F(LogicActionsTest, ChangeWatchersReportOnTheUpdateAfterAChange) {
  // Float, traced: the variable goes from 0 to 1, the first update sends CHANGED, and the next two
  // compare 1 with 1, so `res` ends at false. Not a number never equals itself, so the same
  // watcher sends in all three updates and `res` stays true. The text case changes "a" to no text
  // at all, which also counts as a difference. The object case leaves the variable alone and
  // destroys what it refers to.
  const std::vector<WatchCase> cases = {
      {"bool: every update while it differs from its entry value",
       R"({"$type": "Ludomat.Actions.BoolChanged", "boolVariable": {"$var": "b"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { fsm.GetFsmBool("b")->Value = true; }, {"CHANGED", "CHANGED", "CHANGED"}, true},
      {"float: once per change",
       R"({"$type": "Ludomat.Actions.FloatChanged", "floatVariable": {"$var": "f"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { fsm.GetFsmFloat("f")->Value = 1.0f; }, {"CHANGED"}, false},
      {"float: not a number differs every time",
       R"({"$type": "Ludomat.Actions.FloatChanged", "floatVariable": {"$var": "f"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { fsm.GetFsmFloat("f")->Value = std::nanf(""); }, {"CHANGED", "CHANGED", "CHANGED"}, true},
      {"int: once per change",
       R"({"$type": "Ludomat.Actions.IntChanged", "intVariable": {"$var": "i"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { fsm.GetFsmInt("i")->Value = 7; }, {"CHANGED"}, false},
      {"string: every update while it differs",
       R"({"$type": "Ludomat.Actions.StringChanged", "stringVariable": {"$var": "s"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { fsm.GetFsmString("s")->Value = std::nullopt; }, {"CHANGED", "CHANGED", "CHANGED"}, true},
      {"game object: destroyed since entry",
       R"({"$type": "Ludomat.Actions.GameObjectChanged", "gameObject": {"$var": "obj"}, "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       [](Fsm& fsm) { engine::Object::DestroyImmediate(fsm.GetFsmGameObject("obj")->Value); },
       {"CHANGED", "CHANGED", "CHANGED"}, true},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.action, false);
    Fsm& fsm = MachineOf("Object");
    // Covers entry and two updates without a change; a watcher that reported its starting value
    // would fail here.
    Frames(2);
    EXPECT_TRUE(Seen().empty());
    c.change(fsm);
    // Read after the change and before the next frame runs. The first event must carry this
    // number, so a report that came one frame late would fail.
    const int changedAt = engine::Time::frameCount();
    Frames(3);
    const std::vector<RecordedEvent> events = RecordEvents::Recorded();
    EXPECT_EQ(Seen(), c.events);
    // Keeps front() from being called on an empty list when a watcher sent nothing; the comparison
    // above has already failed in that case.
    if (!events.empty()) {
      EXPECT_EQ(events.front().frame, changedAt);
    }
    // `fsm` belongs to the scene loaded in this pass, so it must not be used after the TearDown
    // below.
    EXPECT_EQ(fsm.GetFsmBool("res")->Value, c.result);
    EXPECT_FALSE(Tested().Finished);  // watchers never finish
    TearDown();
    SetUp();
  }
}

// The watched text is a constant, so it cannot differ from its entry value. `res` starts true and
// must still be true after three frames. The float and int watchers act differently: they write
// false in an update without a change.
TEST_F(LogicActionsTest, StringChangedNeverClearsTheResult) {
  Load(R"({"$type": "Ludomat.Actions.StringChanged", "stringVariable": "same", "changedEvent": "CHANGED",
           "result": {"$var": "res"}})",
       true);
  Frames(3);
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Result());
}

// With no variable to watch, the action finishes instead of waiting for a change, so it does not
// keep its state from completing.
TEST_F(LogicActionsTest, AWatcherOfAVariableNotGivenFinishes) {
  // No result is given either; the absence of events and the finished flag are all there is to
  // check.
  Load(R"({"$type": "Ludomat.Actions.IntChanged", "intVariable": {"$none": true}, "changedEvent": "CHANGED"})", false);
  Frames(2);
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Tested().Finished);
}

// The variable still refers to the object after it is destroyed, and the test for null must treat
// that reference as missing.
TEST_F(LogicActionsTest, IsNullSeesADestroyedObject) {
  Load(R"({"$type": "Ludomat.Actions.GameObjectIsNull", "gameObject": {"$var": "obj"}, "isNullEvent": "NULL",
           "isNotNullEvent": "NOT NULL", "everyFrame": true})",
       false);
  // Gives two events, one on entry and one in the first update.
  Frames(1);
  // Destroyed at the end of the next frame.
  engine::Object::Destroy(engine::GameObject::Find("Parent"));
  // The first of these frames still finds the object, because Destroy takes effect at its end. The
  // second one reports NULL.
  Frames(2);
  // Three times NOT NULL: entry, the first update, and the frame in which the object is about to
  // go. DestroyImmediate, as the watcher cases use it, has no such extra frame.
  EXPECT_EQ(Seen(), (Events{"NOT NULL", "NOT NULL", "NOT NULL", "NULL"}));
}

}  // namespace
}  // namespace ludomat::testing
