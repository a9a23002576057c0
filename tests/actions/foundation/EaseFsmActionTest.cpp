// The ease base in running machines, through a small derived action that eases one float
// as the ease actions do (the from value at entry, the eased value while running, the exact
// end on the frame that reaches it, then finish): the delay, speed, reverse and real-time
// rules frame by frame, one finish per run; and the ease functions at their ends and at the
// points where their shapes are known.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "actions/foundation/EaseFsmAction.h"
#include "core/Fsm.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using actions::Ease;
using actions::EaseFunction;

// EaseFloat's shape: from and to values, the float it writes, and how often it saw the end.
class EaseProbe final : public actions::EaseFsmAction {
 public:
  Var<FsmFloat> fromValue;
  Var<FsmFloat> toValue;
  Var<FsmFloat> floatVariable;

  static inline int finishes = 0;

  void OnEnter() override {
    EaseFsmAction::OnEnter();
    SetChannels(1);
    startValues[0] = fromValue->Value;
    endValues[0] = toValue->Value;
    floatVariable->Value = fromValue->Value;
  }

  void OnUpdate() override {
    EaseFsmAction::OnUpdate();
    if (Easing()) floatVariable->Value = easedValues[0];
    if (endReached) {
      floatVariable->Value = Reversed() ? fromValue->Value : toValue->Value;
      ++finishes;
      FinishEase();
    }
  }
};

void RegisterWithProbe(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<EaseProbe>("Ludomat.Tests", "EaseProbe")
      .base<actions::EaseFsmAction>()
      .field("fromValue", &EaseProbe::fromValue)
      .field("toValue", &EaseProbe::toValue)
      .field("floatVariable", &EaseProbe::floatVariable);
}

class EaseFsmActionTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    actions::InstallKitModulesWithActions();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithProbe});
    EaseProbe::finishes = 0;
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
  }

  // A machine easing `v` from 0 to 10 with the given extra fields of the probe; the finish
  // event DONE leads to the state Done, and AGAIN re-enters the ease.
  void Load(const std::string& fields) {
    LoadMachine(R"({"Name": "M", "StartState": "Ease", "Events": ["DONE", "AGAIN"],
      "Variables": {"FloatVariables": [{"Name": "v", "Value": -1}]},
      "GlobalTransitions": [{"FsmEvent": "AGAIN", "ToState": "Ease"}],
      "States": [
        {"Name": "Ease", "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"}],
         "Actions": [{"$type": "Ludomat.Tests.EaseProbe", "fromValue": 0, "toValue": 10,
                      "floatVariable": {"$var": "v"}, "finishEvent": "DONE")" +
                fields + R"(}]},
        {"Name": "Done"}]})");
  }

  // The variable after each of `frames` frames.
  std::vector<float> Values(int frames) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      values.push_back(MachineOf("Object").GetFsmFloat("v")->Value);
    }
    return values;
  }
};

