// The Vector2 and Vector3 actions in running machines, as one table of cases: operators
// with their defaults, the per-axis overrides, normalisation, clamps, lerps, filters with a
// steady input, interpolation and move-towards finish events, weighted picks and rotations.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player/Time.h"
#include "tests/actions/core/ActionCaseTable.h"

namespace ludomat::testing {
namespace {

// Time in these tests is counted in frames, so each expected value rests on a known frame length.
// With the rate set below, a rate of 4 per second moves a value by 4 × 0.25 = 1 each time its
// action runs, and one second of interpolation takes four frames.
class VectorActionsTest : public ActionCaseTest {
 protected:
  void SetUp() override {
    ActionCaseTest::SetUp();
    // Set after the base fixture's own set-up, so nothing done there can replace it. A quarter is
    // exact in binary floating point, so summing frames gives exactly 0.5 or 1 with no rounding
    // drift. Another rate would change the per-second, filter-free timing and finish expectations
    // of both tables, not just one case.
    engine::Time::setCaptureFramerate(4);  // 0.25 s a frame
  }
};

// 2D vectors a (1, 2) and b (3, -4), 3D vectors c (1, 2, 3) and d (4, 5, 6), float r.
const std::string kVars = R"({"Vector2Variables": [{"Name": "a", "Value": [1, 2]}, {"Name": "b", "Value": [3, -4]}],
  "Vector3Variables": [{"Name": "c", "Value": [1, 2, 3]}, {"Name": "d", "Value": [4, 5, 6]}],
  "FloatVariables": [{"Name": "r", "Value": -99}]})";

// Builds the JSON object of one action. `type` is the name without its namespace prefix, and
// `fields` must hold at least one member, because a comma is written before it and an empty string
// would leave that comma dangling. Cases with several actions join the results with "," and so fix
// the order in which the actions stand in the state, which matters wherever one action writes a
// variable that the next one reads.
std::string Act(const char* type, const std::string& fields) {
  // The raw literal stops inside the open quote of the "$type" value, and the escaped quote after
  // `type` closes it. The std::string wrapper is needed because two plain character pointers
  // cannot be added.
  return std::string(R"({"$type": "Ludomat.Actions.)") + type + "\", " + fields + "}";
}

