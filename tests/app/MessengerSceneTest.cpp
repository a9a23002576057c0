// The messenger example end to end: the runner plays examples/messenger.scene.json, in
// which the Sender machine gives its event typed data and named properties, the Receiver
// reads who sent what, the Sender reads and writes the Receiver's variables, shares its
// array, finds no slot before the first and runs the Courier template as a sub-machine
// until it reports back.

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
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Log] Sender: ", 0) == 0 || line.rfind("[Log] Receiver: ", 0) == 0)
      lines.push_back(line);
  return lines;
}

TEST(MessengerSceneTest, DataTravelsVariablesAreSharedAndTheCourierReportsBack) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/messenger.scene.json") + "\" --frames 90 --trace");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Sender/Sender: enabled",
      "[Trace] frame 0: Receiver/Receiver: enabled",
      "[Trace] frame 1: Sender/Sender: (start) -> Wait",
      "[Trace] frame 1: Receiver/Receiver: (start) -> Idle",
      "[Trace] frame 30: Sender/Sender: Wait -> Send (FINISHED)",
      "[Trace] frame 30: Receiver/Receiver: Idle -> Open (DELIVER)",
      "[Log] Receiver: Receiver: Sender",
      "[Log] Receiver: Receiver: urgent",
      "[Log] Receiver: Receiver: the sender",
      "[Trace] frame 30: Sender/Sender: Send -> Inspect (FINISHED)",
      "[Log] Sender: Sender: thanks",
      "[Trace] frame 30: Sender/Sender: Inspect -> Dispatch (NO_SLOT)",
      "[Log] Sender: Sender: no slot before the first: sending the courier",
      "[Trace] frame 30: Sender/Courier: enabled",
      "[Trace] frame 30: Sender/Courier: (start) -> Travel",
      // The courier's travel time is the sender's override, 0.5 s.
      "[Trace] frame 60: Sender/Courier: Travel -> Arrive (FINISHED)",
      "[Log] Sender: Courier: parcel delivered",
      "[Trace] frame 60: Sender/Courier: Arrive -> (stop)",
      "[Trace] frame 60: Sender/Sender: Dispatch -> Done (DELIVERED)",
      "[Log] Sender: Sender: the courier is back",
  };

  EXPECT_EQ(MachineLines(r.out), expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
