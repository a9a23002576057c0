// The GUI-layout actions in a running scene: typing into fields (changed events, ExitGUI,
// max length, control characters, UTF-8), number fields, toolbars, groups and areas.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Fsm.h"
#include "engine/gui/Event.h"
#include "engine/player/Input.h"
#include "hosting/LudomatFSM.h"
#include "tests/actions/presentation/GuiActionsTest.h"
#include "tests/actions/support/GuiPassProbe.h"

namespace ludomat::testing {
namespace {

using engine::EventType;

// A field at the top left of the screen (layout puts it at its margin).
void FocusTopLeftField(GuiActionsTest& test) {
  (void)test;
  engine::Input::QueueMouseMove(10.0f, 300.0f - 8.0f);
  engine::Input::QueueMouseDown(0);
  engine::Input::QueueMouseUp(0);
}

TEST_F(GuiActionsTest, TypingSendsOneChangedEventPerEditAndLeavesThePass) {
  Load(R"({"$type": "Ludomat.Actions.GUILayoutTextField", "text": {"$var": "name"}, "maxLength": 4,
           "changedEvent": "CHANGED"},
          {"$type": "Ludomat.Tests.GuiPassProbe"})",
       R"({"StringVariables": [{"Name": "name", "Value": ""}]})");
  Frames(1);
  FocusTopLeftField(*this);
  Frames(1);
  EXPECT_TRUE(Seen().empty()) << "focusing changes nothing";

  GuiPassProbe::Seen().clear();
  // Two- and four-byte characters, a control character and a line break that a single
  // line drops, then more than the four UTF-16 units the field takes.
  engine::Input::QueueText("h\xC3\xA9\x01\n\xF0\x9F\x98\x80zz");
  Frames(1);
  EXPECT_EQ(StringVar("name"), "h\xC3\xA9\xF0\x9F\x98\x80") << "h, e-acute and one emoji (two units)";
  EXPECT_EQ(Seen(), (std::vector<std::string>{"CHANGED", "CHANGED", "CHANGED"}));
  // The probe after the field never saw a key event: each edit ended its pass, and the
  // keys that changed nothing reach it (used by the field, so seen as used).
  EXPECT_EQ(std::count(GuiPassProbe::Seen().begin(), GuiPassProbe::Seen().end(), EventType::Repaint), 1);
  EXPECT_EQ(std::count(GuiPassProbe::Seen().begin(), GuiPassProbe::Seen().end(), EventType::KeyDown), 4)
      << "the control character, the line break and the two z that did not fit";

  // Backspace removes a whole character.
  engine::Input::QueueKeyDown(engine::KeyCode::Backspace);
  engine::Input::QueueKeyUp(engine::KeyCode::Backspace);
  Frames(1);
  EXPECT_EQ(StringVar("name"), "h\xC3\xA9");
  EXPECT_EQ(Seen().size(), 4u);
  for (const auto& line : EngineLog()) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
}

// The mask's first character hides each character; an empty mask text still hides them
// (with "*"), never showing the password itself.
TEST_F(GuiActionsTest, PasswordFieldsShowTheMaskPerCharacterAlsoWithAnEmptyMask) {
  Load(R"({"$type": "Ludomat.Actions.GUILayoutPasswordField", "text": {"$var": "secret"}, "mask": "#"},
          {"$type": "Ludomat.Actions.GUILayoutPasswordField", "text": {"$var": "secret"}, "mask": ""},
          {"$type": "Ludomat.Actions.GUILayoutConfirmPasswordField", "text": {"$var": "secret"}, "mask": ""})",
       R"({"StringVariables": [{"Name": "secret", "Value": "h\u00e9y"}]})");
  Frames(1);
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].content.text(), "###");
  EXPECT_EQ(drawn[1].content.text(), "***");
  EXPECT_EQ(drawn[2].content.text(), "***");
  EXPECT_EQ(StringVar("secret"), "h\xC3\xA9y");
}

TEST_F(GuiActionsTest, NumberFieldsKeepTheirValueForTextThatDoesNotParse) {
  for (const bool isFloat : {true, false}) {
    Restart();
    SetUp();
    Load(isFloat ? R"({"$type": "Ludomat.Actions.GUILayoutFloatField", "floatVariable": {"$var": "n"}, "changedEvent": "CHANGED"})"
                 : R"({"$type": "Ludomat.Actions.GUILayoutIntField", "intVariable": {"$var": "i"}, "changedEvent": "CHANGED"})",
         R"({"FloatVariables": [{"Name": "n", "Value": 12}], "IntVariables": [{"Name": "i", "Value": 12}]})");
    Frames(1);
    FocusTopLeftField(*this);
    Frames(1);
    // "12" + "5" is 125; two backspaces leave "1"; a third leaves "" (no number, kept);
    // a minus after "1" gives "1-" (no number, kept).
    engine::Input::QueueText("5");
    Frames(1);
    EXPECT_EQ(isFloat ? FloatVar("n") : static_cast<float>(IntVar("i")), 125.0f);
    for (int k = 0; k < 2; ++k) {
      engine::Input::QueueKeyDown(engine::KeyCode::Backspace);
      engine::Input::QueueKeyUp(engine::KeyCode::Backspace);
    }
    Frames(1);
    EXPECT_EQ(isFloat ? FloatVar("n") : static_cast<float>(IntVar("i")), 1.0f);
    engine::Input::QueueKeyDown(engine::KeyCode::Backspace);
    engine::Input::QueueText("-");
    Frames(1);
    EXPECT_EQ(isFloat ? FloatVar("n") : static_cast<float>(IntVar("i")), 1.0f) << (isFloat ? "float" : "int");
  }
}

