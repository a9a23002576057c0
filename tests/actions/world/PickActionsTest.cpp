// Mouse and screen picks in running machines: the main camera at z = -10 looks along +z
// at a 3D box at the origin (Near) and one 50 units further (Far), and at a 2D box at the
// origin whose body is its parent's. The mouse sits at the screen's centre.

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionUtil.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Events = std::vector<std::string>;

// Load builds a scene around the actions under test and Frames advances it. The tests then read
// two kinds of result: the events that RecordEvents noted, and the values that the actions left in
// the machine's variables and hit records. Near covers Far on the ray through the screen's centre,
// so a test that wants Far to be hit moves Near aside after Load and before the first frame.
class PickActionsTest : public ActionTest {
 protected:
  // The test modules go in after the base set-up. A test that calls Restart has to install them
  // again before its next Load, as the screen cases do.
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }

  // The scene; `camera` false leaves the main camera out. State Test of machine "Test" on
  // "Probe" holds RecordEvents and the actions. Variables: bool b, game object go, float
  // f, vector3 p, vector2 q.
  void Load(const std::string& actions, bool camera = true) {
    // The actions text is pasted behind RecordEvents and a comma, so it must hold at least one
    // action, with commas between actions and none at the end. The $ref numbers in the tests are
    // the $id values given here: 3 is Near, 5 is Far and 7 is Cart. Panel has a collider but no
    // body of its own; the body is on Cart.
    LoadScene(std::string(R"({"$type": "Scene", "name": "Picks", "objects": [)") +
              (camera ? R"({"$id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
                           "components": [{"$type": "UnityEngine.Camera", "$id": 2}]},)"
                      : "") +
              R"(
      {"$id": 3, "name": "Near", "components": [{"$type": "UnityEngine.BoxCollider", "$id": 4}]},
      {"$id": 5, "name": "Far", "position": [0, 0, 50], "components": [{"$type": "UnityEngine.BoxCollider", "$id": 6}]},
      {"$id": 7, "name": "Cart", "position": [0, 0, 5], "components": [{"$type": "UnityEngine.Rigidbody2D", "$id": 8, "bodyType": "Static"}]},
      {"$id": 9, "name": "Panel", "parent": 7, "components": [{"$type": "UnityEngine.BoxCollider2D", "$id": 10}]},
      {"$id": 11, "name": "Probe", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 12, "fsm":
        {"Name": "Test", "StartState": "Test", "Events": ["OVER", "DOWN", "UP", "OFF", "OVER2", "OFF2"],
         "Variables": {"BoolVariables": [{"Name": "b"}], "GameObjectVariables": [{"Name": "go"}],
                       "FloatVariables": [{"Name": "f"}], "Vector3Variables": [{"Name": "p"}],
                       "Vector2Variables": [{"Name": "q"}]},
         "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
              actions + R"(]}]}}]}]})");
    // The move is queued before any frame runs, so the actions already find the mouse at the
    // centre when their state is entered.
    engine::Input::QueueMouseMove(static_cast<float>(engine::Screen::width()) / 2,
                                  static_cast<float>(engine::Screen::height()) / 2);
  }
  Fsm& Machine() { return MachineOf("Probe"); }
  // Recorded events are looked up by the machine's name, "Test", whereas Machine() goes by the
  // name of the object, "Probe".
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
};

// Both targets lie on the centre ray, but Near is in front. One shared result therefore has to
// give a hit for the first action and a miss for the second.
TEST_F(PickActionsTest, MousePickEventsOfOneFrameShareOneRay) {
  Load(R"({"$type": "Ludomat.Actions.MousePickEvent", "target": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
           "rayDistance": 100, "mouseOverEvent": "OVER", "mouseOffEvent": "OFF"},
          {"$type": "Ludomat.Actions.MousePickEvent", "target": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
           "rayDistance": 100, "mouseOverEvent": "OVER2", "mouseOffEvent": "OFF2"})");
  Frames(1);
  // The counter is static and keeps earlier casts, so the test compares a difference. The first
  // frame, with the state's entry in it, stays outside the count.
  const int before = ActionUtil::mousePickCasts;
  Frames(4);
  EXPECT_EQ(ActionUtil::mousePickCasts - before, 4);  // one ray per frame for both actions
  EXPECT_THAT(Seen(), ::testing::Contains("OVER"));
  EXPECT_THAT(Seen(), ::testing::Contains("OFF2"));
  // The shared hit also ends up in the machine's own hit record, where the nearer box is expected.
  EXPECT_EQ(Machine().RaycastHitInfo.collider()->gameObject()->name(), "Near");
}

