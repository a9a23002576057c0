// The frame: order of the passes and hooks, the simulated clock, fixed steps, and how
// an exception in one behaviour's message is contained.

#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/gui/GUIUtility.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::IEnumeratorTask;
using engine::Player;
using engine::PlayerPhase;
using engine::Time;
using ludomat::testing::Journal;
using ludomat::testing::Probe;
using ludomat::testing::StepFrame;

class PlayerLoopTest : public ludomat::testing::JournalTest {
};

// Waits first and notes afterwards, so a line appears only once the wait has been served, and the
// endless loop yields the same wait object again each round. Taking line and wait by value keeps
// both in the coroutine's own frame after the caller's temporaries are gone.
IEnumeratorTask Every(std::string line, std::shared_ptr<engine::rt::Object> wait) {
  for (;;) {
    co_yield wait;
    Journal::Note(line);
  }
}

// Each coroutine's line marks where its kind of wait resumes: a null wait straight after Update,
// the fixed wait after the physics hook of every fixed step, and the end-of-frame wait after
// OnGUI.
TEST_F(PlayerLoopTest, PassesAndHooksRunInFrameOrder) {
  Journal::Unmute("FixedUpdate");
  Journal::Unmute("OnGUI");
  auto a = GameObject::Create("a")->AddComponent<Probe>();
  a->StartCoroutine(Every("next frame", nullptr));
  a->StartCoroutine(Every("fixed", std::make_shared<engine::WaitForFixedUpdate>()));
  a->StartCoroutine(Every("end of frame", std::make_shared<engine::WaitForEndOfFrame>()));
  Player::AddHook(PlayerPhase::FixedStep, [] { Journal::Note("physics"); });
  Player::AddHook(PlayerPhase::Animation, [] { Journal::Note("animation"); });
  // Drops what creating the object noted, so that the lists below hold only the lines of the
  // frames.
  Journal::Take();

  StepFrame();  // the first frame ends at 1/30 s: one fixed step (0.02)
  EXPECT_THAT(Journal::Take(),
              ::testing::ElementsAre("|", "a.Start", "a.FixedUpdate", "physics", "fixed", "a.Update", "next frame",
                                     "animation", "a.LateUpdate", "a.OnGUI", "end of frame"));

  // A GUI hook takes over the OnGUI dispatch (the GUI layer sends it per event).
  const int gui = Player::AddHook(PlayerPhase::Gui, [] {
    // With a Gui hook in place the player no longer sends OnGUI by itself. The two dispatches here
    // are the reason a.OnGUI is expected twice.
    Journal::Note("gui events");
    Player::DispatchOnGUI();
    Player::DispatchOnGUI();
  });
  // The second frame ends at about 0.067 s, which makes the steps at 0.04 and 0.06 due. That is
  // why FixedUpdate, physics and the fixed coroutine run as a group twice before the one Update.
  Player::Step();
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("a.FixedUpdate", "physics", "fixed", "a.FixedUpdate", "physics",
                                                      "fixed", "a.Update", "next frame", "animation", "a.LateUpdate",
                                                      "gui events", "a.OnGUI", "a.OnGUI", "end of frame"));
  // The id from AddHook is good for one removal; a second attempt reports false.
  EXPECT_TRUE(Player::RemoveHook(gui));
  EXPECT_FALSE(Player::RemoveHook(gui));
}

TEST_F(PlayerLoopTest, ClockAdvancesOneFrameIntervalPerStep) {
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::time(), 0.0f);
  Player::Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30.0f) << "iOS default frame rate";
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 30.0f);
  EXPECT_EQ(Time::frameCount(), 1);

  // Three frames of 1/60 s at half speed add 1.5/60 s to the scaled clock and 3/60 s to the
  // unscaled one, on top of the first frame's 1/30 s. The frame count becomes 1 + 3 = 4.
  engine::Application::setTargetFrameRate(60);
  Time::setTimeScale(0.5f);
  Player::Run(3);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f / 30.0f + 1.5f / 60.0f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f / 30.0f + 3.0f / 60.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), Time::unscaledTime());
  EXPECT_EQ(Time::frameCount(), 4);

  // A scale of zero halts only scaled time; the unscaled delta keeps its 1/60 s.
  Time::setTimeScale(0);
  Player::Step();
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);

  // A negative scale is held at 0, so scaled time cannot run backwards.
  Time::setTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  engine::Application::setTargetFrameRate(240);
  EXPECT_DOUBLE_EQ(Player::frameInterval(), 1.0 / 60.0) << "the display link runs at 60 Hz at most";
  Time::setTimeScale(1);
  // The capture rate takes precedence over the target rate, which is still 240 here: the step is
  // 1/10 s and not the capped 1/60 s.
  Time::setCaptureFramerate(10);
  Player::Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

