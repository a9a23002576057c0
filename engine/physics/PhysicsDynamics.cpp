// The dynamics of a physics world: bodies made of their colliders, one Bullet step per
// fixed step, transforms written back, and the contacts of the step diffed against those
// of the step before into enter, stay and exit messages.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/ObjectMessages.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderBody;
using physics_detail::ContactPair;
using physics_detail::PairKey;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// Points farther apart than this are kept by Bullet for the next step but are no contact.
constexpr float kTouching = 0.01f;

btTransform PoseOf(const Transform& t) {
  btTransform pose;
  pose.setOrigin(ToBt(t.position()));
  pose.setRotation(ToBt(t.rotation()));
  return pose;
}

bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() <= 1e-10f; }
bool Near(const Quaternion& a, const Quaternion& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) + std::fabs(a.w - b.w) <= 1e-5f;
}

// The body a collider belongs to: the first live body on its object or above it.
BodyState* FindBody(const Collider& c, const PhysicsWorld* world) {
  for (const GameObject* go = c.owner(); go != nullptr;) {
    if (Ref<Rigidbody> rb = go->GetComponent<Rigidbody>(); rb.exists() && rb->state() != nullptr &&
                                                          rb->state()->world == world)
      return rb->state();
    const Transform* parent = go->transformPtr()->parentPtr();
    go = parent != nullptr ? parent->owner() : nullptr;
  }
  return nullptr;
}

// What one Bullet object of a pair stands for.
struct Side {
  const Rigidbody* body = nullptr;
  bool pseudoBody = false;  // a character controller: moves itself, counts as kinematic
  bool trigger = false;
  int layer = 0;
};

Side SideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == physics_detail::kBodyCompound) {
    const auto* state = static_cast<const BodyState*>(o->getUserPointer());
    s.body = state->rigidbody;
    s.layer = s.body->owner() ? s.body->owner()->layer() : 0;
  } else {
    const auto* cb = static_cast<const ColliderBody*>(o->getUserPointer());
    s.body = cb->rigid != nullptr ? cb->rigid->rigidbody : nullptr;
    s.pseudoBody = cb->collider->MovesItself();
    s.trigger = cb->dynTrigger;
    s.layer = cb->collider->owner() ? cb->collider->owner()->layer() : 0;
  }
  return s;
}

ColliderBody* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == physics_detail::kBodyCompound) {
    const auto* state = static_cast<const BodyState*>(o->getUserPointer());
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= state->colliders.size()) {
      return state->colliders.size() == 1 ? state->colliders[0] : nullptr;
    }
    return state->colliders[static_cast<std::size_t>(childIndex)];
  }
  if (o->getUserIndex() == physics_detail::kStandaloneCollider) return static_cast<ColliderBody*>(o->getUserPointer());
  return nullptr;
}

// Friction and bounce of a collider's shared material on its Bullet object; the combine
// modes ride along in the object's spare user indices.
void ApplyMaterial(btCollisionObject& object, const Collider* collider) {
  const Ref<PhysicMaterial> m = collider != nullptr ? collider->sharedMaterial() : Ref<PhysicMaterial>();
  const PhysicMaterial defaults;
  const PhysicMaterial& material = m.exists() ? *m : defaults;
  object.setFriction(material.dynamicFriction());
  object.setRestitution(material.bounciness());
  object.setUserIndex2(static_cast<int>(material.frictionCombine()));
  object.setUserIndex3(static_cast<int>(material.bounceCombine()));
}

// The engine's rule for two materials: the mode of higher rank wins (average, minimum,
// multiply, maximum).
btScalar Combine(int modeA, int modeB, btScalar a, btScalar b) {
  auto rank = [](int mode) {
    switch (static_cast<PhysicMaterialCombine>(mode)) {
      case PhysicMaterialCombine::Average: return 0;
      case PhysicMaterialCombine::Minimum: return 1;
      case PhysicMaterialCombine::Multiply: return 2;
      case PhysicMaterialCombine::Maximum: return 3;
    }
    return 0;
  };
  const int mode = rank(modeA) >= rank(modeB) ? modeA : modeB;
  switch (static_cast<PhysicMaterialCombine>(mode)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
  }
  return (a + b) * 0.5f;
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return Combine(a->getUserIndex2(), b->getUserIndex2(), a->getFriction(), b->getFriction());
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return Combine(a->getUserIndex3(), b->getUserIndex3(), a->getRestitution(), b->getRestitution());
}

