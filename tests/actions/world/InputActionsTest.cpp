// Input actions in running machines, fed through the engine's input queue. The clock runs
// at 32 frames per second.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/player/Application.h"
#include "engine/player/Input.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using Events = std::vector<std::string>;

// Runs small state machines whose actions read the keyboard and mouse, and compares their
// variables, recorded events, active states and rotations with hand-worked values. A test loads a
// scene as JSON, queues input, advances the player with Frames and then looks at the result, so
// input has to be queued before the frame that is meant to see it. The accessors find the machine
// by object name at every call, which keeps them usable after a scene has been replaced. Tests
// with several cases call Again between loads, since restarting alone does not put back the kit
// modules and the frame rate.
class InputActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    Install();
  }
  // Separate from SetUp because Again needs the same two steps after a Restart, when the base
  // class has already been set up.
  void Install() {
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
  }
  void Again() {
    Restart();
    Install();
  }

  // Machine "Test" on "Object" (rotation `euler`): state Test holds RecordEvents and the
  // actions; Done is entered on GO. Variables: bool b, float f, vector v, game object g.
  void Load(const std::string& actions, const std::string& euler = "[0, 0, 0]") {
    // The actions text is spliced in behind RecordEvents and a comma, so it must hold at least one
    // JSON object and may hold several separated by commas, without outer brackets. The euler text
    // has to be a complete JSON array.
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Object", "euler": )" + euler + R"(, "components": [
        {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
          {"Name": "Test", "StartState": "Test",
           "Variables": {"BoolVariables": [{"Name": "b"}], "FloatVariables": [{"Name": "f"}],
                         "Vector3Variables": [{"Name": "v"}], "GameObjectVariables": [{"Name": "g"}]},
           "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "GO", "ToState": "Done"}],
                       "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
              actions + R"(]}, {"Name": "Done"}]}}]},
      {"$id": 3, "name": "Other"}]})");
  }
  Fsm& Machine() { return MachineOf("Object"); }
  bool B() { return Machine().GetFsmBool("b")->Value; }
  float F() { return Machine().GetFsmFloat("f")->Value; }
  Vector3 V() { return Machine().GetFsmVector3("v")->Value; }
  // "Test" is the name Load gives to both the machine and its recording state; scenes built with
  // LoadMachine have no RecordEvents action and are judged by ActiveState or the transform
  // instead.
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
  std::string LastSeen() const {
    const Events seen = Seen();
    // Calling back() on an empty vector is undefined, so a run without events yields an empty
    // string, which then fails a comparison in the ordinary way.
    return seen.empty() ? std::string() : seen.back();
  }
  // Moves the mouse by (dx, dy) pixels in the next frame.
  void MoveMouseBy(float dx, float dy) {
    // The queue takes an absolute position, so the offset is added to the current one. Tests run
    // at least one frame between two calls, which lets the second start from where the first
    // ended.
    const Vector3 m = Input::mousePosition();
    Input::QueueMouseMove(m.x + dx, m.y + dy);
  }
};

TEST_F(InputActionsTest, KeyDownSendsOnExactlyTheFrameTheKeyWentDown) {
  Load(R"({"$type": "Ludomat.Actions.GetKeyDown", "key": "Space", "sendEvent": "GO"})");
  Frames(2);
  // The count read here belongs to the next frame to run. If it is 2, the press is set for frame
  // 5: the following Frames(3) runs 2, 3 and 4 and must leave the machine in Test, and the single
  // frame after that is the one with the press.
  const int pressFrame = engine::Time::frameCount() + 3;
  engine::InputEvent press;
  press.kind = engine::InputEvent::Kind::Key;
  press.key = KeyCode::Space;
  press.down = true;
  // QueueAt ties the press to a frame number, unlike QueueKeyDown elsewhere, so a machine that
  // reacts a frame early or late is told apart by the two state checks.
  Input::QueueAt(pressFrame, press);
  Frames(3);
  EXPECT_EQ(ActiveState("Object"), "Test");
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
  // ASSERT stops the test here when the list is empty, because the next line indexes its first
  // element.
  ASSERT_EQ(EventsOf("Object").size(), 1u);
  EXPECT_EQ(EventsOf("Object")[0].frame, pressFrame);
}

