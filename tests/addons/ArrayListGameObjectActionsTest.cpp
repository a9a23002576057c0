// The game-object actions of the array list: closest and farthest (the later of equal
// distances wins; origin from an object, a vector or both), line of sight through the
// physics world with layer masks, the largest machine float (values at or below zero and
// items without a machine), contains by name and tag, find by tag, activate with the
// reset on exit.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;

// Runs array list actions inside a small scene written as JSON text, then checks what they left in
// the machine's variables, its active state or the proxy's list. Run loads the scene and plays
// frames, and Picked and Index read the variables afterwards. A test with several scenes calls
// Restart before loading each one. Obj and Scorer produce the JSON of further objects, which the
// tests join with commas and list again by id as the proxy's items, so an item's index comes from
// that second list.
class ArrayListGameObjectActionsTest : public CollectionTest {
 protected:
  // "Store" (id 1) carries the proxy, whose list holds the objects with the given ids, and
  // the machine: state "Run" with the actions, "Done" on FINISHED; variables go (object),
  // i (int, -1), ok (bool). `objects` are further scene objects (ids from 10 on).
  void Run(const std::string& items, const std::string& objects, const std::string& actions, int frames = 1) {
    // Ids 1 to 3 are taken here, so further objects must stay clear of them. A comma goes before
    // `objects` only when there are some; a caller joins several with its own commas and adds none
    // at either end.
    LoadScene(R"({"$type": "Scene", "name": "Main", "tags": ["Enemy"], "objects": [
        {"$id": 1, "name": "Store", "components": [
          {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "prefillKind": "GameObject",
           "prefillGameObjects": [)" +
              items + R"(]},
          {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run",
            "Variables": {"GameObjectVariables": [{"Name": "go"}], "IntVariables": [{"Name": "i", "Value": -1}],
                          "BoolVariables": [{"Name": "ok"}]},
            "Events": ["IN", "OUT"],
            "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                       {"FsmEvent": "IN", "ToState": "In"},
                                                       {"FsmEvent": "OUT", "ToState": "Out"}],
                        "Actions": [)" +
              actions + R"(]}, {"Name": "Done"}, {"Name": "In"}, {"Name": "Out"}]}}]})" +
              (objects.empty() ? std::string() : ", " + objects) + "]}");
    Frames(frames);
  }
  // The machine is looked up anew on each call, so the readers below follow whichever scene was
  // loaded last.
  FsmVariableSet& Vars() { return *MachineOf("Store").Variables; }
  std::string Picked() {
    const auto go = Vars().GetFsmGameObject("go")->Value;
    return go.exists() ? go->name() : "<none>";
  }
  // The variable starts at -1, so a result of -1 alone does not tell an untouched variable from
  // one that was set to -1.
  int Index() { return Vars().GetFsmInt("i")->Value; }
};

// An object with an id, a name and a position, and optional components.
std::string Obj(int id, const std::string& name, const std::string& position, const std::string& extra = {}) {
  // The arguments are pasted in as they are: `position` is a JSON array and `extra` is one or more
  // JSON members without a leading comma. Obj(13, "Origin", "[0, 0, 10]") gives {"$id": 13,
  // "name": "Origin", "position": [0, 0, 10]}.
  return R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "position": )" + position +
         (extra.empty() ? std::string() : ", " + extra) + "}";
}

// Squared distances from the world origin are 25 for A and 9 for both B and C, which makes the
// tie.
const std::string kThree = Obj(10, "A", "[5, 0, 0]") + ", " + Obj(11, "B", "[0, 3, 0]") + ", " +
                           Obj(12, "C", "[0, 0, 3]") + ", " + Obj(13, "Origin", "[0, 0, 10]");
// This order gives A index 0, B index 1 and C index 2. Origin is left out, since it only serves as
// a starting point.
const std::string kThreeItems = R"({"$ref": 10}, {"$ref": 11}, {"$ref": 12})";

// Without an origin field the distances are 25, 9 and 9, and C wins over B as the later one. From
// the vector [5, 0, 1] they are 1, 35 and 29, so A is closest. With both fields the vector is
// added to the object's position: [0, 0, 10] + [0, 3, -10] = [0, 3, 0], which is exactly where B
// stands.
TEST_F(ArrayListGameObjectActionsTest, ClosestAndFarthestWithTiesGoingToTheLaterItem) {
  struct Row {
    std::string name, action, fields, picked;
    int index;
  };
  // Starts with a comma because it is appended to a row's fields. With repetition off the action
  // can finish, which the check for "Done" relies on.
  const std::string result = R"(, "everyFrame": false)";
  const std::vector<Row> rows = {
      {"closest of 25, 9, 9", "ArrayListGetClosestGameObject",
       R"("closestGameObject": {"$var": "go"}, "closestIndex": {"$var": "i"})", "C", 2},
      {"farthest", "ArrayListGetFarthestGameObject",
       R"("farthestGameObject": {"$var": "go"}, "farthestIndex": {"$var": "i"})", "A", 0},
      {"from a vector only", "ArrayListGetClosestGameObject",
       R"("orDistanceFromVector3": [5, 0, 1], "closestGameObject": {"$var": "go"}, "closestIndex": {"$var": "i"})",
       "A", 0},
      {"from an object plus the vector", "ArrayListGetClosestGameObject",
       R"("distanceFrom": {"$ref": 13}, "orDistanceFromVector3": [0, 3, -10],
          "closestGameObject": {"$var": "go"}, "closestIndex": {"$var": "i"})",
       "B", 1},
  };
  for (const Row& row : rows) {
    Restart();
    Run(kThreeItems, kThree, Act(row.action, row.fields + result));
    EXPECT_EQ(Picked(), row.picked) << row.name;
    EXPECT_EQ(Index(), row.index) << row.name;
    EXPECT_EQ(ActiveState("Store"), "Done") << row.name;
  }

  // A list holding nothing but nulls offers no candidate, so both variables keep their starting
  // values.
  Restart();
  Run("null, null", "",
      Act("ArrayListGetFarthestGameObject", R"("farthestGameObject": {"$var": "go"}, "farthestIndex": {"$var": "i"})"));
  EXPECT_EQ(Picked(), "<none>");
  EXPECT_EQ(Index(), -1);
}

// The wall fills z from 0.9 to 1.1 and crosses the line from Eye to Near, but not the one along x
// to Far. Near has no collider, so only the wall can hide it, while Far can be hidden by its own
// sphere.
TEST_F(ArrayListGameObjectActionsTest, InSightSkipsWhatTheMaskedLineHits) {
  // Eye at the origin; Near behind a wall on layer 8; Far in the open. Far's own sphere is
  // on layer 9.
  const std::string objects =
      Obj(10, "Near", "[0, 0, 2]") + ", " + Obj(11, "Far", "[6, 0, 0]", R"("layer": 9, "components": [
          {"$type": "UnityEngine.SphereCollider", "$id": 20}])") +
      ", " + Obj(12, "Eye", "[0, 0, 0]") + ", " +
      Obj(13, "Wall", "[0, 0, 1]", R"("layer": 8, "components": [
          {"$type": "UnityEngine.BoxCollider", "$id": 21, "size": [4, 4, 0.2]}])");
  struct Row {
    std::string name, mask;
    bool invert;
    std::string picked;
    int index;
  };
  // No row leaves both objects in sight, so the pick follows from the mask alone. With [8]
  // inverted, for example, the wall is ignored but layer 9 counts, so Far's sphere hides Far and
  // Near remains.
  const std::vector<Row> rows = {
      {"no layers: the default ones, so the wall and Far's sphere block", "[]", false, "<none>", -1},
      {"the wall's layer: Near is hidden", "[8]", false, "Far", 1},
      {"inverted: the wall no longer blocks", "[8]", true, "Near", 0},
      {"all but 9: the wall hides Near, Far's own sphere is left out", "[9]", true, "Far", 1},
      {"the item's own collider blocks it", "[8, 9]", false, "<none>", -1},
  };
  for (const Row& row : rows) {
    Restart();
    Run(R"({"$ref": 10}, {"$ref": 11})", objects,
        Act("ArrayListGetClosestGameObjectInSight",
            R"("fromGameObject": {"OwnerOption": 1, "GameObject": {"$ref": 12}}, "layerMask": )" + row.mask +
                R"(, "invertMask": )" + (row.invert ? "true" : "false") +
                R"(, "closestGameObject": {"$var": "go"}, "closestIndex": {"$var": "i"}, "everyFrame": false)"));
    EXPECT_EQ(Picked(), row.picked) << row.name;
    EXPECT_EQ(Index(), row.index) << row.name;
  }
  // The machine keeps the last sweep's hit: Far's own sphere.
  const engine::RaycastHit hit = MachineOf("Store").GetRaycastHitInfo();
  // Stops the test here if there was no hit, because the next line dereferences the collider. The
  // scene is still that of the last row, where layer 9 is in the mask and Far is the last item.
  ASSERT_TRUE(hit.collider().exists());
  EXPECT_EQ(hit.collider()->gameObject()->name(), "Far");

  // The farthest in sight, every frame, follows an object that walks behind the wall.
  Restart();
  Run(R"({"$ref": 10}, {"$ref": 11})", objects,
      Act("ArrayListGetFarthestGameObjectInSight",
          R"("fromGameObject": {"OwnerOption": 1, "GameObject": {"$ref": 12}}, "layerMask": [8],
             "farthestGameObject": {"$var": "go"}, "farthestIndex": {"$var": "i"})"));
  EXPECT_EQ(Picked(), "Far");
  // At z = 3 Far is behind the wall as Near is, so nothing is left in sight.
  engine::GameObject::Find("Far")->transformPtr()->setPosition({0, 0, 3});
  // Emptied by hand so that the earlier pick cannot linger: if Far shows up again, the coming
  // frame must have stored it.
  Vars().GetFsmGameObject("go")->Value = {};
  Frames(1);
  EXPECT_EQ(Picked(), "<none>");
}

