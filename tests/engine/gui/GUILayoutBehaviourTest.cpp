// Layout per behaviour: each behaviour's GUILayout calls are laid out on their own over
// the screen, ExitGUI inside an open group disturbs neither the next behaviour nor the
// next event, useGUILayout false skips the Layout event, and the pivot helpers multiply
// the GUI matrix.

#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Debug.h"
#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using ludomat::testing::GuiProbe;

class GUILayoutBehaviourTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GuiSystem::Install();
    Screen::SetResolution(320, 240, false);
    first = GameObject::Create("first")->AddComponent<GuiProbe>();
    second = GameObject::Create("second")->AddComponent<GuiProbe>();
  }
  Ref<GuiProbe> first;
  Ref<GuiProbe> second;
};

TEST_F(GUILayoutBehaviourTest, ExitGuiInAnOpenGroupLeavesTheNextBehaviourItsOwnLayout) {
  // The first behaviour leaves by ExitGUI inside a horizontal group in every input event;
  // the second lays its label out from the top of the screen in every event.
  first->gui = [] {
    GUILayout::BeginHorizontal();
    GUILayout::Label(GUIContent("one"));
    if (Event::current()->type() != EventType::Layout && Event::current()->type() != EventType::Repaint)
      GUIUtility::ExitGUI();
    GUILayout::Label(GUIContent("two"));
    GUILayout::EndHorizontal();
  };
  std::vector<Rect> seen;
  second->gui = [&] { seen.push_back(GUILayoutUtility::GetRect(GUIContent("three"), GUI::skin()->label)); };
  const auto errors = std::make_shared<RecordingLogSink>();
  Debug::AddSink(errors);
  Input::QueueMouseMove(10, 10);
  Player::Step();
  ASSERT_EQ(seen.size(), 4u);  // layout, move, layout, repaint
  EXPECT_EQ(seen[1], seen[3]) << "the input event after the exit places the label as the repaint does";
  EXPECT_EQ(seen[3].y, 2.0f) << "at the top: the first behaviour's row is its own layout";
  for (const auto& line : errors->lines()) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
  const auto& items = GUIDrawList::LastFrame();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].content.text(), "one");
  EXPECT_EQ(items[1].content.text(), "two");
}

TEST_F(GUILayoutBehaviourTest, BehavioursWithoutLayoutCallsLeaveTheOthersTheirOwnLayouts) {
  // Silent behaviours (no GUI calls at all) between and around two that lay out labels;
  // each label is laid out from the top of the screen in every event.
  std::vector<Ref<GuiProbe>> silent;
  for (int i = 0; i < 20; ++i) silent.push_back(GameObject::Create("silent")->AddComponent<GuiProbe>());
  auto third = GameObject::Create("third")->AddComponent<GuiProbe>();
  std::vector<Rect> firstSeen, thirdSeen;
  first->gui = [&] { firstSeen.push_back(GUILayoutUtility::GetRect(GUIContent("a"), GUI::skin()->label)); };
  third->gui = [&] {
    GUILayout::Label(GUIContent("b"));
    thirdSeen.push_back(GUILayoutUtility::GetLastRect());
  };
  const auto errors = std::make_shared<RecordingLogSink>();
  Debug::AddSink(errors);
  Player::Step();
  Player::Step();
  ASSERT_EQ(firstSeen.size(), 4u);  // layout and repaint, two frames
  ASSERT_EQ(thirdSeen.size(), 4u);
  EXPECT_EQ(firstSeen[1], firstSeen[3]);
  EXPECT_EQ(firstSeen[3].y, 2.0f);
  EXPECT_EQ(thirdSeen[3].y, 2.0f) << "its own layout, not below the first behaviour's label";
  for (const auto& line : errors->lines()) EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
}

TEST_F(GUILayoutBehaviourTest, WithoutGuiLayoutABehaviourGetsNoLayoutEvent) {
  std::vector<EventType> types;
  first->setUseGUILayout(false);
  first->gui = [&] { types.push_back(Event::current()->type()); };
  Player::Step();
  EXPECT_EQ(types, std::vector<EventType>{EventType::Repaint});
}

TEST_F(GUILayoutBehaviourTest, PivotHelpersTurnAndScaleAboutThePoint) {
  Matrix4x4 rotated, scaled;
  first->gui = [&] {
    GUIUtility::RotateAroundPivot(90.0f, Vector2(100, 50));
    rotated = GUI::matrix();
    GUI::setMatrix(Matrix4x4::identity());
    GUIUtility::ScaleAroundPivot(Vector2(2, 3), Vector2(100, 50));
    scaled = GUI::matrix();
  };
  Player::Step();
  const Vector3 p = rotated.MultiplyPoint3x4({110, 50, 0});
  EXPECT_NEAR(p.x, 100.0f, 1e-4f);
  EXPECT_NEAR(p.y, 60.0f, 1e-4f);
  EXPECT_EQ(rotated.MultiplyPoint3x4({100, 50, 0}), Vector3(100, 50, 0)) << "the pivot stays";
  EXPECT_EQ(scaled.MultiplyPoint3x4({110, 60, 0}), Vector3(120, 80, 0));
}

}  // namespace
