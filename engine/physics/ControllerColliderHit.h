#pragma once
// engine::ControllerColliderHit: what a character controller met while moving. Plain
// data: the controller's move (or a test) fills it in.

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class ControllerColliderHit : public rt::Object {
 public:
  ControllerColliderHit() = default;

  // The moving controller (held as its collider base until controllers exist).
  const Ref<Collider>& controller() const noexcept { return controller_; }
  const Ref<Collider>& collider() const noexcept { return collider_; }
  Ref<Rigidbody> rigidbody() const;
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  const Vector3& point() const noexcept { return point_; }
  const Vector3& normal() const noexcept { return normal_; }
  const Vector3& moveDirection() const noexcept { return moveDirection_; }
  float moveLength() const noexcept { return moveLength_; }

  // ---- filled by the controller and tests ----
  void setController(const Ref<Collider>& c) { controller_ = c; }
  void setCollider(const Ref<Collider>& c) { collider_ = c; }
  void setPoint(const Vector3& v) noexcept { point_ = v; }
  void setNormal(const Vector3& v) noexcept { normal_ = v; }
  void setMoveDirection(const Vector3& v) noexcept { moveDirection_ = v; }
  void setMoveLength(float v) noexcept { moveLength_ = v; }

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  Ref<Collider> controller_;
  Ref<Collider> collider_;
  Vector3 point_;
  Vector3 normal_;
  Vector3 moveDirection_;
  float moveLength_ = 0.0f;
};

}  // namespace engine
