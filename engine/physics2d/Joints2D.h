#pragma once
// The 2D joints: HingeJoint2D (the body turns about an anchor, with a motor and angle
// limits) and WheelJoint2D (the connected body, the wheel, turns freely about the anchor
// and rides a spring along the suspension angle, with a motor). Anchors are points in the
// own body's frame; the connected anchor is in the connected body's frame (the world's
// without one) and is placed on the anchor when the joint is made while
// autoConfigureConnectedAnchor is set. Angles and speeds are degrees at this interface;
// the suspension's frequency (Hz) and damping ratio become the spring's stiffness and
// damping for the two bodies' masses.

#include "engine/physics2d/Joint2D.h"

namespace engine {

struct JointMotor2D {
  float motorSpeed() const noexcept { return m_MotorSpeed; }
  void setMotorSpeed(float v) noexcept { m_MotorSpeed = v; }
  float maxMotorTorque() const noexcept { return m_MaximumMotorForce; }
  void setMaxMotorTorque(float v) noexcept { m_MaximumMotorForce = v; }

  float m_MotorSpeed = 0.0f;
  float m_MaximumMotorForce = 10000.0f;
};

struct JointAngleLimits2D {
  float min() const noexcept { return m_LowerAngle; }
  void setMin(float v) noexcept { m_LowerAngle = v; }
  float max() const noexcept { return m_UpperAngle; }
  void setMax(float v) noexcept { m_UpperAngle = v; }

  float m_LowerAngle = 0.0f;
  float m_UpperAngle = 359.0f;
};

struct JointSuspension2D {
  float dampingRatio() const noexcept { return m_DampingRatio; }
  void setDampingRatio(float v) noexcept { m_DampingRatio = v; }
  float frequency() const noexcept { return m_Frequency; }
  void setFrequency(float v) noexcept { m_Frequency = v; }
  float angle() const noexcept { return m_Angle; }
  void setAngle(float v) noexcept { m_Angle = v; }

  float m_DampingRatio = 0.7f;
  float m_Frequency = 2.0f;
  float m_Angle = 90.0f;
};

class AnchoredJoint2D : public Joint2D {
 public:
  const Vector2& anchor() const noexcept { return anchor_; }
  void setAnchor(const Vector2& value);
  const Vector2& connectedAnchor() const noexcept { return connectedAnchor_; }
  void setConnectedAnchor(const Vector2& value);
  bool autoConfigureConnectedAnchor() const noexcept { return autoConfigureConnectedAnchor_; }
  void setAutoConfigureConnectedAnchor(bool value) noexcept { autoConfigureConnectedAnchor_ = value; }

 protected:
  AnchoredJoint2D() = default;
  AnchoredJoint2D(const AnchoredJoint2D&) = default;
  // The anchors in the two bodies' frames (the connected one set on the anchor first when
  // it is configured automatically).
  void Anchors(b2Body* own, b2Body* connected, float& ax, float& ay, float& bx, float& by);

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
};

class HingeJoint2D : public AnchoredJoint2D {
 public:
  HingeJoint2D() = default;
  HingeJoint2D(const HingeJoint2D&) = default;

  bool useMotor() const noexcept { return useMotor_; }
  void setUseMotor(bool value);
  JointMotor2D motor() const noexcept { return motor_; }
  void setMotor(const JointMotor2D& value);
  bool useLimits() const noexcept { return useLimits_; }
  void setUseLimits(bool value);
  JointAngleLimits2D limits() const noexcept { return limits_; }
  void setLimits(const JointAngleLimits2D& value);
  // The own body's angle and angular speed relative to the connected body (degrees).
  float jointAngle() const;
  float jointSpeed() const;
  float GetMotorTorque(float timeStep) const;

  b2Joint* Build(void* world, b2Body* own, b2Body* connected, bool connectedIsGround) override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  void Apply();

  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
};

class WheelJoint2D : public AnchoredJoint2D {
 public:
  WheelJoint2D() = default;
  WheelJoint2D(const WheelJoint2D&) = default;

  bool useMotor() const noexcept { return useMotor_; }
  void setUseMotor(bool value);
  JointMotor2D motor() const noexcept { return motor_; }
  void setMotor(const JointMotor2D& value);
  JointSuspension2D suspension() const noexcept { return suspension_; }
  void setSuspension(const JointSuspension2D& value);
  // The connected body's angular speed relative to the own body (degrees per second) and
  // how far it moved along the suspension.
  float jointSpeed() const;
  float jointTranslation() const;

  b2Joint* Build(void* world, b2Body* own, b2Body* connected, bool connectedIsGround) override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);
  void Apply();

  bool useMotor_ = false;
  JointMotor2D motor_;
  JointSuspension2D suspension_;
};

}  // namespace engine
