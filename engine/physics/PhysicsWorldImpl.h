#pragma once
// The inside of engine::PhysicsWorld: the tree of collider bounds the queries walk (exact
// hits on the primitive shapes, see ShapeQueries), and the Bullet dynamics world that moves the
// bodies, with what the contact diff keeps between steps. Engine-internal (physics folder;
// includes Bullet).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/BodyState.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

namespace physics_detail {

// What a Bullet object of the dynamics world stands for (its user index).
enum DynamicsObjectKind : int { kStandaloneCollider = 1, kBodyCompound = 2 };

// Which pairs the dynamics tests: the engine's rules (at least one body takes part; no
// solid contact between static and kinematic things; a body's own trigger does not
// touch the body; the layer collision matrix; bodies that detect no collisions).
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Two colliders touching, the lower joining order first.
struct PairKey {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const noexcept {
    return static_cast<std::size_t>(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x7F4A7C15ull + (k.a << 6)));
  }
};

struct ContactPair {
  PairKey key;
  Ref<Collider> a;
  Ref<Collider> b;
  Ref<Rigidbody> bodyA;  // their bodies when they have one
  Ref<Rigidbody> bodyB;
  bool trigger = false;
  bool solidResponse = false;  // a collision: a non-kinematic body takes part
  // Points with their normals pointing from b towards a; impulse is what a received.
  std::vector<ContactPoint> points;
  Vector3 impulse;
  Vector3 velocityA;  // of a's and b's bodies before the step (zero without a body)
  Vector3 velocityB;
};

// The pairs of one step and of the step before, each found by key in constant time.
struct ContactSet {
  std::vector<ContactPair> pairs;
  std::size_t count = 0;
  std::unordered_map<PairKey, std::size_t, PairKeyHash> index;
  void Clear() {
    count = 0;
    index.clear();
  }
  ContactPair& Find(const PairKey& key, bool& added);
};

}  // namespace physics_detail

// Makes Bullet combine friction and bounce by the materials' combine modes.
void InstallMaterialCombiners();

struct PhysicsWorld::Impl {
  // ---- queries ----
  physics_detail::ColliderTree tree;
  std::vector<physics_detail::ColliderBody*> bodies;
  std::uint64_t nextOrder = 1;
  std::uint64_t nextBodyOrder = 1;
  std::vector<RaycastHit> scratch;

  // ---- dynamics ----
  btDefaultCollisionConfiguration dynConfiguration;
  physics_detail::ContactDispatcher dynDispatcher{&dynConfiguration};
  btDbvtBroadphase dynBroadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dynDispatcher, &dynBroadphase, &solver, &dynConfiguration};
  std::vector<physics_detail::BodyState*> rigidbodies;
  std::vector<Joint*> joints;
  std::vector<Ref<Joint>> brokenJoints;  // broke in the last step; told at delivery
  // Shapes replaced while the dynamics may still point at them; freed at the next step.
  std::vector<btCollisionShape*> retiredShapes;
  physics_detail::ContactSet current;
  physics_detail::ContactSet previous;
  bool membershipDirty = true;
  // Colliders of their own that join the dynamics in this step, added together.
  struct Joining {
    btCollisionObject* object;
    int group;
    int mask;
    bool resting;  // a static solid
  };
  std::vector<Joining> joining;

  Impl();
  ~Impl();

  void Place(physics_detail::ColliderBody& body);
  // Recomputes the collider's pose and shape when its transform chain or shape changed.
  void Refresh(physics_detail::ColliderBody& body);

  // The dynamics side (PhysicsDynamics.cpp).
  void StepDynamics(float dt);
  // Takes the collider out of the dynamics; `leaving` when it leaves the world (its shape
  // may go with it, so a compound that held it is rebuilt before it is used again).
  void DetachFromDynamics(physics_detail::ColliderBody& body, bool leaving);
  void DetachAll();
  void AddBody(physics_detail::BodyState& state);
  void RemoveBody(physics_detail::BodyState& state);
  void ResolveColliders();
  void AddJoining();
  void RebuildBody(physics_detail::BodyState& state);
  void PrepareBody(physics_detail::BodyState& state, float dt);
  void CollectContacts();
  void DeliverContacts();
  void PrepareJoints(float dt);
  void CheckJoints();
  void DropConstraint(Joint& joint);
};

}  // namespace engine
