/*
 * Keeps the mesh reference, reports a change of mesh to the base class, and reads the bounds
 * afresh whenever the shape is described.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/ShapeQueries.h"

namespace engine {

void MeshCollider::setSharedMesh(Ref<Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  ShapeChanged();
}

physics_detail::LocalShape MeshCollider::DescribeShape() const {
  // Returns before the empty reference would be followed.
  if (!sharedMesh_.exists()) return {physics_detail::ShapeKind::Box, Vector3(), Vector3()};
  const Bounds& b = sharedMesh_->bounds();
  return {physics_detail::ShapeKind::Box, b.center, b.size()};
}

}  // namespace engine