TEST_F(EaseFsmActionTest, TimingRulesFrameByFrame) {
  struct Case {
    const char* name;
    std::string fields;
    std::vector<float> values;
  };
  const std::vector<Case> cases = {
      // The first update only counts the delay down; easing starts on the second.
      {"no delay: linear from the second update", "", {0, 2.5f, 5, 7.5f, 10, 10}},
      {"delay 0 is the same", R"(, "delay": 0)", {0, 2.5f, 5, 7.5f, 10, 10}},
      {"a negative delay eases from the first update", R"(, "delay": -1)", {2.5f, 5, 7.5f, 10, 10, 10}},
      {"delay 0.5 waits three updates", R"(, "delay": 0.5)", {0, 0, 0, 2.5f, 5, 7.5f, 10, 10}},
      {"speed 2 ends after half a second", R"(, "speed": 2)", {0, 5, 10, 10}},
      {"reverse runs from the end back and ends on the start", R"(, "reverse": true)", {0, 7.5f, 5, 2.5f, 0, 0}},
      {"duration 0 ends at the first running update", R"(, "time": 0)", {0, 10, 10}},
      {"by name: quadratic in", R"(, "easeType": "easeInQuad")", {0, 0.625f, 2.5f, 5.625f, 10, 10}},
      // No function selected yet: nothing is eased, but the end still comes.
      {"a kind outside the table eases nothing", R"(, "easeType": 40)", {0, 0, 0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.fields);
    EXPECT_EQ(Values(static_cast<int>(c.values.size())), c.values);
    EXPECT_EQ(ActiveState("Object"), "Done");
    EXPECT_EQ(EventNamesOf("Object"), std::vector<std::string>{"DONE"});
    EXPECT_EQ(EaseProbe::finishes, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(EaseFsmActionTest, RealTimeRunsWhileTheGameIsPaused) {
  Load(R"(, "realTime": true)");
  engine::Time::setTimeScale(0.0f);
  // The kit clock stands still until the first machine update, and the step that ends
  // the delay takes a fresh start time, so it eases by nothing.
  EXPECT_EQ(Values(8), (std::vector<float>{0, 0, 0, 2.5f, 5, 7.5f, 10, 10}));
  EXPECT_EQ(EaseProbe::finishes, 1);

  // In game time a pause holds the ease.
  TearDown();
  SetUp();
  Load("");
  engine::Time::setTimeScale(0.0f);
  EXPECT_EQ(Values(8), std::vector<float>(8, 0.0f));
  EXPECT_EQ(EaseProbe::finishes, 0);
}

TEST_F(EaseFsmActionTest, ReEnteringStartsANewRunWithItsOwnFinish) {
  Load("");
  Values(5);
  ASSERT_EQ(ActiveState("Object"), "Done");
  MachineOf("Object").Event("AGAIN");
  EXPECT_EQ(MachineOf("Object").GetFsmFloat("v")->Value, 0.0f);
  EXPECT_EQ(Values(5), (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
  EXPECT_EQ(EaseProbe::finishes, 2);
}

TEST(EaseFunctions, EveryKindRunsFromStartToEnd) {
  for (std::int32_t kind = 0; kind <= 27; ++kind) {
    SCOPED_TRACE(kind);
    const EaseFunction f = Ease::ForType(kind);
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f(2.0f, 6.0f, 0.0f), 2.0f, 0.01f);
    // The exponential eases stop short by 1/1024 of the way.
    EXPECT_NEAR(f(2.0f, 6.0f, 1.0f), 6.0f, 0.005f);
    for (std::int32_t other = 0; other < kind; ++other) EXPECT_NE(Ease::ForType(other), f) << other;
  }
  EXPECT_EQ(Ease::ForType(-1), nullptr);
  EXPECT_EQ(Ease::ForType(28), nullptr);
  EXPECT_EQ(Ease::ForType(21), &Ease::Linear);  // the default kind
}

TEST(EaseFunctions, KnownShapes) {
  struct Point {
    const char* name;
    EaseFunction f;
    float s, e, p, expected;
  };
  const std::vector<Point> points = {
      {"elastic at exactly 1 is the end", &Ease::Elastic, 3, 7, 1.0f, 7},
      {"elastic at exactly 0 is the start", &Ease::Elastic, 3, 7, 0.0f, 3},
      {"linear clamps above 1", &Ease::Linear, 0, 10, 1.5f, 10},
      {"linear clamps below 0", &Ease::Linear, 0, 10, -0.5f, 0},
      {"quadratic in extrapolates", &Ease::InQuad, 0, 10, 1.5f, 22.5f},
      {"quadratic out at the middle", &Ease::OutQuad, 0, 10, 0.5f, 7.5f},
      {"quadratic in-out at the middle", &Ease::InOutQuad, 0, 10, 0.5f, 5},
      {"cubic in-out at the middle", &Ease::InOutCubic, 0, 10, 0.5f, 5},
      {"quintic in at the middle", &Ease::InQuint, 0, 32, 0.5f, 1},
      {"sine in-out at the middle", &Ease::InOutSine, 0, 10, 0.5f, 5},
      {"exponential in-out at the middle", &Ease::InOutExpo, 0, 10, 0.5f, 5},
      {"circular in-out at the middle", &Ease::InOutCirc, 0, 10, 0.5f, 5},
      {"bounce, first arc", &Ease::Bounce, 0, 1, 0.2f, 7.5625f * 0.04f},
      {"bounce at the last threshold takes the last arc", &Ease::Bounce, 0, 1, 0.90909094f,
       7.5625f * (0.90909094f - 0.95454544f) * (0.90909094f - 0.95454544f) + 0.984375f},
      {"back in dips below the start", &Ease::InBack, 0, 10, 0.25f, 10 * 0.0625f * (2.70158f * 0.25f - 1.70158f)},
      {"spring clamps", &Ease::Spring, 0, 10, 2.0f, 10},
      {"angle: 350 to 10 goes up through 360", &Ease::Angle, 350, 10, 0.5f, 360},
      {"angle: 10 to 350 goes down through 0", &Ease::Angle, 10, 350, 0.5f, 0},
      {"angle: within 180 directly", &Ease::Angle, 10, 100, 0.5f, 55},
  };
  for (const Point& pt : points) EXPECT_NEAR(pt.f(pt.s, pt.e, pt.p), pt.expected, 1e-5f) << pt.name;
  // Only the angle ease is left without a kind.
  for (std::int32_t kind = 0; kind <= 27; ++kind) EXPECT_NE(Ease::ForType(kind), &Ease::Angle);
}

}  // namespace
}  // namespace ludomat::testing
