#pragma once
// engine::Joint2D: the base of the 2D joint components. A joint acts while it is enabled
// on a live object that has a 2D rigid body (its own body); it links that body to its
// connected body, or to the world when it has none. A joint whose reaction force or
// torque over a fixed step exceeds its break force or torque breaks: its object gets
// OnJointBreak2D and the joint is destroyed at the end of the frame.

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/scene/Behaviour.h"

class b2Body;
class b2Joint;

namespace engine {

class Rigidbody2D;

class Joint2D : public Behaviour {
 public:
  ~Joint2D() override;

  // The object's own 2D rigid body.
  Ref<Rigidbody2D> attachedRigidbody() const;
  const Ref<Rigidbody2D>& connectedBody() const noexcept { return connectedBody_; }
  void setConnectedBody(const Ref<Rigidbody2D>& body);
  bool enableCollision() const noexcept { return enableCollision_; }
  void setEnableCollision(bool value);
  float breakForce() const noexcept { return breakForce_; }
  void setBreakForce(float value) noexcept { breakForce_ = value; }
  float breakTorque() const noexcept { return breakTorque_; }
  void setBreakTorque(float value) noexcept { breakTorque_ = value; }
  // Over the fixed time step.
  Vector2 reactionForce() const;
  float reactionTorque() const;
  // The force and torque the joint applied over a step of `timeStep` seconds (those of
  // its last step once it broke).
  Vector2 GetReactionForce(float timeStep) const;
  float GetReactionTorque(float timeStep) const;

  // ---- engine internals ----
  b2Joint* joint() const noexcept { return joint_; }
  void setJoint(b2Joint* joint) noexcept { joint_ = joint; }
  bool needsBuild = false;
  bool broken = false;
  // The impulses of the last step (force and torque times the step).
  Vector2 lastImpulse;
  float lastAngularImpulse = 0.0f;
  // Makes the physics-engine joint between the two bodies (the world's ground body when
  // there is no connected body); null when the joint cannot be made (the base makes none).
  virtual b2Joint* Build(void* /*world*/, b2Body* /*own*/, b2Body* /*connected*/, bool /*connectedIsGround*/) {
    return nullptr;
  }

 protected:
  Joint2D() = default;
  Joint2D(const Joint2D& other);

  // The settings changed: the joint is made again at the next synchronisation.
  void Rebuild();

  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void ReleaseForReset() override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  b2Joint* joint_ = nullptr;
  Ref<Rigidbody2D> connectedBody_;
  float breakForce_ = Mathf::Infinity;
  float breakTorque_ = Mathf::Infinity;
  bool enableCollision_ = false;
};

}  // namespace engine
