// The animator example end to end: the runner plays examples/animator.scene.json, in which
// Brain reaches for a cup in the first IK pass, rests, speeds the Hero's Animator up and
// waits for its Run state, then follows the root as root motion carries the Hero forward;
// a LudomatAnimatorProxy switches Mirror to Run once, when the Animator enters Run.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

TEST(AnimatorSceneTest, TheAnimatorDrivesBrainAndMirror) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r =
      RunRunnerWith("run \"" + SourcePath("examples/animator.scene.json") + "\" --frames 90 --trace --watch root");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> trace = {
      "[Trace] frame 0: Hero/Brain: enabled",
      "[Trace] frame 0: Hero/Mirror: enabled",
      "[Trace] frame 1: Hero/Brain: (start) -> Reach",
      "[Trace] frame 1: Hero/Mirror: (start) -> Idle",
      // The IK goal is set in the first frame's IK pass, which finishes the action.
      "[Trace] frame 1: Hero/Brain: Reach -> Rest (FINISHED)",
      "[Trace] frame 31: Hero/Brain: Rest -> Go (FINISHED)",
      // Speed starts the quarter-second blend to Run in frame 31; it ends in frame 46's
      // animation step, and frame 47's checks see Run.
      "[Trace] frame 47: Hero/Brain: Go -> Running (RUNNING)",
      "[Trace] frame 47: Hero/Mirror: Idle -> Run (direct switch)",
  };
  EXPECT_EQ(OutputLines(r.out, "[Trace]"), trace) << r.out;
  // The root follows root motion at 3 m/s (60 frames a second), written in each move pass.
  const std::vector<std::string> watch = OutputLines(r.out, "[Watch]");
  ASSERT_GE(watch.size(), 3u) << r.out;
  EXPECT_EQ(watch[1], "[Watch] frame 47: Hero/Brain: root = (0.0, 0.0, 0.5)");
  EXPECT_EQ(watch.back(), "[Watch] frame 90: Hero/Brain: root = (0.0, 0.0, 2.6)");
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
