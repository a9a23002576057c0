// The ease curves over their table of values, the angle interpolation and the punch curve.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tween/KinetraEasing.h"

namespace ludomat::tween {
namespace {

// Marks a result that is not a number, as for the circular ease-in at 1.5, where the root is taken
// of 1 - 2.25.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Ties a kind to the function it must select and to four results. The quadratic ease-in gives 1 +
// 2 * 0.25 = 1.5 at t = 0.5 and 1 + 2 * 2.25 = 5.5 at t = 1.5. That last column shows what happens
// past the end: many curves run on, while linear and spring stay at 3.
struct CurveCase {
  EaseKind kind;
  KinetraEasingDelegate curve;
  // From 1 to 3 at t = 0, 0.5, 1 and 1.5.
  float at[4];
};

// Expected values computed from the curves' formulas in double precision.
const CurveCase kCurves[] = {
      {EaseKind::EaseInQuad, KinetraEaseInQuad, {1.0f, 1.5f, 3.0f, 5.5f}},
      {EaseKind::EaseOutQuad, KinetraEaseOutQuad, {1.0f, 2.5f, 3.0f, 2.5f}},
      {EaseKind::EaseInOutQuad, KinetraEaseInOutQuad, {1.0f, 2.0f, 3.0f, 2.0f}},
      {EaseKind::EaseInCubic, KinetraEaseInCubic, {1.0f, 1.25f, 3.0f, 7.75f}},
      {EaseKind::EaseOutCubic, KinetraEaseOutCubic, {1.0f, 2.75f, 3.0f, 3.25f}},
      {EaseKind::EaseInOutCubic, KinetraEaseInOutCubic, {1.0f, 2.0f, 3.0f, 4.0f}},
      {EaseKind::EaseInQuart, KinetraEaseInQuart, {1.0f, 1.125f, 3.0f, 11.125f}},
      {EaseKind::EaseOutQuart, KinetraEaseOutQuart, {1.0f, 2.875f, 3.0f, 2.875f}},
      {EaseKind::EaseInOutQuart, KinetraEaseInOutQuart, {1.0f, 2.0f, 3.0f, 2.0f}},
      {EaseKind::EaseInQuint, KinetraEaseInQuint, {1.0f, 1.0625f, 3.0f, 16.1875f}},
      {EaseKind::EaseOutQuint, KinetraEaseOutQuint, {1.0f, 2.9375f, 3.0f, 3.0625f}},
      {EaseKind::EaseInOutQuint, KinetraEaseInOutQuint, {1.0f, 2.0f, 3.0f, 4.0f}},
      {EaseKind::EaseInSine, KinetraEaseInSine, {1.0f, 1.58578647f, 3.00000009f, 4.41421366f}},
      {EaseKind::EaseOutSine, KinetraEaseOutSine, {1.0f, 2.41421359f, 3.0f, 2.41421347f}},
      {EaseKind::EaseInOutSine, KinetraEaseInOutSine, {1.0f, 2.00000004f, 3.0f, 1.99999987f}},
      {EaseKind::EaseInExpo, KinetraEaseInExpo, {1.00195312f, 1.0625f, 3.0f, 65.0f}},
      {EaseKind::EaseOutExpo, KinetraEaseOutExpo, {1.0f, 2.9375f, 2.99804688f, 2.99993896f}},
      {EaseKind::EaseInOutExpo, KinetraEaseInOutExpo, {1.00097656f, 2.0f, 2.99902344f, 2.99999905f}},
      {EaseKind::EaseInCirc, KinetraEaseInCirc, {1.0f, 1.26794919f, 3.0f, kNaN}},
      {EaseKind::EaseOutCirc, KinetraEaseOutCirc, {1.0f, 2.73205081f, 3.0f, 2.73205081f}},
      {EaseKind::EaseInOutCirc, KinetraEaseInOutCirc, {1.0f, 2.0f, 3.0f, 2.0f}},
      {EaseKind::Linear, KinetraEaseLinear, {1.0f, 2.0f, 3.0f, 3.0f}},
      {EaseKind::Spring, KinetraEaseSpring, {1.0f, 3.10203161f, 3.0f, 3.0f}},
      {EaseKind::EaseInBounce, KinetraEaseInBounce, {0.999999978f, 1.46874998f, 3.0f, -0.78125f}},
      {EaseKind::EaseOutBounce, KinetraEaseOutBounce, {1.0f, 2.53125002f, 3.00000002f, 7.46875027f}},
      {EaseKind::EaseInOutBounce, KinetraEaseInOutBounce, {0.999999989f, 2.0f, 3.00000001f, 11.2500003f}},
      {EaseKind::EaseInBack, KinetraEaseInBack, {1.0f, 0.824604988f, 3.0f, 11.5785551f}},
      {EaseKind::EaseOutBack, KinetraEaseOutBack, {1.0f, 3.17539501f, 3.0f, 4.52618504f}},
      {EaseKind::EaseInOutBack, KinetraEaseInOutBack, {1.0f, 2.0f, 3.0f, 9.18981886f}},
      {EaseKind::EaseInElastic, KinetraEaseInElastic, {1.0f, 0.968749996f, 3.0f, -31.0000093f}},
      {EaseKind::EaseOutElastic, KinetraEaseOutElastic, {1.0f, 3.03125001f, 3.0f, 2.99993896f}},
      {EaseKind::EaseInOutElastic, KinetraEaseInOutElastic, {1.0f, 2.0f, 3.0f, 3.00000048f}},
};

TEST(KinetraEasingTest, EveryKindSelectsItsCurveWithItsValues) {
  // Catches a row lost from the table; a new kind with a curve needs a row and a higher number
  // here.
  ASSERT_EQ(std::size(kCurves), 32u);
  const float ts[] = {0.0f, 0.5f, 1.0f, 1.5f};
  for (const CurveCase& c : kCurves) {
    // Failures inside the loop would otherwise not say which kind they belong to.
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Compares function pointers, so the lookup has to return the very same function, not one with
    // equal results.
    EXPECT_EQ(KinetraEasingFor(c.kind), c.curve);
    for (int i = 0; i < 4; ++i) {
      const float got = c.curve(1.0f, 3.0f, ts[i]);
      // NaN compares unequal to everything, itself included, so it needs its own check and must
      // skip the comparison below.
      if (std::isnan(c.at[i])) {
        EXPECT_TRUE(std::isnan(got)) << "t " << ts[i];
        continue;
      }
      // The tolerance is absolute up to 1 and relative above it: for the expected 65 of the
      // exponential ease-in it is 4e-6 * 65 = 0.00026, since float error grows with the value.
      EXPECT_NEAR(got, c.at[i], 4e-6f * std::fmax(1.0f, std::fabs(c.at[i]))) << "t " << ts[i];
    }
  }
}

TEST(KinetraEasingTest, EndsAreExactButTheExponentialCurvesMissThem) {
  for (const CurveCase& c : kCurves) {
    // These three miss an end by 2^-10 or 2^-11, far more than the 1e-7 allowed below, and get
    // their own exact checks at the end.
    const bool expo = c.kind == EaseKind::EaseInExpo || c.kind == EaseKind::EaseOutExpo || c.kind == EaseKind::EaseInOutExpo;
    if (expo) continue;
    EXPECT_NEAR(c.curve(0.0f, 1.0f, 0.0f), 0.0f, 1e-7f) << static_cast<int>(c.kind);
    EXPECT_NEAR(c.curve(0.0f, 1.0f, 1.0f), 1.0f, 1e-7f) << static_cast<int>(c.kind);
  }
  // The elastic curves by their special cases, exactly.
  EXPECT_EQ(KinetraEaseInElastic(2.0f, 5.0f, 1.0f), 5.0f);
  EXPECT_EQ(KinetraEaseOutElastic(2.0f, 5.0f, 0.0f), 2.0f);
  EXPECT_EQ(KinetraEaseInOutElastic(2.0f, 5.0f, 1.0f), 5.0f);
  // 2^(10 * (0 - 1)) = 2^-10 = 0.0009765625. The ease-out falls short of 1 by the same amount, and
  // the in-out form starts at half of it, 2^-11.
  EXPECT_EQ(KinetraEaseInExpo(0.0f, 1.0f, 0.0f), 0.0009765625f);
  EXPECT_EQ(KinetraEaseOutExpo(0.0f, 1.0f, 1.0f), 0.9990234375f);
  EXPECT_EQ(KinetraEaseInOutExpo(0.0f, 1.0f, 0.0f), 0.00048828125f);
}

TEST(KinetraEasingTest, BounceBranchesAndKindsWithoutACurve) {
  // At 1/2.75 the second branch: 7.5625 (t - 1.5/2.75)^2 + 0.75.
  const float t = 0.36363637f;
  // 0.54545456 is 1.5/2.75, the centre of the second parabola. Here u is about -0.1818, so the
  // result is 0.25 + 0.75 = 1, the value at which the first branch ends as well.
  const float u = t - 0.54545456f;
  EXPECT_FLOAT_EQ(KinetraEaseOutBounce(0.0f, 1.0f, t), 7.5625f * u * u + 0.75f);
  // Just below 2.5/2.75 the third branch.
  const float t3 = std::nextafter(0.9090909f, 0.0f);
  const float u3 = t3 - 0.8181818f;
  EXPECT_FLOAT_EQ(KinetraEaseOutBounce(0.0f, 1.0f, t3), 7.5625f * u3 * u3 + 0.9375f);
  // Callers must expect null: the punch kind has no start-to-end curve, and a number outside the
  // enum is answered in the same way.
  EXPECT_EQ(KinetraEasingFor(EaseKind::Punch), nullptr);
  EXPECT_EQ(KinetraEasingFor(static_cast<EaseKind>(-1)), nullptr);
}

// When the ends lie more than 180 degrees apart the end is shifted by a full turn: 350 to 10 runs
// towards 370 and is at 360 halfway. Results are not wrapped back, hence -10 and 370 at value 1.
// Exactly 180 is not shifted.
TEST(KinetraEasingTest, AngleLerpTakesTheShorterArc) {
  struct {
    float start, end, value, expected;
  } cases[] = {
      {350.0f, 10.0f, 0.5f, 360.0f}, {10.0f, 350.0f, 0.5f, 0.0f},  {0.0f, 180.0f, 0.5f, 90.0f},
      {10.0f, 350.0f, 1.0f, -10.0f}, {350.0f, 10.0f, 1.0f, 370.0f}, {20.0f, 40.0f, 0.25f, 25.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(KinetraEaseAngleLerp(c.start, c.end, c.value), c.expected) << c.start << " -> " << c.end;
}

TEST(KinetraEasingTest, PunchCurveRestsAtBothEnds) {
  EXPECT_EQ(KinetraPunchCurve(1.0f, 0.0f), 0.0f);
  // The formula alone would leave 2^-10 * sin(2 pi / 0.3), about 0.00085, so an exact zero needs a
  // special case at the end.
  EXPECT_EQ(KinetraPunchCurve(1.0f, 1.0f), 0.0f);
  // 2^-1 sin(0.1 * 2 pi / 0.3)
  EXPECT_NEAR(KinetraPunchCurve(1.0f, 0.1f), 0.4330127f, 1e-6f);
  // The amplitude scales the curve, sign included: -2 * 0.4330127. The tolerance doubles with it.
  EXPECT_NEAR(KinetraPunchCurve(-2.0f, 0.1f), -0.8660254f, 2e-6f);
}

}  // namespace
}  // namespace ludomat::tween
