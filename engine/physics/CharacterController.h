#pragma once
// engine::CharacterController: a capsule that moves by its own convex sweeps through the
// 3D world rather than by forces. Move slides along what it meets (up to five sweeps a
// move), keeps `skinWidth` away from surfaces, climbs steps up to `stepOffset` and
// reports what it touched as collision flags by the contact normal: below for a surface
// no steeper than `slopeLimit`, above for a ceiling, sides for the rest. Each surface met
// is sent to the object's behaviours as OnControllerColliderHit. Triggers are passed
// through; other colliders block it as the layer collision matrix says. Bodies bounce off
// it as off a static collider.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

class ControllerColliderHit;

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

class CharacterController : public Collider {
 public:
  CharacterController() = default;
  CharacterController(const CharacterController&) = default;

  float height() const noexcept { return height_; }
  void setHeight(float value);
  float radius() const noexcept { return radius_; }
  void setRadius(float value);
  const Vector3& center() const noexcept { return center_; }
  void setCenter(const Vector3& value);
  float slopeLimit() const noexcept { return slopeLimit_; }
  void setSlopeLimit(float value) noexcept { slopeLimit_ = value < 0.0f ? 0.0f : (value > 180.0f ? 180.0f : value); }
  float stepOffset() const noexcept { return stepOffset_; }
  void setStepOffset(float value) noexcept { stepOffset_ = value < 0.0f ? 0.0f : value; }
  float skinWidth() const noexcept { return skinWidth_; }
  void setSkinWidth(float value) noexcept { skinWidth_ = value > 0.0f ? value : skinWidth_; }
  float minMoveDistance() const noexcept { return minMoveDistance_; }
  void setMinMoveDistance(float value) noexcept { minMoveDistance_ = value < 0.0f ? 0.0f : value; }
  bool detectCollisions() const noexcept { return detectCollisions_; }
  void setDetectCollisions(bool value) noexcept { detectCollisions_ = value; }

  bool isGrounded() const noexcept { return (static_cast<int>(flags_) & static_cast<int>(CollisionFlags::Below)) != 0; }
  CollisionFlags collisionFlags() const noexcept { return flags_; }
  // The speed of the last move (its distance over the frame's delta time).
  const Vector3& velocity() const noexcept { return velocity_; }

  // Moves by `motion` (world units), sliding along surfaces; returns the flags of the move.
  CollisionFlags Move(const Vector3& motion);
  // Moves at `speed` (units a second, y ignored) over this frame with gravity falling
  // along; returns whether it is grounded afterwards.
  bool SimpleMove(const Vector3& speed);

  physics_detail::LocalShape DescribeShape() const override;
  bool MovesItself() const override { return true; }

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  float height_ = 2.0f;
  float radius_ = 0.5f;
  Vector3 center_;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  bool detectCollisions_ = true;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
  float fallSpeed_ = 0.0f;  // SimpleMove's gravity
};

}  // namespace engine
