// Coroutines: when each kind of yield resumes, nesting, stopping, and failures.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/player/Application.h"
#include "engine/player/CoroutineScheduler.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/MonoBehaviour.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::IEnumeratorTask;
using engine::Player;
using engine::Ref;
using engine::Time;
using ludomat::testing::Journal;
using ludomat::testing::Probe;
using ludomat::testing::StepFrame;

// Gives the tests one active Probe named "host", whose callbacks and the routines below write to
// the same Journal. The order of its lines therefore shows where in a frame a routine was resumed.
class CoroutineTest : public ludomat::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to run before an object is created. Journal is used through static
    // calls, so it is cleared before the host exists, and the Take below drops whatever creating
    // the host recorded. A test thus starts from an empty journal.
    EngineTest::SetUp();
    Journal::Clear();
    host_ = GameObject::Create("host")->AddComponent<Probe>();
    Journal::Take();
  }
  void TearDown() override {
    Journal::Clear();
    EngineTest::TearDown();
  }
  Ref<Probe> host_;
};

// Loops for ever, so isDone can only turn true because something stopped the routine. The name is
// taken by value: the coroutine frame keeps its own copy, while a reference could dangle once
// StartCoroutine's argument is gone.
IEnumeratorTask Ticker(std::string name) {
  for (;;) {
    Journal::Note(name + " @" + std::to_string(Time::frameCount()));
    co_yield nullptr;
  }
}

IEnumeratorTask Inner() {
  Journal::Note("inner 1");
  co_yield nullptr;
  Journal::Note("inner 2");
}

// Yields another routine rather than null, which makes the scheduler run Inner to its end before
// this one continues. The later null yield separates "outer after inner" from "outer end" by a
// frame.
IEnumeratorTask Outer() {
  Journal::Note("outer start");
  co_yield Inner();
  Journal::Note("outer after inner");
  co_yield nullptr;
  Journal::Note("outer end");
}

// "tick @0" turns up twice because frameCount is already 0 before the first frame: once for the
// step inside StartCoroutine, once for the resume in frame 0. The resume sits between Update and
// LateUpdate.
TEST_F(CoroutineTest, FirstStepRunsInsideStartCoroutineAndNullWaitsAFrameAfterUpdate) {
  host_->StartCoroutine(Ticker("tick"));
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("tick @0"));
  StepFrame();
  StepFrame();
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("|", "host.Start", "host.Update", "tick @0", "host.LateUpdate",
                                                      "|", "host.Update", "tick @1", "host.LateUpdate"));
}

TEST_F(CoroutineTest, CoroutineStartedInUpdateResumesNextFrame) {
  // The action runs at the first "host.Update" only. The routine takes its first step there, and
  // the coroutine pass of that same frame must not resume it, so frame 0 shows a single tick and
  // frame 1 the next.
  Journal::Once("host.Update", [this] { host_->StartCoroutine(Ticker("tick")); });
  StepFrame();
  StepFrame();
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("|", "host.Start", "host.Update", "tick @0", "host.LateUpdate",
                                                      "|", "host.Update", "tick @1", "host.LateUpdate"));
}

// Entering and leaving a nested routine costs no frame of its own. "inner 1" is noted before
// StartCoroutine returns, and in frame 0 "inner 2" is followed at once by "outer after inner". The
// third frame shows that nothing is left to run.
TEST_F(CoroutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  auto outer = host_->StartCoroutine(Outer());
  Journal::Note("started");
  StepFrame();
  StepFrame();
  StepFrame();
  EXPECT_THAT(Journal::Take(),
              ::testing::ElementsAre("outer start", "inner 1", "started", "|", "host.Start", "host.Update", "inner 2",
                                     "outer after inner", "host.LateUpdate", "|", "host.Update", "outer end",
                                     "host.LateUpdate", "|", "host.Update", "host.LateUpdate"));
  EXPECT_TRUE(outer->isDone());
}

// Only one of the two waits is yielded, so the single "resumed" line carries the frame in which
// that wait ended.
IEnumeratorTask WaitThenNote(float seconds, bool realtime) {
  if (realtime)
    co_yield engine::WaitForSecondsRealtime(seconds);
  else
    co_yield engine::WaitForSeconds(seconds);
  Journal::Note("resumed @" + std::to_string(Time::frameCount()));
}

// One row of the table below. The name also becomes the test's name, so it must be unique and made
// of letters, digits or underscores, as GoogleTest demands.
struct WaitCase {
  const char* name;
  float timeScale;
  float seconds;
  bool realtime;
  // Counted from 0, with the wait begun before frame 0. One second at 30 frames a second needs 30
  // frames, so it ends in frame 29.
  int frame;  // frame of the resume, -1 for none within 200 frames
};

