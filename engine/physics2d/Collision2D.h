#pragma once
// engine::Collision2D: what a 2D collision message tells the receiving object. Plain
// data: the 2D physics step (or a test) fills it in.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/physics2d/ContactPoint2D.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

class Collision2D : public rt::Object {
 public:
  Collision2D() = default;

  // The other collider and body (its attached one), and the receiving object's own ones.
  const Ref<Collider2D>& collider() const noexcept { return collider_; }
  const Ref<Collider2D>& otherCollider() const noexcept { return otherCollider_; }
  Ref<Rigidbody2D> rigidbody() const;
  Ref<Rigidbody2D> otherRigidbody() const;
  // The other object: its body's when it has one, else its collider's.
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  Vector2 relativeVelocity() const noexcept { return relativeVelocity_; }
  bool enabled() const noexcept { return enabled_; }
  const std::vector<ContactPoint2D>& contacts() const noexcept { return contacts_; }
  int contactCount() const noexcept { return static_cast<int>(contacts_.size()); }
  // Throws IndexOutOfRangeException outside 0..contactCount-1.
  ContactPoint2D GetContact(int index) const;

  // ---- filled by the 2D physics step and tests ----
  void setCollider(const Ref<Collider2D>& c) { collider_ = c; }
  void setOtherCollider(const Ref<Collider2D>& c) { otherCollider_ = c; }
  void setRelativeVelocity(const Vector2& v) noexcept { relativeVelocity_ = v; }
  void setEnabled(bool v) noexcept { enabled_ = v; }
  void setContacts(std::vector<ContactPoint2D> contacts) { contacts_ = std::move(contacts); }
  void AddContact(const ContactPoint2D& contact) { contacts_.push_back(contact); }
  // The contact list, moved out (the physics step refills it, keeping its storage).
  std::vector<ContactPoint2D> TakeContacts() { return std::move(contacts_); }

 private:
  friend void rt::RegisterEnginePhysics2DTypes(rt::TypeRegistry&);

  Ref<Collider2D> collider_;
  Ref<Collider2D> otherCollider_;
  Vector2 relativeVelocity_;
  bool enabled_ = true;
  std::vector<ContactPoint2D> contacts_;
};

}  // namespace engine