// The two actions ask for different lengths in the same frame, so a result kept from the 100-unit
// ray must not answer the 10-unit one. Far's front is about 59 units from the near plane, which
// the first ray reaches and the second does not.
TEST_F(PickActionsTest, AShorterRayDoesNotReportWhatALongerOneOfTheSameFramePicked) {
  // Near is moved away: Far (60 units from the camera) is what the first action picks.
  Load(R"({"$type": "Ludomat.Actions.MousePick", "rayDistance": 100, "storeGameObject": {"$var": "go"}, "everyFrame": true},
          {"$type": "Ludomat.Actions.MousePickEvent", "target": {"OwnerOption": 1, "GameObject": {"$ref": 5}},
           "rayDistance": 10, "mouseOverEvent": "OVER", "mouseOffEvent": "OFF"})");
  // At x = 30 the box is clear of the centre ray, which then runs on to Far.
  engine::GameObject::Find("Near")->transform()->setPosition({30, 0, 0});
  Frames(2);
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "Far");
  EXPECT_THAT(Seen(), ::testing::Each("OFF"));
}

// The order differs between the two frames: DOWN comes ahead of OVER on the press, while UP
// follows OVER on the release.
TEST_F(PickActionsTest, APressOverTheObjectSendsDownBeforeOver) {
  Load(R"({"$type": "Ludomat.Actions.MousePickEvent", "target": {"OwnerOption": 1, "GameObject": {"$ref": 3}},
           "mouseOverEvent": "OVER", "mouseDownEvent": "DOWN", "mouseUpEvent": "UP"})");
  Frames(1);
  // The first frame has already sent an OVER for the resting mouse. Clearing the record leaves
  // just the press frame and the release frame to compare.
  RecordEvents::Recorded().clear();
  engine::Input::QueueMouseDown(0);
  Frames(1);
  engine::Input::QueueMouseUp(0);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"DOWN", "OVER", "OVER", "UP"}));
}

TEST_F(PickActionsTest, MousePickOnNothingWritesTheMissValues) {
  Load(R"({"$type": "Ludomat.Actions.MousePick", "storeDidPick": {"$var": "b"}, "storeGameObject": {"$var": "go"},
           "storeDistance": {"$var": "f"}, "storePoint": {"$var": "p"}})");
  // Both boxes are moved off the ray, since with Near alone gone the pick would find Far.
  engine::GameObject::Find("Near")->transform()->setPosition({30, 0, 0});
  engine::GameObject::Find("Far")->transform()->setPosition({30, 0, 0});
  // The bool and the point start with values that differ from those of a miss, so the checks show
  // that the action wrote them and did not merely leave the defaults.
  Machine().GetFsmBool("b")->Value = true;
  Machine().GetFsmVector3("p")->Value = {1, 1, 1};
  Frames(1);
  EXPECT_FALSE(Machine().GetFsmBool("b")->Value);
  EXPECT_FALSE(Machine().GetFsmGameObject("go")->Value.exists());
  EXPECT_EQ(Machine().GetFsmFloat("f")->Value, engine::Mathf::Infinity);
  EXPECT_EQ(Machine().GetFsmVector3("p")->Value, engine::Vector3());
}

// Each case runs a 3D and a 2D pick from the same screen parameters. The 3D action fills b and f,
// the 2D action go and p.
TEST_F(PickActionsTest, ScreenPicksFormTheirPointAndFindTheObject) {
  struct ScreenCase {
    const char* name;
    std::string params;
    bool picks;
  };
  for (const ScreenCase& c : std::vector<ScreenCase>{
           {"normalised centre", R"("screenX": 0.5, "screenY": 0.5, "normalised": true)", true},
           {"only x: the bottom edge", R"("screenX": 0.5, "normalised": true)", false},
       }) {
    SCOPED_TRACE(c.name);
    Load(R"({"$type": "Ludomat.Actions.ScreenPick", )" + c.params +
         R"(, "storeDidPick": {"$var": "b"}, "storeDistance": {"$var": "f"}},
            {"$type": "Ludomat.Actions.ScreenPick2d", )" + c.params +
         R"(, "storeGameObject": {"$var": "go"}, "storePoint": {"$var": "p"}})");
    // Ones are put in first, so that the zero vector expected after a miss has to come from the
    // action.
    Machine().GetFsmVector3("p")->Value = {1, 1, 1};
    Frames(1);
    EXPECT_EQ(Machine().GetFsmBool("b")->Value, c.picks);
    if (c.picks) {
      // The camera is at -10 and the near plane at -9.7; the box's front face is at -0.5, which
      // leaves 9.7 - 0.5 = 9.2.
      EXPECT_NEAR(Machine().GetFsmFloat("f")->Value, 9.2f, 1e-3f);  // from the near plane (0.3)
      EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "Panel");
      // The 2D hit point has z = 0 even though the panel's parent stands at z = 5.
      EXPECT_EQ(Machine().GetFsmVector3("p")->Value.z, 0.0f);
      EXPECT_NEAR(Machine().GetFsmVector3("p")->Value.x, 0.0f, 1e-4f);
    } else {
      EXPECT_EQ(Machine().GetFsmVector3("p")->Value, engine::Vector3());
    }
    // The next case loads the same scene again, so this one is torn down first and the modules are
    // put back.
    Restart();
    InstallKitModulesWithTestActions();
  }
}