// Counts fixed steps per frame and what the clock says inside them.
class FixedCounter : public engine::MonoBehaviour {
 public:
  // Set back to 0 by the test before every frame, so it holds the steps of the latest frame alone.
  int steps = 0;
  float deltaInFixed = 0;
  float timeInFixed = 0;
  void FixedUpdate() override {
    ++steps;
    deltaInFixed = Time::deltaTime();
    timeInFixed = Time::time();
  }
};

// The length of stepsPerFrame also decides how many frames a case runs.
struct FixedCase {
  const char* name;
  int frameRate;
  float timeScale;
  float fixedDeltaTime;
  std::vector<int> stepsPerFrame;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FixedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface because PlayerLoopTest already brings the test
// base class; TestWithParam would bring it in a second time.
class FixedStepTest : public PlayerLoopTest, public ::testing::WithParamInterface<FixedCase> {};

// Runs one frame per expected entry and compares the whole list, so a step taken one frame early
// or late fails even when the total is right.
TEST_P(FixedStepTest, StepsFollowScaledTime) {
  const FixedCase& c = GetParam();
  engine::Application::setTargetFrameRate(c.frameRate);
  Time::setTimeScale(c.timeScale);
  Time::setFixedDeltaTime(c.fixedDeltaTime);
  auto counter = GameObject::Create("c")->AddComponent<FixedCounter>();
  std::vector<int> steps;
  for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
    counter->steps = 0;
    Player::Step();
    steps.push_back(counter->steps);
  }
  EXPECT_EQ(steps, c.stepsPerFrame);
  // The paused case never enters FixedUpdate and its counter has no clock values to check. In the
  // other cases the last frame has at least one step, and the clock must have shown fixed time
  // during it.
  if (counter->steps > 0) {
    EXPECT_FLOAT_EQ(counter->deltaInFixed, c.fixedDeltaTime) << "deltaTime inside FixedUpdate";
    EXPECT_FLOAT_EQ(counter->timeInFixed, Time::fixedTime());
  }
}

// Steps done by a frame's end are the multiples of the fixed interval reached so far. In Default
// the frames end at 0.033, 0.067, 0.1, 0.133, 0.167 and 0.2 s, giving totals of 1, 3, 5, 6, 8 and
// 10, hence 1, 2, 2, 1, 2, 2. A step that falls exactly on the frame's end, such as 0.1 s, belongs
// to that frame. HalfSpeed equals SixtyFps because 0.5/30 is 1/60.
INSTANTIATE_TEST_SUITE_P(Rates, FixedStepTest,
                         ::testing::Values(FixedCase{"Default", -1, 1, 0.02f, {1, 2, 2, 1, 2, 2}},
                                           FixedCase{"SixtyFps", 60, 1, 0.02f, {0, 1, 1, 1, 1, 1}},
                                           FixedCase{"HalfSpeed", 30, 0.5f, 0.02f, {0, 1, 1, 1, 1, 1}},
                                           FixedCase{"Paused", 30, 0, 0.02f, {0, 0, 0}},
                                           FixedCase{"CoarseSteps", 30, 1, 0.1f, {0, 0, 1, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Throws one engine exception and one standard exception, so that containment and the logged type
// name are checked for both.
class Thrower : public engine::MonoBehaviour {
 public:
  void Update() override { throw engine::rt::InvalidOperationException("boom"); }
  void LateUpdate() override { throw std::logic_error("late"); }
};

// The thrower stands between two probes, so the lines of "after" prove that the pass went on. Its
// own LateUpdate is still called after its Update threw, which gives the second log line.
TEST_F(PlayerLoopTest, ExceptionInOneUpdateIsLoggedAndTheNextBehaviourStillUpdates) {
  auto log = engine::Debug::Record();
  GameObject::Create("before")->AddComponent<Probe>();
  auto thrower = GameObject::Create("thrower")->AddComponent<Thrower>();
  GameObject::Create("after")->AddComponent<Probe>();
  Journal::Take();

  Player::Step();

  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("before.Start", "after.Start", "before.Update", "after.Update",
                                                      "before.LateUpdate", "after.LateUpdate"));
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] InvalidOperationException: boom",
                                                   "[Exception] logic_error: late"));
  EXPECT_TRUE(log->entries()[0].context == thrower);
  // The count goes up only after the passes, so an entry from the first frame carries frame 0.
  EXPECT_EQ(log->entries()[0].frame, 0);
}

