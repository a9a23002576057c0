// The spawner example end to end: the runner plays examples/spawner.scene.json, in which
// one machine makes three crates from a prefab at a turned spawn point (each crate runs
// its own copy of the prefab's machine), walks them with GetNextChild, finds the crate
// closest to the player, switches a lamp hierarchy off for half a second (and on again
// when the state exits) and destroys the closest crate, which is gone only once the frame
// has ended.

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
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Spawner: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

TEST(SpawnerSceneTest, CratesAreMadeWalkedFoundAndOneIsDestroyedAtTheEndOfTheFrame) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/spawner.scene.json") + "\" --frames 40 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Spawner/Spawner: enabled",
      "[Trace] frame 1: Spawner/Spawner: (start) -> Spawn",
      "[Trace] frame 1: Crate(Clone)/Crate: enabled",
      "[Trace] frame 1: Crate(Clone)/Crate: enabled",
      "[Trace] frame 1: Crate(Clone)/Crate: enabled",
      "[Trace] frame 1: Spawner/Spawner: Spawn -> Walk (FINISHED)",
      // The walk: one crate per entry of Walk (loop event), then the finished event.
      "[Trace] frame 1: Spawner/Spawner: Walk -> Visit (LOOP)",
      "[Log] Spawner: Spawner: Crate 1",
      "[Trace] frame 1: Spawner/Spawner: Visit -> Walk (FINISHED)",
      "[Trace] frame 1: Spawner/Spawner: Walk -> Visit (LOOP)",
      "[Log] Spawner: Spawner: Crate 2",
      "[Trace] frame 1: Spawner/Spawner: Visit -> Walk (FINISHED)",
      "[Trace] frame 1: Spawner/Spawner: Walk -> Visit (LOOP)",
      "[Log] Spawner: Spawner: Crate 3",
      "[Trace] frame 1: Spawner/Spawner: Visit -> Walk (FINISHED)",
      "[Trace] frame 1: Spawner/Spawner: Walk -> Seek (DONE)",
      // The crate closest to the player at (3, 0, 10): the right one, at (2, 0, 10).
      "[Log] Spawner: Spawner: Crate 3",
      "[Trace] frame 1: Spawner/Spawner: Seek -> Hide (FINISHED)",
      // While the lamp is off its glow cannot be found by path.
      "[Log] Spawner: Spawner: ",
      "[Trace] frame 1: Crate 1/Crate: (start) -> Idle",
      "[Trace] frame 1: Crate 2/Crate: (start) -> Idle",
      "[Trace] frame 1: Crate 3/Crate: (start) -> Idle",
      // Leaving Hide switched the lamp on again; the destroyed crate is still counted
      // in the frame it was destroyed in, and gone in the next.
      "[Trace] frame 30: Spawner/Spawner: Hide -> Clear (FINISHED)",
      "[Log] Spawner: Spawner: Glow",
      "[Trace] frame 30: Spawner/Spawner: Clear -> Count (FINISHED)",
      "[Trace] frame 30: Spawner/Spawner: Count -> Recount (MORE)",
      "[Log] Spawner: Spawner: still three crates",
      "[Trace] frame 30: Crate 3/Crate: disabled",
      "[Trace] frame 30: Crate 3/Crate: Idle -> (stop)",
      "[Trace] frame 31: Spawner/Spawner: Recount -> Count (FINISHED)",
      "[Trace] frame 31: Spawner/Spawner: Count -> Done (TWO_LEFT)",
      "[Log] Spawner: Spawner: two crates left",
  };
  EXPECT_EQ(MachineLines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
