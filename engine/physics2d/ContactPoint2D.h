/*
 * Holds one contact's geometry, impulses and colliders as a plain value, which Collision2D keeps
 * in a vector. The setters store what they are given, with no checks and no effect on other
 * fields. Changing a copy, such as the one GetContact returns, leaves the stored contact as it
 * was.
 */
#pragma once
// engine::ContactPoint2D: one point of a 2D contact, as a value.

#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/scene/Ref.h"

namespace engine {

// Forward declarations are enough while both types appear here only as the argument of Ref.
class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vector2 point() const noexcept { return point_; }
  void setPoint(const Vector2& v) noexcept { point_ = v; }
  Vector2 normal() const noexcept { return normal_; }
  // Stored as given: a vector that is not of unit length is not normalised.
  void setNormal(const Vector2& v) noexcept { normal_ = v; }
  float separation() const noexcept { return separation_; }
  void setSeparation(float v) noexcept { separation_ = v; }
  float normalImpulse() const noexcept { return normalImpulse_; }
  void setNormalImpulse(float v) noexcept { normalImpulse_ = v; }
  float tangentImpulse() const noexcept { return tangentImpulse_; }
  void setTangentImpulse(float v) noexcept { tangentImpulse_ = v; }
  Vector2 relativeVelocity() const noexcept { return relativeVelocity_; }
  void setRelativeVelocity(const Vector2& v) noexcept { relativeVelocity_ = v; }
  const Ref<Collider2D>& collider() const noexcept { return collider_; }
  void setCollider(const Ref<Collider2D>& c) { collider_ = c; }
  const Ref<Collider2D>& otherCollider() const noexcept { return otherCollider_; }
  void setOtherCollider(const Ref<Collider2D>& c) { otherCollider_ = c; }
  // The colliders' attached bodies.
  Ref<Rigidbody2D> rigidbody() const;
  // No body is stored beside the colliders, so there is no setter to match this getter.
  Ref<Rigidbody2D> otherRigidbody() const;
  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool v) noexcept { enabled_ = v; }

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);

  Vector2 point_;
  Vector2 normal_;
  Vector2 relativeVelocity_;
  float separation_ = 0.0f;
  float normalImpulse_ = 0.0f;
  float tangentImpulse_ = 0.0f;
  Ref<Collider2D> collider_;
  Ref<Collider2D> otherCollider_;
  bool enabled_ = true;
};

}  // namespace engine
