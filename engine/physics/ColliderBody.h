#pragma once
// The physics-engine side of a live collider: its object in a world, its shape placed
// in the world, and what its pose was computed from. Engine-internal (physics folder).

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeQueries.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class Transform;

namespace physics_detail {

// One level of the transform chain a pose was computed from.
struct PoseLink {
  const Transform* transform;
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale;
};

struct ColliderBody {
  explicit ColliderBody(Collider& owner) : collider(&owner) {}
  ~ColliderBody();  // frees the physics-engine objects (PhysicsWorld.cpp)
  ColliderBody(const ColliderBody&) = delete;
  ColliderBody& operator=(const ColliderBody&) = delete;

  Collider* collider;
  PhysicsWorld* world = nullptr;
  btCollisionObject* object = nullptr;  // owned
  btCollisionShape* bulletShape = nullptr;  // owned
  WorldShape shape;
  std::vector<PoseLink> chain;  // the transform and its parents when the pose was taken
  std::uint64_t order = 0;      // when it joined its world: the order of unsorted results
  std::size_t slot = 0;         // index in its world's list
  bool shapeDirty = true;
};

}  // namespace physics_detail
}  // namespace engine
