// Device, touch and location actions in running machines, fed through the engine's input
// queue. The clock runs at 32 frames per second; the screen is 1024 x 768.

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/physics/Collider.h"
#include "engine/player/Application.h"
#include "engine/player/Handheld.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/player/Time.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using Events = std::vector<std::string>;

// Fixture for one machine fed by hand: a test loads the machine with the actions under test,
// queues touches or device events, advances the clock with Frames and then reads the machine's
// variables and the names that RecordEvents has noted. Queued input shows its effect only once a
// frame runs, so the queue calls come before the Frames call whose result is checked. Tests with
// several cases call Again between them to start from a new world.
class DeviceActionsTest : public ActionTest {
 protected:
  // The base sets up first; Install builds on it.
  void SetUp() override {
    ActionTest::SetUp();
    Install();
  }
  // The scene text of Load names Ludomat.Tests.RecordEvents, so the test actions have to be
  // registered before a scene is loaded. At 32 frames a frame lasts 0.03125 s, which a binary
  // float holds exactly, so sums of frame times carry no rounding.
  void Install() {
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
  }
  // Installing again after Restart gives the next Load the kit modules and the 32-frame clock once
  // more, just as SetUp did for the first one.
  void Again() {
    Restart();
    Install();
  }

  // Machine "Test" on "Object": state Test holds RecordEvents and the actions; FAILED and
  // SUCCESS lead to states of their names. `objects` are further scene objects. Variables:
  // int i, float f, g, vector v, w, bool b, string s.
  void Load(const std::string& actions, const std::string& objects = "") {
    // Both arguments are spliced in as raw JSON. `actions` is one or more action objects parted by
    // commas, with no comma at either end; `objects` must begin with a comma, since it follows the
    // machine's object in the array. Ids 1 and 2 are taken. Events other than FAILED and SUCCESS
    // have no transition here, so they are recorded while the machine stays in Test.
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Object", "components": [
        {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
          {"Name": "Test", "StartState": "Test",
           "Variables": {"IntVariables": [{"Name": "i"}], "FloatVariables": [{"Name": "f"}, {"Name": "g"}],
                         "Vector3Variables": [{"Name": "v"}, {"Name": "w"}], "BoolVariables": [{"Name": "b"}],
                         "StringVariables": [{"Name": "s"}]},
           "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "FAILED", "ToState": "FAILED"},
                                                       {"FsmEvent": "SUCCESS", "ToState": "SUCCESS"}],
                       "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
              actions + R"(]}, {"Name": "FAILED"}, {"Name": "SUCCESS"}]}}]})" + objects + "]}");
  }
  Fsm& Machine() { return MachineOf("Object"); }
  int I() { return Machine().GetFsmInt("i")->Value; }
  // Reads f unless a test names the second float, g.
  float F(const char* name = "f") { return Machine().GetFsmFloat(name)->Value; }
  Vector3 V(const char* name = "v") { return Machine().GetFsmVector3(name)->Value; }
  // The names come in the order of sending and add up over the frames of one machine, so later
  // checks in a test list the earlier events too.
  Events Seen() const { return RecordEvents::NamesFor("Test"); }
  // Positions are in screen pixels, with y growing upward. The touch takes effect in the next
  // frame that runs.
  static void Touch(int finger, TouchPhase phase, float x, float y) { Input::QueueTouch(finger, phase, {x, y}); }
};

