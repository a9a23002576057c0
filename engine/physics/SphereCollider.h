#pragma once
// engine::SphereCollider: a sphere around `center`, its radius scaled by the transform's
// largest absolute axis scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  const Vector3& center() const noexcept { return center_; }
  void setCenter(const Vector3& value);
  float radius() const noexcept { return radius_; }
  void setRadius(float value);

  physics_detail::LocalShape DescribeShape() const override;

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
