// The kit clock: it stands at 0 until the first machine update, then counts the engine's
// real time from the last reading taken before it.

#include <limits>

#include <gtest/gtest.h>

#include "core/FsmTime.h"
#include "engine/player/Time.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

class FsmClockTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    engine::Time::setMaximumDeltaTime(100.0f);  // frames as long as the steps ask
  }
};

TEST_F(FsmClockTest, ReadingsFollowTheClockRules) {
  // Each step: what happens to the engine clock, whether machines have updated, reading.
  struct Step {
    const char* what;
    double advance;     // engine real time added before the reading (-1: clock reset to 0)
    bool started;
    float reading;
    float base;
  };
  const Step steps[] = {
      {"before any update", 0.0, false, 0.0f, 0.0f},
      {"still before: the base follows the engine", 0.5, false, 0.0f, 0.5f},
      {"first update: time since the last reading before it", 0.25, true, 0.25f, 0.5f},
      {"later", 1.0, true, 1.25f, 0.5f},
      {"engine clock went back below the base: base 0", -1.0, true, 0.125f, 0.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.advance < 0) {
      engine::Time::Reset();
      engine::Time::BeginFrame(0.125);
    } else if (step.advance > 0) {
      engine::Time::BeginFrame(step.advance);
    }
    if (step.started) FsmClock::MarkStarted();
    EXPECT_FLOAT_EQ(FsmClock::RealtimeSinceStartup(), step.reading);
    EXPECT_FLOAT_EQ(FsmClock::Base(), step.base);
  }
}

TEST_F(FsmClockTest, UpdateFrameTimeHoldsTheClockWithinOneFrame) {
  FsmClock::MarkStarted();
  engine::Time::BeginFrame(1.0);
  FsmClock::UpdateFrameTime();  // frame 0 again: the time since the last call joins the base
  EXPECT_FLOAT_EQ(FsmClock::Base(), 1.0f);
  EXPECT_EQ(FsmClock::LastFrame(), 0);
  EXPECT_FLOAT_EQ(FsmClock::LastRealtime(), 1.0f);
  engine::Time::EndFrame();
  engine::Time::BeginFrame(1.0);
  FsmClock::UpdateFrameTime();  // a new frame: the base stays
  EXPECT_FLOAT_EQ(FsmClock::Base(), 1.0f);
  EXPECT_EQ(FsmClock::LastFrame(), 1);
}

TEST_F(FsmClockTest, FormatTimeGivesATimeOfDay) {
  for (auto [seconds, text] : {std::pair{90.5f, "00:01:30.50"}, {0.0f, "00:00:00.00"}, {3661.25f, "01:01:01.25"},
                               {86400.5f, "00:00:00.49"} /* the ticks are a float product */, {-3.0f, "00:00:00.00"}}) {
    EXPECT_EQ(FsmClock::FormatTime(seconds), text) << seconds;
  }
  // Times no date-time holds: midnight for none and negative ones, the last tick's time of
  // day past the end (no out-of-range conversion, which the sanitizers would catch).
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (auto [seconds, text] : {std::pair{std::numeric_limits<float>::quiet_NaN(), "00:00:00.00"},
                               {-1e30f, "00:00:00.00"}, {-kInf, "00:00:00.00"}, {1e30f, "23:59:59.99"},
                               {kInf, "23:59:59.99"}, {1e11f, "09:20:30.67"}}) {
    EXPECT_EQ(FsmClock::FormatTime(seconds), text) << seconds;
  }
}

TEST_F(FsmClockTest, MachineUpdateStartsTheClockAndStateEntriesAreStamped) {
  auto fsm = NewFsm();
  auto s1 = AddState(*fsm, "S1");
  Host(fsm);
  engine::Time::BeginFrame(2.0);
  EXPECT_FLOAT_EQ(FsmClock::RealtimeSinceStartup(), 0.0f);
  Frame();  // the start enters S1 before the first update marks the clock started
  EXPECT_TRUE(FsmClock::Started());
  EXPECT_FLOAT_EQ(s1->RealStartTime, 0.0f);
  Frame();
  s1->OnEnter();
  EXPECT_NEAR(s1->RealStartTime, 1.0f / 30.0f, 1e-5f);
}

}  // namespace
}  // namespace ludomat::testing
