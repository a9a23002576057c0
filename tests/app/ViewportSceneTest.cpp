// The game components' example end to end: examples/viewport.scene.json turns a wide phone
// screen and then a portrait tablet screen on; the fitter keeps the main camera's viewport
// a centred 4:3 rectangle and the binder has given the HUD canvas the UI camera.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

TEST(ViewportSceneTest, TheViewportFollowsTheScreenAndTheCanvasHasTheTaggedCamera) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/viewport.scene.json") +
                                       "\" --frames 8 --watch viewport --watch canvasCameraDepth");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> expected = {
      "[Watch] frame 0: Main Camera/Screens: viewport = (x:0.00, y:0.00, width:0.00, height:0.00)",
      "[Watch] frame 3: Main Camera/Screens: viewport = (x:0.12, y:0.00, width:0.75, height:1.00)",
      "[Watch] frame 6: Main Camera/Screens: viewport = (x:0.00, y:0.22, width:1.00, height:0.56)",
  };
  EXPECT_EQ(OutputLines(r.out, "[Watch] frame ", "viewport ="), expected) << r.out;
  // The UI camera has depth 1, the main camera 0.
  EXPECT_EQ(OutputLines(r.out, "[Watch] frame ", "canvasCameraDepth"),
            (std::vector<std::string>{"[Watch] frame 0: Main Camera/Screens: canvasCameraDepth = -1",
                                      "[Watch] frame 3: Main Camera/Screens: canvasCameraDepth = 1"}))
      << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Exception]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
