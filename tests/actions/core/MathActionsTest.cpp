// The math and trigonometry actions in running machines, as one table of cases: the
// operators with their edge values, clamps and rounding, the per-second and every-frame
// rules, the interpolation frame by frame with its one finish, and the angle conversions.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "engine/math/Random.h"
#include "engine/player/Time.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Runs math actions inside a real machine by turning small pieces of JSON into a scene, letting
// some frames pass and reading the machine's variables back. Helper functions write the variable
// block and the common actions, and the table tests hand rows of these to RunCases together with
// the frame count and the expected values. Results land in variables apart from the inputs where
// the action allows it, so an untouched result can be told from a written one. The tests for the
// sign of zero and for random values load their cases by hand, because a single expected number
// can't express what they check.
class MathActionsTest : public ActionCaseTest {
 protected:
  // The random test also calls this by hand between its rounds, so whatever a round depends on has
  // to be set here and not once per test.
  void SetUp() override {
    ActionCaseTest::SetUp();
    // A fixed step makes the timed results independent of the real clock. A quarter is exact in
    // binary, so four steps add up to exactly 1, which the interpolation cases rely on.
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
  }
};

// Float variables f and r, int variables i and ri, bools b and rb.
std::string Vars(float f, int i = 0, bool b = false) {
  // The results r and ri start at -99, a value no row expects from a calculation, so a row that
  // expects -99 proves that the action wrote nothing. The number f is written with six decimals,
  // so 2.5 becomes 2.500000 and finer digits are lost; it must be finite to remain valid JSON.
  return R"({"FloatVariables": [{"Name": "f", "Value": )" + std::to_string(f) + R"(}, {"Name": "r", "Value": -99}],
             "IntVariables": [{"Name": "i", "Value": )" + std::to_string(i) + R"(}, {"Name": "ri", "Value": -99}],
             "BoolVariables": [{"Name": "b", "Value": )" + (b ? "true" : "false") + R"(}, {"Name": "rb"}]})";
}

// The operator goes into the JSON as it stands, so a name must bring its own quotes, as in
// "\"Divide\"", while a number such as "3" goes bare. The rows use both spellings on purpose,
// since the action accepts either.
std::string IntOp(int a, int b, const char* op) {
  // The operands are literals and only the result is a variable, so i keeps its start value and ri
  // alone shows the outcome.
  return R"({"$type": "Ludomat.Actions.IntOperator", "firstInt": )" + std::to_string(a) + R"(, "secondInt": )" +
         std::to_string(b) + R"(, "operation": )" + op + R"(, "result": {"$var": "ri"}})";
}
// Works like IntOp but stores into r. Two of these strings joined by a comma form two actions of
// the same state, which run in order, so r then holds the result of the second.
std::string FloatOp(float a, float b, const char* op) {
  return R"({"$type": "Ludomat.Actions.FloatOperator", "firstFloat": )" + std::to_string(a) + R"(, "secondFloat": )" +
         std::to_string(b) + R"(, "operation": )" + op + R"(, "result": {"$var": "r"}})";
}
std::string BoolOp(bool a, bool b, const char* op) {
  // The std::string around the first literal is needed because the next operand is a plain char
  // pointer, and two pointers can't be added. The integer and float builders get by without it
  // because std::to_string already returns a string.
  return std::string(R"({"$type": "Ludomat.Actions.BoolOperator", "firstBool": )") + (a ? "true" : "false") +
         R"(, "secondBool": )" + (b ? "true" : "false") + R"(, "operation": )" + op + R"(, "result": {"$var": "rb"}})";
}
// The limits are crossed deliberately to reveal the order of the tests. An f of 3 is below 5,
// becomes 5 and is not then compared with the maximum; an f of 5 is not below the minimum, so it
// goes on to the second test and becomes 1.
std::string Clamp() {
  return R"({"$type": "Ludomat.Actions.FloatClamp", "floatVariable": {"$var": "f"}, "minimum": 5, "maximum": 1})";
}

