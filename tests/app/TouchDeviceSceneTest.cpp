// The touch and device example end to end: the runner plays examples/touch_device.scene.json
// with examples/touch_device.input.json, whose keys, mouse moves, touches and location
// service timeline drive its machines on exactly their frames.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// The trace lines after the start and the watch lines after frame 0, in order.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const bool trace = line.rfind("[Trace]", 0) == 0 && line.find("(start)") == std::string::npos &&
                       line.find(": enabled") == std::string::npos;
    const bool watch = line.rfind("[Watch]", 0) == 0 && line.rfind("[Watch] frame 0:", 0) != 0;
    if (trace || watch) lines.push_back(line);
  }
  return lines;
}

TEST(TouchDeviceSceneTest, KeysAxesSwipesATouchAndTheLocationServiceOnTheirFrames) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/touch_device.scene.json") +
                                       "\" --frames 60 --trace --input \"" +
                                       SourcePath("examples/touch_device.input.json") +
                                       "\" --watch tilt --watch turn --watch finger --watch hit --watch where");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      // The space key switches its machine on exactly the frames it goes down and up.
      "[Trace] frame 5: Keys/Keys: Waiting -> Pressed (PRESSED)",
      "[Trace] frame 8: Keys/Keys: Pressed -> Waiting (RELEASED)",
      // While tab is held the mouse aims the turret: 10 degrees a frame, the tilt held at 30.
      "[Trace] frame 9: Turret/Aim: Resting -> Aiming (AIM)",
      "[Watch] frame 11: Turret/Aim: tilt = 10",
      "[Watch] frame 12: Turret/Aim: tilt = 20",
      "[Watch] frame 13: Turret/Aim: tilt = 30",
      "[Watch] frame 15: Turret/Aim: turn = 20",
      "[Trace] frame 16: Turret/Aim: Aiming -> Resting (REST)",
      // A swipe to the right, then one down.
      "[Trace] frame 22: Pad/Swipes: Watching -> Right (SWIPE RIGHT)",
      "[Trace] frame 22: Pad/Swipes: Right -> Watching (FINISHED)",
      "[Trace] frame 26: Pad/Swipes: Watching -> Down (SWIPE DOWN)",
      "[Trace] frame 26: Pad/Swipes: Down -> Watching (FINISHED)",
      // A touch at the screen's centre hits the ball in front of the camera.
      "[Trace] frame 30: Ball/Ball: Idle -> Touched (TOUCHED)",
      "[Watch] frame 30: Ball/Ball: finger = 1",
      "[Watch] frame 30: Ball/Ball: hit = (0.0, 0.0, -0.5)",
      // The service takes 45 frames to start: the first wait of half a second times out.
      "[Trace] frame 32: Phone/Locator: Starting -> Retry (TIMED OUT)",
      "[Trace] frame 32: Phone/Locator: Retry -> Starting (FINISHED)",
      "[Trace] frame 33: Ball/Ball: Touched -> Idle (LET GO)",
      "[Trace] frame 46: Phone/Locator: Starting -> Located (LOCATED)",
      "[Trace] frame 46: Phone/Locator: Located -> Mapped (FINISHED)",
      "[Watch] frame 46: Phone/Locator: where = (2.3, 48.9, 35.0)",
  };
  EXPECT_EQ(Lines(r.out), expected) << r.out;
  // The swipe angles are logged as they are tested.
  EXPECT_NE(r.out.find("[Log] 135"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
