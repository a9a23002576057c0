#pragma once
// engine::GameObject: a scene object with a name, tag, layer, activity and an ordered
// list of components, the first of which is always its own Transform.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class Transform;

class GameObject final : public Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  using ComponentMatch = std::function<bool(const Component&)>;

  GameObject(Key, std::string name);
  ~GameObject() override;

  // A new root object in the active scene, active, with its Transform.
  static Ref<GameObject> Create(std::string name = "New Game Object");

  Ref<Transform> transform() const;
  // The transform without checks.
  Transform* transformPtr() const noexcept { return transform_; }

  bool activeSelf() const noexcept { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  // Activation wakes components that never woke (Awake), then OnEnable for enabled
  // ones, object by object from this one down through the children that become active;
  // deactivation delivers OnDisable the same way and stops the objects' coroutines.
  void SetActive(bool value);

  const std::string& tag() const noexcept { return tag_; }
  // Throws UnityException "Tag: X is not defined." for a tag the TagManager lacks.
  void setTag(std::string_view tag);
  // An undefined tag logs the same error and gives false.
  bool CompareTag(std::string_view tag) const;
  int layer() const noexcept { return layer_; }
  // Outside 0..31: an error is logged and the layer stays.
  void setLayer(int layer);
  Scene scene() const { return Scene(sceneHandle_); }

  // Adds a new T: it wakes inside this call (Awake, then OnEnable when enabled) when the
  // object is active in the hierarchy. A Transform cannot be added (logged; unset).
  template <class T>
  Ref<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    auto component = std::make_shared<T>();
    component->SetCloner(Object::template ClonerFor<T>());
    if (!Attach(component)) return {};
    return Ref<T>(std::move(component));
  }
  // Attaches a component made elsewhere (the type service, a scene loader), unattached
  // and not yet registered. Unset when refused.
  Ref<Component> AddComponent(std::shared_ptr<Component> component);

  // First component that is a T (subclasses included), in component order.
  template <class T>
  Ref<T> GetComponent() const {
    return Cast<T>(GetComponent(&IsA<T>));
  }
  // Every component that is a T, disabled ones included.
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    return CastAll<T>(GetComponents(&IsA<T>));
  }
  // Depth first through this object and its children; inactive objects only with
  // includeInactive.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return Cast<T>(GetComponentInChildren(&IsA<T>, includeInactive));
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    return CastAll<T>(GetComponentsInChildren(&IsA<T>, includeInactive));
  }
  // This object, then its parents; active objects only.
  template <class T>
  Ref<T> GetComponentInParent() const {
    return Cast<T>(GetComponentInParent(&IsA<T>));
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
    return CastAll<T>(GetComponentsInParent(&IsA<T>, includeInactive));
  }

  // The same searches with any test (the type service matches by run-time type).
  Ref<Component> GetComponent(const ComponentMatch& match) const;
  std::vector<Ref<Component>> GetComponents(const ComponentMatch& match) const;
  Ref<Component> GetComponentInChildren(const ComponentMatch& match, bool includeInactive = false) const;
  std::vector<Ref<Component>> GetComponentsInChildren(const ComponentMatch& match,
                                                      bool includeInactive = false) const;
  Ref<Component> GetComponentInParent(const ComponentMatch& match) const;
  std::vector<Ref<Component>> GetComponentsInParent(const ComponentMatch& match, bool includeInactive = false) const;

  std::size_t componentCount() const noexcept { return components_.size(); }
  Ref<Component> GetComponentAtIndex(std::size_t index) const;
  // Index of the component in this object's list, -1 when it is not there.
  int GetComponentIndex(const Component* component) const;

  // The first active object of that name. A name with '/' is a path: "a/b" finds a
  // child b of an object a, "/a/b" requires a to be a root object.
  static Ref<GameObject> Find(std::string_view name);
  // The first active object with the tag; throws UnityException for an undefined tag.
  static Ref<GameObject> FindWithTag(std::string_view tag);
  static Ref<GameObject> FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);
  // Visits what FindGameObjectsWithTag returns, in the same order, without building a
  // list (the tag index holds only objects carrying the tag); the visitor returns false
  // to stop. Throws UnityException for an undefined tag. Objects destroyed during the
  // visit are skipped; a retag during it may skip or repeat an object.
  template <class F>
  static void ForEachWithTag(std::string_view tag, F&& visit);

  // ---- engine internals ----
  // Recomputes activeInHierarchy below a changed parent link and delivers the messages.
  void RefreshHierarchyActivity();
  // Moves this object and its children to a scene (no messages).
  void SetSceneRecursive(int sceneHandle);
  // Copies this object with its components and children (see Object::Instantiate).
  // With `position` / `rotation` the copy's root takes them as its world pose before it
  // wakes.
  static Ref<GameObject> CloneHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays,
                                        ObjectRemap& remap, const Vector3* position = nullptr,
                                        const Quaternion* rotation = nullptr);
  // An object made for a scene or prefab builder: no scene membership change messages.
  static Ref<GameObject> CreateInScene(std::string name, int sceneHandle);
  // Makes this object and its children an asset (a prefab): in no scene, never active
  // in the hierarchy (its components get no messages; live ones get OnDisable), not
  // found by searches. Copies made by Instantiate are ordinary scene objects.
  void MarkAsAssetHierarchy();

 protected:
  void DestroyObject() override;
  void ReleaseForReset() override;
  bool IsFindable() const override { return !isAsset() && activeInHierarchy_; }
  void OnRegistered() override;
  void OnUnregistered() override;

 private:
  friend class Transform;
  friend class Component;

  template <class T>
  static bool IsA(const Component& c) {
    // Every component is a Component (and the optimiser warns of the null test then).
    if constexpr (std::is_base_of_v<T, Component>) return true;
    else return dynamic_cast<const T*>(&c) != nullptr;
  }
  template <class T>
  static Ref<T> Cast(const Ref<Component>& c) {
    return c.isSet() ? Ref<T>(std::static_pointer_cast<T>(c.shared())) : Ref<T>();
  }
  template <class T>
  static std::vector<Ref<T>> CastAll(const std::vector<Ref<Component>>& in) {
    std::vector<Ref<T>> out;
    out.reserve(in.size());
    for (const auto& c : in) out.push_back(Cast<T>(c));
    return out;
  }

  static void ThrowIfUndefinedTag(std::string_view tag);
  bool Attach(const std::shared_ptr<Component>& component, bool wake = true);
  static void RefreshComponents(GameObject& go);
  void CollectHierarchy(std::vector<std::shared_ptr<GameObject>>& out) const;
  static Ref<GameObject> MakeObject(std::string name, int sceneHandle);

  std::vector<std::shared_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneHandle_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

template <class F>
void GameObject::ForEachWithTag(std::string_view tag, F&& visit) {
  ThrowIfUndefinedTag(tag);
  const SeqBucket* bucket = ObjectIndex::Tagged(tag);
  if (!bucket) return;
  ObjectIndex::VisitGuard guard;
  const std::size_t end = bucket->entries().size();
  for (std::size_t i = 0; i < end && i < bucket->entries().size(); ++i) {
    auto* go = static_cast<GameObject*>(bucket->entries()[i].object);
    if (!go || go->isDestroyed() || !go->IsFindable() || go->tag_ != tag) continue;
    if (!visit(*go)) return;
  }
}

// ---- Component's searches, through its game object ----

template <class T>
Ref<T> Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : Ref<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
  return owner_ ? owner_->GetComponents<T>() : std::vector<Ref<T>>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : Ref<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<Ref<T>>();
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
  return owner_ ? owner_->GetComponentInParent<T>() : Ref<T>();
}

}  // namespace engine
