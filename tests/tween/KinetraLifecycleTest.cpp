// The tween component's life, frame by frame at 0.1 s frames: start, delay, updates one
// frame behind the clock, completion with its snap, loop and ping-pong restarts,
// callbacks, conflicts, the fixed step of physics objects, pause and dispose.

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/player/Time.h"
#include "engine/runtime/BoxTraits.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {
namespace {

using engine::Vector3;
using engine::rt::Box;
using Strings = std::vector<std::string>;
using testing::TweenRecorder;

class KinetraLifecycleTest : public testing::TweenTest {
 protected:
  // A linear value tween from 0 to 10 reporting through the recorder.
  ArgsPtr ValueTween(const engine::Ref<engine::GameObject>& target, float time,
                     std::initializer_list<std::pair<std::string_view, Box>> more = {}) {
    ArgsPtr table = KinetraArgs::Make({{"type", Box("value")}, {"method", Box("float")}, {"from", Box(0.0f)},
                                       {"to", Box(10.0f)}, {"time", Box(time)}, {"easetype", Box("linear")},
                                       {"onstart", Box("Began")}, {"onupdate", Box("Changed")},
                                       {"oncomplete", Box("Ended")}});
    for (const auto& [k, v] : more) table->Set(k, v);
    Kinetra::KinetraLaunch(target, KinetraCleanArgs(table));
    return table;
  }
  Kinetra& OnlyTween(const engine::Ref<engine::GameObject>& object) {
    auto tweens = object->GetComponents<Kinetra>();
    EXPECT_EQ(tweens.size(), 1u);
    return *tweens.front();
  }
};

void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "update " << i;
}