// Compares by component with a tolerance of 1e-4, as projected and divided values are rarely
// exact.
void ExpectVector(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each direction owns a quarter turn centred on its axis, and a move on a border goes to the
// clockwise neighbour. The limit itself is no swipe: {128, 0} is exactly 0.1 x 1280 and sends
// nothing, and {90, 90} is only about 127.3 pixels long.
TEST_F(DeviceActionsTest, SwipesSendTheEventOfTheirSector) {
  struct Case {
    Vector2 move;
    const char* event;  // empty: no swipe
  };
  // 1024 x 768: the diagonal is 1280, so minimum distance 0.1 needs more than 128 pixels.
  for (const Case& c : std::vector<Case>{{{200, 10}, "RIGHT"},
                                         {{10, -200}, "DOWN"},
                                         {{-200, 0}, "LEFT"},
                                         {{0, 200}, "UP"},
                                         {{150, 150}, "RIGHT"},  // exactly up-right goes clockwise
                                         {{-150, 150}, "UP"},
                                         {{128, 0}, ""},
                                         {{90, 90}, ""}}) {
    SCOPED_TRACE(std::to_string(c.move.x) + ", " + std::to_string(c.move.y));
    Load(R"({"$type": "Ludomat.Actions.SwipeGestureEvent", "swipeLeftEvent": "LEFT", "swipeRightEvent": "RIGHT",
             "swipeUpEvent": "UP", "swipeDownEvent": "DOWN"})");
    // A frame runs first, so the action is already active when the finger lands.
    Frames(1);
    Touch(0, TouchPhase::Began, 500, 400);
    Frames(1);
    // The way is split over two frames to show that the distance counts from where the touch
    // began: for {200, 10} each half is about 100 pixels, below the limit of 128, and only the
    // whole passes it.
    Touch(0, TouchPhase::Moved, 500 + c.move.x / 2, 400 + c.move.y / 2);
    Frames(1);
    Touch(0, TouchPhase::Ended, 500 + c.move.x, 400 + c.move.y);
    Frames(2);
    // An empty string starts with the terminating zero, so *c.event is false and no event is
    // expected.
    EXPECT_EQ(Seen(), *c.event ? Events{c.event} : Events{});
    Again();
  }
}

// Both moves are long enough to be swipes if they counted: the second finger travels 500 pixels
// and the canceled one 400, against a limit of 128.
TEST_F(DeviceActionsTest, SwipesWatchOnlyTheFirstTouchAndACanceledTouchSendsNothing) {
  Load(R"({"$type": "Ludomat.Actions.SwipeGestureEvent", "swipeLeftEvent": "LEFT", "swipeRightEvent": "RIGHT",
           "swipeUpEvent": "UP", "swipeDownEvent": "DOWN"})");
  Frames(1);
  Touch(0, TouchPhase::Began, 500, 400);
  Touch(1, TouchPhase::Began, 100, 100);
  Frames(1);
  Touch(1, TouchPhase::Ended, 600, 100);  // the second finger swipes right
  Frames(2);
  Touch(0, TouchPhase::Canceled, 900, 400);  // the first one is canceled far to the right
  Frames(2);
  EXPECT_EQ(Seen(), Events{});
}

// Without a fingerId the action matches any finger and sends once per matching touch; with one it
// ignores the others, even in the right phase.
TEST_F(DeviceActionsTest, TouchEventSendsForEveryTouchInThePhase) {
  Load(R"({"$type": "Ludomat.Actions.TouchEvent", "touchPhase": "Began", "sendEvent": "TOUCH",
           "fingerIdResult": {"$var": "i"}})");
  Frames(1);
  Touch(3, TouchPhase::Began, 10, 10);
  Touch(7, TouchPhase::Began, 20, 20);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"TOUCH", "TOUCH"}));
  // Both touches write the same variable in one frame, so the id of the later one, 7, remains.
  EXPECT_EQ(I(), 7);
  Frames(1);  // both stationary now
  EXPECT_EQ(Seen().size(), 2u);
  Again();
  Load(R"({"$type": "Ludomat.Actions.TouchEvent", "fingerId": 3, "touchPhase": "Ended", "sendEvent": "TOUCH",
           "fingerIdResult": {"$var": "i"}})");
  Touch(3, TouchPhase::Began, 10, 10);
  Touch(7, TouchPhase::Began, 20, 20);
  Frames(1);
  // Right phase, wrong finger: nothing may be sent.
  Touch(7, TouchPhase::Ended, 20, 20);
  Frames(1);
  EXPECT_EQ(Seen(), Events{});
  Touch(3, TouchPhase::Ended, 10, 10);
  Frames(1);
  EXPECT_EQ(Seen(), Events{"TOUCH"});
  EXPECT_EQ(I(), 3);
}

