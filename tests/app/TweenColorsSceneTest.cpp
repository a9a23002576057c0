// The tween colour example through the runner's screenshot: the example behaviour tweens
// a lit cube's material colour from red to blue over a second (linear) and punches another
// object. Half way, the cube's pixel lies half way between its first and last colour
// (shading is linear in the material colour), and the log shows the punch's start and its
// completion back at rest.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

struct Rgb {
  int r, g, b;
};

// The pixel at the middle of the screenshot of that frame.
Rgb CentreAt(int frame, std::string* out = nullptr) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ludomat_tween_colors_" + std::to_string(::getpid()) + "_" + std::to_string(frame) + ".png");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/tween_colors.scene.json") +
                                       "\" --frames 70 --screenshot \"" + path.string() + "\" --at " +
                                       std::to_string(frame));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  if (out != nullptr) *out = r.out;
  const auto image = engine::png::ReadFile(path.string());
  std::filesystem::remove(path);
  if (!image.has_value()) {
    ADD_FAILURE() << "no screenshot";
    return {};
  }
  const std::size_t i = (static_cast<std::size_t>(image->height / 2) * static_cast<std::size_t>(image->width) +
                         static_cast<std::size_t>(image->width / 2)) * 4;
  return {image->rgba[i], image->rgba[i + 1], image->rgba[i + 2]};
}

TEST(TweenColorsSceneTest, TheCubeIsHalfWayInTheMiddleOfItsColourTween) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  std::string out;
  const Rgb first = CentreAt(1);
  // Frame 31 shows the colour applied in the frame of index 30: 30 of 60 steps.
  const Rgb middle = CentreAt(31);
  const Rgb last = CentreAt(70, &out);
  EXPECT_GT(first.r, first.b);
  EXPECT_GT(last.b, last.r);
  EXPECT_NEAR(middle.r, (first.r + last.r) / 2.0, 2.0);
  EXPECT_NEAR(middle.g, (first.g + last.g) / 2.0, 2.0);
  EXPECT_NEAR(middle.b, (first.b + last.b) / 2.0, 2.0);

  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("Tween: ") != std::string::npos) lines.push_back(line);
  const std::vector<std::string> expected = {
      "[Log] Tween: frame 0 Cube start",
      "[Log] Tween: frame 0 Bell start",
      "[Log] Tween: frame 30 Bell complete at (-3.00, 1.50, 2.00)",
      // 60 steps of 1/60 s add up to just below 1 in float: one more update frame.
      "[Log] Tween: frame 61 Cube complete at (0.00, 0.00, 0.00)",
  };
  EXPECT_EQ(lines, expected) << out;
}

}  // namespace
}  // namespace ludomat::testing
