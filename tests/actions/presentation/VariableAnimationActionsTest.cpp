// The variable animation actions over scripted frames of 0.25 s: the exact values of the
// variable after each update, the finish one update after the end, looping curves that
// never finish, the delay and stretching rules and the calculation tables' edge values.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/player/Time.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using Values = std::vector<std::vector<float>>;

// Curves in the scene form.
const std::string kRamp4 = R"({"curve": {"keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}})";  // 0 -> 4 over 1 s
// A key holds time, value and then its slopes. With slopes equal to the rise over the run, the
// curve between the keys is a straight line, so quarter-second steps give exact quarters.
const std::string kRamp1 = R"({"curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}})";  // 0 -> 1 over 1 s
// Flat at zero: it gives a channel a length of 1 s without adding to it, and it serves as the
// divisor in the division test.
const std::string kZero = R"({"curve": {"keys": [[0, 0], [1, 0]]}})";
const std::string kHalf = R"({"curve": {"keys": [[0, 0.5], [1, 0.5]]}})";
const std::string kOne = R"({"curve": {"keys": [[0, 1], [1, 1]]}})";
// The keys match kRamp4, so a difference in the outcome comes from the wrap mode alone.
const std::string kRamp4Loop = R"({"curve": {"keys": [[0, 0, 4, 4], [1, 4, 4, 4]], "postWrapMode": "Loop"}})";
const std::string kZeroLoop = R"({"curve": {"keys": [[0, 0], [1, 0]], "postWrapMode": "Loop"}})";

// Plays one animation action at a time over frames of fixed length and checks the variable after
// each of them. Load builds a machine around a single variable "v" and notes its kind, Run steps
// the frames and collects what Channels reads back, and ExpectValues compares the rows with a
// table. The capture rate has to be set again after each Restart, since the expected numbers all
// count on 0.25 s a frame. Tables cover the values of each action and the timing rules, and
// separate tests cover curve offsets, division by zero, repeated events and real time.
class VariableAnimationActionsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
  }

  // A machine with the variable "v" of the kind ("Float", "Vector3", "Rect", "Color") and
  // its start value; the action's finish event DONE leads to Done.
  void Load(const std::string& kind, const std::string& start, const std::string& action) {
    // Channels relies on this to pick the right getter, so Load must come before Run. A test that
    // loads its machine in another way has to read the variable itself.
    kind_ = kind;
    // The kind becomes part of a JSON key, as in "FloatVariables", while the start value and the
    // action are pasted in as finished JSON.
    LoadMachine(R"({"Name": "M", "StartState": "Run", "Events": ["DONE"],
      "Variables": {")" + kind + R"(Variables": [{"Name": "v", "Value": )" + start + R"(}]},
      "States": [
        {"Name": "Run", "Transitions": [{"FsmEvent": "DONE", "ToState": "Done"}],
         "Actions": [)" + action + R"(]},
        {"Name": "Done"}]})");
  }

  // The order of the numbers is the column order of the expected tables. A kind that matches none
  // of the three comparisons is read as a colour.
  std::vector<float> Channels() {
    Fsm& fsm = MachineOf("Object");
    if (kind_ == "Float") return {fsm.GetFsmFloat("v")->Value};
    if (kind_ == "Vector3") {
      const auto v = fsm.GetFsmVector3("v")->Value;
      return {v.x, v.y, v.z};
    }
    if (kind_ == "Rect") {
      const auto r = fsm.GetFsmRect("v")->Value;
      return {r.x, r.y, r.width, r.height};
    }
    const auto c = fsm.GetFsmColor("v")->Value;
    return {c.r, c.g, c.b, c.a};
  }

  // The variable after each frame, and the frame (from 1) in which the state was left
  // (0: never).
  Values Run(int frames, int& doneFrame) {
    Values values;
    // Resetting here lets a caller use the same variable for a second run without an old result
    // showing through.
    doneFrame = 0;
    for (int i = 1; i <= frames; ++i) {
      Frames(1);
      values.push_back(Channels());
      // Only the first frame in Done is recorded. The loop goes on after it, so the later rows
      // show that the variable keeps its final value.
      if (doneFrame == 0 && ActiveState("Object") == "Done") doneFrame = i;
    }
    return values;
  }

  std::string kind_;
};