TEST_F(DeviceActionsTest, TouchInfoFieldsNormalisedByTheScreenAtEntry) {
  // Set before Load, because the action takes the screen size when its state is entered.
  engine::Screen::SetResolution(1000, 500, true);
  Load(R"({"$type": "Ludomat.Actions.GetTouchInfo", "positionResult": {"$var": "v"}, "xResult": {"$var": "f"},
           "deltaPositionResult": {"$var": "w"}, "deltaTimeResult": {"$var": "g"},
           "tapCountResult": {"$var": "i"}})");
  Frames(1);
  Touch(0, TouchPhase::Began, 500, 250);
  Frames(1);
  // 500 / 1000 and 250 / 500.
  ExpectVector(V(), {0.5f, 0.5f, 0.0f});
  EXPECT_FLOAT_EQ(F(), 0.5f);
  EXPECT_EQ(I(), 1);
  Touch(0, TouchPhase::Moved, 600, 200);
  Frames(1);
  ExpectVector(V(), {0.6f, 0.4f, 0.0f});
  // The delta is scaled like the position: 100 / 1000 across and -50 / 500 down.
  ExpectVector(V("w"), {0.1f, -0.1f, 0.0f});
  EXPECT_FLOAT_EQ(F("g"), 1.0f / 32.0f);
  // The screen is read only at entry: a new size does not change the normalisation.
  engine::Screen::SetResolution(2000, 1000, true);
  // With the new size the same touch would give 0.3 and 0.2; the check below expects the values of
  // the old one.
  Touch(0, TouchPhase::Ended, 600, 200);
  Frames(1);
  ExpectVector(V(), {0.6f, 0.4f, 0.0f});
  // A second quick tap at the same place counts two.
  Touch(0, TouchPhase::Began, 605, 200);
  Frames(1);
  // The finger came down 5 pixels from where it was lifted, one frame later, and that still
  // belongs to the same series of taps.
  EXPECT_EQ(I(), 2);
}

// The touches are queued before the first frame, so the action already finds them on entry;
// everyFrame then keeps the count current.
TEST_F(DeviceActionsTest, TouchCountAcrossFrames) {
  Load(R"({"$type": "Ludomat.Actions.GetTouchCount", "countResult": {"$var": "i"}, "everyFrame": true})");
  Touch(0, TouchPhase::Began, 1, 1);
  Touch(1, TouchPhase::Began, 2, 2);
  Frames(1);
  EXPECT_EQ(I(), 2);
  Touch(0, TouchPhase::Ended, 1, 1);
  Frames(1);
  EXPECT_EQ(I(), 2);  // an ending touch is still there in its last frame
  // Finger 1 gets no further input and still counts: a touch lasts until it is ended.
  Frames(1);
  EXPECT_EQ(I(), 1);
}

// Starts with a comma because Load appends it to its object list, and uses ids from 10 on to stay
// clear of the machine's. The camera looks along +z from z = -10, so the middle of the screen,
// pixel (512, 384), lies on the centre of Sphere, while Other stands three units to the side.
constexpr const char* kCameraAndSphere = R"(,
  {"$id": 10, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"$type": "UnityEngine.Camera", "$id": 11}]},
  {"$id": 12, "name": "Sphere", "position": [0, 0, 0],
   "components": [{"$type": "UnityEngine.SphereCollider", "$id": 13}]},
  {"$id": 14, "name": "Other", "position": [3, 0, 0],
   "components": [{"$type": "UnityEngine.SphereCollider", "$id": 15}]})";

TEST_F(DeviceActionsTest, TouchOnASphereSendsItsPhaseWithTheHit) {
  Load(R"({"$type": "Ludomat.Actions.TouchObjectEvent", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 12}},
           "touchBegan": "BEGAN", "touchEnded": "ENDED", "fingerIdResult": {"$var": "i"},
           "hitPointResult": {"$var": "v"}, "hitNormalResult": {"$var": "w"}})",
       kCameraAndSphere);
  Frames(1);
  Touch(4, TouchPhase::Began, 100, 100);  // beside the sphere
  Frames(1);
  EXPECT_EQ(Seen(), Events{});
  // A miss leaves the machine's hit info without a collider.
  EXPECT_FALSE(Machine().GetRaycastHitInfo().collider().exists());
  Touch(4, TouchPhase::Ended, 100, 100);
  // Two frames let finger 4 pass through its last frame and disappear before the next touches.
  Frames(2);
  // Two touches on the sphere: the event for the first only.
  Touch(5, TouchPhase::Began, 512, 384);
  // Two pixels off the centre, so this ray meets the sphere as well.
  Touch(6, TouchPhase::Began, 514, 386);
  Frames(1);
  EXPECT_EQ(Seen(), Events{"BEGAN"});
  EXPECT_EQ(I(), 5);
  // The ray through the screen's middle meets the front of the sphere, half a unit before its
  // centre, and the normal points back at the camera.
  ExpectVector(V(), {0.0f, 0.0f, -0.5f});
  ExpectVector(V("w"), {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(Machine().GetRaycastHitInfo().collider()->gameObject()->name(), "Sphere");
  Frames(1);  // stationary: no event set
  Touch(5, TouchPhase::Ended, 512, 384);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"BEGAN", "ENDED"}));
}

