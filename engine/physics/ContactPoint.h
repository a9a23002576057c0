/*
 * Holds one contact as a small value that is filled through its constructor and afterwards read
 * through const accessors.
 */
#pragma once
// engine::ContactPoint: one point of a collision, as a value.

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;

struct ContactPoint {
  ContactPoint() = default;
  // Both vectors share a type and so do both colliders, so swapped arguments still compile: point
  // before normal, this collider before the other.
  ContactPoint(const Vector3& point, const Vector3& normal, const Ref<Collider>& thisCollider,
               const Ref<Collider>& otherCollider, float separation)
      : point_(point), normal_(normal), thisCollider_(thisCollider), otherCollider_(otherCollider),
        separation_(separation) {}

  const Vector3& point() const noexcept { return point_; }
  const Vector3& normal() const noexcept { return normal_; }
  const Ref<Collider>& thisCollider() const noexcept { return thisCollider_; }
  const Ref<Collider>& otherCollider() const noexcept { return otherCollider_; }
  // Negative while the colliders interpenetrate.
  float separation() const noexcept { return separation_; }

 private:
  // Type registration needs this access because the fields are private and have no setters.
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  Vector3 point_;
  Vector3 normal_;
  Ref<Collider> thisCollider_;
  Ref<Collider> otherCollider_;
  float separation_ = 0.0f;
};

}  // namespace engine
