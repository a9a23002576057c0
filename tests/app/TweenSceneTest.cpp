// The tween example end to end: the runner plays examples/tweens.scene.json (60 frames a
// second), whose example behaviour launches a value tween, a delayed ping-pong move and a
// move of a kinematic body; the log shows each tween's messages on the predicted frames.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> TweenLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("Tween: ") != std::string::npos) lines.push_back(line);
  return lines;
}

TEST(TweenSceneTest, TweensReportOnThePredictedFrames) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/tweens.scene.json") + "\" --frames 30");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> expected = {
      "[Log] Tween: frame 0 Gauge start",
      "[Log] Tween: frame 0 Crate start",
  };
  // 0.25 s at 1/60 s: 15 update frames reporting 0 .. 14/15, one frame behind the clock,
  // then the completion frame with the exact end.
  for (int frame = 0; frame <= 15; ++frame) {
    char value[16];
    std::snprintf(value, sizeof value, "%.3f", frame / 15.0);
    expected.push_back("[Log] Tween: frame " + std::to_string(frame) + " Gauge value " + value);
    if (frame == 6) expected.push_back("[Log] Tween: frame 6 Shuttle start");  // after its 0.1 s delay
  }
  expected.push_back("[Log] Tween: frame 15 Gauge complete at (0.00, 0.00, 0.00)");
  expected.push_back("[Log] Tween: frame 19 Shuttle complete at (3.00, 0.00, 0.00)");
  // The body moves in the fixed steps of 0.02 s only: 16 steps of updates, then completion.
  expected.push_back("[Log] Tween: frame 20 Crate complete at (0.00, 3.00, 0.00)");
  // The ping-pong waits its delay again before running back.
  expected.push_back("[Log] Tween: frame 25 Shuttle start");
  EXPECT_EQ(TweenLines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