// Bullet's tree inserts one leaf at a time down from its root, so that leaves at one spot
// or in a row grow a path as long as their number. Many leaves go instead into small trees
// of eight, joined under one root and rebuilt balanced at the end (O(n log n)).
class BulkInsert {
 public:
  BulkInsert(btDbvt& tree, bool bulk) : tree_(tree), bulk_(bulk) {
    if (bulk_) Cut();
  }
  BulkInsert(const BulkInsert&) = delete;
  BulkInsert& operator=(const BulkInsert&) = delete;
  // A leaf went into the tree.
  void Added() {
    if (bulk_ && ++inPart_ == kPart) Cut();
  }
  void Finish() {
    if (!bulk_) return;
    Cut();
    while (parts_.size() > 1) {
      std::size_t out = 0;
      for (std::size_t i = 0; i + 1 < parts_.size(); i += 2) {
        auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
        node->parent = nullptr;
        node->childs[0] = parts_[i];
        node->childs[1] = parts_[i + 1];
        parts_[i]->parent = node;
        parts_[i + 1]->parent = node;
        Merge(parts_[i]->volume, parts_[i + 1]->volume, node->volume);
        parts_[out++] = node;
      }
      if (parts_.size() % 2 != 0) parts_[out++] = parts_.back();
      parts_.resize(out);
    }
    tree_.m_root = parts_.empty() ? nullptr : parts_.front();
    if (tree_.m_root == nullptr) return;
    tree_.m_root->parent = nullptr;
    tree_.optimizeTopDown(4);
  }

 private:
  static constexpr int kPart = 8;
  // The tree so far becomes a part; insertion starts a new one.
  void Cut() {
    if (tree_.m_root != nullptr) parts_.push_back(tree_.m_root);
    tree_.m_root = nullptr;
    inPart_ = 0;
  }
  btDbvt& tree_;
  bool bulk_;
  int inPart_ = 0;
  std::vector<btDbvtNode*> parts_;
};

// The broad phase's lists of proxies by stage.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list != nullptr) list->links[0] = item;
  list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0] != nullptr)
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1] != nullptr) item->links[1]->links[0] = item->links[0];
}

}  // namespace

void InstallMaterialCombiners() {
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

namespace physics_detail {

BodyState::~BodyState() {
  delete body;
  delete compound;
  delete emptyShape;
}

void BodyStateDeleter::operator()(BodyState* state) const noexcept {
  if (state == nullptr) return;
  if (state->world != nullptr) PhysicsWorld::RemoveBodyState(*state);
  delete state;
}

bool ContactDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!a->isActive() && !b->isActive()) return false;
  if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  const bool bodyA = sa.body != nullptr || sa.pseudoBody;
  const bool bodyB = sb.body != nullptr || sb.pseudoBody;
  if (!bodyA && !bodyB) return false;
  if (sa.body != nullptr && sa.body == sb.body) return false;
  if ((sa.body != nullptr && !sa.body->detectCollisions()) || (sb.body != nullptr && !sb.body->detectCollisions()))
    return false;
  const bool movedA = sa.body != nullptr && !sa.body->isKinematic();
  const bool movedB = sb.body != nullptr && !sb.body->isKinematic();
  if (!sa.trigger && !sb.trigger && !movedA && !movedB) return false;
  return !Physics::GetIgnoreLayerCollision(sa.layer, sb.layer);
}