TEST_F(KinetraLifecycleTest, AValueTweenReportsEveryFrameAndCompletesOnThePredictedFrame) {
  auto object = MakeObject();
  ValueTween(object, 0.45f);
  Frames(7);
  // ceil(0.45 / 0.1) = 5 update frames, applied one frame behind the clock, then the
  // completion frame, which reports the exact end value once more.
  ExpectValues(Changes(), {0.0f, 2.2222222f, 4.4444444f, 6.6666667f, 8.8888889f, 10.0f});
  EXPECT_EQ(FramesOf("Changed"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Lines(), (Strings{"0 Began", "5 Ended"}));
  EXPECT_EQ(Changes().back(), 10.0f);
  EXPECT_EQ(KinetraRegistry::Count(), 0);
  EXPECT_TRUE(object->GetComponents<Kinetra>().empty());
}

TEST_F(KinetraLifecycleTest, TimeZeroCompletesOnItsSecondFrame) {
  auto object = MakeObject();
  ValueTween(object, 0.0f);
  Frames(3);
  ExpectValues(Changes(), {0.0f, 10.0f});
  EXPECT_EQ(FramesOf("Changed"), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines(), (Strings{"0 Began", "1 Ended"}));
}

TEST_F(KinetraLifecycleTest, DelayLoopAndPingPongGiveTheirStartAndCompletionFrames) {
  {
    auto object = MakeObject();
    // The delay routine starts with the first frame (time 0.1) and ends after Update of
    // the frame at 0.4; updates follow from the next frame.
    ValueTween(object, 0.25f, {{"delay", Box(0.3f)}});
    Frames(10);
    EXPECT_EQ(Lines(), (Strings{"3 Began", "7 Ended"}));
    EXPECT_EQ(FramesOf("Changed"), (std::vector<int>{4, 5, 6, 7}));
  }
  Fresh();
  {
    auto object = MakeObject();
    ValueTween(object, 0.25f, {{"delay", Box(0.2f)}, {"looptype", Box("loop")}});
    Frames(15);
    // Each run waits the delay again (the restart routine), sends onstart and oncomplete.
    EXPECT_EQ(Lines(), (Strings{"2 Began", "6 Ended", "8 Began", "12 Ended", "14 Began"}));
    EXPECT_EQ(KinetraRegistry::Count(), 1);
  }
  Fresh();
  {
    auto object = MakeObject();
    ValueTween(object, 0.25f, {{"looptype", Box("PINGPONG")}});
    Frames(9);
    // Forward, then backward from where the completion left it; without a delay the
    // restart runs within the completion, before its oncomplete.
    ExpectValues(Changes(), {0, 4, 8, 10, 10, 6, 2, 0, 0});
    EXPECT_EQ(Lines(), (Strings{"0 Began", "3 Began", "3 Ended", "7 Began", "7 Ended"}));
    EXPECT_FALSE(OnlyTween(object).reversed());
  }
}

TEST_F(KinetraLifecycleTest, ConflictsBetweenMovesOnOneObject) {
  const auto move = [&](const engine::Ref<engine::GameObject>& object, const char* method, Vector3 to) {
    Launch(object, {{"type", Box("move")}, {"method", Box(method)}, {"position", Box::From(to)},
                    {"time", Box(1.0f)}, {"onstart", Box("Began")}});
  };
  struct Case {
    const char* name;
    const char* secondMethod;
    Vector3 secondTo;
    // Which of the two tweens still run after the second has started.
    bool firstRuns, secondRuns;
  } cases[] = {
      {"identical: the new one yields", "to", {5, 0, 0}, true, false},
      {"another destination: the old one is replaced", "to", {0, 5, 0}, false, true},
      {"another method: both run", "by", {5, 0, 0}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto object = MakeObject();
    move(object, "to", {5, 0, 0});
    Frames(2);
    move(object, c.secondMethod, c.secondTo);
    Frames(2);
    auto tweens = object->GetComponents<Kinetra>();
    std::vector<bool> running;
    for (const auto& t : tweens) running.push_back(t->running());
    std::vector<bool> expected;
    if (c.firstRuns) expected.push_back(true);
    if (c.secondRuns) expected.push_back(true);
    EXPECT_EQ(running, expected);
    EXPECT_EQ(Lines(), (Strings{"0 Began", "2 Began"}));  // the loser still sent onstart
    EXPECT_EQ(KinetraRegistry::Count(), static_cast<int>(expected.size()));
  }
  // A value tween ends the check: the identical move after it is not compared.
  Fresh();
  auto object = MakeObject();
  Launch(object, {{"type", Box("value")}, {"method", Box("float")}, {"from", Box(0.0f)}, {"to", Box(1.0f)},
                  {"onupdate", Box("Changed")}, {"time", Box(5.0f)}});
  move(object, "to", {5, 0, 0});
  Frames(2);
  move(object, "to", {5, 0, 0});
  Frames(2);
  EXPECT_EQ(object->GetComponents<Kinetra>().size(), 3u);
}

TEST_F(KinetraLifecycleTest, ARigidbodyObjectStepsInTheFixedStepOnly) {
  engine::Time::setFixedDeltaTime(0.03f);
  auto object = MakeObject();
  auto body = object->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  Launch(object, {{"type", Box("move")}, {"method", Box("to")}, {"position", Box::From(Vector3(3, 0, 0))},
                  {"time", Box(0.3f)}, {"easetype", Box("linear")}, {"onupdate", Box("Changed")}});
  Kinetra& tween = OnlyTween(object);
  EXPECT_TRUE(tween.physics());
  Frames(2);
  // Fixed steps at 0.03, 0.06, 0.09 in the first frame and three more in the second.
  EXPECT_EQ(FramesOf("Changed"), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  EXPECT_NEAR(tween.percentage(), 0.18f / 0.3f, 1e-5f);
  Frames(3);
  EXPECT_NEAR(object->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
}

TEST_F(KinetraLifecycleTest, CallbackTargetsParamsAndChildCopies) {
  auto object = MakeObject();
  auto other = MakeObject("Other");
  Launch(object, {{"type", Box("value")}, {"method", Box("float")}, {"from", Box(0.0f)}, {"to", Box(1.0f)},
                  {"time", Box(0.05f)}, {"onstart", Box("Began")}, {"onstarttarget", Box::From(other)},
                  {"onstartparams", Box("hello")}, {"oncomplete", Box("NoSuchMethod")}});
  Frames(3);
  ASSERT_EQ(TweenRecorder::Record().size(), 1u);
  EXPECT_EQ(TweenRecorder::Record()[0].object, "Other");
  EXPECT_EQ(TweenRecorder::Record()[0].value, Box("hello"));
  EXPECT_TRUE(EngineLog().empty());

  TweenRecorder::Record().clear();
  ValueTween(object, 0.1f, {{"ischild", Box(true)}});
  Frames(3);
  EXPECT_TRUE(TweenRecorder::Record().empty());
}

TEST_F(KinetraLifecycleTest, BadTablesEndTheTweenWithAnErrorAndLeaveNoTable) {
  struct Case {
    const char* key;
    Box value;
  } cases[] = {
      {"onstart", Box(5)},                              // a callback must name a method
      {"time", Box("soon")},                            // a text where a number belongs
      {"time", Box(std::nanf(""))},                     // not a number
      {"time", Box(-1.0f)},                             // would never end
      {"easetype", Box("wobbly")},                      // no such member
      {"from", Box::From(Vector3(1, 2, 3))},            // not the method's kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Fresh();
    auto object = MakeObject();
    ValueTween(object, 0.3f, {{c.key, c.value}});
    Frames(2);
    EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);
    EXPECT_EQ(KinetraRegistry::Count(), 0);
    EXPECT_TRUE(object->GetComponents<Kinetra>().empty());
    EXPECT_TRUE(FramesOf("Changed").empty());
  }
}

TEST_F(KinetraLifecycleTest, RealTimeAddsTheWaitedTimeOnItsFirstStep) {
  auto object = MakeObject();
  engine::Time::setTimeScale(0.5f);
  ValueTween(object, 4.0f, {{"realtime", Box(true)}, {"delay", Box(0.1f)}});
  Kinetra& tween = OnlyTween(object);
  // The delay waits scaled time: 0.05 s per frame, so it ends after the frame at 0.15 s.
  Frames(3);
  EXPECT_EQ(Lines(), (Strings{"2 Began"}));
  Frames(1);
  // The first step adds all real time since the wake (0.4 s), unaffected by the scale.
  EXPECT_NEAR(tween.percentage(), 0.4f / 4.0f, 1e-5f);
  engine::Time::AdvanceRealtime(1.0);
  Frames(1);
  EXPECT_NEAR(tween.percentage(), 1.5f / 4.0f, 1e-5f);
}

TEST_F(KinetraLifecycleTest, PausingDuringTheDelayKeepsTheRemainderOnce) {
  auto object = MakeObject();
  ValueTween(object, 0.2f, {{"delay", Box(1.0f)}});
  Kinetra& tween = OnlyTween(object);
  Frames(5);  // the delay began at 0.1; now it is 0.5
  tween.KinetraPauseTween();
  EXPECT_NEAR(tween.delay(), 0.6f, 1e-5f);
  tween.KinetraPauseTween();
  EXPECT_NEAR(tween.delay(), 0.6f, 1e-5f);
  EXPECT_FALSE(tween.enabled());
  Frames(10);
  EXPECT_TRUE(Lines().empty());
  tween.KinetraResumeTween();  // at 1.5: the remaining 0.6 s end with the frame at 2.1
  Frames(8);
  EXPECT_EQ(Lines(), (Strings{"20 Began"}));
}

TEST_F(KinetraLifecycleTest, TweensLaunchedOnAnInactiveObjectWakeWhenItIsActivated) {
  auto object = MakeObject();
  object->SetActive(false);
  ValueTween(object, 0.1f);
  ValueTween(object, 0.1f, {{"to", Box(20.0f)}});
  Frames(2);
  EXPECT_TRUE(TweenRecorder::Record().empty());
  object->SetActive(true);
  auto tweens = object->GetComponents<Kinetra>();
  ASSERT_EQ(tweens.size(), 2u);
  EXPECT_EQ(tweens[0]->arguments(), tweens[1]->arguments());
  EXPECT_EQ(tweens[0]->arguments()->Get("to"), Box(20.0f));
}

}  // namespace
}  // namespace ludomat::tween