// Nothing is ever released in these cases. Actions that read a held state therefore stay true from
// the second frame to the fourth, while the Down variants are true in the second frame and must
// write false again in the third.
TEST_F(InputActionsTest, KeysButtonsAndMouseButtonsWriteWhatTheFrameHolds) {
  struct Case {
    const char* action;
    std::function<void()> press;
    std::vector<bool> frames;  // the result after each of four frames; pressed before frame 2
  };
  // Returns a callable that holds its own copy of the key, so building the table queues nothing;
  // the press happens only when the loop calls it between the first and second frame.
  const auto key = [](KeyCode k) { return [k] { Input::QueueKeyDown(k); }; };
  for (const Case& c : std::vector<Case>{
           {R"({"$type": "Ludomat.Actions.GetKey", "key": "A", "result": {"$var": "b"}, "everyFrame": true})",
            key(KeyCode::A), {false, true, true, true}},
           {R"({"$type": "Ludomat.Actions.GetKeyDown", "key": "A", "result": {"$var": "b"}})", key(KeyCode::A),
            {false, true, false, false}},
           {R"({"$type": "Ludomat.Actions.GetButton", "result": {"$var": "b"}})", key(KeyCode::LeftControl),
            {false, true, true, true}},
           {R"({"$type": "Ludomat.Actions.GetButton", "buttonName": "Fire1", "result": {"$var": "b"}})",
            [] { Input::QueueMouseDown(0); }, {false, true, true, true}},
           {R"({"$type": "Ludomat.Actions.GetButtonDown", "buttonName": "Jump", "result": {"$var": "b"}})",
            key(KeyCode::Space), {false, true, false, false}},
           {R"({"$type": "Ludomat.Actions.GetMouseButton", "button": "Right", "result": {"$var": "b"}})",
            [] { Input::QueueMouseDown(1); }, {false, true, true, true}},
           {R"({"$type": "Ludomat.Actions.GetMouseButtonDown", "button": 2, "result": {"$var": "b"}})",
            [] { Input::QueueMouseDown(2); }, {false, true, false, false}},
       }) {
    SCOPED_TRACE(c.action);
    Load(c.action);
    std::vector<bool> seen;
    Frames(1);
    // The value before the press is recorded too, so an action that reports true without input
    // fails at the first entry.
    seen.push_back(B());
    c.press();
    for (int i = 0; i < 3; ++i) {
      Frames(1);
      seen.push_back(B());
    }
    EXPECT_EQ(seen, c.frames);
    // The key or button is still down at this point. The first two cases both use A, and the
    // second can only see a new press if the restart has dropped the held key.
    Again();
  }
}

// Four actions share one state, and none of their events has a transition, so the machine stays in
// Test and the recorder collects the whole sequence.
TEST_F(InputActionsTest, UpEventsSendOnTheReleaseFrame) {
  Load(R"({"$type": "Ludomat.Actions.GetKeyUp", "key": "Return", "sendEvent": "KEY_UP"},
          {"$type": "Ludomat.Actions.GetButtonUp", "buttonName": "Fire2", "sendEvent": "BUTTON_UP"},
          {"$type": "Ludomat.Actions.GetMouseButtonUp", "button": 0, "sendEvent": "MOUSE_UP"},
          {"$type": "Ludomat.Actions.AnyKey", "sendEvent": "ANY"})");
  Input::QueueKeyDown(KeyCode::Return);
  Input::QueueKeyDown(KeyCode::LeftAlt);
  Input::QueueMouseDown(0);
  // Three inputs go down together and stay down for two frames, yet a single ANY is expected: one
  // for the frame of the press, none for holding. The release actions must be silent here.
  Frames(2);
  EXPECT_EQ(Seen(), Events{"ANY"});
  Input::QueueKeyUp(KeyCode::Return);
  Input::QueueKeyUp(KeyCode::LeftAlt);
  Input::QueueMouseUp(0);
  Frames(2);
  // Comparing the complete list also shows that letting go does not count as another AnyKey press
  // and that the release events arrive in the order of their actions.
  EXPECT_EQ(Seen(), (Events{"ANY", "KEY_UP", "BUTTON_UP", "MOUSE_UP"}));
}

