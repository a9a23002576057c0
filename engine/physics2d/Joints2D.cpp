/*
 * Connects the 2D joint components to Box2D joints. Enabling adds a joint to the physics world,
 * and Build later receives the two bodies, places the anchors and creates the Box2D joint from the
 * stored settings. Settings fixed at creation, such as bodies, anchors and the suspension axis, go
 * through Rebuild; motor, limit and spring settings go through Apply, which updates the live joint
 * in place. Readings come from the live joint, and without one they are zero, except reaction
 * force and torque, which use the last stored impulses.
 */
#include "engine/physics2d/Joints2D.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics2d/Physics2DDetail.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// ---- Joint2D --------------------------------------------------------------------------------

Joint2D::~Joint2D() { PhysicsWorld2D::Remove(*this); }

// Only settings are copied. The Box2D joint, the build and broken flags and the last impulses keep
// their defaults, so a copy never shares the source's joint.
Joint2D::Joint2D(const Joint2D& other)
    : Behaviour(other),
      connectedBody_(other.connectedBody_),
      breakForce_(other.breakForce_),
      breakTorque_(other.breakTorque_),
      enableCollision_(other.enableCollision_) {}

void Joint2D::EngineEnable() { PhysicsWorld2D::Add(*this); }
void Joint2D::EngineDisable() { PhysicsWorld2D::Remove(*this); }
void Joint2D::EngineDestroy() { PhysicsWorld2D::Remove(*this); }
void Joint2D::ReleaseForReset() {
  PhysicsWorld2D::Remove(*this);
  Behaviour::ReleaseForReset();
}

void Joint2D::Rebuild() { PhysicsWorld2D::JointChanged(*this); }

Ref<Rigidbody2D> Joint2D::attachedRigidbody() const {
  return owner() != nullptr ? owner()->GetComponent<Rigidbody2D>() : Ref<Rigidbody2D>();
}

void Joint2D::setConnectedBody(const Ref<Rigidbody2D>& body) {
  connectedBody_ = body;
  Rebuild();
}

void Joint2D::setEnableCollision(bool value) {
  enableCollision_ = value;
  Rebuild();
}

Vector2 Joint2D::GetReactionForce(float timeStep) const {
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps,
  // before the divisions below.
  if (!(timeStep > 0.0f)) return {};
  if (joint_ != nullptr) {
    // Box2D takes the inverse of the step, because it stores impulses and multiplies them by it to
    // get a force.
    const b2Vec2 f = joint_->GetReactionForce(1.0f / timeStep);
    return {f.x, f.y};
  }
  // With no live joint the saved impulse is turned back into a force: an impulse of 2 over a 0.02
  // s step gives 100.
  return {lastImpulse.x / timeStep, lastImpulse.y / timeStep};
}

float Joint2D::GetReactionTorque(float timeStep) const {
  if (!(timeStep > 0.0f)) return 0.0f;
  if (joint_ != nullptr) return joint_->GetReactionTorque(1.0f / timeStep);
  return lastAngularImpulse / timeStep;
}

Vector2 Joint2D::reactionForce() const { return GetReactionForce(Time::fixedDeltaTime()); }
float Joint2D::reactionTorque() const { return GetReactionTorque(Time::fixedDeltaTime()); }

// ---- anchors --------------------------------------------------------------------------------

void AnchoredJoint2D::setAnchor(const Vector2& value) {
  anchor_ = value;
  Rebuild();
}

void AnchoredJoint2D::setConnectedAnchor(const Vector2& value) {
  connectedAnchor_ = value;
  Rebuild();
}

void AnchoredJoint2D::Anchors(b2Body* own, b2Body* connected, float& ax, float& ay, float& bx, float& by) {
  // The anchor follows the object's scale, as a point of its transform.
  const Transform* t = owner()->transformPtr();
  // Box2D bodies have no scale, so it is multiplied in here: anchor (0.5, 0) under scale (2, 1)
  // becomes (1, 0). Rotation is left out because the result stays in the own body's frame.
  const Vector3 s = t->lossyScale();
  const b2Vec2 a(anchor_.x * s.x, anchor_.y * s.y);
  ax = a.x, ay = a.y;
  if (autoConfigureConnectedAnchor_) {
    // Goes from the own body's frame to the world and then into the connected body's frame, so
    // both anchors start on the same world point. The result overwrites connectedAnchor_, so a
    // value set by hand lasts only while automatic configuration is off.
    const b2Vec2 local = connected->GetLocalPoint(own->GetWorldPoint(a));
    connectedAnchor_ = Vector2(local.x, local.y);
  }
  bx = connectedAnchor_.x, by = connectedAnchor_.y;
}

// ---- hinge ----------------------------------------------------------------------------------

b2Joint* HingeJoint2D::Build(void* world, b2Body* own, b2Body* connected, bool /*connectedIsGround*/) {
  float ax, ay, bx, by;
  Anchors(own, connected, ax, ay, bx, by);
  // The connected body is Box2D's body A, so the motor and the angle are the own body's.
  b2RevoluteJointDef def;
  def.bodyA = connected;
  def.bodyB = own;
  // Anchors returns the own anchor in ax, ay and the connected one in bx, by; each must go to the
  // side that holds its body.
  def.localAnchorA.Set(bx, by);
  def.localAnchorB.Set(ax, ay);
  // Makes the pose at creation the zero angle. With the own body at 30 degrees and the connected
  // one at 10, the reference is 20 and jointAngle starts at 0; the limits count from there, and a
  // rebuild sets a new zero.
  def.referenceAngle = own->GetAngle() - connected->GetAngle();
  def.collideConnected = enableCollision();
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed() * Mathf::Deg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque();
  def.enableLimit = useLimits_;
  def.lowerAngle = limits_.min() * Mathf::Deg2Rad;
  // Keeps the upper limit from falling below the lower, which Box2D requires: min 30 and max 10
  // become 30 to 30.
  def.upperAngle = std::fmax(limits_.min(), limits_.max()) * Mathf::Deg2Rad;
  return static_cast<b2World*>(world)->CreateJoint(&def);
}