ContactPair& ContactSet::Find(const PairKey& key, bool& added) {
  auto [it, inserted] = index.try_emplace(key, count);
  added = inserted;
  if (!inserted) return pairs[it->second];
  if (pairs.size() <= count) pairs.emplace_back();
  ContactPair& pair = pairs[count++];
  pair.key = key;
  pair.points.clear();
  pair.impulse = Vector3();
  return pair;
}

}  // namespace physics_detail

// ---- bodies and colliders join and leave ----

void PhysicsWorld::Impl::DetachFromDynamics(ColliderBody& cb, bool leaving) {
  if (cb.inCompound && cb.rigid != nullptr) {
    BodyState& state = *cb.rigid;
    auto& list = state.colliders;
    list[cb.childSlot] = list.back();
    list[cb.childSlot]->childSlot = cb.childSlot;
    list.pop_back();
    state.compoundDirty = true;
    if (leaving && cb.bulletShape != nullptr) {
      // The compound still names the shape until it is rebuilt.
      retiredShapes.push_back(cb.bulletShape);
      cb.object->setCollisionShape(nullptr);
      cb.bulletShape = nullptr;
      cb.shapeDirty = true;
    }
  }
  if (cb.dynObject != nullptr && cb.dynObject->getBroadphaseHandle() != nullptr) dynamics.removeCollisionObject(cb.dynObject);
  cb.rigid = nullptr;
  cb.inCompound = false;
  cb.dynKnown = false;
}

void PhysicsWorld::Impl::AddBody(BodyState& state) {
  Rigidbody& rb = *state.rigidbody;
  if (state.emptyShape == nullptr) state.emptyShape = new btEmptyShape();
  if (state.body == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, state.emptyShape, btVector3(1, 1, 1) * rb.mass());
    state.body = new btRigidBody(info);
    state.body->setUserPointer(&state);
    state.body->setUserIndex(physics_detail::kBodyCompound);
  }
  const Transform& t = *rb.owner()->transformPtr();
  state.body->setCenterOfMassTransform(PoseOf(t));
  state.body->setLinearVelocity(ToBt(rb.velocity_));
  state.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  state.body->setFlags(state.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  state.body->setDamping(0, 0);
  state.synced = false;
  state.compoundDirty = true;
  state.settingsDirty = true;
  state.order = nextBodyOrder++;
  state.slot = rigidbodies.size();
  rigidbodies.push_back(&state);
  membershipDirty = true;
}

void PhysicsWorld::Impl::RemoveBody(BodyState& state) {
  for (Joint* joint : joints)
    if (joint->builtA_ == state.body || joint->builtB_ == state.body) DropConstraint(*joint);
  if (state.inDynamics) dynamics.removeRigidBody(state.body);
  state.inDynamics = false;
  for (ColliderBody* cb : bodies) {
    if (cb->rigid == &state) {
      DetachFromDynamics(*cb, false);
      cb->dynDirty = true;
    }
  }
  state.colliders.clear();
  auto& list = rigidbodies;
  list[state.slot] = list.back();
  list[state.slot]->slot = state.slot;
  list.pop_back();
  // Pairs of this step that name the body keep their references; nothing points at state.
  membershipDirty = true;
}

void PhysicsWorld::Impl::DetachAll() {
  for (Joint* joint : joints) {
    DropConstraint(*joint);
    joint->world_ = nullptr;
  }
  brokenJoints.clear();
  for (ColliderBody* cb : bodies) DetachFromDynamics(*cb, false);
  while (!rigidbodies.empty()) {
    BodyState& state = *rigidbodies.back();
    if (state.inDynamics) dynamics.removeRigidBody(state.body);
    state.inDynamics = false;
    state.colliders.clear();
    state.world = nullptr;
    rigidbodies.pop_back();
  }
  joints.clear();
  for (btCollisionShape* shape : retiredShapes) delete shape;
  retiredShapes.clear();
  current.Clear();
  previous.Clear();
}

