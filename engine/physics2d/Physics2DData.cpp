// Out-of-line members of the 2D physics data classes.

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const { return {}; }

Ref<Rigidbody2D> Joint2D::attachedRigidbody() const { return {}; }
Vector2 Joint2D::GetReactionForce(float /*timeStep*/) const { return {}; }
float Joint2D::GetReactionTorque(float /*timeStep*/) const { return 0.0f; }

Ref<GameObject> Collision2D::gameObject() const {
  return collider_.exists() ? collider_->gameObject() : Ref<GameObject>();
}

Ref<Transform> Collision2D::transform() const {
  return collider_.exists() ? collider_->transform() : Ref<Transform>();
}

ContactPoint2D Collision2D::GetContact(int index) const {
  if (index < 0 || index >= contactCount())
    throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return contacts_[static_cast<std::size_t>(index)];
}

Ref<Rigidbody2D> RaycastHit2D::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody2D>();
}

Ref<Rigidbody2D> Collision2D::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody2D>();
}

Ref<Rigidbody2D> Collision2D::otherRigidbody() const {
  return otherCollider_.exists() ? otherCollider_->attachedRigidbody() : Ref<Rigidbody2D>();
}

Ref<Rigidbody2D> ContactPoint2D::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody2D>();
}

Ref<Rigidbody2D> ContactPoint2D::otherRigidbody() const {
  return otherCollider_.exists() ? otherCollider_->attachedRigidbody() : Ref<Rigidbody2D>();
}

Ref<Transform> RaycastHit2D::transform() const {
  return collider_.exists() ? collider_->transform() : Ref<Transform>();
}

}  // namespace engine
