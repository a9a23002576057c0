// The 2D physics example end to end: the runner plays examples/physics2d.scene.json, in
// which a hinge motor set by SetHingeJoint2dProperties turns the arm a quarter turn in a
// second, a scanner walks the three crates its circle finds on the front depth plane (not
// the deep one, not the far one), finishes and walks them again after a rest, and a
// trigger zone lets only the tagged ball in and out while a rock falls through unheard.
// Two runs print the same.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[Trace] frame", 0) == 0 && line.find(": enabled") == std::string::npos) lines.push_back(line);
    if (line.rfind("[Watch]", 0) == 0 || line.find("INFO: DebugGameObject") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(Physics2DSceneTest, HingeMotorOverlapWalkAndTaggedTrigger) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const std::string command = "run \"" + SourcePath("examples/physics2d.scene.json") +
                              "\" --fps 50 --frames 100 --trace --log --watch count --watch visitor";
  const RunnerResult r = RunRunnerWith(command);
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> walk = {
      "[Trace] frame 1: Scanner/Scan: Scan -> Report (NEXT)",
      "[Fsm] frame 1: Scanner/Scan: Report: INFO: DebugGameObject: crate: Crate1",
      "[Trace] frame 1: Scanner/Scan: Report -> Scan (FINISHED)",
      "[Trace] frame 1: Scanner/Scan: Scan -> Report (NEXT)",
      "[Fsm] frame 1: Scanner/Scan: Report: INFO: DebugGameObject: crate: Crate2",
      "[Trace] frame 1: Scanner/Scan: Report -> Scan (FINISHED)",
      "[Trace] frame 1: Scanner/Scan: Scan -> Report (NEXT)",
      "[Fsm] frame 1: Scanner/Scan: Report: INFO: DebugGameObject: crate: Crate3",
      "[Trace] frame 1: Scanner/Scan: Report -> Scan (FINISHED)",
      "[Trace] frame 1: Scanner/Scan: Scan -> Rest (SWEPT)",
  };
  std::vector<std::string> expected = {
      "[Watch] frame 0: Scanner/Scan: count = 0",
      "[Watch] frame 0: Zone/Gate: visitor = None",
      "[Trace] frame 1: Arm/Motor: (start) -> Start",
      "[Trace] frame 1: Arm/Motor: Start -> Turning (FINISHED)",
      "[Trace] frame 1: Scanner/Scan: (start) -> Scan",
  };
  expected.insert(expected.end(), walk.begin(), walk.end());
  const std::vector<std::string> rest = {
      "[Trace] frame 1: Zone/Gate: (start) -> Watch",
      "[Watch] frame 1: Scanner/Scan: count = 3",
      // The rock passed the zone first (frame 30 or so) and was not heard.
      "[Trace] frame 42: Zone/Gate: Watch -> Inside (BALL IN)",
      "[Watch] frame 42: Zone/Gate: visitor = Ball",
      "[Trace] frame 50: Zone/Gate: Inside -> Gone (BALL OUT)",
      // The one-second waits, entered and first updated on frame 1, end on frame 50 (50
      // frames of 0.02 s).
      "[Trace] frame 50: Arm/Motor: Turning -> Stop (FINISHED)",
      "[Trace] frame 50: Arm/Motor: Stop -> Turned (TURNED)",
      "[Trace] frame 50: Scanner/Scan: Rest -> Scan (FINISHED)",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  // The second rest is entered after frame 50's update pass and ends on frame 100.
  for (const char* frame : {"frame 50:", "frame 100:"}) {
    if (std::string(frame) == "frame 100:") expected.push_back("[Trace] frame 100: Scanner/Scan: Rest -> Scan (FINISHED)");
    for (std::string line : walk) {
      line.replace(line.find("frame 1:"), 8, frame);
      expected.push_back(line);
    }
  }
  EXPECT_EQ(Lines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  // Deterministic: a second run prints exactly the same.
  EXPECT_EQ(RunRunnerWith(command).out, r.out);
}

}  // namespace
}  // namespace ludomat::testing
