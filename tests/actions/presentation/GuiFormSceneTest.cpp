// The crew form example in process: examples/gui_form.scene.json lays out a toolbar, a
// text field and a button in an area. A click sends one event, each typed character one
// changed event, and the pass that sent it ends there (ExitGUI). Two frames are compared
// with stored pictures.
//
// To regenerate the stored pictures after an intended change of the drawing, run the test
// with LUDOMAT_UPDATE_GOLDEN=1 in the environment, e.g.
//   LUDOMAT_UPDATE_GOLDEN=1 <build dir>/tests/ludomat_actions_tests --gtest_filter='GuiFormScene*'
// and look at tests/actions/presentation/golden/gui_form_*.png before keeping them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"
#include "engine/render/Rasteriser.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"
#include "tests/actions/support/GuiPassProbe.h"

namespace ludomat::testing {
namespace {

std::filesystem::path SourceRoot() {
  const char* root = std::getenv("LUDOMAT_SOURCE_DIR");
  return root != nullptr ? std::filesystem::path(root)
                         : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::string ExampleText() {
  std::ifstream in(SourceRoot() / "examples" / "gui_form.scene.json");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The screen point (pixels, y up) at the centre of the first drawn item showing that text.
engine::Vector2 CentreOf(const std::string& text) {
  for (const auto& item : engine::GUIDrawList::LastFrame())
    if (item.content.text() == text) return {item.screenRect.center().x, 768.0f - item.screenRect.center().y};
  ADD_FAILURE() << "nothing drawn shows " << text;
  return {};
}

// The same for the first item drawn in the style of that name.
engine::Vector2 CentreOfStyle(const std::string& style) {
  for (const auto& item : engine::GUIDrawList::LastFrame())
    if (item.style.name() == style) return {item.screenRect.center().x, 768.0f - item.screenRect.center().y};
  ADD_FAILURE() << "nothing drawn in the style " << style;
  return {};
}

void Click(engine::Vector2 at) {
  engine::Input::QueueMouseMove(at.x, at.y);
  engine::Input::QueueMouseDown(0);
  engine::Input::QueueMouseUp(0);
}

class GuiFormSceneTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    engine::GuiSystem::Install();
  }

  void Load(std::string text) {
    ASSERT_FALSE(text.empty()) << "the example was not found";
    ASSERT_FALSE(LoadScene(text).empty());
  }

  int Int(const std::string& name) { return MachineOf("Form").Variables->GetFsmInt(name)->Value; }

  void ExpectGolden(const std::string& name) {
    const engine::png::Image image = engine::ScreenCapture::CaptureImage();
    const auto path = SourceRoot() / "tests" / "actions" / "presentation" / "golden" / name;
    if (std::getenv("LUDOMAT_UPDATE_GOLDEN") != nullptr) {
      std::string error;
      ASSERT_TRUE(engine::png::WriteFile(path.string(), image, &error)) << error;
      return;
    }
    std::string error;
    const auto golden = engine::png::ReadFile(path.string(), &error);
    ASSERT_TRUE(golden.has_value()) << path << ": " << error;
    ASSERT_EQ(golden->width, image.width);
    ASSERT_EQ(golden->height, image.height);
    EXPECT_TRUE(golden->rgba == image.rgba) << name << " differs from the stored picture";
  }
};

TEST_F(GuiFormSceneTest, ClicksAndTypingSendOneEventEachAndMatchTheStoredFrames) {
  if (engine::text::usingFallback()) GTEST_SKIP() << "the stored pictures are drawn with DejaVu Sans, which is missing";
  Load(ExampleText());
  Frames(2);
  ExpectGolden("gui_form_start.png");

  Click(CentreOf("Medic"));
  Frames(2);
  EXPECT_EQ(Int("role"), 2);
  Click(CentreOf("Sign up"));
  Frames(2);
  EXPECT_EQ(Int("signups"), 1) << "one click, one event";

  Click(CentreOfStyle("textfield"));
  Frames(1);
  for (const char* typed : {"A", "d", "a"}) {
    engine::Input::QueueText(typed);
    Frames(2);
  }
  EXPECT_EQ(MachineOf("Form").Variables->GetFsmString("name")->Value, "Ada");
  EXPECT_EQ(Int("edits"), 3) << "one changed event per typed character";
  ExpectGolden("gui_form_filled.png");
  for (const auto& line : EngineLog()) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
}

TEST_F(GuiFormSceneTest, AChangeEndsThePassBeforeTheLaterControls) {
  // The example with a probe after the name field: the key event that changed the field
  // never reaches the controls after it.
  std::string text = ExampleText();
  const std::string field = R"("changedEvent": "NAME CHANGED"},)";
  const auto at = text.find(field);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + field.size(), R"({"$type": "Ludomat.Tests.GuiPassProbe"},)");
  Load(text);
  Frames(2);
  Click(CentreOfStyle("textfield"));
  Frames(1);
  GuiPassProbe::Seen().clear();
  engine::Input::QueueText("A");
  Frames(1);
  const auto& seen = GuiPassProbe::Seen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), engine::EventType::KeyDown), 0);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), engine::EventType::Repaint), 1);
  EXPECT_EQ(MachineOf("Form").Variables->GetFsmString("name")->Value, "A");
}

}  // namespace
}  // namespace ludomat::testing