// No further objects are passed, so nothing in the scene carries the MainCamera tag. The check
// looks for a piece of the text in any message, leaving the rest of the wording and the log free.
TEST_F(DeviceActionsTest, TouchOnAnObjectWithoutAMainCameraLogsAnErrorAndFinishes) {
  Load(R"({"$type": "Ludomat.Actions.TouchObjectEvent", "touchBegan": "BEGAN"})");
  Frames(2);
  EXPECT_THAT(MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("No main camera")));
}

TEST_F(DeviceActionsTest, TouchOnAGuiTextureGivesThePhaseHitPointAndOffset) {
  // Centred, a fifth of the screen wide and high: 409.6..614.4 x 307.2..460.8 pixels.
  Load(R"({"$type": "Ludomat.Actions.TouchGUIEvent", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 20}},
           "touchBegan": "BEGAN", "touchMoved": "MOVED", "notTouching": "AWAY",
           "fingerIdResult": {"$var": "i"}, "hitPointResult": {"$var": "v"}, "offsetResult": {"$var": "w"}})",
       R"(, {"$id": 20, "name": "Button", "position": [0.5, 0.5, 0], "scale": [0.2, 0.2, 1],
             "components": [{"$type": "UnityEngine.GUITexture", "$id": 21}]})");
  Frames(1);
  Touch(2, TouchPhase::Began, 512, 384);
  Frames(1);
  // The frame without a finger added no AWAY: that event needs a touch that is off the element,
  // not just the lack of one.
  EXPECT_EQ(Seen(), Events{"BEGAN"});
  ExpectVector(V(), {512, 384, 0});
  ExpectVector(V("w"), {0, 0, 0});
  EXPECT_EQ(I(), 2);
  // 51.2 pixels of a width of 204.8 and 38.4 of a height of 153.6, both a quarter.
  Touch(2, TouchPhase::Moved, 563.2f, 422.4f);
  Frames(1);
  ExpectVector(V("w"), {0.25f, 0.25f, 0});  // a quarter of the element's size right of and above its centre
  // 700 is past the right edge at 614.4 while 422 is still within the height, so AWAY is sent in
  // place of a second MOVED.
  Touch(2, TouchPhase::Moved, 700, 422);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"BEGAN", "MOVED", "AWAY"}));
}

// The two roll actions differ only in limitAngle: without it the result stays in radians, with it
// the result is in degrees and clamped.
TEST_F(DeviceActionsTest, ShakeOrientationAccelerationAndRoll) {
  Load(R"({"$type": "Ludomat.Actions.DeviceShakeEvent", "sendEvent": "SHAKE"},
          {"$type": "Ludomat.Actions.DeviceOrientationEvent", "orientation": "LandscapeLeft", "sendEvent": "LANDSCAPE",
           "everyFrame": true},
          {"$type": "Ludomat.Actions.GetDeviceAcceleration", "vectorResult": {"$var": "v"}, "multiplier": 2,
           "everyFrame": true},
          {"$type": "Ludomat.Actions.GetDeviceRoll", "angleResult": {"$var": "f"}, "smoothing": 0},
          {"$type": "Ludomat.Actions.GetDeviceRoll", "angleResult": {"$var": "g"}, "smoothing": 0, "limitAngle": 45})");
  // Length exactly 3, which is not yet a shake; the next sample has a length of about 3.26 and is
  // one.
  Input::QueueAcceleration({0, 0, -3});
  Frames(1);
  EXPECT_EQ(Seen(), Events{});
  Input::QueueAcceleration({0, 1, -3.1f});
  Input::QueueOrientation(engine::DeviceOrientation::LandscapeLeft);
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"SHAKE", "LANDSCAPE"}));
  ExpectVector(V(), {0, 2, -6.2f});
  EXPECT_NEAR(F(), 1.5707964f, 1e-5f);  // atan2(1, 0) in radians
  EXPECT_NEAR(F("g"), 45.0f, 1e-5f);     // 90 degrees, clamped
  // Nothing new is queued: the last acceleration and orientation stay in force.
  Frames(1);
  EXPECT_EQ(Seen(), (Events{"SHAKE", "LANDSCAPE", "SHAKE", "LANDSCAPE"}));  // for as long as it lasts
}

