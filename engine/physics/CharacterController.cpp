/*
 * Moves a capsule by sweeping it through the scene and sliding it along what it meets. Move
 * handles the horizontal part, a possible step climb and the vertical part in that order,
 * collecting an offset, contact flags and hit records. Only then does it write the transform,
 * velocity_ and flags_, and send the hit messages. SimpleMove adds gravity on top, keeping
 * fallSpeed_ from call to call.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/player/ObjectMessages.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Bounds the work in tight corners: motion still left after the fifth sweep is dropped.
constexpr int kMaxSweeps = 5;
constexpr float kDeg2Rad = 0.017453292f;

int Flag(CollisionFlags f) { return static_cast<int>(f); }

}  // namespace

void CharacterController::setHeight(float value) {
  height_ = value < 0.0f ? 0.0f : value;
  ShapeChanged();
}

void CharacterController::setRadius(float value) {
  radius_ = value < 0.0f ? 0.0f : value;
  ShapeChanged();
}

void CharacterController::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

physics_detail::LocalShape CharacterController::DescribeShape() const {
  physics_detail::LocalShape s{physics_detail::ShapeKind::Capsule, center_, Vector3()};
  s.radius = radius_;
  s.height = height_;
  // Axis 1 is y, matching the upright capsule that Move sweeps.
  s.direction = 1;
  return s;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  GameObject* go = owner();
  if (go == nullptr || !isLive() || !enabled()) return CollisionFlags::None;
  Transform& t = *go->transformPtr();
  const float dt = Time::deltaTime();
  // The finite test is needed separately, since a NaN length fails the "less than" comparison. The
  // flags of the previous move stay in force, so a tiny move does not lose ground contact.
  if (motion.magnitude() < minMoveDistance_ || !std::isfinite(motion.sqrMagnitude())) {
    velocity_ = Vector3();
    return flags_;
  }
  PhysicsWorld& world = PhysicsWorld::ForScene(go->scene().handle());
  const Vector3 scale = t.lossyScale();
  const float radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
  // Distance from the centre to each cap's centre. Height 2 and radius 0.5 at scale 1 give 0.5; a
  // height below twice the radius gives 0, a sphere.
  const float half = std::max(0.0f, height_ * std::fabs(scale.y) * 0.5f - radius);
  const Vector3 start = t.position();
  const Vector3 centre = t.TransformPoint(center_);
  // Comparing a normal's y with this cosine avoids computing angles: a limit of 45 degrees accepts
  // y from about 0.707 as ground.
  const float cosSlope = std::cos(slopeLimit_ * kDeg2Rad);

  int flags = 0;
  Vector3 offset;
  float travelled = 0.0f;
  std::vector<std::shared_ptr<ControllerColliderHit>> hits;
  // One sliding pass: sweeps along what is left of `part`, each ending at the skin of what
  // it met and turning the rest along that surface.
  auto slide = [&](Vector3 remaining) {
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      const float length = remaining.magnitude();
      if (length <= 1e-6f) return;
      const Vector3 dir = remaining / length;
      RaycastHit hit;
      const Vector3 c = centre + offset;
      if (!detectCollisions_ ||
          !world.SweepCapsule(this, go->layer(), c - Vector3::up() * half, c + Vector3::up() * half, radius, dir,
                              length + skinWidth_, hit)) {
        offset += remaining;
        travelled += length;
        return;
      }
      // The sweep looks one skin width further than the motion, and the same width is held back
      // here. With length 1, skin 0.1 and a hit at 0.5, the capsule advances 0.4 and 0.6 is left
      // to slide.
      const float advance = std::max(0.0f, hit.distance() - skinWidth_);
      offset += dir * advance;
      travelled += advance;
      const Vector3 n = hit.normal();
      if (n.y >= cosSlope - 1e-4f)
        flags |= Flag(CollisionFlags::Below);
      else if (n.y <= -0.7f)
        flags |= Flag(CollisionFlags::Above);
      else
        flags |= Flag(CollisionFlags::Sides);
      auto record = std::make_shared<ControllerColliderHit>();
      record->setController(RefTo<Collider>(this));
      record->setCollider(hit.collider());
      record->setPoint(hit.point());
      record->setNormal(n);
      record->setMoveDirection(dir);
      record->setMoveLength(travelled);
      hits.push_back(std::move(record));
      remaining = dir * (length - advance);
      // Removes the part that points into the surface. Head-on motion leaves nothing and ends the
      // pass; a slanted hit keeps the part along the surface.
      remaining -= n * Vector3::Dot(remaining, n);
    }
  };
  // The move along the ground first, then up or down, so that a small fall each frame
  // finds the ground below however fast the controller walks.
  const Vector3 across(motion.x, 0.0f, motion.z);
  const Vector3 before = offset;
  slide(across);
  // A side blocked by something no higher than the step offset is climbed: lifted by the
  // offset, moved across, set down again; when the lifted move is blocked too, the
  // blocked move stands.
  if ((flags & Flag(CollisionFlags::Sides)) != 0 && stepOffset_ > 0.0f && motion.y <= 0.0f) {
    const Vector3 blockedOffset = offset;
    const int blockedFlags = flags;
    const std::size_t blockedHits = hits.size();
    const float blockedTravel = travelled;
    // The climb starts from where the blocked pass began, with clear flags, so that a Sides flag
    // afterwards comes from the climb itself.
    offset = before;
    flags = 0;
    slide(Vector3::up() * stepOffset_);
    slide(across);
    if ((flags & Flag(CollisionFlags::Sides)) == 0) {
      // Goes down by the height really gained: if a ceiling stops a 0.3 lift at 0.2, it descends
      // 0.2.
      slide(Vector3::down() * (offset.y - before.y));
    } else {
      offset = blockedOffset;
      flags = blockedFlags;
      hits.resize(blockedHits);
      travelled = blockedTravel;
    }
  }
  slide(Vector3(0.0f, motion.y, 0.0f));
  // The sweeps worked from the starting centre plus offset, so the transform is written once,
  // before the messages go out.
  t.setPosition(start + offset);
  velocity_ = dt > 0.0f ? offset / dt : Vector3();
  flags_ = static_cast<CollisionFlags>(flags);
  for (const auto& h : hits) {
    // A receiver may deactivate the object; the remaining hits are then not delivered.
    if (!go->activeInHierarchy()) break;
    ObjectMessages::SendToAll(*go, [&](MonoBehaviour& b) { b.OnControllerColliderHit(h); });
  }
  return flags_;
}

// The y of speed is ignored. Gravity is added even on the ground, so the controller keeps pressing
// down: with gravity -10 and dt 0.02, fallSpeed_ goes from 0 to -0.2 and the move's y is -0.004.
bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_;
  fallSpeed_ += Physics::gravity().y * dt;
  Move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
  if (isGrounded()) fallSpeed_ = 0.0f;
  return isGrounded();
}

}  // namespace engine
