// Object::Instantiate: copies of objects, game objects with their whole hierarchy.

#include "engine/player/Debug.h"
#include "engine/scene/ClassName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Borrowed pointers only: position and rotation point at the caller's arguments, so a Placement
// must not outlive the Instantiate call that filled it. Null position and rotation mean that no
// pose was asked for.
struct Placement {
  Transform* parent = nullptr;
  bool worldSpace = false;
  const Vector3* position = nullptr;
  const Quaternion* rotation = nullptr;
};

}  // namespace

static Ref<Object> InstantiateWith(const Ref<Object>& original, const Placement& place);

Ref<Object> Object::Instantiate(const Ref<Object>& original) { return InstantiateWith(original, {}); }

Ref<Object> Object::Instantiate(const Ref<Object>& original, const Ref<Transform>& parent,
                                bool instantiateInWorldSpace) {
  Placement place;
  place.parent = parent.isSet() ? parent.get() : nullptr;
  place.worldSpace = instantiateInWorldSpace;
  return InstantiateWith(original, place);
}

Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation) {
  Placement place;
  place.position = &position;
  place.rotation = &rotation;
  return InstantiateWith(original, place);
}

Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation,
                                const Ref<Transform>& parent) {
  Placement place;
  place.parent = parent.isSet() ? parent.get() : nullptr;
  // The pose given here is a world pose even under a parent: with the parent at x = 10 and
  // position x = 12, the copy ends up at world x = 12, not 22.
  place.worldSpace = true;
  place.position = &position;
  place.rotation = &rotation;
  return InstantiateWith(original, place);
}

// The copy of a game object or of a component's whole game object.
static Ref<Object> InstantiateHierarchy(const GameObject& source, const Object& asked, const Placement& place) {
  // CloneHierarchy fills this map from originals to their copies. When a component was asked for,
  // the lookup below turns it into its counterpart in the new hierarchy, so the caller gets the
  // same kind of object it passed in.
  ObjectRemap remap;
  Ref<GameObject> copy =
      GameObject::CloneHierarchy(source, place.parent, place.worldSpace, remap, place.position, place.rotation);
  if (&asked == &source) return copy;
  return remap.Find(&asked);
}

static Ref<Object> InstantiateWith(const Ref<Object>& original, const Placement& place) {
  const Object& o = *original;  // throws for a missing original
  if (const auto* go = dynamic_cast<const GameObject*>(&o)) return InstantiateHierarchy(*go, o, place);
  if (const auto* c = dynamic_cast<const Component*>(&o)) {
    // A component is copied through its game object, so an unattached one gives an unset
    // reference, without a log.
    if (!c->owner()) return {};
    return InstantiateHierarchy(*c->owner(), o, place);
  }
  // Parent and pose are dropped here, since a plain object has no transform.
  return Object::CopyPlainObject(o);
}

Ref<Object> Object::CopyPlainObject(const Object& original) {
  std::shared_ptr<Object> copy = original.CloneInstance();
  if (!copy) {
    Debug::LogError("Instantiate: an object of type '" + ClassNameOf(typeid(original)) + "' cannot be copied.");
    return {};
  }
  // The suffix is added on each copy: "Rock" gives "Rock(Clone)", and a copy of that gives
  // "Rock(Clone)(Clone)".
  copy->setName(original.name() + "(Clone)");
  ObjectRegistry::Add(copy);
  // Runs last, so the hook sees an object that is already named and registered.
  copy->EngineCreated();
  return Ref<Object>(copy);
}

}  // namespace engine
