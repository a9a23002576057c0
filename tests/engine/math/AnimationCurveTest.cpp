/*
 * Checks how an animation curve turns its keys into a value at a given time, and how editing
 * changes the keys. Keys are kept in order of time with no two at the same time; Evaluate
 * interpolates between the two around the time, using their tangents, and the wrap modes decide
 * what happens outside the first and last key.
 */
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  const AnimationCurve one({Keyframe(2, 7, 5, 5)});
  // A single key gives a constant: its tangents of 5 have no effect on either side.
  for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurveTest, HermiteUsesOutAndInTangentsScaledByTheInterval) {
  // Key 0: value 0, leaving with slope 2; key 1 (two seconds later): value 1, arriving with
  // slope -1. Hand-computed basis values at t = 0.25 and t = 0.75 of the segment.
  const AnimationCurve curve({Keyframe(0, 0, 99, 2), Keyframe(2, 1, -1, 99)});
  struct Case {
    float time, value;
  };
  // At time 0.5, t is 0.25: the out tangent adds 0.140625 * 2 * 2 = 0.5625, the end value 0.15625
  // and the in tangent -0.046875 * 2 * -1 = 0.09375, together 0.8125. The 99s are outer tangents
  // and would spoil the sum if used.
  const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.8125f}, {1.5f, 1.3125f}, {2.0f, 1.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;

  // The right segment is chosen among several keys, and the ends hold.
  const AnimationCurve three({Keyframe(3, 0), Keyframe(0, 0), Keyframe(1, 10)});
  // The keys were given out of order; sorted, time 2 is halfway between 1 and 3, and flat tangents
  // give the mean of 10 and 0.
  EXPECT_FLOAT_EQ(three.Evaluate(2), 5.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(1), 10.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(0.5f), 5.0f);

  // An infinite tangent makes a step holding the left key's value.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve stepped({Keyframe(0, 1, 0, inf), Keyframe(1, 2, inf, 0)});
  EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurveTest, FactoriesBuildLinesEasesAndConstants) {
  const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat ends give 3t² - 2t³, so 0.1875 - 0.03125 = 0.15625 at a quarter.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 5, 3).Evaluate(2.2f), 3.0f);
  // Equal start and end times leave no interval for a slope, so the line becomes one key.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
}

TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
  // The numbers have gaps, and Clamp and Once share the value 1, so a switch cannot have a case
  // for both.
  EXPECT_EQ(static_cast<int>(WrapMode::Default), 0);
  EXPECT_EQ(static_cast<int>(WrapMode::Once), 1);
  EXPECT_EQ(WrapMode::Clamp, WrapMode::Once);
  EXPECT_EQ(static_cast<int>(WrapMode::Loop), 2);
  EXPECT_EQ(static_cast<int>(WrapMode::PingPong), 4);
  EXPECT_EQ(static_cast<int>(WrapMode::ClampForever), 8);

  // Value equals time - 1 over 1..3.
  struct Case {
    WrapMode mode;
    float time, value;
  };
  const Case cases[] = {
      {WrapMode::ClampForever, 0.0f, 0.0f}, {WrapMode::ClampForever, 10.0f, 2.0f},
      {WrapMode::Once, -5.0f, 0.0f},        {WrapMode::Default, 4.0f, 2.0f},
      {WrapMode::Loop, 3.5f, 0.5f},         {WrapMode::Loop, 5.0f, 0.0f},
      {WrapMode::Loop, 0.5f, 1.5f},         {WrapMode::Loop, -2.5f, 0.5f},
      {WrapMode::PingPong, 3.5f, 1.5f},     {WrapMode::PingPong, 4.5f, 0.5f},
      {WrapMode::PingPong, 0.5f, 0.5f},     {WrapMode::PingPong, -1.5f, 1.5f},
  };
  // Loop repeats every 2 seconds: time 0.5 is 0.5 before the start and wraps to value 1.5.
  // PingPong repeats every 4: time 4.5 is 3.5 into the cycle, on the way back, which gives 0.5.
  for (const Case& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.setPreWrapMode(c.mode);
    curve.setPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << static_cast<int>(c.mode) << " at " << c.time;
  }
  AnimationCurve mixed = AnimationCurve::Linear(1, 0, 3, 2);
  mixed.setPreWrapMode(WrapMode::Loop);
  EXPECT_NEAR(mixed.Evaluate(0.5f), 1.5f, 1e-5f);
  EXPECT_EQ(mixed.Evaluate(3.5f), 2.0f);  // post stays clamped
}

TEST(AnimationCurveTest, EditingKeysKeepsThemSortedByTime) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 0);
  EXPECT_EQ(curve.AddKey(Keyframe(3, 30)), 1);
  EXPECT_EQ(curve.AddKey(Keyframe(2, 20)), 1);
  EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
  EXPECT_EQ(curve.AddKey(Keyframe(2, 99)), -1);  // time taken
  EXPECT_EQ(curve.length(), 4);
  EXPECT_EQ(curve[2].value, 20.0f);

  // The returned index is the key's place after sorting: moved from time 0 to 5, it goes from
  // first to last.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 3);
  EXPECT_EQ(curve[3], Keyframe(5, 50));
  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, -1)), 0);  // 3 is taken: keeps its time 1
  EXPECT_EQ(curve[0], Keyframe(1, -1));
  EXPECT_EQ(curve.MoveKey(9, Keyframe(7, 7)), -1);

  // Removes time 2 and leaves 1, 3 and 5, so index 3 is now out of range: RemoveKey answers false,
  // while reading it throws.
  EXPECT_TRUE(curve.RemoveKey(1));
  EXPECT_FALSE(curve.RemoveKey(3));
  EXPECT_EQ(curve.length(), 3);
  EXPECT_THROW(static_cast<void>(curve[3]), engine::rt::IndexOutOfRangeException);

  // Added by time and value: tangents smoothed from the neighbours' slopes (5 and -3).
  AnimationCurve smooth({Keyframe(0, 0), Keyframe(2, 2)});
  const int index = smooth.AddKey(1, 5);
  EXPECT_EQ(index, 1);
  // Both tangents are the mean of the two slopes, (5 - 3) / 2 = 1. Below, weight 1 takes the slope
  // from the left alone.
  EXPECT_FLOAT_EQ(smooth[1].inTangent, 1.0f);
  EXPECT_FLOAT_EQ(smooth[1].outTangent, 1.0f);
  smooth.SmoothTangents(1, 1.0f);
  EXPECT_FLOAT_EQ(smooth[1].outTangent, 5.0f);

  curve.setKeys({Keyframe(4, 1), Keyframe(-1, 2)});
  EXPECT_EQ(curve[0].time, -1.0f);
}

}  // namespace
