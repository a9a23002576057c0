#pragma once
// The physics-engine side of a live rigid body: its Bullet body, the compound shape of
// its solid colliders and what the dynamics last took from or gave to its transform.
// Engine-internal (physics folder).

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {

struct ColliderBody;

struct BodyState {
  explicit BodyState(Rigidbody& owner) : rigidbody(&owner) {}
  ~BodyState();  // frees the physics-engine objects (PhysicsDynamics.cpp)
  BodyState(const BodyState&) = delete;
  BodyState& operator=(const BodyState&) = delete;

  Rigidbody* rigidbody;
  PhysicsWorld* world = nullptr;
  btRigidBody* body = nullptr;            // owned
  btCompoundShape* compound = nullptr;    // owned; its children belong to the colliders
  btCollisionShape* emptyShape = nullptr;  // owned: the shape of a body without colliders
  std::vector<ColliderBody*> colliders;   // solid colliders, in compound child order
  bool compoundDirty = true;
  bool settingsDirty = true;
  bool inDynamics = false;  // the Bullet body is in the dynamics world
  // The transform pose the body matched after the last step (a different one was set
  // from outside: the body is placed there).
  Vector3 syncedPosition;
  Quaternion syncedRotation = Quaternion::identity();
  bool synced = false;
  Vector3 preStepVelocity;  // the velocity before the last step (relative velocities)
  bool hasMovePosition = false;
  bool hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation = Quaternion::identity();
  std::uint64_t order = 0;
  std::size_t slot = 0;  // index in its world's body list
};

}  // namespace physics_detail
}  // namespace engine