// GoogleTest finds this by argument lookup and prints the name instead of the bytes of the struct
// when a case fails.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// CoroutineTest is already a fixture, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class WaitForSecondsTest : public CoroutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsTest, ResumesInTheFirstFrameThatReachesTheTime) {
  const WaitCase& c = GetParam();
  // Set before the routine starts, so the whole wait runs at this scale.
  Time::setTimeScale(c.timeScale);
  // Frame k ends at (k + 1) / 30 s of unscaled time.
  host_->StartCoroutine(WaitThenNote(c.seconds, c.realtime));
  Player::Run(200);
  std::vector<std::string> resumes;
  for (const auto& line : Journal::lines())
    if (line.rfind("resumed", 0) == 0) resumes.push_back(line);
  // The journal also holds the host's callbacks, hence the filter above. A negative frame asks for
  // no resume in frames 0 to 199, and ElementsAre on the other path also rules out a second
  // resume.
  if (c.frame < 0)
    EXPECT_THAT(resumes, ::testing::IsEmpty());
  else
    EXPECT_THAT(resumes, ::testing::ElementsAre("resumed @" + std::to_string(c.frame)));
}

// Scaled waits need seconds / timeScale of real time: 1 s at half speed is 2 s, 60 frames, so
// frame 59; at double speed 15 frames, so frame 14. A tenth of a second takes 3 frames and ends in
// frame 2. The realtime rows ignore the scale, so 0.5 s ends in frame 14 even at scale 0.
INSTANTIATE_TEST_SUITE_P(Scales, WaitForSecondsTest,
                         ::testing::Values(WaitCase{"NormalSpeed", 1, 1, false, 29},
                                           WaitCase{"HalfSpeed", 0.5f, 1, false, 59},
                                           WaitCase{"DoubleSpeed", 2, 1, false, 14},
                                           WaitCase{"Paused", 0, 1, false, -1},
                                           WaitCase{"TenthOfASecond", 1, 0.1f, false, 2},
                                           WaitCase{"ZeroWaitsAFrame", 1, 0, false, 0},
                                           WaitCase{"RealtimeIgnoresTheScale", 0.5f, 1, true, 29},
                                           WaitCase{"RealtimeWhilePaused", 0, 0.5f, true, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ticks are the start, frame 0, and frame 1 while the host is disabled. Deactivating before
// frame 2 ends the routine for good: making the object active again before frame 3 does not bring
// it back.
TEST_F(CoroutineTest, DeactivationStopsCoroutinesButDisablingDoesNot) {
  host_->StartCoroutine(Ticker("tick"));
  Player::Step();
  host_->setEnabled(false);
  Player::Step();
  host_->setEnabled(true);
  host_->gameObject()->SetActive(false);
  Player::Step();
  host_->gameObject()->SetActive(true);
  Player::Step();
  std::vector<std::string> ticks;
  for (const auto& line : Journal::lines())
    if (line.rfind("tick", 0) == 0) ticks.push_back(line);
  EXPECT_THAT(ticks, ::testing::ElementsAre("tick @0", "tick @0", "tick @1"));
}

TEST_F(CoroutineTest, DeactivatingAParentStopsTheCoroutinesOfDisabledChildren) {
  auto child = GameObject::Create("child");
  child->transform()->SetParent(host_->transform());
  auto childProbe = child->AddComponent<Probe>();
  auto running = childProbe->StartCoroutine(Ticker("child"));
  // Disabling comes first, so the deactivation of the parent meets a behaviour that is already
  // off. Its routine survived the disabling and has to be stopped through the hierarchy, without a
  // frame being stepped.
  childProbe->setEnabled(false);
  host_->gameObject()->SetActive(false);
  EXPECT_TRUE(running->isDone());
}

TEST_F(CoroutineTest, DestroyingTheBehaviourStopsItsCoroutines) {
  auto running = host_->StartCoroutine(Ticker("tick"));
  engine::Object::Destroy(host_);
  Player::Step();
  // Read after a full frame rather than straight after Destroy. The running count below covers the
  // scheduler as a whole, so the stopped routine must also have left its list.
  EXPECT_TRUE(running->isDone());
  Player::Step();
  EXPECT_EQ(engine::CoroutineScheduler::RunningCount(), 0u);
}

// Has no callbacks and so adds no lines to the journal when it is the second behaviour in a test.
class Silent : public engine::MonoBehaviour {};

TEST_F(CoroutineTest, StopByHandleByEnumeratorAndAll) {
  auto a = host_->StartCoroutine(Ticker("a"));
  // The enumerator is kept so that the same pointer can later name the routine to StopCoroutine,
  // without the handle that StartCoroutine returns.
  std::shared_ptr<engine::IEnumerator> routineB = Ticker("b").enumerator();
  host_->StartCoroutine(routineB);
  host_->StartCoroutine(Ticker("c"));
  auto stranger = GameObject::Create("stranger")->AddComponent<Silent>();
  // A handle is honoured only by the behaviour that started the routine, so this call must leave
  // it running.
  stranger->StopCoroutine(a);  // not its coroutine
  EXPECT_FALSE(a->isDone());
  host_->StopCoroutine(a);
  host_->StopCoroutine(routineB);
  Journal::Take();
  Player::Step();
  EXPECT_THAT(Journal::Take(), ::testing::Contains("c @0"));
  host_->StopAllCoroutines();
  Journal::Take();
  Player::Step();
  // No "host.Start" here, since the step before already ran it. The exact list shows that no
  // routine is left to tick.
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("host.Update", "host.LateUpdate"));
}

// Stops its own behaviour's routines while it is itself running. A C++ coroutine can't be cut off
// in the middle of a step, so the code runs on to the co_yield and is simply not resumed from
// there.
IEnumeratorTask StopsItself(Ref<Probe> host) {
  Journal::Note("before");
  host->StopAllCoroutines();
  co_yield nullptr;
  Journal::Note("never");
}

TEST_F(CoroutineTest, RoutineThatStopsItselfEndsAtItsNextYield) {
  auto c = host_->StartCoroutine(StopsItself(host_));
  // Already done when StartCoroutine returns, because the stop happened within the first step.
  EXPECT_TRUE(c->isDone());
  Player::Run(2);
  EXPECT_THAT(Journal::Take(), ::testing::Not(::testing::Contains("never")));
}

// The first step succeeds inside StartCoroutine, so the exception is thrown from the player's
// coroutine pass in frame 0 and not into the test's own call.
IEnumeratorTask FailsOnSecondStep() {
  Journal::Note("first");
  co_yield nullptr;
  throw std::runtime_error("routine failed");
  co_yield nullptr;
}

TEST_F(CoroutineTest, ExceptionEndsTheCoroutineAndIsLoggedWithItsBehaviour) {
  auto log = engine::Debug::Record();
  auto c = host_->StartCoroutine(FailsOnSecondStep());
  host_->StartCoroutine(Ticker("other"));
  Player::Run(3);
  EXPECT_TRUE(c->isDone());
  EXPECT_THAT(log->lines(), ::testing::ElementsAre("[Exception] runtime_error: routine failed"));
  EXPECT_TRUE(log->entries()[0].context == host_);
  // Frame 2 is the last of the three. The failure in frame 0 ended only its own routine and
  // neither the other one nor the player loop.
  EXPECT_THAT(Journal::Take(), ::testing::Contains("other @2"));
}

IEnumeratorTask EndOfFrameTwice() {
  co_yield engine::WaitForEndOfFrame();
  Journal::Note("end 1 @" + std::to_string(Time::frameCount()));
  co_yield engine::WaitForEndOfFrame();
  Journal::Note("end 2 @" + std::to_string(Time::frameCount()));
}

// Started during Update of frame 0, the routine still catches the end of that frame. Its second
// wait is yielded within the end-of-frame pass and must not be served by the same pass, so it
// resumes in frame 1.
TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdateOncePerFrame) {
  Journal::Once("host.Update", [this] { host_->StartCoroutine(EndOfFrameTwice()); });
  StepFrame();
  StepFrame();
  EXPECT_THAT(Journal::Take(),
              ::testing::ElementsAre("|", "host.Start", "host.Update", "host.LateUpdate", "end 1 @0", "|",
                                     "host.Update", "host.LateUpdate", "end 2 @1"));
}

// The parameter has the base type, so the kind of wait is told from the object at run time. This
// lets one routine serve for handles, async operations and custom instructions.
IEnumeratorTask WaitsOn(std::shared_ptr<engine::rt::Object> what, std::string name) {
  co_yield what;
  Journal::Note(name + " @" + std::to_string(Time::frameCount()));
}

// With 2 frames, started before frame 0: the first yield happens inside StartCoroutine, the second
// in frame 0, and the note is written in frame 1. With 0 it would end within StartCoroutine.
IEnumeratorTask FramesThenEnd(int frames) {
  for (int i = 0; i < frames; ++i) co_yield nullptr;
  Journal::Note("waited-on ends @" + std::to_string(Time::frameCount()));
}

TEST_F(CoroutineTest, YieldingACoroutineWaitsForItsEnd) {
  auto inner = host_->StartCoroutine(FramesThenEnd(2));
  host_->StartCoroutine(WaitsOn(inner, "waiter"));
  Player::Run(3);
  std::vector<std::string> lines;
  for (const auto& line : Journal::lines())
    if (line.find('@') != std::string::npos) lines.push_back(line);
  // The waiter resumes in the frame in which the awaited routine ends, and after it, with no frame
  // lost between them.
  EXPECT_THAT(lines, ::testing::ElementsAre("waited-on ends @1", "waiter @1"));
}

// StopAllCoroutines ends both the awaited routine and the waiter on the host, so that waiter has
// nothing left to resume. The waiter on the other object continues inside the stop call itself: no
// frame is stepped before the journal is read.
TEST_F(CoroutineTest, StoppingAWaitedOnCoroutineResumesWaitersOfOtherBehavioursOnly) {
  auto other = GameObject::Create("other")->AddComponent<Probe>();
  auto inner = host_->StartCoroutine(FramesThenEnd(5));
  host_->StartCoroutine(WaitsOn(inner, "same behaviour"));
  other->StartCoroutine(WaitsOn(inner, "other behaviour"));
  Journal::Take();
  host_->StopAllCoroutines();
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("other behaviour @0"));
}