TEST_F(GuiActionsTest, ToolbarSelectsTheClickedButtonAndSendsItsEvent) {
  Load(R"({"$type": "Ludomat.Actions.GUILayoutToolbar", "numberOfButtons": 3, "selectedButton": {"$var": "tab"},
           "buttonEvents": ["FIRST", "SECOND"], "texts": ["One", "Two", "Three"]},
          {"$type": "Ludomat.Tests.GuiPassProbe"})",
       R"({"IntVariables": [{"Name": "tab", "Value": 0}]})");
  Frames(1);
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].content.text(), "Two");
  EXPECT_EQ(drawn[0].state, engine::GUIStyleStateKind::OnNormal) << "the selected button is drawn on";
  const engine::Rect second = drawn[1].screenRect;
  const engine::Rect third = drawn[2].screenRect;

  engine::Input::QueueMouseMove(second.center().x, 300.0f - second.center().y);
  engine::Input::QueueMouseDown(0);
  engine::Input::QueueMouseUp(0);
  Frames(1);
  EXPECT_EQ(IntVar("tab"), 1);
  EXPECT_EQ(Seen(), (std::vector<std::string>{"SECOND"}));

  // The third button has no event: selected, nothing sent, the pass goes on.
  GuiPassProbe::Seen().clear();
  engine::Input::QueueMouseMove(third.center().x, 300.0f - third.center().y);
  engine::Input::QueueMouseDown(0);
  engine::Input::QueueMouseUp(0);
  Frames(1);
  EXPECT_EQ(IntVar("tab"), 2);
  EXPECT_EQ(Seen().size(), 1u);
  EXPECT_EQ(std::count(GuiPassProbe::Seen().begin(), GuiPassProbe::Seen().end(), EventType::MouseUp), 1);
}

TEST_F(GuiActionsTest, ToolbarWithArraysThatDisagreeLogsAndFinishes) {
  Load(R"({"$type": "Ludomat.Actions.GUILayoutToolbar", "numberOfButtons": 2, "texts": ["One"],
           "tooltips": ["a", "b", "c"]})",
       "{}");
  Frames(1);
  EXPECT_TRUE(ActionOf(1).Finished);
  const auto messages = MachineMessagesOf("Panel");
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Texts count"), std::string::npos);
  EXPECT_NE(messages.back().find("Tooltips count"), std::string::npos);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(GuiActionsTest, AreaAndHorizontalGroupPlaceTheirControls) {
  Load(R"({"$type": "Ludomat.Actions.GUILayoutBeginArea", "left": 0.5, "top": 0.5, "width": 0.5, "height": 0.5},
          {"$type": "Ludomat.Actions.GUILayoutBeginHorizontal"},
          {"$type": "Ludomat.Actions.GUILayoutButton", "text": "A",
           "layoutOptions": [{"Option": 0, "FloatParam": 60}]},
          {"$type": "Ludomat.Actions.GUILayoutFlexibleSpace"},
          {"$type": "Ludomat.Actions.GUILayoutIntLabel", "prefix": "n = ", "intVariable": 7},
          {"$type": "Ludomat.Actions.GUILayoutEndHorizontal"},
          {"$type": "Ludomat.Actions.GUILayoutEndArea"})");
  Frames(1);
  const auto& drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].screenRect.x, 200.0f + 4.0f) << "inside the area, after the button's margin";
  EXPECT_EQ(drawn[0].screenRect.width, 60.0f);
  EXPECT_EQ(drawn[1].content.text(), "n = 7");
  EXPECT_NEAR(drawn[1].screenRect.xMax(), 400.0f - 4.0f, 0.01f) << "the flexible space pushes the label right";
  EXPECT_GE(drawn[0].screenRect.y, 150.0f);
}

TEST_F(GuiActionsTest, UseGuiLayoutSwitchesTheOwnersLayoutPass) {
  Load(R"({"$type": "Ludomat.Actions.UseGUILayout"})");
  Frames(1);
  EXPECT_FALSE(HostOf("Panel").useGUILayout());
}

}  // namespace
}  // namespace ludomat::testing
