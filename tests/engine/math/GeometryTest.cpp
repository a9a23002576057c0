/*
 * Pins down the edge conventions of rectangles, axis-aligned boxes, rays and planes with numbers
 * small enough to work out by hand. The rect and box tests mutate one object step by step, so an
 * expectation depends on the calls before it and reordering them changes the numbers. The ray and
 * plane tests also check what lands in the distance output when the query returns false.
 */
#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using ludomat::testing::Near;

TEST(RectTest, MinSettersKeepTheFarEdgeMaxSettersMoveIt) {
  Rect r(0, 0, 10, 10);
  // The far edge stays at 10, so moving the near edge to 2 shrinks the width from 10 to 8.
  r.setXMin(2);
  EXPECT_EQ(r, Rect(2, 0, 8, 10));
  r.setYMax(4);
  EXPECT_EQ(r, Rect(2, 0, 8, 4));
  // The far corner is (10, 4) by now, so the size becomes 10 + 1 by 4 + 1.
  r.setMin({-1, -1});
  EXPECT_EQ(r, Rect(-1, -1, 11, 5));
  // Centring keeps the size: the corner lands at minus half of 11 by 5.
  r.setCenter({0, 0});
  EXPECT_EQ(r, Rect(-5.5f, -2.5f, 11, 5));
  EXPECT_EQ(r.max(), Vector2(5.5f, 2.5f));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 8), Rect(1, 2, 3, 6));
  EXPECT_FALSE(Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.000001f));  // exact
}

TEST(RectTest, ContainsExcludesTheFarEdgesAndOverlapsNeedsArea) {
  const Rect r(0, 0, 10, 5);
  EXPECT_TRUE(r.Contains(Vector2(0, 0)));
  EXPECT_FALSE(r.Contains(Vector2(10, 2)));
  EXPECT_FALSE(r.Contains(Vector2(2, 5)));
  EXPECT_TRUE(r.Contains(Vector3(9.99f, 4.99f, 100)));
  const Rect inverted(10, 5, -10, -5);
  // The near edge x = 10 lies beyond the far edge x = 0, so no point passes unless the flag allows
  // inverted rects.
  EXPECT_FALSE(inverted.Contains(Vector3(5, 2, 0)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  // With its ends swapped this rect covers x 9 to 12 and y 4 to 6, which does overlap r.
  EXPECT_FALSE(r.Overlaps(Rect(12, 6, -3, -2)));
  EXPECT_TRUE(r.Overlaps(Rect(12, 6, -3, -2), true));
  // Both directions clamp: 10 / 5 = 2 becomes 1 here, and -1 becomes 0 below.
  EXPECT_EQ(Rect::PointToNormalized(r, {5, 10}), Vector2(0.5f, 1));
  EXPECT_EQ(Rect::NormalizedToPoint(r, {0.25f, -1}), Vector2(2.5f, 0));
}

TEST(BoundsTest, ContainmentEncapsulationAndDistances) {
  Bounds b({0, 0, 0}, {2, 4, 6});
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_TRUE(b.Contains({1, 2, 3}));  // faces included
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  EXPECT_EQ(b.ClosestPoint({5, 0, -10}), Vector3(1, 0, -3));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
  // The closest point is (1, 2, 3), leaving offsets of 3, 4 and 0.
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 6, 3}), 9 + 16);
  EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);

  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-1, -2, -3));
  EXPECT_EQ(b.max(), Vector3(5, 2, 3));
  b.Encapsulate(Bounds({0, 10, 0}, {1, 1, 1}));
  EXPECT_EQ(b.max(), Vector3(5, 10.5f, 3));
  // The amount is added to the full size, so each face moves out by half of it: 5 becomes 6.
  b.Expand(2);
  EXPECT_EQ(b.max(), Vector3(6, 11.5f, 4));
  b.SetMinMax({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(b, Bounds({0.5f, 0.5f, 0.5f}, {1, 1, 1}));
  // The centre stays at 0.5, giving 0.5 - 2 = -1.5.
  b.setSize({4, 4, 4});
  EXPECT_EQ(b.min(), Vector3(-1.5f, -1.5f, -1.5f));
}

TEST(BoundsTest, IntersectRayGivesTheEntryDistance) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  float distance = -1;
  // The ray normalises its direction, so the distance is in world units: from -5 to the face at -1
  // is 4, not 2.
  EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {2, 0, 0}), distance));
  EXPECT_FLOAT_EQ(distance, 4.0f);
  EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 0, 1}), distance));
  EXPECT_FLOAT_EQ(distance, -1.0f);  // inside: the entry lies behind the origin
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 0, 0}, {-1, 0, 0}), distance));  // pointing away
  EXPECT_FALSE(b.IntersectRay(Ray({-5, 3, 0}, {1, 0, 0}), distance));   // parallel, outside
  EXPECT_TRUE(b.IntersectRay(Ray({-5, -5, 0}, {1, 1, 0})));
}

TEST(RayAndPlaneTest, RaysNormaliseAndPlanesMeasureSignedDistance) {
  Ray ray({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(ray.direction(), Vector3::forward());
  EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 2, 5.5f));
  ray.setDirection({0, -3, 0});
  EXPECT_EQ(ray.direction(), Vector3::down());

  const Plane ground(Vector3::up() * 5, Vector3(0, 1, 0));
  EXPECT_EQ(ground.normal(), Vector3::up());
  // The distance is minus the dot product of unit normal and point, so a plane at height 1 stores
  // -1.
  EXPECT_FLOAT_EQ(ground.distance(), -1.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, 4, 0}), 3.0f);
  EXPECT_TRUE(ground.GetSide({0, 2, 0}));
  // A point on the plane itself does not count as the positive side.
  EXPECT_FALSE(ground.GetSide({0, 1, 0}));
  EXPECT_TRUE(ground.SameSide({0, 0, 0}, {5, -3, 1}));
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane({3, 7, -2}), {3, 1, -2}));

  float enter = -1;
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, 4.0f);
  // A parallel ray reports false and overwrites the output with 0.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
  EXPECT_EQ(enter, 0.0f);
  // The plane lies 4 units behind this ray: the result is false, yet the negative distance is
  // still written.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
  EXPECT_FLOAT_EQ(enter, -4.0f);

  const Plane three({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // (b - a) x (c - a) = forward x right = up
  EXPECT_TRUE(Near(three.normal(), Vector3::up()));
  EXPECT_TRUE(Near(three.flipped().normal(), Vector3::down()));
}

}  // namespace
