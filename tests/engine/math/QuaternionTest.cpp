/*
 * Fixes the rotation conventions: angles in degrees, roll then pitch then yaw, and products that
 * apply their right operand first. A parameterised suite sends Euler angles through a quaternion
 * and back, and the remaining tests cover construction, interpolation, comparison and degenerate
 * input. Most results go through SameRotation, which ignores the sign of a quaternion, or are
 * judged by how they move a vector. Direct equality is sensitive to that sign, so it is kept for
 * cases where the exact quaternion matters.
 */
#include <cmath>
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using ludomat::testing::Near;
using ludomat::testing::SameRotation;

struct EulerCase {
  Vector3 in;
  Vector3 expected;  // the canonical angles eulerAngles gives back
};

void PrintTo(const EulerCase& c, std::ostream* os) { *os << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")"; }

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackCanonicalAnglesOfTheSameRotation) {
  const EulerCase& c = GetParam();
  const Quaternion q = Quaternion::Euler(c.in);
  const Vector3 e = q.eulerAngles();
  // The angles are compared as one vector, with a tolerance loose enough for float noise, which
  // grows as the pitch nears 90 degrees.
  EXPECT_TRUE(Near(e, c.expected, 2e-3f));
  for (float angle : {e.x, e.y, e.z}) {
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
  }
  // The angles read back may differ from the input, as with a pitch of 120, so this rebuilds the
  // quaternion to prove that they still describe the same turn.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
}

// With pitch at 90 degrees yaw and roll turn about the same line, so the expected yaw is their
// difference, 30 - 20 = 10, and roll is 0. At -90 they add up: 30 + 20 = 50, with the pitch
// reported as 270.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{-30, -45, -60}, {330, 315, 300}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                      EulerCase{{10, 400, -10}, {10, 40, 350}}, EulerCase{{0, 0, -45}, {0, 0, 315}},
                      EulerCase{{89, 20, 30}, {89, 20, 30}},
                      // Pitch beyond the vertical comes back as the equivalent pitch below it.
                      EulerCase{{120, 0, 0}, {60, 180, 180}},
                      // Gimbal lock: yaw and roll merge into yaw.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
                      EulerCase{{-90, 30, 20}, {270, 50, 0}}));

TEST(QuaternionTest, ZeroAndDegenerateQuaternionsReadAsZeroAngles) {
  EXPECT_TRUE(Near(Quaternion().eulerAngles(), Vector3::zero(), 0.0f));
  // Squaring 1e-30 underflows to 0 in float, so this has no usable length although w is not 0.
  EXPECT_TRUE(Near(Quaternion(0, 0, 0, 1e-30f).eulerAngles(), Vector3::zero(), 0.0f));
  // A non-unit quaternion reads as the rotation it stands for.
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(Near(Quaternion(q.x * 3, q.y * 3, q.z * 3, q.w * 3).eulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(QuaternionTest, RoundingNoiseNearZeroNeverReadsAs360) {
  Quaternion q = Quaternion::Euler(0, -1e-4f, 0);
  // A plain wrap into 0 to 360 would turn the tiny negative angle into about 359.9999 and make a
  // resting object seem almost fully turned.
  EXPECT_EQ(q.eulerAngles().y, 0.0f);
  q.setEulerAngles({0, 359.9999f, 0});
  EXPECT_EQ(q.eulerAngles().y, 0.0f);
}

TEST(QuaternionTest, EulerAppliesZThenXThenYInTheLeftHandedFrame) {
  struct Case {
    Vector3 euler, in, out;
  };
  // The last three rows separate the orders. For (90, 90, 0), pitch takes up to forward and yaw
  // then takes forward to right; yaw first would leave up in place and end at forward. For (90, 0,
  // 90), roll takes right to up and pitch takes up to forward.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      // Orders: X before Y, Z before Y, Z before X.
      {{90, 90, 0}, Vector3::up(), Vector3::right()},
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << "Euler " << c.euler.x << "," << c.euler.y << ","
                                                                 << c.euler.z;
  }
  // The rightmost factor acts first, so the product spells out yaw * pitch * roll.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 40), Quaternion::AngleAxis(30, Vector3::up()) *
                                                              Quaternion::AngleAxis(20, Vector3::right()) *
                                                              Quaternion::AngleAxis(40, Vector3::forward())));
}

TEST(QuaternionTest, LookRotationPointsForwardAtTheTarget) {
  struct Case {
    Vector3 forward, up;
    Quaternion expected;
  };
  // Positive pitch turns downwards, so looking up by 45 degrees is -45. With right as the up hint,
  // the roll is 270 because a roll of 90 would carry up to the left. A zero forward vector gives
  // the identity.
  const Case cases[] = {
      {Vector3::forward(), Vector3::up(), Quaternion::identity()},
      {Vector3::right(), Vector3::up(), Quaternion::Euler(0, 90, 0)},
      {Vector3::back(), Vector3::up(), Quaternion::Euler(0, 180, 0)},
      {{0, 1, 1}, Vector3::up(), Quaternion::Euler(-45, 0, 0)},
      {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, 270)},
      // Forward parallel to up: the shortest turn from +Z.
      {Vector3::down(), Vector3::up(), Quaternion::Euler(90, 0, 0)},
      {Vector3::zero(), Vector3::up(), Quaternion::identity()},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(SameRotation(q, c.expected));
    // The result must be of unit length even when the forward vector is not, as in the (0, 1, 1)
    // row.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  }
  // A general case: forward exactly at the target, up in the plane of forward and `up`.
  const Vector3 target(3, -2, 5), up(0.2f, 1, 0.1f);
  const Quaternion q = Quaternion::LookRotation(target, up);
  EXPECT_TRUE(Near(q * Vector3::forward(), target.normalized()));
  // The up hint is not perpendicular to the target, so it cannot be met exactly. Right must be
  // perpendicular to the hint, and the next check rules out the upside-down solution.
  EXPECT_NEAR(Vector3::Dot(q * Vector3::right(), up), 0.0f, 1e-5f);
  EXPECT_GT(Vector3::Dot(q * Vector3::up(), up), 0.0f);
}

