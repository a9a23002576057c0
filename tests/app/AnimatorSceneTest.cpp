// The animator example end to end: the runner plays examples/animator.scene.json, in which
// Brain reaches for a cup in the first IK pass, rests, speeds the Hero's Animator up and
// waits for its Run state, then follows the root in the move pass (which leaves moving the
// Hero to the machine);
// a LudomatAnimatorProxy switches Mirror to Run once, when the Animator enters Run.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> Lines(const std::string& out, const char* lead) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(lead, 0) == 0) lines.push_back(line);
  return lines;
}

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
  EXPECT_EQ(Lines(r.out, "[Trace]"), trace) << r.out;
  // Brain reads the root in the move pass, so the machine's forwarding component handles
  // the Hero's move message and the Animator leaves the Hero where it is: the root stays
  // one frame's root motion (3 m/s at 60 frames a second) ahead of the standing Hero.
  const std::vector<std::string> watch = Lines(r.out, "[Watch]");
  const std::vector<std::string> expected = {"[Watch] frame 0: Hero/Brain: root = (0.0, 0.0, 0.0)",
                                             "[Watch] frame 47: Hero/Brain: root = (0.0, 0.0, 0.1)"};
  EXPECT_EQ(watch, expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
