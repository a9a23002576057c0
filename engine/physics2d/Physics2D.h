#pragma once
// engine::Physics2D: the 2D physics world's statics: gravity, and queries against the
// colliders in it.
//
// Query rules:
// - a collider counts when its object's layer is in the mask and its depth (the z of its
//   transform) lies in [minDepth, maxDepth]; triggers count while queriesHitTriggers is on
//   (the default);
// - a ray, line or shape cast does not report a collider it starts inside; a zero
//   direction or a negative or NaN distance finds nothing; an infinite distance is a cast
//   of kMaxCastDistance whose hits report fraction 0;
// - the `All` forms give their hits nearest first (ties in the order the colliders joined
//   the world), the overlaps give colliders in that order;
// - GetRayIntersection meets each collider where the 3D ray crosses the plane of the
//   collider's depth, nearest first.
// Before each query the world is synchronised with the transforms. Every query counts in
// queryCount (for tests of how often callers query).

#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;
  static constexpr float kMaxCastDistance = 100000.0f;

  static Vector2 gravity();
  static void setGravity(const Vector2& value);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool value);
  static int velocityIterations() { return 8; }
  static int positionIterations() { return 3; }

  static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers, float minDepth = Mathf::NegativeInfinity,
                              float maxDepth = Mathf::Infinity);
  static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                              float distance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                              float minDepth = Mathf::NegativeInfinity,
                                              float maxDepth = Mathf::Infinity);
  static RaycastHit2D Linecast(const Vector2& start, const Vector2& end, int layerMask = DefaultRaycastLayers,
                               float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  static std::vector<RaycastHit2D> LinecastAll(const Vector2& start, const Vector2& end,
                                               int layerMask = DefaultRaycastLayers,
                                               float minDepth = Mathf::NegativeInfinity,
                                               float maxDepth = Mathf::Infinity);
  // A circle moved along the direction; the hit point lies on the collider, the distance
  // is how far the circle's centre travelled.
  static RaycastHit2D CircleCast(const Vector2& origin, float radius, const Vector2& direction,
                                 float distance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                                 float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  // A box of `size` turned by `angle` degrees moved along the direction.
  static RaycastHit2D BoxCast(const Vector2& origin, const Vector2& size, float angle, const Vector2& direction,
                              float distance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                              float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);

  static Ref<Collider2D> OverlapPoint(const Vector2& point, int layerMask = DefaultRaycastLayers,
                                      float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  static std::vector<Ref<Collider2D>> OverlapPointAll(const Vector2& point, int layerMask = DefaultRaycastLayers,
                                                      float minDepth = Mathf::NegativeInfinity,
                                                      float maxDepth = Mathf::Infinity);
  static Ref<Collider2D> OverlapCircle(const Vector2& point, float radius, int layerMask = DefaultRaycastLayers,
                                       float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  static std::vector<Ref<Collider2D>> OverlapCircleAll(const Vector2& point, float radius,
                                                       int layerMask = DefaultRaycastLayers,
                                                       float minDepth = Mathf::NegativeInfinity,
                                                       float maxDepth = Mathf::Infinity);
  // The rectangle with corners a and b.
  static Ref<Collider2D> OverlapArea(const Vector2& pointA, const Vector2& pointB, int layerMask = DefaultRaycastLayers,
                                     float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  static std::vector<Ref<Collider2D>> OverlapAreaAll(const Vector2& pointA, const Vector2& pointB,
                                                     int layerMask = DefaultRaycastLayers,
                                                     float minDepth = Mathf::NegativeInfinity,
                                                     float maxDepth = Mathf::Infinity);

  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                         int layerMask = DefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Mathf::Infinity,
                                                         int layerMask = DefaultRaycastLayers);

  // Queries run since the last engine reset.
  static std::uint64_t queryCount();
  // Start values of the settings (Engine::Reset).
  static void ResetSettings();
};

}  // namespace engine