TEST_F(MathActionsTest, Operators) {
  // Dividing 1 by 0 follows floating-point rules and stores infinity, unlike the integer division
  // by zero, which leaves its result at -99.
  const double inf = INFINITY;
  // A row gives a name, the variables, the actions, the number of frames and the expected values;
  // longer rows end with the expected events and whether the actions have finished. Entering the
  // state already runs an action once before the first update, so an every-frame action runs one
  // time more than the frame count: the integer add starts at 1 and over 3 frames adds 2 four
  // times, giving 9. When two such actions share a state, the later one sees what the earlier one
  // wrote in the same pass, which is why the copied value is 3 after 2 frames.
  RunCases({
      {"int divide truncates toward zero", Vars(0), IntOp(7, -2, "\"Divide\""), 1, {{"ri", -3}}, {}, {}, true},
      {"int divide, negative first", Vars(0), IntOp(-7, 2, "3"), 1, {{"ri", -3}}},
      {"int add wraps", Vars(0), IntOp(2147483647, 1, "0"), 1, {{"ri", -2147483648.0}}},
      {"int multiply wraps", Vars(0), IntOp(65536, 65536, "2"), 1, {{"ri", 0}}},
      {"int divide by zero writes nothing", Vars(0), IntOp(7, 0, "3"), 1, {{"ri", -99}}},
      {"int minimum", Vars(0), IntOp(4, -4, "\"Min\""), 1, {{"ri", -4}}},
      {"int maximum", Vars(0), IntOp(4, -4, "\"Max\""), 1, {{"ri", 4}}},
      {"an unknown operation writes nothing", Vars(0), IntOp(4, 4, "9"), 1, {{"ri", -99}}},
      {"float subtract", Vars(0), FloatOp(1.5f, 4, "1"), 1, {{"r", -2.5}}},
      {"float multiply", Vars(0), FloatOp(1.5f, 4, "2"), 1, {{"r", 6}}},
      {"float divide by zero is infinite", Vars(0), FloatOp(1, 0, "3"), 1, {{"r", inf}}},
      {"float minimum and maximum", Vars(0), FloatOp(1, 2, "4") + "," + FloatOp(1, 2, "5"), 1, {{"r", 2}}},
      {"bool and", Vars(0), BoolOp(true, false, "\"And\""), 1, {{"rb", 0}}},
      {"bool not-and", Vars(0), BoolOp(true, false, "1"), 1, {{"rb", 1}}},
      {"bool or", Vars(0), BoolOp(true, false, "2"), 1, {{"rb", 1}}},
      {"bool exclusive or of two trues", Vars(0), BoolOp(true, true, "3"), 1, {{"rb", 0}}},
      {"flip", Vars(0, 0, true), R"({"$type": "Ludomat.Actions.BoolFlip", "boolVariable": {"$var": "b"}})", 1, {{"b", 0}}},
      {"set int from -2.7 truncates", Vars(0),
       R"({"$type": "Ludomat.Actions.SetIntFromFloat", "intVariable": {"$var": "ri"}, "floatValue": -2.7})", 1, {{"ri", -2}}},
      {"set int from 2.7 truncates", Vars(0),
       R"({"$type": "Ludomat.Actions.SetIntFromFloat", "intVariable": {"$var": "ri"}, "floatValue": 2.7})", 1, {{"ri", 2}}},
      {"floor of -2.5", Vars(-2.5f),
       R"({"$type": "Ludomat.Actions.FloatFloor", "floatVariable": {"$var": "f"}, "floatResult": {"$var": "r"},
           "intResult": {"$var": "ri"}})", 1, {{"r", -3}, {"ri", -3}}},
      {"floor of 2.5", Vars(2.5f),
       R"({"$type": "Ludomat.Actions.FloatFloor", "floatVariable": {"$var": "f"}, "floatResult": {"$var": "r"},
           "intResult": {"$var": "ri"}})", 1, {{"r", 2}, {"ri", 2}}},
      // The minimum is tested first, so with minimum 5 and maximum 1 nothing stays.
      {"clamp 0 with min 5 max 1", Vars(0), Clamp(), 1, {{"f", 5}}},
      {"clamp 3 with min 5 max 1", Vars(3), Clamp(), 1, {{"f", 5}}},
      {"clamp 5 with min 5 max 1", Vars(5), Clamp(), 1, {{"f", 1}}},
      {"clamp 7 with min 5 max 1", Vars(7), Clamp(), 1, {{"f", 1}}},
      {"int clamp", Vars(0, 12),
       R"({"$type": "Ludomat.Actions.IntClamp", "intVariable": {"$var": "i"}, "minimum": 0, "maximum": 10})", 1, {{"i", 10}}},
      {"abs", Vars(-2.5f), R"({"$type": "Ludomat.Actions.FloatAbs", "floatVariable": {"$var": "f"}})", 1, {{"f", 2.5}}},
      {"add multiple reads the sum once per entry", Vars(1),
       R"({"$type": "Ludomat.Actions.FloatAddMultiple", "floats": [2, 3], "sumVariable": {"$var": "f"}})", 1, {{"f", 6}}},
      {"multiply, divide", Vars(3),
       R"({"$type": "Ludomat.Actions.FloatMultiply", "floatVariable": {"$var": "f"}, "factor": 4},
          {"$type": "Ludomat.Actions.FloatDivide", "floatVariable": {"$var": "f"}, "divisor": 8})", 1, {{"f", 1.5}}},
      {"subtract", Vars(3),
       R"({"$type": "Ludomat.Actions.FloatSubtract", "floatVariable": {"$var": "f"}, "amount": 4})", 1, {{"f", -1}}},
      {"int add every frame", Vars(0, 1),
       R"({"$type": "Ludomat.Actions.IntAdd", "intVariable": {"$var": "i"}, "amount": 2, "everyFrame": true})", 3,
       {{"i", 9}}, {}, {}, false},
      // Entry and then each update of three frames: 4 times, each by 2 x 0.25 s.
      {"add per second every frame", Vars(0),
       R"({"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "f"}, "amount": 2, "everyFrame": true,
           "perSecond": true})", 3, {{"f", 2}}},
      {"set value every frame follows the source", Vars(0),
       R"({"$type": "Ludomat.Actions.FloatAdd", "floatVariable": {"$var": "f"}, "amount": 1, "everyFrame": true},
          {"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "r"}, "floatValue": {"$var": "f"},
           "everyFrame": true})", 2, {{"r", 3}}},
      {"set int and bool", Vars(0),
       R"({"$type": "Ludomat.Actions.SetIntValue", "intVariable": {"$var": "ri"}, "intValue": 5},
          {"$type": "Ludomat.Actions.SetBoolValue", "boolVariable": {"$var": "rb"}, "boolValue": true})", 1,
       {{"ri", 5}, {"rb", 1}}},
      {"sample a curve", Vars(0),
       R"({"$type": "Ludomat.Actions.SampleCurve", "curve": {"curve": {"keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}},
           "sampleAt": 0.25, "result": {"$var": "r"}})", 1, {{"r", 2.5}}},
      {"no curve samples nothing", Vars(0),
       R"({"$type": "Ludomat.Actions.SampleCurve", "curve": {"curve": null}, "sampleAt": 0.25, "result": {"$var": "r"}})", 1,
       {{"r", -99}}},
      {"a result naming no variable writes nothing", Vars(0), R"({"$type": "Ludomat.Actions.FloatOperator", "firstFloat": 1, "secondFloat": 2, "result": {"$none": true}})", 1,
       {{"r", -99}}},
  });
}

