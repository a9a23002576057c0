#pragma once
// engine::BoxCollider: a box of `size` around `center`, in the transform's space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  const Vector3& center() const noexcept { return center_; }
  void setCenter(const Vector3& value);
  const Vector3& size() const noexcept { return size_; }
  void setSize(const Vector3& value);

  physics_detail::LocalShape DescribeShape() const override;

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
