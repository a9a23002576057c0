#pragma once
// engine::Collider: the base of the 3D collider components. A collider takes part in the
// physics world of its object's scene while it is enabled on an object active in the
// hierarchy; it owns its physics-engine object, made when it becomes live and dropped
// when it is disabled, deactivated or destroyed. Its world pose follows its transform
// (synchronised lazily before queries, see Physics::SyncTransforms); its shape is sized
// by the transform's lossy scale.

#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicMaterial;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderBody;
struct ColliderBodyDeleter {
  void operator()(ColliderBody* body) const noexcept;
};
enum class ShapeKind : int;
// A collider's shape in its transform's space, before scaling.
struct LocalShape {
  ShapeKind kind;
  Vector3 center;
  Vector3 size;        // box
  float radius = 0.0f;  // sphere, capsule
  float height = 0.0f;  // capsule, end to end
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  // Unlike Behaviour's, a disabled collider is only left out of the physics world.
  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool value);
  bool isTrigger() const noexcept { return isTrigger_; }
  void setIsTrigger(bool value) noexcept { isTrigger_ = value; }
  float contactOffset() const noexcept { return contactOffset_; }
  void setContactOffset(float value) noexcept { contactOffset_ = value > 0.0f ? value : contactOffset_; }

  // The world-space box around the collider; empty (zero centre and size) when it is not
  // in the physics world.
  Bounds bounds() const;
  // The body the collider moves with: the first live Rigidbody on its object or above it.
  Ref<Rigidbody> attachedRigidbody() const;
  Ref<PhysicMaterial> sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(const Ref<PhysicMaterial>& material);
  // The collider's own material: on first access a copy of the shared one named
  // "<name> (Instance)" (of a default material when none is shared), which then becomes
  // the shared one as well; setting it replaces both.
  Ref<PhysicMaterial> material();
  void setMaterial(const Ref<PhysicMaterial>& material);

  // The ray against this collider alone (layers and trigger flag do not matter); false
  // when the collider is not in the physics world or the ray starts inside it.
  bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity);
  // The point of bounds() nearest `position`.
  Vector3 ClosestPointOnBounds(const Vector3& position) const;
  // The point of the collider nearest `position` (the position itself when inside); the
  // position when the collider is not in the physics world.
  Vector3 ClosestPoint(const Vector3& position) const;

  // ---- engine internals ----
  // The physics object, while the collider is in a world.
  physics_detail::ColliderBody* body() const noexcept { return body_.get(); }
  virtual physics_detail::LocalShape DescribeShape() const = 0;
  // A collider that moves by its own sweeps (the character controller) rather than with
  // a body.
  virtual bool MovesItself() const { return false; }

 protected:
  Collider() = default;
  // A copy has no physics object of its own until it becomes live.
  Collider(const Collider& other);

  // The shape's parameters changed: rebuilt at the next synchronisation.
  void ShapeChanged();

  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  bool EnabledFlag() const override { return enabled_; }
  void ReleaseForReset() override;

 private:
  friend class PhysicsWorld;
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  std::unique_ptr<physics_detail::ColliderBody, physics_detail::ColliderBodyDeleter> body_;
  Ref<PhysicMaterial> sharedMaterial_;
  bool materialInstanced_ = false;
  float contactOffset_ = 0.01f;
  bool enabled_ = true;
  bool isTrigger_ = false;
};

}  // namespace engine