class LeavesGui : public engine::MonoBehaviour {
 public:
  // Notes its line before leaving, so the journal shows that OnGUI was entered while the log shows
  // that leaving it was not treated as a failure.
  void OnGUI() override {
    Journal::Note("gui");
    engine::GUIUtility::ExitGUI();
  }
};

TEST_F(PlayerLoopTest, ExitGuiEndsTheGuiCodeWithoutAnError) {
  auto log = engine::Debug::Record();
  GameObject::Create("gui")->AddComponent<LeavesGui>();
  Journal::Take();

  Player::Step();

  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("gui"));
  EXPECT_TRUE(log->lines().empty());
}

class ThrowsInAwake : public engine::MonoBehaviour {
 public:
  void Awake() override { throw std::runtime_error("awake failed"); }
  void OnEnable() override { Journal::Note("enabled anyway"); }
};

// No frame is stepped: Awake and OnEnable run inside AddComponent. The failed Awake neither stops
// OnEnable nor keeps the component from being returned alive.
TEST_F(PlayerLoopTest, ExceptionInAwakeStaysInsideAddComponent) {
  auto log = engine::Debug::Record();
  auto added = GameObject::Create("a")->AddComponent<ThrowsInAwake>();
  EXPECT_TRUE(added.exists());
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("enabled anyway"));
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] runtime_error: awake failed"));
}

// The disabled probe hears neither message, so "live" here includes being enabled. Both messages
// go out at once, without a frame, and the focus message also updates what isFocused reports.
TEST_F(PlayerLoopTest, ApplicationMessagesReachEveryLiveBehaviour) {
  GameObject::Create("a")->AddComponent<Probe>();
  GameObject::Create("off")->AddComponent<Probe>()->setEnabled(false);
  Journal::Take();
  Player::SendApplicationPause(true);
  Player::SendApplicationFocus(false);
  EXPECT_FALSE(engine::Application::isFocused());
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("a.OnApplicationPause(true)", "a.OnApplicationFocus(false)"));
}

// Quit is only a request: the frame that asked for it still runs LateUpdate, then
// OnApplicationQuit is sent. Run returns the number of frames it ran, here 1 of the 10 allowed.
TEST_F(PlayerLoopTest, QuitIsDeliveredAtTheEndOfTheFrameAndStopsTheRun) {
  GameObject::Create("a")->AddComponent<Probe>();
  Journal::Once("a.Update", [] { engine::Application::Quit(); });
  Journal::Take();
  const int frames = Player::Run(10);
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(engine::Application::isQuitting());
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.OnApplicationQuit"));
}

// The inner Step must leave the clock alone and log a single error; had it run, the frame count
// would be 2.
TEST_F(PlayerLoopTest, StepInsideAFrameIsRefused) {
  auto log = engine::Debug::Record();
  Player::AddHook(PlayerPhase::Animation, [] { Player::Step(); });
  Player::Step();
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_EQ(log->count(engine::LogType::Error), 1u);
}

// The first frame has exactly one fixed step, so the failing hook logs one line, and the later
// Animation pass still runs.
TEST_F(PlayerLoopTest, HookExceptionsAreContained) {
  auto log = engine::Debug::Record();
  Player::AddHook(PlayerPhase::FixedStep, [] { throw std::runtime_error("physics failed"); });
  int animations = 0;
  Player::AddHook(PlayerPhase::Animation, [&] { ++animations; });
  Player::Step();
  EXPECT_EQ(animations, 1);
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] runtime_error: physics failed"));
}

// After two frames the clock stands at about 0.067 s, short of the 0.1 s delay; the third frame
// reaches it and destroys the object within that same frame.
TEST_F(PlayerLoopTest, DelayedDestroyWaitsForScaledTime) {
  auto a = GameObject::Create("a");
  engine::Object::Destroy(a, 0.1f);  // three frames of 1/30 s
  Player::Run(2);
  EXPECT_TRUE(a.exists());
  Player::Step();
  EXPECT_FALSE(a.exists());
}

}  // namespace
