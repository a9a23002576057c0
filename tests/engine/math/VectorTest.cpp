/*
 * Covers the 2D, 3D and 4D vectors: tolerant equality, normalisation, products, interpolation,
 * damping and conversions. EXPECT_EQ on vectors goes through their own operator==, so the equality
 * rule tested first also sets how strict the other tests are. Near is used where rounding may
 * exceed that. The damping tests hand position and velocity from call to call, as a game loop
 * would.
 */
#include <cmath>
#include <limits>

#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using ludomat::testing::Near;

// The limit applies to the whole difference vector, so small errors on several axes add up.
TEST(VectorTest, EqualityToleratesOnlyTinyDifferences) {
  // Equal below a squared distance of 1e-5 squared; the boundary itself is unequal.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
  EXPECT_FALSE(Vector3::zero() == Vector3(1e-5f, 0, 0));
  EXPECT_TRUE(Vector3::zero() == Vector3(0.99e-5f, 0, 0));
  EXPECT_TRUE(Vector3::zero() != Vector3(0, 0, 2e-5f));
  EXPECT_TRUE(Vector2(1, 1) == Vector2(1, 1 + 5e-6f));
  EXPECT_FALSE(Vector2::zero() == Vector2(1e-5f, 0));
  EXPECT_TRUE(Vector4(1, 1, 1, 1) == Vector4(1, 1, 1, 1 + 5e-6f));
  EXPECT_FALSE(Vector4::zero() == Vector4(0, 0, 0, 1e-5f));
}

// The threshold is on length, and a vector at exactly 1e-5 still counts as zero. Twice that length
// is enough to give a proper unit vector.
TEST(VectorTest, NormalizeGivesZeroAtOrBelowTheEpsilon) {
  EXPECT_EQ(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero());
  EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
  EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
  Vector3 v(0, -7, 0);
  // This one changes the vector in place, whereas normalized() returns a new one.
  v.Normalize();
  EXPECT_EQ(v, Vector3::down());
  EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
  EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero());
  EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
}

TEST(VectorTest, ProductsAndAnglesInTheLeftHandedFrame) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  // 4 - 10 + 18 = 12.
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), {1, 1, 0}), 45.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f);
  // A zero vector has no direction; 90 degrees is expected here, not NaN.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 90.0f);  // the engine's rule
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::zero(), Vector2::zero()), 90.0f);
  // The vectors are parallel, but an arccosine near 1 magnifies rounding, hence the wide
  // tolerance.
  EXPECT_NEAR(Vector3::Angle({1, 2, 3}, {2, 4, 6}), 0.0f, 0.05f);
  // Seen along the given axis, forward to right counts as positive; swapping the two flips the
  // sign.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f);
  // In 2D, counterclockwise is positive.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(VectorTest, ProjectionsReflectionAndClamping) {
  // The length of the target vector cancels out: the dot product 8 over the squared length 4 gives
  // 2, times (0, 2, 0) gives 4 on y.
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  // Projecting onto a zero vector would divide by zero, so zero is expected.
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up()), {3, 0, 5}));
  // Reflection subtracts twice the part along the normal, turning -1 on y into +1.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::up()), {1, 1}));
  // The length is 5, so a limit of 2.5 halves every component; the next line shows that a shorter
  // vector is left alone.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
  EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 6), Vector3(3, 4, 0));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 3}), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 3}), Vector3(2, 5, 3));
}

TEST(VectorTest, InterpolationAndMovement) {
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(10, 20, 30));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -1.0f), Vector3(-10, -20, -30));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3));
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
  // The distance is 5, so a step of 2.5 covers exactly half of it.
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), Vector2(1.5f, 2));

  // Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), {h, 0, h}));
  // Lengths are blended separately from directions: halfway between 2 and 4 is 3. A straight blend
  // would cut the corner and come out shorter.
  EXPECT_FLOAT_EQ(Vector3::Slerp(Vector3::right() * 2, Vector3::forward() * 4, 0.5f).magnitude(), 3.0f);
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 3.0f), Vector3::forward()));
  // Between opposite vectors no arc is preferred, so the checks ask only for a unit vector at
  // right angles to the start.
  const Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);  // opposite directions
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);

  // The third argument limits the turn in radians and the fourth limits the change in length.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::right(), Vector3::forward(), Mathf::PI / 4, 0), {h, 0, h}));
  // Ten radians is more than the quarter turn needed, so the direction arrives, but the length may
  // grow by just 1, from 1 to 2 instead of 3.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::right(), Vector3::forward() * 3, 10, 1), Vector3::forward() * 2));
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::right(), Vector3::right() * 5, 1, 1), Vector3::right() * 2));
}

