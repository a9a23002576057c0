#pragma once
// engine::Collision: what a collision message tells the receiving object about the
// other one. Plain data: the physics step (or a test) fills it in.

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/ContactPoint.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision : public rt::Object {
 public:
  Collision() = default;

  // The other collider, its rigid body (the collider's attached body; none for a static
  // collider) and their object: the body's when there is one, else the collider's.
  const Ref<Collider>& collider() const noexcept { return collider_; }
  Ref<Rigidbody> rigidbody() const;
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  // Velocity of the other object relative to this one.
  const Vector3& relativeVelocity() const noexcept { return relativeVelocity_; }
  // Total impulse that resolved the contact.
  const Vector3& impulse() const noexcept { return impulse_; }
  const std::vector<ContactPoint>& contacts() const noexcept { return contacts_; }
  int contactCount() const noexcept { return static_cast<int>(contacts_.size()); }
  // Throws IndexOutOfRangeException outside 0..contactCount-1.
  ContactPoint GetContact(int index) const;
  // Replaces the contents of `out` with the contacts; returns their number.
  int GetContacts(std::vector<ContactPoint>& out) const;

  // ---- filled by the physics step and tests ----
  void setCollider(const Ref<Collider>& c) { collider_ = c; }
  void setRelativeVelocity(const Vector3& v) noexcept { relativeVelocity_ = v; }
  void setImpulse(const Vector3& v) noexcept { impulse_ = v; }
  void setContacts(std::vector<ContactPoint> contacts) { contacts_ = std::move(contacts); }
  void AddContact(const ContactPoint& contact) { contacts_.push_back(contact); }

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  Ref<Collider> collider_;
  Vector3 relativeVelocity_;
  Vector3 impulse_;
  std::vector<ContactPoint> contacts_;
};

}  // namespace engine