// Cases whose result is settled by a single run of each action, plus the per-second ones that show
// how often an action runs. Each case starts again from the values in kVars: the first stores (4,
// -2) in a, yet the dot product case still reads a as (1, 2) and gets 1×3 + 2×(-4) = -5. The start
// value -99 of r is one that no case computes, so finding it afterwards proves that nothing was
// stored.
TEST_F(VectorActionsTest, OneShotWork) {
  // An action that repeats runs on entry and again at each update, so n frames give n + 1 runs.
  // Vector2Add adds 4 × 0.25 = 1 per run, and three frames take a.x from 1 to 5; Vector2PerSecond
  // scales twice in one frame, 1 × 0.25 × 0.25 = 0.0625. In chained cases the order counts: c.z
  // goes 3, 6, -6, -12, -11, and r ends as 4 because the component read overwrites the length 5.
  // Weights with a single non-zero entry make the random picks predictable.
  RunCases({
      {"Vector2Operator adds by default", kVars,
       Act("Vector2Operator", R"("firstVector": {"$var": "a"}, "secondVector": {"$var": "b"}, "storedVectorResult": {"$var": "a"})"),
       1, {{"a.x", 4}, {"a.y", -2}}, {}, {}, true},
      {"Vector3Operator adds by default (operation 6)", kVars,
       Act("Vector3Operator", R"("firstVector": {"$var": "c"}, "secondVector": {"$var": "d"}, "storedVectorResult": {"$var": "c"})"),
       1, {{"c.x", 5}, {"c.y", 7}, {"c.z", 9}}},
      {"Vector2 dot product goes to the float result only", kVars,
       Act("Vector2Operator", R"("firstVector": {"$var": "a"}, "secondVector": {"$var": "b"}, "operation": "DotProduct",
            "storedVectorResult": {"$var": "a"}, "storedFloatResult": {"$var": "r"})"),
       1, {{"r", -5}, {"a.x", 1}, {"a.y", 2}}},
      {"Vector2 angle", kVars,
       Act("Vector2Operator", R"("firstVector": [1, 0], "secondVector": [0, 3], "operation": 2, "storedFloatResult": {"$var": "r"})"),
       1, {{"r", 90}}},
      {"Vector2 divide", kVars,
       Act("Vector2Operator", R"("firstVector": {"$var": "b"}, "secondVector": {"$var": "a"}, "operation": 6,
            "storedVectorResult": {"$var": "a"})"),
       1, {{"a.x", 3}, {"a.y", -2}}},
      {"Vector3 cross", kVars,
       Act("Vector3Operator", R"("firstVector": [1, 0, 0], "secondVector": [0, 1, 0], "operation": "Cross",
            "storedVectorResult": {"$var": "c"})"),
       1, {{"c.x", 0}, {"c.y", 0}, {"c.z", 1}}},
      {"Vector3 project", kVars,
       Act("Vector3Operator", R"("firstVector": [2, 3, 0], "secondVector": [0, 5, 0], "operation": 4, "storedVectorResult": {"$var": "c"})"),
       1, {{"c.x", 0}, {"c.y", 3}, {"c.z", 0}}},
      {"Vector3 reflect", kVars,
       Act("Vector3Operator", R"("firstVector": [1, -1, 0], "secondVector": [0, 1, 0], "operation": 5, "storedVectorResult": {"$var": "c"})"),
       1, {{"c.x", 1}, {"c.y", 1}, {"c.z", 0}}},
      {"Vector3 distance and maximum", kVars,
       Act("Vector3Operator", R"("firstVector": [0, 0, 0], "secondVector": [0, 3, 4], "operation": 2, "storedFloatResult": {"$var": "r"})") +
           "," + Act("Vector3Operator", R"("firstVector": [1, 9, 3], "secondVector": [4, 5, 6], "operation": 11, "storedVectorResult": {"$var": "c"})"),
       1, {{"r", 5}, {"c.x", 4}, {"c.y", 9}, {"c.z", 6}}},
      {"an unknown operation stores nothing", kVars,
       Act("Vector3Operator", R"("firstVector": [1, 1, 1], "secondVector": [1, 1, 1], "operation": 40,
            "storedVectorResult": {"$var": "c"}, "storedFloatResult": {"$var": "r"})"),
       1, {{"r", -99}, {"c.x", 1}}},
      {"SetVector2XY with only y given changes only y", kVars,
       Act("SetVector2XY", R"("vector2Variable": {"$var": "a"}, "vectorValue": {"$none": true}, "y": 5)"), 1,
       {{"a.x", 1}, {"a.y", 5}}},
      {"SetVector3XYZ from a value with z replaced", kVars,
       Act("SetVector3XYZ", R"("vector3Variable": {"$var": "c"}, "vectorValue": [7, 8, 9], "z": 0)"), 1,
       {{"c.x", 7}, {"c.y", 8}, {"c.z", 0}}},
      {"lengths and components", kVars,
       Act("GetVector2Length", R"("vector": {"$var": "b"}, "storedLength": {"$var": "r"})") + "," +
           Act("GetVector3XYZ", R"("vector": {"$var": "d"}, "storedX": {"$var": "r"})"),
       1, {{"r", 4}}},
      {"GetVectorLength", kVars, Act("GetVectorLength", R"("vector": [0, 3, 4], "storedLength": {"$var": "r"})"), 1, {{"r", 5}},
       {}, {}, true},
      {"normalize, and a tiny vector becomes zero", kVars,
       Act("Vector2Normalize", R"("vector2Variable": {"$var": "b"})") + "," +
           Act("SetVector3Value", R"("vector3Variable": {"$var": "c"}, "value": [0.000001, 0, 0])") + "," +
           Act("Vector3Normalize", R"("vector3Variable": {"$var": "c"})"),
       1, {{"b.x", 0.6}, {"b.y", -0.8}, {"c.x", 0}}},
      {"clamp magnitude", kVars, Act("Vector2ClampMagnitude", R"("vector2Variable": {"$var": "b"}, "maxLength": 2.5)"), 1,
       {{"b.x", 1.5}, {"b.y", -2}}},
      {"multiply, invert, subtract, add xyz", kVars,
       Act("Vector3MultiplyByFloat", R"("vector3Variable": {"$var": "c"}, "factor": 2)") + "," +
           Act("Vector3Invert", R"("vector3Variable": {"$var": "c"})") + "," +
           Act("Vector3Subtract", R"("vector3Variable": {"$var": "c"}, "subtractVector": {"$var": "d"})") + "," +
           Act("Vector3AddXYZ", R"("vector3Variable": {"$var": "c"}, "addZ": 1)"),
       1, {{"c.x", -6}, {"c.y", -9}, {"c.z", -11}}},
      {"lerp clamps its amount", kVars,
       Act("Vector2Lerp", R"("from": [0, 0], "to": [10, 20], "amount": 1.5, "storedResult": {"$var": "a"}, "everyFrame": false)"),
       1, {{"a.x", 10}, {"a.y", 20}}},
      {"Vector3PerSecond with its defaults scales once and finishes", kVars,
       Act("Vector3PerSecond", R"("vector3Variable": {"$var": "c"})"), 3, {{"c.x", 0.25}}, {}, {}, true},
      {"Vector2PerSecond with its defaults keeps scaling", kVars,
       Act("Vector2PerSecond", R"("vector2Variable": {"$var": "a"})"), 1, {{"a.x", 0.0625}}, {}, {}, false},
      {"add per second every frame", kVars,
       Act("Vector2Add", R"("vector2Variable": {"$var": "a"}, "addVector": [4, 0], "everyFrame": true, "perSecond": true)"),
       3, {{"a.x", 5}, {"a.y", 2}}},
      {"a weighted pick of the third vector", kVars,
       Act("SelectRandomVector2", R"("vectors": [[1, 1], [2, 2], [3, 3]], "weights": [0, 0, 1], "storedVector": {"$var": "a"})"),
       1, {{"a.x", 3}}},
      {"all weights 0 pick nothing", kVars,
       Act("SelectRandomVector3", R"("vectors": [[1, 1, 1]], "weights": [0], "storedVector": {"$var": "c"})"), 1,
       {{"c.x", 1}, {"c.y", 2}}, {}, {}, true},
      {"a weight past the vector list picks nothing", kVars,
       Act("SelectRandomVector2", R"("vectors": [[9, 9]], "weights": [0, 1], "storedVector": {"$var": "a"})"), 1,
       {{"a.x", 1}}},
  });
}