// Updates the existing joint rather than making a new one, which would reset the reference angle.
// Without a joint nothing is lost, since Build reads the same fields.
void HingeJoint2D::Apply() {
  auto* j = static_cast<b2RevoluteJoint*>(joint());
  if (j == nullptr) return;
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.motorSpeed() * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(motor_.maxMotorTorque());
  j->EnableLimit(useLimits_);
  j->SetLimits(limits_.min() * Mathf::Deg2Rad, std::fmax(limits_.min(), limits_.max()) * Mathf::Deg2Rad);
  // A sleeping body is not simulated, so the own body is woken for the new settings to act on it.
  j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::setUseMotor(bool value) {
  useMotor_ = value;
  Apply();
}

void HingeJoint2D::setMotor(const JointMotor2D& value) {
  motor_ = value;
  Apply();
}

void HingeJoint2D::setUseLimits(bool value) {
  useLimits_ = value;
  Apply();
}

void HingeJoint2D::setLimits(const JointAngleLimits2D& value) {
  limits_ = value;
  Apply();
}

float HingeJoint2D::jointAngle() const {
  // The cast relies on Build, which creates no other joint type for this class.
  const auto* j = static_cast<const b2RevoluteJoint*>(joint());
  return j != nullptr ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  const auto* j = static_cast<const b2RevoluteJoint*>(joint());
  return j != nullptr ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::GetMotorTorque(float timeStep) const {
  const auto* j = static_cast<const b2RevoluteJoint*>(joint());
  // The step is checked before its inverse is taken; no joint or a step that is not positive gives
  // 0.
  return j != nullptr && timeStep > 0.0f ? j->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

// ---- wheel ----------------------------------------------------------------------------------

namespace {

// The suspension's frequency and damping ratio as Box2D's spring for the two bodies.
void Spring(const JointSuspension2D& s, b2Body* a, b2Body* b, float& stiffness, float& damping) {
  // Negative values are clamped to 0, and a frequency of 0 gives no spring at all. For an
  // effective mass of 1, 2 Hz and a ratio of 0.7 give a stiffness of about 158 and a damping of
  // about 17.6.
  b2LinearStiffness(stiffness, damping, std::fmax(s.frequency(), 0.0f), std::fmax(s.dampingRatio(), 0.0f), a, b);
}

}  // namespace

b2Joint* WheelJoint2D::Build(void* world, b2Body* own, b2Body* connected, bool /*connectedIsGround*/) {
  float ax, ay, bx, by;
  Anchors(own, connected, ax, ay, bx, by);
  // The own body carries the suspension (Box2D's body A); the connected body is the wheel.
  b2WheelJointDef def;
  def.bodyA = own;
  def.bodyB = connected;
  // The sides are the reverse of the hinge's: the own anchor goes to body A here, since the axis
  // below is fixed in A's frame.
  def.localAnchorA.Set(ax, ay);
  def.localAnchorB.Set(bx, by);
  const float angle = suspension_.angle() * Mathf::Deg2Rad;
  // A unit vector in the own body's frame: 90 degrees gives (0, 1), so the suspension follows the
  // body's own up direction as it turns.
  def.localAxisA.Set(std::cos(angle), std::sin(angle));
  def.collideConnected = enableCollision();
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed() * Mathf::Deg2Rad;
  def.maxMotorTorque = motor_.maxMotorTorque();
  Spring(suspension_, own, connected, def.stiffness, def.damping);
  return static_cast<b2World*>(world)->CreateJoint(&def);
}

void WheelJoint2D::Apply() {
  auto* j = static_cast<b2WheelJoint*>(joint());
  if (j == nullptr) return;
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(motor_.motorSpeed() * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(motor_.maxMotorTorque());
  float stiffness, damping;
  // Stiffness and damping depend on the bodies' masses, so they are worked out afresh from the
  // joint's current bodies.
  Spring(suspension_, j->GetBodyA(), j->GetBodyB(), stiffness, damping);
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::setUseMotor(bool value) {
  useMotor_ = value;
  Apply();
}

void WheelJoint2D::setMotor(const JointMotor2D& value) {
  motor_ = value;
  Apply();
}

void WheelJoint2D::setSuspension(const JointSuspension2D& value) {
  // The axis is part of the joint's frame: a new angle makes the joint again.
  const bool axisChanged = value.angle() != suspension_.angle();
  // Must follow the angle comparison, which needs the old value, and precede Apply, which reads
  // the new one. A rebuild picks up frequency and damping too, so it needs no Apply.
  suspension_ = value;
  if (axisChanged) Rebuild();
  else Apply();
}

float WheelJoint2D::jointSpeed() const {
  const auto* j = static_cast<const b2WheelJoint*>(joint());
  // Reads the wheel's turning speed, converted from radians, and not its speed along the
  // suspension.
  return j != nullptr ? j->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

float WheelJoint2D::jointTranslation() const {
  const auto* j = static_cast<const b2WheelJoint*>(joint());
  // A length along the suspension axis, so it needs no angle conversion.
  return j != nullptr ? j->GetJointTranslation() : 0.0f;
}

}  // namespace engine
