// The forwarding example end to end: in examples/forwarding.scene.json the camera's view
// is covered by a button whose machine waits for MOUSE ENTER (its host adds the mouse
// forwarding component) and which carries a GUI forwarding component placed by hand.
// Saved with --save, the scene holds both forwarding components under their own classes,
// loads again and plays the same.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// The trace and the button's own lines, in order.
std::vector<std::string> ButtonLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Button: ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(ForwardingSceneTest, ASavedSceneWithForwardingComponentsLoadsAndPlaysTheSame) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const auto saved =
      std::filesystem::temp_directory_path() / ("ludomat_forwarding_" + std::to_string(::getpid()) + ".scene.json");
  const RunnerResult first = RunRunnerWith("run \"" + SourcePath("examples/forwarding.scene.json") +
                                           "\" --frames 5 --trace --save \"" + saved.string() + "\"");
  ASSERT_EQ(first.code, 0) << first.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Button/Button: enabled",
      "[Trace] frame 1: Button/Button: (start) -> Idle",
      "[Trace] frame 1: Button/Button: Idle -> Hovered (MOUSE ENTER)",
      "[Log] Button: Button: the mouse is over the button",
      "[Trace] frame 1: Button/Button: Hovered -> Rest (FINISHED)",
  };
  EXPECT_EQ(ButtonLines(first.out), expected) << first.out;

  std::ifstream in(saved);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"Ludomat.LudomatMouseEventsProxy\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"Ludomat.LudomatOnGUIProxy\""), std::string::npos) << text;
  EXPECT_EQ(text.find("System.Object"), std::string::npos) << text;

  const RunnerResult again = RunRunnerWith("run \"" + saved.string() + "\" --frames 5 --trace");
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(ButtonLines(again.out), expected) << again.out;
  for (const RunnerResult* run : {&first, &again}) {
    EXPECT_EQ(run->out.find("[Warning]"), std::string::npos) << run->out;
    EXPECT_EQ(run->out.find("[Error]"), std::string::npos) << run->out;
  }
  std::filesystem::remove(saved);
}

}  // namespace
}  // namespace ludomat::testing