// Check is entered in the very frame the button goes down. An action that also looks on entry sees
// the press and moves on to Clicked; one restricted to updates first looks when the press is no
// longer new, and the machine stays in Check.
TEST_F(InputActionsTest, MouseButtonDownOnEntryOnlyWhenNotInUpdateOnly) {
  for (const bool inUpdateOnly : {true, false}) {
    SCOPED_TRACE(inUpdateOnly);
    // Space moves the machine to Check in the frame the mouse goes down too.
    LoadMachine(std::string(R"({"Name": "M", "StartState": "Wait", "States": [
      {"Name": "Wait", "Transitions": [{"FsmEvent": "GO", "ToState": "Check"}],
       "Actions": [{"$type": "Ludomat.Actions.GetKeyDown", "key": "Space", "sendEvent": "GO"}]},
      {"Name": "Check", "Transitions": [{"FsmEvent": "CLICK", "ToState": "Clicked"}],
       "Actions": [{"$type": "Ludomat.Actions.GetMouseButtonDown", "sendEvent": "CLICK", "inUpdateOnly": )") +
                (inUpdateOnly ? "true" : "false") + R"(}]},
      {"Name": "Clicked"}]})");
    // The machine gets a frame in Wait before the input, so that GO is sent by a running state.
    Frames(1);
    Input::QueueKeyDown(KeyCode::Space);
    Input::QueueMouseDown(0);
    // The frames after the press give a late CLICK time to appear, which makes staying in Check a
    // meaningful result.
    Frames(3);
    EXPECT_EQ(ActiveState("Object"), inUpdateOnly ? "Check" : "Clicked");
    Again();
  }
}

TEST_F(InputActionsTest, MousePositionNormalisedAcrossTheScreen) {
  Load(R"({"$type": "Ludomat.Actions.GetMouseX", "result": {"$var": "f"}})");
  // The expected values imply a screen 1024 pixels wide: 512 / 1024 = 0.5. The machine is loaded
  // once for all three positions, so the action has to write anew in each frame although
  // everyFrame is not given.
  for (const auto& [x, expected] : std::vector<std::pair<float, float>>{{0, 0}, {512, 0.5f}, {1024, 1}}) {
    Input::QueueMouseMove(x, 10);
    Frames(1);
    EXPECT_FLOAT_EQ(F(), expected);
  }
  Again();
  Load(R"({"$type": "Ludomat.Actions.GetMouseY", "result": {"$var": "f"}, "normalise": false})");
  Input::QueueMouseMove(10, 300);
  Frames(1);
  // With normalise off, the pixel value arrives undivided.
  EXPECT_FLOAT_EQ(F(), 300);
}

TEST_F(InputActionsTest, GetAxisMultipliesAndSkipsAnEmptyName) {
  Load(R"({"$type": "Ludomat.Actions.GetAxis", "axisName": "Mouse X", "multiplier": 2, "result": {"$var": "f"}})");
  Frames(1);
  MoveMouseBy(15, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(F(), 3.0f);  // 15 pixels x 0.1 x 2
  Again();
  Load(R"({"$type": "Ludomat.Actions.GetAxis", "result": {"$var": "f"}})");
  // A value that no reading would produce by chance: if the action wrote even a zero for the
  // missing axis name, the 7 would be gone.
  Machine().GetFsmFloat("f")->Value = 7;
  MoveMouseBy(15, 0);
  // Two frames cover the entry and a later update, with mouse movement queued that a wrongly
  // chosen axis could pick up.
  Frames(2);
  EXPECT_FLOAT_EQ(F(), 7.0f);
  EXPECT_THAT(EngineLog(), ::testing::Not(::testing::Contains(::testing::HasSubstr("Exception"))));
}

// The expected events follow from the direction's angle plus 45 degrees, wrapped into 0 to 360 and
// cut into quarters: right from 0, up from 90, left from 180, down from 270. For (0, -10) that is
// -90 + 45 + 360 = 315, which is down. The diagonals sit exactly on the borders and fix which side
// owns them.
TEST_F(InputActionsTest, AxisEventSendsTheEventOfTheDirectionSector) {
  struct Case {
    float dx, dy;
    const char* event;
  };
  Load(R"({"$type": "Ludomat.Actions.AxisEvent", "horizontalAxis": "Mouse X", "verticalAxis": "Mouse Y",
           "leftEvent": "LEFT", "rightEvent": "RIGHT", "upEvent": "UP", "downEvent": "DOWN",
           "anyDirectionEvent": "ANY", "noDirectionEvent": "NONE"})");
  Frames(1);
  // The mouse axes are the frame's movement x 0.1: 10 pixels read 1.
  for (const Case& c : std::vector<Case>{{10, 0, "RIGHT"},
                                         {0, 10, "UP"},
                                         {-10, 0, "LEFT"},
                                         {0, -10, "DOWN"},
                                         {10, 10, "UP"},      // 45 degrees + 45: the boundary belongs to up
                                         {10, -10, "RIGHT"},  // -45 + 45 = 0
                                         {-10, 10, "LEFT"},   // 135 + 45 = 180
                                         {-10, -10, "DOWN"},  // -135 + 45 + 360 = 270
                                         {0, 0, "NONE"}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // The machine is not reloaded between the cases, so the recorded list keeps growing and only
    // its increase and its last entry say something about the current case.
    const std::size_t before = Seen().size();
    MoveMouseBy(c.dx, c.dy);
    Frames(1);
    EXPECT_EQ(Seen().size(), before + 1);  // exactly one event a frame
    EXPECT_EQ(LastSeen(), c.event);
  }

  // A direction without its event falls back to the any-direction event; no direction
  // without its event sends nothing.
  Again();
  Load(R"({"$type": "Ludomat.Actions.AxisEvent", "horizontalAxis": "Mouse X", "verticalAxis": "Mouse Y",
           "leftEvent": "LEFT", "anyDirectionEvent": "ANY"})");
  Frames(1);
  MoveMouseBy(10, 0);
  Frames(1);
  EXPECT_EQ(Seen(), Events{"ANY"});
  // Without further movement the direction is none, and as no event is given for that, the list
  // must not grow.
  Frames(2);
  EXPECT_EQ(Seen(), Events{"ANY"});
}

// The variable g is the switch between the two modes: left unset, the input is laid into the
// chosen plane; set to Object, it follows that object's facing. Expected lengths are 2 because an
// input of 1 is multiplied by 2.
TEST_F(InputActionsTest, InputToWorldSpaceInThePlaneOrAlongAnObjectsFacing) {
  struct Case {
    const char* name;
    float h, v;
    int plane;
    const char* relativeEuler;  // null: no relative object
    Vector3 expected;
  };
  for (const Case& c : std::vector<Case>{
           {"XZ plane, right", 1, 0, 0, nullptr, {2, 0, 0}},
           {"XY plane, up", 0, 1, 1, nullptr, {0, 2, 0}},
           {"YZ plane, right is +z", 1, 0, 2, nullptr, {0, 0, 2}},
           {"object turned 90 about y, forward", 0, 1, 0, "[0, 90, 0]", {2, 0, 0}},
           {"object turned 90 about y, right", 1, 0, 0, "[0, 90, 0]", {0, 0, -2}},
           {"object looking straight down", 1, 1, 0, "[90, 0, 0]", {0, 0, 0}},
       }) {
    // In the turned cases, 90 degrees about y takes forward from +z to +x and right from +x to -z.
    // Looking straight down leaves no horizontal part of forward, and the expected zero for h = 1
    // shows that right is derived from that flattened forward, since the object's own right axis
    // would still be +x.
    SCOPED_TRACE(c.name);
    Load(R"({"$type": "Ludomat.Actions.TransformInputToWorldSpace", "horizontalInput": )" + std::to_string(c.h) +
             R"(, "verticalInput": )" + std::to_string(c.v) + R"(, "multiplier": 2, "plane": )" +
             std::to_string(c.plane) + R"(, "relativeTo": {"$var": "g"}, "storeVector": {"$var": "v"},
              "storeMagnitude": {"$var": "f"}})",
         c.relativeEuler ? c.relativeEuler : "[0, 0, 0]");
    // Has to happen after Load, which creates both the variable and the object, and before the
    // first frame, in which the action computes its result.
    if (c.relativeEuler) Machine().GetFsmGameObject("g")->Value = engine::GameObject::Find("Object");
    Frames(1);
    EXPECT_NEAR(V().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(V().y, c.expected.y, 1e-5f);
    EXPECT_NEAR(V().z, c.expected.z, 1e-5f);
    // The stored magnitude is taken after the multiplier, so it must match the length of the
    // stored vector.
    EXPECT_NEAR(F(), c.expected.magnitude(), 1e-5f);
    Again();
  }

  // The same from axis readings: 10 pixels of mouse movement read 1.
  Load(R"({"$type": "Ludomat.Actions.GetAxisVector", "horizontalAxis": "Mouse X", "verticalAxis": "Mouse Y",
           "multiplier": 3, "storeVector": {"$var": "v"}})");
  Frames(1);
  MoveMouseBy(10, -20);
  Frames(1);
  // 10 and -20 pixels read 1 and -2, and times 3 they give 3 and -6. The vertical axis lands in z
  // because no plane is given and XZ is used.
  EXPECT_NEAR(V().x, 3.0f, 1e-5f);
  EXPECT_NEAR(V().z, -6.0f, 1e-5f);
}