TEST_F(MathActionsTest, InterpolateFrameByFrame) {
  // Unlike the every-frame actions, interpolation makes no progress on entry: one frame gives t =
  // 0.25 and r = 2.5. The row with 6 frames runs one frame past the finish, so a repeated event
  // would show up as a second FIN.
  const std::string linear = R"({"$type": "Ludomat.Actions.FloatInterpolate", "from": 0, "to": 10, "time": 1,
                                 "result": {"$var": "r"}, "finishEvent": "FIN"})";
  // 0.25 s a frame: t = 0.25, 0.5, 0.75, 1 (the end value, not yet finished), 1.25 (finish).
  RunCases({
      {"first update", Vars(0), linear, 1, {{"r", 2.5}}, {}, {}, false},
      {"t exactly 1 writes the end and waits", Vars(0), linear, 4, {{"r", 10}}, {}, {}, false},
      {"t above 1 sends the event once and finishes", Vars(0), linear, 6, {{"r", 10}}, {}, {"FIN"}, true},
      {"ease in and out at t = 0.25", Vars(0),
       R"({"$type": "Ludomat.Actions.FloatInterpolate", "mode": "EaseInOut", "from": 0, "to": 10, "time": 1,
           "result": {"$var": "r"}})", 1, {{"r", 1.5625}}},
      {"ease in and out at the middle", Vars(0),
       R"({"$type": "Ludomat.Actions.FloatInterpolate", "mode": 1, "from": 0, "to": 10, "time": 1,
           "result": {"$var": "r"}})", 2, {{"r", 5}}},
      {"time 0 finishes at the first update", Vars(0),
       R"({"$type": "Ludomat.Actions.FloatInterpolate", "from": 0, "to": 10, "time": 0, "result": {"$var": "r"}})", 1,
       {{"r", 10}}, {}, {}, true},
  });
}

