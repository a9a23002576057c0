// 2D physics actions in running machines against the 2D world: forces, velocities and
// body settings, constraints, colliders' trigger flags, hinge joints; then the contact
// events, the casts with their repeat and distance rules, and the iterators' passes. The
// clock runs at 50 frames a second: one fixed step per frame.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/physics2d/Colliders2D.h"
#include "engine/physics2d/Joints2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Events = std::vector<std::string>;
using engine::Vector2;

// Runs physics actions on the object Probe and compares body, joint and machine variables with
// values that can be worked out by hand. Load builds the scene, a test may then set starting
// values or move objects, and the first Frames call enters the state and runs its actions;
// preparation therefore belongs between those two calls. Events without a transition are only
// recorded, while LOOP and DONE drive the machine through repeated entries. Between cases, Restart
// is followed by installing the modules again, because the next scene needs their action types.
class Physics2dActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(50);
  }

  // The objects (scene-file JSON, ids from 10), then "Probe" with machine "Test": state
  // Test holds RecordEvents and the actions; LOOP re-enters Test, DONE and FINISHED go to
  // Done, and LOOP sent from outside brings Done back to Test. Variables: floats f, g;
  // int i; bool b; vector2 v; game object go.
  void Load(const std::string& objects, const std::string& actions, const std::string& probeComponents = "") {
    // The pieces are joined as text, so commas matter: one is added after the objects only when
    // there are some, and probeComponents must bring its own trailing comma because the machine
    // component follows it. HIT, TRUE and FALSE are declared but lead nowhere from Test, so
    // sending them leaves a record without changing the state.
    LoadScene(R"({"$type": "Scene", "name": "Test", "tags": ["Enemy"], "objects": [)" + objects +
              (objects.empty() ? "" : ",") + R"(
      {"$id": 1, "name": "Probe", "components": [)" + probeComponents +
              R"({"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test", "Events": ["LOOP", "DONE", "HIT", "TRUE", "FALSE"],
         "Variables": {"FloatVariables": [{"Name": "f"}, {"Name": "g"}], "IntVariables": [{"Name": "i"}],
                       "BoolVariables": [{"Name": "b"}], "Vector2Variables": [{"Name": "v"}],
                       "GameObjectVariables": [{"Name": "go"}]},
         "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "LOOP", "ToState": "Test"},
                                                     {"FsmEvent": "DONE", "ToState": "Done"},
                                                     {"FsmEvent": "FINISHED", "ToState": "Done"}],
                     "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
              actions + R"(]}, {"Name": "Done", "Transitions": [{"FsmEvent": "LOOP", "ToState": "Test"}]}]}}]}]})");
  }
  Fsm& Machine() { return MachineOf("Probe"); }
  engine::Rigidbody2D& BodyOf(const std::string& name) {
    // Dereferences both lookups, so the named object has to exist and carry a Rigidbody2D.
    return *engine::GameObject::Find(name)->GetComponent<engine::Rigidbody2D>();
  }
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
};

// A floating dynamic body on "Probe" itself (no gravity), for the body actions.
constexpr const char* kFloatingBody =
    R"({"$type": "UnityEngine.BoxCollider2D"}, {"$type": "UnityEngine.Rigidbody2D", "gravityScale": 0}, )";