TEST_F(InputActionsTest, MouseLookClampsTheTiltAndLetsTheTurnGrow) {
  Load(R"({"$type": "Ludomat.Actions.MouseLook"})");
  Frames(1);
  const auto euler = [] { return engine::GameObject::Find("Object")->transform()->localEulerAngles(); };
  // 10 pixels up read 1 on the mouse axis, x 15 degrees: four frames ask for 60, 120, ...
  for (int i = 0; i < 4; ++i) {
    MoveMouseBy(0, 10);
    Frames(1);
  }
  // Four frames of 15 degrees add up to exactly 60, the upper bound of the tilt.
  EXPECT_NEAR(euler().x, 60.0f, 1e-3f);
  for (int i = 0; i < 6; ++i) {
    MoveMouseBy(0, 10);
    Frames(1);
  }
  // Six more frames ask for another 90 degrees, and the tilt must still stand at the bound.
  EXPECT_NEAR(euler().x, 60.0f, 1e-3f);
  // Turning: 100 pixels a frame, 150 degrees; no bounds, so 600 degrees after four frames.
  for (int i = 0; i < 4; ++i) {
    MoveMouseBy(100, 0);
    Frames(1);
  }
  // Euler angles are read back within one turn: 600 - 360 = 240. The tilt is checked again to show
  // that turning leaves it alone.
  EXPECT_NEAR(euler().y, 240.0f, 1e-2f);
  EXPECT_NEAR(euler().x, 60.0f, 1e-2f);
}

