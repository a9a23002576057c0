/*
 * Draws one fixed GUI scene through a camera into a 160 x 120 image and compares it, channel by
 * channel, with a PNG kept beside the tests. The scene is drawn by a callback, so nothing appears
 * until Player::Step has run a frame, and the capture must follow that step. When the stored image
 * is written instead of read, the test ends as skipped, so the comparison and the screenshot check
 * run only against an image that already existed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class GoldenImageTest : public ludomat::testing::EngineTest {};

// The golden file lives in the source tree; a missing file (or LUDOMAT_UPDATE_GOLDEN set)
// writes it from this run.
std::filesystem::path GoldenPath(const char* name) {
  // Without the variable the path is relative to the working directory, so the test then has to
  // start at the top of the source tree.
  const char* source = std::getenv("LUDOMAT_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests/engine/render/golden" / name;
}

TEST_F(GoldenImageTest, BoxLabelAndTextureScene) {
  GuiSystem::Install();
  Screen::SetResolution(160, 120, false);
  auto camGo = GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->AddComponent<Camera>()->setBackgroundColor(Color(0.2f, 0.3f, 0.4f, 1));

  // A 4 x 4 checker, red and half-transparent white, drawn point-sampled.
  auto checker = Texture2D::Create(4, 4, TextureFormat::RGBA32, false);
  checker->setFilterMode(FilterMode::Point);
  // An even x + y gives red and an odd one the half-transparent white, so (0, 0) is red and (1, 0)
  // lets the background through.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color(1, 1, 1, 0.5f) : Color::red());
  checker->Apply();

  auto probe = GameObject::Create("gui")->AddComponent<ludomat::testing::GuiProbe>();
  // The checker is captured by value, so the callback holds its own reference while the frame is
  // drawn.
  probe->gui = [checker] {
    GUI::Box(Rect(8, 8, 144, 56), "Box");
    GUI::Label(Rect(16, 30, 130, 20), "Hello, Ludomat");
    GUI::DrawTexture(Rect(104, 72, 48, 40), Ref<Texture>(checker), ScaleMode::ScaleToFit);
    GUIStyle custom;
    custom.normal.textColor = Color::yellow();
    custom.setFontSize(16);
    custom.setAlignment(TextAnchor::MiddleCenter);
    GUI::Label(Rect(8, 72, 90, 40), "Big", custom);
  };
  Player::Step();
  // One entry for each of the four GUI calls in the callback. Asserting it before the capture
  // keeps a scene with a lost call from being written as the golden image.
  ASSERT_EQ(GUIDrawList::LastFrame().size(), 4u);

  const auto actual = ScreenCapture::CaptureImage();
  ASSERT_EQ(actual.width, 160);
  ASSERT_EQ(actual.height, 120);
  const auto path = GoldenPath("gui_scene.png");
  // The variable's presence is what counts: even an empty value rewrites the image.
  if (!std::filesystem::exists(path) || std::getenv("LUDOMAT_UPDATE_GOLDEN")) {
    std::string error;
    ASSERT_TRUE(png::WriteFile(path.string(), actual, &error)) << error;
    GTEST_SKIP() << "wrote the golden image " << path;
  }
  std::string error;
  const auto golden = png::ReadFile(path.string(), &error);
  ASSERT_TRUE(golden.has_value()) << error;
  // The sizes must agree first, because the loop below indexes the golden pixels by the length of
  // the actual ones.
  ASSERT_EQ(golden->width, actual.width);
  ASSERT_EQ(golden->height, actual.height);
  int bad = 0;
  // A difference of 2 passes and 3 counts. Channels are counted, not pixels, so one pixel wrong in
  // all four adds 4.
  for (std::size_t i = 0; i < actual.rgba.size(); ++i)
    if (std::abs(static_cast<int>(actual.rgba[i]) - static_cast<int>(golden->rgba[i])) > 2) ++bad;
  EXPECT_EQ(bad, 0) << "channels differing by more than 2 from " << path;

  // The screenshot file holds the same picture.
  const auto shot = std::filesystem::temp_directory_path() / "ludomat_golden_shot.png";
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot(shot.string()));
  const auto written = png::ReadFile(shot.string());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->rgba, actual.rgba);
  std::filesystem::remove(shot);
}

}  // namespace