// The parts are layered: a vector or the first two components of vector3 form the base, and a
// given x or y replaces its own component. So [1, 2, 3] with y = 5 becomes (1, 5), and [3, 4] with
// x = -1 becomes (-1, 4).
TEST_F(Physics2dActionsTest, AddForce2dBuildsItsForceFromVectorVector3AndAxes) {
  struct ForceCase {
    const char* name;
    std::string params;
    Vector2 velocity;
  };
  for (const ForceCase& c : std::vector<ForceCase>{
           {"vector None, vector 3 and y", R"("vector3": [1, 2, 3], "y": 5)", {1, 5}},
           {"vector and x", R"("vector": [3, 4], "x": -1)", {-1, 4}},
           {"only y", R"("y": 2)", {0, 2}},
       }) {
    SCOPED_TRACE(c.name);
    Load("", R"({"$type": "Ludomat.Actions.AddForce2d", "forceMode": "Impulse", )" + c.params + "}", kFloatingBody);
    // An impulse on a body of mass 1 equals the change of velocity, which lets the force be read
    // from the velocity. The second frame would double the result if the action repeated without
    // everyFrame.
    Frames(2);
    EXPECT_NEAR(BodyOf("Probe").velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(BodyOf("Probe").velocity().y, c.velocity.y, 1e-4f);
    Restart();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(50);
  }
}

TEST_F(Physics2dActionsTest, ForcesRepeatOncePerFixedStepAndAtAPositionTurnTheBody) {
  // The force (0, 1) acts at (1, 0), one unit to the right of the body, so its torque is 1 x 1 - 0
  // x 0 = +1, counter-clockwise. That is why a positive angular velocity is expected below.
  Load("", R"({"$type": "Ludomat.Actions.AddForce2d", "vector": [0, 1], "atPosition": [1, 0], "everyFrame": true})",
       kFloatingBody);
  Frames(10);
  // 1 N on 1 kg over 10 steps of 0.02 s, applied 11 times: the entry (before the first
  // step of its frame) and each fixed update; the arm to the right adds a torque.
  EXPECT_NEAR(BodyOf("Probe").velocity().y, 0.22f, 1e-3f);
  EXPECT_GT(BodyOf("Probe").angularVelocity(), 0.0f);
}

// The setter comes before the readers in the list, and all of them run in the same entry, so the
// readers must already see the new velocity. GetSpeed2d has no variable to write to and is there
// to show that this does not disturb the others.
TEST_F(Physics2dActionsTest, SetVelocity2dKeepsTheAxisNotGivenAndGetVelocityReadsItBack) {
  Load("",
       R"({"$type": "Ludomat.Actions.SetVelocity2d", "vector": {"$none": true}, "x": 4},
          {"$type": "Ludomat.Actions.GetVelocity2d", "vector": {"$var": "v"}, "y": {"$var": "g"}},
          {"$type": "Ludomat.Actions.GetSpeed2d", "result": {"$none": true}})",
       kFloatingBody);
  // Set before the first frame, so that the action finds a y of -3 to preserve. Its vector is none
  // and only x is given, which makes the result (4, -3).
  BodyOf("Probe").setVelocity({0, -3});
  Frames(1);
  // Exact comparison works because the body has no gravity, so the step in this frame does not
  // alter its velocity.
  EXPECT_EQ(BodyOf("Probe").velocity(), Vector2(4, -3));
  EXPECT_EQ(Machine().GetFsmVector2("v")->Value, Vector2(4, -3));
  EXPECT_EQ(Machine().GetFsmFloat("g")->Value, -3.0f);
}

TEST_F(Physics2dActionsTest, FixedAngleIsTheRotationBitAndKeepsTheOthers) {
  Load("",
       R"({"$type": "Ludomat.Actions.SetIsFixedAngle2d", "isFixedAngle": true},
          {"$type": "Ludomat.Actions.IsFixedAngle2d", "trueEvent": "TRUE", "falseEvent": "FALSE", "result": {"$var": "b"}})",
       kFloatingBody);
  BodyOf("Probe").setConstraints(1);
  Frames(1);
  // The rotation bit is 4: added to the 1 already set it gives 5, and the earlier constraint
  // survives.
  EXPECT_EQ(BodyOf("Probe").constraints(), 5);
  EXPECT_TRUE(Machine().GetFsmBool("b")->Value);
  EXPECT_THAT(Seen(), ::testing::Contains("TRUE"));
  Restart();
  InstallKitModulesWithTestActions();
  Load("", R"({"$type": "Ludomat.Actions.SetIsFixedAngle2d", "isFixedAngle": false})", kFloatingBody);
  BodyOf("Probe").setConstraints(7);
  Frames(1);
  // The opposite direction: taking 4 out of 7 leaves 3, so both position bits stay set.
  EXPECT_EQ(BodyOf("Probe").constraints(), 3);
}