TEST_F(InputActionsTest, MouseLookTiltSignByAxesAndStartFromTheObjectsRotation) {
  // The same upward movement tilts by +15 with axes 0 and by -15 with axes 2, which reads back as
  // 360 - 15 = 345.
  for (const auto& [axes, expectedX] : std::vector<std::pair<int, float>>{{0, 15.0f}, {2, 345.0f}}) {
    SCOPED_TRACE(axes);
    Load(R"({"$type": "Ludomat.Actions.MouseLook", "axes": )" + std::to_string(axes) + "}");
    Frames(1);
    MoveMouseBy(0, 10);
    Frames(1);
    EXPECT_NEAR(engine::GameObject::Find("Object")->transform()->localEulerAngles().x, expectedX, 1e-3f);
    Again();
  }
  // Tilted slightly down (350 degrees) at entry: the tilt starts at -10, inside the bounds.
  Load(R"({"$type": "Ludomat.Actions.MouseLook"})", "[350, 30, 0]");
  // No mouse movement is queued, so a changed angle could come only from the starting values or
  // from clamping. Taken as 350 instead of -10, the tilt would exceed the bound of 60 and be
  // pulled back.
  Frames(2);
  const Vector3 e = engine::GameObject::Find("Object")->transform()->localEulerAngles();
  EXPECT_NEAR(e.x, 350.0f, 1e-3f);
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
}

// The look state is left and entered again, with the object's rotation reset in between. An action
// that started from the rotation would then show 15 after the second movement; one that keeps its
// own angle shows 15 + 15 = 30.
TEST_F(InputActionsTest, MouseLook2KeepsItsAnglesAcrossEntriesAndWarnsWithoutABody) {
  LoadMachine(R"({"Name": "M", "StartState": "Look", "States": [
      {"Name": "Look", "Transitions": [{"FsmEvent": "GO", "ToState": "Rest"}],
       "Actions": [{"$type": "Ludomat.Actions.MouseLook2", "axes": 1},
                   {"$type": "Ludomat.Actions.GetKeyDown", "key": "Space", "sendEvent": "GO"}]},
      {"Name": "Rest", "Transitions": [{"FsmEvent": "GO", "ToState": "Look"}],
       "Actions": [{"$type": "Ludomat.Actions.GetKeyDown", "key": "Space", "sendEvent": "GO"}]}]})");
  const auto turn = [] { return engine::GameObject::Find("Object")->transform()->localEulerAngles().y; };
  Frames(1);
  MoveMouseBy(10, 0);
  Frames(1);
  EXPECT_NEAR(turn(), 15.0f, 1e-3f);
  Input::QueueKeyDown(KeyCode::Space);
  Frames(1);
  // GetKeyDown reacts to a new press only, so Space must go up before it can send the second GO.
  Input::QueueKeyUp(KeyCode::Space);
  // Done while Rest is active, when no look action is running that could write the rotation over.
  engine::GameObject::Find("Object")->transform()->setLocalEulerAngles({0, 0, 0});
  Frames(1);
  Input::QueueKeyDown(KeyCode::Space);
  Frames(1);
  MoveMouseBy(10, 0);
  Frames(1);
  EXPECT_NEAR(turn(), 30.0f, 1e-3f);  // carried on from 15, not from the rotation
  // The object has no body, which costs a message in the machine's log but does not stop the
  // turning tested above.
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("Missing component")));
}

}  // namespace
}  // namespace ludomat::testing
