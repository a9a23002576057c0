#pragma once
// engine::PhysicsWorld: one physics-engine world and the colliders in it. Scenes share the
// default world, as the engine's scenes share its default physics scene; a scene may be
// given a world of its own (CreateLocal), whose colliders the Physics statics do not see.
// Queries walk a collision world of exact primitive shapes; the bodies move in a Bullet
// dynamics world beside it, stepped in the player's fixed steps (PhysicsDynamics.cpp).
//
// Poses are synchronised lazily: a collider's pose is recomputed only when its transform
// or a parent's local values differ from those it was last computed from.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
namespace physics_detail {
struct BodyState;
}

// Which colliders a query reports: the layer mask and whether triggers count.
struct QueryFilter {
  int layerMask = -1;
  bool hitTriggers = true;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Default();
  // The world of a scene: its own when it was given one, else the default.
  static PhysicsWorld& ForScene(int sceneHandle);
  // Gives a scene a world of its own; its live colliders move there at the next
  // synchronisation. Returns the existing one when it has one.
  static PhysicsWorld& CreateLocal(Scene scene);
  // Synchronises every world.
  static void SyncAll();
  // Drops every world and the physics settings (Engine::Reset).
  static void ResetAll();

  std::size_t colliderCount() const noexcept;
  // The depth of the tree of collider bounds the queries walk, brought up to date (tests:
  // it stays near log2 of the collider count however the colliders lie).
  int queryTreeDepth();
  // Brings every collider's pose and shape up to date.
  void SyncTransforms();
  // One fixed step of `deltaTime` seconds: poses synchronised, bodies moved, transforms
  // written back, then the contact messages of the step delivered.
  void Step(float deltaTime);
  std::size_t bodyCount() const noexcept;

  // The nearest hit of a sphere of `radius` (0: a ray) cast from `origin` along the unit
  // `direction` within `maxDistance`. Colliders the cast starts inside are not hit.
  bool Cast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
            const QueryFilter& filter, RaycastHit& hit);
  // Every hit of the cast, nearest first (ties in the order the colliders joined).
  void CastAll(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
               const QueryFilter& filter, std::vector<RaycastHit>& hits);
  // Colliders touching or inside the sphere, in the order they joined the world.
  void OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                     std::vector<Ref<Collider>>& out);
  bool CheckSphere(const Vector3& center, float radius, const QueryFilter& filter);
  // The nearest solid collider that a capsule (its inner segment from `p0` to `p1`, and
  // `radius`) meets moving along the unit `direction` within `maxDistance`; `self`,
  // triggers and colliders whose layer the collision matrix ignores against `layer` are
  // passed. Exact casts of spheres along the segment (the character controller's sweep).
  bool SweepCapsule(const Collider* self, int layer, const Vector3& p0, const Vector3& p1, float radius,
                    const Vector3& direction, float maxDistance, RaycastHit& hit);

  // ---- engine internals: colliders join and leave ----
  void Add(Collider& collider);
  static void Remove(Collider& collider);
  // Brings one collider up to date (its own queries and bounds).
  static void Sync(Collider& collider);
  // Rigid bodies join the world of their object's scene and leave it.
  static void AddBody(Rigidbody& body);
  static void RemoveBody(Rigidbody& body);
  static void RemoveBodyState(physics_detail::BodyState& state);
  // Joints join and leave the world of their object's scene.
  static void AddJoint(Joint& joint);
  static void RemoveJoint(Joint& joint);
  // Runs the step's dynamics without delivering its messages (the fixed-step hook steps
  // every world first, then delivers).
  void StepWithoutMessages(float deltaTime);
  void DeliverMessages();

 private:
  struct Impl;
  template <class Visit>
  void VisitCast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                 const QueryFilter& filter, Visit&& visit);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
