#pragma once
// The physics-engine side of a live collider: its object in a world, its shape placed
// in the world, and what its pose was computed from. Engine-internal (physics folder).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeQueries.h"

class btCollisionObject;
class btCollisionShape;
struct btDbvtNode;

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;
class Transform;

namespace physics_detail {

struct BodyState;

// A collider not waiting to enter its world's query tree.
inline constexpr std::size_t kNotPending = static_cast<std::size_t>(-1);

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
  LocalShape local{};  // what the shape was placed from
  std::vector<PoseLink> chain;  // the transform and its parents when the pose was taken
  std::uint64_t order = 0;      // when it joined its world: the order of unsorted results
  std::size_t slot = 0;         // index in its world's list
  bool shapeDirty = true;
  btDbvtNode* leaf = nullptr;              // its leaf in the world's query tree
  std::size_t pendingSlot = kNotPending;   // index in the tree's waiting list

  // The dynamics side. `rigid` is the body the collider belongs to (its attached body,
  // trigger or not); a solid collider of a body is a child of the body's compound shape
  // (`childSlot` in the body's list), every other collider is an object of its own in the
  // dynamics world (`dynObject`: static solids and triggers).
  BodyState* rigid = nullptr;
  bool inCompound = false;
  std::size_t childSlot = 0;
  btCollisionObject* dynObject = nullptr;  // owned
  bool dynTrigger = false;                 // the trigger flag the dynamics placed it with
  bool dynDirty = true;                    // pose or shape changed since the dynamics saw it
  bool dynKnown = false;                   // the dynamics has placed it since it joined
  // Its pose in its body's frame, as the compound holds it.
  Vector3 childPosition;
  Quaternion childRotation = Quaternion::identity();
};

}  // namespace physics_detail
}  // namespace engine
