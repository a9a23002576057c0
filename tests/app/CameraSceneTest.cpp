// The camera example through the runner: the director fades in from white over a second,
// cuts to the side camera (with its own background) for half a second and back, measures
// a point through the main camera, and fades out to black; the screenshots show the fade
// quad over the camera's clear colour.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

// Runs the example for 140 frames with the screenshot of frame `at`; the pixel near the
// top-left corner (away from the scene's objects) as r, g, b.
std::vector<int> CornerAt(int at, std::string* out = nullptr) {
  const auto shot =
      std::filesystem::temp_directory_path() / ("ludomat_runner_" + std::to_string(::getpid()) + "_camera.png");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/camera.scene.json") +
                                       "\" --frames 140 --trace --watch beaconOnScreen --watch ahead --watch mainCamera"
                                       " --screenshot \"" + shot.string() + "\" --at " + std::to_string(at));
  EXPECT_EQ(r.code, 0) << r.out;
  if (out != nullptr) *out = r.out;
  const auto image = engine::png::ReadFile(shot.string());
  std::filesystem::remove(shot);
  if (!image.has_value()) {
    ADD_FAILURE() << "no screenshot";
    return {};
  }
  const std::size_t i = (static_cast<std::size_t>(4) * static_cast<std::size_t>(image->width) + 4) * 4;
  return {image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]};
}

void ExpectPixelNear(const std::vector<int>& pixel, const std::vector<int>& expected) {
  ASSERT_EQ(pixel.size(), 3u);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], expected[c], 2) << "channel " << c;
}

TEST(CameraSceneTest, FadesCutsAndMeasuresThroughTheMainCamera) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  std::string out;
  // Half way through the fade in: white lerped half way to transparent black, i.e.
  // (0.5, 0.5, 0.5) at alpha 0.5, over the clear colour (0.1, 0.2, 0.4).
  ExpectPixelNear(CornerAt(30, &out), {76, 89, 115});
  std::vector<std::string> director;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("Director/Director") != std::string::npos) director.push_back(line);
  const std::vector<std::string> expected = {
      "[Trace] frame 0: Director/Director: enabled",
      "[Watch] frame 0: Director/Director: beaconOnScreen = (0.0, 0.0, 0.0)",
      "[Watch] frame 0: Director/Director: ahead = (0.0, 0.0, 0.0)",
      "[Watch] frame 0: Director/Director: mainCamera = None",
      "[Trace] frame 1: Director/Director: (start) -> Fade In",
      // More than a second of 60 frames a second.
      "[Trace] frame 61: Director/Director: Fade In -> Side View (FINISHED)",
      "[Trace] frame 91: Director/Director: Side View -> Measure (FINISHED)",
      "[Trace] frame 91: Director/Director: Measure -> Fade Out (FINISHED)",
      // The beacon right of the centre at depth 10; the screen's centre 10 units ahead of
      // the main camera, which is back after the cut.
      "[Watch] frame 91: Director/Director: beaconOnScreen = (0.6, 0.5, 10.0)",
      "[Watch] frame 91: Director/Director: ahead = (0.0, 1.0, 0.0)",
      "[Watch] frame 91: Director/Director: mainCamera = Main Camera",
      "[Trace] frame 121: Director/Director: Fade Out -> Dark (DARK)",
  };
  EXPECT_EQ(director, expected) << out;
  EXPECT_EQ(out.find("[Warning]"), std::string::npos) << out;
  EXPECT_EQ(out.find("[Error]"), std::string::npos) << out;

  // The side camera's background, set by the director, while it is the main camera.
  ExpectPixelNear(CornerAt(70), {153, 51, 25});
  // A third of the fade out to black: 0.7 of the clear colour.
  ExpectPixelNear(CornerAt(100), {18, 36, 71});
}

}  // namespace
}  // namespace ludomat::testing
