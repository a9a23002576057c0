// The visibility example through the runner: the main camera sees the object in front of
// it, not the one behind it; the watchers find nothing seen at the first update (nothing
// has been rendered yet) and the front object seen from the second on.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

TEST(VisibilitySceneTest, TheCameraSeesTheObjectInFrontOfItOnly) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/visibility.scene.json") + "\" --frames 10 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> trace;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0) trace.push_back(line);
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Front/Watch: enabled",
      "[Trace] frame 0: Behind/Watch: enabled",
      "[Trace] frame 1: Front/Watch: (start) -> Look",
      "[Trace] frame 1: Front/Watch: Look -> Unseen (UNSEEN)",
      "[Trace] frame 1: Behind/Watch: (start) -> Look",
      "[Trace] frame 1: Behind/Watch: Look -> Unseen (UNSEEN)",
      "[Trace] frame 2: Front/Watch: Unseen -> Seen (SEEN)",
  };
  EXPECT_EQ(trace, expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