// A machine "Scores" holding score = value.
std::string Scorer(int id, const std::string& name, float score) {
  // The machine's id is the object's plus 100, so object 10 gets machine 110, clear of the other
  // ids in the scene.
  return Obj(id, name, "[0, 0, 0]", R"("components": [{"$type": "Ludomat.LudomatFSM", "$id": )" +
                                        std::to_string(id + 100) + R"(, "fsm": {"Name": "Scores", "StartState": "Idle",
      "Variables": {"FloatVariables": [{"Name": "score", "Value": )" +
                                        std::to_string(score) + R"(}]}, "States": [{"Name": "Idle"}]}}])");
}

// Of equal values the first wins here, unlike with the distances. The index is the place in the
// whole list, so C stays at 2 although B before it is passed over. With -3 and -1 the pick is -1,
// which a search starting from zero would miss.
TEST_F(ArrayListGameObjectActionsTest, TheLargestMachineFloatCountsEveryValueAndPassesOverObjectsWithoutOne) {
  struct Row {
    std::string name, objects, items, picked;
    int index;
  };
  const std::string pick = R"("floatVariableName": "score", "storeMaxValue": {"$var": "f"},
      "maxGameObject": {"$var": "go"}, "maxIndex": {"$var": "i"}, "everyFrame": false)";
  const std::vector<Row> rows = {
      {"2, 7, 7: the first 7", Scorer(10, "A", 2) + ", " + Scorer(11, "B", 7) + ", " + Scorer(12, "C", 7),
       R"({"$ref": 10}, {"$ref": 11}, {"$ref": 12})", "B", 1},
      {"an object without a machine is passed over", Scorer(10, "A", 2) + ", " + Obj(11, "B", "[0,0,0]") + ", " +
       Scorer(12, "C", 7), R"({"$ref": 10}, {"$ref": 11}, {"$ref": 12})", "C", 2},
      {"values below zero count", Scorer(10, "A", -3) + ", " + Scorer(11, "B", -1),
       R"({"$ref": 10}, {"$ref": 11})", "B", 1},
  };
  for (const Row& row : rows) {
    Restart();
    // The scene is spelled out because Run's machine has no float variable. `f` starts at 99,
    // above every score, so the expected picks also show that its old content does not take part
    // in the comparison.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [
        {"$id": 1, "name": "Store", "components": [
          {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "prefillKind": "GameObject",
           "prefillGameObjects": [)" +
              row.items + R"(]},
          {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run",
            "Variables": {"GameObjectVariables": [{"Name": "go"}], "IntVariables": [{"Name": "i", "Value": -1}],
                          "FloatVariables": [{"Name": "f", "Value": 99}]},
            "States": [{"Name": "Run", "Actions": [)" +
              Act("ArrayListGetMaxFsmFloatGameObject", pick) + "]}]}}]}, " + row.objects + "]}");
    Frames(1);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Picked(), row.picked);
    EXPECT_EQ(Index(), row.index);
  }

  // No result variable: nothing at all happens.
  Restart();
  // The index variable is bound and A would be found at 0, so the -1 shows that the action stopped
  // before storing anything.
  Run(R"({"$ref": 10})", Scorer(10, "A", 5),
      Act("ArrayListGetMaxFsmFloatGameObject", R"("floatVariableName": "score", "maxIndex": {"$var": "i"})"));
  EXPECT_EQ(Index(), -1);
}

TEST_F(ArrayListGameObjectActionsTest, ContainsByNameAndTag) {
  // The leading null takes index 0 and has to be passed over, so the objects with ids 10 to 13 sit
  // at indices 1 to 4.
  const std::string objects = Obj(10, "A", "[0,0,0]") + ", " + Obj(11, "B", "[0,0,0]", R"("tag": "Enemy")") + ", " +
                              Obj(12, "A", "[0,0,0]", R"("tag": "Enemy")") + ", " + Obj(13, "", "[0,0,0]");
  const std::string items = R"(null, {"$ref": 10}, {"$ref": 11}, {"$ref": 12}, {"$ref": 13})";
  struct Row {
    std::string name, fields;
    int index;  // -1: not contained
  };
  // The first match wins: "A" alone finds id 10 at index 1, and only the added tag moves on to id
  // 12 at index 3. Leaving the name out differs from giving an empty one, which matches just the
  // unnamed object.
  const std::vector<Row> rows = {
      {"by name", R"("gameObjectName": "A")", 1},
      {"by tag alone", R"("withTag": "Enemy")", 2},
      {"by name and tag", R"("gameObjectName": "A", "withTag": "Enemy")", 3},
      {"name and tag must both match", R"("gameObjectName": "B", "withTag": "Player")", -1},
      {"an empty name matches an object named so", R"("gameObjectName": "")", 4},
      {"an absent name", R"("gameObjectName": "Z")", -1},
  };
  for (const Row& row : rows) {
    Restart();
    Run(items, objects,
        Act("ArrayListContainsGameObject", row.fields + R"(, "result": {"$var": "go"}, "resultIndex": {"$var": "i"},
            "isContained": {"$var": "ok"}, "isContainedEvent": "IN", "isNotContainedEvent": "OUT")"));
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Index(), row.index);
    EXPECT_EQ(Vars().GetFsmBool("ok")->Value, row.index >= 0);
    EXPECT_EQ(ActiveState("Store"), row.index >= 0 ? "In" : "Out");
  }
}

// D was in the list before and must be gone, so the found objects replace the items instead of
// joining them. B carries the tag but is inactive and is not found.
TEST_F(ArrayListGameObjectActionsTest, FindByTagReplacesTheItems) {
  const std::string objects = Obj(10, "A", "[0,0,0]", R"("tag": "Enemy")") + ", " +
                              Obj(11, "B", "[0,0,0]", R"("tag": "Enemy", "active": false)") + ", " +
                              Obj(12, "C", "[0,0,0]", R"("tag": "Enemy")") + ", " + Obj(13, "D", "[0,0,0]");
  Run(R"({"$ref": 13})", objects, Act("ArrayListFindGameObjectsByTag", R"("tag": "Enemy")"));
  const auto& items = ListProxy("Store")->arrayList->Items();
  std::vector<std::string> names;
  for (const rt::Box& item : items) names.push_back(item.Get<engine::Ref<engine::GameObject>>()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(ActiveState("Store"), "Done");
}

// The delayed event keeps the machine in "Run" beyond the first frame, so the flags can be checked
// before the exit as well as after it.
TEST_F(ArrayListGameObjectActionsTest, ActivateAndGiveTheFormerFlagsBackOnExit) {
  const std::string objects = Obj(10, "A", "[0,0,0]") + ", " + Obj(11, "B", "[0,0,0]", R"("active": false)") + ", " +
                              Obj(12, "C", "[0,0,0]");
  Run(R"({"$ref": 10}, null, {"$ref": 11}, {"$ref": 12})", objects,
      Act("ArrayListActivateGameObjects", R"("activate": false, "resetOnExit": true)") + ", " +
          R"({"$type": "Ludomat.Actions.SendEvent", "sendEvent": "OUT", "delay": 0.05})");
  // Reads the live object through the list on each call, so the same index shows the flag before
  // and after the exit. Index 1 holds null and must not be passed.
  const auto flag = [this](int index) {
    return ListProxy("Store")->arrayList->Get(index).Get<engine::Ref<engine::GameObject>>()->activeSelf();
  };
  EXPECT_FALSE(flag(0));
  EXPECT_FALSE(flag(3));
  // These frames have to cover the event's delay of 0.05, after which "Run" is left and the reset
  // takes place.
  Frames(5);
  EXPECT_EQ(ActiveState("Store"), "Out");
  EXPECT_TRUE(flag(0));
  // B was inactive from the start, so the reset gives back each object's own former flag and does
  // not simply switch everything on.
  EXPECT_FALSE(flag(2));
  EXPECT_TRUE(flag(3));
}

}  // namespace
}  // namespace ludomat::testing
