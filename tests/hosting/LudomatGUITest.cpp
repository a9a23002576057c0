// The on-screen GUI component: the GUI pass over the enabled machines, and on repaint the
// cursor, the stacked state labels, the matrix record and the cursor settings; the
// instance rules and the state-label switches.

#include "hosting/LudomatGUI.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIDrawList.h"
#include "engine/gui/GUIElement.h"
#include "engine/gui/GuiSystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/player/Application.h"
#include "engine/player/Cursor.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatPrefs.h"
#include "tests/core/support/MachineTest.h"
#include "tests/hosting/LudomatGUITest.h"

namespace ludomat::testing {

// ---- fixture ----------------------------------------------------------------------------

void GuiHookProbe::OnGUI() {
  // A probe without a journal does nothing at all: the test's callback is skipped together with
  // the entry.
  if (journal == nullptr) return;
  const engine::Event* e = engine::Event::current();
  // A missing current event counts as "Other", so a call outside the event loop still leaves an
  // entry and does not crash.
  const bool repaint = e != nullptr && e->type() == engine::EventType::Repaint;
  journal->push_back(Name + ".OnGUI:" + (repaint ? "Repaint" : "Other"));
  // The callback comes after the entry, so a failure or a state change inside it cannot hide that
  // the hook ran.
  if (onGUI) onGUI(*this);
}

// The base sets up first, then the GUI statics are cleared, then the event loop goes in. The table
// tests call this once more for each case, so it has to work twice in a row with no TearDown
// between.
void LudomatGUITest::SetUp() {
  MachineTest::SetUp();
  ResetGuiStatics();
  engine::GuiSystem::Install();
}

// The GUI statics are reset while the base fixture is still up, the reverse of SetUp. After a
// table test it runs twice in a row: once for the last case and once for the test itself.
void LudomatGUITest::TearDown() {
  ResetGuiStatics();
  MachineTest::TearDown();
}

// The label switch is turned on here because the default outside the editor may not draw labels;
// StateLabelSwitches overwrites it for each of its cases.
engine::Ref<LudomatGUI> LudomatGUITest::AddGui() {
  auto gameObject = engine::GameObject::Create("GUI");
  auto gui = gameObject->AddComponent<LudomatGUI>();
  gui->stateLabelsInPlayer = true;
  return gui;
}

// Only the position is set, so the view keeps its default rotation. A point with z above the
// camera's z is in front, an equal z lies on its plane.
engine::Ref<engine::Camera> LudomatGUITest::MainCamera(const engine::Vector3& position) {
  auto gameObject = engine::GameObject::Create("Camera");
  gameObject->setTag("MainCamera");
  gameObject->transform()->setPosition(position);
  return gameObject->AddComponent<engine::Camera>();
}

// The probe keeps a raw pointer to the fixture's journal, so it must not be run after the fixture
// is gone.
std::shared_ptr<GuiHookProbe> LudomatGUITest::Probe(std::string name) {
  auto probe = std::make_shared<GuiHookProbe>();
  probe->Name = std::move(name);
  probe->journal = &journal;
  return probe;
}

// The index is narrowed to eight bits, so a value above 255 would wrap to another colour. An index
// past the colour table, such as 30, is kept as it is and lets a test reach the case without a
// colour.
std::shared_ptr<Fsm> LudomatGUITest::Labelled(const std::string& name, const std::string& stateName, int colorIndex) {
  auto machine = NewFsm(name);
  AddState(*machine, stateName)->ColorIndex = static_cast<std::uint8_t>(colorIndex);
  return machine;
}

// Filtering by kind drops the cursor, which is drawn as a Texture item. The items are copied in
// drawing order, so a test can keep them while it runs further frames.
std::vector<engine::GUIDrawItem> LudomatGUITest::Labels() {
  std::vector<engine::GUIDrawItem> labels;
  for (const auto& item : engine::GUIDrawList::LastFrame())
    if (item.kind == engine::GUIDrawKind::Style) labels.push_back(item);
  return labels;
}

// Take hands over the whole journal, so enter, update and other entries recorded up to now are
// lost too, not just left out of the result.
std::vector<std::string> LudomatGUITest::GuiCalls() {
  std::vector<std::string> calls;
  for (auto& entry : Take())
    if (entry.find(".OnGUI:") != std::string::npos) calls.push_back(entry);
  return calls;
}

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector3;

// The label style as the component describes it, for measuring expected sizes.
engine::Vector2 LabelSize(const std::string& text, float scale) {
  // This repeats the component's style by hand and has to change with it: font size 10 times the
  // scale, cut to a whole number, and a padding of 4, 4, 1 and 1. The result is the natural size,
  // before the component applies its width limits.
  engine::GUIStyle style;
  style.setFontSize(static_cast<int>(scale * 10.0f));
  style.padding = engine::RectOffset(4, 4, 1, 1);
  return style.CalcSize(engine::GUIContent(text));
}

// The comparison allows a few rounding steps per field, because the expected values are computed
// by another sequence of float operations than the drawn ones.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.width, expected.width);
  EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// The colour's own alpha is replaced by 0.5, not multiplied. The index is used unchecked, so
// callers must pass one that lies inside the table.
Color Tint(int colorIndex) {
  const Color c = LudomatPrefs::Colors()[colorIndex];
  return {c.r, c.g, c.b, 0.5f};
}

// ---- the GUI pass -------------------------------------------------------------------------

TEST_F(LudomatGUITest, EachGuiEventRunsTheActiveActionsOnceWithoutTheirInitHook) {
  AddGui();
  auto probe = Probe("a");
  // With the init hook recorded as well, an init call made before OnGUI would show up as an extra
  // entry in the tail compared below.
  probe->recordInit = true;
  auto idle = Probe("idle");  // not active: the state's second action has finished
  auto machine = NewFsm("M");
  AddState(*machine, "S", {probe, idle});
  // The second action ends as soon as the state is entered, while the first keeps the state
  // running. An "idle.OnGUI" entry would mean that the pass does not check whether an action is
  // active.
  idle->onEnter = [](RecordingAction& a) { a.Finish(); };
  Host(machine);
  Frame();
  const auto entries = Take();
  // The frame's last machine step is the late update; the GUI events come after it.
  auto last = std::find(entries.rbegin(), entries.rend(), "a.LateUpdate");
  ASSERT_NE(last, entries.rend());
  // The base of a reverse iterator points one element past the match, so the tail starts right
  // after the last "a.LateUpdate" and leaves out that entry.
  const std::vector<std::string> tail(last.base(), entries.end());
  // No input this frame: one layout and one repaint event.
  EXPECT_EQ(tail, (std::vector<std::string>{"a.OnGUI:Other", "a.OnGUI:Repaint"}));
}

TEST_F(LudomatGUITest, MachinesWithTheGuiFlagAndTheirSubMachinesAreLeftToTheForwardingComponent) {
  AddGui();
  // A sub-machine that is not active itself but has an active state runs in its host's
  // pass; one without an active state does not.
  const auto subMachine = [&](const std::string& name, bool withActiveState) {
    auto sub = NewFsm(name);
    auto probe = Probe(name);
    // The sub-machines are never given a host here, so nothing activates their actions; the flag
    // is set by hand. That way only the missing active state can keep "idleSub" silent.
    probe->Active = true;
    auto state = AddState(*sub, "S", {probe});
    if (withActiveState) sub->SetActiveState(state);
    return sub;
  };
  auto plain = NewFsm("Plain");
  AddState(*plain, "S", {Probe("plain")});
  auto flagged = NewFsm("Flagged");
  AddState(*flagged, "S", {Probe("flagged")});
  Host(plain);
  Host(flagged);
  plain->SubFsmList = {subMachine("sub", true), subMachine("idleSub", false)};
  flagged->SubFsmList = {subMachine("flaggedSub", true)};
  // The flag alone takes the machine out of this pass, and its sub-machine with it, even though
  // "flaggedSub" has an active state and would otherwise run like "sub".
  flagged->HandleOnGUI = true;
  Frame();
  // Within one event the host machine's own actions come before those of its sub-machine, and the
  // layout event is finished for both before the repaint starts.
  EXPECT_EQ(GuiCalls(), (std::vector<std::string>{"plain.OnGUI:Other", "sub.OnGUI:Other", "plain.OnGUI:Repaint",
                                                  "sub.OnGUI:Repaint"}));
}

TEST_F(LudomatGUITest, InactiveMachinesGetNoGuiHooks) {
  AddGui();
  auto disabled = NewFsm("Disabled");
  AddState(*disabled, "S", {Probe("disabled")});
  auto finished = NewFsm("Finished");
  AddState(*finished, "S", {Probe("finished")});
  Host(disabled)->setEnabled(false);
  Host(finished);
  Frame();
  // The first frame lets the machines start; its entries are thrown away, so only hooks from the
  // frame after the change are judged.
  Take();
  // Finished is set directly while the host stays enabled, which separates this case from the
  // disabled host above.
  finished->Finished = true;
  Frame();
  EXPECT_TRUE(GuiCalls().empty());
}

TEST_F(LudomatGUITest, SkinAndColoursAreAppliedAtEveryEvent) {
  AddGui();
  auto skin = engine::ScriptableObject::CreateInstance<engine::GUISkin>();
  LudomatGUI::setGUISkin(skin);
  LudomatGUI::setGUIColor({1.0f, 0.0f, 0.0f, 1.0f});
  LudomatGUI::setGUIBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
  LudomatGUI::setGUIContentColor({0.0f, 0.0f, 1.0f, 1.0f});
  std::vector<std::string> seen;
  auto probe = Probe("a");
  probe->onGUI = [&](GuiHookProbe&) {
    // The engine's GUI state is read inside the hook, because the values have to be in place
    // before the actions draw, not merely at the end of the frame.
    const bool applied = engine::GUI::skin() == skin && engine::GUI::color() == Color(1.0f, 0.0f, 0.0f, 1.0f) &&
                         engine::GUI::backgroundColor() == Color(0.0f, 1.0f, 0.0f, 1.0f) &&
                         engine::GUI::contentColor() == Color(0.0f, 0.0f, 1.0f, 1.0f);
    seen.push_back(applied ? "applied" : "not applied");
  };
  auto machine = NewFsm("M");
  AddState(*machine, "S", {probe});
  Host(machine);
  Frame();
  // Two entries are expected, one for the layout event and one for the repaint. Applying the
  // settings on repaint only would give "not applied" first.
  EXPECT_EQ(seen, (std::vector<std::string>{"applied", "applied"}));
}

// ---- repaint: cursor and labels -------------------------------------------------------------

TEST_F(LudomatGUITest, ARepaintDrawsTheCursorCentredOnTheMouseAndStacksTheLabelsOfOneObject) {
  AddGui();
  auto camera = MainCamera({0.0f, 0.0f, 0.0f});
  auto cursor = engine::Texture2D::Create(8, 6);
  LudomatGUI::setMouseCursor(cursor);
  engine::Input::QueueMouseMove(100.0f, 200.0f);

  auto robot = engine::GameObject::Create("Robot");
  robot->transform()->setPosition({0.0f, 0.0f, 5.0f});
  // These three share one object, so they get the stack places 0, 1 and 2 in the order they were
  // added.
  AddHost(robot, Labelled("A", "Idle", 1));
  AddHost(robot, Labelled("B", "Walking", 2));
  AddHost(robot, Labelled("C", "Run", 3));
  // Sorted before "Robot" although it joined the host list later.
  Host(Labelled("D", "Waiting", 0), "Alpha")->transform()->setPosition({1.0f, 0.0f, 5.0f});
  auto hidden = Labelled("E", "Hidden", 4);
  hidden->ShowStateLabel = false;
  AddHost(robot, hidden);
  Frame();

  const auto& items = engine::GUIDrawList::LastFrame();
  // One cursor and four labels: the machine with ShowStateLabel off adds no item. The cursor comes
  // first in the list.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, engine::GUIDrawKind::Texture);
  EXPECT_EQ(items[0].image, engine::Ref<engine::Texture>(cursor));
  // Mouse y counts up from the bottom, GUI y down from the top of the 768 pixel screen. For the 8
  // x 6 cursor at (100, 200) this gives x = 100 - 4 = 96 and y = 768 - 200 - 3 = 565.
  ExpectRect(items[0].rect, {100.0f - 4.0f, 768.0f - 200.0f - 3.0f, 8.0f, 6.0f});

  struct Expected {
    std::string text;
    Vector3 position;
    // The number of labels already placed for the same object; it starts again at 0 for another
    // object.
    float stack;
    int colorIndex;
  };
  const std::vector<Expected> expected = {
      {"Waiting", {1.0f, 0.0f, 5.0f}, 0.0f, 0},
      {"Idle", {0.0f, 0.0f, 5.0f}, 0.0f, 1},
      {"Walking", {0.0f, 0.0f, 5.0f}, 1.0f, 2},
      {"Run", {0.0f, 0.0f, 5.0f}, 2.0f, 3},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    // Index 0 is the cursor, so the labels start at 1.
    const auto& item = items[i + 1];
    const engine::Vector2 size = LabelSize(expected[i].text, 1.0f);
    const Vector3 screen = camera->WorldToScreenPoint(expected[i].position);
    EXPECT_EQ(item.kind, engine::GUIDrawKind::Style);
    EXPECT_EQ(item.content.text(), expected[i].text);
    // The label is centred on the point in x, but its top edge sits at the point in y. Each stack
    // place moves it up by 15 pixels: an object at the screen's middle has "Idle" at 384,
    // "Walking" at 369 and "Run" at 354.
    ExpectRect(item.rect, {screen.x - size.x * 0.5f, 768.0f - screen.y - expected[i].stack * 15.0f, size.x, size.y});
    EXPECT_EQ(item.backgroundColor, Tint(expected[i].colorIndex));
    EXPECT_EQ(item.contentColor, Color::white());
    EXPECT_EQ(item.textColor, Color::white());
    EXPECT_EQ(item.style.fontSize(), 10);
    EXPECT_EQ(item.style.alignment(), engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(item.style.padding, engine::RectOffset(4, 4, 1, 1));
    ASSERT_TRUE(item.background.exists());
    // The background is a single white pixel, so the colour seen behind the text comes from the
    // background tint alone.
    EXPECT_EQ(item.background->width(), 1);
    EXPECT_EQ(item.background->GetPixel(0, 0), Color::white());
  }
}

TEST_F(LudomatGUITest, TheLabelScaleSetsFontSizeWidthLimitsAndStacking) {
  auto gui = AddGui();
  gui->labelScale = 2.0f;
  MainCamera({0.0f, 0.0f, 0.0f});
  auto thing = engine::GameObject::Create("Thing");
  thing->transform()->setPosition({0.0f, 0.0f, 5.0f});
  // Sixty wide letters make a text that surely exceeds the upper width limit, as the single "i"
  // stays under the lower one.
  const std::string longName(60, 'W');
  AddHost(thing, Labelled("A", "i", 0));
  AddHost(thing, Labelled("B", longName, 0));
  Frame();
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].style.fontSize(), 20);
  // These two checks guard the test itself: the natural widths must lie outside 20 and 400, or the
  // width checks after them would pass without any limit being applied.
  EXPECT_LT(LabelSize("i", 2.0f).x, 20.0f);
  EXPECT_GT(LabelSize(longName, 2.0f).x, 400.0f);
  EXPECT_FLOAT_EQ(labels[0].rect.width, 20.0f);
  EXPECT_FLOAT_EQ(labels[1].rect.width, 400.0f);
  // The step between stacked labels grows with the scale: 15 * 2 = 30 pixels.
  EXPECT_FLOAT_EQ(labels[0].rect.y - labels[1].rect.y, 30.0f);
  // The component remembers the scale its style was built for; later scales are compared with this
  // value.
  EXPECT_FLOAT_EQ(gui->labelStyleScale, 2.0f);

