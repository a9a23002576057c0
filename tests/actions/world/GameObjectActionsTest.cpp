// The game-object actions in running machines, against one small world: a machine on
// Brain (tagged Enemy, so the owner is a candidate of the searches), a hierarchy Root >
// {A > A1, B}, two tagged objects Near and Far, and a spawn point turned 90 degrees.
// Simple actions run as a table of cases (action, then what the world or the variables
// show); the actions with state between calls (the child walk, the activation revert)
// run as their own machines.

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// One row of a table: an action as JSON, the frames to run and a check on the outcome. The check
// gets the fixture as an argument because a lambda in the table is no member of it; the class is
// declared in place, as its definition comes later and itself uses Case.
struct Case {
  const char* name;
  std::string action;
  // Checks the world after the frames ran.
  std::function<void(class GameObjectActionsTest&)> check;
  // One frame is enough for actions that do their work on entry; the delayed destruction asks for
  // 20.
  int frames = 1;
};

// Each Load builds the whole world anew around the given action, so a check can rely on the
// starting values of objects and variables. The helpers and the two names taken over from the base
// are public because the check lambdas call them from outside the class.
class GameObjectActionsTest : public ActionTest {
 public:
  using ActionTest::EngineLog;
  using ActionTest::MachineMessagesOf;
  // The machine under test holds the action in its only state; variables: game objects
  // `obj` (Root), `found`, `spawn` (Spawn), `tpl` (Near); float `dist`; int `count`,
  // `index`; text `text`; object `comp`.
  void Load(const std::string& action) {
    // `action` is spliced in as raw JSON and may hold several actions parted by commas, which run
    // in that order. Measured from Brain at the origin, Near is 2 away, A, A1 and B are 5 away
    // through their parent Root, and Far is 10. Five objects are tagged Enemy: Brain, A, A1, Near
    // and Far. `obj` starts filled, so a test can tell a store that was cleared from one that was
    // left alone.
    const std::string scene = R"({"$type": "Scene", "name": "World", "tags": ["Enemy"], "objects": [
      {"$id": 1, "name": "Brain", "tag": "Enemy", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test",
         "Variables": {"GameObjectVariables": [{"Name": "obj", "Value": {"$ref": 3}}, {"Name": "found"},
                                               {"Name": "spawn", "Value": {"$ref": 9}}, {"Name": "tpl", "Value": {"$ref": 7}}],
                       "FloatVariables": [{"Name": "dist"}], "IntVariables": [{"Name": "count"}, {"Name": "index"}],
                       "StringVariables": [{"Name": "text"}], "ObjectVariables": [{"Name": "comp"}],
                       "BoolVariables": [{"Name": "has"}]},
         "States": [{"Name": "Test", "Actions": [)" + action + R"(]}]}}]},
      {"$id": 3, "name": "Root", "tag": "Player", "position": [0, 5, 0]},
      {"$id": 4, "name": "A", "parent": 3, "tag": "Enemy", "layer": 4},
      {"$id": 5, "name": "A1", "parent": 4, "tag": "Enemy"},
      {"$id": 6, "name": "B", "parent": 3},
      {"$id": 7, "name": "Near", "tag": "Enemy", "position": [2, 0, 0]},
      {"$id": 8, "name": "Far", "tag": "Enemy", "position": [10, 0, 0]},
      {"$id": 9, "name": "Spawn", "position": [0, 0, 5], "euler": [0, 90, 0]}
    ]})";
    // Google Test allows a fatal check only in a function returning void; on failure it leaves
    // Load, not the calling test.
    ASSERT_FALSE(LoadScene(scene).empty());
  }

  // The check runs before Restart because it looks at live objects. Each case gets a new world, so
  // renamed, retagged or destroyed objects do not reach the next one, and a fatal failure inside a
  // check ends that lambda only, with the remaining cases still run.
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Load(c.action);
      Frames(c.frames);
      c.check(*this);
      Restart();
    }
  }

  Fsm& Machine() { return MachineOf("Brain"); }
  Ref<GameObject> Var(const char* name) { return Machine().GetFsmGameObject(name)->Value; }
  // Gives an empty reference a readable name, so a check can expect "(none)" and a failure prints
  // what was found.
  std::string VarName(const char* name) {
    const Ref<GameObject> go = Var(name);
    return go.exists() ? go->name() : std::string("(none)");
  }
  // The result is an empty reference if nothing has the name, which is how the checks notice a
  // destroyed object.
  static Ref<GameObject> Object(const char* name) { return GameObject::Find(name); }
};

