#pragma once
// Handlers of components: the transform and the box, sphere and capsule colliders. Their
// data is a field count byte and then the fields in a fixed order; a reader reads the
// fields the count names and leaves the others on the target as they were. Reading
// without a target makes a new scene object holding the component.

#include <string_view>

#include "engine/scene/GameObject.h"
#include "savekit/SK7Type.h"

namespace ludomat::savekit {

// The name of the objects the kit makes to hold a component read without a target.
inline constexpr std::string_view kNewObjectName = "SK7Object";

// A component of type T on a new game object (for the transform, the object's own).
template <class T>
engine::Ref<T> SK7NewObjectComponent() {
  const auto object = engine::GameObject::Create(std::string(kNewObjectName));
  if constexpr (std::is_same_v<T, engine::Transform>) {
    return object->transform();
  } else {
    if (auto existing = object->GetComponent<T>()) return existing;
    return object->template AddComponent<T>();
  }
}

// Local position, local rotation, local scale, the game object's tag.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7TransformType)
// Centre, size, trigger flag.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7BoxColliderType)
// Centre, radius, trigger flag.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7SphereColliderType)
// Centre, radius, height, direction axis, trigger flag.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7CapsuleColliderType)

}  // namespace ludomat::savekit

namespace ludomat::savekit {

// Field count 6 and five fields: the image as PNG (int32 length and the bytes), filter
// mode, anisotropic level, wrap mode, mip-map bias.
LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(SK7Texture2DType)

}  // namespace ludomat::savekit