TEST_F(CoroutineTest, AsyncOperationResumesAfterItIsDone) {
  auto op = std::make_shared<engine::AsyncOperation>();
  host_->StartCoroutine(WaitsOn(op, "loaded"));
  Player::Run(3);
  EXPECT_THAT(Journal::lines(), ::testing::Not(::testing::Contains(::testing::StartsWith("loaded"))));
  // Completing the operation does not resume the waiter by itself. Frames 0 to 2 have run, so the
  // next coroutine pass, in frame 3, picks it up.
  op->SetDone();
  Player::Step();
  EXPECT_THAT(Journal::lines(), ::testing::Contains("loaded @3"));
}

TEST_F(CoroutineTest, CustomInstructionsAreCheckedEachFrame) {
  int ready = 0;
  host_->StartCoroutine(WaitsOn(std::make_shared<engine::WaitUntil>([&] { return ready >= 2; }), "until"));
  host_->StartCoroutine(WaitsOn(std::make_shared<engine::WaitWhile>([&] { return ready < 1; }), "while"));
  // The pass of frame 0 sees 0, that of frame 1 sees 1 and frees the WaitWhile, and that of frame
  // 2 sees 2 and frees the WaitUntil. The lambdas hold `ready` by reference, so it must outlive
  // the run.
  Player::AddHook(engine::PlayerPhase::Animation, [&] { ++ready; });
  Player::Run(4);
  std::vector<std::string> lines;
  for (const auto& line : Journal::lines())
    if (line.find('@') != std::string::npos) lines.push_back(line);
  // `ready` grows after the coroutine pass of each frame.
  EXPECT_THAT(lines, ::testing::ElementsAre("while @1", "until @2"));
}

