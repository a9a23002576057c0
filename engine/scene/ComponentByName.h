#pragma once
// engine::ComponentByName: GameObject.AddComponent with a type given by name or as a
// registered type, as scripts and scene data call it. The type must be a registered,
// concrete component class with a factory, and not the transform (which every object
// has once). A refused add logs an engine error saying why and gives none:
//   "AddComponent asking for an empty type name."
//   "AddComponent asking for \"X\" which is not a known type."
//   "AddComponent asking for \"X\" which is an abstract type."
//   "AddComponent asking for \"X\" which is not a Component."

#include <string_view>

#include "engine/scene/Ref.h"

namespace engine::rt {
class Type;
}

namespace engine {

class Component;
class GameObject;

class ComponentByName {
 public:
  // The name is a registered full name ("UnityEngine.Rigidbody") or a plain one.
  static Ref<Component> AddComponent(GameObject& target, std::string_view typeName);
  // Null type: the "not a known type" error with the name given.
  static Ref<Component> AddComponent(GameObject& target, const rt::Type* type, std::string_view typeName);
};

}  // namespace engine