// The sizes are asserted first because the loops index both tables together. A failed ASSERT
// leaves only this function, so the caller still goes on to compare the frame of the finish.
void ExpectValues(const Values& actual, const Values& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t f = 0; f < actual.size(); ++f) {
    ASSERT_EQ(actual[f].size(), expected[f].size()) << "frame " << f + 1;
    for (std::size_t c = 0; c < actual[f].size(); ++c)
      EXPECT_NEAR(actual[f][c], expected[f][c], 1e-5f) << "frame " << f + 1 << ", channel " << c;
  }
}

// One animation and its expected course.
struct Case {
  const char* name;
  std::string kind;
  std::string start;
  std::string action;
  // One row per frame and one column per channel; the number of rows also decides how many frames
  // are run.
  Values values;
  // Counted from 1, with 0 for a state that must not be left within the rows given.
  int doneFrame;
};

// The families differ at entry: the Ease actions write their from value, the Curve actions leave
// the variable alone. Adding a curve of 1 to a move from 0 to 10 gives 2.5 + 1 = 3.5 after the
// first quarter and 11 at the end, while multiplying by 0.5 gives 1.25 and 5. On the looping ramp
// the value at 1 s is still 4, and at 1.25 s it has wrapped to 0.25 s, which gives 1.
TEST_F(VariableAnimationActionsTest, EveryFamilyFrameByFrame) {
  // The first update counts the delay (none: 0) down, the second runs; a 1 s animation
  // reaches its end in the fifth update and finishes in the sixth.
  const std::vector<Case> cases = {
      {"AnimateFloatV2 sets the curve value and writes nothing at entry", "Float", "10",
       R"({"$type": "Ludomat.Actions.AnimateFloatV2", "floatVariable": {"$var": "v"}, "curve": )" + kRamp4 +
           R"(, "calculation": "SetValue", "finishEvent": "DONE"})",
       {{10}, {1}, {2}, {3}, {4}, {4}}, 6},
      {"AnimateVector3 adds to the entry value, written at entry", "Vector3", "[1, 2, 3]",
       R"({"$type": "Ludomat.Actions.AnimateVector3", "vector3Variable": {"$var": "v"}, "curveX": )" + kRamp4 +
           R"(, "calculationX": "AddToValue", "finishEvent": "DONE"})",
       {{1, 2, 3}, {2, 2, 3}, {3, 2, 3}, {4, 2, 3}, {5, 2, 3}, {5, 2, 3}}, 6},
      {"AnimateRect multiplies the width", "Rect", "[0, 0, 2, 2]",
       R"({"$type": "Ludomat.Actions.AnimateRect", "rectVariable": {"$var": "v"}, "curveW": )" + kRamp4 +
           R"(, "calculationW": 5, "finishEvent": "DONE"})",
       {{0, 0, 0, 2}, {0, 0, 2, 2}, {0, 0, 4, 2}, {0, 0, 6, 2}, {0, 0, 8, 2}, {0, 0, 8, 2}}, 6},
      {"AnimateColor sets red", "Color", "[0.5, 0.5, 0.5, 1]",
       R"({"$type": "Ludomat.Actions.AnimateColor", "colorVariable": {"$var": "v"}, "curveR": )" + kRamp1 +
           R"(, "calculationR": 1, "finishEvent": "DONE"})",
       {{0, .5f, .5f, 1}, {.25f, .5f, .5f, 1}, {.5f, .5f, .5f, 1}, {.75f, .5f, .5f, 1}, {1, .5f, .5f, 1},
        {1, .5f, .5f, 1}},
       6},
      {"CurveFloat adds the curve to the straight move", "Float", "-1",
       R"({"$type": "Ludomat.Actions.CurveFloat", "floatVariable": {"$var": "v"}, "fromValue": 0, "toValue": 10,
           "curve": )" + kOne + R"(, "calculation": "AddToValue", "finishEvent": "DONE"})",
       {{-1}, {3.5f}, {6}, {8.5f}, {11}, {11}}, 6},
      {"CurveVector3: channels without a curve move straight over the longest", "Vector3", "[9, 9, 9]",
       R"({"$type": "Ludomat.Actions.CurveVector3", "vector3Variable": {"$var": "v"}, "fromValue": [0, 0, 0],
           "toValue": [4, 8, 0], "curveX": )" + kZero + R"(, "finishEvent": "DONE"})",
       {{9, 9, 9}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}, {4, 8, 0}, {4, 8, 0}}, 6},
      {"CurveRect scales the move of the width", "Rect", "[1, 1, 1, 1]",
       R"({"$type": "Ludomat.Actions.CurveRect", "rectVariable": {"$var": "v"}, "fromValue": [0, 0, 0, 0],
           "toValue": [0, 0, 10, 0], "curveW": )" + kHalf + R"(, "calculationW": "MultiplyValue",
           "finishEvent": "DONE"})",
       {{1, 1, 1, 1}, {0, 0, 1.25f, 0}, {0, 0, 2.5f, 0}, {0, 0, 3.75f, 0}, {0, 0, 5, 0}, {0, 0, 5, 0}}, 6},
      {"CurveColor straight", "Color", "[0.5, 0.5, 0.5, 0.5]",
       R"({"$type": "Ludomat.Actions.CurveColor", "colorVariable": {"$var": "v"}, "fromValue": [0, 0, 0, 0],
           "toValue": [1, 1, 1, 1], "curveA": )" + kZero + R"(, "finishEvent": "DONE"})",
       {{.5f, .5f, .5f, .5f}, {.25f, .25f, .25f, .25f}, {.5f, .5f, .5f, .5f}, {.75f, .75f, .75f, .75f},
        {1, 1, 1, 1}, {1, 1, 1, 1}},
       6},
      {"EaseFloat", "Float", "-1",
       R"({"$type": "Ludomat.Actions.EaseFloat", "fromValue": 0, "toValue": 10, "floatVariable": {"$var": "v"},
           "finishEvent": "DONE"})",
       {{0}, {2.5f}, {5}, {7.5f}, {10}, {10}}, 6},
      {"EaseFloat reversed ends on the from value", "Float", "-1",
       R"({"$type": "Ludomat.Actions.EaseFloat", "fromValue": 0, "toValue": 10, "floatVariable": {"$var": "v"},
           "reverse": true, "finishEvent": "DONE"})",
       {{0}, {7.5f}, {5}, {2.5f}, {0}, {0}}, 6},
      {"EaseVector3", "Vector3", "[9, 9, 9]",
       R"({"$type": "Ludomat.Actions.EaseVector3", "fromValue": [0, 0, 0], "toValue": [4, 0, -4],
           "vector3Variable": {"$var": "v"}, "finishEvent": "DONE"})",
       {{0, 0, 0}, {1, 0, -1}, {2, 0, -2}, {3, 0, -3}, {4, 0, -4}, {4, 0, -4}}, 6},
      // No ease function chosen: the from value at entry and the to value at the end,
      // nothing written in between (the eased values would be zeros).
      {"EaseVector3 with a kind outside the table writes nothing while it runs", "Vector3", "[9, 9, 9]",
       R"({"$type": "Ludomat.Actions.EaseVector3", "fromValue": [2, 2, 2], "toValue": [4, 0, -4], "easeType": 40,
           "vector3Variable": {"$var": "v"}, "finishEvent": "DONE"})",
       {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {4, 0, -4}, {4, 0, -4}}, 6},
      {"EaseRect", "Rect", "[9, 9, 9, 9]",
       R"({"$type": "Ludomat.Actions.EaseRect", "fromValue": [0, 0, 0, 0], "toValue": [0, 0, 8, 8],
           "rectVariable": {"$var": "v"}, "finishEvent": "DONE"})",
       {{0, 0, 0, 0}, {0, 0, 2, 2}, {0, 0, 4, 4}, {0, 0, 6, 6}, {0, 0, 8, 8}, {0, 0, 8, 8}}, 6},
      {"EaseColor", "Color", "[9, 9, 9, 9]",
       R"({"$type": "Ludomat.Actions.EaseColor", "fromValue": [0, 0, 0, 0], "toValue": [1, 1, 1, 1],
           "colorVariable": {"$var": "v"}, "finishEvent": "DONE"})",
       {{0, 0, 0, 0}, {.25f, .25f, .25f, .25f}, {.5f, .5f, .5f, .5f}, {.75f, .75f, .75f, .75f}, {1, 1, 1, 1},
        {1, 1, 1, 1}},
       6},
      {"AnimateFloat has no delay and finishes at its end", "Float", "-1",
       R"({"$type": "Ludomat.Actions.AnimateFloat", "curve": )" + kRamp4 +
           R"(, "floatVariable": {"$var": "v"}, "finishEvent": "DONE"})",
       {{1}, {2}, {3}, {4}, {4}}, 4},
      // Looping curves.
      {"AnimateFloatV2 on a looping curve runs on", "Float", "10",
       R"({"$type": "Ludomat.Actions.AnimateFloatV2", "floatVariable": {"$var": "v"}, "curve": )" + kRamp4Loop +
           R"(, "calculation": "SetValue", "finishEvent": "DONE"})",
       {{10}, {1}, {2}, {3}, {4}, {1}, {2}, {3}}, 0},
      {"CurveFloat on a looping curve stops at the end and never finishes", "Float", "-1",
       R"({"$type": "Ludomat.Actions.CurveFloat", "floatVariable": {"$var": "v"}, "fromValue": 0, "toValue": 10,
           "curve": )" + kZeroLoop + R"(, "finishEvent": "DONE"})",
       {{-1}, {2.5f}, {5}, {7.5f}, {10}, {10}, {10}, {10}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // SetUp chose the rate before this restart, so it is chosen again before the machine loads.
    engine::Time::setCaptureFramerate(4);
    Load(c.kind, c.start, c.action);
    int done = 0;
    ExpectValues(Run(static_cast<int>(c.values.size()), done), c.values);
    // Checked apart from the values, because a variable that rests at its end looks the same
    // whether or not the action has finished.
    EXPECT_EQ(done, c.doneFrame);
  }
}

