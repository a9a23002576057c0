/*
 * Mirrors the scene's 2D bodies, colliders and joints into one Box2D world, steps that world from
 * the player's fixed step and carries the results back to transforms and script messages. Adding a
 * component records it and flags what must be rebuilt; Sync then does the building, bodies first,
 * colliders next and joints last, since fixtures and joints need existing bodies. Step runs Sync,
 * the solver, the write-back to transforms and the joint break test, compares the touching pairs
 * with those of the step before, and only then runs messages, as receivers may change the world.
 * All functions share one state object, created on first use, and Box2D user data leads from
 * fixtures, bodies and joints back to their components.
 */
#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/Physics2DDetail.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Engine.h"
#include "engine/player/ObjectMessages.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

using physics2d_detail::ColliderNode;

namespace {

// The comparison is exact because the synced values are copies of what the transform returned, so
// the smallest difference means that something else has moved it.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The rotation about z of a transform's rotation, in radians.
float AngleOf(const Quaternion& q) { return q.eulerAngles().z * Mathf::Deg2Rad; }

// Turns counter-clockwise by radians: with a quarter turn, (1, 0) becomes (0, 1).
b2Vec2 Rotate(float angle, const b2Vec2& v) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// One touching pair of colliders, the lower join order first.
struct Pair {
  // Join orders of ca and cb. They are never reused within one world, so a collider that leaves
  // and joins again forms a new pair.
  std::uint64_t a = 0, b = 0;
  Ref<Collider2D> ca, cb;
  b2Contact* contact = nullptr;  // valid until the next step
  bool flipped = false;          // the contact's fixture A is cb's
  bool trigger = false;
};

enum class Phase { Enter, Stay, Exit };

// What one contact message carries, taken before any message runs (a receiver may change
// the world).
struct ContactEvent {
  Phase phase;
  bool trigger;
  Ref<Collider2D> a, b;
  // Stays 0 for triggers and exits; the arrays below hold meaningful entries only up to this
  // count.
  int pointCount = 0;
  b2Vec2 points[b2_maxManifoldPoints];
  float separations[b2_maxManifoldPoints] = {};
  float normalImpulses[b2_maxManifoldPoints] = {};
  float tangentImpulses[b2_maxManifoldPoints] = {};
  b2Vec2 normal{0.0f, 0.0f};  // from a towards b
  // Host velocities from before the solver ran, zero for a collider without a body.
  Vector2 velocityA, velocityB;
};

// The nodes are owned here, while bodies and joints are plain pointers, so a component must be
// taken out with Remove before it dies.
struct World2D {
  b2World world{b2Vec2(0.0f, -9.81f)};
  b2Body* ground = nullptr;
  std::vector<std::unique_ptr<ColliderNode>> colliders;  // in join order
  std::vector<Rigidbody2D*> bodies;
  std::vector<Joint2D*> joints;
  // Pairs of the last step and of this one, both sorted by (a, b). They are swapped after each
  // comparison, which also keeps their storage.
  std::vector<Pair> touching, current;
  std::vector<ContactEvent> events;
  std::vector<Joint2D*> brokenJoints;
  std::vector<std::shared_ptr<Collision2D>> pool;
  std::vector<b2Vec2> frozenScratch;
  // Holds the same nodes as colliders in the same order, so the two lists must change together.
  std::vector<ColliderNode*> ordered;  // the colliders' nodes, for the queries
  std::uint64_t nextOrder = 1;
  // Gates only the joint pass of Sync; bodies and colliders are looked at on each sync whatever
  // its value.
  bool dirty = true;
  int stepHook = 0;
};

std::unique_ptr<World2D>& Slot() {
  static std::unique_ptr<World2D> state;
  return state;
}

// Creates the state on demand. The static initialiser registers the reset hook once however often
// the state is made again, whereas the step hook is tracked per state, with 0 meaning not yet
// registered.
World2D& W() {
  auto& state = Slot();
  if (!state) {
    static const bool resetHook = [] {
      Engine::AddResetHook([] { PhysicsWorld2D::ResetAll(); });
      return true;
    }();
    (void)resetHook;
    state = std::make_unique<World2D>();
  }
  if (state->stepHook == 0)
    state->stepHook = Player::AddHook(PlayerPhase::FixedStep, [] { PhysicsWorld2D::Step(Time::fixedDeltaTime()); });
  return *state;
}

// Null before first use and after a reset. Removal, counts and steps go through here so that they
// don't create a world just to find it empty.
World2D* Existing() { return Slot().get(); }

// A default body definition is static and at the origin, which makes this a fixed anchor for
// joints with no connected body. It has no fixtures and so touches nothing.
b2Body* Ground(World2D& w) {
  if (w.ground == nullptr) {
    b2BodyDef def;
    w.ground = w.world.CreateBody(&def);
  }
  return w.ground;
}

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The live body a collider rides on: its object's or the nearest parent's.
Rigidbody2D* HostOf(const Collider2D& collider) {
  for (Transform* t = collider.owner() ? collider.owner()->transformPtr() : nullptr; t != nullptr; t = t->parentPtr()) {
    GameObject* go = t->owner();
    if (go == nullptr) continue;
    const Ref<Rigidbody2D> body = go->GetComponent<Rigidbody2D>();
    // A body that isn't live is passed over and the search goes on upwards, so a collider can ride
    // on a grandparent's body.
    if (body.exists() && body->isLive()) return body.ptr();
  }
  return nullptr;
}

// Box2D first derives mass, centre and inertia from the fixtures; an explicit mass then scales the
// inertia in proportion. With a fixture mass of 2, an inertia of 4 and a wanted mass of 5, the
// inertia becomes 10. This has to run again after each change of fixtures.
void ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body();
  if (body == nullptr || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  if (rb.useAutoMass()) return;
  b2MassData md;
  body->GetMassData(&md);
  // SetMassData turns a mass of zero or less into 1, so a tiny positive floor keeps a zero mass
  // light.
  const float mass = std::max(rb.mass(), 0.0001f);
  if (md.mass > 0.0f) {
    md.I *= mass / md.mass;
  } else {
    // Without mass from fixtures there is no inertia to scale; zero inertia means that torques
    // don't turn the body.
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = mass;
  body->SetMassData(&md);
}

// Makes the body without fixtures; BuildFixtures adds them later and applies the mass again.
// Component angles are in degrees and Box2D's in radians, so an angular velocity of 180 becomes
// about 3.14.
void BuildBody(World2D& w, Rigidbody2D& rb) {
  rb.needsBuild = false;
  const Transform* t = rb.owner()->transformPtr();
  b2BodyDef def;
  def.type = rb.bodyType() == RigidbodyType2D::Static      ? b2_staticBody
             : rb.bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_dynamicBody;
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  def.position.Set(p.x, p.y);
  def.angle = AngleOf(q);
  const Vector2 v = rb.velocity();
  def.linearVelocity.Set(v.x, v.y);
  def.angularVelocity = rb.angularVelocity() * Mathf::Deg2Rad;
  def.linearDamping = rb.drag();
  def.angularDamping = rb.angularDrag();
  def.gravityScale = rb.gravityScale();
  def.fixedRotation = rb.freezeRotation();
  def.awake = !rb.IsSleeping();
  def.enabled = rb.simulated();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  b2Body* body = w.world.CreateBody(&def);
  rb.setBody(body);
  // Remembering the pose keeps the next Sync from taking it for an outside move. The z value
  // matters too, since Box2D has none and the write-back restores it from here.
  rb.syncedPosition = p;
  rb.syncedRotation = q;
  rb.syncedAngle = def.angle;
  ApplyMass(rb);
}

// Fixtures go before the node's own body, because destroying a body frees its fixtures and would
// leave the list dangling. The former host's mass is recomputed last, without the lost shapes.
void DropFixtures(World2D& w, ColliderNode& node) {
  for (b2Fixture* f : node.fixtures) f->GetBody()->DestroyFixture(f);
  node.fixtures.clear();
  if (node.ownBody != nullptr) w.world.DestroyBody(node.ownBody);
  node.ownBody = nullptr;
  Rigidbody2D* host = node.host;
  node.host = nullptr;
  if (host != nullptr) ApplyMass(*host);
}

// The collider's pose in its body's frame, from the transforms.
void RelativePose(const Collider2D& c, const Rigidbody2D* host, b2Vec2& position, float& angle) {
  const Transform* t = c.owner()->transformPtr();
  if (host == nullptr || host->owner() == c.owner()) {
    position.SetZero();
    angle = 0.0f;
    return;
  }
  // Measured against the Box2D body, not the host's transform, so the body must be built and up to
  // date. With the body at (2, 0) turned 90 degrees, a collider at (2, 3) gets the local position
  // (3, 0).
  const b2Body* body = host->body();
  const Vector3 p = t->position();
  const b2Vec2 local = body->GetLocalPoint(b2Vec2(p.x, p.y));
  position = local;
  angle = AngleOf(t->rotation()) - body->GetAngle();
}

// Rebuilds from nothing: old fixtures are dropped, the host is looked up again, and the outline is
// placed in the target body's frame. Scale and offset are baked into the shapes, so a change of
// either leads back here.
void BuildFixtures(World2D& w, ColliderNode& node) {
  DropFixtures(w, node);
  node.dirty = false;
  Collider2D& c = *node.collider;
  const Transform* t = c.owner()->transformPtr();
  Rigidbody2D* host = HostOf(c);
  if (host != nullptr && host->needsBuild) BuildBody(w, *host);
  // A host that has no Box2D body counts as none, and the collider falls through to a body of its
  // own.
  if (host != nullptr && host->body() == nullptr) host = nullptr;
  b2Body* target;
  if (host != nullptr) {
    target = host->body();
  } else {
    // The default type is static, so a collider without a rigid body acts as fixed scenery.
    b2BodyDef def;
    const Vector3 p = t->position();
    def.position.Set(p.x, p.y);
    def.angle = AngleOf(t->rotation());
    node.ownBody = w.world.CreateBody(&def);
    node.syncedPosition = p;
    node.syncedRotation = t->rotation();
    target = node.ownBody;
  }
  node.host = host;
  const Vector3 scale = t->lossyScale();
  node.builtScale = scale;
  RelativePose(c, host, node.builtOffset, node.builtAngle);

  std::vector<Vector2>& points = node.scratch;
  points.clear();
  float radius = 0.0f;
  c.Outline(points, radius);
  // Scales, then rotates, then offsets. With scale (2, 1), a quarter turn and offset (3, 0), the
  // point (1, 0) goes to (2, 0), then (0, 2), then (3, 2). For a collider with its own body,
  // offset and angle are zero because that body carries the pose.
  auto place = [&](const Vector2& v) {
    return node.builtOffset + Rotate(node.builtAngle, b2Vec2(v.x * scale.x, v.y * scale.y));
  };
  b2FixtureDef def;
  def.density = std::max(c.density(), 0.0f);
  const Ref<PhysicsMaterial2D> material = c.sharedMaterial();
  // The fallbacks equal the defaults of PhysicsMaterial2D, so a missing material behaves like an
  // untouched one.
  def.friction = material.exists() ? material->friction() : 0.4f;
  def.restitution = material.exists() ? material->bounciness() : 0.0f;
  def.isSensor = c.isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    // The shape may be a local of the caller, as CreateFixture makes its own copy.
    def.shape = &shape;
    node.fixtures.push_back(target->CreateFixture(&def));
  };
  // Box2D refuses degenerate shapes: polygons of less than a slop's extent are left out.
  auto addPolygon = [&](const b2Vec2* corners, int count) {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
      minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
      minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
    if (maxX - minX < b2_linearSlop || maxY - minY < b2_linearSlop) return;
    b2PolygonShape shape;
    shape.Set(corners, count);
    add(shape);
  };
  switch (c.kind()) {
    case Collider2D::ShapeKind::Circle: {
      b2CircleShape shape;
      shape.m_p = place(points.empty() ? Vector2() : points[0]);
      // A circle can't become an ellipse, so the larger scale wins: radius 0.5 under scale (2, -3)
      // gives 1.5.
      shape.m_radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
      if (shape.m_radius >= b2_linearSlop) add(shape);
      break;
    }
    case Collider2D::ShapeKind::Box:
    case Collider2D::ShapeKind::Polygon: {
      const int n = static_cast<int>(points.size());
      if (n < 3) break;
      std::vector<b2Vec2> placed(points.size());
      for (int i = 0; i < n; ++i) placed[static_cast<std::size_t>(i)] = place(points[static_cast<std::size_t>(i)]);
      if (n <= b2_maxPolygonVertices) {
        addPolygon(placed.data(), n);
      } else {
        // Box2D limits the corners of one polygon, so a larger outline becomes a fan of triangles
        // around corner 0. Ten points give eight triangles, from (0, 1, 2) to (0, 8, 9).
        for (int i = 1; i + 1 < n; ++i) {
          const b2Vec2 tri[3] = {placed[0], placed[static_cast<std::size_t>(i)], placed[static_cast<std::size_t>(i) + 1]};
          addPolygon(tri, 3);
        }
      }
      break;
    }
    case Collider2D::ShapeKind::Edge: {
      // The chain stays open: four points give three edges. Edges shorter than the slop are
      // skipped, compared as squares to avoid a root.
      for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const b2Vec2 a = place(points[i]), b = place(points[i + 1]);
        if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        add(shape);
      }
      break;
    }
  }
  // Creating a fixture with density makes Box2D recompute the body's mass, which would overwrite
  // an explicit one.
  if (host != nullptr) ApplyMass(*host);
}

