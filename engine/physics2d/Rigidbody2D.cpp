/*
 * Setters store their value in a field and pass it on when a Box2D body exists, so a component
 * without a body still keeps its settings. Velocity, pose and sleep state are read from the Box2D
 * body while there is one, and from fields or the transform otherwise. Calls that push the body
 * first go through PhysicsWorld2D::Ensure, then test the pointer again, because it may still be
 * null. Box2D works in radians, so angles are converted here.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics2d/Physics2DDetail.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

b2Vec2 B2(const Vector2& v) { return {v.x, v.y}; }

}  // namespace

// The velocities go through the accessors because a live source keeps its current motion in its
// Box2D body, while its fields hold only the last values set. body_, the sleep flag and the synced
// pose start at their defaults.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType_(other.bodyType_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      gravityScale_(other.gravityScale_),
      constraints_(other.constraints_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      useAutoMass_(other.useAutoMass_),
      simulated_(other.simulated_) {}

// A component that was disabled earlier passes through Remove again here, so Remove has to accept
// one that has already left.
Rigidbody2D::~Rigidbody2D() { PhysicsWorld2D::Remove(*this); }

void Rigidbody2D::EngineEnable() { PhysicsWorld2D::Add(*this); }
void Rigidbody2D::EngineDisable() { PhysicsWorld2D::Remove(*this); }
void Rigidbody2D::EngineDestroy() { PhysicsWorld2D::Remove(*this); }
void Rigidbody2D::ReleaseForReset() {
  PhysicsWorld2D::Remove(*this);
  Component::ReleaseForReset();
}

void Rigidbody2D::setBodyType(RigidbodyType2D value) {
  bodyType_ = value;
  if (body_ == nullptr) return;
  body_->SetType(value == RigidbodyType2D::Static      ? b2_staticBody
                 : value == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_dynamicBody);
  // Box2D recomputes the mass from the shapes when the type changes, which drops the mass set
  // here, so it is applied again.
  setMass(mass_);
}

void Rigidbody2D::setSimulated(bool value) {
  simulated_ = value;
  if (body_ != nullptr) body_->SetEnabled(value);
}

float Rigidbody2D::mass() const { return mass_; }

// ResetMassData first restores what the shapes' densities give, so repeated calls do not compound.
// The inertia is then scaled with the mass: shapes giving mass 2 and inertia 3 end at inertia 6
// for a mass of 4. Bodies that are not dynamic only store the value.
void Rigidbody2D::setMass(float value) {
  mass_ = std::max(value, 0.0001f);
  if (body_ == nullptr || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  if (useAutoMass_) return;
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0.0f) {
    md.I *= mass_ / md.mass;
  } else {
    // With no mass from shapes there is no distribution to scale, so the mass sits at the body's
    // origin with no inertia.
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = mass_;
  body_->SetMassData(&md);
}

void Rigidbody2D::setUseAutoMass(bool value) {
  useAutoMass_ = value;
  setMass(mass_);
  if (value && body_ != nullptr) mass_ = body_->GetMass();
}

void Rigidbody2D::setDrag(float value) {
  drag_ = value;
  if (body_ != nullptr) body_->SetLinearDamping(value);
}

void Rigidbody2D::setAngularDrag(float value) {
  angularDrag_ = value;
  if (body_ != nullptr) body_->SetAngularDamping(value);
}

void Rigidbody2D::setGravityScale(float value) {
  gravityScale_ = value;
  if (body_ != nullptr) {
    body_->SetGravityScale(value);
    // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity
    // until something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::setConstraints(int value) {
  // Bits beyond the three defined flags are dropped: 12 becomes 4. Only the rotation bit is passed
  // to Box2D here.
  constraints_ = value & 7;
  if (body_ != nullptr) body_->SetFixedRotation((constraints_ & 4) != 0);
}

Vector2 Rigidbody2D::velocity() const {
  if (body_ == nullptr) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(const Vector2& value) {
  velocity_ = value;
  PhysicsWorld2D::Ensure(*this);
  if (body_ != nullptr) body_->SetLinearVelocity(B2(value));
}

float Rigidbody2D::angularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float value) {
  angularVelocity_ = value;
  PhysicsWorld2D::Ensure(*this);
  if (body_ != nullptr) body_->SetAngularVelocity(value * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (body_ == nullptr) {
    const Vector3 p = owner() ? owner()->transformPtr()->position() : Vector3();
    return {p.x, p.y};
  }
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (body_ == nullptr) return owner() ? owner()->transformPtr()->eulerAngles().z : 0.0f;
  // Box2D does not wrap its angle to one turn, so 4π radians reads as 720.
  return body_->GetAngle() * Mathf::Rad2Deg;
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (body_ == nullptr) return position();
  const b2Vec2 c = body_->GetWorldCenter();
  return {c.x, c.y};
}

float Rigidbody2D::inertia() const { return body_ != nullptr ? body_->GetInertia() : 0.0f; }

// A force acts over the next step, an impulse changes the velocity at once. For mass 2 and a step
// of 0.02 s, a force of 10 adds 0.1 to the speed, an impulse of 10 adds 5. Passing true wakes a
// sleeping body, which would otherwise ignore the push.
void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
  PhysicsWorld2D::Ensure(*this);
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(B2(force), true);
  else body_->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddRelativeForce(const Vector2& relativeForce, ForceMode2D mode) {
  PhysicsWorld2D::Ensure(*this);
  if (body_ == nullptr) return;
  // Only the body's rotation is applied, not its position: turned by 90 degrees, (1, 0) becomes
  // (0, 1).
  const b2Vec2 f = body_->GetWorldVector(B2(relativeForce));
  AddForce(Vector2(f.x, f.y), mode);
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode2D mode) {
  PhysicsWorld2D::Ensure(*this);
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(B2(force), B2(position), true);
  else body_->ApplyForce(B2(force), B2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  PhysicsWorld2D::Ensure(*this);
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

// The body's spin adds to its linear velocity: at 2 radians per second, a point 3 units right of
// the centre of mass gains (0, 6). Without a body the spin is left out.
Vector2 Rigidbody2D::GetPointVelocity(const Vector2& point) const {
  if (body_ == nullptr) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocityFromWorldPoint(B2(point));
  return {v.x, v.y};
}

bool Rigidbody2D::IsSleeping() const { return body_ != nullptr ? !body_->IsAwake() : sleeping_; }

void Rigidbody2D::Sleep() {
  sleeping_ = true;
  PhysicsWorld2D::Ensure(*this);
  // Box2D clears the velocities and pending forces of a body put to sleep, so a force added just
  // before is lost.
  if (body_ != nullptr) body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
  sleeping_ = false;
  if (body_ != nullptr) body_->SetAwake(true);
}

}  // namespace engine
