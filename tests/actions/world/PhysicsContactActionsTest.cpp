// The contact-event and raycast actions in running scenes: a ball (on the machine's
// object) falls from 5 m onto a floor tagged "Ground", passing through a trigger zone at
// 3 m. The contact events filter by tag and write what they store; the readers read the
// machine's stored contact data; the raycasts cast into the same world.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/world/PhysicsContactActions.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmVariableSet.h"
#include "core/FsmArray.h"
#include "core/SimpleVariables.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/player/Debug.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;

// Checks the collision, trigger and raycast actions in one fixed world of floor, trigger zone and
// ball, where the ball carries the machine under test. Load takes the machine's states as text, so
// each test supplies its own small state graph, and the state reached after some frames tells
// which events were heard. Stored results are read back through the small accessors. With a body
// the ball falls through the zone to the floor; without one it stays where it was put and serves
// the raycast tests. Several loads in one test need Restart and a new module install between them.
class PhysicsContactActionsTest : public ActionTest {
 public:
  // The test modules go in after the base set-up, and the tests that restart repeat this install
  // before loading again.
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }

  // The ball's machine "Ball" has the given states (the first is the start state) and
  // events; variables: game objects other, floor, zone; floats force, speed, dist; vectors
  // point, normal, dir; text material; bool didHit; arrays objects, points, normals, dists.
  void Load(const std::string& states, const std::string& events = "[]", const std::string& ball = "[0, 5, 0]",
            bool body = true) {
    // The ball text is pasted in after its position key, so a caller can add more members behind
    // the coordinates, as the self-space test does with euler. The zone has no size given and is
    // one metre high around y = 3, so it spans 2.5 to 3.5; the floor's top is y = 0. The variables
    // floor and zone start out pointing at those objects, the other object variable starts empty.
    const std::string scene = R"({"$type": "Scene", "name": "World", "tags": ["Ground"], "objects": [
      {"$id": 1, "name": "Floor", "tag": "Ground", "position": [0, -0.5, 0],
       "components": [{"$type": "UnityEngine.BoxCollider", "$id": 2, "size": [20, 1, 20]}]},
      {"$id": 3, "name": "Zone", "position": [0, 3, 0],
       "components": [{"$type": "UnityEngine.BoxCollider", "$id": 4, "isTrigger": true}]},
      {"$id": 5, "name": "Ball", "position": )" + ball + R"(, "components": [
        {"$type": "UnityEngine.SphereCollider", "$id": 6}, )" +
                              (body ? R"({"$type": "UnityEngine.Rigidbody", "$id": 7},)" : "") + R"(
        {"$type": "Ludomat.LudomatFSM", "$id": 8, "fsm":
        {"Name": "Ball", "StartState": "Start", "Events": )" + events + R"(,
         "Variables": {"GameObjectVariables": [{"Name": "other"}, {"Name": "floor", "Value": {"$ref": 1}}, {"Name": "zone", "Value": {"$ref": 3}}],
                       "FloatVariables": [{"Name": "force"}, {"Name": "speed"}, {"Name": "dist"}],
                       "Vector3Variables": [{"Name": "point"}, {"Name": "normal"}, {"Name": "dir", "Value": [0, -1, 0]}],
                       "StringVariables": [{"Name": "material"}],
                       "BoolVariables": [{"Name": "didHit"}],
                       "ArrayVariables": [{"Name": "objects", "ElementType": 3}, {"Name": "points", "ElementType": 6},
                                          {"Name": "normals", "ElementType": 6}, {"Name": "dists", "ElementType": 0}]},
         "States": )" + states + R"(}}]}
    ]})";
    ASSERT_FALSE(LoadScene(scene).empty());
  }

  // Looks the machine up on every call, so it follows a restart and a new Load without a stale
  // reference being kept.
  Fsm& Ball() { return MachineOf("Ball"); }
  // The variable is used without a check, so the name must be among those Load declares; the same
  // goes for the two accessors below.
  float Float(const char* name) { return Ball().Variables->GetFsmFloat(name)->Value; }
  Vector3 Vec(const char* name) { return Ball().Variables->GetFsmVector3(name)->Value; }
  // An empty reference becomes the text (none), so a test can compare what was stored, or that
  // nothing was, without touching a missing object.
  std::string ObjectName(const char* name) {
    const auto go = Ball().Variables->GetFsmGameObject(name)->Value;
    return go.exists() ? go->name() : std::string("(none)");
  }
};

