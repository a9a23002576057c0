// The scoreboard example end to end: the runner plays examples/scoreboard.scene.json, in
// which a machine adds the example script to its object and reaches it by name: methods
// (instance and static), a message, a repeating invoke and a coroutine, both ended when
// their state is left, and a property read.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> ScoreboardLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("Scoreboard: ") != std::string::npos) lines.push_back(line);
  return lines;
}

TEST(ScoreboardSceneTest, TheMachineCallsIntoTheScriptByName) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/scoreboard.scene.json") + "\" --frames 90");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Log] Scoreboard: score 5",       // CallMethod
      "[Log] Scoreboard: score 15",      // SendMessage with an int
      "[Log] Scoreboard: pulse 1",       // StartCoroutine runs its first step at once
      "[Log] Scoreboard: announce 15",   // InvokeMethod after its delay ...
      "[Log] Scoreboard: pulse 2",
      "[Log] Scoreboard: announce 15",   // ... and repeating
      "[Log] Scoreboard: pulse 3",
      "[Log] Scoreboard: announce 15",   // the last state's call; the invoke was cancelled on exit
  };
  EXPECT_EQ(ScoreboardLines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
