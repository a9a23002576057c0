// UI element and sprite actions: the component kept per entry, the restore on exit.

#include <gmock/gmock.h>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "tests/actions/presentation/PresentationTest.h"

namespace ludomat::testing {
namespace {

using engine::Color;

// Runs UI and sprite actions on components that sit beside the machine and checks them twice:
// after the entry frame and again after Leave(). Where a restore is tested, a recorder in the same
// state keeps it from finishing, because otherwise the exit would undo the change before it could
// be checked. Getter actions stand after the setters in the list and so read the new value in the
// same frame.
class UiActionsTest : public PresentationTest {
 protected:
  engine::GameObject& Owner() { return *HostOf("Object").gameObject(); }
};

TEST_F(UiActionsTest, GraphicColourChannelsOverrideTheStartColourAndResetOnExit) {
  // Only alpha is given, so the other channels come from the image itself: (0.2, 0.4, 0.6, 1)
  // becomes (0.2, 0.4, 0.6, 0.5), and leaving brings the 1 back.
  Load(R"({"$type": "Ludomat.Actions.UiSetGraphicColor", "alpha": 0.5, "resetOnExit": true},
          {"$type": "Ludomat.Actions.UiGetGraphicColor", "color": {"$var": "c"}},
          {"$type": "Ludomat.Tests.RecordEvents"})",
       R"({"$type": "UnityEngine.UI.Image", "color": [0.2, 0.4, 0.6, 1]}, )");
  Frames(1);
  EXPECT_EQ(Owner().GetComponent<engine::Image>()->color(), Color(0.2f, 0.4f, 0.6f, 0.5f)) << "only the alpha";
  EXPECT_EQ(ColorOf("c"), Color(0.2f, 0.4f, 0.6f, 0.5f));
  Leave();
  EXPECT_EQ(Owner().GetComponent<engine::Image>()->color(), Color(0.2f, 0.4f, 0.6f, 1));

  Restart();
  InstallKitModulesWithTestActions();
  // Here a whole colour is given as well, and the single channel goes on top of it: blue (0, 0, 1,
  // 1) with red 1 gives (1, 0, 1, 1). Nothing is left of the text's green.
  Load(R"({"$type": "Ludomat.Actions.UiSetGraphicColor", "color": [0, 0, 1, 1], "red": 1})",
       R"({"$type": "UnityEngine.UI.Text", "color": [0, 1, 0, 1]}, )");
  Frames(1);
  EXPECT_EQ(Owner().GetComponent<engine::Text>()->color(), Color(1, 0, 1, 1)) << "the colour with red replaced";
}

TEST_F(UiActionsTest, TextIsRestoredOnExitAfterFinishingOnEntry) {
  // The setter has finished by the time the state is left, so the restore depends on the exit hook
  // running for finished actions too.
  Load(R"({"$type": "Ludomat.Actions.UiSetText", "text": "Game over", "resetOnExit": true},
          {"$type": "Ludomat.Actions.UiGetText", "text": {"$var": "s"}},
          {"$type": "Ludomat.Tests.RecordEvents"})",
       R"({"$type": "UnityEngine.UI.Text", "text": "Score"}, )");
  Frames(1);
  EXPECT_EQ(Owner().GetComponent<engine::Text>()->text(), "Game over");
  EXPECT_EQ(Machine().GetFsmString("s")->Value, "Game over");
  Leave();
  EXPECT_EQ(Owner().GetComponent<engine::Text>()->text(), "Score");
}

TEST_F(UiActionsTest, ImageSpriteAndSpriteSwapRestoreTheirSprites) {
  Load(R"({"$type": "Ludomat.Actions.UiSetImageSprite", "sprite": {"$var": "o"}, "resetOnExit": true},
          {"$type": "Ludomat.Actions.SwapSingleSprite", "spriteToSwap": {"$var": "o"}, "resetOnExit": true},
          {"$type": "Ludomat.Tests.RecordEvents"})",
       R"({"$type": "UnityEngine.UI.Image"}, {"$type": "UnityEngine.SpriteRenderer"}, )");
  const auto before = engine::Sprite::Create(engine::Texture2D::Create(2, 2), engine::Rect());
  const auto after = engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect());
  // The old sprites must be in place before the first frame, because the actions pick up on entry
  // what they put back on exit.
  Owner().GetComponent<engine::Image>()->setSprite(before);
  Owner().GetComponent<engine::SpriteRenderer>()->setSprite(before);
  Machine().GetFsmObject("o")->Value = after;
  Frames(1);
  EXPECT_EQ(Owner().GetComponent<engine::Image>()->sprite(), after);
  EXPECT_EQ(Owner().GetComponent<engine::SpriteRenderer>()->sprite(), after);
  Leave();
  EXPECT_EQ(Owner().GetComponent<engine::Image>()->sprite(), before);
  EXPECT_EQ(Owner().GetComponent<engine::SpriteRenderer>()->sprite(), before);
}

TEST_F(UiActionsTest, SwapWithoutASpriteRendererLogsOnceAndNeverFinishes) {
  // Unlike the light setter that warns on each update, this action reports the missing renderer
  // once in three frames, and it still holds the state open.
  Load(R"({"$type": "Ludomat.Actions.SwapSingleSprite"})");
  Frames(3);
  EXPECT_EQ(ActiveState("Object"), "Test");
  const auto messages = MachineMessagesOf("Object");
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.find("SpriteRenderer") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace ludomat::testing
