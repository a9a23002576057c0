// The rotate, look and scale tween actions: the tables they launch (goals from an object
// and a vector, the space, speed instead of time) and what they do to the object.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tween/TweenActionTest.h"
#include "tween/Kinetra.h"

namespace ludomat::testing {
namespace {

using engine::Vector3;
using TweenRotateScaleActionsTest = TweenActionTest;

// The rotation goal is the object's angles plus the vector, and the space decides which angles are
// read. "Turned" has local y 15 under a parent turned by 30, so world space gives 15 + 30 = 45
// and, with the offset, (10, 45, 0), while "Self" gives (10, 15, 0). The "to" form carries the
// space as "islocal", the "by" form as "space", and the look form has neither.
TEST_F(TweenRotateScaleActionsTest, RotateAndLookTables) {
  RunCases({
      {"rotate to angles", Act("TweenRotateTo", R"("vectorRotation": [0, 90, 0])"),
       {{"rotation", "(0.0, 90.0, 0.0)"}, {"islocal", "False"}, {"time", "1"}, {"name", ""}, {"easetype", "linear"}}},
      {"an object's world angles and an offset",
       Act("TweenRotateTo", R"("transformRotation": {"$ref": 7}, "vectorRotation": [10, 0, 0])"),
       {{"rotation", "(10.0, 45.0, 0.0)"}}},
      {"an object's own angles in self space",
       Act("TweenRotateTo", R"("transformRotation": {"$ref": 7}, "vectorRotation": [10, 0, 0], "space": "Self")"),
       {{"rotation", "(10.0, 15.0, 0.0)"}, {"islocal", "True"}}},
      {"a destroyed object counts as none", Act("TweenRotateTo", R"("transformRotation": {"$var": "gone"}, "speed": 30)"),
       {{"rotation", "(0.0, 0.0, 0.0)"}, {"speed", "30"}, {"time", "-"}}},
      {"rotate by turns", Act("TweenRotateBy", R"("vector": [0, 1, 0], "space": "Self", "loopType": "pingPong")"),
       {{"amount", "(0.0, 1.0, 0.0)"}, {"space", "Self"}, {"islocal", "-"}, {"looptype", "pingPong"}}},
      {"rotate add without a vector", Act("TweenRotateAdd", ""), {{"amount", "(0.0, 0.0, 0.0)"}, {"space", "World"}}},
      {"look at an object with an offset", Act("TweenLookTo", R"("transformTarget": {"$ref": 2}, "vectorTarget": [0, 1, 0], "axis": "y")"),
       {{"looktarget", "(5.0, 1.0, 0.0)"}, {"axis", "y"}, {"space", "-"}, {"islocal", "-"}}},
      {"look at a point", Act("TweenLookTo", R"("vectorTarget": [0, 0, 3])"), {{"looktarget", "(0.0, 0.0, 3.0)"}, {"axis", ""}}},
  });
}

// With neither object nor vector the goal is zero, not the present scale. An object's local scale
// and the vector are added, not multiplied: (2, 2, 2) and (1, 0, 0) give (3, 2, 2).
TEST_F(TweenRotateScaleActionsTest, ScaleTables) {
  RunCases({
      {"the defaults shrink to nothing", Act("TweenScaleTo", ""),
       {{"scale", "(0.0, 0.0, 0.0)"}, {"time", "1"}, {"delay", "0"}, {"easetype", "linear"}}},
      {"an object's local scale and an offset", Act("TweenScaleTo", R"("transformScale": {"$ref": 7}, "vectorScale": [1, 0, 0])"),
       {{"scale", "(3.0, 2.0, 2.0)"}}},
      {"by speed", Act("TweenScaleTo", R"("vectorScale": [2, 2, 2], "speed": 2, "delay": 0.5)"),
       {{"speed", "2"}, {"time", "-"}, {"delay", "0.5"}}},
      {"scale add", Act("TweenScaleAdd", R"("vector": [1, 1, 1])"), {{"amount", "(1.0, 1.0, 1.0)"}}},
      {"scale by", Act("TweenScaleBy", R"("vector": [2, 2, 2], "realTime": true)"),
       {{"amount", "(2.0, 2.0, 2.0)"}, {"realtime", "True"}}},
  });
}

// Runs each action to its end and compares the whole pose, so a rotation must also leave the scale
// at 1 and a scaling must leave the angles at 0. The "From" forms end where the mover stood, not
// at the given value.
TEST_F(TweenRotateScaleActionsTest, WhatTheyDoToTheObject) {
  struct Case {
    std::string action;
    Vector3 euler, scale;
    // Keys for the mover's object. The rotate add case starts at y 10, so its end at 10 + 30 = 40
    // differs from a turn to 30.
    std::string extra = {};
  };
  // Each action needs its finish event: DONE is what leads the machine from "Run" to "Done".
  const std::vector<Case> cases = {
      {Act("TweenRotateTo", R"("vectorRotation": [0, 90, 0], "time": 0.3, "finishEvent": "DONE")"), {0, 90, 0}, {1, 1, 1}},
      {Act("TweenRotateAdd", R"("vector": [0, 30, 0], "time": 0.3, "finishEvent": "DONE")"), {0, 40, 0}, {1, 1, 1},
       R"("euler": [0, 10, 0])"},
      // A quarter turn by 0.25 of a full turn.
      {Act("TweenRotateBy", R"("vector": [0, 0.25, 0], "time": 0.3, "finishEvent": "DONE")"), {0, 90, 0}, {1, 1, 1}},
      // Faces the marker at (5, 0, 0): a quarter turn about y.
      {Act("TweenLookTo", R"("transformTarget": {"$ref": 2}, "time": 0.3, "finishEvent": "DONE")"), {0, 90, 0}, {1, 1, 1}},
      // Faces it at once and turns back.
      {Act("TweenLookFrom", R"("transformTarget": {"$ref": 2}, "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {1, 1, 1}},
      {Act("TweenRotateFrom", R"("vectorRotation": [0, 90, 0], "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {1, 1, 1}},
      {Act("TweenScaleTo", R"("vectorScale": [2, 3, 4], "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {2, 3, 4}},
      {Act("TweenScaleFrom", R"("vectorScale": [2, 3, 4], "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {1, 1, 1}},
      {Act("TweenScaleAdd", R"("vector": [1, 0, 0], "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {2, 1, 1}},
      {Act("TweenScaleBy", R"("vector": [3, 2, 1], "time": 0.3, "finishEvent": "DONE")"), {0, 0, 0}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    Fresh();
    RunAction(c.action, c.extra);
    // A tween of 0.3 s takes three frames of 0.1 s; the other three leave room for its start and
    // for the event.
    Frames(6);
    EXPECT_EQ(ActiveState("Mover"), "Done") << c.action;
    ExpectNear(Find("Mover")->transform()->eulerAngles(), c.euler, c.action);
    ExpectNear(Find("Mover")->transform()->localScale(), c.scale, c.action);
  }

  // Look from starts facing the marker.
  Fresh();
  // The look from case above ends at angle 0, which a mover that never turned would also show, so
  // the start is checked here.
  RunAction(Act("TweenLookFrom", R"("transformTarget": {"$ref": 2}, "time": 0.3)"));
  Frames(1);
  // The marker lies along +x from the mover at the origin, hence 90. The tolerance is tight enough
  // that a step of the way back would fail, so only one frame may run before this.
  EXPECT_NEAR(Find("Mover")->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace ludomat::testing
