/*
 * Stands between game code and one Bullet body: settings live in the component's own fields, while
 * forces, torques and velocities go straight to Bullet. The body counts as live when state_ exists
 * and its world pointer is set; without that, forces, moves and sleep requests do nothing, whereas
 * velocities fall back to the stored fields. Changes such as mass or constraints only mark the
 * state dirty, and pose targets wait in it for the next step. The enable and disable hooks join
 * and leave the world, and leaving has to come before the state is freed.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
// Bullet's scalar is double in a double-precision build, so each component is narrowed explicitly.
Vector3 FromBt(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }

}  // namespace

// The velocities are read through the accessors, so copying a live body takes its simulated motion
// and not the stored fields. state_ is left out and starts empty, because a BodyState belongs to
// one component.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      detectCollisions_(other.detectCollisions_),
      constraints_(other.constraints_),
      interpolation_(other.interpolation_),
      sleepThreshold_(other.sleepThreshold_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::SettingsChanged() {
  // Setters write their field before calling this, so without a state there is nothing more to do.
  if (state_) state_->settingsDirty = true;
}

void Rigidbody::setMass(float value) {
  // The negated test refuses NaN along with zero and negative values. AddForce divides by mass_,
  // so it has to stay positive.
  if (!(value > 0.0f)) return;
  mass_ = value;
  SettingsChanged();
}

void Rigidbody::setUseGravity(bool value) {
  useGravity_ = value;
  // Bullet does not integrate a sleeping body, so without this a body at rest would hang in place
  // after gravity is switched on.
  WakeUp();
}

void Rigidbody::setIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  SettingsChanged();
}

void Rigidbody::setDetectCollisions(bool value) {
  detectCollisions_ = value;
  SettingsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  SettingsChanged();
}

bool Rigidbody::freezeRotation() const noexcept {
  // The whole mask has to be set: constraints holding just some of its bits give false.
  return (static_cast<int>(constraints_) & static_cast<int>(RigidbodyConstraints::FreezeRotation)) ==
         static_cast<int>(RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setFreezeRotation(bool value) {
  const int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
  const int c = static_cast<int>(constraints_);
  // Bits outside the mask survive either way; clearing drops the mask's bits however they were
  // set.
  setConstraints(static_cast<RigidbodyConstraints>(value ? c | rotation : c & ~rotation));
}

Vector3 Rigidbody::velocity() const {
  // While the body is simulated, gravity and contacts change Bullet's velocity but not velocity_,
  // so the live value is the one to return.
  if (state_ && state_->body != nullptr && state_->world != nullptr) return FromBt(state_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& value) {
  // Stored whether or not the body is live, so a velocity set beforehand is kept.
  velocity_ = value;
  if (state_ && state_->body != nullptr && state_->world != nullptr) {
    state_->body->setLinearVelocity(ToBt(value));
    // Setting zero leaves a sleeping body asleep; activate also restarts Bullet's sleep timer.
    if (value.sqrMagnitude() > 0.0f) state_->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (state_ && state_->body != nullptr && state_->world != nullptr) return FromBt(state_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& value) {
  angularVelocity_ = value;
  if (state_ && state_->body != nullptr && state_->world != nullptr) {
    state_->body->setAngularVelocity(ToBt(value));
    if (value.sqrMagnitude() > 0.0f) state_->body->activate(true);
  }
}

Vector3 Rigidbody::position() const { return owner() != nullptr ? owner()->transformPtr()->position() : Vector3(); }

Quaternion Rigidbody::rotation() const {
  return owner() != nullptr ? owner()->transformPtr()->rotation() : Quaternion::identity();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Testing the squared length catches NaN and infinity in one go, and also drops finite vectors
  // whose square overflows a float.
  if (!state_ || state_->world == nullptr || isKinematic_ || !std::isfinite(force.sqrMagnitude())) return;
  btRigidBody& body = *state_->body;
  const btVector3 f = ToBt(force);
  // The first two modes add to Bullet's force total, which acts over the next step; the other two
  // change the velocity at once. With mass 2, a value of 10 becomes a force of 20 for
  // Acceleration, a gain of 5 for Impulse and a gain of 10 for VelocityChange.
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
    // Writing the velocity bypasses Bullet's linear factor, so it is multiplied in here; an axis
    // with factor 0 gains nothing. applyCentralForce does this itself.
    case ForceMode::Impulse: body.setLinearVelocity(body.getLinearVelocity() + f * (1.0f / mass_) * body.getLinearFactor()); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
  }
  if (force.sqrMagnitude() > 0.0f) body.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  if (owner() == nullptr) return;
  AddForce(owner()->transformPtr()->TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  if (!state_ || state_->world == nullptr || isKinematic_) return;
  AddForce(force, mode);
  // The turn the force gives about the centre.
  AddTorque(Vector3::Cross(position - this->position(), force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!state_ || state_->world == nullptr || isKinematic_ || !std::isfinite(torque.sqrMagnitude())) return;
  btRigidBody& body = *state_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor()); break;
    case ForceMode::Acceleration:
      // Becomes a velocity change over one fixed step, so inertia plays no part: 50 with a step of
      // 0.02 adds 1.
      body.setAngularVelocity(body.getAngularVelocity() + t * Time::fixedDeltaTime() * body.getAngularFactor());
      break;
  }
  if (torque.sqrMagnitude() > 0.0f) body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  if (owner() == nullptr) return;
  AddTorque(owner()->transformPtr()->TransformDirection(torque), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!state_ || state_->world == nullptr) return;
  // Lowering the source tilts the push upwards. The distance below is measured from this lowered
  // point too, so the modifier also affects falloff and reach.
  const Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
  const Vector3 offset = position() - from;
  const float distance = offset.magnitude();
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // With radius 10 and distance 4, a force of 100 pushes with 60. Radius 0 skips both the cutoff
  // and the division.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
  // A body right at the source has no direction to be pushed in, so it goes straight up.
  const Vector3 direction = distance > 1e-6f ? offset / distance : Vector3::up();
  AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  if (!state_ || state_->world == nullptr || state_->body == nullptr) return false;
  return !isKinematic_ && !state_->body->isActive();
}

void Rigidbody::Sleep() {
  if (!state_ || state_->world == nullptr || isKinematic_) return;
  btRigidBody& body = *state_->body;
  // The velocities are cleared first so that the body does not resume its old motion when
  // something wakes it.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_ && state_->world != nullptr && state_->body != nullptr && !isKinematic_) state_->body->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
  if (!state_ || state_->world == nullptr) return;
  // Only records the target, so a later call before the step replaces it. Position and rotation
  // have separate flags and can be requested independently.
  state_->hasMovePosition = true;
  state_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!state_ || state_->world == nullptr) return;
  state_->hasMoveRotation = true;
  state_->moveRotation = rotation;
}

void Rigidbody::EngineEnable() { PhysicsWorld::AddBody(*this); }

void Rigidbody::EngineDisable() { PhysicsWorld::RemoveBody(*this); }

void Rigidbody::EngineDestroy() {
  // The world's list holds plain BodyState pointers, so the body leaves it before the state is
  // freed.
  PhysicsWorld::RemoveBody(*this);
  state_.reset();
}

void Rigidbody::ReleaseForReset() {
  PhysicsWorld::RemoveBody(*this);
  state_.reset();
  Component::ReleaseForReset();
}

}  // namespace engine