// Cases that depend on the number of updates, so the frame count is part of what each one checks.
// The same action is often run twice with different counts, once stopped on the way with no event
// and once past its end with the event sent. In the filter cases the setter must stand before the
// filter and repeat every frame: the filter writes its output into the variable it reads, and
// without the setter it would filter its own result instead of a steady 10.
TEST_F(VectorActionsTest, OverTime) {
  // The high pass values 0, 9 and 0.9 fit output = 10 - (0.1 × 10 + 0.9 × previous output),
  // starting from a previous output of 10. Interpolation is halfway after two frames, where the
  // eased mode also gives 5. Moving from y = 2 by 2.5 a frame gives 7 after two steps and 12 after
  // four. With a maximum speed of 0 the vector stays at y = 2, so NEAR comes from the distance of
  // 0.5 alone. Turning 90 degrees a second covers 45 degrees in two frames, hence 0.7071068 on
  // both axes.
  RunCases({
      // With the input held at c by the action before it, the low pass gives c.
      {"low pass of a steady input", kVars,
       Act("SetVector3Value", R"("vector3Variable": {"$var": "c"}, "value": [10, 0, 0], "everyFrame": true)") + "," +
           Act("Vector3LowPassFilter", R"("vector3Variable": {"$var": "c"})"),
       3, {{"c.x", 10}}, {}, {}, false},
      {"high pass of a steady input, first update", kVars,
       Act("SetVector2Value", R"("vector2Variable": {"$var": "a"}, "value": [10, 0], "everyFrame": true)") + "," +
           Act("Vector2HighPassFilter", R"("vector2Variable": {"$var": "a"})"),
       1, {{"a.x", 0}}},
      {"high pass, second update", kVars,
       Act("SetVector2Value", R"("vector2Variable": {"$var": "a"}, "value": [10, 0], "everyFrame": true)") + "," +
           Act("Vector2HighPassFilter", R"("vector2Variable": {"$var": "a"})"),
       2, {{"a.x", 9}}},
      {"high pass, third update", kVars,
       Act("SetVector2Value", R"("vector2Variable": {"$var": "a"}, "value": [10, 0], "everyFrame": true)") + "," +
           Act("Vector2HighPassFilter", R"("vector2Variable": {"$var": "a"})"),
       3, {{"a.x", 0.9}}},
      {"interpolate, ease in and out, before the end", kVars,
       Act("Vector3Interpolate", R"("mode": 1, "from": [0, 0, 0], "to": [10, 0, 0], "storedResult": {"$var": "c"}, "finishEvent": "FIN")"),
       2, {{"c.x", 5}}, {}, {}, false},
      {"interpolate finishes when the time reaches 1 s", kVars,
       Act("Vector3Interpolate", R"("mode": 1, "from": [0, 0, 0], "to": [10, 0, 0], "storedResult": {"$var": "c"}, "finishEvent": "FIN")"),
       5, {{"c.x", 10}}, {}, {"FIN"}, true},
      {"interpolate linear finishes likewise", kVars,
       Act("Vector2Interpolate", R"("from": [0, 0], "to": [0, 8], "storedResult": {"$var": "a"}, "finishEvent": "FIN")"), 4,
       {{"a.y", 8}}, {}, {"FIN"}, true},
      {"move towards, a step of 2.5 a frame", kVars,
       Act("Vector2MoveTowards", R"("source": {"$var": "a"}, "target": [1, 12], "finishEvent": "NEAR")"), 2,
       {{"a.x", 1}, {"a.y", 7}}, {}, {}, false},
      {"move towards arrives and finishes within the finish distance", kVars,
       Act("Vector2MoveTowards", R"("source": {"$var": "a"}, "target": [1, 12], "finishEvent": "NEAR")"), 5,
       {{"a.y", 12}}, {}, {"NEAR"}, true},
      {"a target already within the finish distance finishes at the first update", kVars,
       Act("Vector2MoveTowards", R"("source": {"$var": "a"}, "target": [1, 2.5], "maximumSpeed": 0, "finishEvent": "NEAR")"), 1,
       {{"a.y", 2}}, {}, {"NEAR"}, true},
      {"rotate a 2D direction a quarter turn in a frame", kVars,
       Act("SetVector2Value", R"("vector2Variable": {"$var": "b"}, "value": [5, 0])") + "," +
           Act("Vector2RotateTowards", R"("currentDirection": {"$var": "b"}, "targetDirection": [0, 5])"), 1,
       {{"b.x", 0}, {"b.y", 5}}, {}, {}, false},
      {"rotate a 3D direction 90 degrees a second", kVars,
       Act("SetVector3Value", R"("vector3Variable": {"$var": "c"}, "value": [1, 0, 0])") + "," +
           Act("Vector3RotateTowards", R"("currentDirection": {"$var": "c"}, "targetDirection": [0, 0, 1], "rotationSpeed": 90)"),
       2, {{"c.x", 0.7071068}, {"c.z", 0.7071068}}},
  });
}

}  // namespace
}  // namespace ludomat::testing
