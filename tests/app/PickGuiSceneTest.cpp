// The pick and GUI example through the runner: the mouse moves over the ball (a mouse-over
// pick), clicks it (a mouse-down pick), which opens a GUI box with a label and a button;
// a click on the button closes it. The screenshot of the open menu shows the box and the
// button over the camera's clear colour.

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

TEST(PickGuiSceneTest, PicksOpenTheMenuAndItsButtonClosesIt) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const auto shot =
      std::filesystem::temp_directory_path() / ("ludomat_runner_" + std::to_string(::getpid()) + "_pick_gui.png");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/pick_gui.scene.json") +
                                       "\" --frames 20 --trace --watch point --input \"" +
                                       SourcePath("examples/pick_gui.input.json") + "\" --screenshot \"" +
                                       shot.string() + "\" --at 11");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[Trace]", 0) == 0 || line.rfind("[Watch]", 0) == 0) lines.push_back(line);
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Ball/Picker: enabled",
      "[Watch] frame 0: Ball/Picker: point = (0.0, 0.0, 0.0)",
      "[Trace] frame 1: Ball/Picker: (start) -> Watching",
      // The mouse at the screen's centre is over the ball; the pick's point is on its front.
      "[Trace] frame 3: Ball/Picker: Watching -> Hovered (OVER)",
      "[Watch] frame 3: Ball/Picker: point = (0.0, 0.0, -0.5)",
      "[Trace] frame 6: Ball/Picker: Hovered -> Menu (PICKED)",
      // The click on the button is seen by the next GUI pass.
      "[Trace] frame 13: Ball/Picker: Menu -> Watching (CLOSE)",
  };
  EXPECT_EQ(lines, expected) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;

  const auto image = engine::png::ReadFile(shot.string());
  std::filesystem::remove(shot);
  ASSERT_TRUE(image.has_value()) << "no screenshot";
  const auto pixel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) + static_cast<std::size_t>(x)) * 4;
    return std::vector<int>{image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]};
  };
  // Outside the box the clear colour; inside the box and on the button, GUI drawing.
  const std::vector<int> clear = pixel(4, 4);
  EXPECT_NE(pixel(380, 250), clear);
  EXPECT_NE(pixel(420, 220), clear);
  EXPECT_NE(pixel(420, 220), pixel(380, 250));
}

}  // namespace
}  // namespace ludomat::testing
