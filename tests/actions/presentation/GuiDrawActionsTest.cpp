// The immediate-mode GUI actions drawing in a running scene: rectangles, clicks, colours,
// matrices, skins, depth and the legacy GUI elements.

#include <gtest/gtest.h>

#include "actions/foundation/CompareHelpers.h"
#include "actions/presentation/GuiActions.h"
#include "core/Fsm.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIElement.h"
#include "engine/player/Screen.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatGUI.h"
#include "hosting/LudomatProxies.h"
#include "tests/actions/presentation/GuiActionsTest.h"

namespace ludomat::testing {
namespace {

using actions::ComputeScreenRect;

TEST_F(GuiActionsTest, ScreenRectangleStartsFromTheRectangleAndScalesWhenNormalized) {
  // Replaces the fixture's 400 x 300, since the expected pixels of the normalized case depend on
  // it: 0.25 * 1024 = 256 and 0.5 * 768 = 384 for the corner, 0.5 * 1024 = 512 and 0.25 * 768 =
  // 192 for the size.
  engine::Screen::SetResolution(1024, 768);
  struct Case {
    const char* name;
    Var<FsmRect> rect;
    Var<FsmFloat> left, top, width, height;
    bool normalized;
    engine::Rect expected;
  };
  // An unset float differs from 0: it leaves that side of the rectangle alone. In the last case
  // left, top and height are unset, so 10, 20 and 40 stay and only the width of 30 becomes 100, in
  // plain pixels because normalized is off.
  const auto none = [] { return actions::NoneVar<FsmFloat>(); };
  const Case cases[] = {
      {"fractions of the screen", actions::NoneVar<FsmRect>(), 0.25f, 0.5f, 0.5f, 0.25f, true, {256, 384, 512, 192}},
      {"nothing given", actions::NoneVar<FsmRect>(), none(), none(), none(), none(), true, {0, 0, 0, 0}},
      {"width overrides a rectangle", engine::Rect(10, 20, 30, 40), none(), none(), 100.0f, none(), false, {10, 20, 100, 40}},
  };
  // The checks don't stop the loop, so one run reports each failing case under its name.
  for (const auto& c : cases) {
    const Var<FsmBool> normalized = c.normalized;
    EXPECT_EQ(ComputeScreenRect(c.rect, c.left, c.top, c.width, c.height, normalized), c.expected) << c.name;
  }
}

// The four sides are set to none so that screenRect alone places the button; a number in one of
// them would override that side.
constexpr const char* kButton =
    R"({"$type": "Ludomat.Actions.GUIButton", "screenRect": [20, 20, 100, 30], "left": {"$none": true},
        "top": {"$none": true}, "width": {"$none": true}, "height": {"$none": true}, "normalized": false,
        "text": "Go", "sendEvent": "CLICKED", "storeButtonState": {"$var": "pressed"}})";

TEST_F(GuiActionsTest, ButtonSendsOneEventPerClickAndStoresTheStateOfEachPass) {
  // The variable starts as true, so reading false after the first frame proves that the action
  // wrote it.
  Load(kButton, R"({"BoolVariables": [{"Name": "pressed", "Value": true}]})");
  Frames(1);
  EXPECT_FALSE(BoolVar("pressed")) << "a pass without a click stores false";
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_EQ(Drawn()[0].screenRect, engine::Rect(20, 20, 100, 30));
  EXPECT_EQ(Drawn()[0].content.text(), "Go");

  // The point lies inside the button, which spans x 20 to 120 and y 20 to 50. Press and release
  // are handled in the same frame, and a repaint follows them, so the event is the lasting trace
  // of the click.
  ClickAt(50, 30);
  Frames(1);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"CLICKED"}));
  EXPECT_FALSE(BoolVar("pressed")) << "the repaint after the click stores false again";

  ClickAt(300, 200);  // outside
  Frames(1);
  // The recorded names add up over the whole test, so a count still at one means the outside click
  // sent nothing.
  EXPECT_EQ(Seen().size(), 1u);
}