TEST_F(VariableAnimationActionsTest, TimingRules) {
  // The extra fields start with a comma, as they are appended to an action that already has its
  // curves.
  struct Timing {
    const char* name;
    std::string fields;
    int doneFrame;
  };
  // Two curves ending at 1 s and 2 s (x, y: 0 -> 1 and 0 -> 2).
  const std::string curves = R"("curveX": {"curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}, "calculationX": 1,
      "curveY": {"curve": {"keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}}, "calculationY": 1)";
  // One update goes to the delay and one to the finish, with the animation between them. Two
  // seconds take 8 updates, so the state is left in the 10th; 4 s take 16 and end in the 18th; at
  // double speed 1 s takes 4 and ends in the 6th. A delay of 0.5 s adds two to the first figure,
  // giving 12.
  const std::vector<Timing> cases = {
      {"the longest curve decides the end", "", 10},
      {"time 4 stretches both", R"(, "time": 4)", 18},
      {"speed 2 halves it", R"(, "speed": 2)", 6},
      {"delay 0.5 waits two more updates", R"(, "delay": 0.5)", 12},
  };
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    engine::Time::setCaptureFramerate(4);
    Load("Vector3", "[5, 5, 5]",
         R"({"$type": "Ludomat.Actions.AnimateVector3", "vector3Variable": {"$var": "v"}, )" + curves + c.fields +
             R"(, "finishEvent": "DONE"})");
    int done = 0;
    // Twenty frames are enough for the slowest row, which needs 18.
    const Values values = Run(20, done);
    EXPECT_EQ(done, c.doneFrame);
    // Stretching, speed and delay change when the end comes, not where: x ends on 1 and y on 2 in
    // each row. The third channel has no curve and must keep its 5 exactly.
    EXPECT_NEAR(values.back()[0], 1.0f, 1e-5f);
    EXPECT_NEAR(values.back()[1], 2.0f, 1e-5f);
    EXPECT_EQ(values.back()[2], 5.0f);
  }
}