// The flag is cleared first, so a joint that can't be built isn't tried again on each sync. If its
// own body was absent, adding that body sets the flag again through MarkJointsOf.
void BuildJoint(World2D& w, Joint2D& joint) {
  joint.needsBuild = false;
  if (joint.broken) return;
  const Ref<Rigidbody2D> own = joint.attachedRigidbody();
  if (!own.exists() || own->body() == nullptr) return;
  const Ref<Rigidbody2D>& connected = joint.connectedBody();
  b2Body* other = nullptr;
  bool ground = false;
  if (connected.exists() && connected->isLive()) {
    if (connected->needsBuild) BuildBody(w, *connected.ptr());
    other = connected->body();
  }
  // With no usable connected body the joint is tied to the world, and the flag tells Build so.
  if (other == nullptr) {
    other = Ground(w);
    ground = true;
  }
  // Box2D doesn't allow a joint between a body and itself.
  if (other == own->body()) return;
  b2Joint* made = joint.Build(&w.world, own->body(), other, ground);
  if (made != nullptr) made->GetUserData().pointer = reinterpret_cast<uintptr_t>(&joint);
  joint.setJoint(made);
}

void DropJoint(World2D& w, Joint2D& joint) {
  if (joint.joint() != nullptr) w.world.DestroyJoint(joint.joint());
  joint.setJoint(nullptr);
}

