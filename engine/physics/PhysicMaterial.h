/*
 * Holds surface values as plain data, stored as given without clamping. The dynamics copy them
 * onto Bullet objects when a collider is placed or a body's settings are applied, so a setter
 * alone does not alter an object already set up.
 */
#pragma once
// engine::PhysicMaterial: friction and bounce of a collider's surface, combined for a
// contact by the mode of higher rank (average, minimum, multiply, maximum).

#include <string>

#include "engine/scene/Object.h"

namespace engine {

// These numbers are not the ranks: Multiply is 1 and Minimum 2, yet Multiply outranks Minimum, so
// modes must not be compared by value. Surfaces of 0.5 and 0.4 with those two modes combine to
// 0.2.
enum class PhysicMaterialCombine : int { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Object {
 public:
  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string name) : Object(std::move(name)) {}

  float dynamicFriction() const noexcept { return dynamicFriction_; }
  void setDynamicFriction(float v) noexcept { dynamicFriction_ = v; }
  float staticFriction() const noexcept { return staticFriction_; }
  void setStaticFriction(float v) noexcept { staticFriction_ = v; }
  float bounciness() const noexcept { return bounciness_; }
  void setBounciness(float v) noexcept { bounciness_ = v; }
  PhysicMaterialCombine frictionCombine() const noexcept { return frictionCombine_; }
  void setFrictionCombine(PhysicMaterialCombine v) noexcept { frictionCombine_ = v; }
  PhysicMaterialCombine bounceCombine() const noexcept { return bounceCombine_; }
  void setBounceCombine(PhysicMaterialCombine v) noexcept { bounceCombine_ = v; }

 private:
  // These defaults also apply to colliders without a material, for which the dynamics use a
  // default-constructed one.
  float dynamicFriction_ = 0.6f;
  float staticFriction_ = 0.6f;
  float bounciness_ = 0.0f;
  PhysicMaterialCombine frictionCombine_ = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine_ = PhysicMaterialCombine::Average;
};

}  // namespace engine