TEST_F(CoroutineTest, FixedUpdateWaitResumesAfterTheNextFixedStep) {
  engine::Application::setTargetFrameRate(60);  // no fixed step in the first frame
  host_->StartCoroutine(WaitsOn(std::make_shared<engine::WaitForFixedUpdate>(), "fixed"));
  Player::Step();
  EXPECT_THAT(Journal::lines(), ::testing::Not(::testing::Contains("fixed @0")));
  Player::Step();
  EXPECT_THAT(Journal::lines(), ::testing::Contains("fixed @1"));
}

TEST_F(CoroutineTest, StartOnAnInactiveObjectIsRefused) {
  auto log = engine::Debug::Record();
  host_->gameObject()->SetActive(false);
  Journal::Take();
  // A refused start gives a null handle, so callers must check it before use. The empty journal
  // below shows that not even the first step of the routine ran.
  EXPECT_EQ(host_->StartCoroutine(Ticker("tick")), nullptr);
  EXPECT_THAT(log->messages(engine::LogType::Error),
              ::testing::ElementsAre("Coroutine couldn't be started because the the game object 'host' is inactive!"));
  EXPECT_THAT(Journal::lines(), ::testing::IsEmpty());
}

// An enumerator written by hand, as kit code wraps routines.
class Countdown : public engine::IEnumerator {
 public:
  explicit Countdown(int n) : n_(n) {}
  bool MoveNext() override {
    Journal::Note("countdown " + std::to_string(n_));
    // The test uses the value before the decrement. Starting at 1, the call in StartCoroutine
    // notes 1 and returns true; the one in frame 0 notes 0, returns false and ends the coroutine.
    return n_-- > 0;
  }
  std::shared_ptr<engine::rt::Object> Current() const override { return nullptr; }

 private:
  int n_;
};

TEST_F(CoroutineTest, HandWrittenEnumeratorsRunLikeRoutines) {
  auto c = host_->StartCoroutine(std::make_shared<Countdown>(1));
  Player::Run(2);
  EXPECT_TRUE(c->isDone());
  EXPECT_THAT(Journal::Take(), ::testing::ElementsAre("countdown 1", "host.Start", "host.Update", "countdown 0",
                                                      "host.LateUpdate", "host.Update", "host.LateUpdate"));
  EXPECT_THROW(Countdown(1).Reset(), engine::rt::NotSupportedException);
}

}  // namespace
