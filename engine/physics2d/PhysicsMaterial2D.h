#pragma once
// engine::PhysicsMaterial2D: friction and bounce of a 2D collider's surface, as data.

#include <string>

#include "engine/scene/Object.h"

namespace engine {

class PhysicsMaterial2D : public Object {
 public:
  PhysicsMaterial2D() = default;
  explicit PhysicsMaterial2D(std::string name) : Object(std::move(name)) {}

  float friction() const noexcept { return friction_; }
  void setFriction(float v) noexcept { friction_ = v; }
  float bounciness() const noexcept { return bounciness_; }
  void setBounciness(float v) noexcept { bounciness_ = v; }

 private:
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
};

}  // namespace engine