// The event action targets Cart, which has the body, while the collider that is hit belongs to
// Panel. The match is made through the body, but the stored object and the last 2D hit still name
// the collider's own object, Panel.
TEST_F(PickActionsTest, MousePick2dEventCountsAChildColliderAsItsBodysObject) {
  Load(R"({"$type": "Ludomat.Actions.MousePick2dEvent", "target": {"OwnerOption": 1, "GameObject": {"$ref": 7}},
           "mouseOverEvent": "OVER", "mouseOffEvent": "OFF"},
          {"$type": "Ludomat.Actions.MousePick2d", "storeGameObject": {"$var": "go"}, "storePoint": {"$var": "q"}})");
  Frames(2);
  EXPECT_THAT(Seen(), ::testing::Each("OVER"));
  EXPECT_EQ(Machine().GetFsmGameObject("go")->Value->name(), "Panel");
  EXPECT_EQ(Fsm::GetLastRaycastHit2DInfo(&Machine()).collider()->name(), "Panel");
}

TEST_F(PickActionsTest, WithoutAMainCameraPicksReportAndTheMachineGoesOn) {
  Load(R"({"$type": "Ludomat.Actions.MousePick2d", "storeDidPick": {"$var": "b"}},
          {"$type": "Ludomat.Actions.ScreenPick2d", "storeDidPick": {"$var": "b"}},
          {"$type": "Ludomat.Actions.MousePick", "storeDidPick": {"$var": "b"}})",
       false);
  // The closing check expects false, which an action must write over this true. It would stay true
  // if the failures of the first two actions kept MousePick from running.
  Machine().GetFsmBool("b")->Value = true;
  Frames(1);
  // MousePick2d meets the engine's missing reference (logged as an exception), ScreenPick2d
  // logs its error, and MousePick runs after both and reports no pick.
  const auto log = EngineLog();
  // The two failures are reported in different places: the exception in the engine's log, the
  // missing camera in the messages of the machine.
  EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr("NullReferenceException")));
  EXPECT_THAT(MachineMessagesOf("Probe"), ::testing::Contains(::testing::HasSubstr("No main camera")));
  EXPECT_FALSE(Machine().GetFsmBool("b")->Value);
}

TEST_F(PickActionsTest, TouchObject2dEventSendsThePhaseOfTheTouchOnTheObject) {
  Load(R"({"$type": "Ludomat.Actions.TouchObject2dEvent", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 7}},
           "touchBegan": "DOWN", "touchEnded": "UP", "hitPointResult": {"$var": "q"}})");
  // The state is entered before any touch exists, so each touch below arrives while the action is
  // already running.
  Frames(1);
  const engine::Vector2 centre(static_cast<float>(engine::Screen::width()) / 2,
                               static_cast<float>(engine::Screen::height()) / 2);
  // This touch begins in the same frame as the one on the panel. If the action took touches
  // without testing what they hit, a second DOWN would show up in the record.
  engine::Input::QueueTouch(3, engine::TouchPhase::Began, {0, 0});  // off the panel
  engine::Input::QueueTouch(4, engine::TouchPhase::Began, centre);
  Frames(1);
  // The finger number matches the one that began on the panel, so this is the end of that same
  // touch.
  engine::Input::QueueTouch(4, engine::TouchPhase::Ended, centre);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"DOWN", "UP"}));
  EXPECT_EQ(Machine().GetFsmVector2("q")->Value, engine::Vector2(0, 0));
}

}  // namespace
}  // namespace ludomat::testing
