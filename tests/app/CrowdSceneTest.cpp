// The crowd example end to end: the runner plays examples/crowd.scene.json, in which the
// Eye gathers the objects tagged Crowd into its list and picks the closest one in sight
// every frame while the Walker, at first the closest, walks behind a wall; the Ledger's
// machine adds a pair to its table and walks the pairs one per entry, adding up their
// values.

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

TEST(CrowdSceneTest, TheEyeLosesTheWalkerBehindTheWallAndTheLedgerAddsUp) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/crowd.scene.json") +
                                       "\" --frames 40 --trace --watch name --watch total --watch pairs");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> names, tally;
  for (const std::string& line : Lines(r.out, "[Watch]"))
    (line.find("Picker: name") != std::string::npos ? names : tally).push_back(line);
  // The Walker is the closest until it is behind the wall; then the Guard (5 away) is.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "[Watch] frame 0: Eye/Picker: name = ",
                       "[Watch] frame 1: Eye/Picker: name = Walker",
                       "[Watch] frame 20: Eye/Picker: name = Guard",
                   }))
      << r.out;
  // Three pairs (two prefilled, one set), each delivered on an entry of Walk: 3 + 5 + 2.
  EXPECT_EQ(tally, (std::vector<std::string>{
                       "[Watch] frame 0: Ledger/Tally: total = 0",
                       "[Watch] frame 0: Ledger/Tally: pairs = 0",
                       "[Watch] frame 1: Ledger/Tally: total = 10",
                       "[Watch] frame 1: Ledger/Tally: pairs = 3",
                   }))
      << r.out;
  std::vector<std::string> walk;
  for (const std::string& line : Lines(r.out, "[Trace] frame 1: Ledger/Tally: ")) walk.push_back(line.substr(31));
  EXPECT_EQ(walk, (std::vector<std::string>{"(start) -> Fill", "Fill -> Walk (FINISHED)", "Walk -> Add (NEXT)",
                                            "Add -> Walk (FINISHED)", "Walk -> Add (NEXT)", "Add -> Walk (FINISHED)",
                                            "Walk -> Add (NEXT)", "Add -> Walk (FINISHED)", "Walk -> Done (DONE)"}))
      << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
