// Paths: control points (mirrored ends, the closed-loop wrap at the vector-equality
// threshold), points on the curve, the length, put-on-path and the refused inputs.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/KinetraPath.h"

namespace ludomat::tween {
namespace {

using engine::Vector3;

// Each component has its own non-fatal check, so one call can report up to three failures and the
// test goes on.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

using KinetraPathObjectsTest = testing::TweenTest;

TEST(KinetraPathTest, TwoPointsMakeAStraightUniformPath) {
  const std::vector<Vector3> path = {{1, 2, 3}, {5, 2, 0}};
  const auto q = KinetraPathControlPoints(path);
  ASSERT_EQ(q.size(), 4u);
  // An end control point mirrors its neighbour through the path's end: 2 * (1, 2, 3) - (5, 2, 0) =
  // (-3, 2, 6).
  ExpectNear(q[0], {-3, 2, 6});
  ExpectNear(q[1], path[0]);
  ExpectNear(q[2], path[1]);
  ExpectNear(q[3], {9, 2, -3});
  // The mirrored ends make the four control points evenly spaced, so the curve is linear in f.
  // Fractions above 1 are not capped: 1.25 runs on to (6, 2, -0.75).
  for (float f : {0.0f, 0.3f, 0.5f, 1.0f, 1.25f})
    ExpectNear(KinetraInterp(q, f), path[0] + f * (path[1] - path[0]));
  EXPECT_NEAR(*KinetraPathLength(path), 5.0f, 1e-4f);
  EXPECT_EQ(KinetraInterp(q, 0.0f), path[0]);  // exactly
}

TEST(KinetraPathTest, ThreePointsPassThroughEveryPoint) {
  const std::vector<Vector3> path = {{0, 0, 0}, {4, 3, 0}, {8, 0, 2}};
  const auto q = KinetraPathControlPoints(path);
  ExpectNear(KinetraInterp(q, 0.0f), path[0]);
  // Three points give two segments of equal share in f, so 0.5 falls on their join, whatever the
  // segments' lengths.
  ExpectNear(KinetraInterp(q, 0.5f), path[1]);
  ExpectNear(KinetraInterp(q, 1.0f), path[2]);
  EXPECT_EQ(path[1], Vector3(4, 3, 0));  // the caller's path is unchanged
}

TEST(KinetraPathTest, AClosedPathWrapsItsEndsUnderTheEqualityThreshold) {
  const Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 0, 1}, p3{0, 0, 1};
  const auto square = KinetraPathControlPoints(std::vector<Vector3>{p0, p1, p2, p3, p0});
  // Five path points plus one control point at each end. The last point repeats the first, so the
  // ends come from across the seam: p3 before p0, and p1 after it.
  ASSERT_EQ(square.size(), 7u);
  EXPECT_EQ(square[0], p3);
  EXPECT_EQ(square[6], p1);

  // A last point whose squared distance from the first is just below, or exactly at, the
  // threshold (in x alone, so the square is exact in float).
  const float below = std::sqrt(kVectorEqualityThreshold) * 0.999f;
  // Scaling the root by 1.001 puts the square about 0.2% above the threshold, enough to survive
  // float rounding; the two assertions below confirm each value is on its intended side.
  const float at = std::sqrt(kVectorEqualityThreshold) * 1.001f;
  ASSERT_LT(below * below, kVectorEqualityThreshold);
  ASSERT_GE(at * at, kVectorEqualityThreshold);
  const auto closed = KinetraPathControlPoints(std::vector<Vector3>{p0, p1, p2, p3, {below, 0, 0}});
  EXPECT_EQ(closed[0], p3);
  const auto open = KinetraPathControlPoints(std::vector<Vector3>{p0, p1, p2, p3, {at, 0, 0}});
  // An open path mirrors instead of wrapping, which gives (-1, 0, 0) here rather than p3.
  ExpectNear(open[0], p0 + (p0 - p1));
}

TEST_F(KinetraPathObjectsTest, TransformPathsReadPositionsOnceAndPutOnPathMovesTheTarget) {
  auto a = engine::GameObject::Create("A");
  auto b = engine::GameObject::Create("B");
  b->transform()->setPosition({10, 0, 0});
  const std::vector<engine::Ref<engine::Transform>> path = {a->transform(), b->transform()};
  const std::vector<Vector3> points = {{0, 0, 0}, {10, 0, 0}};
  EXPECT_EQ(*KinetraPathLength(path), *KinetraPathLength(points));
  ExpectNear(*KinetraPointOnPath(path, 0.25f), {2.5f, 0, 0});

  KinetraSpline spline(KinetraPathControlPoints(points));
  auto mover = engine::GameObject::Create("Mover");
  ASSERT_TRUE(KinetraPutOnPath(mover, path, 0.5f));
  ExpectNear(mover->transform()->position(), {5, 0, 0});
  b->transform()->setPosition({20, 0, 0});
  ExpectNear(spline.PointAt(1.0f), {10, 0, 0});  // the spline keeps its own copy
}

TEST_F(KinetraPathObjectsTest, ShortPathsAndNegativeFractionsAreRefused) {
  const auto& log = engineLog;
  const std::vector<Vector3> one = {{1, 1, 1}};
  const std::vector<Vector3> two = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_TRUE(KinetraPathControlPoints(one).empty());
  EXPECT_FALSE(KinetraPathLength(one).has_value());
  EXPECT_FALSE(KinetraPointOnPath(std::vector<Vector3>{}, 0.5f).has_value());
  EXPECT_FALSE(KinetraPointOnPath(two, -0.1f).has_value());
  // NaN compares false with everything, so a plain "less than zero" test would let it through.
  EXPECT_FALSE(KinetraPointOnPath(two, std::nanf("")).has_value());
  auto mover = engine::GameObject::Create("Mover");
  // A start away from both the origin and the path makes any write by the refused call visible.
  mover->transform()->setPosition({7, 7, 7});
  EXPECT_FALSE(KinetraPutOnPath(mover, two, -1.0f));
  EXPECT_EQ(mover->transform()->position(), Vector3(7, 7, 7));
  // Six calls above are refused but five errors are expected, so the total is not one per refused
  // call.
  EXPECT_EQ(log->count(engine::LogType::Error), 5u);
}

}  // namespace
}  // namespace ludomat::tween