// Setters stand directly before the action that reads them back, and everything runs in a single
// entry. A reader moved in front of its setter would report the body's initial state.
TEST_F(Physics2dActionsTest, BodySettersKinematicSleepAndGravity) {
  Load("",
       R"({"$type": "Ludomat.Actions.SetMass2d", "mass": 3},
          {"$type": "Ludomat.Actions.GetMass2d", "result": {"$var": "f"}},
          {"$type": "Ludomat.Actions.SetIsKinematic2d", "isKinematic": true},
          {"$type": "Ludomat.Actions.IsKinematic2d", "trueEvent": "TRUE"},
          {"$type": "Ludomat.Actions.SetGravity2d", "vector": [0, -20], "x": 1},
          {"$type": "Ludomat.Actions.Sleep2d"},
          {"$type": "Ludomat.Actions.IsSleeping2d", "result": {"$var": "b"}})",
       kFloatingBody);
  Frames(1);
  EXPECT_EQ(Machine().GetFsmFloat("f")->Value, 3.0f);
  EXPECT_TRUE(BodyOf("Probe").isKinematic());
  EXPECT_THAT(Seen(), ::testing::Contains("TRUE"));
  // The x parameter replaces that component of the vector, turning (0, -20) into (1, -20). Gravity
  // belongs to the 2D world rather than to the body, hence the static accessor.
  EXPECT_EQ(engine::Physics2D::gravity(), Vector2(1, -20));
  EXPECT_TRUE(Machine().GetFsmBool("b")->Value);
}

TEST_F(Physics2dActionsTest, SetCollider2dIsTriggerChangesTheFirstOrEveryCollider) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    Load("", std::string(R"({"$type": "Ludomat.Actions.SetCollider2dIsTrigger", "isTrigger": true, "setAllColliders": )") +
                 (all ? "true" : "false") + "}",
         R"({"$type": "UnityEngine.BoxCollider2D"}, {"$type": "UnityEngine.CircleCollider2D"}, )");
    Frames(1);
    // The order of the list follows the components in the scene text, so index 0 is the box and
    // index 1 the circle.
    const auto colliders = engine::GameObject::Find("Probe")->GetComponents<engine::Collider2D>();
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_TRUE(colliders[0]->isTrigger());
    // The second collider must follow the flag in both directions: changed when all are asked for,
    // untouched when only the first is.
    EXPECT_EQ(colliders[1]->isTrigger(), all);
    Restart();
    InstallKitModulesWithTestActions();
  }
}

// Only the upper angle is given. The limits are written back as a whole from a copy of the joint's
// own, so the lower angle of -30 from the scene has to come through unchanged.
TEST_F(Physics2dActionsTest, HingePropertiesDriveTheMotorAndWriteTheCopiesTakenAtEntry) {
  Load("",
       R"({"$type": "Ludomat.Actions.SetHingeJoint2dProperties", "useMotor": true, "motorSpeed": 90,
           "maximumMotorTorque": 500, "useLimits": true, "upperAngle": 45})",
       std::string(kFloatingBody) +
           R"({"$type": "UnityEngine.HingeJoint2D", "limits": {"m_LowerAngle": -30, "m_UpperAngle": 10}}, )");
  // Fifty frames are one second. At 90 degrees a second the motor needs about half of that to
  // reach 45, so the body is resting against the limit when the angle is read.
  Frames(50);
  const auto hinge = engine::GameObject::Find("Probe")->GetComponent<engine::HingeJoint2D>();
  EXPECT_TRUE(hinge->useMotor());
  EXPECT_EQ(hinge->motor().motorSpeed(), 90.0f);
  EXPECT_EQ(hinge->limits().min(), -30.0f);
  EXPECT_EQ(hinge->limits().max(), 45.0f);
  // The motor turned the body until the upper limit held it.
  EXPECT_NEAR(hinge->jointAngle(), 45.0f, 1.0f);
}

