/*
 * Ties 2D colliders to the physics world and answers queries from the shapes built there. Enabling
 * adds the collider; disabling, destroying, resetting and the destructor remove it. Setters that
 * alter the shape store the value and call ShapeChanged, and the subclasses supply unscaled points
 * and a radius through Outline. Queries share node_, the collider's entry in the world: they
 * synchronise first, then read its fixtures.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>

#include "engine/physics2d/Colliders2D.h"
#include "engine/physics2d/Physics2DDetail.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Collider2D::~Collider2D() { PhysicsWorld2D::Remove(*this); }

// node_ is left out on purpose and stays null: a copied pointer would have two colliders claiming
// one world entry.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other),
      sharedMaterial_(other.sharedMaterial_),
      offset_(other.offset_),
      density_(other.density_),
      isTrigger_(other.isTrigger_),
      usedByEffector_(other.usedByEffector_) {}

void Collider2D::setIsTrigger(bool value) {
  // An unchanged flag returns early and so causes no rebuild; the setters below report even an
  // equal value.
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider2D::setOffset(const Vector2& value) {
  offset_ = value;
  ShapeChanged();
}

void Collider2D::setDensity(float value) {
  density_ = value;
  ShapeChanged();
}

void Collider2D::setSharedMaterial(const Ref<PhysicsMaterial2D>& material) {
  sharedMaterial_ = material;
  ShapeChanged();
}

void Collider2D::ShapeChanged() { PhysicsWorld2D::ShapeChanged(*this); }

void Collider2D::EngineEnable() { PhysicsWorld2D::Add(*this); }
void Collider2D::EngineDisable() { PhysicsWorld2D::Remove(*this); }
void Collider2D::EngineDestroy() { PhysicsWorld2D::Remove(*this); }
void Collider2D::ReleaseForReset() {
  PhysicsWorld2D::Remove(*this);
  Behaviour::ReleaseForReset();
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
  if (node_ != nullptr) {
    physics2d_detail::SyncedWorld();
    // node_ is tested again because synchronising may change it. An entry without a host gives an
    // empty reference, with no search of the parents.
    if (node_ != nullptr && node_->host != nullptr) return RefTo(node_->host);
    return {};
  }
  // Outside the world there is no host to ask, so the hierarchy is walked from the own object
  // upwards and the first body found wins.
  for (const Transform* t = owner() ? owner()->transformPtr() : nullptr; t != nullptr; t = t->parentPtr()) {
    if (t->owner() == nullptr) continue;
    const Ref<Rigidbody2D> body = t->owner()->GetComponent<Rigidbody2D>();
    if (body.exists()) return body;
  }
  return {};
}

int Collider2D::shapeCount() const {
  if (node_ == nullptr) return 0;
  physics2d_detail::SyncedWorld();
  // Counts fixtures, not outlines: one polygon split into triangles can give several.
  return node_ != nullptr ? static_cast<int>(node_->fixtures.size()) : 0;
}

Bounds Collider2D::bounds() const {
  if (node_ == nullptr) return {};
  physics2d_detail::SyncedWorld();
  if (node_ == nullptr || node_->fixtures.empty()) return {};
  // The shapes' own boxes (a fixture's box carries Box2D's margin).
  b2AABB exact;
  exact.lowerBound.SetZero();
  exact.upperBound.SetZero();
  // The first box replaces the zeroed one instead of being combined with it; otherwise the result
  // would always stretch to the world origin.
  bool first = true;
  for (b2Fixture* f : node_->fixtures) {
    // A Box2D chain has one child per segment, each with its own box; circles and polygons have a
    // single child.
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      if (first) exact = a, first = false;
      else exact.Combine(a);
    }
  }
  const float z = owner() ? owner()->transformPtr()->position().z : 0.0f;
  // Box2D extents are half sizes, while Bounds takes the full size. A box from (1, 2) to (5, 4)
  // has centre (3, 3) and extents (2, 1), giving size (4, 2, 0).
  const b2Vec2 c = exact.GetCenter(), e = exact.GetExtents();
  return Bounds(Vector3(c.x, c.y, z), Vector3(2.0f * e.x, 2.0f * e.y, 0.0f));
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
  if (node_ == nullptr) return false;
  physics2d_detail::SyncedWorld();
  if (node_ == nullptr) return false;
  // Box2D edges and chains have no interior, so TestPoint is false for them even when the point
  // lies on the line.
  for (b2Fixture* f : node_->fixtures)
    if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
  return false;
}

// ---- shapes ---------------------------------------------------------------------------------

void BoxCollider2D::setSize(const Vector2& value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider2D::Outline(std::vector<Vector2>& points, float& radius) const {
  const Vector2 h(size_.x * 0.5f, size_.y * 0.5f), o = offset();
  // Corners run counter-clockwise from the lower left for a positive size. Size (2, 1) with offset
  // (1, 0) gives (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
  points = {o + Vector2(-h.x, -h.y), o + Vector2(h.x, -h.y), o + Vector2(h.x, h.y), o + Vector2(-h.x, h.y)};
  radius = 0.0f;
}

void CircleCollider2D::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CircleCollider2D::Outline(std::vector<Vector2>& points, float& radius) const {
  points.assign(1, offset());
  radius = radius_;
}

// The engine's default outlines: a unit pentagon and a unit segment.
PolygonCollider2D::PolygonCollider2D()
    : points_{{0.0f, 0.5f}, {-0.4755f, 0.1545f}, {-0.2939f, -0.4045f}, {0.2939f, -0.4045f}, {0.4755f, 0.1545f}} {}

void PolygonCollider2D::setPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void PolygonCollider2D::Outline(std::vector<Vector2>& points, float& radius) const {
  points.clear();
  // The offset is added only to the output, so points_ stays as it was set and repeated calls do
  // not accumulate it.
  for (const Vector2& p : points_) points.push_back(p + offset());
  radius = 0.0f;
}

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::setPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

void EdgeCollider2D::Outline(std::vector<Vector2>& points, float& radius) const {
  points.clear();
  for (const Vector2& p : points_) points.push_back(p + offset());
  radius = 0.0f;
}

}  // namespace engine