// A falling state with one CollisionEvent; HIT goes to Hit, the machine's own
// COLLISION ENTER to Other.
std::string Falling(const std::string& tag, int kind = 0) {
  // Both transitions leave the same state, so the first event handled decides where the machine
  // ends. When the tag matches, HIT must come ahead of the machine's own COLLISION ENTER, or the
  // ball would land in Other. When it does not match, Other shows that a collision did happen and
  // was merely filtered out.
  return R"([{"Name": "Start", "Transitions": [{"FsmEvent": "HIT", "ToState": "Hit"}, {"FsmEvent": "COLLISION ENTER", "ToState": "Other"}],
             "Actions": [{"$type": "Ludomat.Actions.CollisionEvent", "collision": )" + std::to_string(kind) +
         R"(, "collideTag": ")" + tag + R"(", "sendEvent": "HIT", "storeCollider": {"$var": "other"}, "storeForce": {"$var": "force"}}]},
            {"Name": "Hit"}, {"Name": "Other"}])";
}

TEST_F(PhysicsContactActionsTest, CollisionEventFiltersByTheOtherObjectsTagExactly) {
  struct Case {
    const char* tag;
    const char* state;
  };
  // The floor's tag is Ground. The second case differs from it in letter case alone, and the third
  // is another tag altogether; both must be turned down.
  for (const Case& c : {Case{"Ground", "Hit"}, Case{"ground", "Other"}, Case{"Untagged", "Other"}}) {
    SCOPED_TRACE(c.tag);
    Load(Falling(c.tag), R"(["HIT"])");
    // The ball's underside starts 4.5 m above the floor, a fall of about 0.96 s, and the frames
    // stepped must outlast it.
    Frames(80);
    EXPECT_EQ(ActiveState("Ball"), c.state);
    if (std::string(c.state) == "Hit") {
      EXPECT_EQ(ObjectName("other"), "Floor");
      EXPECT_GT(Float("force"), 5.0f);  // the speed of the fall from 4.5 m: about 9.4
    } else {
      // A collision that fails the tag filter must not write its stores either, so the variable is
      // still empty.
      EXPECT_EQ(ObjectName("other"), "(none)");
    }
    Restart();
    InstallKitModulesWithTestActions();
  }
}

// The flags tell the machine which physics messages its actions want. Kind 1 is the stay message,
// so that flag alone may be set.
TEST_F(PhysicsContactActionsTest, EachKindSetsOnlyItsOwnHandlerFlag) {
  Load(R"([{"Name": "Start", "Transitions": [{"FsmEvent": "HIT", "ToState": "Hit"}],
             "Actions": [{"$type": "Ludomat.Actions.CollisionEvent", "collision": 1, "collideTag": "Ground", "sendEvent": "HIT"}]},
            {"Name": "Hit"}])",
       R"(["HIT"])");
  // Checked before any frame is stepped: the flag has to be in place by the time the scene is
  // loaded, ahead of the first contact.
  EXPECT_TRUE(Ball().HandleCollisionStay);
  EXPECT_FALSE(Ball().HandleCollisionEnter);
  EXPECT_FALSE(Ball().HandleCollisionExit);
  // The stay message of the floor comes a step after the enter message.
  Frames(80);
  EXPECT_EQ(ActiveState("Ball"), "Hit");
}

// Kind 0 hears the ball enter the zone and kind 2 hears it leave. The enter event moves the
// machine to Inside, where the exit action begins to listen and GetTriggerInfo reads the collider
// stored by that same entry. With a radius of 0.5 the ball touches the zone at a centre height of
// 4 and is clear of it at 2, so the machine must change state in between.
TEST_F(PhysicsContactActionsTest, TriggerEventsHearTheZoneOnEnterAndOnExit) {
  Load(R"([{"Name": "Start", "Transitions": [{"FsmEvent": "IN", "ToState": "Inside"}],
             "Actions": [{"$type": "Ludomat.Actions.TriggerEvent", "trigger": 0, "sendEvent": "IN", "storeCollider": {"$var": "other"}}]},
            {"Name": "Inside", "Transitions": [{"FsmEvent": "OUT", "ToState": "Out"}],
             "Actions": [{"$type": "Ludomat.Actions.TriggerEvent", "trigger": 2, "sendEvent": "OUT"},
                         {"$type": "Ludomat.Actions.GetTriggerInfo", "gameObjectHit": {"$var": "floor"}, "physicsMaterialName": {"$var": "material"}}]},
            {"Name": "Out"}])",
       R"(["IN", "OUT"])");
  Frames(60);
  EXPECT_EQ(ActiveState("Ball"), "Out");
  EXPECT_EQ(ObjectName("other"), "Zone");
  // This variable started out holding the floor object, so finding the zone in it proves that the
  // reader wrote it.
  EXPECT_EQ(ObjectName("floor"), "Zone");  // the stored trigger collider's object
  // The zone has no material in the scene, and the reader then gives the name of the collider's
  // default material instance.
  EXPECT_EQ(*Ball().Variables->GetFsmString("material")->Value, "Default (Instance)");
}

