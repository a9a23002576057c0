/*
 * Exercises the scalar helpers at the inputs where a plain C++ expression would differ: ties, NaN,
 * infinities, integer limits, negative angles and empty lists. Most groups are small tables run
 * through a loop that streams the offending input into the failure message. The damping tests feed
 * a position and a velocity back in frame after frame. One test installs a global delta-time
 * source and must remove it again, since another expectation relies on none being set.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Mathf;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(MathfTest, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in, rounded;
  };
  // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. The values next
  // to 2.5 show that the rule applies to exact halves alone. For -0.5 a negative zero would also
  // pass, as it compares equal to 0.
  const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                        {2.4999f, 2}, {2.5001f, 3}, {-2.5001f, -3}, {1e9f, 1e9f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.rounded) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.rounded)) << c.in;
  }
  // Floor goes down, not towards zero: a plain cast would give 0 here.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
}

TEST(MathfTest, IntConversionsSaturateAndMapNaNToZero) {
  struct Case {
    float in;
    int out;
  };
  // 2147483648 is one above the largest int and must saturate, while 2147483520 is the largest
  // float below it and converts exactly. In-range values are truncated towards zero, so -3.9 gives
  // -3.
  const Case cases[] = {{kNaN, 0},
                        {Mathf::Infinity, kIntMax},
                        {Mathf::NegativeInfinity, kIntMin},
                        {1e20f, kIntMax},
                        {-1e20f, kIntMin},
                        {2147483648.0f, kIntMax},
                        {2147483520.0f, 2147483520},
                        {-2147483648.0f, kIntMin},
                        {-3.9f, -3}};
  for (const Case& c : cases) EXPECT_EQ(Mathf::SaturatingToInt(c.in), c.out) << c.in;
  EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
  EXPECT_EQ(Mathf::FloorToInt(-1e30f), kIntMin);
  EXPECT_EQ(Mathf::CeilToInt(1e30f), kIntMax);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
  struct Case {
    float a, b;
    bool equal;
  };
  // The tolerance grows with the operands: a gap of 0.5 passes at a million, while 0.00001 already
  // fails at 1. Against zero a tiny absolute floor remains, wide enough for 7 epsilons but not for
  // 1e-40.
  const Case cases[] = {{1.0f, 1.0f + 1e-7f, true},     {1.0f, 1.00001f, false},
                        {1e6f, 1e6f + 0.5f, true},       {1e6f, 1e6f + 2.0f, false},
                        {0.0f, 7 * Mathf::Epsilon, true}, {0.0f, 1e-40f, false},
                        {-1.0f, 1.0f, false},            {0.0f, -0.0f, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // Swapping the operands must not change the verdict.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

TEST(MathfTest, RepeatPingPongAndAnglesWrapNegativesUpwards) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // PingPong runs up and back down over twice the length. For t = 4 and length 3, Repeat gives 1,
  // while PingPong is one past the peak and gives 2. For t = -1 the position in the 6-long cycle
  // is 5, which is 1 on the way down.
  const Case cases[] = {{-1, 3, 2, 1}, {7, 3, 1, 1}, {-3, 3, 0, 3}, {4, 3, 1, 2}, {3, 3, 0, 3}, {5.5f, 2.5f, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t;
  }
  struct Angles {
    float current, target, delta;
  };
  // The result lies above -180 and up to 180, so a half turn reads as +180 even when the target is
  // -180. From 10 to 350 the raw 340 wraps to -20.
  const Angles angles[] = {{10, 350, -20}, {350, 10, 20}, {-170, 170, -20}, {0, 180, 180}, {0, -180, 180},
                           {0, 540, 180},  {720, 30, 30}};
  for (const Angles& a : angles) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(a.current, a.target), a.delta);
  // Interpolating along the +20 degree delta gives 350 + 10 = 360; the result is not wrapped back
  // to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
  // A step larger than the remaining 20 degrees returns the target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(MathfTest, ClampLerpAndSignFollowTheEngine) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
  // Equal ends would divide by zero; the expected answer is 0.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
  // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(Mathf::Clamp(5, 1, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 30), -10.0f);
  EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
  // 3t² - 2t³ at 0.25 is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
  // The list type is spelled out because bare empty braces name no element type. An empty list
  // yields 0.
  EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
  EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
  EXPECT_EQ(Mathf::Min({3, -1, 7}), -1);
  // The positive counterpart does not fit in an int, so the value comes back unchanged.
  EXPECT_EQ(Mathf::Abs(kIntMin), kIntMin);
}

TEST(MathfTest, PowersOfTwo) {
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1 << 30));
  struct Case {
    int in, next, closest;
  };
  // Ties go up: 6 is 2 away from both 4 and 8 and gives 8. The next power above the largest int
  // would be 2^31, which does not fit, so 0 is expected; inputs of 0 and below also give 0.
  const Case cases[] = {{0, 0, 0},   {1, 1, 1},       {3, 4, 4},       {5, 8, 4},
                        {6, 8, 8},   {1025, 2048, 1024}, {kIntMax, 0, 1 << 30}, {-5, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
  }
}

TEST(MathfTest, LogarithmsAndGammaCurves) {
  EXPECT_FLOAT_EQ(Mathf::Log(8, 2), 3.0f);
  // The logarithm of base 1 is 0, so a bare quotient would be infinite; bases 1 and 0 are both
  // expected to give NaN.
  EXPECT_TRUE(std::isnan(Mathf::Log(8, 1)));
  EXPECT_TRUE(std::isnan(Mathf::Log(8, 0)));
  EXPECT_FLOAT_EQ(Mathf::Log10(1000), 3.0f);
  EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
  EXPECT_NEAR(Mathf::LinearToGammaSpace(0.214041f), 0.5f, 1e-5f);
  // The first two samples fall on the straight segment of the sRGB curve near black, the others on
  // its power part.
  for (float v : {0.001f, 0.03f, 0.2f, 0.7f, 0.99f}) {
    EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f);
  }
}

TEST(MathfTest, SmoothDampReachesTheTargetAndStaysFinite) {
  float position = 0, velocity = 0, previous = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // The velocity is passed by reference and carries the motion from frame to frame; 300 frames
    // make 5 seconds.
    position = Mathf::SmoothDamp(position, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // ASSERT stops at the first bad frame instead of repeating the failure for the rest of the
    // run.
    ASSERT_LE(position, 10.0f);
    ASSERT_GE(position, previous);
    previous = position;
  }
  EXPECT_NEAR(position, 10.0f, 1e-3f);
  // At the target with a zero frame interval: no NaN.
  float v = 0;
  EXPECT_EQ(Mathf::SmoothDamp(5, 5, v, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_EQ(v, 0.0f);
  // Angles take the short way round: 350 -> 10 goes up through 360.
  float angle = 350, angleVelocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    angle = Mathf::SmoothDampAngle(angle, 10, angleVelocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  }
  // The angle is not wrapped, so it settles at 350 + 20 = 370 and not at 10.
  EXPECT_NEAR(angle, 370.0f, 1e-2f);
}

TEST(MathfTest, SmoothDampWithoutDeltaTimeUsesTheInstalledSource) {
  float v = 0;
  EXPECT_EQ(Mathf::SmoothDamp(0, 10, v, 0.3f), 0.0f);  // nothing installed: no time passes
  // The source is shared by the whole process, which is why it is cleared before the expectations
  // below.
  Mathf::SetDeltaTimeSource([] { return 0.1f; });
  float withSource = 0, expected = 0, v1 = 0, v2 = 0;
  withSource = Mathf::SmoothDamp(0, 10, v1, 0.3f);
  // Separate velocities let both calls start from rest, so the implicit and explicit intervals can
  // be compared exactly.
  expected = Mathf::SmoothDamp(0, 10, v2, 0.3f, Mathf::Infinity, 0.1f);
  Mathf::SetDeltaTimeSource(nullptr);
  EXPECT_EQ(withSource, expected);
  EXPECT_GT(withSource, 0.0f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndInRange) {
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      // Fractional steps keep most samples off whole coordinates, where the noise is flat at 0.5.
      const float x = i * 0.173f - 5, y = j * 0.291f + 3;
      const float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      ASSERT_NEAR(n, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
      lowest = std::min(lowest, n);
      highest = std::max(highest, n);
    }
  }
  // The extremes show that the noise really spreads over the range; a constant 0.5 would pass the
  // checks in the loop.
  EXPECT_LT(lowest, 0.3f);
  EXPECT_GT(highest, 0.7f);
  EXPECT_EQ(Mathf::PerlinNoise(3, -7), 0.5f);
  EXPECT_EQ(Mathf::PerlinNoise(kNaN, 1), 0.5f);
  // These coordinates are far beyond the int range. A NaN would fail here as well.
  EXPECT_GE(Mathf::PerlinNoise(1e30f, -1e30f), 0.0f);
}

}  // namespace
