// The counter example end to end: the runner plays examples/counter.scene.json, in which
// the Ticker machine ticks the Tally machine along its count states, reads the count back,
// compares it with its goal and, once reached, broadcasts STOP.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// The lines of the machines' own log and of the trace, in order.
std::vector<std::string> MachineLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Ticker: ", 0) == 0 || line.rfind("[Log] Tally: ", 0) == 0)
      lines.push_back(line);
  }
  return lines;
}

TEST(CounterSceneTest, TheTickerCountsToItsGoalAndStopsTheTally) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/counter.scene.json") + "\" --frames 150 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Ticker/Ticker: enabled",
      "[Trace] frame 0: Tally/Tally: enabled",
      "[Trace] frame 1: Ticker/Ticker: (start) -> Wait",
      "[Trace] frame 1: Tally/Tally: (start) -> Zero",
      "[Trace] frame 30: Ticker/Ticker: Wait -> Tick (FINISHED)",
      "[Trace] frame 30: Tally/Tally: Zero -> One (TICK)",
      "[Trace] frame 30: Ticker/Ticker: Tick -> Read (FINISHED)",
      "[Log] Ticker: Ticker: One",
      "[Trace] frame 30: Ticker/Ticker: Read -> Wait (FINISHED)",
      "[Trace] frame 60: Ticker/Ticker: Wait -> Tick (FINISHED)",
      "[Trace] frame 60: Tally/Tally: One -> Two (TICK)",
      "[Trace] frame 60: Ticker/Ticker: Tick -> Read (FINISHED)",
      "[Log] Ticker: Ticker: Two",
      "[Trace] frame 60: Ticker/Ticker: Read -> Wait (FINISHED)",
      "[Trace] frame 90: Ticker/Ticker: Wait -> Tick (FINISHED)",
      "[Trace] frame 90: Tally/Tally: Two -> Three (TICK)",
      "[Trace] frame 90: Ticker/Ticker: Tick -> Read (FINISHED)",
      "[Log] Ticker: Ticker: Three",
      "[Trace] frame 90: Ticker/Ticker: Read -> Done (REACHED)",
      "[Log] Ticker: Ticker: goal reached, everybody stop",
      "[Trace] frame 90: Tally/Tally: Three -> Rest (STOP)",
      "[Log] Tally: Tally: Three",
  };
  EXPECT_EQ(MachineLines(r.out), expected) << r.out;
  // Nothing else goes wrong on the way: no warnings or errors.
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