TEST_F(Physics2dActionsTest, WheelPropertiesSetMotorAndSuspension) {
  // The wheel is listed before Probe in the scene, and the joint on Probe refers to its body by id
  // 12, which is why that body needs an explicit id.
  Load(R"({"$id": 10, "name": "Wheel", "position": [0, -1, 0], "components": [
            {"$type": "UnityEngine.CircleCollider2D", "$id": 11}, {"$type": "UnityEngine.Rigidbody2D", "$id": 12}]})",
       R"({"$type": "Ludomat.Actions.SetWheelJoint2dProperties", "useMotor": true, "motorSpeed": -180,
           "frequency": 5, "dampingRatio": 1})",
       std::string(kFloatingBody) + R"({"$type": "UnityEngine.WheelJoint2D", "connectedBody": {"$ref": 12}}, )");
  Frames(25);
  const auto wheel = engine::GameObject::Find("Probe")->GetComponent<engine::WheelJoint2D>();
  EXPECT_EQ(wheel->suspension().frequency(), 5.0f);
  // The action is given no angle, so 90 is the joint's own value, kept while frequency and damping
  // are written into the same suspension.
  EXPECT_EQ(wheel->suspension().angle(), 90.0f);
  // Half a second is allowed for the motor to bring the wheel to speed, with some tolerance
  // because the speed is simulated and not assigned.
  EXPECT_NEAR(wheel->jointSpeed(), -180.0f, 5.0f);
}

// ---- contacts, casts and iterators ---------------------------------------------------------

// Three boxes at x = 2, 4 and 6 on the ray along +x from the origin; the middle one tagged.
constexpr const char* kThreeBoxes = R"(
  {"$id": 10, "name": "A", "position": [2, 0, 0], "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 11}]},
  {"$id": 12, "name": "B", "tag": "Enemy", "position": [4, 0, 5], "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 13}]},
  {"$id": 14, "name": "C", "position": [6, 0, 0], "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 15}]})";

TEST_F(Physics2dActionsTest, CollisionAndTriggerEventsFilterByTag) {
  // Probe falls onto the tagged floor through an untagged trigger zone.
  Load(R"({"$id": 10, "name": "Floor", "tag": "Enemy", "position": [0, -3, 0],
           "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 11, "size": [10, 1]}]},
          {"$id": 12, "name": "Zone", "position": [0, -1, 0],
           "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 13, "isTrigger": true}]})",
       R"({"$type": "Ludomat.Actions.Trigger2dEvent", "kind": 0, "tag": "Untagged", "sendEvent": "LOOP", "storeCollider": {"$var": "go"}},
          {"$type": "Ludomat.Actions.Trigger2dEvent", "kind": 0, "tag": "Enemy", "sendEvent": "DONE"},
          {"$type": "Ludomat.Actions.Collision2dEvent", "kind": 0, "tag": "Enemy", "sendEvent": "HIT", "storeForce": {"$var": "f"}})",
       R"({"$type": "UnityEngine.CircleCollider2D"}, {"$type": "UnityEngine.Rigidbody2D"}, )");
  // Sixty frames are 1.2 seconds, time enough to reach the floor, whose top lies at -3 + 0.5 =
  // -2.5. On the way, the zone sends LOOP and Test is entered again, so the collision is caught by
  // the second entry.
  Frames(60);
  // HIT switches nothing, so the machine also sends its own event for the contact.
  EXPECT_THAT(Seen(), ::testing::ElementsAre("LOOP", "HIT", "COLLISION ENTER 2D"));
  // Written by the trigger action for untagged objects. The one that waits for Enemy never
  // matched, which is also why DONE is missing from the recorded events.
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "Zone");
  EXPECT_GT(Machine().GetFsmFloat("f")->Value, 3.0f);  // the speed of the impact
  EXPECT_EQ(Machine().Collision2dName, "Floor");
}

TEST_F(Physics2dActionsTest, Raycast2dRulesDistanceZeroSelfSpaceAndDepth) {
  // Distance 0 casts and writes nothing.
  Load(kThreeBoxes, R"({"$type": "Ludomat.Actions.Raycast2d", "fromGameObject": {"OwnerOption": 1, "GameObject": {"$none": true}},
                        "direction": [1, 0], "distance": 0, "storeDidHit": {"$var": "b"}, "hitEvent": "HIT"})");
  // Starts at true so that a cast counted as a miss would show: it would store false.
  Machine().GetFsmBool("b")->Value = true;
  Frames(3);
  EXPECT_TRUE(Machine().GetFsmBool("b")->Value);
  EXPECT_THAT(Seen(), ::testing::IsEmpty());
  Restart();
  InstallKitModulesWithTestActions();
  // The probe turned 90 degrees casts its +y direction along world -x... so it points
  // at nothing on +x; turned -90 degrees its +y points along +x.
  for (const auto& [angle, expected] : std::vector<std::pair<int, std::string>>{{-90, "A"}, {90, ""}}) {
    SCOPED_TRACE(angle);
    Load(kThreeBoxes, R"({"$type": "Ludomat.Actions.Raycast2d", "direction": [0, 1], "space": 1,
                          "storeHitObject": {"$var": "go"}, "storeHitDistance": {"$var": "f"}, "repeatInterval": 0})");
    // The direction is in the probe's own space, so the turn has to be in place before the first
    // frame casts. With repeatInterval 0 there is no later cast to make up for it.
    engine::GameObject::Find("Probe")->transform()->setEulerAngles({0, 0, static_cast<float>(angle)});
    Frames(1);
    const auto hit = Machine().GetFsmGameObject("go")->Value;
    // After a miss the variable holds no object, and asking it for a name would be invalid; the
    // empty string stands for that outcome in the table.
    EXPECT_EQ(hit.exists() ? hit->name() : std::string(), expected);
    if (!expected.empty()) {
      // The face of A that meets the ray is half a unit in front of its centre: 2 - 0.5 = 1.5.
      EXPECT_NEAR(Machine().GetFsmFloat("f")->Value, 1.5f, 1e-4f);
    }
    Restart();
    InstallKitModulesWithTestActions();
  }
  // A depth range around z = 5 finds only B; the machine's last 2D hit is B's.
  Load(kThreeBoxes, R"({"$type": "Ludomat.Actions.Raycast2d", "direction": [1, 0], "space": 0, "minDepth": 4, "maxDepth": 6,
                        "storeHitObject": {"$var": "go"}, "storeHitFraction": {"$var": "g"}},
                       {"$type": "Ludomat.Actions.GetRayCastHit2dInfo", "point": {"$var": "v"}})");
  Frames(1);
  // A is nearer on the ray, but it lies at z = 0, outside the range 4 to 6, and must be skipped
  // instead of ending the cast.
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "B");
  // B's near face is at 4 - 0.5 = 3.5. The fraction is measured against the length of the cast,
  // which is 100 when no distance is given: 3.5 / 100 = 0.035.
  EXPECT_NEAR(Machine().GetFsmFloat("g")->Value, 0.035f, 1e-5f);
  EXPECT_EQ(Machine().GetFsmVector2("v")->Value, Vector2(3.5f, 0));
}