// The same reader runs twice: in Start, before the ball has touched anything, and in Read, which
// the machine enters on COLLISION ENTER. Wait lies between them so that the first results can be
// looked at while the ball is still falling.
TEST_F(PhysicsContactActionsTest, TheCollisionReadersReadTheStoredCollisionOrWriteNothing) {
  const std::string states = R"([{"Name": "Start", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Wait"}],
      "Actions": [{"$type": "Ludomat.Actions.GetCollisionInfo", "gameObjectHit": {"$var": "other"}, "relativeSpeed": {"$var": "speed"},
                   "contactPoint": {"$var": "point"}, "contactNormal": {"$var": "normal"}, "physicsMaterialName": {"$var": "material"}},
                  {"$type": "Ludomat.Actions.GetJointBreakInfo", "breakForce": {"$var": "force"}}]},
      {"Name": "Wait", "Transitions": [{"FsmEvent": "COLLISION ENTER", "ToState": "Read"}]},
      {"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetCollisionInfo", "gameObjectHit": {"$var": "other"},
                   "relativeSpeed": {"$var": "speed"}, "contactPoint": {"$var": "point"}, "contactNormal": {"$var": "normal"},
                   "physicsMaterialName": {"$var": "material"}}]}])";
  Load(states);
  // A value other than 0, so that the 0 found later must have been written by GetJointBreakInfo
  // and is not just the variable's starting value.
  Ball().Variables->GetFsmFloat("force")->Value = 7.0f;
  // One frame is enough for Start to finish and for the machine to pass on to Wait, with the ball
  // barely moved.
  Frames(1);
  // Nothing stored yet: nothing written, except the break force (0 when none broke).
  EXPECT_EQ(ObjectName("other"), "(none)");
  EXPECT_EQ(Float("speed"), 0.0f);
  EXPECT_EQ(Float("force"), 0.0f);
  Frames(80);
  // An ASSERT, because the values below mean nothing unless the second reader has run.
  ASSERT_EQ(ActiveState("Ball"), "Read");
  EXPECT_EQ(ObjectName("other"), "Floor");
  EXPECT_GT(Float("speed"), 5.0f);
  EXPECT_NEAR(Vec("point").y, 0.0f, 0.1f);  // between the surfaces, which overlap by a step's fall
  // The normal points up, from the floor towards the ball, and not down into the floor.
  EXPECT_NEAR(Vec("normal").y, 1.0f, 1e-3f);
  EXPECT_EQ(*Ball().Variables->GetFsmString("material")->Value, "Default (Instance)");
}

// A static ball (no body) casts; the floor lies 5 m below its centre, its top 4.5 m.
std::string Cast(const std::string& params, const std::string& type = "Raycast") {
  // No object is named for the origin, so the cast starts from the position (0, 10, 0) and goes
  // along dir, straight down. It meets the zone's top at 3.5 after 6.5 m and the floor's top at 0
  // after 10 m. The given params follow a comma, so they must hold at least one member. The
  // recorder comes first in the state and is there before the cast sends HIT.
  return R"([{"Name": "Start", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
      {"$type": "Ludomat.Actions.)" + type + R"(", "fromGameObject": {"OwnerOption": 1}, "fromPosition": [0, 10, 0], "direction": {"$var": "dir"}, "hitEvent": "HIT",
       "storeDidHit": {"$var": "didHit"}, )" + params + R"(}]}])";
}

