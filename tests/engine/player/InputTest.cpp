/*
 * Queues input events, steps the player frame by frame and compares what a script reads during
 * Update with the expected values. A probe behaviour carries a lambda that each test sets, since
 * button edges, touches and axes depend on the frame in which they are read. Events queued between
 * steps take effect in the next frame, so the order of queueing and stepping is part of what is
 * tested. The later tests cover the axis table, the scripted location service, key names, and the
 * text script that queues events at fixed frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/player/Input.h"
#include "engine/player/InputManager.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Lets a test put its readings inside a real Update call. The lambdas mostly capture test locals
// by reference, so frames may only be stepped while those locals are alive.
class UpdateProbe : public MonoBehaviour {
 public:
  std::function<void()> update;
  void Update() override {
    // Calling an empty std::function throws, and some tests step frames before they set one.
    if (update) update();
  }
};

class InputTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    probe = GameObject::Create("input")->AddComponent<UpdateProbe>();
  }
  Ref<UpdateProbe> probe;
};

// Both inputs go down in frame 0 and up in frame 2. Down is true in frame 0 only, held in frames 0
// and 1, and up in frame 2 only, where held is already false. Frame 3 shows that the up edge is
// gone as well.
TEST_F(InputTest, DownAndUpHoldForExactlyOneFrame) {
  struct Seen {
    bool down, held, up, keyDown, key, keyUp, any, anyDown;
  };
  std::vector<Seen> seen;
  probe->update = [&] {
    seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::GetKeyDown(KeyCode::Space), Input::GetKey("space"), Input::GetKeyUp(KeyCode::Space),
                    Input::anyKey(), Input::anyKeyDown()});
  };
  Input::QueueMouseDown(0);
  Input::QueueKeyDown(KeyCode::Space);
  Player::Step();
  Player::Step();
  Input::QueueMouseUp(0);
  Input::QueueKey("space", false);
  Player::Step();
  Player::Step();
  // An assertion that stops the test, because the rows below index the vector.
  ASSERT_EQ(seen.size(), 4u);
  // Turns the struct into a vector, which has equality and prints its values on failure.
  auto row = [](const Seen& s) {
    return std::vector<bool>{s.down, s.held, s.up, s.keyDown, s.key, s.keyUp, s.any, s.anyDown};
  };
  EXPECT_EQ(row(seen[0]), (std::vector<bool>{true, true, false, true, true, false, true, true}));
  EXPECT_EQ(row(seen[1]), (std::vector<bool>{false, true, false, false, true, false, true, false}));
  EXPECT_EQ(row(seen[2]), (std::vector<bool>{false, false, true, false, false, true, false, false}));
  EXPECT_EQ(row(seen[3]), (std::vector<bool>{false, false, false, false, false, false, false, false}));
}

// Update of frame 0 queues the press after reading the button. Frame 1 reports it, and frame 2 no
// longer does, because the press lasts one frame as an edge. Input therefore stays constant within
// a frame.
TEST_F(InputTest, InputQueuedInsideAFrameBelongsToTheNext) {
  std::vector<bool> downs;
  probe->update = [&] {
    downs.push_back(Input::GetMouseButtonDown(1));
    if (downs.size() == 1) Input::QueueMouseDown(1);
  };
  Player::Step();
  Player::Step();
  Player::Step();
  EXPECT_THAT(downs, ::testing::ElementsAre(false, true, false));
}

TEST_F(InputTest, MousePositionAxesAndTouches) {
  // Sets a known starting point in a frame of its own, before the probe listens, so that mouseX[0]
  // belongs to the second frame.
  Input::QueueMouseMove(100, 50);
  Player::Step();
  Input::QueueMouseMove(130, 40);
  Input::QueueTouch(7, TouchPhase::Began, {10, 20});
  std::vector<float> mouseX;
  // Stays -1 if Update did not run, which differs from a count of 0.
  int touches = -1;
  Touch first;
  probe->update = [&] {
    mouseX.push_back(Input::GetAxis("Mouse X"));
    touches = Input::touchCount();
    if (touches > 0) first = Input::GetTouch(0);
  };
  Player::Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));  // the first touch moves the mouse
  // The axis adds up the moves of one frame: 30 from the mouse event and -120 from the jump to the
  // touch, -90 in total, times 0.1 gives -9.
  EXPECT_FLOAT_EQ(mouseX[0], (130 - 100 + 10 - 130) * 0.1f);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(first.fingerId, 7);
  EXPECT_EQ(first.phase, TouchPhase::Began);
  Input::QueueTouch(7, TouchPhase::Moved, {15, 20});
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  EXPECT_EQ(first.deltaPosition, Vector2(5, 0));
  // No event is queued for this frame, so the finger that is still down changes from Moved to
  // Stationary.
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Stationary);
  Input::QueueTouch(7, TouchPhase::Ended, {15, 20});
  // An ended touch is still listed for the frame in which it ends and disappears in the next.
  // `first` is only written while there is a touch, so it keeps the last state.
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Ended);
  Player::Step();
  EXPECT_EQ(touches, 0);
  EXPECT_THROW(Input::GetTouch(0), rt::ArgumentException);
}

// At 30 frames a second a step is 0.1. The right arrow gives 0.1 and 0.2; the change to A drops
// the 0.2 and goes straight to -0.1, where no snap would give 0.1; after the release the value
// returns to 0. The raw axis jumps between -1, 0 and 1.
TEST_F(InputTest, KeyboardAxisSmoothsAtThreePerSecondAndSnapsOnReversal) {
  std::vector<float> axis, raw;
  probe->update = [&] {
    axis.push_back(Input::GetAxis("Horizontal"));
    raw.push_back(Input::GetAxisRaw("Horizontal"));
  };
  // Taken from the player's own interval, so the expectations follow the frame rate.
  const float step = 3.0f * static_cast<float>(Player::frameInterval());
  Input::QueueKeyDown(KeyCode::RightArrow);
  Player::Step();
  Player::Step();
  Input::QueueKeyUp(KeyCode::RightArrow);
  Input::QueueKeyDown(KeyCode::A);
  Player::Step();
  Input::QueueKeyUp(KeyCode::A);
  Player::Step();
  ASSERT_EQ(axis.size(), 4u);
  EXPECT_NEAR(axis[0], step, 1e-5);
  EXPECT_NEAR(axis[1], 2 * step, 1e-5);
  EXPECT_NEAR(axis[2], -step, 1e-5);  // snapped to 0 first
  EXPECT_NEAR(axis[3], 0.0f, 1e-5);
  EXPECT_THAT(raw, ::testing::ElementsAre(1.0f, 1.0f, -1.0f, 0.0f));
  EXPECT_THROW(Input::GetAxis("NoSuchAxis"), rt::ArgumentException);
  EXPECT_THROW(Input::GetKey("no such key"), rt::ArgumentException);
}

TEST_F(InputTest, TheInputManagerTableDrivesAxesAndButtons) {
  // A table of our own: no snap, a dead zone, an inverted mouse axis and two entries of
  // one name (the larger magnitude wins).
  InputAxis slow;
  slow.name = "Throttle";
  slow.negativeButton = KeyCode::S;
  slow.positiveButton = KeyCode::W;
  slow.sensitivity = 1.0f;
  slow.gravity = 1.0f;
  slow.deadZone = 0.05f;
  // Copied before the changes below, so it shares the name, gravity and dead zone of the slow
  // entry but answers to other keys.
  InputAxis fast = slow;
  fast.negativeButton = KeyCode::DownArrow;
  fast.positiveButton = KeyCode::UpArrow;
  // 100 x dt is about 3.3, beyond the range of an axis, so the value reaches its limit of 1 within
  // a single frame.
  fast.sensitivity = 100.0f;
  InputAxis look;
  look.name = "Look";
  look.type = InputAxisType::MouseMovement;
  // Picks the vertical mouse movement. The move of 10 below becomes 10 x 0.5, inverted to -5, and
  // reads 0 in the next frame without movement.
  look.axis = 1;
  look.sensitivity = 0.5f;
  look.invert = true;
  // Replaces the whole table instead of adding to it, which is why "Horizontal" and "Fire1" throw
  // further down.
  InputManager::setAxes({slow, fast, look});
  const float dt = static_cast<float>(Player::frameInterval());
  std::vector<float> throttle, lookAxis;
  std::vector<bool> button;
  probe->update = [&] {
    throttle.push_back(Input::GetAxis("Throttle"));
    lookAxis.push_back(Input::GetAxis("Look"));
    button.push_back(Input::GetButton("Throttle"));
  };
  Input::QueueKeyDown(KeyCode::W);
  Input::QueueMouseMove(0, 10);
  Player::Step();  // dt below the dead zone? 1 x dt = 0.033: reads 0
  Player::Step();  // 0.067
  Input::QueueKeyUp(KeyCode::W);
  Input::QueueKeyDown(KeyCode::DownArrow);
  Player::Step();  // the fast entry: -1 at once; the slow one falls back
  EXPECT_EQ(throttle[0], 0.0f);
  // The dead zone hides small values without changing the stored one: the hidden 0.033 of the
  // first frame still counts, and 0.067 is reported in full.
  EXPECT_NEAR(throttle[1], 2 * dt, 1e-5);
  // The slow entry has fallen from 0.067 to 0.033 while the fast one stands at -1, and the larger
  // magnitude is returned. The button reads true here as well, so a negative button counts as a
  // press and one held entry of the name is enough.
  EXPECT_EQ(throttle[2], -1.0f);
  EXPECT_THAT(button, ::testing::ElementsAre(true, true, true));
  EXPECT_FLOAT_EQ(lookAxis[0], -5.0f);
  EXPECT_FLOAT_EQ(lookAxis[1], 0.0f);
  EXPECT_THROW(Input::GetAxis("Horizontal"), rt::ArgumentException);
  EXPECT_THROW(Input::GetButton("Fire1"), rt::ArgumentException);

  // The default table again after a reset: Fire1 is left ctrl or the left mouse button.
  Input::Reset();
  ASSERT_NE(InputManager::Find("Fire1"), nullptr);
  EXPECT_EQ(InputManager::Find("Fire1")->altPositiveButton, KeyCode::Mouse0);
  Input::QueueMouseDown(0);
  bool fire = false;
  // The new lambda must replace the old one before the next step, since the old one asks for axis
  // names of the table that was just reset.
  probe->update = [&] { fire = Input::GetButtonDown("Fire1") && Input::GetAxisRaw("Fire1") == 1.0f; };
  Player::Step();
  EXPECT_TRUE(fire);
}

// A tap takes two frames, and only its Began frame is recorded, so there is one count per tap. The
// second lies 5 units and 2 frames from the first and counts 2. Distance alone or time alone is
// enough to start again at 1.
TEST_F(InputTest, TapCountsGrowForQuickTapsAtOnePlace) {
  std::vector<int> taps;
  probe->update = [&] {
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) taps.push_back(Input::GetTouch(0).tapCount);
  };
  auto tap = [](Vector2 at) {
    Input::QueueTouch(0, TouchPhase::Began, at);
    Player::Step();
    Input::QueueTouch(0, TouchPhase::Ended, at);
    Player::Step();
  };
  tap({100, 100});
  tap({105, 100});  // near and quick: 2
  tap({300, 100});  // far: 1
  for (int i = 0; i < 30; ++i) Player::Step();
  tap({300, 100});  // a second later: 1
  InputEvent named;
  named.kind = InputEvent::Kind::Touch;
  named.phase = TouchPhase::Began;
  // A count given in the event is reported as it stands, although no quick taps came before it.
  named.tapCount = 3;
  Input::Queue(named);
  Player::Step();
  EXPECT_THAT(taps, ::testing::ElementsAre(1, 2, 1, 1, 3));
}

// The setup event decides how a later Start will go: how many frames it stays Initializing and
// which status it then takes. Start in frame 0 with 3 frames gives Initializing in frames 0 to 2
// and Running from frame 3.
TEST_F(InputTest, LocationServiceFollowsItsScriptedTimeline) {
  LocationService& location = Input::location();
  EXPECT_EQ(location.status(), LocationServiceStatus::Stopped);
  InputEvent setup;
  setup.kind = InputEvent::Kind::LocationSetup;
  setup.startFrames = 3;
  setup.status = LocationServiceStatus::Running;
  Input::Queue(setup);
  std::vector<LocationServiceStatus> seen;
  bool started = false;
  probe->update = [&] {
    // Called only once. The flag also keeps Update from starting the service again after the Stop
    // further down.
    if (!started) location.Start(5.0f, 2.0f);
    started = true;
    seen.push_back(location.status());
  };
  for (int i = 0; i < 5; ++i) Player::Step();
  using S = LocationServiceStatus;
  EXPECT_THAT(seen, ::testing::ElementsAre(S::Initializing, S::Initializing, S::Initializing, S::Running, S::Running));
  EXPECT_EQ(location.desiredAccuracyInMeters(), 5.0f);

  InputEvent fix;
  fix.kind = InputEvent::Kind::LocationFix;
  fix.location.latitude = 10.0f;
  fix.location.longitude = 20.0f;
  Input::Queue(fix);
  InputEvent lost;
  lost.kind = InputEvent::Kind::LocationStatus;
  lost.status = LocationServiceStatus::Failed;
  // Between steps frameCount is already the number of the next frame. The fix thus arrives in that
  // frame while the service still runs, and the failure one frame later.
  Input::QueueAt(Time::frameCount() + 1, lost);
  Player::Step();
  EXPECT_EQ(location.lastData().longitude, 20.0f);
  EXPECT_EQ(seen.back(), S::Running);
  Player::Step();
  EXPECT_EQ(seen.back(), S::Failed);
  location.Stop();
  EXPECT_EQ(location.status(), S::Stopped);

  // A user who has not enabled the service: Start fails at once.
  setup.enabledByUser = false;
  Input::Queue(setup);
  Player::Step();
  location.Start();
  EXPECT_EQ(location.status(), S::Failed);
}

// Lookup accepts upper or lower case and both the spaced and the joined spelling. Brackets tell a
// keypad digit from the one in the top row: "[1]" is Keypad1, "1" is Alpha1. The way back gives
// the spelling of the enum. Unknown and empty names yield no value.
TEST_F(InputTest, KeyNamesBothWays) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  for (const Case& c : {Case{"a", KeyCode::A}, Case{"A", KeyCode::A}, Case{"left shift", KeyCode::LeftShift},
                        Case{"LeftShift", KeyCode::LeftShift}, Case{"[1]", KeyCode::Keypad1}, Case{"1", KeyCode::Alpha1},
                        Case{"f12", KeyCode::F12}, Case{"mouse 0", KeyCode::Mouse0}, Case{"up", KeyCode::UpArrow},
                        Case{"return", KeyCode::Return}, Case{"space", KeyCode::Space}}) {
    SCOPED_TRACE(c.name);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(KeyCodeFromName(c.name).has_value());
    EXPECT_EQ(*KeyCodeFromName(c.name), c.key);
  }
  EXPECT_FALSE(KeyCodeFromName("").has_value());
  EXPECT_FALSE(KeyCodeFromName("hyper").has_value());
  EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
  EXPECT_EQ(KeyCodeName(KeyCode::Keypad3), "Keypad3");
}

// The script has a comment, a blank line, a CRLF ending and a line for frame 2 ahead of one for
// frame 1, so frame numbers and not line order decide. A key name or text runs to the end of its
// line, spaces included.
TEST_F(InputTest, ScriptQueuesInputAtItsFrames) {
  std::string error;
  auto script = InputScript::Parse(
      "# a click and a key\n"
      "0 mouse 10 20\n"
      "\n"
      "2 keydown left shift\n"
      "1 click 30 40\n"
      "3 keyup LeftShift\r\n"
      "3 touch 1 began 5 6\n"
      "4 scroll -1\n"
      "4 text hi there\n",
      &error);
  ASSERT_TRUE(script.has_value()) << error;
  // Queued before frame 0 has run, so the frame numbers of the script match those in the log.
  script->QueueAll();
  std::vector<std::string> log;
  probe->update = [&] {
    std::string line = std::to_string(Time::frameCount()) + ":";
    if (Input::GetMouseButtonDown(0)) line += " down";
    if (Input::GetMouseButtonUp(0)) line += " up";
    if (Input::GetKeyDown(KeyCode::LeftShift)) line += " shift";
    if (Input::GetKeyUp(KeyCode::LeftShift)) line += " unshift";
    if (Input::touchCount() > 0) line += " touch";
    if (Input::mouseScrollDelta().y != 0) line += " scroll";
    if (!Input::inputString().empty()) line += " '" + Input::inputString() + "'";
    line += " @" + std::to_string(static_cast<int>(Input::mousePosition().x));
    log.push_back(line);
  };
  for (int i = 0; i < 6; ++i) Player::Step();
  // The touch also presses the mouse (simulateMouseWithTouches) and lasts until it ends.
  EXPECT_THAT(log, ::testing::ElementsAre("0: @10", "1: down @30", "2: up shift @30", "3: down unshift touch @5",
                                          "4: touch scroll 'hi there' @5", "5: touch @5"));
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           Case{"0 jump", "line 1: unknown command 'jump'"},
           Case{"0 mouse 1\n", "line 1: mouse needs X Y"},
           Case{"\n\nx mouse 1 2", "line 3: bad frame number 'x'"},
           Case{"-1 down", "line 1: bad frame number '-1'"},
           Case{"0 down 9", "line 1: down takes an optional button 0 to 6"},
           Case{"0 keydown nokey", "line 1: unknown key 'nokey'"},
           Case{"0 keyup", "line 1: keyup needs a key name"},
           Case{"0 touch 1 flying 2 3", "line 1: unknown touch phase 'flying'"},
           Case{"0 mouse nan 2", "line 1: mouse needs X Y"},
           Case{"0 mouse 1e99 2", "line 1: mouse needs X Y"},
           Case{"5", "line 1: missing command"},
           Case{"0 accel 1 2", "line 1: accel needs X Y Z"},
       }) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, &error).has_value());
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt", &error).has_value());
  // Only the part of the message that does not depend on the path is compared.
  EXPECT_THAT(error, ::testing::HasSubstr("cannot open"));
}

}  // namespace