// Puts each collider where it belongs now: in its body's compound, or as an object of its
// own; updates the poses and shapes of those that moved.
void PhysicsWorld::Impl::ResolveColliders() {
  PhysicsWorld* self = nullptr;
  if (!bodies.empty()) self = bodies.front()->world;
  const bool recheckAll = membershipDirty;
  membershipDirty = false;
  for (ColliderBody* cb : bodies) {
    // Only a collider that joined or moved, or a body that came or went, can change
    // where a collider belongs (a reparent shows as a move).
    if (cb->dynKnown && !cb->dynDirty && !recheckAll && cb->dynTrigger == cb->collider->isTrigger()) continue;
    Collider& c = *cb->collider;
    BodyState* rigid = rigidbodies.empty() ? nullptr : FindBody(c, self);
    const bool trigger = c.isTrigger();
    const bool compoundChild = rigid != nullptr && !trigger && !c.MovesItself();
    if (!cb->dynKnown || rigid != cb->rigid || compoundChild != cb->inCompound || trigger != cb->dynTrigger) {
      DetachFromDynamics(*cb, false);
      cb->rigid = rigid;
      cb->dynTrigger = trigger;
      cb->dynKnown = true;
      cb->dynDirty = true;
      if (compoundChild) {
        cb->inCompound = true;
        cb->childSlot = rigid->colliders.size();
        rigid->colliders.push_back(cb);
        rigid->compoundDirty = true;
      } else {
        if (cb->dynObject == nullptr) {
          cb->dynObject = new btCollisionObject();
          cb->dynObject->setUserPointer(cb);
          cb->dynObject->setUserIndex(physics_detail::kStandaloneCollider);
        }
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cb->dynObject->setCollisionFlags(flags);
        cb->dynObject->setCollisionShape(cb->bulletShape);
        cb->dynObject->setWorldTransform(cb->object->getWorldTransform());
        ApplyMaterial(*cb->dynObject, &c);
        // A static solid rests until it moves: the step then neither refreshes its bounds
        // nor, as Bullet does with every bounds refresh, puts it back among the moving
        // objects of the broad phase, whose pairs are searched each step (thousands of
        // static colliders at one spot would be paired with each other every step).
        const bool resting = !(trigger || rigid != nullptr || c.MovesItself());
        cb->dynObject->forceActivationState(resting ? ISLAND_SLEEPING : ACTIVE_TAG);
        if (resting)
          joining.push_back({cb->dynObject, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, true});
        else
          joining.push_back({cb->dynObject, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter, false});
      }
    }
    if (!cb->dynDirty) continue;
    cb->dynDirty = false;
    if (cb->inCompound) {
      BodyState& state = *cb->rigid;
      if (state.compoundDirty || state.compound == nullptr) continue;
      if (state.compound->getNumChildShapes() <= static_cast<int>(cb->childSlot) ||
          state.compound->getChildShape(static_cast<int>(cb->childSlot)) != cb->bulletShape) {
        state.compoundDirty = true;
        continue;
      }
      // Moved with its body: nothing to do; moved within it: the compound is rebuilt.
      const btTransform local = PoseOf(*state.rigidbody->owner()->transformPtr()).inverse() * cb->object->getWorldTransform();
      if (!Near(FromBt(local.getOrigin()), cb->childPosition) || !Near(FromBt(local.getRotation()), cb->childRotation))
        state.compoundDirty = true;
    } else if (cb->dynObject != nullptr) {
      if (cb->dynObject->getCollisionShape() != cb->bulletShape) cb->dynObject->setCollisionShape(cb->bulletShape);
      cb->dynObject->setWorldTransform(cb->object->getWorldTransform());
      if (cb->dynObject->getBroadphaseHandle() != nullptr) {
        cb->dynObject->forceActivationState(ACTIVE_TAG);  // moved: its contacts are found again
        dynamics.updateSingleAabb(cb->dynObject);
      }
    }
  }
  AddJoining();
}