// Smoothing times the frame time is the share of the remaining way covered in a frame: 16 / 32 =
// 0.5. The limit of 90 gives degrees and does not cut the target angle.
TEST_F(DeviceActionsTest, RollSmoothsFromTheLastAngle) {
  Load(R"({"$type": "Ludomat.Actions.GetDeviceRoll", "angleResult": {"$var": "f"}, "limitAngle": 90,
           "smoothing": 16})");
  // Gives the smoothing a known starting angle.
  Input::QueueAcceleration({-1, 0, 0});  // flat: 0 degrees
  Frames(1);
  Input::QueueAcceleration({0, 1, 0});  // 90 degrees
  Frames(1);
  EXPECT_NEAR(F(), 45.0f, 1e-4f);  // half way at 16 x 1/32
  Frames(1);
  // Half of the 45 degrees still missing: 45 + 22.5.
  EXPECT_NEAR(F(), 67.5f, 1e-4f);
}

// The first part reads the device as it is with nothing queued; the second changes the generation
// and the sleep timeout before Load, so the action finds them on entry.
TEST_F(DeviceActionsTest, DeviceFactsVibrationAndMovieAreWhatTheDeviceGives) {
  Load(R"({"$type": "Ludomat.Actions.GetIPhoneSettings", "screenCanDarken": {"$var": "b"},
           "generation": {"$var": "s"}},
          {"$type": "Ludomat.Actions.DeviceVibrate"},
          {"$type": "Ludomat.Actions.DevicePlayFullScreenMovie", "moviePath": "intro.mp4", "scalingMode": "Fill"})");
  Frames(1);
  EXPECT_FALSE(Machine().GetFsmBool("b")->Value);
  EXPECT_EQ(Machine().GetFsmString("s")->Value.value_or(""), "iPadAir2");
  EXPECT_EQ(engine::Handheld::vibrations().size(), 1u);
  // Fatal on failure, since the next lines index the first entry.
  ASSERT_EQ(engine::Handheld::playedMovies().size(), 1u);
  EXPECT_EQ(engine::Handheld::playedMovies()[0].path, "intro.mp4");
  EXPECT_EQ(engine::Handheld::playedMovies()[0].scalingMode, engine::FullScreenMovieScalingMode::Fill);
  EXPECT_EQ(ActiveState("Object"), "Test");  // the movie never finishes

  Again();
  InputEvent generation;
  generation.kind = InputEvent::Kind::DeviceGeneration;
  generation.generation = engine::iOS::DeviceGeneration::iPhone6;
  Input::Queue(generation);
  engine::Screen::setSleepTimeout(30);
  Load(R"({"$type": "Ludomat.Actions.GetIPhoneSettings", "screenCanDarken": {"$var": "b"},
           "generation": {"$var": "s"}})");
  Frames(1);
  EXPECT_TRUE(Machine().GetFsmBool("b")->Value);
  EXPECT_EQ(Machine().GetFsmString("s")->Value.value_or(""), "iPhone6");
}

// The location service settles `frames` frames after the start on `outcome`.
void SetUpLocation(int frames, engine::LocationServiceStatus outcome, bool enabled = true) {
  // Has to be queued before the machine starts the service. With `enabled` false the start fails
  // even if `outcome` is Running.
  InputEvent setup;
  setup.kind = InputEvent::Kind::LocationSetup;
  setup.startFrames = frames;
  setup.status = outcome;
  setup.enabledByUser = enabled;
  Input::Queue(setup);
}

// Waits are in seconds and delays in frames of 1/32 s: 5 frames are about 0.16 s, inside a wait of
// 1 s, while 64 frames are 2 s and overrun a wait of 0.5 s, which is 16 frames.
TEST_F(DeviceActionsTest, LocationStartSucceedsFailsOrTimesOut) {
  using engine::LocationServiceStatus;
  struct Case {
    const char* name;
    int frames;
    LocationServiceStatus outcome;
    bool enabled;
    float maximumWait;
    Events events;
    const char* state;
  };
  for (const Case& c : std::vector<Case>{
           {"running after 5 frames", 5, LocationServiceStatus::Running, true, 1.0f, {"SUCCESS"}, "SUCCESS"},
           {"failing after 5 frames", 5, LocationServiceStatus::Failed, true, 1.0f, {"FAILED"}, "FAILED"},
           {"not enabled by the user", 5, LocationServiceStatus::Running, false, 1.0f, {"FAILED"}, "FAILED"},
           {"slower than the maximum wait", 64, LocationServiceStatus::Running, true, 0.5f, {"FAILED"}, "FAILED"},
           // Running only once the wait is over: failed, then success in the same update; the
           // failed event's switch is pending, so the success event takes no transition.
           {"running just after the wait", 1, LocationServiceStatus::Running, true, 0.0f, {"FAILED", "SUCCESS"},
            "FAILED"},
       }) {
    SCOPED_TRACE(c.name);
    SetUpLocation(c.frames, c.outcome, c.enabled);
    Load(R"({"$type": "Ludomat.Actions.StartLocationServiceUpdates", "maximumWait": )" +
         std::to_string(c.maximumWait) + R"(, "successEvent": "SUCCESS", "failedEvent": "FAILED"})");
    // More than the 32 frames of the longest wait, but fewer than the 64 of the slow start, so
    // that case has to end by its timeout.
    Frames(40);
    EXPECT_EQ(Seen(), c.events);
    EXPECT_EQ(ActiveState("Object"), c.state);
    // This list holds only the event whose transition was taken, even where the actions saw two.
    EXPECT_EQ(EventNamesOf("Object"), Events{c.events[0]});
    Again();
  }
}