TEST_F(Physics2dActionsTest, LineCast2dBetweenObjectsReportsTheFraction) {
  // The end object is appended to the shared boxes and referred to by id. One side of the join
  // must be a std::string, because two character pointers cannot be added.
  Load(kThreeBoxes + std::string(R"(, {"$id": 20, "name": "End", "position": [8, 0, 0]})"),
       R"({"$type": "Ludomat.Actions.LineCast2d", "toGameObject": {"$ref": 20}, "storeHitObject": {"$var": "go"},
           "storeHitFraction": {"$var": "f"}, "hitEvent": "HIT", "repeatInterval": 2})");
  Frames(5);  // entry, then every second update
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "A");
  // The line runs from the probe at the origin to x = 8 and meets A at 1.5, so the fraction is 1.5
  // / 8 = 0.1875.
  EXPECT_NEAR(Machine().GetFsmFloat("f")->Value, 1.5f / 8.0f, 1e-5f);
  // One HIT for the cast on entry and two for the repeats that fall within five frames.
  EXPECT_EQ(Seen(), (Events{"HIT", "HIT", "HIT"}));
}

TEST_F(Physics2dActionsTest, GetNextRayCast2dDeliversEachHitThenFinishesThenQueriesAgain) {
  Load(kThreeBoxes, R"({"$type": "Ludomat.Actions.GetNextRayCast2d", "direction": [1, 0], "space": 0, "distance": 100,
                        "countOutput": {"$var": "i"}, "nextCollider": {"$var": "go"}, "nextHitDistance": {"$var": "f"},
                        "loopEvent": "LOOP", "finishedEvent": "DONE"})");
  // A single frame is enough because LOOP leads from Test back to Test, and the machine follows
  // these transitions without waiting for the next frame.
  Frames(1);
  // Three entries deliver hits 0, 1 and 2, the fourth sends the finished event.
  EXPECT_EQ(Seen(), (Events{"LOOP", "LOOP", "LOOP", "DONE"}));
  EXPECT_EQ(Machine().GetFsmInt("i")->Value, 3);
  // The finishing entry has no hit to deliver and leaves the outputs alone, so the last collider,
  // C, and its distance are still there.
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "C");
  EXPECT_NEAR(Machine().GetFsmFloat("f")->Value, 5.5f, 1e-4f);
  // The next entry queries again: with A gone from the ray, two hits.
  engine::GameObject::Find("A")->transform()->setPosition({2, 30, 0});
  // The machine is resting in Done, where LOOP leads back to Test. It is not recorded, since the
  // recorder works only in Test.
  HostOf("Probe").SendEventByNameC("LOOP");
  Frames(3);
  EXPECT_EQ(Machine().GetFsmInt("i")->Value, 2);
  EXPECT_EQ(ActiveState("Probe"), "Done");
  // Four events from the first pass plus LOOP, LOOP and DONE from the second make seven.
  EXPECT_EQ(Seen().size(), 7u);
}