// Colliders of their own that joined in this step enter the broad phase: resting ones
// straight into its set of still objects (Bullet would move them there one by one two
// steps later), the others among its moving objects.
void PhysicsWorld::Impl::AddJoining() {
  if (joining.empty()) return;
  btDbvt& moving = dynBroadphase.m_sets[0];
  btDbvt& still = dynBroadphase.m_sets[1];
  const auto held = static_cast<std::size_t>(moving.m_leaves) + static_cast<std::size_t>(still.m_leaves);
  const bool bulk = joining.size() >= 64 && joining.size() * 8 >= held;
  BulkInsert intoMoving(moving, bulk);
  BulkInsert intoStill(still, bulk);
  for (const Joining& j : joining) {
    dynamics.addCollisionObject(j.object, j.group, j.mask);
    if (!j.resting) {
      intoMoving.Added();
      continue;
    }
    auto* proxy = static_cast<btDbvtProxy*>(j.object->getBroadphaseHandle());
    const btDbvtVolume volume = proxy->leaf->volume;
    moving.remove(proxy->leaf);
    proxy->leaf = still.insert(volume, proxy);
    ListRemove(proxy, dynBroadphase.m_stageRoots[proxy->stage]);
    ListAppend(proxy, dynBroadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    intoStill.Added();
  }
  joining.clear();
  intoMoving.Finish();
  intoStill.Finish();
}

void PhysicsWorld::Impl::RebuildBody(BodyState& state) {
  Rigidbody& rb = *state.rigidbody;
  if (state.inDynamics) dynamics.removeRigidBody(state.body);
  state.inDynamics = false;
  const Transform& t = *rb.owner()->transformPtr();
  const btTransform pose = PoseOf(t);
  const btTransform inverse = pose.inverse();
  delete state.compound;
  state.compound = nullptr;
  btCollisionShape* shape = state.emptyShape;
  if (!state.colliders.empty()) {
    state.compound = new btCompoundShape(true, static_cast<int>(state.colliders.size()));
    for (std::size_t i = 0; i < state.colliders.size(); ++i) {
      ColliderBody& cb = *state.colliders[i];
      cb.childSlot = i;
      const btTransform local = inverse * cb.object->getWorldTransform();
      cb.childPosition = FromBt(local.getOrigin());
      cb.childRotation = FromBt(local.getRotation());
      state.compound->addChildShape(local, cb.bulletShape);
    }
    shape = state.compound;
  }
  state.body->setCollisionShape(shape);
  state.compoundDirty = false;
  state.settingsDirty = true;
}

void PhysicsWorld::Impl::PrepareBody(BodyState& state, float dt) {
  Rigidbody& rb = *state.rigidbody;
  btRigidBody& body = *state.body;
  if (state.settingsDirty) {
    state.settingsDirty = false;
    if (state.inDynamics) dynamics.removeRigidBody(&body);
    const float mass = rb.isKinematic_ ? 0.0f : rb.mass_;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
      if (state.compound != nullptr)
        state.compound->calculateLocalInertia(mass, inertia);
      else
        inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a ball of radius 0.5
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // A body's surface is its first solid collider's material.
    ApplyMaterial(body, state.colliders.empty() ? nullptr : state.colliders.front()->collider);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rb.isKinematic_)
      body.setActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
      body.forceActivationState(ACTIVE_TAG);
    const int c = static_cast<int>(rb.constraints_);
    body.setLinearFactor(btVector3((c & 2) ? 0 : 1, (c & 4) ? 0 : 1, (c & 8) ? 0 : 1));
    body.setAngularFactor(btVector3((c & 16) ? 0 : 1, (c & 32) ? 0 : 1, (c & 64) ? 0 : 1));
    const float threshold = std::sqrt(2.0f * rb.sleepThreshold_);
    body.setSleepingThresholds(threshold, threshold);
    dynamics.addRigidBody(&body);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    state.inDynamics = true;
  }
  const Transform& t = *rb.owner()->transformPtr();
  const bool moved = !state.synced || !(t.position() == state.syncedPosition) || !(t.rotation() == state.syncedRotation);
  if (rb.isKinematic_) {
    // The step moves a kinematic body to its target, with the velocity that takes it there.
    btTransform target = PoseOf(t);
    if (state.hasMovePosition) target.setOrigin(ToBt(state.movePosition));
    if (state.hasMoveRotation) target.setRotation(ToBt(state.moveRotation));
    if (!state.synced) body.setInterpolationWorldTransform(target);
    body.setWorldTransform(target);
  } else {
    if (moved) {
      body.setCenterOfMassTransform(PoseOf(t));
      body.activate(true);
    }
    if (state.hasMovePosition || state.hasMoveRotation) {
      btTransform target = body.getWorldTransform();
      if (state.hasMovePosition) target.setOrigin(ToBt(state.movePosition));
      if (state.hasMoveRotation) target.setRotation(ToBt(state.moveRotation));
      body.setCenterOfMassTransform(target);
      body.activate(true);
    }
    body.setGravity(rb.useGravity_ ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    if (body.isActive()) {
      // The engine's drag; frozen axes keep no velocity, however it was given.
      body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() * (1.0f / (1.0f + dt * rb.drag_)));
      body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor() *
                              (1.0f / (1.0f + dt * rb.angularDrag_)));
    }
  }
  state.preStepVelocity = FromBt(body.getLinearVelocity());
}