// FindClosest leaves out the machine's owner, not the object it measures from: seen from Far, Far
// itself wins at distance 0. The failing searches write to `obj`, which holds Root, so "(none)"
// shows that they cleared it. GetChild tries A before going down to A1, and its default tag is a
// real condition that the tagged A1 does not meet; only an empty tag lifts it. GetChildNum turns
// index 5 with two children into 5 mod 2 = 1, which is B.
TEST_F(GameObjectActionsTest, FindingObjects) {
  RunCases({
      {"FindClosest among the tagged skips the owner",
       R"({"$type": "Ludomat.Actions.FindClosest", "withTag": "Enemy", "storeObject": {"$var": "found"},
           "storeDistance": {"$var": "dist"}})",
       [](GameObjectActionsTest& t) {
         // Brain itself is at distance 0 and would win if it were not skipped; Near at 2 then
         // beats A and A1 at 5.
         EXPECT_EQ(t.VarName("found"), "Near");
         EXPECT_FLOAT_EQ(t.Machine().GetFsmFloat("dist")->Value, 2.0f);
       }},
      {"FindClosest from another target still skips the owner",
       R"({"$type": "Ludomat.Actions.FindClosest", "target": {"OwnerOption": 1, "GameObject": {"$ref": 8}},
           "withTag": "Enemy", "storeObject": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "Far"); }},
      {"FindClosest with the default tag searches every object",
       R"({"$type": "Ludomat.Actions.FindClosest", "ignoreOwner": false, "storeObject": {"$var": "found"},
           "storeDistance": {"$var": "dist"}})",
       [](GameObjectActionsTest& t) {
         // With the owner allowed, nothing can be nearer than Brain is to itself.
         EXPECT_EQ(t.VarName("found"), "Brain");
         EXPECT_FLOAT_EQ(t.Machine().GetFsmFloat("dist")->Value, 0.0f);
       }},
      {"FindClosest without candidates stores nothing and infinity",
       R"({"$type": "Ludomat.Actions.FindClosest", "withTag": "Respawn", "storeObject": {"$var": "obj"},
           "storeDistance": {"$var": "dist"}})",
       [](GameObjectActionsTest& t) {
         // `obj` held Root before, so the empty result was written by the action.
         EXPECT_EQ(t.VarName("obj"), "(none)");
         EXPECT_EQ(t.Machine().GetFsmFloat("dist")->Value, std::numeric_limits<float>::infinity());
       }},
      {"FindGameObject by tag alone gives the engine's first",
       R"({"$type": "Ludomat.Actions.FindGameObject", "withTag": "Enemy", "store": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "Brain"); }},
      {"FindGameObject by name and tag",
       R"({"$type": "Ludomat.Actions.FindGameObject", "objectName": "Far", "withTag": "Enemy", "store": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "Far"); }},
      {"FindGameObject with a name no tagged object has",
       R"({"$type": "Ludomat.Actions.FindGameObject", "objectName": "Root", "withTag": "Enemy", "store": {"$var": "obj"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("obj"), "(none)"); }},
      {"FindGameObject by path",
       R"({"$type": "Ludomat.Actions.FindGameObject", "objectName": "Root/A/A1", "store": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "A1"); }},
      {"GetChild by tag, depth first",
       R"({"$type": "Ludomat.Actions.GetChild", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "withTag": "Enemy", "storeResult": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "A"); }},
      {"GetChild by name with the default tag needs the default tag",
       R"({"$type": "Ludomat.Actions.GetChild", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "childName": "A1", "storeResult": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "(none)"); }},
      {"GetChild by name with an empty tag",
       R"({"$type": "Ludomat.Actions.GetChild", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "childName": "A1", "withTag": "", "storeResult": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "A1"); }},
      {"FindChild by path",
       R"({"$type": "Ludomat.Actions.FindChild", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "childName": "A/A1", "storeResult": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "A1"); }},
      {"GetChildNum takes the index modulo the child count",
       R"({"$type": "Ludomat.Actions.GetChildNum", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "childIndex": 5, "store": {"$var": "found"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("found"), "B"); }},
      {"GetRoot of a grandchild, GetParent of a root",
       R"({"$type": "Ludomat.Actions.GetRoot", "target": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
           "storeRoot": {"$var": "found"}},
          {"$type": "Ludomat.Actions.GetParent", "storeResult": {"$var": "obj"}})",
       [](GameObjectActionsTest& t) {
         // Two steps up, from A1 over A to Root.
         EXPECT_EQ(t.VarName("found"), "Root");
         // GetParent names no target and so takes the owner, Brain, which has no parent; the store
         // is cleared.
         EXPECT_EQ(t.VarName("obj"), "(none)");
       }},
      {"GetTagCount counts active tagged objects",
       R"({"$type": "Ludomat.Actions.GetTagCount", "tag": "Enemy", "storeResult": {"$var": "count"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.Machine().GetFsmInt("count")->Value, 5); }},
      {"GetChildCount, GetLayer, GetName, GetTag",
       R"({"$type": "Ludomat.Actions.GetChildCount", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "storeResult": {"$var": "count"}},
          {"$type": "Ludomat.Actions.GetLayer", "gameObject": {"$ref": 4}, "storeResult": {"$var": "index"}},
          {"$type": "Ludomat.Actions.GetName", "gameObject": {"$var": "tpl"}, "storeName": {"$var": "text"}},
          {"$type": "Ludomat.Actions.GetTag", "gameObject": {"$var": "obj"}, "storeResult": {"$var": "text"}})",
       [](GameObjectActionsTest& t) {
         // Direct children only: A and B, without A1 below A.
         EXPECT_EQ(t.Machine().GetFsmInt("count")->Value, 2);
         EXPECT_EQ(t.Machine().GetFsmInt("index")->Value, 4);
         // GetName and GetTag share this variable; GetTag runs second, so its result is the one
         // left.
         EXPECT_EQ(t.Machine().GetFsmString("text")->Value, "Player");
       }},
  });
}

// The cases cover creating, destroying, reparenting, tagging and adding components. CreateObject
// without a template leaves its store alone, unlike the searches, which clear theirs: `obj` is
// still Root.
TEST_F(GameObjectActionsTest, ChangingObjects) {
  RunCases({
      {"CreateObject at a turned spawn point adds the offset in world axes and takes its rotation",
       R"({"$type": "Ludomat.Actions.CreateObject", "templateObject": {"$var": "tpl"}, "spawnPoint": {"$var": "spawn"},
           "position": [1, 0, 0], "storeObject": {"$var": "found"}})",
       [](GameObjectActionsTest& t) {
         const Ref<GameObject> made = t.Var("found");
         // Fatal, because the lines below go through the reference.
         ASSERT_TRUE(made.exists());
         EXPECT_EQ(made->name(), "Near(Clone)");
         // Spawn at (0, 0, 5) plus the offset (1, 0, 0). Had the offset turned with the spawn
         // point's 90 degrees, the copy would be at (0, 0, 4).
         EXPECT_LT((made->transformPtr()->position() - Vector3(1, 0, 5)).magnitude(), 1e-5f);
         EXPECT_NEAR(made->transformPtr()->eulerAngles().y, 90.0f, 1e-3f);
       }},
      {"CreateObject with a rotation ignores the spawn point's",
       R"({"$type": "Ludomat.Actions.CreateObject", "templateObject": {"$var": "tpl"}, "spawnPoint": {"$var": "spawn"},
           "rotation": [0, 0, 45], "storeObject": {"$var": "found"}})",
       [](GameObjectActionsTest& t) {
         // The 90 degrees of Spawn are replaced, not added to: the y angle has to be 0.
         EXPECT_LT((t.Var("found")->transformPtr()->eulerAngles() - Vector3(0, 0, 45)).magnitude(), 1e-3f);
       }},
      {"CreateObject without a template creates nothing and leaves the store",
       R"({"$type": "Ludomat.Actions.CreateObject", "spawnPoint": {"$var": "spawn"}, "storeObject": {"$var": "obj"}})",
       [](GameObjectActionsTest& t) { EXPECT_EQ(t.VarName("obj"), "Root"); }},
      {"CreateEmptyObject without a template",
       R"({"$type": "Ludomat.Actions.CreateEmptyObject", "position": [3, 4, 5], "storeObject": {"$var": "found"}})",
       [](GameObjectActionsTest& t) {
         EXPECT_EQ(t.VarName("found"), "GameObject");
         // With no spawn point the given position is the world position.
         EXPECT_LT((t.Var("found")->transformPtr()->position() - Vector3(3, 4, 5)).magnitude(), 1e-6f);
       }},
      {"DestroyObject with detach children: gone at the end of the frame, its children stay as roots",
       R"({"$type": "Ludomat.Actions.DestroyObject", "gameObject": {"$var": "obj"}, "detachChildren": true})",
       [](GameObjectActionsTest& t) {
         // The one frame of the case has ended, so the destruction has been carried out.
         EXPECT_TRUE(t.Object("Root") == nullptr);
         // Destroying a parent takes its children along; A survives only because it was detached
         // first.
         ASSERT_TRUE(t.Object("A").exists());
         EXPECT_TRUE(t.Object("A")->transformPtr()->parentPtr() == nullptr);
         // Only the tie to Root is cut, and A1 lives on with A.
         EXPECT_TRUE(t.Object("A1").exists());
       }},
      {"DestroyObject with a delay waits for it",
       R"({"$type": "Ludomat.Actions.DestroyObject", "gameObject": {"$var": "tpl"}, "delay": 1.0})",
       [](GameObjectActionsTest& t) { EXPECT_TRUE(t.Object("Near").exists()); }, 20},
      {"DestroySelf takes the owner",
       R"({"$type": "Ludomat.Actions.DestroySelf"})",
       [](GameObjectActionsTest& t) { EXPECT_TRUE(t.Object("Brain") == nullptr); }},
      {"SetParent with resets keeps nothing of the old local pose",
       R"({"$type": "Ludomat.Actions.SetParent", "target": {"OwnerOption": 1, "GameObject": {"$var": "tpl"}},
           "parent": {"$var": "spawn"}, "resetLocalPosition": true, "resetLocalRotation": true})",
       [](GameObjectActionsTest& t) {
         const auto& near = *t.Object("Near")->transformPtr();
         EXPECT_EQ(near.parentPtr(), t.Object("Spawn")->transformPtr());
         // Near had stood at (2, 0, 0); with its local position reset it lies exactly on its new
         // parent.
         EXPECT_LT((near.position() - Vector3(0, 0, 5)).magnitude(), 1e-5f);
       }},
      {"DetachChildren",
       R"({"$type": "Ludomat.Actions.DetachChildren", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}}})",
       [](GameObjectActionsTest& t) {
         EXPECT_EQ(t.Object("Root")->transformPtr()->childCount(), 0);
         // A has no offset of its own and stood at (0, 5, 0) through Root. Detaching keeps the
         // place in the world, so it does not fall back to the origin.
         EXPECT_LT((t.Object("A")->transformPtr()->position() - Vector3(0, 5, 0)).magnitude(), 1e-5f);
       }},
      {"SetTagsOnChildren without a filter: direct children only",
       R"({"$type": "Ludomat.Actions.SetTagsOnChildren", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "tag": "Finish"})",
       [](GameObjectActionsTest& t) {
         EXPECT_EQ(t.Object("A")->tag(), "Finish");
         EXPECT_EQ(t.Object("B")->tag(), "Finish");
         // A1 is a grandchild of the target and keeps its tag.
         EXPECT_EQ(t.Object("A1")->tag(), "Enemy");
         EXPECT_EQ(t.Object("Root")->tag(), "Player");
       }},
      {"SetTagsOnChildren with a component filter: the target and every level",
       R"({"$type": "Ludomat.Actions.SetTagsOnChildren", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "tag": "Finish", "filterByComponent": "Transform"})",
       [](GameObjectActionsTest& t) {
         // A Transform sits on each game object, so this filter matches the whole tree. Unlike the
         // unfiltered form it takes in the target and goes below the direct children.
         for (const char* name : {"Root", "A", "A1", "B"}) EXPECT_EQ(t.Object(name)->tag(), "Finish") << name;
       }},
      {"SetTagsOnChildren with a filter naming no type warns and tags nothing",
       R"({"$type": "Ludomat.Actions.SetTagsOnChildren", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "tag": "Finish", "filterByComponent": "NoSuchThing"})",
       [](GameObjectActionsTest& t) {
         EXPECT_EQ(t.Object("A")->tag(), "Enemy");
         // This warning goes to the engine's log; the component actions further down report to the
         // machine's own log.
         EXPECT_EQ(t.EngineLog().back(), "[Warning] Unknown component type to filter by: NoSuchThing");
       }},
      {"SetName, SetTag, SetLayer, SetGameObject",
       R"({"$type": "Ludomat.Actions.SetName", "target": {"OwnerOption": 1, "GameObject": {"$var": "tpl"}}, "name": "Close"},
          {"$type": "Ludomat.Actions.SetTag", "target": {"OwnerOption": 1, "GameObject": {"$var": "tpl"}}, "tag": "Finish"},
          {"$type": "Ludomat.Actions.SetLayer", "target": {"OwnerOption": 1, "GameObject": {"$var": "tpl"}}, "layer": 2},
          {"$type": "Ludomat.Actions.SetGameObject", "gameObjectVariable": {"$var": "found"}, "gameObject": {"$var": "tpl"}})",
       [](GameObjectActionsTest& t) {
         // Taken from the variable, since the object is no longer called Near.
         const Ref<GameObject> near = t.Var("tpl");
         EXPECT_EQ(near->name(), "Close");
         EXPECT_EQ(near->tag(), "Finish");
         EXPECT_EQ(near->layer(), 2);
         // Both variables refer to the same object, not to a copy.
         EXPECT_EQ(t.Var("found"), near);
       }},
      {"AddComponent stores the new component; an unknown type is an error in the machine log",
       R"({"$type": "Ludomat.Actions.AddComponent", "componentTypeName": "BoxCollider", "storeComponent": {"$var": "comp"}},
          {"$type": "Ludomat.Actions.AddComponent", "componentTypeName": "NoSuchThing"})",
       [](GameObjectActionsTest& t) {
         EXPECT_TRUE(t.Machine().GetFsmObject("comp")->Value.exists());
         // The first action has already succeeded, so the last message belongs to the second one,
         // and it starts with the action's name.
         EXPECT_EQ(t.MachineMessagesOf("Brain").back(), "AddComponent: Can't add component of type: NoSuchThing");
       }},
      {"HasComponent finds the host; DestroyComponent of a missing type is an error in the machine log",
       R"({"$type": "Ludomat.Actions.HasComponent", "componentTypeName": "LudomatFSM", "storeResult": {"$var": "has"}},
          {"$type": "Ludomat.Actions.DestroyComponent", "target": {"OwnerOption": 1, "GameObject": {"$var": "tpl"}},
           "componentTypeName": "BoxCollider"})",
       [](GameObjectActionsTest& t) {
         // No target is given, so the owner is asked, and Brain carries the machine's own
         // component.
         EXPECT_TRUE(t.Machine().GetFsmBool("has")->Value);
         // Near was loaded without a BoxCollider.
         EXPECT_EQ(t.MachineMessagesOf("Brain").back(), "DestroyComponent: No component to destroy of type: BoxCollider");
       }},
  });
}