// Runs two passes over each iterator and takes B away in between. An iterator that keeps its
// colliders still delivers three, one that queries again finds two, and one that found nothing
// finishes straight away both times.
TEST_F(Physics2dActionsTest, OverlapIteratorsKeepOrDropTheirCollidersAfterAPass) {
  struct PassCase {
    const char* name;
    std::string action;
    int firstCount;
    Events secondPass;  // what the second pass sends, B having moved away in between
    int countAfter;     // the count output after the second pass (-1: not written again)
  };
  // The part shared by all three actions. It comes last in their JSON, so every case ends its own
  // parameters with a comma and adds the closing brace afterwards.
  const std::string outputs = R"("countOutput": {"$var": "i"}, "nextCollider": {"$var": "go"}, "loopEvent": "LOOP", "finishedEvent": "DONE")";
  for (const PassCase& c : std::vector<PassCase>{
           {"area keeps its colliders",
            R"({"$type": "Ludomat.Actions.GetNextOverlapArea2d", "firstCornerObject": {"OwnerOption": 1, "GameObject": {"$none": true}},
                "firstCornerPosition": [1, -1], "secondCornerPosition": [7, 1], )" + outputs + "}",
            3, {"LOOP", "LOOP", "LOOP", "DONE"}, -1},
           {"circle queries again",
            R"({"$type": "Ludomat.Actions.GetNextOverlapCircle2d", "centreObject": {"OwnerOption": 1, "GameObject": {"$none": true}},
                "centrePosition": [4, 0], "radius": 2.6, )" + outputs + "}",
            3, {"LOOP", "LOOP", "DONE"}, 2},
           {"an empty point finishes at once, every pass",
            R"({"$type": "Ludomat.Actions.GetNextOverlapPoint2d", "object": {"OwnerOption": 1, "GameObject": {"$none": true}},
                "position": [100, 100], )" + outputs + "}",
            0, {"DONE"}, -1},
       }) {
    SCOPED_TRACE(c.name);
    Load(kThreeBoxes, c.action);
    Frames(1);
    EXPECT_EQ(Machine().GetFsmInt("i")->Value, c.firstCount);
    // One LOOP per collider and one closing DONE; for the empty point that is 0 + 1.
    EXPECT_EQ(Seen().size(), static_cast<std::size_t>(c.firstCount + 1));
    engine::GameObject::Find("B")->transform()->setPosition({40, 0, 0});
    // No count can be negative, so a -1 that survives the second pass proves the output was not
    // written again.
    Machine().GetFsmInt("i")->Value = -1;
    // Recorded events outlive the pass, and without clearing them the comparison below would
    // include those of the first. This must come before LOOP is sent.
    RecordEvents::Recorded().clear();
    HostOf("Probe").SendEventByNameC("LOOP");
    Frames(2);
    EXPECT_EQ(Seen(), c.secondPass);
    EXPECT_EQ(Machine().GetFsmInt("i")->Value, c.countAfter);
    Restart();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(50);
  }
}