// Walks up from each collider to see whether the object is among its ancestors or is its own.
// Those that match must look for their host again, since a body has come or gone above them.
void MarkCollidersUnder(World2D& w, const GameObject* go) {
  const Transform* root = go->transformPtr();
  for (auto& node : w.colliders) {
    for (const Transform* t = node->collider->owner()->transformPtr(); t != nullptr; t = t->parentPtr()) {
      if (t == root) {
        node->dirty = true;
        break;
      }
    }
  }
  w.dirty = true;
}

// Covers joints that have the body at either end. They are dropped at once and rebuilt by the next
// Sync.
void MarkJointsOf(World2D& w, const Rigidbody2D& body) {
  for (Joint2D* j : w.joints) {
    if (j->owner() == body.owner() || j->connectedBody().ptr() == &body) {
      DropJoint(w, *j);
      j->needsBuild = true;
    }
  }
  w.dirty = true;
}

// ---- messages ------------------------------------------------------------------------------

std::shared_ptr<Collision2D> Message(World2D& w) {
  // A use count of 1 means that only the pool holds the message. One that a receiver has kept is
  // passed over, so its contents aren't overwritten by a later collision.
  for (auto& m : w.pool)
    if (m.use_count() == 1) return m;
  w.pool.push_back(std::make_shared<Collision2D>());
  return w.pool.back();
}