// Angles are in degrees unless a row turns that off, for inputs and results alike. An arc sine of
// 2 has no solution and is stored as NaN instead of being skipped. In the row with chosen axes,
// the vector [1, 0, 0] supplies x = 0 from its z and y = 1 from its x, so the angle is 90.
TEST_F(MathActionsTest, Trigonometry) {
  // Takes the action's type without its namespace and the remaining fields as bare JSON without
  // the outer braces, which are added here.
  auto trig = [](const char* type, const std::string& fields) {
    return std::string(R"({"$type": "Ludomat.Actions.)") + type + "\", " + fields + "}";
  };
  // The eased rows elsewhere need several frames, but these actions calculate on entry, so one
  // frame is enough throughout.
  RunCases({
      {"sine of 30 degrees", Vars(0), trig("GetSine", R"("angle": 30, "result": {"$var": "r"})"), 1, {{"r", 0.5}}},
      {"sine of 30 radians", Vars(0), trig("GetSine", R"("angle": 30, "degrees": false, "result": {"$var": "r"})"), 1,
       {{"r", std::sin(30.0)}}},
      {"cosine of 60 degrees", Vars(0), trig("GetCosine", R"("angle": 60, "result": {"$var": "r"})"), 1, {{"r", 0.5}}},
      {"tangent of 45 degrees", Vars(0), trig("GetTan", R"("angle": 45, "result": {"$var": "r"})"), 1, {{"r", 1}}},
      {"arc sine in degrees", Vars(0), trig("GetASine", R"("value": 0.5, "resultAngle": {"$var": "r"})"), 1, {{"r", 30}}},
      {"arc sine outside the domain", Vars(0), trig("GetASine", R"("value": 2, "resultAngle": {"$var": "r"})"), 1,
       {{"r", NAN}}},
      {"arc cosine in radians", Vars(0),
       trig("GetACosine", R"("value": 0, "resultAngle": {"$var": "r"}, "toDegrees": false)"), 1, {{"r", M_PI / 2}}},
      {"arc tangent", Vars(0), trig("GetAtan", R"("value": 1, "resultAngle": {"$var": "r"})"), 1, {{"r", 45}}},
      {"atan2 of (0, 1)", Vars(0), trig("GetAtan2", R"("xValue": 0, "yValue": 1, "resultAngle": {"$var": "r"})"), 1,
       {{"r", 90}}},
      {"atan2 of a 2D vector", Vars(0),
       trig("GetAtan2FromVector2", R"("vector": [-1, 0], "resultAngle": {"$var": "r"})"), 1, {{"r", 180}}},
      {"atan2 of a 3D vector with x from z and y from x", Vars(0),
       trig("GetAtan2FromVector3", R"("vector": [1, 0, 0], "xAxis": 2, "yAxis": "X", "resultAngle": {"$var": "r"})"), 1,
       {{"r", 90}}},
  });
}