// A hit writes its stores and sends the event; a miss writes false to didHit and leaves the other
// stores as they were.
TEST_F(PhysicsContactActionsTest, RaycastHitsAndStoresTheHitOrReportsAMissOnly) {
  struct Case {
    const char* name;
    std::string params;
    bool didHit;
    float distance;   // what store hit distance holds afterwards
    const char* object;
  };
  // The zone is a trigger and still counts as the nearest hit, at 6.5. A length of 5 stops short
  // of it, and a mask of layer 8 leaves out both zone and floor. The negative-length case stores
  // no object, which is why (none) is expected there despite the hit.
  const Case cases[] = {
      {"hit: triggers count, nearest first", R"("distance": 100, "repeatInterval": 0, "storeHitObject": {"$var": "other"}, "storeHitPoint": {"$var": "point"},
          "storeHitDistance": {"$var": "dist"}, "storeHitNormal": {"$var": "normal"})", true, 6.5f, "Zone"},
      {"layer mask without the default layer", R"("distance": 100, "repeatInterval": 0, "layerMask": [8], "storeHitObject": {"$var": "other"},
          "storeHitDistance": {"$var": "dist"})", false, 42.0f, "(none)"},
      {"too short", R"("distance": 5, "repeatInterval": 0, "storeHitObject": {"$var": "other"}, "storeHitDistance": {"$var": "dist"})", false, 42.0f, "(none)"},
      {"negative distance: an endless ray", R"("distance": -1, "repeatInterval": 0, "storeHitDistance": {"$var": "dist"})", true, 6.5f, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ball is placed at (5, 20, 5) without a body, so it stays still and its own collider is
    // out of the ray's path.
    Load(Cast(c.params), R"(["HIT"])", "[5, 20, 5]", false);
    // 42 is a distance none of these rays can measure. Finding it afterwards means that a miss did
    // not write the distance.
    Ball().Variables->GetFsmFloat("dist")->Value = 42.0f;
    RecordEvents::Recorded().clear();
    Frames(1);
    EXPECT_EQ(Ball().Variables->GetFsmBool("didHit")->Value, c.didHit);
    EXPECT_NEAR(Float("dist"), c.distance, 1e-4f);
    EXPECT_EQ(ObjectName("other"), c.object);
    // With an interval of 0 the ray is cast once, so a hit gives exactly one event and a miss
    // gives none.
    EXPECT_EQ(RecordEvents::NamesFor("Ball").size(), c.didHit ? 1u : 0u);
    if (c.didHit) {
      // A hit is also kept on the machine itself, where other actions can read it without a
      // variable.
      EXPECT_TRUE(Ball().GetRaycastHitInfo().collider().exists());
    }
    Restart();
    InstallKitModulesWithTestActions();
  }
}

// Two rules about when a cast happens at all: the interval counts updates, and a distance of zero
// turns the cast off, unlike a negative one, which makes the ray endless.
TEST_F(PhysicsContactActionsTest, RaycastRepeatsEveryIntervalAndDistanceZeroCastsNothing) {
  Load(Cast(R"("distance": 100, "repeatInterval": 3)"), R"(["HIT"])", "[5, 20, 5]", false);
  RecordEvents::Recorded().clear();
  Frames(6);  // the entry, then every third update (the entry frame has its update too)
  std::vector<int> frames;
  for (const auto& e : RecordEvents::Recorded()) frames.push_back(e.frame);
  // The entry casts in frame 0. Frames 0, 1 and 2 then bring three updates, so the next cast is in
  // frame 2, and frames 3, 4 and 5 lead to the one in frame 5.
  EXPECT_EQ(frames, (std::vector<int>{0, 2, 5}));
  Restart();
  InstallKitModulesWithTestActions();
  Load(Cast(R"("distance": 0)"), R"(["HIT"])", "[5, 20, 5]", false);
  // A ray that was cast with no length would miss and write false. The true set here is still
  // standing after three frames, so no cast was made.
  Ball().Variables->GetFsmBool("didHit")->Value = true;
  Frames(3);
  EXPECT_TRUE(Ball().Variables->GetFsmBool("didHit")->Value);
}

// At x = 8 the ball is outside the zone but still above the floor, which reaches to x = 10. A
// direction left unturned would therefore hit, and the miss in the first half can come only from
// the turn.
TEST_F(PhysicsContactActionsTest, RaycastInSelfSpaceTurnsTheDirectionOnlyWithAnOriginObject) {
  // The ball is turned upside down: its own down is the world's up, so a cast from it in
  // self space misses; the same cast from a position (no origin object) hits the floor.
  Load(R"([{"Name": "Start", "Actions": [{"$type": "Ludomat.Actions.Raycast", "fromGameObject": {"OwnerOption": 0},
        "direction": {"$var": "dir"}, "space": 1, "distance": 100, "repeatInterval": 0, "storeDidHit": {"$var": "didHit"}}]}])",
       "[]", R"([8, 20, 0], "euler": [180, 0, 0])", false);
  Frames(1);
  EXPECT_FALSE(Ball().Variables->GetFsmBool("didHit")->Value);
  Restart();
  InstallKitModulesWithTestActions();
  // Same ball and same space setting, but Cast names no origin object, so there is nothing to turn
  // the direction by and it stays world down.
  Load(Cast(R"("space": 1, "distance": 100, "repeatInterval": 0)"), R"(["HIT"])", R"([8, 20, 0], "euler": [180, 0, 0])", false);
  Frames(1);
  EXPECT_TRUE(Ball().Variables->GetFsmBool("didHit")->Value);
}

