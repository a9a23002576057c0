/*
 * Stores a capsule's dimensions and packs them into a local shape on request; each accepted change
 * ends in ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

void CapsuleCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void CapsuleCollider::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int value) {
  if (value < 0 || value > 2) return;
  direction_ = value;
  ShapeChanged();
}

physics_detail::LocalShape CapsuleCollider::DescribeShape() const {
  // The vector that carries a box's size stays at its default here; radius, height and direction
  // describe the capsule.
  physics_detail::LocalShape s{physics_detail::ShapeKind::Capsule, center_, Vector3()};
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

}  // namespace engine
