// The cross-machine variable actions between running machines: one parameterised test
// reads and writes another machine's variable of every typed kind, with the global
// fallback; then the arrays, the any-kind actions and the re-lookup policies.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/ActionTexts.h"
#include "actions/core/FsmVariableActions.h"
#include "actions/foundation/HostLookupCache.h"
#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/Array.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "hosting/LudomatFSM.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

// A resources folder for the test's globals asset.
class WithResources : public ActionTest {
 protected:
  // The base fixture comes first, then a new folder under the system's temp directory becomes the
  // resources root. The random number in its name keeps two runs on one machine from sharing a
  // globals file.
  void SetUp() override {
    ActionTest::SetUp();
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-fsmvars-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    engine::Resources::setRoot(folder_.string());
  }
  // The base teardown runs before the folder is deleted, so the resources root still exists on
  // disk while it works.
  void TearDown() override {
    ActionTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // `variables` is the JSON object from list name to variables, pasted in as it is. The stream is
  // a temporary that closes at the end of the statement, so the file is complete on disk when the
  // function returns. Call this before loading the scene, so that the globals are there when the
  // actions look for them.
  void Globals(const std::string& variables) {
    std::ofstream(folder_ / "LudomatGlobals.json") << R"({"$type": "Ludomat.LudomatGlobals", "Variables": )"
                                                   << variables << "}";
  }
  std::filesystem::path folder_;
};

// (Values refer to objects other than the machines' own: a machine variable that holds its
// own host would keep it alive.)
// One typed kind: the action suffix, the variable-set list, four distinct values (the
// reader's start, B's value, the writer's value, the global's value) and whether the set
// action writes only into the machine's own variables.
struct Kind {
  // Label and code at once: "Int" gives the action types GetFsmInt and SetFsmInt, and it also
  // becomes the name of the test.
  const char* name;
  // The same key is used in both machines and in the globals file.
  const char* list;
  // This and the next three values are raw JSON, so a text carries its own quotes and an object is
  // a `$ref` to an id of the test's scene.
  const char* start;
  const char* other;
  const char* written;
  const char* global;
  // When true, setting a name the other machine lacks leaves the global as it was and logs one
  // message. When false, the global is written and nothing is logged.
  bool ownSetOnly;
};

// gtest prints a parameter through this operator; without it a failure would show the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const Kind& k) { return os << k.name; }

// Builds one entry of a variable list. An enum needs its enumeration's name beside the number, so
// Var("x", "3", Enum kind) gives an entry with EnumName and IntValue 3, where the other kinds have
// a plain Value.
std::string Var(const char* name, const char* value, const Kind& k) {
  // The conversion to std::string makes this a comparison of text; two `const char*` would compare
  // addresses.
  if (std::string(k.name) == "Enum")
    return std::string(R"({"Name": ")") + name + R"(", "EnumName": "Ludomat.VariableType", "IntValue": )" + value + "}";
  return std::string(R"({"Name": ")") + name + R"(", "Value": )" + value + "}";
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ActionTest.
class FsmVariableKindsTest : public WithResources, public ::testing::WithParamInterface<Kind> {};

// A reads B's x and the global g, and writes both. B lacks g.
TEST_P(FsmVariableKindsTest, AReadsAndWritesBsVariableAndTheGlobalOneByName) {
  const Kind& k = GetParam();
  const std::string list = k.list;
  // `gCopy` is named by no action, so it keeps the global's first value and serves as the
  // reference for `g` later on.
  Globals("{\"" + list + "\": [" + Var("g", k.global, k) + ", " + Var("gCopy", k.global, k) + "]}");
  // Shared by the get and the set action: OwnerOption 1 with a `$ref` to id 3 selects B's game
  // object instead of the action's owner. The text leaves the action's brace open, and the scene
  // text below adds the remaining fields.
  const std::string target = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}}, "fsmName": "B")";
  const std::string get = std::string(R"({"$type": "Ludomat.Actions.GetFsm)") + k.name + R"(", )" + target;
  const std::string set = std::string(R"({"$type": "Ludomat.Actions.SetFsm)") + k.name + R"(", )" + target;
  // The order of the four actions matters. Each get stands before the set of the same name; the
  // other way round, the get would read back `mine2` and prove nothing about the value that was
  // there. `mine2` and `xCopy` are not written by any action and act as references.
  const std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [
    {"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
      {"Name": "A", "StartState": "Work", "Variables": {")" + list + R"(": [)" +
                            Var("mine", k.start, k) + ", " + Var("mine2", k.written, k) + ", " +
                            Var("fromGlobal", k.start, k) + R"(]},
       "States": [{"Name": "Work", "Actions": [
         )" + get + R"(, "variableName": "x", "storeValue": {"$var": "mine"}},
         )" + set + R"(, "variableName": "x", "setValue": {"$var": "mine2"}},
         )" + get + R"(, "variableName": "g", "storeValue": {"$var": "fromGlobal"}},
         )" + set + R"(, "variableName": "g", "setValue": {"$var": "mine2"}}]}]}}]},
    {"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm":
      {"Name": "B", "StartState": "Idle", "Variables": {")" + list + R"(": [)" +
                            Var("x", k.other, k) + ", " + Var("xCopy", k.other, k) + R"(]},
       "States": [{"Name": "Idle"}]}}]},
    {"$id": 5, "name": "Thing", "components": [{"$type": "UnityEngine.BoxCollider", "$id": 6},
                                               {"$type": "UnityEngine.SphereCollider", "$id": 7}]},
    {"$id": 8, "name": "Other thing"}]})";
  ASSERT_FALSE(LoadScene(scene).empty());
  // The start state is entered in the first frame and its actions are run once there, so one frame
  // covers all four.
  Frames(1);

  const FsmVariableSet& a = *MachineOf("A").Variables;
  const FsmVariableSet& b = *MachineOf("B").Variables;
  const FsmVariableSet& globals = *FsmVariableSet::GetGlobalVariables();
  // Looks in the given set alone, with no fallback to the globals, and needs the name to exist
  // since the result is dereferenced. Comparing raw values of two variables of one kind spares the
  // test a typed C++ value per kind.
  const auto value = [](const FsmVariableSet& set, const char* name) { return set.FindOwnVariable(name)->RawValue(); };
  EXPECT_EQ(value(a, "mine"), value(b, "xCopy")) << "read B's variable";
  EXPECT_EQ(value(b, "x"), value(a, "mine2")) << "wrote B's variable";
  EXPECT_EQ(value(a, "fromGlobal"), value(globals, "gCopy")) << "B lacks it: the global one is read";
  // The write to `g` must not have added a variable to B.
  EXPECT_FALSE(b.FindOwnVariable("g"));
  const auto messages = MachineMessagesOf("A");
  if (k.ownSetOnly) {
    EXPECT_EQ(value(globals, "g"), value(globals, "gCopy")) << "only B's own variables are written";
    // Exactly one message, from the set of `g`. The get of `g` finds the global and logs nothing.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::string(texts::kFsmVariableMissing) + "g"), std::string::npos);
  } else {
    EXPECT_EQ(value(globals, "g"), value(a, "mine2")) << "B lacks it: the global one is written";
    EXPECT_TRUE(messages.empty());
  }
}