// Weights and tags are tested apart: fixed weights leave a single possible outcome, while the tag
// search is drawn many times to see its whole range.
TEST_F(GameObjectActionsTest, RandomPicksFollowTheWeightsAndTheTag) {
  for (const char* weights : {"[0, 0, 1]", "[0, 0, 0]"}) {
    SCOPED_TRACE(weights);
    Load(std::string(R"({"$type": "Ludomat.Actions.SelectRandomGameObject",
        "gameObjects": [{"$ref": 3}, {"$ref": 7}, {"$ref": 8}], "weights": )") + weights +
         R"(, "storeGameObject": {"$var": "found"}})");
    Frames(1);
    // With the whole weight on the third entry only Far can be picked; with a weight sum of 0
    // nothing is, and `found` stays empty. The text is wrapped in std::string so that contents are
    // compared and not pointers.
    EXPECT_EQ(VarName("found"), std::string(weights) == "[0, 0, 1]" ? "Far" : "(none)");
    Restart();
  }
  // Every tagged object turns up, and nothing else.
  std::vector<std::string> seen;
  // With even odds, one of the five objects would be missing from 40 draws with a chance of about
  // 0.8^40, or 0.013 percent, and the fixed seeds make the draws repeatable.
  for (int seed = 0; seed < 40; ++seed) {
    // Seeded before the frame in which the actions draw.
    engine::Random::InitState(seed);
    Load(R"({"$type": "Ludomat.Actions.GetRandomObject", "withTag": "Enemy", "storeResult": {"$var": "found"}},
           {"$type": "Ludomat.Actions.GetRandomChild", "target": {"OwnerOption": 1, "GameObject": {"$ref": 6}},
            "storeResult": {"$var": "obj"}})");
    Frames(1);
    seen.push_back(VarName("found"));
    EXPECT_EQ(VarName("obj"), "Root");  // B has no children: the store stays
    Restart();
  }
  // The two loops check both directions: none of the five is missing, then no other name has
  // slipped in.
  for (const char* name : {"Brain", "A", "A1", "Near", "Far"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
  for (const auto& name : seen) EXPECT_TRUE(name == "Brain" || name == "A" || name == "A1" || name == "Near" || name == "Far");
}

// A walk over Root's children: Walk stores the next child and loops through Mark (which
// renames it) back to Walk until the finished event; a second walk starts from the first
// child again.
TEST_F(GameObjectActionsTest, GetNextChildDeliversOneChildPerEntryThenFinishedAndStartsOver) {
  // The walk lives in the action, not in a variable: GetNextChild keeps its place while the
  // machine leaves Walk and comes back. Mark has no event of its own; FINISHED is sent when its
  // only action is done and leads back to Walk.
  ASSERT_FALSE(LoadScene(R"({"$type": "Scene", "name": "Walk", "objects": [
    {"$id": 1, "name": "Walker", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
      {"Name": "Walker", "StartState": "Walk", "Events": ["LOOP", "DONE"],
       "Variables": {"GameObjectVariables": [{"Name": "child"}], "IntVariables": [{"Name": "walks"}]},
       "States": [
         {"Name": "Walk", "Transitions": [{"FsmEvent": "LOOP", "ToState": "Mark"}, {"FsmEvent": "DONE", "ToState": "End"}],
          "Actions": [{"$type": "Ludomat.Actions.GetNextChild", "target": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
                       "storeNextChild": {"$var": "child"}, "loopEvent": "LOOP", "finishedEvent": "DONE"}]},
         {"Name": "Mark", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Walk"}],
          "Actions": [{"$type": "Ludomat.Actions.SetName", "target": {"OwnerOption": 1, "GameObject": {"$var": "child"}},
                       "name": "seen"}]},
         {"Name": "End"}]}}]},
    {"$id": 3, "name": "Root"},
    {"$id": 4, "name": "first", "parent": 3},
    {"$id": 5, "name": "second", "parent": 3}]})")
                   .empty());
  Frames(10);
  // Two children make two rounds of LOOP and FINISHED; the third entry finds no child left and
  // sends DONE.
  EXPECT_EQ(EventNamesOf("Walker"), (std::vector<std::string>{"LOOP", "FINISHED", "LOOP", "FINISHED", "DONE"}));
  EXPECT_EQ(ActiveState("Walker"), "End");
  const auto& root = *GameObject::Find("Root")->transformPtr();
  // Both children carry the new name, so each was delivered once and none was skipped.
  EXPECT_EQ(root.GetChild(0)->name(), "seen");
  EXPECT_EQ(root.GetChild(1)->name(), "seen");
  // Back in Walk, the walk starts again from the first child and runs the same way.
  MachineOf("Walker").SetState("Walk");
  Frames(10);
  // The log goes on from the first walk: five entries from before and the same five again.
  EXPECT_EQ(EventNamesOf("Walker"), (std::vector<std::string>{"LOOP", "FINISHED", "LOOP", "FINISHED", "DONE", "LOOP",
                                                              "FINISHED", "LOOP", "FINISHED", "DONE"}));
}

