/*
 * Forwards queries to the default physics world and holds the global settings that queries and
 * dynamics share. The overloads funnel into a few world calls: rays and sphere casts both end in
 * Cast for a single hit or CastAll for a list, a ray being a sphere of radius 0, while overlaps
 * have calls of their own. Filter packs the layer mask and trigger choice for each of them. The
 * dynamics read gravity at each step and the layer matrix for candidate pairs, so the setters need
 * not visit the bodies.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/player/Debug.h"

namespace engine {
namespace {

struct Settings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool autoSyncTransforms = true;
  // The matrix is kept symmetric, so a lookup needs only one row.
  std::array<std::uint32_t, 32> ignoreCollision{};  // bit j of row i: layers i and j ignore each other
};

// Built on first use, so code running during static initialisation already finds the start values.
Settings& S() {
  static Settings settings;
  return settings;
}

// The global trigger setting is read at the time of the query, and only for UseGlobal. Collide
// includes triggers whatever that setting says, and any other value leaves them out.
QueryFilter Filter(int layerMask, QueryTriggerInteraction q) {
  QueryFilter f;
  f.layerMask = layerMask;
  f.hitTriggers = q == QueryTriggerInteraction::UseGlobal ? S().queriesHitTriggers
                                                          : q == QueryTriggerInteraction::Collide;
  return f;
}

PhysicsWorld& World() { return PhysicsWorld::Default(); }

}  // namespace

Vector3 Physics::gravity() { return S().gravity; }
void Physics::setGravity(const Vector3& value) {
  World();  // the reset hook comes with the worlds
  // PrepareBody picks this up at the next step for each non-kinematic body that uses gravity.
  S().gravity = value;
}
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool value) {
  World();
  S().queriesHitTriggers = value;
}
bool Physics::autoSyncTransforms() { return S().autoSyncTransforms; }
void Physics::setAutoSyncTransforms(bool value) {
  World();
  S().autoSyncTransforms = value;
}
void Physics::SyncTransforms() { PhysicsWorld::SyncAll(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
  // Normalising keeps the length of the direction from scaling the reach: (0, 0, 10) casts as (0,
  // 0, 1), and maxDistance stays in world units.
  return World().Cast(origin, direction.normalized(), 0.0f, maxDistance, Filter(layerMask, q), hitInfo);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return Raycast(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  World().CastAll(origin, direction.normalized(), 0.0f, maxDistance, Filter(layerMask, q), hits);
  return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction q) {
  return RaycastNonAlloc(ray.origin(), ray.direction(), results, maxDistance, layerMask, q);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // With no room for a hit, the world is not queried at all.
  if (results.empty()) return 0;
  const auto hits = RaycastAll(origin, direction, maxDistance, layerMask, q);
  // All hits are gathered in a temporary vector, nearest first, and then cut to fit: five hits
  // into a span of three keep the nearest three and return 3. Elements past the returned count are
  // left as they were.
  const std::size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction q) {
  const Vector3 delta = end - start;
  // The raycast normalises delta itself, so the length has to be passed as the distance. From the
  // origin to (3, 4, 0) the direction becomes (0.6, 0.8, 0) and the reach 5. Equal end points give
  // a zero direction, which finds nothing.
  return Raycast(start, delta, hitInfo, delta.magnitude(), layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return World().Cast(origin, direction.normalized(), radius, maxDistance, Filter(layerMask, q), hitInfo);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  RaycastHit hit;
  return SphereCast(ray.origin(), radius, ray.direction(), hit, maxDistance, layerMask, q);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
  return SphereCast(ray.origin(), radius, ray.direction(), hitInfo, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  World().CastAll(ray.origin(), ray.direction(), radius, maxDistance, Filter(layerMask, q), hits);
  return hits;
}

// The default mask here is AllLayers, while CheckSphere defaults to DefaultRaycastLayers, so with
// defaults the two can disagree about a collider on layer 2.
std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
  std::vector<Ref<Collider>> found;
  World().OverlapSphere(position, radius, Filter(layerMask, q), found);
  return found;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
  return World().CheckSphere(position, radius, Filter(layerMask, q));
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("layer numbers must be between 0 and 31");
    return;
  }
  // As in setGravity, the world comes first because it brings the reset hook.
  World();
  auto& m = S().ignoreCollision;
  const auto a = static_cast<std::size_t>(layer1);
  const auto b = static_cast<std::size_t>(layer2);
  // Both rows change together to keep the symmetry. Ignoring layers 3 and 8 sets bit 8 (256) in
  // row 3 and bit 3 (8) in row 8; a layer paired with itself sets the same bit twice.
  if (ignore) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

// ContactDispatcher asks this for pairs that pass its other tests. A layer out of range logs an
// error and counts as not ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Debug::LogError("layer numbers must be between 0 and 31");
    return false;
  }
  return (S().ignoreCollision[static_cast<std::size_t>(layer1)] >> layer2) & 1u;
}

// Replaces the whole struct, so a setting added to Settings with an initialiser is reset without
// further code here.
void Physics::ResetSettings() { S() = Settings{}; }

}  // namespace engine