TEST(QuaternionTest, RotatesVectorsAndComposesRightToLeft) {
  EXPECT_TRUE(Near(Quaternion::AngleAxis(180, Vector3::up()) * Vector3(1, 2, 3), {-1, 2, -3}));
  // A third of a turn about the diagonal cycles the axes: x to y, y to z, z to x.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(120, Vector3(1, 1, 1)) * Vector3::right(), Vector3::up()));
  // The axis length must not affect the angle.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward(), Vector3::right()));
  const Quaternion a = Quaternion::Euler(10, 70, -30), b = Quaternion::Euler(-50, 5, 80);
  const Vector3 v(1, -2, 0.5f);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  // A zero axis gives no direction to turn about, so the result is the identity.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpFollowsTheShorterArc) {
  const Quaternion id = Quaternion::identity();
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::Euler(0, 45, 0)));
  // 270 degrees is the same as -90, so halfway is -45; the long way would give 135.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
  // The ends are so close that the sine of the arc between them is nearly 0. Dividing by it
  // carelessly could give NaN, which SameRotation rejects.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 10.0001f), 0.5f),
                           Quaternion::Euler(0, 0, 10.00005f)));
  // Clamped and unclamped.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, Quaternion::Euler(0, 90, 0), 2.0f), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(id, Quaternion::Euler(0, 60, 0), 2.0f),
                           Quaternion::Euler(0, 120, 0)));
  // Around two different axes the midpoint has no simple Euler form, so the test asks that it be
  // equally far from both ends.
  const Quaternion mid = Quaternion::Slerp(Quaternion::Euler(30, 0, 0), Quaternion::Euler(0, 0, 80), 0.5f);
  EXPECT_NEAR(Quaternion::Angle(mid, Quaternion::Euler(30, 0, 0)), Quaternion::Angle(mid, Quaternion::Euler(0, 0, 80)),
              1e-3f);
  // At exactly one half the normalised straight blend meets the arc midpoint by symmetry; at other
  // fractions the two would drift apart slightly.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(QuaternionTest, AngleEqualityAndRotateTowards) {
  const Quaternion q = Quaternion::Euler(12, 34, 56);
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f);
  // An angle taken from a dot product near 1 is very sensitive: one float step below 1 already
  // means about 0.04 degrees. Hence the wide tolerance.
  EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 0.05f);
  EXPECT_NEAR(Quaternion::Angle(q, negated), 0.0f, 0.05f);
  // Equality has a small tolerance: 0.01 degrees apart still matches, a whole degree does not.
  EXPECT_TRUE(q == Quaternion::Euler(12, 34, 56.01f));
  EXPECT_FALSE(q == Quaternion::Euler(12, 34, 57));
  EXPECT_FALSE(q == negated);  // sign-sensitive, as the engine's

  const Quaternion target = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(Quaternion::identity(), target, 30), Quaternion::identity()),
              30.0f, 1e-3f);
  // A step larger than the remaining angle lands on the target and does not swing past it.
  EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity(), target, 1000), target);
}

TEST(QuaternionTest, FromToRotationAndAngleAxisRoundTrip) {
  struct Case {
    Vector3 from, to;
  };
  // The last three pairs point in opposite directions, where the cross product is zero and the
  // axis has to be chosen some other way. Any perpendicular axis is fine, so the check looks at
  // where the vector lands.
  const Case cases[] = {{Vector3::up(), Vector3::right()},
                        {{1, 2, 3}, {-3, 0.5f, 2}},
                        {Vector3::forward(), Vector3::back()},
                        {Vector3::up(), Vector3::down()},
                        {{1, 1, 0}, {-2, -2, 0}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized(), 1e-5f));
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());

  float angle = -1;
  Vector3 axis;
  Quaternion::AngleAxis(30, Vector3(0, 2, 2)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 30.0f, 1e-4f);
  // The axis comes back at unit length, although (0, 2, 2) went in.
  EXPECT_TRUE(Near(axis, Vector3(0, 1, 1).normalized()));
  Quaternion::identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::right());
  // With w at -1 the vector part is zero here too, so the axis must not come from dividing by its
  // length.
  Quaternion(0, 0, 0, -1).ToAngleAxis(angle, axis);  // a full turn
  EXPECT_NEAR(angle, 360.0f, 1e-4f);
  EXPECT_FALSE(std::isnan(axis.x));
}

TEST(QuaternionTest, NormalizeAndIndexer) {
  // A default quaternion is all zeros and would divide by zero; the identity is expected instead.
  EXPECT_EQ(Quaternion::Normalize(Quaternion()), Quaternion::identity());
  const Quaternion n = Quaternion(0, 0, 3, 4).normalized();
  EXPECT_FLOAT_EQ(n.z, 0.6f);
  EXPECT_FLOAT_EQ(n.w, 0.8f);
  Quaternion q;
  // Index 3 is w, and setting it to 1 turns the all-zero default into the identity.
  q[3] = 1;
  EXPECT_EQ(q, Quaternion::identity());
  EXPECT_THROW(q[4] = 0, engine::rt::IndexOutOfRangeException);
}

}  // namespace
