#pragma once
// engine::Joint2D: the base of the 2D joint components, as data until the 2D physics
// world exists (reaction force and torque are zero).

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Rigidbody2D;

class Joint2D : public Behaviour {
 public:
  Ref<Rigidbody2D> attachedRigidbody() const;
  const Ref<Rigidbody2D>& connectedBody() const noexcept { return connectedBody_; }
  void setConnectedBody(const Ref<Rigidbody2D>& body) { connectedBody_ = body; }
  bool enableCollision() const noexcept { return enableCollision_; }
  void setEnableCollision(bool value) noexcept { enableCollision_ = value; }
  float breakForce() const noexcept { return breakForce_; }
  void setBreakForce(float value) noexcept { breakForce_ = value; }
  float breakTorque() const noexcept { return breakTorque_; }
  void setBreakTorque(float value) noexcept { breakTorque_ = value; }
  Vector2 reactionForce() const { return GetReactionForce(1.0f); }
  float reactionTorque() const { return GetReactionTorque(1.0f); }
  // The force and torque the joint applied over a step of `timeStep` seconds.
  virtual Vector2 GetReactionForce(float timeStep) const;
  virtual float GetReactionTorque(float timeStep) const;

 protected:
  Joint2D() = default;
  Joint2D(const Joint2D&) = default;

 private:
  Ref<Rigidbody2D> connectedBody_;
  float breakForce_ = Mathf::Infinity;
  float breakTorque_ = Mathf::Infinity;
  bool enableCollision_ = false;
};

}  // namespace engine
