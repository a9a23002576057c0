/*
 * Keeps a sphere's centre and radius, passes each change to ShapeChanged, and describes the shape
 * with the raw radius, before any transform scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

void SphereCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void SphereCollider::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

physics_detail::LocalShape SphereCollider::DescribeShape() const {
  physics_detail::LocalShape s{physics_detail::ShapeKind::Sphere, center_, Vector3()};
  s.radius = radius_;
  return s;
}

}  // namespace engine