// The order of the actions is what is tested: each colour action affects the controls listed after
// it. The four colour and alpha settings come from separate actions, yet only the box, the
// full-screen colour and the label add draw items, hence three items at indices 0 to 2.
TEST_F(GuiActionsTest, ColourActionsChangeTheGuiStateOfTheRestOfThePass) {
  Load(R"({"$type": "Ludomat.Actions.SetGUIColor", "color": [1, 0, 0, 1]},
          {"$type": "Ludomat.Actions.SetGUIAlpha", "alpha": 0.5},
          {"$type": "Ludomat.Actions.SetGUIBackgroundColor", "color": [0, 1, 0, 1]},
          {"$type": "Ludomat.Actions.GUIBox", "text": "A"},
          {"$type": "Ludomat.Actions.DrawFullscreenColor", "color": [0, 0, 1, 0.25]},
          {"$type": "Ludomat.Actions.GUILabel", "text": "B"})");
  Frames(1);
  ASSERT_EQ(Drawn().size(), 3u);
  EXPECT_EQ(Drawn()[0].color, engine::Color(1, 0, 0, 0.5f)) << "alpha replaced, red kept";
  // Multiplied channel by channel: green (0, 1, 0, 1) times the half-transparent red (1, 0, 0,
  // 0.5) leaves black with alpha 0.5.
  EXPECT_EQ(Drawn()[0].backgroundColor, engine::Color(0, 0, 0, 0.5f)) << "GUI.color times the background colour";
  EXPECT_EQ(Drawn()[1].kind, engine::GUIDrawKind::Texture);
  EXPECT_EQ(Drawn()[1].screenRect, engine::Rect(0, 0, 400, 300));
  // The rectangle shows its own colour, not one multiplied by the red that was set before it.
  EXPECT_EQ(Drawn()[1].color, engine::Color(0, 0, 1, 0.25f));
  EXPECT_EQ(Drawn()[2].color, engine::Color(1, 0, 0, 0.5f)) << "the full-screen colour restores GUI.color";
  EXPECT_EQ(LudomatGUI::GUIColor(), engine::Color::white()) << "nothing recorded without apply globally";
}

TEST_F(GuiActionsTest, GlobalColourReachesTheNextPassThroughTheGuiComponent) {
  // The white GUI colour is a neutral factor, so the label has to show exactly the yellow content
  // colour.
  Load(R"({"$type": "Ludomat.Actions.SetGUIContentColor", "color": [1, 1, 0, 1], "applyGlobally": true},
          {"$type": "Ludomat.Actions.SetGUIColor", "color": [1, 1, 1, 1]},
          {"$type": "Ludomat.Actions.GUILabel", "text": "A"})");
  Frames(1);
  // This colour is still on record when the frame is over, unlike the GUI matrix, which is back to
  // identity after the repaint.
  EXPECT_EQ(LudomatGUI::GUIContentColor(), engine::Color(1, 1, 0, 1));
  EXPECT_EQ(Drawn()[0].contentColor, engine::Color(1, 1, 0, 1));
}

TEST_F(GuiActionsTest, ScaleReplacesAZeroAxisAndRotationAppliesOncePerFrameWhenGlobal) {
  // With the pivot at the origin the matrix has no shift to account for, so the diagonal holds the
  // plain scales: m00 for x, where 0 becomes 0.0001, and m11 for y, where 2 is kept.
  Load(R"({"$type": "Ludomat.Actions.ScaleGUI", "scaleX": 0, "scaleY": 2, "pivotX": 0, "pivotY": 0},
          {"$type": "Ludomat.Actions.GUIBox", "text": "A"})");
  Frames(1);
  ASSERT_EQ(Drawn().size(), 1u);
  EXPECT_FLOAT_EQ(Drawn()[0].matrix.m00, 0.0001f);
  EXPECT_FLOAT_EQ(Drawn()[0].matrix.m11, 2.0f);

  // A local rotation turns every pass, the repaint included; a global one only the first
  // pass after the update (the Layout event), so the repaint is drawn without it.
  for (const bool global : {false, true}) {
    // Both variants share one test body, so the engine is restarted and the fixture set up again
    // by hand. SetUp also brings back the 400 x 300 screen whose centre the rotation turns about.
    Restart();
    SetUp();
    Load(std::string(R"({"$type": "Ludomat.Actions.RotateGUI", "angle": 90, "applyGlobally": )") +
         (global ? "true" : "false") + R"(}, {"$type": "Ludomat.Actions.GUIBox", "text": "A"})");
    // A second frame shows that local rotations don't add up: the result is still one quarter
    // turn, not two.
    Frames(2);
    ASSERT_EQ(Drawn().size(), 1u);
    const engine::Matrix4x4 m = Drawn()[0].matrix;
    if (global) {
      EXPECT_EQ(m, engine::Matrix4x4::identity());
    } else {
      // A quarter turn about the screen centre (200, 150): the origin goes to (350, -50).
      const engine::Vector3 p = m.MultiplyPoint3x4({0, 0, 0});
      // Seen from the centre the origin is (-200, -150); a quarter turn makes that (150, -200),
      // and adding the centre back gives (350, -50). The tolerance absorbs the rounding of sine
      // and cosine.
      EXPECT_NEAR(p.x, 350.0f, 1e-3f);
      EXPECT_NEAR(p.y, -50.0f, 1e-3f);
    }
    EXPECT_EQ(LudomatGUI::GUIMatrix(), engine::Matrix4x4::identity()) << "the component resets the record on repaint";
  }
}