// Negative zero compares equal to zero, so an expected value of 0 in a table row would pass with
// or without the sign; only the sign bit tells them apart.
TEST_F(MathActionsTest, AbsClearsTheSignOfNegativeZero) {
  // Both actions belong to one state and run in order, so FloatAbs finds the -0.0 that
  // SetFloatValue has just stored.
  LoadCase({"", Vars(0), R"({"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "f"}, "floatValue": -0.0},
                            {"$type": "Ludomat.Actions.FloatAbs", "floatVariable": {"$var": "f"}})"});
  Frames(1);
  EXPECT_FALSE(std::signbit(MachineOf("Object").GetFsmFloat("f")->Value));
}

TEST_F(MathActionsTest, RandomValuesStayInTheirRange) {
  // The sets gather the distinct values over all rounds, so they can show both that a value never
  // came up and that each permitted one did.
  std::set<int> exclusive, inclusive;
  std::set<bool> bools;
  // Twenty rounds give both outcomes of the two-valued draws room to appear. The seeds are fixed,
  // so a run repeats the same draws instead of passing or failing by chance.
  for (int seed = 0; seed < 20; ++seed) {
    // The seed has to be set before the frame runs, because the actions draw their numbers when
    // the state is entered. All four share one generator, so adding or reordering actions changes
    // what the later ones draw.
    engine::Random::InitState(seed);
    LoadCase({"", Vars(0), R"({"$type": "Ludomat.Actions.RandomInt", "minimum": 0, "maximum": 1, "result": {"$var": "ri"}},
                              {"$type": "Ludomat.Actions.RandomInt", "minimum": 0, "maximum": 1, "inclusiveMaximum": true,
                               "result": {"$var": "i"}},
                              {"$type": "Ludomat.Actions.RandomFloat", "minimum": 2, "maximum": 3, "result": {"$var": "r"}},
                              {"$type": "Ludomat.Actions.RandomBool", "result": {"$var": "rb"}})"});
    Frames(1);
    // The values are read before TearDown, since this reference points into the machine of the
    // current round.
    Fsm& m = MachineOf("Object");
    exclusive.insert(m.GetFsmInt("ri")->Value);
    inclusive.insert(m.GetFsmInt("i")->Value);
    bools.insert(m.GetFsmBool("rb")->Value);
    EXPECT_GE(m.GetFsmFloat("r")->Value, 2.0f);
    EXPECT_LE(m.GetFsmFloat("r")->Value, 3.0f);
    // Ends the round and starts a fresh one, so no variable or finished state carries over. The
    // loop leaves the fixture set up, which matches the TearDown that the test framework calls
    // after the test.
    TearDown();
    SetUp();
  }
  // With minimum 0 and maximum 1 the default leaves the maximum out, so 0 is the only possible
  // result; with inclusiveMaximum both ends must turn up.
  EXPECT_EQ(exclusive, std::set<int>{0});
  EXPECT_EQ(inclusive, (std::set<int>{0, 1}));
  EXPECT_EQ(bools, (std::set<bool>{false, true}));
}

}  // namespace
}  // namespace ludomat::testing
