// The computing example end to end: the runner plays examples/compute.scene.json at 10
// frames a second, watching its variables: it counts to three, formats 3725 s as a time,
// splits and joins a text, eases a float from 0 to 10 in one second (one finish), steps
// through an int array with ArrayGetNext re-entering its state, and logs with the debug
// actions.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

std::vector<std::string> LinesStartingWith(const std::string& out, const std::vector<std::string>& leads) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    for (const std::string& lead : leads)
      if (line.rfind(lead, 0) == 0) {
        lines.push_back(line);
        break;
      }
  return lines;
}

TEST(ComputeSceneTest, CountsFormatsSplitsJoinsEasesAndSteps) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/compute.scene.json") +
                                       "\" --fps 10 --frames 20 --log --watch count --watch clock --watch joined"
                                       " --watch eased --watch item --watch index");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Watch] frame 0: Demo/Demo: eased = 0",
      "[Watch] frame 0: Demo/Demo: count = 0",
      "[Watch] frame 0: Demo/Demo: item = 0",
      "[Watch] frame 0: Demo/Demo: index = -1",
      "[Watch] frame 0: Demo/Demo: clock = ",
      "[Watch] frame 0: Demo/Demo: joined = ",
      "[Watch] frame 1: Demo/Demo: count = 2",
      "[Watch] frame 2: Demo/Demo: count = 3",
      "[Watch] frame 2: Demo/Demo: clock = 1:02:05",
      "[Watch] frame 2: Demo/Demo: joined = red + green + blue",
      // The smooth step 3t^2 - 2t^3 of 0 to 10 at t = 0.1, 0.2, ... 0.9, then the end value.
      "[Watch] frame 3: Demo/Demo: eased = 0.28",
      "[Watch] frame 4: Demo/Demo: eased = 1.04",
      "[Watch] frame 5: Demo/Demo: eased = 2.16",
      "[Watch] frame 6: Demo/Demo: eased = 3.52",
      "[Watch] frame 7: Demo/Demo: eased = 5",
      "[Watch] frame 8: Demo/Demo: eased = 6.48",
      "[Watch] frame 9: Demo/Demo: eased = 7.84",
      "[Watch] frame 10: Demo/Demo: eased = 8.959999",
      "[Watch] frame 11: Demo/Demo: eased = 9.720001",
      "[Fsm] frame 12: Demo/Demo: Ease: EVENT: EASED (sent by Demo/Demo: Ease: Ease to ten)",
      "[Watch] frame 12: Demo/Demo: eased = 10",
      "[Watch] frame 12: Demo/Demo: item = 3",
      "[Watch] frame 12: Demo/Demo: index = 0",
      "[Watch] frame 13: Demo/Demo: item = 1",
      "[Watch] frame 13: Demo/Demo: index = 1",
      "[Watch] frame 14: Demo/Demo: item = 4",
      "[Watch] frame 14: Demo/Demo: index = 2",
      "[Fsm] frame 15: Demo/Demo: Step: EVENT: STEPPED (sent by Demo/Demo: Step: Next step)",
      "[Fsm] frame 15: Demo/Demo: Done: INFO: DebugInt: count: 3",
      "[Fsm] frame 15: Demo/Demo: Done: WARNING: DebugLog: red + green + blue",
      "[Warning] Demo : Demo : Done : DebugLog: red + green + blue",
  };
  EXPECT_EQ(LinesStartingWith(r.out, {"[Watch]", "[Fsm] frame 12: Demo/Demo: Ease: EVENT: EASED",
                                      "[Fsm] frame 15: Demo/Demo: Step: EVENT", "[Fsm] frame 15: Demo/Demo: Done: INFO",
                                      "[Fsm] frame 15: Demo/Demo: Done: WARNING", "[Warning]"}),
            expected)
      << r.out;
  // The ease finishes once.
  std::size_t eased = 0;
  for (std::size_t at = r.out.find("EVENT: EASED"); at != std::string::npos; at = r.out.find("EVENT: EASED", at + 1)) ++eased;
  EXPECT_EQ(eased, 1u);
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
