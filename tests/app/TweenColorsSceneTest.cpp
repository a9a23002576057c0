// The tween colour example through the runner's screenshot: the example behaviour tweens
// a lit cube's material colour from red to blue over a second (linear) and punches another
// object. Half way, the cube's pixel lies half way between its first and last colour
// (shading is linear in the material colour), and the log shows the punch's start and its
// completion back at rest. A machine on the punched object reads its position every
// frame, so the watch shows the punch frame by frame; the middle frame's whole picture is
// kept as a golden image.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/actions/presentation/GoldenCompare.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

struct Rgb {
  int r, g, b;
};

// The screenshot of that frame.
engine::png::Image ShotAt(int frame, std::string* out = nullptr) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ludomat_tween_colors_" + std::to_string(::getpid()) + "_" + std::to_string(frame) + ".png");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/tween_colors.scene.json") +
                                       "\" --frames 70 --screenshot \"" + path.string() + "\" --at " +
                                       std::to_string(frame));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  if (out != nullptr) *out = r.out;
  auto image = engine::png::ReadFile(path.string());
  std::filesystem::remove(path);
  if (!image.has_value()) {
    ADD_FAILURE() << "no screenshot";
    return {};
  }
  return *std::move(image);
}

Rgb Centre(const engine::png::Image& image) {
  if (image.rgba.empty()) return {};
  const std::size_t i = (static_cast<std::size_t>(image.height / 2) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(image.width / 2)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

TEST(TweenColorsSceneTest, TheCubeIsHalfWayInTheMiddleOfItsColourTween) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  std::string out;
  const Rgb first = Centre(ShotAt(1));
  // Frame 31 shows the colour applied in the frame of index 30: 30 of 60 steps.
  const engine::png::Image middleShot = ShotAt(31);
  const Rgb middle = Centre(middleShot);
  const Rgb last = Centre(ShotAt(70, &out));
  EXPECT_GT(first.r, first.b);
  EXPECT_GT(last.b, last.r);
  EXPECT_NEAR(middle.r, (first.r + last.r) / 2.0, 2.0);
  EXPECT_NEAR(middle.g, (first.g + last.g) / 2.0, 2.0);
  EXPECT_NEAR(middle.b, (first.b + last.b) / 2.0, 2.0);

  const std::vector<std::string> lines = OutputLines(out, "[Log] Tween: ");
  const std::vector<std::string> expected = {
      "[Log] Tween: frame 0 Cube start",
      "[Log] Tween: frame 0 Bell start",
      "[Log] Tween: frame 30 Bell complete at (-3.00, 1.50, 2.00)",
      // 60 steps of 1/60 s add up to just below 1 in float: one more update frame.
      "[Log] Tween: frame 61 Cube complete at (0.00, 0.00, 0.00)",
  };
  EXPECT_EQ(lines, expected) << out;

  // The whole middle picture: the cube half way, lit and shaded as before.
  if (!middleShot.rgba.empty()) ExpectGolden(middleShot, "app", "tween_colors_middle.png");
}

TEST(TweenColorsSceneTest, TheWatchFollowsThePunchFrameByFrame) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/tween_colors.scene.json") +
                                       "\" --frames 70 --trace --watch where --watch swing");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::vector<std::string> trace = {
      "[Trace] frame 0: Bell/Listener: enabled",
      "[Trace] frame 1: Bell/Listener: (start) -> Follow",
  };
  EXPECT_EQ(OutputLines(r.out, "[Trace]"), trace) << r.out;

  // The machine reads the position before the tweens update in a frame, so it sees the
  // previous frame's punch: out to the right first, back through rest, a smaller swing
  // to the left, and settled back at rest once the half-second punch is over.
  const std::vector<std::string> expectedWhere = {
      "[Watch] frame 0: Bell/Listener: where = (0.0, 0.0, 0.0)",
      "[Watch] frame 1: Bell/Listener: where = (-3.0, 1.5, 2.0)",
      "[Watch] frame 3: Bell/Listener: where = (-2.5, 1.5, 2.0)",
      "[Watch] frame 4: Bell/Listener: where = (-2.4, 1.5, 2.0)",
      "[Watch] frame 5: Bell/Listener: where = (-2.6, 1.5, 2.0)",
      "[Watch] frame 6: Bell/Listener: where = (-2.9, 1.5, 2.0)",
      "[Watch] frame 7: Bell/Listener: where = (-3.1, 1.5, 2.0)",
      "[Watch] frame 8: Bell/Listener: where = (-3.2, 1.5, 2.0)",
      "[Watch] frame 10: Bell/Listener: where = (-3.1, 1.5, 2.0)",
      "[Watch] frame 11: Bell/Listener: where = (-3.0, 1.5, 2.0)",
      "[Watch] frame 12: Bell/Listener: where = (-2.9, 1.5, 2.0)",
      "[Watch] frame 15: Bell/Listener: where = (-3.0, 1.5, 2.0)",
  };
  EXPECT_EQ(OutputLines(r.out, "[Watch]", ": where = "), expectedWhere) << r.out;
  // The x component changes every frame of the punch, and is back at exactly -3 the frame
  // after the punch completes (frame 30), with no change after.
  const std::vector<std::string> swing = OutputLines(r.out, "[Watch]", ": swing = ");
  ASSERT_FALSE(swing.empty()) << r.out;
  EXPECT_EQ(swing.size(), 32u) << r.out;  // frame 0, then every frame from 1 to 32 but 2
  EXPECT_EQ(swing.back(), "[Watch] frame 32: Bell/Listener: swing = -3") << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ludomat::testing