// The cast in Start and the reader in Read are separate actions; the hits pass from one to the
// other without a variable. Both write objects, and the reader fills the points, normals and
// distances beside it.
TEST_F(PhysicsContactActionsTest, RaycastAllSharesItsHitsWithGetRaycastAllInfo) {
  Load(R"([{"Name": "Start", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Read"}],
        "Actions": [{"$type": "Ludomat.Actions.RaycastAll", "fromGameObject": {"OwnerOption": 1}, "fromPosition": [0, 10, 0], "direction": {"$var": "dir"}, "distance": 100,
                     "repeatInterval": 0, "storeDidHit": {"$var": "didHit"}, "storeHitObjects": {"$var": "objects"},
                     "storeHitDistance": {"$var": "dist"}}]},
      {"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetRaycastAllInfo", "storeHitObjects": {"$var": "objects"},
                     "points": {"$var": "points"}, "normals": {"$var": "normals"}, "distances": {"$var": "dists"}}]}])",
       "[]", "[5, 20, 5]", false);
  // One frame covers the cast, the FINISHED event and the reader in the next state.
  Frames(1);
  EXPECT_TRUE(Ball().Variables->GetFsmBool("didHit")->Value);
  EXPECT_NEAR(Float("dist"), 6.5f, 1e-4f);  // the nearest: the zone's top
  auto objects = Ball().Variables->FindFsmArray("objects");
  auto dists = Ball().Variables->FindFsmArray("dists");
  // The length is asserted first, since the lines below index both hits. They come nearest first,
  // the zone and then the floor.
  ASSERT_EQ(objects->Length(), 2);
  EXPECT_EQ(objects->Get(0).Get<engine::Ref<engine::GameObject>>()->name(), "Zone");
  EXPECT_EQ(objects->Get(1).Get<engine::Ref<engine::GameObject>>()->name(), "Floor");
  ASSERT_EQ(dists->Length(), 2);
  // The second entry belongs to the floor: from y = 10 down to its top at y = 0 is 10 m. The
  // arrays run in step, so index 1 means the same hit in each of them.
  EXPECT_NEAR(dists->Get(1).Get<float>(), 10.0f, 1e-4f);
  EXPECT_NEAR(Ball().Variables->FindFsmArray("normals")->Get(1).Get<Vector3>().y, 1.0f, 1e-4f);

}

TEST_F(PhysicsContactActionsTest, GetRaycastAllInfoWritesNothingBeforeACastAndEmptiesAfterAMiss) {
  // Kept as text because both halves of the test place the same reader state in their machines.
  const std::string read = R"({"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetRaycastAllInfo",
      "storeHitObjects": {"$var": "objects"}, "points": {"$var": "points"}, "normals": {"$var": "normals"}, "distances": {"$var": "dists"}}]})";
  Load("[" + read + "]", "[]", "[5, 20, 5]", false);
  Ball().Variables->FindFsmArray("dists")->Resize(3);
  Frames(1);
  EXPECT_EQ(Ball().Variables->FindFsmArray("dists")->Length(), 3);
  Restart();
  InstallKitModulesWithTestActions();
  // The ray goes straight up from y = 10, where nothing stands in its way, so the cast finishes
  // with no hits and the reader follows in the same frame.
  Load(R"([{"Name": "Start", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Read"}],
        "Actions": [{"$type": "Ludomat.Actions.RaycastAll", "fromGameObject": {"OwnerOption": 1}, "fromPosition": [0, 10, 0], "direction": [0, 1, 0], "distance": 100,
                     "repeatInterval": 0, "storeDidHit": {"$var": "didHit"}}]}, )" + read + "]",
       "[]", "[5, 20, 5]", false);
  // Gives the reader something to clear. The array starts empty, so without these three entries a
  // length of 0 afterwards would not show that it had been written.
  Ball().Variables->FindFsmArray("dists")->Resize(3);
  Frames(1);
  EXPECT_FALSE(Ball().Variables->GetFsmBool("didHit")->Value);
  // A cast that hit nothing is still a result: the reader writes it as empty arrays and does not
  // keep the old contents.
  EXPECT_EQ(Ball().Variables->FindFsmArray("dists")->Length(), 0);
  EXPECT_EQ(Ball().Variables->FindFsmArray("objects")->Length(), 0);
}

}  // namespace
}  // namespace ludomat::testing
