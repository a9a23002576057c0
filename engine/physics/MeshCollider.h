#pragma once
// engine::MeshCollider: a collider shaped by a mesh. The stand-in's physics models it by
// the box around the mesh's vertices (the mesh's bounds, in the transform's space), for
// convex and concave colliders alike; without a mesh the box is empty.

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  Ref<Mesh> sharedMesh() const { return sharedMesh_; }
  void setSharedMesh(Ref<Mesh> mesh);
  bool convex() const noexcept { return convex_; }
  void setConvex(bool value) noexcept { convex_ = value; }

  physics_detail::LocalShape DescribeShape() const override;

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);
  Ref<Mesh> sharedMesh_;
  bool convex_ = false;
};

}  // namespace engine
