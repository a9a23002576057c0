/*
 * Drives immediate-mode GUI code through whole player steps and checks the events it sees, the
 * values its controls return and the items its repaint draws. Apart from the font measurements, a
 * test puts its GUI code into the probe, queues input and calls Player::Step, which runs that code
 * once for a Layout event and once for the real event, for each queued input and then for the
 * repaint. Captured variables therefore change several times per step, and the draw list is read
 * only after the step. Mouse input is given with y up on a 240 high screen, while GUI rectangles
 * have y down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Debug.h"
#include "engine/player/Input.h"
#include "engine/player/Time.h"
#include "engine/player/Player.h"
#include "engine/player/Screen.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;
using ludomat::testing::GuiProbe;

// Installs the GUI system and adds one behaviour before each test. The fixed height of 240 is what
// the tests subtract from when they turn a GUI y into a mouse y.
class GUITest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GuiSystem::Install();
    Screen::SetResolution(320, 240, false);
    probe = GameObject::Create("gui")->AddComponent<GuiProbe>();
  }
  // Its function is empty until a test assigns one, and an empty one is skipped. A test may
  // replace it between steps.
  Ref<GuiProbe> probe;
};

TEST_F(GUITest, RepaintDrawsLabelBoxAndButtonWithStylesAndColours) {
  probe->gui = [] {
    GUI::setColor(Color(1, 1, 1, 0.5f));
    GUI::setBackgroundColor(Color::red());
    GUI::Label(Rect(10, 10, 100, 20), "hello");
    GUI::setColor(Color::white());
    GUI::Box(Rect(0, 40, 50, 50), "box");
    GUI::setMatrix(Matrix4x4::Scale({2, 2, 1}));
    GUI::setDepth(3);
    GUI::Button(Rect(5, 5, 40, 20), GUIContent("ok", "tip"));
  };
  Player::Step();
  const auto& items = GUIDrawList::LastFrame();
  // The code ran for Layout and for Repaint, yet there are three items, not six: only the repaint
  // draws, in call order.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].content.text(), "hello");
  EXPECT_EQ(items[0].style.name(), "label");
  EXPECT_EQ(items[0].rect, Rect(10, 10, 100, 20));
  EXPECT_EQ(items[0].color, Color(1, 1, 1, 0.5f));
  // The recorded background is the background colour times the overall colour: red (1, 0, 0, 1)
  // times (1, 1, 1, 0.5) gives (1, 0, 0, 0.5).
  EXPECT_EQ(items[0].backgroundColor, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(items[0].contentColor, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(items[1].style.name(), "box");
  EXPECT_TRUE(items[1].background.exists());
  EXPECT_EQ(items[1].backgroundColor, Color::red());
  EXPECT_EQ(items[2].style.name(), "button");
  EXPECT_EQ(items[2].content.tooltip(), "tip");
  // The rectangle stays as the caller gave it; the matrix shows only in screenRect, where the
  // scale of 2 turns (5, 5, 40, 20) into (10, 10, 80, 40).
  EXPECT_EQ(items[2].rect, Rect(5, 5, 40, 20));
  EXPECT_EQ(items[2].screenRect, Rect(10, 10, 80, 40));
  EXPECT_EQ(items[2].depth, 3);
  // The GUI state starts over in every event: the next frame's label is white again.
  Player::Step();
  EXPECT_EQ(GUIDrawList::LastFrame()[0].color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(GUIDrawList::LastFrame()[1].backgroundColor, Color::red());
}

TEST_F(GUITest, ButtonClickOverTwoFramesIsTrueOnceOnTheRelease) {
  std::vector<int> clickFrames;
  int frame = 0;
  probe->gui = [&] {
    // This runs for every event of a step, so a button that returned true for more than the
    // release event would record its frame more than once.
    if (GUI::Button(Rect(10, 10, 100, 30), "press")) clickFrames.push_back(frame);
  };
  // Screen y is up: GUI y 20 is screen y 240 - 20.
  Input::QueueMouseMove(50, 220);
  Input::QueueMouseDown(0);
  Player::Step();
  frame = 1;
  EXPECT_THAT(clickFrames, ::testing::IsEmpty());
  // The press makes the button the hot control, and it stays so between frames. The release clears
  // it and is what counts as the click.
  EXPECT_NE(GUIUtility::hotControl(), 0);
  EXPECT_EQ(GUIDrawList::LastFrame()[0].state, GUIStyleStateKind::Active);
  Input::QueueMouseUp(0);
  Player::Step();
  frame = 2;
  EXPECT_THAT(clickFrames, ::testing::ElementsAre(1));
  EXPECT_EQ(GUIUtility::hotControl(), 0);
  // A further step without input shows that the click is not reported again.
  Player::Step();
  EXPECT_THAT(clickFrames, ::testing::ElementsAre(1));
}

// Input reaches the behaviours front first (lowest GUI.depth, as the last pass set it),
// whatever their order: the button drawn on top takes the click of two that overlap.
TEST_F(GUITest, InputReachesTheFrontBehaviourFirst) {
  struct Case {
    int firstDepth, secondDepth;
    std::vector<int> clicks;  // of the first and the second behaviour
  };
  // The lower depth wins in the first two cases, wherever the behaviour stands in order of
  // creation. With equal depths the click goes to the behaviour created first.
  for (const Case& c : {Case{5, -1, {0, 1}}, Case{-1, 5, {1, 0}}, Case{0, 0, {1, 0}}}) {
    SCOPED_TRACE(std::to_string(c.firstDepth) + " " + std::to_string(c.secondDepth));
    std::vector<int> clicks{0, 0};
    probe->gui = [&] {
      GUI::setDepth(c.firstDepth);
      if (GUI::Button(Rect(10, 10, 100, 30), "first")) ++clicks[0];
    };
    auto second = GameObject::Create("second")->AddComponent<GuiProbe>();
    second->gui = [&] {
      GUI::setDepth(c.secondDepth);
      // The two buttons share x 20 to 110 and y 15 to 40, so the click at GUI point (50, 20) lies
      // in both and only the order of delivery decides.
      if (GUI::Button(Rect(20, 15, 100, 30), "second")) ++clicks[1];
    };
    // A step without input comes first because input is ordered by the depths of the last pass;
    // without it the new depths would not be known when the press arrives.
    Player::Step();
    Input::QueueMouseMove(50, 220);
    Input::QueueMouseDown(0);
    Player::Step();
    Input::QueueMouseUp(0);
    Player::Step();
    EXPECT_EQ(clicks, c.clicks);
    // The second behaviour must go before the next case: it would compete for that click too, and
    // its function refers to locals that end with this iteration.
    Object::DestroyImmediate(second->gameObject());
    Player::Step();
  }
}

TEST_F(GUITest, PressOutsideOrReleaseOutsideIsNoClick) {
  int clicks = 0;
  // Adds up over all events, so a wrong true in any of them shows in the final count.
  probe->gui = [&] { clicks += GUI::Button(Rect(10, 10, 100, 30), "press") ? 1 : 0; };
  // Down outside, up inside.
  Input::QueueMouseMove(200, 100);
  Input::QueueMouseDown(0);
  Player::Step();
  Input::QueueMouseMove(50, 220);
  Input::QueueMouseUp(0);
  Player::Step();
  // Down inside, dragged out, up outside.
  Input::QueueMouseDown(0);
  // The pointer is still at (50, 220) from the move before, which is GUI y 20, so this press lands
  // inside the button.
  Player::Step();
  Input::QueueMouseMove(300, 10);
  Input::QueueMouseUp(0);
  Player::Step();
  EXPECT_EQ(clicks, 0);
  // Disabled: no click at all.
  probe->gui = [&] {
    GUI::setEnabled(false);
    clicks += GUI::Button(Rect(10, 10, 100, 30), "press") ? 1 : 0;
  };
  Input::QueueMouseMove(50, 220);
  Input::QueueMouseDown(0);
  // Press and release in one frame are still two events with a pass each, so an enabled button
  // could have been clicked here.
  Input::QueueMouseUp(0);
  Player::Step();
  EXPECT_EQ(clicks, 0);
  // A disabled control is still drawn, with its alpha halved.
  EXPECT_FLOAT_EQ(GUIDrawList::LastFrame()[0].backgroundColor.a, 0.5f);
}

TEST_F(GUITest, EventTypesInOrderPerFrame) {
  std::vector<EventType> seen;
  probe->gui = [&] { seen.push_back(Event::current()->type()); };
  Player::Step();
  EXPECT_THAT(seen, ::testing::ElementsAre(EventType::Layout, EventType::Repaint));
  seen.clear();
  Input::QueueMouseMove(5, 5);
  Input::QueueMouseDown(0);
  // A move while the button is held arrives as MouseDrag, unlike the first move, which comes
  // before the press.
  Input::QueueMouseMove(6, 5);
  Input::QueueMouseUp(0);
  Input::QueueKeyDown(KeyCode::A);
  Input::QueueScroll({0, 1});
  Player::Step();
  using E = EventType;
  // Six inputs give six pairs of Layout and input event, and the repaint adds a seventh pair, 14
  // calls in all. Inputs are neither merged nor reordered.
  EXPECT_THAT(seen, ::testing::ElementsAre(E::Layout, E::MouseMove, E::Layout, E::MouseDown, E::Layout, E::MouseDrag,
                                           E::Layout, E::MouseUp, E::Layout, E::KeyDown, E::Layout, E::ScrollWheel,
                                           E::Layout, E::Repaint));
  // There is a current event only while GUI code runs; after the step the pointer is null.
  EXPECT_EQ(Event::current(), nullptr);
}

TEST_F(GUITest, UsedEventsReachLaterControlsAsUsed) {
  std::vector<EventType> afterButton;
  probe->gui = [&] {
    GUI::Button(Rect(0, 0, 50, 50), "a");
    // The button takes the press by marking the event Used. The code after it still runs, and must
    // look at the type to see that the event is gone.
    afterButton.push_back(Event::current()->type());
  };
  Input::QueueMouseMove(10, 230);
  Input::QueueMouseDown(0);
  Player::Step();
  EXPECT_THAT(afterButton, ::testing::Contains(EventType::Used));
}

TEST_F(GUITest, EventMousePositionFollowsGroupsAndMatrix) {
  Vector2 inGroup, scaled;
  probe->gui = [&] {
    // The Layout and MouseMove passes are skipped, so the captured positions are those of the
    // repaint.
    if (Event::current()->type() != EventType::Repaint) return;
    GUI::BeginGroup(Rect(100, 50, 100, 100));
    // The pointer is at GUI point (120, 60); less the group's origin (100, 50) that is (20, 10).
    inGroup = Event::current()->mousePosition();
    GUI::Label(Rect(5, 5, 20, 20), "x");
    GUI::EndGroup();
    GUI::setMatrix(Matrix4x4::Scale({2, 2, 1}));
    // With the group closed, only the matrix applies, and its inverse halves (120, 60) to (60,
    // 30).
    scaled = Event::current()->mousePosition();
  };
  Input::QueueMouseMove(120, 240 - 60);
  Player::Step();
  EXPECT_EQ(inGroup, Vector2(20, 10));
  EXPECT_EQ(scaled, Vector2(60, 30));
  const auto& item = GUIDrawList::LastFrame()[0];
  // The label's (5, 5) is moved by the group's origin to (105, 55), and the group's rectangle
  // becomes its clip.
  EXPECT_EQ(item.screenRect, Rect(105, 55, 20, 20));
  EXPECT_EQ(item.clipRect, Rect(100, 50, 100, 100));
}

TEST_F(GUITest, ToggleTextFieldAndSliderTakeInput) {
  bool on = false;
  std::string text = "ab";
  float value = 0;
  probe->gui = [&] {
    // The controls keep no value themselves: each takes the current one and returns the new one,
    // so the variables live outside the function and are fed back in every event.
    on = GUI::Toggle(Rect(0, 0, 100, 20), on, "t");
    // The name goes to the next control, so it has to be set before the field is made.
    GUI::SetNextControlName("field");
    text = GUI::TextField(Rect(0, 30, 100, 20), text, 4);
    value = GUI::HorizontalSlider(Rect(0, 60, 110, 12), value, 0, 10);
  };
  Input::QueueMouseMove(10, 230);  // the toggle
  Input::QueueMouseDown(0);
  Input::QueueMouseUp(0);
  // Screen y 200 is GUI y 40, inside the field's 30 to 50. Each queued input gets its own pass, so
  // both clicks fit in one step.
  Input::QueueMouseMove(10, 200);  // the field
  Input::QueueMouseDown(0);
  Input::QueueMouseUp(0);
  Player::Step();
  EXPECT_TRUE(on);
  EXPECT_EQ(GUI::GetNameOfFocusedControl(), "field");
  Input::QueueText("cdef");  // cut at 4 characters
  Player::Step();
  EXPECT_EQ(text, "abcd");
  Input::QueueKeyDown(KeyCode::Backspace);
  Player::Step();
  EXPECT_EQ(text, "abc");
  // Slider 110 wide with a 10 wide thumb: x = 5 + t * 100.
  Input::QueueMouseMove(55, 240 - 65);
  Input::QueueMouseDown(0);
  Player::Step();
  // x 55 gives t = (55 - 5) / 100 = 0.5, half of the range 0 to 10.
  EXPECT_FLOAT_EQ(value, 5.0f);
  // The button is still down, so the slider keeps following the pointer outside its rectangle, and
  // the value stops at the end of the range.
  Input::QueueMouseMove(500, 240 - 65);
  Player::Step();
  EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(GUITest, FocusControlByName) {
  probe->gui = [&] {
    GUI::SetNextControlName("first");
    GUI::TextField(Rect(0, 0, 100, 20), "a");
    GUI::SetNextControlName("second");
    GUI::TextField(Rect(0, 30, 100, 20), "b");
    // Focus is asked for in the first frame only, so the second step shows that it lasts without
    // being asked for again.
    if (Time::frameCount() == 0) GUI::FocusControl("second");
  };
  Player::Step();
  Player::Step();
  EXPECT_EQ(GUI::GetNameOfFocusedControl(), "second");
  EXPECT_EQ(GUIDrawList::LastFrame()[1].state, GUIStyleStateKind::Focused);
}

// ---- layout ----

TEST_F(GUITest, LayoutHorizontalAndVerticalGroupsWithOptions) {
  std::vector<Rect> rects;
  GUIStyle plain;  // no margin, no padding, measured by content
  probe->gui = [&] {
    // Emptied in every pass, so what remains comes from the repaint, when the rectangles measured
    // in the Layout pass are final.
    rects.clear();
    GUILayout::BeginArea(Rect(10, 20, 300, 200));
    GUILayout::BeginHorizontal();
    GUILayout::Label("fixed", plain, {GUILayout::Width(50), GUILayout::Height(20)});
    GUILayout::Label("grow", plain, {GUILayout::Height(20), GUILayout::ExpandWidth(true)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::FlexibleSpace();
    GUILayout::Label("end", plain, {GUILayout::Width(30), GUILayout::Height(20)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::EndHorizontal();
    GUILayout::Space(10);
    GUILayout::BeginVertical({GUILayout::Width(100)});
    GUILayout::Label("a", plain, {GUILayout::Height(15)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::Label("b", plain, {GUILayout::Width(40), GUILayout::Height(15)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::EndVertical();
    GUILayout::EndArea();
  };
  Player::Step();
  ASSERT_EQ(rects.size(), 4u);
  // 300 wide: 50 fixed + 30 fixed; "grow" and the flexible space share the other 220.
  const float growContent = GUIStyle(plain).CalcSize(GUIContent("grow")).x;
  // "grow" keeps its content width and takes half of what is left over; the flexible space takes
  // the other half. If the content were 20 wide, 200 would be left and the label would become 120
  // wide.
  const float share = (300.0f - 80.0f - growContent) / 2.0f;
  EXPECT_FLOAT_EQ(rects[0].x, 50.0f);
  EXPECT_FLOAT_EQ(rects[0].width, growContent + share);
  // Rectangles are relative to the area, so its origin (10, 20) does not appear; the last label
  // ends at the right edge, 270 + 30 = 300.
  EXPECT_EQ(rects[1], Rect(270, 0, 30, 20));
  // Below the row (20) and the space (10): a vertical group 100 wide.
  EXPECT_EQ(rects[2], Rect(0, 30, 100, 15));
  // A given width keeps "b" at 40, while "a" without one fills the group's 100.
  EXPECT_EQ(rects[3], Rect(0, 45, 40, 15));
}

TEST_F(GUITest, LayoutUsesStyleMarginsAndMinMax) {
  std::vector<Rect> rects;
  GUIStyle boxed;
  boxed.margin = {4, 4, 4, 4};
  probe->gui = [&] {
    rects.clear();
    GUILayout::BeginArea(Rect(0, 0, 200, 100));
    GUILayout::BeginHorizontal();
    GUILayout::Label("x", boxed, {GUILayout::MinWidth(30), GUILayout::MaxWidth(30), GUILayout::Height(10)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::Label("y", boxed, {GUILayout::Width(20), GUILayout::Height(10)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::EndHorizontal();
    // The row is 4 + 10 + 4 = 18 high with its labels' margins, and the button's own margin of 4
    // puts it at y 22. Across, 200 - 4 - 4 leaves 192.
    GUILayout::Button("wide", {GUILayout::Height(20)});
    rects.push_back(GUILayoutUtility::GetLastRect());
    GUILayout::EndArea();
  };
  Player::Step();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], Rect(4, 4, 30, 10));
  EXPECT_EQ(rects[1], Rect(38, 4, 20, 10));  // margins between neighbours collapse to 4
  // The builtin button stretches across the area inside its margins.
  EXPECT_EQ(rects[2], Rect(4, 22, 192, 20));
}

// The button has no entry from the Layout pass when the repaint asks for its rectangle. The step
// must still return, with an error in the log.
TEST_F(GUITest, LayoutMismatchIsReportedNotFatal) {
  auto log = Debug::Record();
  probe->gui = [&] {
    // A control that the Layout event did not see.
    if (Event::current()->type() != EventType::Layout) GUILayout::Button("only later");
  };
  Player::Step();
  bool reported = false;
  for (const auto& e : log->entries())
    reported = reported || (e.type == LogType::Error && e.message.find("differs from its Layout event") != std::string::npos);
  EXPECT_TRUE(reported);
}

TEST_F(GUITest, ScrollViewScrollsWithTheWheel) {
  Vector2 scroll;
  Rect inner;
  probe->gui = [&] {
    GUILayout::BeginArea(Rect(0, 0, 100, 50));
    // The new offset is returned and passed in again in the next event, so several wheel events in
    // one step add up.
    scroll = GUILayout::BeginScrollView(scroll, {GUILayout::Height(50)});
    for (int i = 0; i < 10; ++i) GUILayout::Label("row", GUIStyle(), {GUILayout::Height(20)});
    inner = GUILayoutUtility::GetLastRect();
    GUILayout::EndScrollView();
    GUILayout::EndArea();
  };
  Player::Step();
  // Ten rows of 20 make 200 of content, and the last starts at 9 * 20 = 180. The rectangle is in
  // content coordinates, so it may lie beyond the 50 high view.
  EXPECT_EQ(inner, Rect(0, 180, 100, 20));
  Input::QueueMouseMove(10, 230);
  Input::QueueScroll({0, -1});  // down: content moves up by 20
  Player::Step();
  EXPECT_EQ(scroll, Vector2(0, 20));
  for (int i = 0; i < 20; ++i) Input::QueueScroll({0, -1});
  Player::Step();
  // Twenty more notches of 20 would reach 420, but the offset stops at 200 - 50 = 150, where the
  // last row meets the bottom of the view.
  EXPECT_EQ(scroll, Vector2(0, 150));  // 200 of content in a 50 high view
}

TEST_F(GUITest, StyleMeasuresWithTheFont) {
  GUIStyle s;
  // The first two values pad the width, 5 in all, and the last two the height, 9 in all; the sums
  // below use these totals.
  s.padding = {2, 3, 4, 5};
  const Vector2 one = s.CalcSize(GUIContent("W"));
  const Vector2 two = s.CalcSize(GUIContent("WW"));
  EXPECT_GT(one.x, 5.0f);
  // A second letter adds exactly the bare width of the first, so the padding is counted once.
  EXPECT_FLOAT_EQ(two.x - one.x, one.x - 5.0f);
  EXPECT_FLOAT_EQ(one.y, s.lineHeight() + 9.0f);
  EXPECT_FLOAT_EQ(s.CalcSize(GUIContent("a\nb")).y, 2 * s.lineHeight() + 9.0f);
  s.setWordWrap(true);
  const float word = text::MeasureWidth("word", 0);
  // One word and a spare pixel fit on a line, so three words wrap to three lines.
  EXPECT_FLOAT_EQ(s.CalcHeight(GUIContent("word word word"), 5.0f + word + 1.0f), 3 * s.lineHeight() + 9.0f);
  EXPECT_FLOAT_EQ(s.CalcHeight(GUIContent("word word word"), 5.0f + 3 * word + 2 * text::MeasureWidth(" ", 0)),
                  s.lineHeight() + 9.0f);
  // A fixed width replaces the measured one altogether, padding included.
  s.setFixedWidth(77);
  EXPECT_FLOAT_EQ(s.CalcSize(GUIContent("W")).x, 77.0f);
}

}  // namespace