template <class Send>
void ToReceivers(Collider2D& own, Send&& send) {
  GameObject* go = own.owner();
  if (go == nullptr) return;
  ObjectMessages::SendToAll(*go, send);
  // Looked up only after the first send, because a receiver may have taken the collider out of the
  // world. The body's object is then told too, unless it is the collider's own object and has
  // already heard.
  const ColliderNode* node = own.node();
  Rigidbody2D* host = node != nullptr ? node->host : nullptr;
  if (host != nullptr && host->owner() != nullptr && host->owner() != go && own.owner() != nullptr)
    ObjectMessages::SendToAll(*host->owner(), send);
}

void DeliverCollision(World2D& w, const ContactEvent& e, Collider2D& own, Collider2D& other, bool ownIsA) {
  std::shared_ptr<Collision2D> m = Message(w);
  m->setCollider(RefTo(&other));
  m->setOtherCollider(RefTo(&own));
  // Velocity of the other collider as seen from this one. If A moves at (3, 0) and B rests, A's
  // message carries (-3, 0) and B's (3, 0).
  const Vector2 relative = ownIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  m->setRelativeVelocity(relative);
  m->setEnabled(true);
  std::vector<ContactPoint2D> contacts = m->TakeContacts();
  // A pooled message can still hold the contacts of an earlier collision.
  contacts.clear();
  const float sign = ownIsA ? -1.0f : 1.0f;  // the normal points from the other collider to this one
  for (int i = 0; i < e.pointCount; ++i) {
    ContactPoint2D p;
    p.setPoint(Vector2(e.points[i].x, e.points[i].y));
    p.setNormal(Vector2(sign * e.normal.x, sign * e.normal.y));
    p.setSeparation(e.separations[i]);
    p.setNormalImpulse(e.normalImpulses[i]);
    p.setTangentImpulse(e.tangentImpulses[i]);
    p.setRelativeVelocity(relative);
    p.setCollider(RefTo(&other));
    p.setOtherCollider(RefTo(&own));
    contacts.push_back(p);
  }
  m->setContacts(std::move(contacts));
  const std::shared_ptr<Collision2D>& message = m;
  switch (e.phase) {
    case Phase::Enter: ToReceivers(own, [&](MonoBehaviour& b) { b.OnCollisionEnter2D(message); }); break;
    case Phase::Stay: ToReceivers(own, [&](MonoBehaviour& b) { b.OnCollisionStay2D(message); }); break;
    case Phase::Exit: ToReceivers(own, [&](MonoBehaviour& b) { b.OnCollisionExit2D(message); }); break;
  }
}