TEST(VectorTest, SmoothDampConvergesWithoutOvershoot) {
  Vector3 position(0, 0, 0), velocity;
  const Vector3 target(10, -5, 2);
  float previous = Vector3::Distance(position, target);
  for (int frame = 0; frame < 300; ++frame) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    const float distance = Vector3::Distance(position, target);
    // The distance may never grow, apart from a little slack for float rounding.
    ASSERT_LE(distance, previous + 1e-6f) << "frame " << frame;
    previous = distance;
  }
  EXPECT_TRUE(Near(position, target, 1e-3f));
  // Speed limit: after one second at most maxSpeed units covered.
  Vector3 limited, limitedVelocity;
  for (int frame = 0; frame < 60; ++frame) {
    limited = Vector3::SmoothDamp(limited, target, limitedVelocity, 0.1f, 2.0f, 1.0f / 60.0f);
  }
  // 60 frames of 1/60 second at 2 units per second allow 2 units, with a small margin for
  // rounding.
  EXPECT_LE(limited.magnitude(), 2.05f);
  // A zero frame interval leaves everything finite.
  Vector3 still(1, 1, 1), stillVelocity;
  // Current and target are the same here, so a zero interval is the one thing that could upset the
  // division by time.
  EXPECT_EQ(Vector3::SmoothDamp(still, still, stillVelocity, 0.3f, Mathf::Infinity, 0.0f), still);
  EXPECT_FALSE(std::isnan(stillVelocity.x));

  Vector2 p2, v2;
  for (int frame = 0; frame < 300; ++frame) p2 = Vector2::SmoothDamp(p2, {4, 3}, v2, 0.2f, Mathf::Infinity, 0.02f);
  EXPECT_TRUE(Near(p2, {4, 3}, 1e-3f));
}

TEST(VectorTest, ConversionsIndexerAndConstants) {
  // Going to a larger vector fills the new components with 0; going to a smaller one drops the
  // extra components.
  const Vector3 fromV2 = Vector2(1, 2);
  EXPECT_EQ(fromV2, Vector3(1, 2, 0));
  const Vector2 fromV3 = Vector3(1, 2, 3);
  EXPECT_EQ(fromV3, Vector2(1, 2));
  const Vector4 fromV3b = Vector3(1, 2, 3);
  EXPECT_EQ(fromV3b, Vector4(1, 2, 3, 0));
  const Vector3 fromV4 = Vector4(1, 2, 3, 4);
  EXPECT_EQ(fromV4, Vector3(1, 2, 3));
  const Vector2 fromV4b = Vector4(1, 2, 3, 4);
  EXPECT_EQ(fromV4b, Vector2(1, 2));

  Vector3 v(1, 2, 3);
  v[1] = 7;
  EXPECT_EQ(v[1], 7.0f);
  EXPECT_EQ(v[2], 3.0f);
  // The index is checked on the way to the reference, so a write past the end throws as well as a
  // read.
  EXPECT_THROW(v[3] = 0, engine::rt::IndexOutOfRangeException);
  EXPECT_THROW(static_cast<void>(Vector2()[-1]), engine::rt::IndexOutOfRangeException);
  EXPECT_THROW(static_cast<void>(Vector4()[4]), engine::rt::IndexOutOfRangeException);

  // Being checked at compile time, this also demands that the constants stay constexpr.
  static_assert(Vector3::forward().z == 1.0f && Vector3::back().z == -1.0f && Vector3::left().x == -1.0f);
  EXPECT_EQ(Vector3::positiveInfinity().x, std::numeric_limits<float>::infinity());
  // The perpendicular is a quarter turn counterclockwise.
  EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
}

TEST(VectorTest, OrthoNormalizeBuildsAnOrthonormalBasis) {
  Vector3 normal(0, 2, 0), tangent(1, 1, 0), binormal(1, 1, 1);
  // The arguments are changed in place and in order. The normal is only scaled, the tangent loses
  // its part along the normal and becomes (1, 0, 0), and the binormal loses its parts along both,
  // leaving (0, 0, 1).
  Vector3::OrthoNormalize(normal, tangent, binormal);
  EXPECT_TRUE(Near(normal, Vector3::up()));
  EXPECT_TRUE(Near(tangent, Vector3::right()));
  EXPECT_TRUE(Near(binormal, Vector3::forward()));
  Vector3 n(1, 0, 0), parallel(3, 0, 0);
  // Taking the normal's part out of a parallel tangent leaves nothing, so some other perpendicular
  // must be picked. Its direction is left open; length and right angle are what is checked.
  Vector3::OrthoNormalize(n, parallel);
  EXPECT_NEAR(parallel.magnitude(), 1.0f, 1e-6f);
  EXPECT_NEAR(Vector3::Dot(n, parallel), 0.0f, 1e-6f);
}

}  // namespace