// Bool, traced: `mine` goes from false to B's true, B's `x` then takes false from `mine2`,
// `fromGlobal` becomes true, and the global `g` stays true because the set is limited to B's own
// variables. Material, Object and Texture use the two colliders as their references. The object
// kinds give null for the global, which goes into a separate file that holds none of the scene's
// ids.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FsmVariableKindsTest,
    ::testing::Values(Kind{"Bool", "BoolVariables", "false", "true", "false", "true", true},
                      Kind{"Color", "ColorVariables", "[0, 0, 0, 1]", "[1, 0, 0, 1]", "[0, 1, 0, 1]", "[0, 0, 1, 1]", false},
                      Kind{"Enum", "EnumVariables", "0", "3", "5", "7", false},
                      Kind{"Float", "FloatVariables", "0", "1.5", "2.5", "3.5", false},
                      Kind{"GameObject", "GameObjectVariables", "null", R"({"$ref": 5})", R"({"$ref": 8})", R"(null)",
                           true},
                      Kind{"Int", "IntVariables", "0", "1", "2", "3", false},
                      Kind{"Material", "MaterialVariables", "null", R"({"$ref": 6})", R"({"$ref": 7})", "null", false},
                      Kind{"Object", "ObjectVariables", "null", R"({"$ref": 7})", R"({"$ref": 6})", "null", false},
                      Kind{"Quaternion", "QuaternionVariables", "[0, 0, 0, 1]", "[1, 0, 0, 0]", "[0, 1, 0, 0]",
                           "[0, 0, 1, 0]", false},
                      Kind{"Rect", "RectVariables", "[0, 0, 0, 0]", "[1, 2, 3, 4]", "[5, 6, 7, 8]", "[9, 9, 9, 9]", false},
                      Kind{"String", "StringVariables", R"("")", R"("b")", R"("written")", R"("global")", false},
                      Kind{"Texture", "TextureVariables", "null", R"({"$ref": 6})", R"({"$ref": 7})", "null", true},
                      Kind{"Vector2", "Vector2Variables", "[0, 0]", "[1, 2]", "[3, 4]", "[5, 6]", false},
                      Kind{"Vector3", "Vector3Variables", "[0, 0, 0]", "[1, 2, 3]", "[4, 5, 6]", "[7, 8, 9]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- arrays, any kind, policies -----------------------------------------------------------

class FsmVariableActionsTest : public WithResources {
 protected:
  // A (whose machine is given) and B (Idle; int array "list" [1, 2, 3], float "f" 4, int
  // "n" 5) and C (another host, machine "B" too, f 40).
  void Load(const std::string& aFsm) {
    const std::string other = R"({"Name": "B", "StartState": "Idle",
        "Variables": {"ArrayVariables": [{"Name": "list", "ElementType": 1, "intValues": [1, 2, 3]}],
                      "FloatVariables": [{"Name": "f", "Value": %F%}], "IntVariables": [{"Name": "n", "Value": 5}]},
        "States": [{"Name": "Idle"}]})";
    // Works on a copy of the template and replaces the three characters of the %F% mark, so B and
    // C differ in `f` alone.
    const auto with = [&](const char* f) {
      std::string text = other;
      text.replace(text.find("%F%"), 3, f);
      return text;
    };
    // `aFsm` is pasted in as A's whole machine object. Tests refer to the game objects by id: A is
    // 1, B is 3, C is 5. A failed assertion here leaves this helper but not the calling test.
    ASSERT_FALSE(LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "A", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": )" + aFsm + R"(}]},
      {"$id": 3, "name": "B", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": )" + with("4") + R"(}]},
      {"$id": 5, "name": "C", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 6, "fsm": )" + with("40") + R"(}]}]})")
                     .empty());
  }
  // Gives the live array of the running machine, so a Set through it is seen by whoever shares the
  // items. The name must exist.
  FsmArray& Array(const char* object, const char* name) { return *MachineOf(object).Variables->FindFsmArray(name); }
  template <class T>
  T& ActionAt(std::size_t i, const char* state = "Work") {
    // A wrong index or a wrong action type throws here, so a test fails at once instead of reading
    // another action's fields.
    return dynamic_cast<T&>(*MachineOf("A").GetState(state)->GetActions().at(i));
  }
};