void PhysicsWorld::Impl::StepDynamics(float dt) {
  ResolveColliders();
  for (BodyState* state : rigidbodies)
    if (state->compoundDirty) RebuildBody(*state);
  for (btCollisionShape* shape : retiredShapes) delete shape;
  retiredShapes.clear();
  for (BodyState* state : rigidbodies) PrepareBody(*state, dt);
  PrepareJoints(dt);
  if (dt > 0.0f) dynamics.stepSimulation(dt, 0, dt);
  CheckJoints();
  for (BodyState* state : rigidbodies) {
    Rigidbody& rb = *state->rigidbody;
    Transform& t = *rb.owner()->transformPtr();
    const btTransform& pose = state->body->getWorldTransform();
    if (rb.isKinematic_) {
      if (state->hasMovePosition) t.setPosition(FromBt(pose.getOrigin()));
      if (state->hasMoveRotation) t.setRotation(FromBt(pose.getRotation()));
    } else if (state->body->isActive() || !state->synced || state->hasMovePosition || state->hasMoveRotation) {
      t.setPosition(FromBt(pose.getOrigin()));
      t.setRotation(FromBt(pose.getRotation()));
    }
    state->hasMovePosition = state->hasMoveRotation = false;
    state->syncedPosition = t.position();
    state->syncedRotation = t.rotation();
    state->synced = true;
  }
  CollectContacts();
}

// ---- contacts ----

void PhysicsWorld::Impl::CollectContacts() {
  std::swap(current, previous);
  current.Clear();
  const int manifolds = dynDispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dynDispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kTouching) continue;
      ColliderBody* a = ColliderOf(m->getBody0(), p.m_index0);
      ColliderBody* b = ColliderOf(m->getBody1(), p.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      Vector3 normal = FromBt(p.m_normalWorldOnB);  // from b towards a
      if (b->order < a->order) {
        std::swap(a, b);
        normal = -normal;
      }
      bool added = false;
      ContactPair& pair = current.Find(PairKey{a->order, b->order}, added);
      if (added) {
        pair.a = RefTo(a->collider);
        pair.b = RefTo(b->collider);
        pair.bodyA = a->rigid != nullptr ? RefTo(a->rigid->rigidbody) : Ref<Rigidbody>();
        pair.bodyB = b->rigid != nullptr ? RefTo(b->rigid->rigidbody) : Ref<Rigidbody>();
        pair.trigger = a->dynTrigger || b->dynTrigger;
        pair.solidResponse = (a->rigid != nullptr && !a->rigid->rigidbody->isKinematic()) ||
                             (b->rigid != nullptr && !b->rigid->rigidbody->isKinematic());
        pair.velocityA = a->rigid != nullptr ? a->rigid->preStepVelocity : Vector3();
        pair.velocityB = b->rigid != nullptr ? b->rigid->preStepVelocity : Vector3();
      }
      if (pair.trigger) continue;
      const Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      pair.points.emplace_back(point, normal, pair.a, pair.b, static_cast<float>(p.getDistance()));
      pair.impulse += normal * static_cast<float>(p.getAppliedImpulse());
    }
  }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// The objects a side's messages go to: the collider's and its body's when that differs.
