// The picture of one repaint of the on-screen GUI component (a custom cursor and two
// stacked state labels), rendered by the software rasteriser and compared pixel by pixel
// with a stored image.
//
// To regenerate the stored image after an intended change of the drawing, run the test
// with LUDOMAT_UPDATE_GOLDEN=1 in the environment, e.g.
//   LUDOMAT_UPDATE_GOLDEN=1 <build dir>/tests/ludomat_core_tests --gtest_filter='LudomatGUIGolden*'
// and look at tests/hosting/golden/gui_labels.png before keeping it.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/hosting/LudomatGUITest.h"

namespace ludomat::testing {
namespace {

std::string GoldenPath(const std::string& name) {
  const char* root = std::getenv("LUDOMAT_SOURCE_DIR");
  const std::filesystem::path base =
      root != nullptr ? std::filesystem::path(root) / "tests" / "hosting"
                      : std::filesystem::path(__FILE__).parent_path();
  return (base / "golden" / name).string();
}

class LudomatGUIGoldenTest : public LudomatGUITest {};

TEST_F(LudomatGUIGoldenTest, CursorAndStackedLabelsMatchTheStoredImage) {
  if (engine::text::usingFallback()) GTEST_SKIP() << "the stored image is drawn with DejaVu Sans, which is missing";
  engine::Screen::SetResolution(160, 96);
  AddGui();
  auto camera = MainCamera({0.0f, 0.0f, 0.0f});
  camera->setBackgroundColor({0.1f, 0.1f, 0.2f, 1.0f});

  // An 8 x 8 cursor: red and yellow checks, so orientation and centring show.
  auto cursor = engine::Texture2D::Create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      cursor->SetPixel(x, y, ((x / 4 + y / 4) % 2 == 0) ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 0, 1));
  cursor->Apply();
  LudomatGUI::setMouseCursor(cursor);
  engine::Input::QueueMouseMove(130.0f, 20.0f);

  auto robot = engine::GameObject::Create("Robot");
  robot->transform()->setPosition({0.0f, 0.0f, 5.0f});
  AddHost(robot, Labelled("A", "Idle", 1));
  AddHost(robot, Labelled("B", "Running", 5));
  Frame();

  const engine::png::Image image = engine::ScreenCapture::CaptureImage();
  // The cursor's top-left check (texture row 7, drawn at the top) is yellow.
  const std::size_t corner = (static_cast<std::size_t>(96 - 20 - 4) * 160 + (130 - 4)) * 4;
  EXPECT_EQ(image.rgba[corner], 255);
  EXPECT_EQ(image.rgba[corner + 1], 255);
  EXPECT_EQ(image.rgba[corner + 2], 0);

  const std::string path = GoldenPath("gui_labels.png");
  if (std::getenv("LUDOMAT_UPDATE_GOLDEN") != nullptr) {
    std::string error;
    ASSERT_TRUE(engine::png::WriteFile(path, image, &error)) << error;
    GTEST_SKIP() << "stored image written: " << path;
  }
  std::string error;
  const auto golden = engine::png::ReadFile(path, &error);
  ASSERT_TRUE(golden.has_value()) << path << ": " << error;
  ASSERT_EQ(golden->width, image.width);
  ASSERT_EQ(golden->height, image.height);
  ASSERT_EQ(golden->rgba.size(), image.rgba.size());
  int differing = 0;
  std::string first;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    bool same = true;
    for (std::size_t k = 0; k < 4; ++k) same = same && image.rgba[i + k] == golden->rgba[i + k];
    if (same) continue;
    if (differing++ == 0) {
      const std::size_t pixel = i / 4;
      first = "first at (" + std::to_string(pixel % static_cast<std::size_t>(image.width)) + ", " +
              std::to_string(pixel / static_cast<std::size_t>(image.width)) + ")";
    }
  }
  EXPECT_EQ(differing, 0) << first;
}

}  // namespace
}  // namespace ludomat::testing