void DeliverTrigger(const ContactEvent& e, Collider2D& own, Collider2D& other) {
  const Ref<Collider2D> ref = RefTo(&other);
  switch (e.phase) {
    case Phase::Enter: ToReceivers(own, [&](MonoBehaviour& b) { b.OnTriggerEnter2D(ref); }); break;
    case Phase::Stay: ToReceivers(own, [&](MonoBehaviour& b) { b.OnTriggerStay2D(ref); }); break;
    case Phase::Exit: ToReceivers(own, [&](MonoBehaviour& b) { b.OnTriggerExit2D(ref); }); break;
  }
}

// Still the collider the pair was made with: in the world under the same join.
bool StillThere(const Ref<Collider2D>& c, std::uint64_t order) {
  return c.exists() && c->node() != nullptr && c->node()->order == order;
}

// The solver has already altered the current velocities by the time messages are made, so the
// impact speed has to come from the value saved before the step.
Vector2 StartVelocity(const Collider2D& c) {
  const ColliderNode* node = c.node();
  return node != nullptr && node->host != nullptr ? node->host->stepStartVelocity : Vector2();
}

// Positions, normal and separations come from the world manifold, the solver's impulses from the
// local one. Box2D's normal points from fixture A to fixture B, so it is negated when the pair was
// swapped.
void FillContact(ContactEvent& e, b2Contact* contact, bool flipped) {
  b2WorldManifold manifold;
  contact->GetWorldManifold(&manifold);
  const b2Manifold* local = contact->GetManifold();
  e.pointCount = local->pointCount;
  e.normal = flipped ? -manifold.normal : manifold.normal;
  for (int i = 0; i < e.pointCount; ++i) {
    e.points[i] = manifold.points[i];
    e.separations[i] = manifold.separations[i];
    e.normalImpulses[i] = local->points[i].normalImpulse;
    e.tangentImpulses[i] = local->points[i].tangentImpulse;
  }
}