TEST_F(VariableAnimationActionsTest, IgnoringTheCurveOffsetStartsAtTheFirstKey) {
  // The curve starts at 0.5 s: the clock starts there, so entry already shows its value.
  const std::string late = R"({"curve": {"keys": [[0.5, 0, 4, 4], [1.5, 4, 4, 4]]}})";
  // The curve's value is 4 times the time past 0.5 s. Starting at the first key, the second frame
  // is at 0.75 s and gives 1, the third at 1 s and gives 2. Otherwise the clock has only reached
  // 0.25 s and 0.5 s by then, and both frames give 0.
  for (const bool ignore : {true, false}) {
    SCOPED_TRACE(ignore);
    Restart();
    engine::Time::setCaptureFramerate(4);
    Load("Vector3", "[0, 0, 0]",
         R"({"$type": "Ludomat.Actions.AnimateVector3", "vector3Variable": {"$var": "v"}, "curveX": )" + late +
             R"(, "calculationX": 1, "ignoreCurveOffset": )" + (ignore ? "true" : "false") + "}");
    // Run needs the variable, but no finish event is given here and its value is not checked.
    int done = 0;
    const Values values = Run(3, done);
    EXPECT_NEAR(values[1][0], ignore ? 1.0f : 0.0f, 1e-5f);
    EXPECT_NEAR(values[2][0], ignore ? 2.0f : 0.0f, 1e-5f);
  }
}

