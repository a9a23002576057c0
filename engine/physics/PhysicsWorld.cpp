/*
 * Keeps each collider's shape placed in world space, answers casts and overlaps against those
 * shapes, and drives the fixed physics step. A collider joins with Add, which lists its body,
 * inserts it in the query tree and has Refresh compute its pose; later refreshes redo that work
 * only when the transform chain or the shape's values changed. Queries walk the tree for
 * candidates, filter them, test the exact shape and settle ties by join order. The worlds share
 * one state, created on first use through W(), which also installs the hook that synchronises,
 * steps and then delivers messages.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics_detail::ColliderBody;
using physics_detail::LocalShape;
using physics_detail::ShapeKind;
using physics_detail::WorldShape;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Exact comparison with no tolerance, so the smallest change counts as a change. A NaN component
// never equals itself, so such a pose is recomputed at every refresh.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// Centre and rotation are left out on purpose: they are set on the collision object, so a collider
// that only moved can keep its Bullet shape.
bool Same(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && Same(a.halfExtents, b.halfExtents) && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis;
}

// Here the centre does count, because moving it changes the placed pose even when the sizes stay
// the same.
bool SameLocal(const LocalShape& a, const LocalShape& b) {
  return a.kind == b.kind && Same(a.center, b.center) && Same(a.size, b.size) && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The collider's shape placed by its transform (centre through the full transform, sizes
// by the lossy scale).
WorldShape PlaceShape(const LocalShape& local, const Transform& t) {
  WorldShape s;
  s.kind = local.kind;
  s.center = t.TransformPoint(local.center);
  s.rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  switch (local.kind) {
    case ShapeKind::Box:
      // The absolute value keeps mirrored objects at positive extents: size 2 under scale -3 gives
      // |-6| * 0.5 = 3.
      s.halfExtents = Vector3(std::fabs(scale.x * local.size.x), std::fabs(scale.y * local.size.y),
                              std::fabs(scale.z * local.size.z)) *
                      0.5f;
      break;
    case ShapeKind::Sphere:
      // The largest axis scale wins, so a sphere stays a sphere under uneven scale: radius 0.5
      // with scale (1, -4, 2) becomes 0.5 * 4 = 2.
      s.radius = std::fabs(local.radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
      break;
    case ShapeKind::Capsule: {
      const int d = local.direction;
      s.axis = d;
      // The radius follows the larger scale of the two axes across the capsule. For direction 1
      // (y) the indices are 2 and 0, so z and x.
      s.radius = std::fabs(local.radius) * MaxAbs(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      const float height = std::fabs(local.height * scale[d]);
      // The height includes both caps, so the radius comes off each half: height 2 and radius 0.5
      // leave 0.5. With height 0.8 the result would be -0.1 and is clamped to 0, which leaves a
      // sphere.
      s.halfSegment = std::max(0.0f, height * 0.5f - s.radius);
      break;
    }
  }
  return s;
}

// The caller owns the returned shape. Refresh stores it in the body, which deletes it at the end
// unless it was retired before.
btCollisionShape* MakeBulletShape(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box:
      return new btBoxShape(ToBt(s.halfExtents));
    case ShapeKind::Sphere:
      return new btSphereShape(s.radius);
    case ShapeKind::Capsule:
      // Bullet's capsules take the distance between the cap centres, not the full height, hence
      // twice the half segment. The plain btCapsuleShape stands along y.
      if (s.axis == 0) return new btCapsuleShapeX(s.radius, 2.0f * s.halfSegment);
      if (s.axis == 2) return new btCapsuleShapeZ(s.radius, 2.0f * s.halfSegment);
      return new btCapsuleShape(s.radius, 2.0f * s.halfSegment);
  }
  return nullptr;
}

// Whether the chain of local values a pose was taken from still holds.
bool ChainHolds(const std::vector<physics_detail::PoseLink>& chain, const Transform* t) {
  std::size_t i = 0;
  for (; t != nullptr; t = t->parentPtr(), ++i) {
    // More ancestors than were recorded means the object was put under a deeper parent. An empty
    // chain fails here at once, which is how a cleared chain forces a refresh.
    if (i >= chain.size()) return false;
    const auto& link = chain[i];
    // The recorded pointer is only compared, not followed, so an ancestor destroyed since the
    // chain was taken does no harm to this test.
    if (link.transform != t || !Same(link.localPosition, t->localPosition()) ||
        !Same(link.localRotation, t->localRotation()) || !Same(link.localScale, t->localScale()))
      return false;
  }
  // Running out of ancestors before the end of the record means a parent was taken away, which
  // changes the world pose even if the local values are equal.
  return i == chain.size();
}

// Records from the object up to its root, the same order in which ChainHolds walks.
void TakeChain(std::vector<physics_detail::PoseLink>& chain, const Transform* t) {
  chain.clear();
  for (; t != nullptr; t = t->parentPtr())
    chain.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

// A collider without an owner matches no filter, since it has no layer to test.
bool Passes(const Collider& c, const QueryFilter& filter) {
  const GameObject* go = c.owner();
  if (go == nullptr || !LayerMask::Contains(filter.layerMask, go->layer())) return false;
  return filter.hitTriggers || !c.isTrigger();
}

// Members are destroyed in reverse order, so the scenes' own worlds go before the default one. A
// stepHook of 0 means the step hook has to be installed.
struct WorldsState {
  PhysicsWorld defaultWorld;
  std::map<int, std::unique_ptr<PhysicsWorld>> local;
  int stepHook = 0;
};

void InstallHooks(WorldsState& s);

// The state and its reset hook are made once, but the step hook is checked on every call, because
// ResetAll sets it back to 0.
WorldsState& W() {
  static std::unique_ptr<WorldsState> state = [] {
    Engine::AddResetHook([] { PhysicsWorld::ResetAll(); });
    return std::make_unique<WorldsState>();
  }();
  if (state->stepHook == 0) InstallHooks(*state);
  return *state;
}

void InstallHooks(WorldsState& s) {
  // Fixed steps advance the physics (poses now; bodies and contacts with the dynamics).
  s.stepHook = Player::AddHook(PlayerPhase::FixedStep, [] {
    // Runs before any world steps, so that a collider whose object changed scene is stepped in its
    // new world and not in the old one.
    PhysicsWorld::SyncAll();
    const float dt = Time::fixedDeltaTime();
    // All worlds step before any message goes out, so a contact handler that looks at another
    // world finds it already advanced by this step.
    for (auto& [handle, world] : W().local) world->StepWithoutMessages(dt);
    W().defaultWorld.StepWithoutMessages(dt);
    for (auto& [handle, world] : W().local) world->DeliverMessages();
    W().defaultWorld.DeliverMessages();
  });
}

}  // namespace

namespace physics_detail {

// Bullet's collision objects point at their shape without owning it, so the shape is deleted
// separately, after the objects that use it.
ColliderBody::~ColliderBody() {
  delete object;
  delete dynObject;
  delete bulletShape;
}

void ColliderBodyDeleter::operator()(ColliderBody* body) const noexcept {
  if (body == nullptr) return;
  if (body->world != nullptr && body->collider != nullptr) PhysicsWorld::Remove(*body->collider);
  delete body;
}

}  // namespace physics_detail

PhysicsWorld::Impl::Impl() {
  // Bodies and colliders join the dynamics without pairwise work: its broad phase finds
  // overlapping pairs when the step computes them, not on every insertion.
  dynBroadphase.m_deferedcollide = true;
  // Only awake objects have their bounds refreshed by the step (resting static colliders
  // are refreshed when they move, see ResolveColliders).
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity per step
  InstallMaterialCombiners();
  dynamics.getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::Impl::~Impl() = default;

// Moves only the query object. The tree learns of the new pose separately, through the Moved call
// in Refresh.
void PhysicsWorld::Impl::Place(ColliderBody& body) {
  btTransform pose;
  pose.setOrigin(ToBt(body.shape.center));
  pose.setRotation(ToBt(body.shape.rotation));
  body.object->setWorldTransform(pose);
}

// Brings one body up to date from its collider's transform. Without an owner or a transform it
// keeps the pose it had.
void PhysicsWorld::Impl::Refresh(ColliderBody& body) {
  const Collider& c = *body.collider;
  const Transform* t = c.owner() ? c.owner()->transformPtr() : nullptr;
  if (t == nullptr) return;
  // The shape's own values are compared too: a stored field written through the type
  // service changes them without the setter's notice.
  const LocalShape local = c.DescribeShape();
  // The common path for a resting collider: nothing it was computed from has changed, so neither
  // the shape nor the tree is touched.
  if (!body.shapeDirty && ChainHolds(body.chain, t) && SameLocal(local, body.local)) return;
  TakeChain(body.chain, t);
  body.local = local;
  WorldShape placed = PlaceShape(local, *t);
  // A new Bullet shape is made only when the placed sizes differ; plain movement or rotation goes
  // on to Place with the old shape.
  const bool reshape = body.shapeDirty || body.bulletShape == nullptr || !Same(placed, body.shape);
  body.shape = placed;
  body.shapeDirty = false;
  // Set for a plain move as well as a new shape, since the dynamics keep their own object for the
  // collider and must pick up either change.
  body.dynDirty = true;
  if (reshape) {
    btCollisionShape* fresh = MakeBulletShape(placed);
    body.object->setCollisionShape(fresh);
    // The dynamics may still hold the old shape (a compound child); it goes at the next step.
    if (body.bulletShape != nullptr) retiredShapes.push_back(body.bulletShape);
    body.bulletShape = fresh;
  }
  Place(body);
  // Comes last, when both the shape and the pose on the object are the new ones.
  tree.Moved(body);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies that outlive the world keep their objects but leave it.
  impl_->DetachAll();
  impl_->tree.Clear();
  // The bodies belong to their colliders and may live on. With a null world, a later Remove or
  // Sync returns early instead of reaching a world that is gone.
  for (ColliderBody* body : impl_->bodies) body->world = nullptr;
}

PhysicsWorld& PhysicsWorld::Default() { return W().defaultWorld; }

// The worlds sit behind pointers, so the returned reference survives later additions to the map;
// for a scene's own world it lasts until ResetAll.
PhysicsWorld& PhysicsWorld::ForScene(int sceneHandle) {
  auto& s = W();
  if (!s.local.empty()) {
    if (auto it = s.local.find(sceneHandle); it != s.local.end()) return *it->second;
  }
  return s.defaultWorld;
}

PhysicsWorld& PhysicsWorld::CreateLocal(Scene scene) {
  // Indexing the map inserts an empty slot for a new handle, so the world is built only when the
  // scene has none yet.
  auto& slot = W().local[scene.handle()];
  if (!slot) slot = std::make_unique<PhysicsWorld>();
  return *slot;
}

void PhysicsWorld::SyncAll() {
  auto& s = W();
  if (!s.local.empty()) {
    // Colliders whose object changed scene move to that scene's world.
    std::vector<Collider*> moving;
    // The colliders to move are gathered first and moved afterwards, because Remove and Add change
    // the very lists this loop walks.
    auto collect = [&](PhysicsWorld& w) {
      for (ColliderBody* body : w.impl_->bodies) {
        const GameObject* go = body->collider->owner();
        if (go != nullptr && &ForScene(go->scene().handle()) != &w) moving.push_back(body->collider);
      }
    };
    collect(s.defaultWorld);
    for (auto& [handle, world] : s.local) collect(*world);
    for (Collider* c : moving) {
      // Rejoining gives the collider a new order number, so in its new world it ranks behind those
      // already there when distances tie.
      Remove(*c);
      ForScene(c->owner()->scene().handle()).Add(*c);
    }
    for (auto& [handle, world] : s.local) world->SyncTransforms();
  }
  s.defaultWorld.SyncTransforms();
}

// The default world is emptied in place and not replaced, so references from Default() stay valid.
// The scenes' own worlds are destroyed, and their destructor releases their bodies.
void PhysicsWorld::ResetAll() {
  auto& s = W();
  s.local.clear();
  s.defaultWorld.impl_->DetachAll();
  s.defaultWorld.impl_->tree.Clear();
  // Colliders can outlive the reset; a null world lets Add take them in again, where it would
  // otherwise return early.
  for (ColliderBody* body : s.defaultWorld.impl_->bodies) body->world = nullptr;
  s.defaultWorld.impl_->bodies.clear();
  s.defaultWorld.impl_->scratch.clear();
  s.stepHook = 0;  // the player dropped its hooks; installed again on next use
  Physics::ResetSettings();
}

std::size_t PhysicsWorld::colliderCount() const noexcept { return impl_->bodies.size(); }

int PhysicsWorld::queryTreeDepth() { return impl_->tree.Depth(); }

void PhysicsWorld::SyncTransforms() {
  for (ColliderBody* body : impl_->bodies) impl_->Refresh(*body);
}

std::size_t PhysicsWorld::bodyCount() const noexcept { return impl_->rigidbodies.size(); }

void PhysicsWorld::Step(float deltaTime) {
  StepWithoutMessages(deltaTime);
  DeliverMessages();
}

void PhysicsWorld::StepWithoutMessages(float deltaTime) {
  // Transforms changed since the last step must reach the bodies before the dynamics move them.
  SyncTransforms();
  impl_->StepDynamics(deltaTime);
}

void PhysicsWorld::DeliverMessages() { impl_->DeliverContacts(); }

// The state is created on the first join and kept when the body leaves. A repeated call for the
// same world does nothing; after a scene change the body leaves the old world first, which also
// saves its velocities.
void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.owner() == nullptr) return;
  PhysicsWorld& world = ForScene(rb.owner()->scene().handle());
  if (!rb.state_) rb.state_.reset(new physics_detail::BodyState(rb));
  physics_detail::BodyState& state = *rb.state_;
  if (state.world == &world) return;
  if (state.world != nullptr) RemoveBody(rb);
  state.world = &world;
  world.impl_->AddBody(state);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  physics_detail::BodyState* state = rb.state_.get();
  if (state == nullptr || state->world == nullptr) return;
  // The velocities stay with the component for when it comes back.
  rb.velocity_ = rb.velocity();
  rb.angularVelocity_ = rb.angularVelocity();
  RemoveBodyState(*state);
}

// Works from the state alone and saves no velocities, unlike RemoveBody. A second call finds a
// null world and returns.
void PhysicsWorld::RemoveBodyState(physics_detail::BodyState& state) {
  if (state.world == nullptr) return;
  state.world->impl_->RemoveBody(state);
  state.world = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  if (!collider.body_) collider.body_.reset(new ColliderBody(collider));
  ColliderBody& body = *collider.body_;
  if (body.world == this) return;
  if (body.world != nullptr) Remove(collider);
  if (body.object == nullptr) body.object = new btCollisionObject();
  body.object->setUserPointer(&body);
  // Anything may have changed while the collider was outside a world, so the dirty flag and the
  // empty chain make the Refresh below do its full work.
  body.shapeDirty = true;
  body.chain.clear();
  body.world = this;
  // Grows with each join and settles ties in the queries. The position in the list cannot do that,
  // because Remove reorders it.
  body.order = impl_->nextOrder++;
  // The body's index in the list, which lets Remove find it without a search. It must be kept
  // right whenever the list changes.
  body.slot = impl_->bodies.size();
  impl_->bodies.push_back(&body);
  // It enters the query tree at the next query, with every collider that joined since.
  impl_->tree.Insert(body);
  // Refresh ends by reporting the move to the tree, so the body has to be inserted before this
  // call.
  impl_->Refresh(body);
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderBody* body = collider.body_.get();
  if (body == nullptr || body->world == nullptr) return;
  Impl& impl = *body->world->impl_;
  impl.DetachFromDynamics(*body, true);
  impl.tree.Remove(*body);
  auto& list = impl.bodies;
  // The last body fills the gap: removing A from [A, B, C] puts C in slot 0 and leaves [C, B]. If
  // the body is itself the last, it is assigned to itself and then popped.
  list[body->slot] = list.back();
  list[body->slot]->slot = body->slot;
  list.pop_back();
  body->world = nullptr;
}

// Does nothing while automatic synchronisation is off; the pose then waits for SyncTransforms or
// the next step.
void PhysicsWorld::Sync(Collider& collider) {
  ColliderBody* body = collider.body_.get();
  if (body != nullptr && body->world != nullptr && Physics::autoSyncTransforms()) body->world->impl_->Refresh(*body);
}

template <class Visit>
void PhysicsWorld::VisitCast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                             const QueryFilter& filter, Visit&& visit) {
  if (Physics::autoSyncTransforms()) SyncAll();
  // Written as negated comparisons so that a NaN distance or radius is turned away along with
  // negative ones.
  if (impl_->bodies.empty() || !(maxDistance >= 0.0f) || !(radius >= 0.0f)) return;
  // The direction is expected to have unit length and is not normalised here. A zero vector has
  // squared length 0 and ends the cast.
  if (direction.sqrMagnitude() < 0.5f) return;
  // An unbounded cast reaches as far as the farthest collider.
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    btVector3 lo, hi;
    if (!impl_->tree.Bounds(lo, hi)) return;
    const btVector3 o = ToBt(origin);
    // For each axis, the distance from the origin to the farther side of the bounds: origin 10
    // with bounds -2 to 4 gives max(12, 6) = 12. The length of the three together reaches past
    // every corner.
    const btVector3 far((std::max)(std::fabs(lo.x() - o.x()), std::fabs(hi.x() - o.x())),
                        (std::max)(std::fabs(lo.y() - o.y()), std::fabs(hi.y() - o.y())),
                        (std::max)(std::fabs(lo.z() - o.z()), std::fabs(hi.z() - o.z())));
    // The radius covers the sphere's thickness and the extra 1 is slack. This reach limits only
    // the tree walk; the exact test still gets the caller's maxDistance.
    reach = far.length() + radius + 1.0f;
  }

  struct Callback final : btDbvt::ICollide {
    Callback(const Vector3& o, const Vector3& d, float r, float max, const QueryFilter& f, Visit& v)
        : origin(o), direction(d), radius(r), maxDistance(max), filter(f), visit(v) {}
    const Vector3& origin;
    const Vector3& direction;
    float radius;
    float maxDistance;
    const QueryFilter& filter;
    Visit& visit;
    // Called for each leaf whose bounds the cast may meet, in tree order and not by distance, so
    // visitors must do their own ranking.
    void Process(const btDbvtNode* leaf) override {
      auto* body = static_cast<ColliderBody*>(leaf->data);
      if (!Passes(*body->collider, filter)) return;
      physics_detail::CastResult r;
      if (physics_detail::Cast(body->shape, origin, direction, radius, maxDistance, r)) visit(*body, r);
    }
  } callback(origin, direction, radius, maxDistance, filter, visit);

  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * reach);
  const btVector3 d = ToBt(direction);
  btVector3 inverse;
  // A zero component gets a huge finite value instead of a division by zero. Direction (0, -1, 0)
  // gives -1 for y and the large value for x and z, and only the y sign is set.
  for (int i = 0; i < 3; ++i) inverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
  unsigned signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
  const btVector3 grow(radius, radius, radius);
  // The offsets of minus and plus the radius widen each node's bounds, so a thin ray finds what
  // the sphere could touch. For a unit direction the dot product is simply the reach.
  impl_->tree.RayTest(from, to, inverse, signs, d.dot(to - from), -grow, grow, callback);
}

namespace {

RaycastHit MakeHit(const ColliderBody& body, const physics_detail::CastResult& r) {
  RaycastHit hit;
  hit.setPoint(r.point);
  hit.setNormal(r.normal);
  hit.setDistance(r.distance);
  // The shapes are primitives without a mesh, so there is no triangle to name.
  hit.setTriangleIndex(-1);
  hit.setCollider(RefTo(body.collider));
  return hit;
}

}  // namespace

bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                        const QueryFilter& filter, RaycastHit& hit) {
  const ColliderBody* best = nullptr;
  physics_detail::CastResult bestResult;
  VisitCast(origin, direction, radius, maxDistance, filter,
            [&](const ColliderBody& body, const physics_detail::CastResult& r) {
              // Equal distances go to the collider that joined first; otherwise the winner would
              // depend on how the tree happens to be laid out.
              if (best == nullptr || r.distance < bestResult.distance ||
                  (r.distance == bestResult.distance && body.order < best->order)) {
                best = &body;
                bestResult = r;
              }
            });
  // On a miss the caller's hit is left as it was.
  if (best == nullptr) return false;
  hit = MakeHit(*best, bestResult);
  return true;
}

void PhysicsWorld::CastAll(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                           const QueryFilter& filter, std::vector<RaycastHit>& hits) {
  struct Found {
    const ColliderBody* body;
    physics_detail::CastResult result;
  };
  std::vector<Found> found;
  VisitCast(origin, direction, radius, maxDistance, filter,
            [&](const ColliderBody& body, const physics_detail::CastResult& r) { found.push_back({&body, r}); });
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.result.distance != b.result.distance) return a.result.distance < b.result.distance;
    return a.body->order < b.body->order;
  });
  // Earlier contents are dropped even when the cast found nothing, so the caller can reuse the
  // vector.
  hits.clear();
  hits.reserve(found.size());
  for (const auto& f : found) hits.push_back(MakeHit(*f.body, f.result));
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter,
                                 std::vector<Ref<Collider>>& out) {
  out.clear();
  if (Physics::autoSyncTransforms()) SyncAll();
  if (!(radius >= 0.0f)) return;
  struct Callback final : btDbvt::ICollide {
    Callback(const Vector3& c, float r, const QueryFilter& f) : center(c), radius(r), filter(f) {}
    const Vector3& center;
    float radius;
    const QueryFilter& filter;
    std::vector<const ColliderBody*> found;
    // The tree only matches bounds against the sphere's enclosing cube, so a candidate near a
    // corner may still miss; the exact test decides.
    void Process(const btDbvtNode* leaf) override {
      auto* body = static_cast<const ColliderBody*>(leaf->data);
      if (Passes(*body->collider, filter) && physics_detail::OverlapsSphere(body->shape, center, radius))
        found.push_back(body);
    }
  } callback(center, radius, filter);
  const btVector3 grow(radius, radius, radius);
  impl_->tree.AabbTest(ToBt(center) - grow, ToBt(center) + grow, callback);
  // The tree yields leaves in no useful order, so sorting by join order makes the result
  // repeatable.
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderBody* a, const ColliderBody* b) { return a->order < b->order; });
  out.reserve(callback.found.size());
  for (const ColliderBody* body : callback.found) out.push_back(RefTo(body->collider));
}

// Collects the full overlap list and does not stop at the first collider found.
bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, const QueryFilter& filter) {
  std::vector<Ref<Collider>> found;
  OverlapSphere(center, radius, filter, found);
  return !found.empty();
}

bool PhysicsWorld::SweepCapsule(const Collider* self, int layer, const Vector3& p0, const Vector3& p1, float radius,
                                const Vector3& direction, float maxDistance, RaycastHit& hit) {
  // Stricter than a plain cast: a zero distance or radius returns false too, and the radius is a
  // divisor below.
  if (!(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  QueryFilter filter;
  filter.hitTriggers = false;
  filter.layerMask = 0;
  for (int l = 0; l < 32; ++l)
    if (!Physics::GetIgnoreLayerCollision(layer, l)) filter.layerMask |= static_cast<int>(1u << l);
  // The capsule as spheres along its segment, close enough that the cylinder between
  // them is covered to within a sixtieth of the radius; each cast is exact.
  const float length = (p1 - p0).magnitude();
  // The gaps stay below 0.35 of the radius. Length 1 with radius 0.5 gives 2 + ceil(5.71) = 8
  // spheres and 7 gaps of about 0.14; length 0 gives two spheres in the same place.
  const int spheres = 2 + static_cast<int>(std::ceil(length / (0.35f * radius)));
  const ColliderBody* best = nullptr;
  physics_detail::CastResult bestResult;
  for (int i = 0; i < spheres; ++i) {
    const float t = spheres > 1 ? static_cast<float>(i) / static_cast<float>(spheres - 1) : 0.0f;
    const Vector3 origin = p0 + (p1 - p0) * t;
    VisitCast(origin, direction, radius, maxDistance, filter,
              [&](const ColliderBody& body, const physics_detail::CastResult& r) {
                // The filter cannot exclude a single collider, so the moving one is skipped here.
                // A null self skips nothing.
                if (body.collider == self) return;
                // The best hit carries over from sphere to sphere. All of them move together along
                // one direction, so their distances compare directly and the smallest is the
                // capsule's first contact.
                if (best == nullptr || r.distance < bestResult.distance ||
                    (r.distance == bestResult.distance && body.order < best->order)) {
                  best = &body;
                  bestResult = r;
                }
              });
  }
  if (best == nullptr) return false;
  hit = MakeHit(*best, bestResult);
  return true;
}

}  // namespace engine
