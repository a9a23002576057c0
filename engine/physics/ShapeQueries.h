#pragma once
// Exact queries against the primitive collider shapes in world space: ray and swept
// sphere casts, closest points, overlap and world bounds. The broad phase (which shapes
// a query reaches) is the physics world's; these give each shape's own answer, so that
// hits, normals and distances are exact rather than rounded by collision margins.
// Engine-internal.

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics_detail {

enum class ShapeKind : int { Box = 0, Sphere = 1, Capsule = 2 };

// A collider's shape placed in the world.
struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center;                                // world centre
  Quaternion rotation = Quaternion::identity();  // world rotation of the shape's axes
  Vector3 halfExtents;                           // box
  float radius = 0.0f;                           // sphere, capsule
  float halfSegment = 0.0f;                      // capsule: half the length of its inner segment
  int axis = 1;                                  // capsule: local axis of its segment (0 x, 1 y, 2 z)

  // Capsule segment ends (both the centre for a sphere-like capsule).
  void SegmentEnds(Vector3& a, Vector3& b) const;
};

// A cast's first contact with a shape.
struct CastResult {
  float distance = 0.0f;  // along the cast direction, from its origin
  Vector3 point;          // on the shape's surface
  Vector3 normal;         // the shape's outward normal there
};

// Casts a sphere of `radius` (0: a ray) from `origin` along the unit `direction` up to
// `maxDistance`. A cast that starts inside or touching the shape reports nothing, as
// the engine's primitive queries do.
bool Cast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
          CastResult& out);

// The point of the shape nearest `point` (the point itself inside the shape).
Vector3 ClosestPoint(const WorldShape& shape, const Vector3& point);
// The sphere touches or overlaps the shape.
bool OverlapsSphere(const WorldShape& shape, const Vector3& center, float radius);
// The axis-aligned box around the shape.
Bounds WorldBounds(const WorldShape& shape);

// The entry distance of a ray into an axis-aligned box (slab test), for the broad phase
// and as a baseline: false when the ray misses the box within [0, maxDistance].
bool RayHitsAabb(const Vector3& origin, const Vector3& inverseDirection, const Vector3& lo, const Vector3& hi,
                 float maxDistance, float& entry);

}  // namespace engine::physics_detail
