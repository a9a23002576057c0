/*
 * Stores a box's centre and size and describes them as a local shape; each setter stores its value
 * before calling ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

void BoxCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void BoxCollider::setSize(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

physics_detail::LocalShape BoxCollider::DescribeShape() const {
  physics_detail::LocalShape s{physics_detail::ShapeKind::Box, center_, size_};
  return s;
}

}  // namespace engine