// `item` starts at -1, which no element of `list` equals, so a successful read shows. `who` starts
// at B, and tests repoint it to make an action change its object.
const char* const kAVariables = R"("Variables": {
    "ArrayVariables": [{"Name": "mine", "ElementType": 1}, {"Name": "floats", "ElementType": 0}],
    "IntVariables": [{"Name": "item", "Value": -1}, {"Name": "n", "Value": 0}],
    "FloatVariables": [{"Name": "f", "Value": 0}],
    "GameObjectVariables": [{"Name": "who", "Value": {"$ref": 3}}]})";

TEST_F(FsmVariableActionsTest, ArraysAreSharedWithoutCopyAndCopiedWithIt) {
  Load(std::string(R"({"Name": "A", "StartState": "Work", )") + kAVariables + R"(, "States": [
    {"Name": "Work", "Transitions": [{"FsmEvent": "COPY", "ToState": "Copy"}], "Actions": [
      {"$type": "Ludomat.Actions.GetFsmArray", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "storeValue": {"$var": "mine"}, "copyValues": false}]},
    {"Name": "Copy", "Actions": [
      {"$type": "Ludomat.Actions.GetFsmArray", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "storeValue": {"$var": "mine"}, "copyValues": true},
      {"$type": "Ludomat.Actions.GetFsmArray", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "storeValue": {"$var": "floats"}}]}]})");
  // Enters Work, where the get without copy makes `mine` use B's items.
  Frames(1);
  ASSERT_EQ(Array("A", "mine").Length(), 3);
  Array("B", "list").Set(0, engine::rt::Box(std::int32_t{10}));
  EXPECT_EQ(Array("A", "mine").Get(0), engine::rt::Box(std::int32_t{10})) << "one item array";

  // The state change and Copy's actions are complete when this call returns: there is no frame
  // between it and the next write to B.
  HostOf("A").SendEvent("COPY");
  // The copy was taken as [10, 2, 3]. B's list now becomes [10, 20, 3], and A must still read 2 at
  // index 1; with shared items it would read 20.
  Array("B", "list").Set(1, engine::rt::Box(std::int32_t{20}));
  EXPECT_EQ(Array("A", "mine").Get(1), engine::rt::Box(std::int32_t{2})) << "a copy of the items";
  // Element kinds that differ: an error, the store is left as it was.
  EXPECT_EQ(Array("A", "floats").Length(), 0);
  const auto messages = MachineMessagesOf("A");
  // The two gets into `mine` log nothing, so the single message belongs to the get into `floats`.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(std::string(texts::kFsmArrayTypeLead) + "Int and Float"), std::string::npos);
}