TEST_F(GuiActionsTest, SkinAppliedGloballyFinishesAlsoWithoutASkin) {
  for (const bool global : {true, false}) {
    Restart();
    SetUp();
    Load(std::string(R"({"$type": "Ludomat.Actions.SetGUISkin", "applyGlobally": )") + (global ? "true" : "false") +
         "}");
    Frames(2);
    // Applied globally, the action is done once it has made its record; applied locally, it has to
    // stay active to set the skin again in later passes. No skin is given in either case, so the
    // record stays empty.
    EXPECT_EQ(ActionOf(1).Finished, global);
    EXPECT_FALSE(LudomatGUI::GUISkin().exists());
  }
}

TEST_F(GuiActionsTest, DepthMovesTheMachineToItsOwnGuiComponentAndSortsItsItems) {
  Load(R"({"$type": "Ludomat.Actions.SetGUIDepth", "depth": 3}, {"$type": "Ludomat.Actions.GUIBox", "text": "A"})");
  Frames(1);
  // The move has two halves, both needed for the machine to draw: the flag on the machine and the
  // forwarding component on its game object.
  EXPECT_TRUE(MachineOf("Panel").HandleOnGUI);
  EXPECT_TRUE(HostOf("Panel").gameObject()->GetComponent<LudomatOnGUIProxy>().exists());
  ASSERT_EQ(Drawn().size(), 1u) << "drawn once, by the forwarding component only";
  EXPECT_EQ(Drawn()[0].depth, 3);
}

// All three actions reach the element through its scene id 10 instead of acting on their owner, so
// the JSON id and the references must change together.
TEST_F(GuiActionsTest, GuiElementActionsChangeTheirComponentsAndHitTestTheTexture) {
  // The element object has both a GUI texture (0.4 to 0.6 of the screen) and a GUI text
  // hanging right of the centre: the point at 0.45 lies only in the texture.
  Load(R"({"$type": "Ludomat.Actions.SetGUIText", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}}, "text": "Score"},
          {"$type": "Ludomat.Actions.SetGUITextureAlpha", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}}, "alpha": 0.25},
          {"$type": "Ludomat.Actions.GUIElementHitTest", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}},
           "screenX": 0.45, "screenY": 0.45, "hitEvent": "HIT", "storeResult": {"$var": "hit"}, "everyFrame": true})",
       R"({"BoolVariables": [{"Name": "hit"}]})", "", "[]",
       R"({"$id": 10, "name": "Element", "position": [0.5, 0.5, 0], "scale": [0.2, 0.2, 1], "components": [
           {"$type": "UnityEngine.GUITexture", "$id": 11},
           {"$type": "UnityEngine.GUIText", "$id": 12}]})");
  Frames(2);
  const auto element = engine::GameObject::Find("Element");
  EXPECT_EQ(element->GetComponent<engine::GUIText>()->text(), "Score");
  // The scene gives the texture no colour, so the grey of 0.5 is the component's starting value;
  // only alpha comes from the action.
  EXPECT_EQ(element->GetComponent<engine::GUITexture>()->color(), engine::Color(0.5f, 0.5f, 0.5f, 0.25f))
      << "alpha replaced, the colour kept";
  EXPECT_TRUE(BoolVar("hit"));
  // Entry and update of the first frame, update of the second: one event per hit test.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"HIT", "HIT", "HIT"}));
}

}  // namespace
}  // namespace ludomat::testing
