#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace engine {

Ref<Transform> RaycastHit::transform() const {
  // A rigid body's transform takes precedence once bodies exist.
  return collider_.exists() ? collider_->transform() : Ref<Transform>();
}

Ref<Rigidbody> RaycastHit::rigidbody() const {
  return collider_.exists() ? collider_->attachedRigidbody() : Ref<Rigidbody>();
}

}  // namespace engine
