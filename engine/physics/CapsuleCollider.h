#pragma once
// engine::CapsuleCollider: a capsule around `center` along local axis `direction` (0 x,
// 1 y, 2 z), `height` from end to end (a sphere when it is below twice the radius). The
// height scales by the transform's scale on that axis, the radius by the larger of the
// other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  const Vector3& center() const noexcept { return center_; }
  void setCenter(const Vector3& value);
  float radius() const noexcept { return radius_; }
  void setRadius(float value);
  float height() const noexcept { return height_; }
  void setHeight(float value);
  int direction() const noexcept { return direction_; }
  // Values outside 0..2 are ignored.
  void setDirection(int value);

  physics_detail::LocalShape DescribeShape() const override;

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
