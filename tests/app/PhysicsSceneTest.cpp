// The physics example end to end: in examples/physics.scene.json a ball falls from 8 m
// through a trigger zone onto the floor. The zone's machine hears the ball enter and
// leave once each; the ball's machine hears the floor (tagged "Ground") once, reads the
// stored collision (the floor, a fast impact) and sets off an explosion that pushes only
// the crate on layer 8. The run is the same, frame for frame, every time.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> MachineLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Zone: ", 0) == 0 || line.rfind("[Log] Ball: ", 0) == 0)
      lines.push_back(line);
  return lines;
}

TEST(PhysicsSceneTest, ABallFallsThroughAZoneHitsTheFloorAndSetsOffAnExplosion) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const std::string command = "run \"" + SourcePath("examples/physics.scene.json") + "\" --frames 90 --trace";
  const RunnerResult first = RunRunnerWith(command);
  ASSERT_EQ(first.code, 0) << first.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Zone/Zone: enabled",
      "[Trace] frame 0: Ball/Ball: enabled",
      "[Trace] frame 1: Zone/Zone: (start) -> Empty",
      "[Trace] frame 1: Ball/Ball: (start) -> Falling",
      "[Trace] frame 35: Zone/Zone: Empty -> Occupied (ENTERED)",
      "[Log] Zone: Zone: Ball",
      "[Trace] frame 59: Zone/Zone: Occupied -> Vacated (LEFT)",
      "[Log] Zone: Zone: the zone is empty again",
      "[Trace] frame 76: Ball/Ball: Falling -> Landed (HIT)",
      "[Log] Ball: Ball: Floor",
      "[Trace] frame 76: Ball/Ball: Landed -> Boom (FAST)",
      "[Trace] frame 76: Ball/Ball: Boom -> CheckA (FINISHED)",
      "[Trace] frame 76: Ball/Ball: CheckA -> CheckB (A_MOVES)",
      "[Trace] frame 76: Ball/Ball: CheckB -> Done (B_STILL)",
  };
  EXPECT_EQ(MachineLines(first.out), expected) << first.out;
  EXPECT_EQ(first.out.find("[Warning]"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("[Error]"), std::string::npos) << first.out;

  const RunnerResult again = RunRunnerWith(command);
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out, first.out);
}

}  // namespace
}  // namespace ludomat::testing
