#pragma once
// engine::Joint: the base of the 3D joints. A joint ties the Rigidbody on its object to
// its connected body (or to its place in the world when none is connected) at `anchor`
// (in the object's space). A joint whose reaction in a step passes its break force or
// break torque breaks: the object's behaviours get OnJointBreak with the force the joint
// took in that step (above the break force when the force broke it) and the joint is
// destroyed. FixedJoint holds the pose; HingeJoint turns about `axis` with
// an optional motor, limits (degrees) and spring.

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class btTypedConstraint;
struct btJointFeedback;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Component {
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void setConnectedBody(const Ref<Rigidbody>& body);
  const Vector3& anchor() const noexcept { return anchor_; }
  void setAnchor(const Vector3& value);
  const Vector3& axis() const noexcept { return axis_; }
  void setAxis(const Vector3& value);
  float breakForce() const noexcept { return breakForce_; }
  void setBreakForce(float value);
  float breakTorque() const noexcept { return breakTorque_; }
  void setBreakTorque(float value);
  bool enableCollision() const noexcept { return enableCollision_; }
  void setEnableCollision(bool value);

  // ---- engine internals ----
  btTypedConstraint* constraint() const noexcept { return constraint_; }
  // Builds the constraint between the bodies as they are now.
  virtual btTypedConstraint* MakeConstraint(void* bodyA, void* bodyB) = 0;
  // Per step, before the solver (motors and springs).
  virtual void BeforeStep(float /*dt*/) {}

 protected:
  Joint() = default;
  Joint(const Joint& other);
  void Changed();

  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void ReleaseForReset() override;

 private:
  friend class PhysicsWorld;
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 axis_ = Vector3::right();
  float breakForce_ = Mathf::Infinity;
  float breakTorque_ = Mathf::Infinity;
  bool enableCollision_ = false;

  PhysicsWorld* world_ = nullptr;
  btTypedConstraint* constraint_ = nullptr;  // owned
  const void* builtA_ = nullptr;              // the bodies it was built between
  const void* builtB_ = nullptr;
  bool dirty_ = true;
  bool broken_ = false;
  // What the solver applied in the last step, and the force of that step when it broke.
  std::shared_ptr<btJointFeedback> feedback_;
  float brokenForce_ = 0.0f;
};

class FixedJoint : public Joint {
 public:
  FixedJoint() = default;
  FixedJoint(const FixedJoint&) = default;
  btTypedConstraint* MakeConstraint(void* bodyA, void* bodyB) override;
};

struct JointMotor {
  float targetVelocity = 0.0f;  // degrees a second
  float force = 0.0f;
  bool freeSpin = false;
};

struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
  float bounciness = 0.0f;
};

struct JointSpring {
  float spring = 0.0f;
  float damper = 0.0f;
  float targetPosition = 0.0f;  // degrees
};

class HingeJoint : public Joint {
 public:
  HingeJoint() = default;
  HingeJoint(const HingeJoint&) = default;

  bool useMotor() const noexcept { return useMotor_; }
  void setUseMotor(bool value);
  const JointMotor& motor() const noexcept { return motor_; }
  void setMotor(const JointMotor& value);
  bool useLimits() const noexcept { return useLimits_; }
  void setUseLimits(bool value);
  const JointLimits& limits() const noexcept { return limits_; }
  void setLimits(const JointLimits& value);
  bool useSpring() const noexcept { return useSpring_; }
  void setUseSpring(bool value) noexcept { useSpring_ = value; }
  const JointSpring& spring() const noexcept { return spring_; }
  void setSpring(const JointSpring& value) noexcept { spring_ = value; }
  // The angle about the axis from the start pose, in degrees.
  float angle() const;

  btTypedConstraint* MakeConstraint(void* bodyA, void* bodyB) override;
  void BeforeStep(float dt) override;

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);
  bool useMotor_ = false;
  JointMotor motor_;
  bool useLimits_ = false;
  JointLimits limits_;
  bool useSpring_ = false;
  JointSpring spring_;
};

}  // namespace engine
