#pragma once
// engine::Collider2D: the base of the 2D collider components. Held as data until the 2D
// physics world exists: it can be enabled, marked a trigger, offset and given a
// material, and reports no shapes and empty bounds.

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsMaterial2D;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  bool isTrigger() const noexcept { return isTrigger_; }
  void setIsTrigger(bool value) noexcept { isTrigger_ = value; }
  bool usedByEffector() const noexcept { return usedByEffector_; }
  void setUsedByEffector(bool value) noexcept { usedByEffector_ = value; }
  const Vector2& offset() const noexcept { return offset_; }
  void setOffset(const Vector2& value) noexcept { offset_ = value; }
  float density() const noexcept { return density_; }
  void setDensity(float value) noexcept { density_ = value; }
  Ref<PhysicsMaterial2D> sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(const Ref<PhysicsMaterial2D>& material) { sharedMaterial_ = material; }
  // None until 2D rigid bodies exist.
  Ref<Rigidbody2D> attachedRigidbody() const;
  // Physics shapes the collider made; none until the 2D world exists.
  virtual int shapeCount() const { return 0; }
  virtual Bounds bounds() const { return {}; }

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D&) = default;

 private:
  Ref<PhysicsMaterial2D> sharedMaterial_;
  Vector2 offset_;
  float density_ = 1.0f;
  bool isTrigger_ = false;
  bool usedByEffector_ = false;
};

}  // namespace engine
