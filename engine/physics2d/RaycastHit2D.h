#pragma once
// engine::RaycastHit2D: what a 2D cast met, as a value; it tests true when it hit a
// collider.

#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Vector2 centroid() const noexcept { return centroid_; }
  void setCentroid(const Vector2& v) noexcept { centroid_ = v; }
  Vector2 point() const noexcept { return point_; }
  void setPoint(const Vector2& v) noexcept { point_ = v; }
  Vector2 normal() const noexcept { return normal_; }
  void setNormal(const Vector2& v) noexcept { normal_ = v; }
  float distance() const noexcept { return distance_; }
  void setDistance(float v) noexcept { distance_ = v; }
  // Distance along the cast as a fraction of its length.
  float fraction() const noexcept { return fraction_; }
  void setFraction(float v) noexcept { fraction_ = v; }
  const Ref<Collider2D>& collider() const noexcept { return collider_; }
  // The collider's attached body, and that body's transform (the collider's own without one).
  Ref<Rigidbody2D> rigidbody() const;
  Ref<Transform> transform() const;
  explicit operator bool() const noexcept { return collider_.exists(); }

  // ---- filled by the 2D queries and tests ----
  void setCollider(const Ref<Collider2D>& c) { collider_ = c; }

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);

  Vector2 centroid_;
  Vector2 point_;
  Vector2 normal_;
  float distance_ = 0.0f;
  float fraction_ = 0.0f;
  Ref<Collider2D> collider_;
};

}  // namespace engine
