#pragma once
// engine::Rigidbody2D: a body of the 2D physics world. While it is live its object's pose
// follows the simulation after every fixed step (x and y of the position, the rotation
// about z); a pose set from outside moves the body at the next synchronisation. Angles
// and angular velocities are in degrees at this interface. Forces added between two steps
// act in the next one.
//
// Its colliders are those of its object and of its children that have no body of their
// own. Its mass is the `mass` given (the shapes' densities only give its distribution)
// unless `useAutoMass` is set.

#include "engine/math/Vector2.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {


enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int { Force = 0, Impulse = 1 };
// Bits of Rigidbody2D::constraints.
enum class RigidbodyConstraints2D : int {
  None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezePosition = 3, FreezeRotation = 4, FreezeAll = 7,
};

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  // A copy is in no world until it becomes live.
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const noexcept { return bodyType_; }
  void setBodyType(RigidbodyType2D value);
  // Kinematic when true, dynamic when false.
  bool isKinematic() const noexcept { return bodyType_ == RigidbodyType2D::Kinematic; }
  void setIsKinematic(bool value) { setBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  bool simulated() const noexcept { return simulated_; }
  void setSimulated(bool value);
  float mass() const;
  void setMass(float value);
  bool useAutoMass() const noexcept { return useAutoMass_; }
  void setUseAutoMass(bool value);
  float drag() const noexcept { return drag_; }
  void setDrag(float value);
  float angularDrag() const noexcept { return angularDrag_; }
  void setAngularDrag(float value);
  float gravityScale() const noexcept { return gravityScale_; }
  void setGravityScale(float value);
  int constraints() const noexcept { return constraints_; }
  void setConstraints(int value);
  bool freezeRotation() const noexcept { return (constraints_ & 4) != 0; }
  void setFreezeRotation(bool value) { setConstraints(value ? (constraints_ | 4) : (constraints_ & ~4)); }

  Vector2 velocity() const;
  void setVelocity(const Vector2& value);
  // Degrees per second.
  float angularVelocity() const;
  void setAngularVelocity(float value);
  // The body's place in the world: its position and rotation about z (degrees).
  Vector2 position() const;
  float rotation() const;
  // The centre of mass in world space.
  Vector2 worldCenterOfMass() const;
  float inertia() const;

  void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
  // The force in the body's own frame.
  void AddRelativeForce(const Vector2& relativeForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // The velocity of a world point moving with the body.
  Vector2 GetPointVelocity(const Vector2& point) const;

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();

  // ---- engine internals ----
  b2Body* body() const noexcept { return body_; }
  void setBody(b2Body* body) noexcept { body_ = body; }
  // The pose last written to or read from the transform (to see moves from outside).
  Vector3 syncedPosition;
  Quaternion syncedRotation;
  float syncedAngle = 0.0f;       // the body's angle (radians) when last synchronised
  Vector2 stepStartVelocity;      // the velocity before the current step
  bool needsBuild = false;

 protected:
  void EngineEnable() override;
  void EngineDisable() override;
  void EngineDestroy() override;
  void ReleaseForReset() override;

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);

  b2Body* body_ = nullptr;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  int constraints_ = 0;
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;
  bool useAutoMass_ = false;
  bool simulated_ = true;
  bool sleeping_ = false;
};

}  // namespace engine
