#pragma once
// engine::Collider2D: the base of the 2D collider components. A collider takes part in the
// 2D physics world while it is enabled on an object active in the hierarchy: on the 2D
// rigid body of its object or of the nearest parent that has one (attachedRigidbody), or
// else on a static body of its own that follows its transform. Its shape is placed by its
// transform (position, rotation about z, lossy x/y scale) plus its offset; the z of its
// transform is its depth for the depth-range queries.

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsMaterial2D;
class Rigidbody2D;

namespace physics2d_detail {
struct ColliderNode;
}

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const noexcept { return isTrigger_; }
  void setIsTrigger(bool value);
  bool usedByEffector() const noexcept { return usedByEffector_; }
  void setUsedByEffector(bool value) noexcept { usedByEffector_ = value; }
  const Vector2& offset() const noexcept { return offset_; }
  void setOffset(const Vector2& value);
  float density() const noexcept { return density_; }
  void setDensity(float value);
  Ref<PhysicsMaterial2D> sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(const Ref<PhysicsMaterial2D>& material);
  // The live 2D rigid body of the collider's object or of its nearest parent with one.
  Ref<Rigidbody2D> attachedRigidbody() const;
  // Physics shapes the collider made in the world (0 while it is not in it).
  int shapeCount() const;
  // The world box around the collider's shapes (empty while it is not in the world).
  Bounds bounds() const;
  // Whether the world point lies inside one of the collider's shapes.
  bool OverlapPoint(const Vector2& point) const;

  // ---- engine internals ----
  // The collider's outline in its transform's space (offset included): a box or polygon
  // as its corners, an edge chain as its points, a circle as centre and radius. The base
  // has no outline (no shapes).
  enum class ShapeKind { Box, Circle, Polygon, Edge };
  virtual ShapeKind kind() const { return ShapeKind::Polygon; }
  virtual void Outline(std::vector<Vector2>& points, float& radius) const {
    points.clear();
    radius = 0.0f;
  }
  physics2d_detail::ColliderNode* node() const noexcept { return node_; }
  void setNode(physics2d_detail::ColliderNode* node) noexcept { node_ = node; }

 protected:
  Collider2D() = default;
  // A copy is in no world until it becomes live.
  Collider2D(const Collider2D& other);

  // The shape's parameters changed: rebuilt at the next synchronisation.
  void ShapeChanged();

  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void ReleaseForReset() override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);

  physics2d_detail::ColliderNode* node_ = nullptr;
  Ref<PhysicsMaterial2D> sharedMaterial_;
  Vector2 offset_;
  float density_ = 1.0f;
  bool isTrigger_ = false;
  bool usedByEffector_ = false;
};

}  // namespace engine