// Turns contacts into events by comparing two sorted lists. If the last step had (1, 2) and (1, 3)
// and this one has (1, 3) and (2, 4), the result is exit for (1, 2), stay for (1, 3) and enter for
// (2, 4).
void DiffContacts(World2D& w) {
  w.current.clear();
  w.events.clear();
  for (b2Contact* c = w.world.GetContactList(); c != nullptr; c = c->GetNext()) {
    // Box2D also lists contacts whose bounding boxes merely overlap, so touching has to be tested.
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (a == b || a->node() == nullptr || b->node() == nullptr) continue;
    Pair p;
    p.a = a->node()->order;
    p.b = b->node()->order;
    p.ca = RefTo(a);
    p.cb = RefTo(b);
    p.contact = c;
    // A fixed order within the pair lets the same two colliders match between steps, whichever way
    // round Box2D lists them.
    if (p.a > p.b) {
      std::swap(p.a, p.b);
      std::swap(p.ca, p.cb);
      p.flipped = true;
    }
    p.trigger = a->isTrigger() || b->isTrigger();
    w.current.push_back(std::move(p));
  }
  std::sort(w.current.begin(), w.current.end(),
            [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  // Colliders made of several fixtures can share several contacts. One pair is kept, and its
  // contact alone supplies the points.
  w.current.erase(std::unique(w.current.begin(), w.current.end(),
                              [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                  w.current.end());

  auto event = [&](Phase phase, const Pair& p, bool live) {
    ContactEvent e;
    e.phase = phase;
    e.trigger = p.trigger;
    e.a = p.ca;
    e.b = p.cb;
    // An exit must not read its contact pointer, which dates from the previous step and may be
    // freed. Triggers produce no manifold, so they carry no points either.
    if (live && !p.trigger) {
      if (p.contact != nullptr) FillContact(e, p.contact, p.flipped);
      e.velocityA = StartVelocity(*p.ca);
      e.velocityB = StartVelocity(*p.cb);
    }
    w.events.push_back(std::move(e));
  };
  std::size_t i = 0, j = 0;
  while (i < w.touching.size() || j < w.current.size()) {
    const bool takeOld = j >= w.current.size() ||
                         (i < w.touching.size() && (w.touching[i].a < w.current[j].a ||
                                                    (w.touching[i].a == w.current[j].a && w.touching[i].b < w.current[j].b)));
    const bool same = i < w.touching.size() && j < w.current.size() && w.touching[i].a == w.current[j].a &&
                      w.touching[i].b == w.current[j].b;
    if (same) {
      event(Phase::Stay, w.current[j], true);
      ++i, ++j;
    } else if (takeOld) {
      const Pair& old = w.touching[i];
      // No exit is sent if either collider has left the world or has rejoined it under a new
      // order.
      if (StillThere(old.ca, old.a) && StillThere(old.cb, old.b)) event(Phase::Exit, old, false);
      ++i;
    } else {
      event(Phase::Enter, w.current[j], true);
      ++j;
    }
  }
  std::swap(w.touching, w.current);
}

void Dispatch(World2D& w) {
  // Messages may change the world (and a nested step may not run meanwhile): the events
  // are taken out first.
  std::vector<ContactEvent> events;
  events.swap(w.events);
  for (const ContactEvent& e : events) {
    // Checked for each event, as a receiver of an earlier one may have destroyed either collider.
    Collider2D* a = e.a.exists() ? e.a.ptr() : nullptr;
    Collider2D* b = e.b.exists() ? e.b.ptr() : nullptr;
    if (a == nullptr || b == nullptr) continue;
    if (e.trigger) {
      DeliverTrigger(e, *a, *b);
      DeliverTrigger(e, *b, *a);
    } else {
      DeliverCollision(w, e, *a, *b, true);
      DeliverCollision(w, e, *b, *a, false);
    }
  }
  events.clear();
  // The list's storage goes back for the next step (nothing is allocated in steady state).
  if (Existing() == &w && w.events.empty()) w.events.swap(events);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void PhysicsWorld2D::Add(Collider2D& collider) {
  if (collider.node() != nullptr || collider.owner() == nullptr) return;
  World2D& w = W();
  auto node = std::make_unique<ColliderNode>();
  node->collider = &collider;
  // Orders only grow, so appending keeps both lists sorted by join order.
  node->order = w.nextOrder++;
  collider.setNode(node.get());
  w.ordered.push_back(node.get());
  w.colliders.push_back(std::move(node));
  w.dirty = true;
}

// The node is freed by the last erase, so its fixtures, the collider's pointer and the entry in
// the query list must go before it.
void PhysicsWorld2D::Remove(Collider2D& collider) {
  ColliderNode* node = collider.node();
  World2D* w = Existing();
  if (node == nullptr || w == nullptr) return;
  DropFixtures(*w, *node);
  collider.setNode(nullptr);
  auto it = std::find_if(w->colliders.begin(), w->colliders.end(), [&](const auto& n) { return n.get() == node; });
  w->ordered.erase(std::find(w->ordered.begin(), w->ordered.end(), node));
  if (it != w->colliders.end()) w->colliders.erase(it);
}

// Only sets flags, so several changes before the next sync cost a single rebuild.
void PhysicsWorld2D::ShapeChanged(Collider2D& collider) {
  if (collider.node() == nullptr) return;
  collider.node()->dirty = true;
  W().dirty = true;
}

void PhysicsWorld2D::Add(Rigidbody2D& body) {
  if (body.owner() == nullptr) return;
  World2D& w = W();
  if (std::find(w.bodies.begin(), w.bodies.end(), &body) != w.bodies.end()) return;
  w.bodies.push_back(&body);
  body.needsBuild = true;
  MarkCollidersUnder(w, body.owner());
  MarkJointsOf(w, body);
}

// Destroying a Box2D body also frees its fixtures and joints. Nodes and joints therefore forget
// their pointers first, or a later DropFixtures or DropJoint would destroy them a second time.
void PhysicsWorld2D::Remove(Rigidbody2D& body) {
  World2D* w = Existing();
  if (w == nullptr) return;
  auto it = std::find(w->bodies.begin(), w->bodies.end(), &body);
  if (it == w->bodies.end()) return;
  w->bodies.erase(it);
  body.needsBuild = false;
  if (b2Body* b = body.body()) {
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      if (ColliderNode* node = ColliderOf(f)->node()) {
        node->fixtures.clear();
        node->host = nullptr;
        node->dirty = true;
      }
    }
    for (b2JointEdge* e = b->GetJointList(); e != nullptr; e = e->next) {
      auto* joint = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer);
      if (joint != nullptr) {
        joint->setJoint(nullptr);
        joint->needsBuild = true;
      }
    }
    // Handed to the component before the body goes, because BuildBody starts a new body from the
    // component's velocity.
    const b2Vec2 v = b->GetLinearVelocity();
    body.setVelocity(Vector2(v.x, v.y));
    body.setBody(nullptr);
    w->world.DestroyBody(b);
  }
  if (body.owner() != nullptr) MarkCollidersUnder(*w, body.owner());
  MarkJointsOf(*w, body);
}

void PhysicsWorld2D::Add(Joint2D& joint) {
  if (joint.owner() == nullptr) return;
  World2D& w = W();
  if (std::find(w.joints.begin(), w.joints.end(), &joint) != w.joints.end()) return;
  w.joints.push_back(&joint);
  joint.needsBuild = true;
  w.dirty = true;
}

void PhysicsWorld2D::Remove(Joint2D& joint) {
  World2D* w = Existing();
  if (w == nullptr) return;
  DropJoint(*w, joint);
  joint.needsBuild = false;
  auto it = std::find(w->joints.begin(), w->joints.end(), &joint);
  if (it != w->joints.end()) w->joints.erase(it);
}

void PhysicsWorld2D::JointChanged(Joint2D& joint) {
  World2D* w = Existing();
  if (w == nullptr || std::find(w->joints.begin(), w->joints.end(), &joint) == w->joints.end()) return;
  DropJoint(*w, joint);
  joint.needsBuild = true;
  w->dirty = true;
}

// Builds a waiting body ahead of the next Sync, without its fixtures.
void PhysicsWorld2D::Ensure(Rigidbody2D& body) {
  World2D* w = Existing();
  if (w != nullptr && body.needsBuild) BuildBody(*w, body);
}

// ---- synchronisation and steps -----------------------------------------------------------------

void PhysicsWorld2D::Sync() {
  World2D* wp = Existing();
  if (wp == nullptr) return;
  World2D& w = *wp;
  for (Rigidbody2D* rb : w.bodies) {
    if (rb->needsBuild) {
      BuildBody(w, *rb);
      continue;
    }
    b2Body* body = rb->body();
    if (body == nullptr) continue;
    const Transform* t = rb->owner()->transformPtr();
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    // Step stores the poses it writes, so a difference here comes from outside the simulation. The
    // body is then teleported and woken, as a sleeping one wouldn't react to its new surroundings.
    if (!Same(p, rb->syncedPosition) || !Same(q, rb->syncedRotation)) {
      // If only the position changed, the body keeps its own angle. One that has turned 450
      // degrees would otherwise drop to an equivalent angle within one turn.
      const float angle = Same(q, rb->syncedRotation) ? body->GetAngle() : AngleOf(q);
      body->SetTransform(b2Vec2(p.x, p.y), angle);
      body->SetAwake(true);
      rb->syncedPosition = p;
      rb->syncedRotation = q;
      rb->syncedAngle = angle;
    }
  }
  for (auto& node : w.colliders) {
    if (node->dirty) {
      BuildFixtures(w, *node);
      continue;
    }
    const Transform* t = node->collider->owner()->transformPtr();
    if (!Same(t->lossyScale(), node->builtScale)) {
      BuildFixtures(w, *node);
      continue;
    }
    if (node->ownBody != nullptr) {
      const Vector3 p = t->position();
      const Quaternion q = t->rotation();
      if (!Same(p, node->syncedPosition) || !Same(q, node->syncedRotation)) {
        node->ownBody->SetTransform(b2Vec2(p.x, p.y), AngleOf(q));
        node->syncedPosition = p;
        node->syncedRotation = q;
      }
    } else if (node->host != nullptr && node->host->owner() != node->collider->owner()) {
      b2Vec2 offset;
      float angle;
      RelativePose(*node->collider, node->host, offset, angle);
      // A collider on a child object has moved relative to its body, and its shapes hold the old
      // offset. The tolerance, 1e-5 units since the distance is squared, absorbs rounding while
      // the body travels.
      if (b2DistanceSquared(offset, node->builtOffset) > 1e-10f || std::fabs(angle - node->builtAngle) > 1e-5f)
        BuildFixtures(w, *node);
    }
  }
  if (w.dirty) {
    for (Joint2D* j : w.joints)
      if (j->needsBuild) BuildJoint(w, *j);
    w.dirty = false;
  }
}

void PhysicsWorld2D::Step(float deltaTime) {
  World2D* wp = Existing();
  // Refusing a zero step also protects the division by deltaTime further down.
  if (wp == nullptr || deltaTime <= 0.0f) return;
  World2D& w = *wp;
  Sync();
  if (w.colliders.empty() && w.bodies.empty()) return;
  // Per-axis freezes: Box2D has none, so frozen coordinates are put back after the step.
  for (Rigidbody2D* rb : w.bodies) {
    if (b2Body* b = rb->body()) {
      const b2Vec2 v = b->GetLinearVelocity();
      rb->stepStartVelocity = Vector2(v.x, v.y);
    }
  }
  std::vector<b2Vec2>& frozen = w.frozenScratch;
  frozen.clear();
  // Holds positions of constrained bodies only. The loop after the step must visit the same bodies
  // in the same order with the same test, or the index f would pick another body's position.
  for (Rigidbody2D* rb : w.bodies)
    if (rb->body() != nullptr && (rb->constraints() & 3) != 0) frozen.push_back(rb->body()->GetPosition());
  // Eight velocity iterations and three position iterations.
  w.world.Step(deltaTime, 8, 3);
  std::size_t f = 0;
  for (Rigidbody2D* rb : w.bodies) {
    b2Body* b = rb->body();
    if (b == nullptr) continue;
    const int freeze = rb->constraints() & 3;
    if (freeze != 0) {
      const b2Vec2 before = frozen[f++];
      b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
      // Bit 1 holds x and bit 2 holds y. With bit 1 set, a body that went from (2, 5) to (2.3,
      // 4.9) ends at (2, 4.9) with no x velocity.
      if (freeze & 1) p.x = before.x, v.x = 0.0f;
      if (freeze & 2) p.y = before.y, v.y = 0.0f;
      b->SetTransform(p, b->GetAngle());
      b->SetLinearVelocity(v);
    }
    if (b->GetType() == b2_staticBody) continue;
    Transform* t = rb->owner()->transformPtr();
    const b2Vec2 p = b->GetPosition();
    if (p.x != rb->syncedPosition.x || p.y != rb->syncedPosition.y) {
      t->setPosition(Vector3(p.x, p.y, rb->syncedPosition.z));
      // Reads the position back instead of keeping p, since a parent's transform can round it; a
      // mismatch would look like an outside move at the next Sync.
      rb->syncedPosition = t->position();
    }
    if (b->GetAngle() != rb->syncedAngle) {
      rb->syncedAngle = b->GetAngle();
      t->setRotation(Quaternion::Euler(0.0f, 0.0f, rb->syncedAngle * Mathf::Rad2Deg));
      rb->syncedRotation = t->rotation();
    }
  }
  // Joints over their break force or torque.
  w.brokenJoints.clear();
  const float invDt = 1.0f / deltaTime;
  for (Joint2D* j : w.joints) {
    b2Joint* joint = j->joint();
    if (joint == nullptr) continue;
    const b2Vec2 force = joint->GetReactionForce(invDt);
    const float torque = joint->GetReactionTorque(invDt);
    // Force times time: 100 over a step of 0.02 gives an impulse of 2.
    j->lastImpulse = Vector2(force.x * deltaTime, force.y * deltaTime);
    j->lastAngularImpulse = torque * deltaTime;
    if (force.Length() > j->breakForce() || std::fabs(torque) > j->breakTorque()) w.brokenJoints.push_back(j);
  }
  // Held as references because a break handler may destroy other joints in this list. The broken
  // flag set below stops BuildJoint from making the joint again.
  std::vector<Ref<Joint2D>> broken;
  for (Joint2D* j : w.brokenJoints) {
    DropJoint(w, *j);
    j->broken = true;
    broken.push_back(RefTo(j));
  }
  // Runs before any message, while the contact pointers from this step are still valid.
  DiffContacts(w);
  for (const Ref<Joint2D>& j : broken) {
    if (!j.exists()) continue;
    if (GameObject* go = j->owner()) ObjectMessages::SendToAll(*go, [&](MonoBehaviour& b) { b.OnJointBreak2D(j); });
    if (j.exists()) Object::Destroy(j);
  }
  Dispatch(w);
}

// Creates the world if there is none and doesn't sync it, unlike SyncedWorld.
void* PhysicsWorld2D::world() { return &W().world; }

std::size_t PhysicsWorld2D::colliderCount() {
  World2D* w = Existing();
  return w != nullptr ? w->colliders.size() : 0;
}

std::size_t PhysicsWorld2D::bodyCount() {
  World2D* w = Existing();
  return w != nullptr ? w->bodies.size() : 0;
}

// Counts pairs as of the last step, triggers included.
std::size_t PhysicsWorld2D::touchingCount() {
  World2D* w = Existing();
  return w != nullptr ? w->touching.size() : 0;
}

namespace physics2d_detail {

// Syncs first, so that queries see transforms moved since the last step. Null means that no world
// exists.
b2World* SyncedWorld() {
  World2D* w = Existing();
  if (w == nullptr) return nullptr;
  PhysicsWorld2D::Sync();
  return &w->world;
}

const std::vector<ColliderNode*>& Colliders() {
  static const std::vector<ColliderNode*> none;
  World2D* w = Existing();
  return w != nullptr ? w->ordered : none;
}

}  // namespace physics2d_detail

// Resetting the slot destroys the Box2D world with all its bodies, fixtures and joints. The
// components and nodes must drop their pointers before that, and the next W() call starts a new
// world.
void PhysicsWorld2D::ResetAll() {
  auto& slot = Slot();
  if (!slot) return;
  for (auto& node : slot->colliders) {
    node->fixtures.clear();
    node->ownBody = nullptr;
    node->collider->setNode(nullptr);
  }
  for (Rigidbody2D* rb : slot->bodies) rb->setBody(nullptr);
  for (Joint2D* j : slot->joints) j->setJoint(nullptr);
  slot.reset();
}

}  // namespace engine
