/*
 * Stores joint settings and turns them into Bullet constraints on demand. The setters here record
 * a value and mark the joint dirty; the world's PrepareJoints then drops the old constraint at the
 * next step, calls MakeConstraint with the bodies in their present poses, and runs BeforeStep
 * ahead of the solver. Enabling puts the joint on its world's list, and disabling, destroying or
 * resetting takes it off again.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float kDeg2Rad = 0.017453292f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

// The joint's anchor and axis in the world, from its object's transform.
void WorldFrame(const Joint& j, btVector3& pivot, btVector3& axis) {
  const Transform& t = *j.owner()->transformPtr();
  pivot = ToBt(t.TransformPoint(j.anchor()));
  Vector3 a = t.TransformDirection(j.axis());
  // A zero axis cannot be normalised, so one shorter than 1e-6 becomes the world's X axis.
  if (a.sqrMagnitude() < 1e-12f) a = Vector3::right();
  axis = ToBt(a.normalized());
}

}  // namespace

// DropConstraint takes the constraint out of the dynamics and nulls the pointer, so after
// RemoveJoint this deletes null and does nothing.
Joint::~Joint() { delete constraint_; }

// The owned constraint, the world link and the broken state stay at their defaults: sharing the
// pointer would delete it twice. The copy joins a world when it is enabled itself.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      breakForce_(other.breakForce_),
      breakTorque_(other.breakTorque_),
      enableCollision_(other.enableCollision_) {}

// A rebuild reads the poses of that moment, so changing even the break force of a FixedJoint makes
// it hold the pose its bodies have by then.
void Joint::Changed() { dirty_ = true; }
void Joint::setConnectedBody(const Ref<Rigidbody>& body) {
  connectedBody_ = body;
  Changed();
}
void Joint::setAnchor(const Vector3& value) {
  anchor_ = value;
  Changed();
}
void Joint::setAxis(const Vector3& value) {
  axis_ = value;
  Changed();
}
void Joint::setBreakForce(float value) {
  breakForce_ = value;
  Changed();
}
void Joint::setBreakTorque(float value) {
  breakTorque_ = value;
  Changed();
}
void Joint::setEnableCollision(bool value) {
  enableCollision_ = value;
  Changed();
}

void Joint::EngineEnable() { PhysicsWorld::AddJoint(*this); }
void Joint::EngineDisable() { PhysicsWorld::RemoveJoint(*this); }
void Joint::EngineDestroy() { PhysicsWorld::RemoveJoint(*this); }
// The world lists joints by raw pointer, so the joint leaves that list before the base class
// releases its part. RemoveJoint returns at once for a joint in no world.
void Joint::ReleaseForReset() {
  PhysicsWorld::RemoveJoint(*this);
  Component::ReleaseForReset();
}

btTypedConstraint* FixedJoint::MakeConstraint(void* a, void* b) {
  auto* bodyA = static_cast<btRigidBody*>(a);
  auto* bodyB = static_cast<btRigidBody*>(b);
  btVector3 pivot, axis;
  WorldFrame(*this, pivot, axis);
  btTransform world;
  world.setIdentity();
  world.setOrigin(pivot);
  world.setRotation(bodyA->getWorldTransform().getRotation());
  // Both frames describe the same world frame, each in its body's space, so the joint starts
  // without error. Unrotated, with A at x = 2, B at x = 5 and the pivot at x = 3, they lie at 1
  // and -2. Without B, the world frame itself serves.
  const btTransform frameA = bodyA->getWorldTransform().inverse() * world;
  if (bodyB == nullptr) return new btFixedConstraint(*bodyA, btTypedConstraint::getFixedBody(), frameA, world);
  const btTransform frameB = bodyB->getWorldTransform().inverse() * world;
  return new btFixedConstraint(*bodyA, *bodyB, frameA, frameB);
}

void HingeJoint::setUseMotor(bool value) {
  useMotor_ = value;
  Changed();
}
void HingeJoint::setMotor(const JointMotor& value) {
  motor_ = value;
  Changed();
}
void HingeJoint::setUseLimits(bool value) {
  useLimits_ = value;
  Changed();
}
void HingeJoint::setLimits(const JointLimits& value) {
  limits_ = value;
  Changed();
}

// Gives 0 while no constraint exists, as before the first step or after a break.
float HingeJoint::angle() const {
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  return hinge != nullptr ? static_cast<float>(hinge->getHingeAngle()) / kDeg2Rad : 0.0f;
}

btTypedConstraint* HingeJoint::MakeConstraint(void* a, void* b) {
  auto* bodyA = static_cast<btRigidBody*>(a);
  auto* bodyB = static_cast<btRigidBody*>(b);
  btVector3 pivot, axis;
  WorldFrame(*this, pivot, axis);
  const btTransform& ta = bodyA->getWorldTransform();
  const btVector3 pivotA = ta.inverse() * pivot;
  // A direction takes only the rotation, whose transpose is its inverse; the pivot above needs the
  // full inverse.
  const btVector3 axisA = ta.getBasis().transpose() * axis;
  btHingeConstraint* hinge = nullptr;
  if (bodyB == nullptr) {
    hinge = new btHingeConstraint(*bodyA, pivotA, axisA);
  } else {
    const btTransform& tb = bodyB->getWorldTransform();
    hinge = new btHingeConstraint(*bodyA, *bodyB, pivotA, tb.inverse() * pivot, axisA, tb.getBasis().transpose() * axis);
  }
  if (useLimits_) hinge->setLimit(limits_.min * kDeg2Rad, limits_.max * kDeg2Rad, 0.9f, 0.3f, 1.0f - limits_.bounciness);
  return hinge;
}

void HingeJoint::BeforeStep(float dt) {
  auto* hinge = static_cast<btHingeConstraint*>(constraint());
  if (hinge == nullptr) return;
  // Bullet limits a motor by impulse, hence force times dt: 10 over 0.02 s allows 0.2. The call is
  // made with the motor off too, so that switching it off reaches the constraint.
  hinge->enableAngularMotor(useMotor_, motor_.targetVelocity * kDeg2Rad, motor_.force * dt);
  if (!useSpring_) return;
  // A spring about the hinge axis towards the target angle, damped by the turning speed.
  btRigidBody& a = hinge->getRigidBodyA();
  btRigidBody& b = hinge->getRigidBodyB();
  const btVector3 axis = a.getWorldTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
  const float error = (spring_.targetPosition * kDeg2Rad) - static_cast<float>(hinge->getHingeAngle());
  const float speed = static_cast<float>((a.getAngularVelocity() - b.getAngularVelocity()).dot(axis));
  const btVector3 torque = axis * (spring_.spring * error - spring_.damper * speed);
  a.applyTorque(-torque);
  a.activate(true);
  // Zero inverse mass marks a body that torque cannot turn, such as the fixed body standing in for
  // the world.
  if (b.getInvMass() > 0) {
    b.applyTorque(torque);
    b.activate(true);
  }
}

}  // namespace engine