// Work writes 7 at index 1 and reads it back. Neither action names FINISHED: that event follows
// from both being done and leads to Far, where index -1 sends OUT.
TEST_F(FsmVariableActionsTest, ArrayItemsAreReadAndWrittenAndAnIndexOutsideSendsItsEvent) {
  Load(std::string(R"({"Name": "A", "StartState": "Work", )") + kAVariables + R"(, "States": [
    {"Name": "Work", "Transitions": [{"FsmEvent": "OUT", "ToState": "Out"}, {"FsmEvent": "FINISHED", "ToState": "Far"}],
     "Actions": [
      {"$type": "Ludomat.Actions.SetFsmArrayItem", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "index": 1, "value": {"Type": 1, "intValue": 7}},
      {"$type": "Ludomat.Actions.GetFsmArrayItem", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "index": 1, "storeValue": {"Type": 1, "VariableName": "item", "UseVariable": true}}]},
    {"Name": "Far", "Transitions": [{"FsmEvent": "OUT", "ToState": "Out"}], "Actions": [
      {"$type": "Ludomat.Actions.GetFsmArrayItem", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "variableName": "list", "index": -1, "everyFrame": true, "indexOutOfRange": "OUT",
       "storeValue": {"Type": 1, "VariableName": "item", "UseVariable": true}}]},
    {"Name": "Out"}]})");
  Frames(1);
  // B's list is now [1, 7, 3], and `item` went from -1 to 7.
  EXPECT_EQ(MachineOf("A").GetFsmInt("item")->Value, 7);
  Frames(2);
  EXPECT_EQ(ActiveState("A"), "Out") << "index -1: the out-of-range event";
  // The action is still reachable through its state after the machine has left Far.
  EXPECT_TRUE(ActionAt<actions::GetFsmArrayItem>(0, "Far").Finished) << "and the end, every frame or not";
}

TEST_F(FsmVariableActionsTest, AnObjectWithoutAMachineSendsTheArrayActionsEvent) {
  Load(std::string(R"({"Name": "A", "StartState": "Work", )") + kAVariables + R"(, "States": [
    {"Name": "Work", "Transitions": [{"FsmEvent": "NO_FSM", "ToState": "Missing"}], "Actions": [
      {"$type": "Ludomat.Actions.GetFsmArray", "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "who"}},
       "variableName": "list", "storeValue": {"$var": "mine"}, "fsmNotFound": "NO_FSM"}]},
    {"Name": "Missing"}]})");
  engine::GameObject::Find("B")->GetComponent<LudomatFSM>()->setEnabled(false);
  // Must happen between loading and the first frame, because the action resolves `who` when the
  // state is entered. The new object has no components added, so there is no machine to find.
  MachineOf("A").GetFsmGameObject("who")->Value = engine::GameObject::Create("Bare");
  Frames(1);
  EXPECT_EQ(ActiveState("A"), "Missing");
}

// The order of the actions decides the values: A takes B's `f` while it is still 4, and the set to
// 9 comes after that. Of the four, the set is the one marked everyFrame, so it is the one that
// reacts when `who` changes later.
TEST_F(FsmVariableActionsTest, AnyKindMovesByNameAndSetFsmVariableFollowsItsObject) {
  Load(std::string(R"({"Name": "A", "StartState": "Work", )") + kAVariables + R"(, "States": [
    {"Name": "Work", "Actions": [
      {"$type": "Ludomat.Actions.GetFsmVariables", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "getVariables": [{"Type": 0, "VariableName": "f", "UseVariable": true},
                        {"Type": 1, "VariableName": "n", "UseVariable": true}]},
      {"$type": "Ludomat.Actions.GetFsmVariable", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
       "storeValue": {"Type": 1, "UseVariable": true}},
      {"$type": "Ludomat.Actions.SetFsmVariable", "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "who"}},
       "variableName": "f", "setValue": {"Type": 0, "floatValue": 9}, "everyFrame": true},
      {"$type": "Ludomat.Actions.SetAllFsmGameObject"}]}]})");
  Frames(1);
  // 4 and not 9: the get ran once, ahead of the set, and did not run again.
  EXPECT_EQ(MachineOf("A").GetFsmFloat("f")->Value, 4.0f);
  EXPECT_EQ(MachineOf("A").GetFsmInt("n")->Value, 5);
  EXPECT_EQ(MachineOf("B").GetFsmFloat("f")->Value, 9.0f);
  EXPECT_TRUE(ActionAt<actions::SetAllFsmGameObject>(3).Finished);
  // SetFsmVariable pointed at C next writes C's variable.
  MachineOf("C").GetFsmFloat("f")->Value = 40.0f;
  // B goes back to 4 so that a further write to the old object would show as 9.
  MachineOf("B").GetFsmFloat("f")->Value = 4.0f;
  MachineOf("A").GetFsmGameObject("who")->Value = engine::GameObject::Find("C");
  Frames(1);
  EXPECT_EQ(MachineOf("C").GetFsmFloat("f")->Value, 9.0f);
  EXPECT_EQ(MachineOf("B").GetFsmFloat("f")->Value, 4.0f);
}

