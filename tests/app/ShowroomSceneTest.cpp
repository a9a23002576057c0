// The showroom example through the runner's screenshot: the main camera's view of a lit
// red cube and a textured sphere, a sprite and a UI panel with text, first under the cool
// light of the scene file, then after the Warm state's colour, material, sprite and UI
// actions. A renderer disabled in the scene file is not drawn.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Png.h"
#include "tests/app/RunnerProcess.h"

namespace ludomat::testing {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(const engine::png::Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

engine::png::Image Shot(int frame) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ludomat_showroom_" + std::to_string(::getpid()) + "_" + std::to_string(frame) + ".png");
  const RunnerResult r = RunRunnerWith("run \"" + SourcePath("examples/showroom.scene.json") +
                                       "\" --frames 40 --screenshot \"" + path.string() + "\" --at " + std::to_string(frame));
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("[Warning]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[Error]"), std::string::npos) << r.out;
  auto image = engine::png::ReadFile(path.string());
  std::filesystem::remove(path);
  return image.value_or(engine::png::Image{});
}

TEST(ShowroomSceneTest, TheScreenshotShowsTheLitSceneBeforeAndAfterTheWarmActions) {
  if (RunnerPath().empty()) GTEST_SKIP() << "the runner program was not found (set LUDOMAT_RUNNER)";
  const auto cool = Shot(10);
  const auto warm = Shot(35);
  ASSERT_EQ(cool.width, 1024);
  ASSERT_EQ(warm.width, 1024);
  const Rgb background{51, 76, 102};
  for (const auto* image : {&cool, &warm}) {
    const Rgb cube = At(*image, 300, 470);
    EXPECT_GT(cube.r, 2 * cube.g) << "the red cube, lit";
    const Rgb ghost = At(*image, 512, 520);
    EXPECT_EQ(ghost.r, background.r) << "the disabled renderer is not drawn";
    EXPECT_EQ(ghost.b, background.b);
    const Rgb corner = At(*image, 900, 100);
    EXPECT_EQ(corner.g, background.g) << "the camera's background";
  }
  // The sprite's colour: yellow, then green from SetSpriteColor.
  EXPECT_GT(At(cool, 512, 178).r, 200);
  EXPECT_LT(At(warm, 512, 178).r, 130);
  EXPECT_GT(At(warm, 512, 178).g, 200);
  // The UI panel: blue-grey, then brown from UiSetGraphicColor.
  EXPECT_GT(At(cool, 60, 700).b, At(cool, 60, 700).r);
  EXPECT_GT(At(warm, 60, 700).r, At(warm, 60, 700).b + 40);
  // The light turned warm: the sphere's lit side has more red than blue.
  const Rgb coolSphere = At(cool, 650, 340), warmSphere = At(warm, 650, 340);
  EXPECT_GT(warmSphere.r - warmSphere.b, coolSphere.r - coolSphere.b);
  // The text is drawn in white inside the panel.
  int bright = 0;
  for (int y = 670; y < 730; ++y)
    for (int x = 40; x < 440; ++x) bright += At(warm, x, y).g > 220 ? 1 : 0;
  EXPECT_GT(bright, 100);
}

}  // namespace
}  // namespace ludomat::testing