TEST_F(VariableAnimationActionsTest, DivisionsByZeroGiveTheLargestFloat) {
  // Plain float division of 5 by zero would give infinity; the expected result is the largest
  // finite value instead.
  constexpr float kLargest = std::numeric_limits<float>::max();
  Load("Float", "5",
       R"({"$type": "Ludomat.Actions.AnimateFloatV2", "floatVariable": {"$var": "v"}, "curve": )" + kZero +
           R"(, "calculation": "DivideValue"})");
  int done = 0;
  // The first frame goes to entry and the delay, so the division first shows in the second.
  EXPECT_EQ(Run(2, done).back()[0], kLargest);

  Restart();
  engine::Time::setCaptureFramerate(4);
  Load("Float", "5",
       R"({"$type": "Ludomat.Actions.CurveFloat", "floatVariable": {"$var": "v"}, "fromValue": 0, "toValue": 1,
           "curve": )" + kZero + R"(, "calculation": "DivideValue"})");
  // Here the dividend is the moving value between 0 and 1 rather than the variable's start value,
  // and the result is the same.
  EXPECT_EQ(Run(2, done).back()[0], kLargest);
}

TEST_F(VariableAnimationActionsTest, LoopingAnimateFloatSendsItsEventEveryUpdateFromTheEnd) {
  // This fixture's SetUp does not install the test actions, and the recorder in the machine below
  // is one of them.
  InstallKitModulesWithTestActions();
  // The record is reached through the class and not through an instance, so entries left from
  // before are cleared first.
  RecordEvents::Recorded().clear();
  // TICK has no transition, so sending it does not leave the state and the action can send it
  // again on the next update.
  LoadMachine(R"({"Name": "M", "StartState": "Run", "Events": ["TICK"],
    "Variables": {"FloatVariables": [{"Name": "v"}]},
    "States": [{"Name": "Run", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
      {"$type": "Ludomat.Actions.AnimateFloat", "curve": )" + kRamp4Loop +
              R"(, "floatVariable": {"$var": "v"}, "finishEvent": "TICK"}]}]})");
  const int first = engine::Time::frameCount();
  Frames(6);
  std::vector<int> ticks;
  // Frame numbers are turned into a count from 1: an event in the frame numbered "first" becomes
  // 1.
  for (const auto& e : RecordEvents::Recorded())
    if (e.event == "TICK") ticks.push_back(e.frame - first + 1);
  // This action spends no update on a delay, so the fourth update reaches 1 s and sends the first
  // event, and the fifth and sixth send it again.
  EXPECT_EQ(ticks, (std::vector<int>{4, 5, 6}));
  // Six updates make 1.5 s, which wraps to 0.5 s on the looping ramp and gives 2. The value keeps
  // cycling while the events go out.
  EXPECT_NEAR(MachineOf("Object").GetFsmFloat("v")->Value, 2.0f, 1e-5f);
}

TEST_F(VariableAnimationActionsTest, RealTimeRunsAtTimeScaleZero) {
  // At scale zero the scaled clock stands still, so the animation can only get to its end by the
  // real-time clock.
  engine::Time::setTimeScale(0.0f);
  Load("Float", "-1",
       R"({"$type": "Ludomat.Actions.EaseFloat", "fromValue": 0, "toValue": 10, "floatVariable": {"$var": "v"},
           "realTime": true, "finishEvent": "DONE"})");
  int done = 0;
  Run(10, done);
  // The test asks only that the finish comes within the ten frames, not in which of them.
  EXPECT_GT(done, 0);
  // An exact comparison works because the end value itself is written at the finish, not a sum of
  // steps.
  EXPECT_EQ(MachineOf("Object").GetFsmFloat("v")->Value, 10.0f);

  Restart();
  engine::Time::setCaptureFramerate(4);
  // Both the frame rate and the time scale are set again after the restart, so that the second
  // action meets the same conditions.
  engine::Time::setTimeScale(0.0f);
  Load("Float", "-1",
       R"({"$type": "Ludomat.Actions.CurveFloat", "floatVariable": {"$var": "v"}, "fromValue": 0, "toValue": 10,
           "curve": )" + kZero + R"(, "realTime": true, "finishEvent": "DONE"})");
  Run(10, done);
  // Run cleared the earlier result, so a positive number here belongs to the curve action.
  EXPECT_GT(done, 0);
}

}  // namespace
}  // namespace ludomat::testing
