#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class UpdateProbe : public MonoBehaviour {
 public:
  std::function<void()> update;
  void Update() override {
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
  ASSERT_EQ(seen.size(), 4u);
  auto row = [](const Seen& s) {
    return std::vector<bool>{s.down, s.held, s.up, s.keyDown, s.key, s.keyUp, s.any, s.anyDown};
  };
  EXPECT_EQ(row(seen[0]), (std::vector<bool>{true, true, false, true, true, false, true, true}));
  EXPECT_EQ(row(seen[1]), (std::vector<bool>{false, true, false, false, true, false, true, false}));
  EXPECT_EQ(row(seen[2]), (std::vector<bool>{false, false, true, false, false, true, false, false}));
  EXPECT_EQ(row(seen[3]), (std::vector<bool>{false, false, false, false, false, false, false, false}));
}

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
  Input::QueueMouseMove(100, 50);
  Player::Step();
  Input::QueueMouseMove(130, 40);
  Input::QueueTouch(7, TouchPhase::Began, {10, 20});
  std::vector<float> mouseX;
  int touches = -1;
  Touch first;
  probe->update = [&] {
    mouseX.push_back(Input::GetAxis("Mouse X"));
    touches = Input::touchCount();
    if (touches > 0) first = Input::GetTouch(0);
  };
  Player::Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));  // the first touch moves the mouse
  EXPECT_FLOAT_EQ(mouseX[0], (130 - 100 + 10 - 130) * 0.1f);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(first.fingerId, 7);
  EXPECT_EQ(first.phase, TouchPhase::Began);
  Input::QueueTouch(7, TouchPhase::Moved, {15, 20});
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  EXPECT_EQ(first.deltaPosition, Vector2(5, 0));
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Stationary);
  Input::QueueTouch(7, TouchPhase::Ended, {15, 20});
  Player::Step();
  EXPECT_EQ(first.phase, TouchPhase::Ended);
  Player::Step();
  EXPECT_EQ(touches, 0);
  EXPECT_THROW(Input::GetTouch(0), rt::ArgumentException);
}

TEST_F(InputTest, KeyboardAxisSmoothsAtThreePerSecondAndSnapsOnReversal) {
  std::vector<float> axis, raw;
  probe->update = [&] {
    axis.push_back(Input::GetAxis("Horizontal"));
    raw.push_back(Input::GetAxisRaw("Horizontal"));
  };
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
    ASSERT_TRUE(KeyCodeFromName(c.name).has_value());
    EXPECT_EQ(*KeyCodeFromName(c.name), c.key);
  }
  EXPECT_FALSE(KeyCodeFromName("").has_value());
  EXPECT_FALSE(KeyCodeFromName("hyper").has_value());
  EXPECT_EQ(KeyCodeName(KeyCode::F12), "F12");
  EXPECT_EQ(KeyCodeName(KeyCode::Keypad3), "Keypad3");
}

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
  EXPECT_THAT(error, ::testing::HasSubstr("cannot open"));
}

}  // namespace
