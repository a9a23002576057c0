#pragma once
// engine::Rigidbody: the 3D rigid-body component, simulated by the physics world of its
// object's scene (Bullet behind it) in the player's fixed steps. The body is made of the
// solid colliders on its object and on its children that have no body of their own; its
// origin and centre of mass are its transform's position. While it is live (on an active
// object) it is in the world; forces given while it is not are dropped.
//
// Drag follows the engine's formula, applied before each step: velocity *= 1 / (1 + dt *
// drag), and the same for the angular velocity with angularDrag. A body whose velocities
// stay under the sleep threshold for half a second falls asleep; a force, a velocity set
// or WakeUp wakes it.

#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics_detail {
struct BodyState;
struct BodyStateDeleter {
  void operator()(BodyState* state) const noexcept;
};
}  // namespace physics_detail

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  // A copy has the settings and velocities, and no simulation state until it is live.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const noexcept { return mass_; }
  // Values at or below zero are ignored (the engine keeps a positive mass).
  void setMass(float value);
  float drag() const noexcept { return drag_; }
  void setDrag(float value) noexcept { drag_ = value < 0.0f ? 0.0f : value; }
  float angularDrag() const noexcept { return angularDrag_; }
  void setAngularDrag(float value) noexcept { angularDrag_ = value < 0.0f ? 0.0f : value; }
  bool useGravity() const noexcept { return useGravity_; }
  void setUseGravity(bool value);
  bool isKinematic() const noexcept { return isKinematic_; }
  void setIsKinematic(bool value);
  bool detectCollisions() const noexcept { return detectCollisions_; }
  void setDetectCollisions(bool value);
  RigidbodyConstraints constraints() const noexcept { return constraints_; }
  void setConstraints(RigidbodyConstraints value);
  bool freezeRotation() const noexcept;
  void setFreezeRotation(bool value);
  RigidbodyInterpolation interpolation() const noexcept { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation value) noexcept { interpolation_ = value; }
  float sleepThreshold() const noexcept { return sleepThreshold_; }
  void setSleepThreshold(float value) noexcept { sleepThreshold_ = value < 0.0f ? 0.0f : value; }

  Vector3 velocity() const;
  void setVelocity(const Vector3& value);
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& value);
  // The world position and rotation of the body (its transform's once synchronised).
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const { return position(); }

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition` (moved down by `upwardsModifier`), falling off
  // linearly to nothing at `explosionRadius` (a radius of 0 pushes at full force at any
  // distance); applied at the body's centre.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // Moves a kinematic body to the pose during the next step (with the velocity that takes
  // it there, so it pushes what it meets); a dynamic body is placed there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  // ---- engine internals ----
  physics_detail::BodyState* state() const noexcept { return state_.get(); }

 protected:
  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void ReleaseForReset() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::BodyState;
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  // Applies a change of the settings to the simulated body, when there is one.
  void SettingsChanged();

  std::unique_ptr<physics_detail::BodyState, physics_detail::BodyStateDeleter> state_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  float sleepThreshold_ = 0.005f;
  // The velocities while the body is not simulated (and the start values when it joins).
  Vector3 velocity_;
  Vector3 angularVelocity_;
};

}  // namespace engine