// Three parts: the service never started, the service running with a known fix, and the service
// stopped by an action.
TEST_F(DeviceActionsTest, LocationInfoWhileRunningAndTheErrorEventOtherwise) {
  Load(R"({"$type": "Ludomat.Actions.GetLocationInfo", "errorEvent": "FAILED"})");
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "FAILED");

  Again();
  InputEvent fix;
  fix.kind = InputEvent::Kind::LocationFix;
  fix.location.latitude = 48.85f;
  fix.location.longitude = 2.35f;
  fix.location.altitude = 35.0f;
  fix.location.horizontalAccuracy = 5.0f;
  Input::Queue(fix);
  // The test starts the service itself and gives it two frames, so it is already running when the
  // machine enters its state.
  Input::location().Start();
  Frames(2);
  Load(R"({"$type": "Ludomat.Actions.GetLocationInfo", "positionResult": {"$var": "v"},
           "horizontalAccuracy": {"$var": "f"}, "errorEvent": "FAILED"})");
  Frames(1);
  // Longitude is x and latitude is y, then altitude.
  ExpectVector(V(), {2.35f, 48.85f, 35.0f});
  EXPECT_FLOAT_EQ(F(), 5.0f);
  EXPECT_EQ(Seen(), Events{});

  Input::location().Stop();
  Again();
  Load(R"({"$type": "Ludomat.Actions.StopLocationServiceUpdates"})");
  // Started after Load but before the first frame, so the action has a started service to stop.
  Input::location().Start();
  Frames(3);
  EXPECT_EQ(Input::location().status(), engine::LocationServiceStatus::Stopped);
}

// Locations are given as longitude, latitude, altitude. The equidistant map spreads 360 by 180
// degrees evenly, so longitude 90 gives (90 + 180) / 360 = 0.75; Mercator keeps that x but puts
// latitude 45 at 0.64, not at the even 0.75. 200 and -100 are cut to 180 and -90, giving 1 and 0.
// In pixels the map origin is added after scaling: 10 + 0.5 x 0.5 x 1024 = 266.
TEST_F(DeviceActionsTest, LocationProjectedOntoAMap) {
  struct Case {
    const char* name;
    // Spliced between the type and the result fields, so it has no comma at either end.
    std::string fields;
    float x, y;
  };
  for (const Case& c : std::vector<Case>{
           {"the origin, equidistant", R"("location": [0, 0, 0])", 0.5f, 0.5f},
           {"the origin, Mercator", R"("location": [0, 0, 0], "projection": 1)", 0.5f, 0.5f},
           {"45 north, Mercator", R"("location": [90, 45, 0], "projection": "Mercator")", 0.75f, 0.640729f},
           {"clamped to the bounds", R"("location": [200, -100, 0])", 1.0f, 0.0f},
           {"in pixels from the map origin", R"("location": [0, 0, 0], "normalized": false, "mapX": 10,
             "mapY": 20, "mapWidth": 0.5)",
            10 + 0.25f * 1024, 20 + 0.5f * 768},
       }) {
    SCOPED_TRACE(c.name);
    Load(R"({"$type": "Ludomat.Actions.ProjectLocationToMap", )" + c.fields +
         R"(, "projectedXResult": {"$var": "f"}, "projectedYResult": {"$var": "g"}})");
    Frames(1);
    EXPECT_NEAR(F(), c.x, 1e-4f);
    EXPECT_NEAR(F("g"), c.y, 1e-4f);
    Again();
  }
}

}  // namespace
}  // namespace ludomat::testing
