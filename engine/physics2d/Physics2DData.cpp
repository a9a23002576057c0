// Out-of-line members of the 2D physics data classes.

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/ContactPoint2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// An empty collider reference gives an empty body, so the rigidbody accessors below can be called
// on a hit that found nothing.
Ref<Rigidbody2D> BodyOf(const Ref<Collider2D>& collider) {
  return collider.exists() ? collider->attachedRigidbody() : Ref<Rigidbody2D>();
}

// The body's transform when the collider has a body, else the collider's own.
Ref<Transform> TransformOf(const Ref<Collider2D>& collider) {
  if (!collider.exists()) return {};
  const Ref<Rigidbody2D> body = collider->attachedRigidbody();
  return body.exists() ? body->transform() : collider->transform();
}

}  // namespace

// Follows TransformOf, so for a collider on a child of a rigid body this is the body's object, not
// the child.
Ref<GameObject> Collision2D::gameObject() const {
  const Ref<Transform> t = TransformOf(collider_);
  return t.exists() ? t->gameObject() : Ref<GameObject>();
}

Ref<Transform> Collision2D::transform() const { return TransformOf(collider_); }

ContactPoint2D Collision2D::GetContact(int index) const {
  // The negative test must come before the cast below, which would turn -1 into a huge index. With
  // 2 contacts, 0 and 1 pass while -1 and 2 throw.
  if (index < 0 || index >= contactCount())
    throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return contacts_[static_cast<std::size_t>(index)];
}

// Worked out from the collider on each call rather than stored in the hit, so it gives the body
// the collider has at that moment.
Ref<Rigidbody2D> RaycastHit2D::rigidbody() const { return BodyOf(collider_); }
Ref<Transform> RaycastHit2D::transform() const { return TransformOf(collider_); }

Ref<Rigidbody2D> Collision2D::rigidbody() const { return BodyOf(collider_); }
Ref<Rigidbody2D> Collision2D::otherRigidbody() const { return BodyOf(otherCollider_); }
Ref<Rigidbody2D> ContactPoint2D::rigidbody() const { return BodyOf(collider_); }
Ref<Rigidbody2D> ContactPoint2D::otherRigidbody() const { return BodyOf(otherCollider_); }

}  // namespace engine