template <class F>
void ToSide(const Ref<Collider>& collider, const Ref<Rigidbody>& body, F&& message) {
  if (!collider.exists()) return;
  GameObject* own = collider->owner();
  if (own != nullptr) ObjectMessages::SendToAll(*own, message);
  if (body.exists() && body->owner() != nullptr && body->owner() != own) ObjectMessages::SendToAll(*body->owner(), message);
}

std::shared_ptr<Collision> CollisionFor(const ContactPair& pair, bool sideA, Phase phase) {
  auto c = std::make_shared<Collision>();
  c->setCollider(sideA ? pair.b : pair.a);
  c->setRelativeVelocity(sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB);
  if (phase == Phase::Exit) return c;
  c->setImpulse(sideA ? pair.impulse : -pair.impulse);
  std::vector<ContactPoint> points;
  points.reserve(pair.points.size());
  for (const ContactPoint& p : pair.points) {
    if (sideA)
      points.push_back(p);
    else
      points.emplace_back(p.point(), -p.normal(), pair.b, pair.a, p.separation());
  }
  c->setContacts(std::move(points));
  return c;
}

// A collision whose bodies all sleep (the other side may have none): no stay messages
// until one of them wakes.
bool Asleep(const ContactPair& pair) {
  const bool stillA = !pair.bodyA.exists() || pair.bodyA->IsSleeping();
  const bool stillB = !pair.bodyB.exists() || pair.bodyB->IsSleeping();
  return stillA && stillB && (pair.bodyA.exists() || pair.bodyB.exists());
}

void Send(const ContactPair& pair, Phase phase) {
  if (!pair.a.exists() || !pair.b.exists()) return;
  if (pair.trigger) {
    auto trigger = [&](const Ref<Collider>& other) {
      return [&, other](MonoBehaviour& m) {
        if (phase == Phase::Enter) m.OnTriggerEnter(other);
        else if (phase == Phase::Stay) m.OnTriggerStay(other);
        else m.OnTriggerExit(other);
      };
    };
    ToSide(pair.a, pair.bodyA, trigger(pair.b));
    ToSide(pair.b, pair.bodyB, trigger(pair.a));
    return;
  }
  if (!pair.solidResponse) return;
  if (phase == Phase::Stay && Asleep(pair)) return;
  for (const bool sideA : {true, false}) {
    const std::shared_ptr<Collision> c = CollisionFor(pair, sideA, phase);
    auto message = [&](MonoBehaviour& m) {
      if (phase == Phase::Enter) m.OnCollisionEnter(c);
      else if (phase == Phase::Stay) m.OnCollisionStay(c);
      else m.OnCollisionExit(c);
    };
    if (sideA) ToSide(pair.a, pair.bodyA, message);
    else ToSide(pair.b, pair.bodyB, message);
  }
}

bool InWorld(const Ref<Collider>& c) { return c.exists() && c->body() != nullptr && c->body()->world != nullptr; }

}  // namespace

void PhysicsWorld::Impl::DeliverContacts() {
  // Broken joints first: the object hears the break, then the joint goes.
  if (!brokenJoints.empty()) {
    std::vector<Ref<Joint>> broken;
    broken.swap(brokenJoints);
    for (const Ref<Joint>& joint : broken) {
      if (!joint.exists() || joint->owner() == nullptr) continue;
      const float force = joint->brokenForce_;
      ObjectMessages::SendToAll(*joint->owner(), [&](MonoBehaviour& m) { m.OnJointBreak(force); });
      Object::Destroy(joint);
    }
  }
  // The sets are not touched while messages run (a receiver may move, add or destroy
  // things: that shows in the next step).
  for (std::size_t i = 0; i < current.count; ++i) {
    const ContactPair& pair = current.pairs[i];
    Send(pair, previous.index.count(pair.key) != 0 ? Phase::Stay : Phase::Enter);
  }
  for (std::size_t i = 0; i < previous.count; ++i) {
    const ContactPair& pair = previous.pairs[i];
    if (current.index.count(pair.key) != 0) continue;
    // A collider that left the world ends its contacts without a message.
    if (InWorld(pair.a) && InWorld(pair.b)) Send(pair, Phase::Exit);
  }
}