  // A change of at most 0.1 keeps the style; a larger one builds it again.
  const auto firstTexture = labels[0].background;
  // The difference to the built scale is 0.05, so the same background texture must still be in use
  // after the frame.
  gui->labelScale = 2.05f;
  Frame();
  EXPECT_EQ(Labels()[0].background, firstTexture);
  // Now the difference is 1, well above 0.1, and the new font size is 3 * 10 = 30.
  gui->labelScale = 3.0f;
  Frame();
  EXPECT_EQ(Labels()[0].style.fontSize(), 30);
  EXPECT_FALSE(firstTexture.exists());  // the old background texture was destroyed
}

TEST_F(LudomatGUITest, LabelsNeedACameraInFrontAndWithinTheDistanceLimit) {
  struct Case {
    const char* name;
    Vector3 position;
    bool limit;
    bool drawn;
  };
  // The distance limit itself is left at its default, which has to lie between 9.5 and 10.5 for
  // the last two rows. The plane row shows that a depth of exactly 0 does not count as in front.
  const std::vector<Case> cases = {
      {"in front", {0.0f, 0.0f, 5.0f}, false, true},
      {"behind the camera", {0.0f, 0.0f, -5.0f}, false, false},
      {"on the camera plane", {2.0f, 0.0f, 0.0f}, false, false},
      {"far, no limit", {0.0f, 0.0f, 10.5f}, false, true},
      {"far, limit", {0.0f, 0.0f, 10.5f}, true, false},
      {"near, limit", {0.0f, 0.0f, 9.5f}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, so the camera and the hosts of one row cannot add labels to
    // the next.
    SetUp();
    auto gui = AddGui();
    gui->limitLabelDistance = c.limit;
    MainCamera({0.0f, 0.0f, 0.0f});
    Host(Labelled("M", "S", 0))->transform()->setPosition(c.position);
    Frame();
    EXPECT_EQ(Labels().size(), c.drawn ? 1u : 0u);
    TearDown();
  }
}

TEST_F(LudomatGUITest, WithoutAMainCameraThereAreNoLabels) {
  AddGui();
  // The object stands where a camera at the origin would show its label, so only the missing
  // camera can explain the empty result.
  Host(Labelled("M", "S", 0))->transform()->setPosition({0.0f, 0.0f, 5.0f});
  Frame();
  EXPECT_TRUE(Labels().empty());
}

TEST_F(LudomatGUITest, LabelsOfScreenElementsSitAtTheElement) {
  auto gui = AddGui();
  MainCamera({0.0f, 0.0f, 0.0f});
  auto withTexture = Host(Labelled("T", "Tex", 0), "A");
  // For a screen element the position is a fraction of the screen, not a world point. With z at 0
  // it also lies on the camera's plane, so a label here cannot come from the camera route.
  withTexture->transform()->setPosition({0.25f, 0.5f, 0.0f});
  withTexture->gameObject()->AddComponent<engine::GUITexture>()->setPixelInset({10.0f, 20.0f, 64.0f, 64.0f});
  auto withText = Host(Labelled("U", "Text", 0), "B");
  withText->transform()->setPosition({0.75f, 0.25f, 0.0f});
  withText->gameObject()->AddComponent<engine::GUIText>();
  Frame();
  auto labels = Labels();
  ASSERT_EQ(labels.size(), 2u);
  // The inset is added to the scaled position: x = 10 + 256 = 266. In y, 20 + 384 = 404 from the
  // bottom becomes 768 - 404 = 364 from the top.
  EXPECT_FLOAT_EQ(labels[0].rect.x, 10.0f + 0.25f * 1024.0f);
  EXPECT_FLOAT_EQ(labels[0].rect.y, 768.0f - (20.0f + 0.5f * 768.0f));
  // A text element adds no inset here: x is 768, and y is 768 - 192 = 576.
  EXPECT_FLOAT_EQ(labels[1].rect.x, 0.75f * 1024.0f);
  EXPECT_FLOAT_EQ(labels[1].rect.y, 768.0f - 0.25f * 768.0f);

  // Switched off, both go through the camera: they lie on its plane and get no label.
  gui->labelsAtGUITexture = false;
  gui->labelsAtGUIText = false;
  Frame();
  EXPECT_TRUE(Labels().empty());
}

TEST_F(LudomatGUITest, ScreenElementsAreThoseTheHostFoundAtItsStart) {
  AddGui();
  MainCamera({0.0f, 0.0f, 0.0f});
  auto host = Host(Labelled("T", "Tex", 0), "A");
  // Depth 0 rules out a label through the camera, so any label would prove that the late element
  // was picked up.
  host->transform()->setPosition({0.25f, 0.5f, 0.0f});
  Frame();  // the host starts without an element
  host->gameObject()->AddComponent<engine::GUITexture>();
  Frame();
  EXPECT_TRUE(Labels().empty()) << "an element added after Start is not looked at; the camera sees nothing";
}

TEST_F(LudomatGUITest, LabelColoursComeFromThePreferencesTable) {
  AddGui();
  MainCamera({0.0f, 0.0f, 0.0f});
  Host(Labelled("A", "Known", 2), "A")->transform()->setPosition({0.0f, 0.0f, 5.0f});
  Host(Labelled("B", "Unknown", 30), "B")->transform()->setPosition({0.0f, 0.0f, 5.0f});
  // The table is changed after the machines were built and before the frame, so the colour must be
  // looked up when the label is drawn.
  LudomatPrefs::Colors()[2] = {0.2f, 0.4f, 0.6f, 1.0f};
  LudomatGUI::setGUIColor({1.0f, 1.0f, 1.0f, 0.8f});
  Frame();
  const auto labels = Labels();
  // A colour index outside the table draws no label.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].content.text(), "Known");
  // The background is the state colour at half opacity under GUI.color.
  EXPECT_EQ(labels[0].backgroundColor, Color(0.2f, 0.4f, 0.6f, 0.5f * 0.8f));
  // The GUI colour reaches the item unchanged, while its alpha also lowers the background's: 0.5 *
  // 0.8 = 0.4.
  EXPECT_EQ(labels[0].color, Color(1.0f, 1.0f, 1.0f, 0.8f));
}

TEST_F(LudomatGUITest, StateLabelSwitches) {
  struct Case {
    const char* name;
    bool editor;
    bool inPlayer;
    bool componentEnabled;
    bool drawn;
  };
  // The editor draws labels even with the player switch off, the player needs that switch, and a
  // disabled component draws none in either.
  const std::vector<Case> cases = {
      {"player, labels in player", false, true, true, true},
      {"player only", false, false, true, false},
      {"editor", true, false, true, true},
      {"editor, component disabled", true, true, false, false},
      {"player, component disabled", false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The mode is set after SetUp and before the component is added, so the component sees the
    // case's mode from its first moment.
    engine::Application::setIsEditor(c.editor);
    auto gui = AddGui();
    gui->stateLabelsInPlayer = c.inPlayer;
    gui->setEnabled(c.componentEnabled);
    MainCamera({0.0f, 0.0f, 0.0f});
    Host(Labelled("M", "S", 0))->transform()->setPosition({0.0f, 0.0f, 5.0f});
    Frame();
    // The query and the drawing are checked side by side, since a caller relies on the answer to
    // match what appears.
    EXPECT_EQ(LudomatGUI::EnableStateLabels(), c.drawn);
    EXPECT_EQ(Labels().size(), c.drawn ? 1u : 0u);
    TearDown();
  }
}

TEST_F(LudomatGUITest, ARepaintResetsTheMatrixRecordAndDrawsTheCursorUnscaled) {
  AddGui();
  const auto scale = engine::Matrix4x4::Scale({2.0f, 2.0f, 1.0f});
  auto cursor = engine::Texture2D::Create(4, 4);
  LudomatGUI::setMouseCursor(cursor);
  std::vector<bool> restored;
  auto probe = Probe("a");
  // A GUI-matrix action: it changes the engine's matrix and records it.
  probe->onGUI = [&](GuiHookProbe&) {
    // Both are set at each event, layout included, so the repaint has a changed matrix and a
    // changed record to deal with.
    engine::GUI::setMatrix(scale);
    LudomatGUI::setGUIMatrix(scale);
  };
  auto machine = NewFsm("M");
  AddState(*machine, "S", {probe});
  Host(machine);
  // Its object is created after the GUI's, so its OnGUI runs later in the same event and sees the
  // matrix the component leaves behind.
  auto after = engine::GameObject::Create("Later")->AddComponent<MatrixReader>();
  Frame();
  EXPECT_EQ(LudomatGUI::GUIMatrix(), engine::Matrix4x4::identity());
  const auto& items = engine::GUIDrawList::LastFrame();
  // There is no camera and so no label; the single item is the cursor. Its identity matrix shows
  // that the hook's double scale was not in force while it was drawn.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].matrix, engine::Matrix4x4::identity());
  // The GUI matrix the hooks set is back for the behaviours drawing later.
  EXPECT_EQ(after->seen, scale);
}

TEST_F(LudomatGUITest, TheCursorSettingsAreAppliedAtEveryRepaint) {
  auto gui = AddGui();
  LudomatGUI::setHideCursor(true);
  LudomatGUI::setLockCursor(true);
  Frame();
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  // Another script shows the cursor: the next repaint hides it again.
  engine::Cursor::setVisible(true);
  Frame();
  EXPECT_FALSE(engine::Cursor::visible());
  LudomatGUI::setLockCursor(false);
  Frame();
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  // Without cursor control the settings are left alone.
  gui->controlMouseCursor = false;
  // HideCursor is still true here, so the cursor stays visible only if the repaint really skips
  // the settings.
  engine::Cursor::setVisible(true);
  Frame();
  EXPECT_TRUE(engine::Cursor::visible());
}

// ---- the instance -----------------------------------------------------------------------

TEST_F(LudomatGUITest, InstanceFindsAPlacedComponentOrCreatesOne) {
  auto created = LudomatGUI::Instance();
  ASSERT_TRUE(created.exists());
  EXPECT_EQ(created->gameObject()->name(), texts::kGuiObjectName);
  // A second call returns the component just created and does not make another.
  EXPECT_EQ(LudomatGUI::Instance(), created);
  EXPECT_TRUE(LudomatGUI::Enabled());
  // Enabled only reports whether there is an instance. Unlike Instance, it must not create a new
  // one after the object is gone.
  engine::Object::DestroyImmediate(created->gameObject());
  EXPECT_FALSE(LudomatGUI::Enabled());

  auto placed = AddGui();
  EXPECT_EQ(LudomatGUI::Instance(), placed);
}

TEST_F(LudomatGUITest, ASecondComponentWarnsAndTheFirstStaysTheInstance) {
  auto first = AddGui();
  auto second = AddGui();
  // The warning comes while the second component is added, before any frame has run.
  EXPECT_EQ(engineLog->messages(engine::LogType::Warning), (std::vector<std::string>{std::string(texts::kSecondGuiWarning)}));
  EXPECT_EQ(LudomatGUI::Instance(), first);
  EXPECT_TRUE(second->enabled());
  // Both run their pass: the machine's hooks run once per component and event.
  auto machine = NewFsm("M");
  AddState(*machine, "S", {Probe("a")});
  Host(machine);
  Frame();
  // Two components times two events, layout and repaint, give four calls for the one action.
  EXPECT_EQ(GuiCalls().size(), 4u);

  // When the instance goes, the search finds the other one.
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(LudomatGUI::Instance(), second);
  // The quit hook is called by hand. It gives up the instance although the component itself still
  // exists.
  second->OnApplicationQuit();
  EXPECT_FALSE(LudomatGUI::Enabled());
}

TEST_F(LudomatGUITest, StateLabelSettersWriteTheInstance) {
  LudomatGUI::setEnableStateLabels(false);  // no instance: nothing to write
  auto gui = AddGui();
  LudomatGUI::setEnableStateLabels(false);
  EXPECT_FALSE(gui->drawStateLabels);
  LudomatGUI::setEnableStateLabelsInPlayer(false);
  EXPECT_FALSE(gui->stateLabelsInPlayer);
  // The getter reads the instance's field back, so it follows a change made through either way.
  EXPECT_FALSE(LudomatGUI::EnableStateLabelsInPlayer());
  LudomatGUI::setEnableStateLabelsInPlayer(true);
  EXPECT_TRUE(LudomatGUI::EnableStateLabelsInPlayer());
}

TEST_F(LudomatGUITest, DestroyingTheSelectedMachineClearsItAndKeepsTheEarlierHook) {
  // Static, so that the hook below can reach it without a capture. It outlives the test and is
  // therefore emptied before use, which matters when the test is repeated in one process.
  static std::vector<Fsm*> earlier;
  earlier.clear();
  const auto previous = Fsm::DestroyHook;
  // Set before the machine is selected, so this is the earlier hook that has to go on being
  // called.
  Fsm::DestroyHook = [](Fsm* fsm) { earlier.push_back(fsm); };
  auto machine = NewFsm("Selected");
  auto other = NewFsm("Other");
  LudomatGUI::setSelectedFsm(machine);
  // Destroying a machine that is not selected must leave the selection alone.
  other->OnDestroy();
  EXPECT_EQ(LudomatGUI::SelectedFsm(), machine);
  machine->OnDestroy();
  EXPECT_EQ(LudomatGUI::SelectedFsm(), nullptr);
  // The earlier hook got both machines, each once and in order, including the one whose
  // destruction cleared the selection.
  EXPECT_EQ(earlier, (std::vector<Fsm*>{other.get(), machine.get()}));
  // The hook is shared by the whole process and has to be put back by hand. The checks above are
  // EXPECT ones, so a failed check still reaches this line.
  Fsm::DestroyHook = previous;
}

}  // namespace
}  // namespace ludomat::testing
