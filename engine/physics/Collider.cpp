/*
 * Joins a collider to the physics world of its object's scene and answers geometric queries from
 * the shape placed there. EngineEnable adds it to that world and EngineDisable removes it;
 * EngineDestroy and ReleaseForReset also drop the body. The queries share one path: without a body
 * in a world they return a neutral answer, otherwise they synchronise first and then read the
 * body's placed shape.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
// The name of the material a collider has when none is shared.
constexpr std::string_view kDefaultMaterialName = "Default";
}  // namespace

Collider::~Collider() = default;

// The material flag is not copied, so a copy shares the source's own material until material() is
// called on it, which then clones that one again.
Collider::Collider(const Collider& other)
    : Component(other),
      sharedMaterial_(other.sharedMaterial_),
      contactOffset_(other.contactOffset_),
      enabled_(other.enabled_),
      isTrigger_(other.isTrigger_) {}

void Collider::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshState();
}

Bounds Collider::bounds() const {
  if (!body_ || body_->world == nullptr) return {};
  // Synchronising may move the placed shape, hence the const_cast; without it the box could lag
  // behind the transform.
  PhysicsWorld::Sync(const_cast<Collider&>(*this));
  return physics_detail::WorldBounds(body_->shape);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
  for (const GameObject* go = owner(); go != nullptr;) {
    if (Ref<Rigidbody> rb = go->GetComponent<Rigidbody>(); rb.exists() && rb->isLive()) return rb;
    const Transform* parent = go->transformPtr()->parentPtr();
    go = parent != nullptr ? parent->owner() : nullptr;
  }
  return {};
}

void Collider::setSharedMaterial(const Ref<PhysicMaterial>& material) {
  sharedMaterial_ = material;
  // Clearing the flag makes the next material() call copy again, even if the material passed in
  // was already an instance.
  materialInstanced_ = false;
}

Ref<PhysicMaterial> Collider::material() {
  if (!materialInstanced_) {
    auto copy = sharedMaterial_.exists() ? std::make_shared<PhysicMaterial>(*sharedMaterial_)
                                         : std::make_shared<PhysicMaterial>();
    copy->setName((sharedMaterial_.exists() ? sharedMaterial_->name() : std::string(kDefaultMaterialName)) + " (Instance)");
    ObjectRegistry::Add(copy);
    sharedMaterial_ = Ref<PhysicMaterial>(copy);
    materialInstanced_ = true;
  }
  return sharedMaterial_;
}

void Collider::setMaterial(const Ref<PhysicMaterial>& material) {
  sharedMaterial_ = material;
  // Counts as instanced, so material() hands back this very object; after setting an empty
  // reference it returns that, not a default.
  materialInstanced_ = true;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) {
  if (!body_ || body_->world == nullptr) return false;
  PhysicsWorld::Sync(*this);
  physics_detail::CastResult r;
  if (!physics_detail::Cast(body_->shape, ray.origin(), ray.direction(), 0.0f, maxDistance, r)) return false;
  // Written only on a hit: a miss leaves the caller's hitInfo as it was.
  hitInfo = RaycastHit();
  hitInfo.setPoint(r.point);
  hitInfo.setNormal(r.normal);
  hitInfo.setDistance(r.distance);
  hitInfo.setTriangleIndex(-1);
  hitInfo.setCollider(RefTo(this));
  return true;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }

Vector3 Collider::ClosestPoint(const Vector3& position) const {
  if (!body_ || body_->world == nullptr) return position;
  PhysicsWorld::Sync(const_cast<Collider&>(*this));
  return physics_detail::ClosestPoint(body_->shape, position);
}

void Collider::ShapeChanged() {
  // With no body there is nothing to mark, and a new one starts out dirty.
  if (body_) body_->shapeDirty = true;
}

void Collider::EngineEnable() {
  if (owner() == nullptr) return;
  PhysicsWorld::ForScene(owner()->scene().handle()).Add(*this);
}

void Collider::EngineDisable() { PhysicsWorld::Remove(*this); }

void Collider::EngineDestroy() {
  // Must come before the reset, because the world's query tree refers to the body by raw pointer.
  PhysicsWorld::Remove(*this);
  body_.reset();
}

void Collider::ReleaseForReset() {
  PhysicsWorld::Remove(*this);
  body_.reset();
  Component::ReleaseForReset();
}

}  // namespace engine