// ---- joints ----

void PhysicsWorld::Impl::DropConstraint(Joint& joint) {
  if (joint.constraint_ == nullptr) return;
  dynamics.removeConstraint(joint.constraint_);
  delete joint.constraint_;
  joint.constraint_ = nullptr;
  joint.builtA_ = joint.builtB_ = nullptr;
  joint.dirty_ = true;
}

void PhysicsWorld::Impl::PrepareJoints(float dt) {
  for (Joint* joint : joints) {
    if (joint->broken_) continue;
    GameObject* go = joint->owner();
    const Ref<Rigidbody> own = go != nullptr ? go->GetComponent<Rigidbody>() : Ref<Rigidbody>();
    BodyState* a = own.exists() ? own->state() : nullptr;
    const Ref<Rigidbody>& other = joint->connectedBody_;
    BodyState* b = other.exists() ? other->state() : nullptr;
    const bool usable = a != nullptr && a->inDynamics && (!other.exists() || (b != nullptr && b->inDynamics)) && a != b;
    btRigidBody* bodyA = usable ? a->body : nullptr;
    btRigidBody* bodyB = usable && b != nullptr ? b->body : nullptr;
    if (joint->constraint_ != nullptr && (joint->dirty_ || joint->builtA_ != bodyA || joint->builtB_ != bodyB))
      DropConstraint(*joint);
    if (!usable) continue;
    if (joint->constraint_ == nullptr) {
      joint->constraint_ = joint->MakeConstraint(bodyA, bodyB);
      // The solver writes the force and torque it applied in each step here; the break is
      // judged on them after the step. (The solver's own breaking threshold would cap the
      // impulse at the threshold, so the force that broke a joint would never be known.)
      if (!joint->feedback_) joint->feedback_ = std::make_shared<btJointFeedback>();
      joint->constraint_->setJointFeedback(joint->feedback_.get());
      joint->constraint_->setBreakingImpulseThreshold(BT_LARGE_FLOAT);
      dynamics.addConstraint(joint->constraint_, !joint->enableCollision_);
      joint->builtA_ = bodyA;
      joint->builtB_ = bodyB;
      joint->dirty_ = false;
    }
    joint->BeforeStep(dt);
  }
}

// A joint whose force or torque in the step passed its break force or break torque
// breaks; its object hears the force it took.
void PhysicsWorld::Impl::CheckJoints() {
  for (Joint* joint : joints) {
    if (joint->constraint_ == nullptr || joint->broken_ || !joint->feedback_) continue;
    const float force = joint->feedback_->m_appliedForceBodyA.length();
    const float torque = joint->feedback_->m_appliedTorqueBodyA.length();
    if (!(force > joint->breakForce_) && !(torque > joint->breakTorque_)) continue;
    joint->broken_ = true;
    joint->brokenForce_ = force;
    DropConstraint(*joint);
    brokenJoints.push_back(RefTo(joint));
  }
}

void PhysicsWorld::AddJoint(Joint& joint) {
  if (joint.owner() == nullptr || joint.world_ != nullptr) return;
  PhysicsWorld& world = ForScene(joint.owner()->scene().handle());
  joint.world_ = &world;
  joint.dirty_ = true;
  world.impl_->joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
  if (joint.world_ == nullptr) return;
  Impl& impl = *joint.world_->impl_;
  impl.DropConstraint(joint);
  auto& list = impl.joints;
  list.erase(std::remove(list.begin(), list.end(), &joint), list.end());
  joint.world_ = nullptr;
}

}  // namespace engine