// The re-lookup policies, each against the same steps: the first call, the same object
// and name, a new machine name, a new object, and (after a miss) the same again.
TEST_F(FsmVariableActionsTest, EachPolicyLooksAgainOnlyWhenItSays) {
  // A just idles here; the caches are called directly, with no action in between.
  Load(R"({"Name": "A", "StartState": "Idle", "States": [{"Name": "Idle"}]})");
  const auto b = engine::GameObject::Find("B");
  const auto c = engine::GameObject::Find("C");
  // Has no machine, so looking here is the miss that separates the last two policies.
  const auto bare = engine::GameObject::Create("Bare");
  using P = actions::HostLookupCache::Policy;
  struct Step {
    engine::Ref<engine::GameObject> object;
    const char* name;
  };
  // Both B and C hold a machine named "B", so "other" matches neither.
  const std::vector<Step> steps = {{b, "B"}, {b, "B"}, {b, "other"}, {c, "other"}, {bare, "B"}, {bare, "B"}};
  // Running totals after each step. Object ignores the name, so step three adds nothing.
  // ObjectAndName looks again there, but remembers the miss on `bare` and stays at 4.
  // ObjectAndNameUntilFound repeats a failed lookup, which takes the last step from 4 to 5.
  const std::vector<std::pair<P, std::vector<int>>> expected = {
      {P::Object, {1, 1, 1, 2, 3, 3}},
      {P::ObjectAndName, {1, 1, 2, 3, 4, 4}},
      {P::ObjectAndNameUntilFound, {1, 1, 2, 3, 4, 5}},
  };
  for (const auto& [policy, lookups] : expected) {
    // A new cache for each policy, so the count starts at zero and no host is carried over.
    actions::HostLookupCache cache(policy);
    std::vector<int> seen;
    for (const Step& step : steps) {
      cache.Find(step.object, step.name);
      seen.push_back(cache.Lookups());
    }
    EXPECT_EQ(seen, lookups) << static_cast<int>(policy);
  }
  // The typed get action follows the object only: a new machine name keeps C's host.
  actions::HostLookupCache get(P::Object);
  EXPECT_EQ(get.Find(c, "B"), &HostOf("C"));
  // "Nobody" matches no machine, yet the object is unchanged, so the host found before is returned
  // without a look at the name.
  EXPECT_EQ(get.Find(c, "Nobody"), &HostOf("C"));
  EXPECT_EQ(get.Find(b, "B"), &HostOf("B"));
}

TEST_F(FsmVariableActionsTest, TheTypedGetKeepsTheMachineFoundFirstUntilTheObjectChanges) {
  Load(std::string(R"({"Name": "A", "StartState": "Work", )") + kAVariables + R"(, "States": [
    {"Name": "Work", "Actions": [
      {"$type": "Ludomat.Actions.GetFsmFloat", "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "who"}},
       "fsmName": "B", "variableName": "f", "storeValue": {"$var": "f"}, "everyFrame": true}]}]})");
  Frames(1);
  EXPECT_EQ(MachineOf("A").GetFsmFloat("f")->Value, 4.0f);
  // Changes the running action's name field. B's `f` then becomes 6, and reading 6 shows that the
  // action still follows B's machine.
  ActionAt<actions::GetFsmFloat>(0).fsmName = std::string("Other");
  MachineOf("B").GetFsmFloat("f")->Value = 6.0f;
  Frames(1);
  EXPECT_EQ(MachineOf("A").GetFsmFloat("f")->Value, 6.0f);
  MachineOf("A").GetFsmGameObject("who")->Value = engine::GameObject::Find("C");
  Frames(1);
  // The new object forces a lookup while the name is still "Other". C's machine is named "B", and
  // its value 40 is read all the same.
  EXPECT_EQ(MachineOf("A").GetFsmFloat("f")->Value, 40.0f);
}

}  // namespace
}  // namespace ludomat::testing