// The scene holds only the probe, without a collider, a body or a joint, so no hit, contact or
// break has been stored. The readers must leave their targets as they are instead of filling in
// zeros.
TEST_F(Physics2dActionsTest, ReadersWriteNothingWithoutStoredData) {
  Load("", R"({"$type": "Ludomat.Actions.GetRayCastHit2dInfo", "point": {"$var": "v"}, "fraction": {"$var": "f"}},
             {"$type": "Ludomat.Actions.GetCollision2dInfo", "relativeSpeed": {"$var": "g"}},
             {"$type": "Ludomat.Actions.GetTrigger2dInfo", "gameObjectHit": {"$var": "go"}},
             {"$type": "Ludomat.Actions.GetJointBreak2dInfo", "reactionTorque": {"$var": "g"}})");
  // The sevens are set before the first frame, so a reader that wrote default values would visibly
  // replace them. Two of the readers share g, and either one would spoil it.
  Machine().GetFsmVector2("v")->Value = Vector2(7, 7);
  Machine().GetFsmFloat("f")->Value = 7;
  Machine().GetFsmFloat("g")->Value = 7;
  Frames(1);
  EXPECT_EQ(Machine().GetFsmVector2("v")->Value, Vector2(7, 7));
  EXPECT_EQ(Machine().GetFsmFloat("f")->Value, 7.0f);
  EXPECT_EQ(Machine().GetFsmFloat("g")->Value, 7.0f);
  EXPECT_FALSE(Machine().GetFsmGameObject("go")->Value.exists());
}

TEST_F(Physics2dActionsTest, AJointBreakReachesTheMachineAndItsReactionCanBeRead) {
  // The weight pulls its weak hinge apart in the first step; the machine hears it and the
  // reader in the state entered on the event reads the joint before it is destroyed.
  LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
    {"$id": 1, "name": "Weight", "components": [
      {"$type": "UnityEngine.BoxCollider2D", "$id": 2}, {"$type": "UnityEngine.Rigidbody2D", "$id": 3, "mass": 10},
      {"$type": "UnityEngine.HingeJoint2D", "$id": 4, "breakForce": 50},
      {"$type": "Ludomat.LudomatFSM", "$id": 5, "fsm": {"Name": "Test", "StartState": "Hold", "Events": ["JOINT BREAK 2D"],
        "Variables": {"FloatVariables": [{"Name": "f"}], "ObjectVariables": [{"Name": "joint"}]},
        "States": [{"Name": "Hold", "Transitions": [{"FsmEvent": "JOINT BREAK 2D", "ToState": "Broken"}]},
                   {"Name": "Broken", "Actions": [{"$type": "Ludomat.Actions.GetJointBreak2dInfo",
                     "brokenJoint": {"$var": "joint"}, "reactionForceMagnitude": {"$var": "f"}}]}]}}]}]})");
  // With a mass of 10, gravity above 5 units already pulls harder than the break force of 50. The
  // frames after the break leave time for the joint to be removed.
  Frames(3);
  EXPECT_EQ(ActiveState("Weight"), "Broken");
  // The joint gives way only when the force exceeds its limit, so the stored magnitude has to be
  // above 50.
  EXPECT_GT(MachineOf("Weight").GetFsmFloat("f")->Value, 50.0f);
  // This asks whether the reader assigned the variable, not whether the joint still lives; the
  // next line shows that the component is already gone from the object.
  EXPECT_TRUE(MachineOf("Weight").GetFsmObject("joint")->Value.isSet());
  EXPECT_FALSE(engine::GameObject::Find("Weight")->GetComponent<engine::HingeJoint2D>().exists());
}

}  // namespace
}  // namespace ludomat::testing