// Deactivating Root recursively turns off every object below it one by one; leaving the
// state reverts the last activated object with the values current at exit.
TEST_F(GameObjectActionsTest, RecursiveActivationIsRevertedOnExit) {
  // No way out of the state is defined, so the exit has to be forced by stopping the machine.
  Load(R"({"$type": "Ludomat.Actions.ActivateGameObject", "target": {"OwnerOption": 1, "GameObject": {"$var": "obj"}},
           "activate": false, "resetOnExit": true})");
  Frames(1);
  // Held here so that the checks after the stop can reach the tree through its transform without
  // asking the machine.
  const Ref<GameObject> root = Var("obj");
  EXPECT_FALSE(root->activeSelf());
  // activeSelf is an object's own flag. Turning off Root alone would leave it set on the children,
  // so this and the next check prove that they were switched one by one.
  EXPECT_FALSE(root->transformPtr()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(root->transformPtr()->Find("A/A1")->gameObject()->activeSelf());
  Machine().Stop();  // exits the state
  EXPECT_TRUE(root->activeSelf());
  // An object is active in the hierarchy only if it and its ancestors are, so this one check
  // covers A1, A and Root.
  EXPECT_TRUE(root->transformPtr()->Find("A/A1")->gameObject()->activeInHierarchy());
  EXPECT_TRUE(root->transformPtr()->Find("B")->gameObject()->activeSelf());
}

// Components added or found with remove on exit go when the state exits.
TEST_F(GameObjectActionsTest, RemoveOnExitDestroysTheAddedComponent) {
  // Without a target the component goes to the owner.
  Load(R"({"$type": "Ludomat.Actions.AddComponent", "componentTypeName": "BoxCollider", "removeOnExit": true})");
  Frames(1);
  const Ref<GameObject> brain = Object("Brain");
  // Brain is loaded without a collider, so finding one here proves the action added it; the later
  // check then stands for a removal.
  EXPECT_TRUE(brain->GetComponent<engine::BoxCollider>().exists());
  Machine().Stop();
  // Destruction takes effect at the end of a frame, so one has to run after the exit before the
  // component is gone.
  Frames(1);
  EXPECT_FALSE(brain->GetComponent<engine::BoxCollider>().exists());
}

}  // namespace
}  // namespace ludomat::testing
