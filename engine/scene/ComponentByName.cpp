/*
 * Resolves a type name, checks that the type can serve as a component, creates an instance and
 * hands it to the game object. The overload taking a name only does the lookup and leaves the
 * checks to the one taking a type, so both refuse in the same words.
 */
#include "engine/scene/ComponentByName.h"

#include <memory>
#include <string>

#include "engine/player/Debug.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
Ref<Component> Refuse(std::string_view typeName, std::string_view why) {
  Debug::LogError("AddComponent asking for \"" + std::string(typeName) + "\" which " + std::string(why) + ".");
  return {};
}
}  // namespace

Ref<Component> ComponentByName::AddComponent(GameObject& target, std::string_view typeName) {
  // The core and entry modules first, then each installed module in order.
  const rt::TypeRegistry& registry = rt::TypeRegistry::Instance();
  const rt::Type* type = typeName.empty() ? nullptr : registry.GetType(typeName);
  // Asks again as "Name, Module" for each module until one matches. If the name already has a
  // module part, the appended one is not of the form Key=Value, and GetType refuses it.
  for (std::size_t i = 0; type == nullptr && !typeName.empty() && i < registry.Modules().size(); ++i)
    type = registry.GetType(std::string(typeName) + ", " + registry.Modules()[i]->Name());
  return AddComponent(target, type, typeName);
}

Ref<Component> ComponentByName::AddComponent(GameObject& target, const rt::Type* type, std::string_view typeName) {
  if (type == nullptr && typeName.empty()) {
    Debug::LogError("AddComponent asking for an empty type name.");
    return {};
  }
  if (type == nullptr) return Refuse(typeName, "is not a known type");
  const std::string& name = type->FullName();
  const rt::Type* componentType = rt::TypeRegistry::Instance().FindByCppType(typeid(Component));
  if (componentType == nullptr || !componentType->IsAssignableFrom(*type)) return Refuse(name, "is not a Component");
  const rt::Type* transformType = rt::TypeRegistry::Instance().FindByCppType(typeid(Transform));
  // Tested ahead of the factory check, so a transform is refused for this reason and not as an
  // abstract type.
  if (transformType != nullptr && transformType->IsAssignableFrom(*type))
    return Refuse(name, "is the transform, which every object has once");
  if (type->IsAbstract() || !type->HasDefaultConstructor()) return Refuse(name, "is an abstract type");
  rt::Box made = type->CreateInstance();
  // An empty box and an object of another class both end as a null pointer, refused below.
  auto component = made.IsNone() ? nullptr : std::dynamic_pointer_cast<Component>(made.AsObject());
  if (!component) return Refuse(name, "is not a Component");
  // Attach can still refuse here, for instance while the target is being destroyed, so the result
  // may be unset.
  return target.AddComponent(std::move(component));
}

}  // namespace engine
