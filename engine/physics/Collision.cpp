/*
 * Works out the other party of a contact from the stored collider each time it is asked, so the
 * answer follows the hierarchy as it is at the call. Collision prefers the object of the attached
 * body, while ControllerColliderHit gives the collider's own object even when a body exists.
 * Without a collider both return empty references.
 */
#include "engine/physics/Collision.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// The other body's object and transform when it has a body, else the collider's.
Ref<GameObject> Collision::gameObject() const {
  if (!collider_.exists()) return {};
  // A collider on a child whose parent carries the live body reports the parent here.
  const Ref<Rigidbody> body = collider_->attachedRigidbody();
  return body.exists() ? body->gameObject() : collider_->gameObject();
}

Ref<Transform> Collision::transform() const {
  if (!collider_.exists()) return {};
  const Ref<Rigidbody> body = collider_->attachedRigidbody();
  return body.exists() ? body->transform() : collider_->transform();
}

Ref<Rigidbody> Collision::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody>();
}

ContactPoint Collision::GetContact(int index) const {
  // The negative test has to precede the cast to size_t below; with no contacts, even index 0
  // throws.
  if (index < 0 || index >= contactCount())
    throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return contacts_[static_cast<std::size_t>(index)];
}

int Collision::GetContacts(std::vector<ContactPoint>& out) const {
  out = contacts_;
  return contactCount();
}

Ref<Rigidbody> ControllerColliderHit::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody>();
}

Ref<GameObject> ControllerColliderHit::gameObject() const {
  return collider_.exists() ? collider_->gameObject() : Ref<GameObject>();
}

Ref<Transform> ControllerColliderHit::transform() const {
  return collider_.exists() ? collider_->transform() : Ref<Transform>();
}

}  // namespace engine
