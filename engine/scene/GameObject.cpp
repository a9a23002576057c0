/*
 * Creates game objects and attaches, searches, switches, destroys and copies what hangs on them.
 * The hierarchy lives in the transforms, so walks go from an object to its transform, over the
 * children and back through owner(). Activity changes, destruction and copying first gather the
 * objects in a parent-first list of shared pointers, then set flags, and only then send messages,
 * because a message may change the tree. The transform is put at index 0 of components_ on
 * creation, and Attach accepts no second one.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/player/Debug.h"
#include "engine/scene/ClassName.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/UnityException.h"

namespace engine {
namespace {

// The object must already be owned by a shared pointer; otherwise shared_from_this throws.
std::shared_ptr<GameObject> Shared(GameObject* go) {
  return std::static_pointer_cast<GameObject>(go->shared_from_this());
}

// Objects below `go` (itself included) whose activeInHierarchy changes when the parent's
// activity is `parentActive`, parent first. Children whose activity does not change
// shield their own children.
void CollectActivityChanges(GameObject* go, bool parentActive, std::vector<std::shared_ptr<GameObject>>& out) {
  // An asset counts as inactive whatever its own flag says. activeInHierarchy still holds the old
  // value here: when a parent is switched off, a child with activeSelf false was inactive already,
  // so the walk stops there.
  const bool now = go->activeSelf() && parentActive && !go->isAsset();
  if (now == go->activeInHierarchy()) return;
  out.push_back(Shared(go));
  Transform* t = go->transformPtr();
  if (!t) return;
  for (Transform* child : t->children())
    if (child->owner()) CollectActivityChanges(child->owner(), now, out);
}

// A root counts as having an active parent, and so does an object whose parent transform has no
// owner.
bool ParentActive(const GameObject& go) {
  Transform* t = go.transformPtr();
  Transform* parent = t ? t->parentPtr() : nullptr;
  return !parent || !parent->owner() || parent->owner()->activeInHierarchy();
}

}  // namespace

void GameObject::RefreshComponents(GameObject& go) {
  // A message may add or remove components: work on a snapshot and skip the removed.
  const std::vector<std::shared_ptr<Component>> snapshot = go.components_;
  // The owner test leaves out components removed by an earlier message; the snapshot's shared
  // pointers keep them valid long enough to ask.
  for (auto& c : snapshot)
    if (c->owner_ == &go) c->RefreshState();
}

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

Ref<GameObject> GameObject::MakeObject(std::string name, int sceneHandle) {
  auto go = std::make_shared<GameObject>(Key{}, std::move(name));
  go->sceneHandle_ = sceneHandle;
  auto transform = Transform::Make();
  transform->owner_ = go.get();
  // Marked awake and live by hand, because the transform does not pass through Attach or
  // RefreshState here and gets no wake hooks.
  transform->awoken_ = true;
  transform->live_ = true;
  go->components_.push_back(transform);
  // A plain pointer; components_ is what owns the transform, so the two have to be cleared
  // together.
  go->transform_ = transform.get();
  // Registered after the two are linked, so a search does not meet an object that still lacks its
  // transform.
  ObjectRegistry::Add(go);
  ObjectRegistry::Add(transform);
  return Ref<GameObject>(go);
}

Ref<GameObject> GameObject::Create(std::string name) {
  return MakeObject(std::move(name), SceneManager::GetActiveScene().handle());
}

Ref<GameObject> GameObject::CreateInScene(std::string name, int sceneHandle) {
  return MakeObject(std::move(name), sceneHandle);
}

Ref<Transform> GameObject::transform() const { return RefTo(transform_); }

// The object's own flag changes even below an inactive parent. The refresh then finds no change in
// the hierarchy and sends nothing until the parent becomes active.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshHierarchyActivity();
}

void GameObject::RefreshHierarchyActivity() {
  if (isDestroyed()) return;
  std::vector<std::shared_ptr<GameObject>> changed;
  // Only objects whose activity differs are collected, which is why the flags can simply be
  // flipped below.
  CollectActivityChanges(this, ParentActive(*this), changed);
  // Flags first, so that every message sees the final activity of the whole subtree.
  for (auto& go : changed) go->activeInHierarchy_ = !go->activeInHierarchy_;
  // Messages to one object may destroy a later one in the list, hence the test. The shared
  // pointers keep such an object valid until the loop ends.
  for (auto& go : changed)
    if (!go->isDestroyed()) RefreshComponents(*go);
}

void GameObject::MarkAsAssetHierarchy() {
  std::vector<std::shared_ptr<GameObject>> nodes;
  CollectHierarchy(nodes);
  for (auto& go : nodes) {
    go->isAsset_ = true;
    go->sceneHandle_ = 0;
    for (auto& c : go->components_) c->isAsset_ = true;
  }
  // Needs the asset flags set above: assets count as inactive, so this turns off whatever was
  // active in the subtree and sends the usual messages.
  RefreshHierarchyActivity();
}

// Changes only the scene handle of the subtree; parents and activity stay as they are, and no
// message is sent.
void GameObject::SetSceneRecursive(int sceneHandle) {
  sceneHandle_ = sceneHandle;
  if (!transform_) return;
  for (Transform* child : transform_->children())
    if (child->owner()) child->owner()->SetSceneRecursive(sceneHandle);
}

void GameObject::ThrowIfUndefinedTag(std::string_view tag) {
  if (!TagManager::IsDefined(tag)) throw UnityException("Tag: " + std::string(tag) + " is not defined.");
}

void GameObject::setTag(std::string_view tag) {
  // Throws for an undefined tag before anything has changed.
  ThrowIfUndefinedTag(tag);
  if (tag_ == tag) return;
  // The index entry is filed under the tag, so it must be removed while tag_ still holds the old
  // value. An unregistered object has no entry yet; OnRegistered adds it under whatever tag it has
  // by then.
  if (isRegistered()) ObjectIndex::RemoveTagged(tag_, registrySeq());
  tag_ = std::string(tag);
  if (isRegistered()) ObjectIndex::AddTagged(tag_, *this, registrySeq());
}

void GameObject::OnRegistered() { ObjectIndex::AddTagged(tag_, *this, registrySeq()); }
void GameObject::OnUnregistered() { ObjectIndex::RemoveTagged(tag_, registrySeq()); }

// Unlike setTag, an undefined tag is logged here and answered with false instead of an exception.
bool GameObject::CompareTag(std::string_view tag) const {
  if (!TagManager::IsDefined(tag)) {
    Debug::LogError("Tag: " + std::string(tag) + " is not defined.");
    return false;
  }
  return tag_ == tag;
}

void GameObject::setLayer(int layer) {
  // Layers 0 and 31 are both accepted; -1 or 32 is logged and leaves the old layer in place.
  if (layer < 0 || layer > 31) {
    Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                    RefTo(this));
    return;
  }
  layer_ = layer;
}

// Checks everything before changing anything, so a refusal leaves both the object and the
// component as they were. A null component is refused without a log entry. With wake false the
// component is attached and registered, but RefreshState has to be called later for it to awake.
bool GameObject::Attach(const std::shared_ptr<Component>& component, bool wake) {
  if (!component) return false;
  if (dynamic_cast<Transform*>(component.get()) != nullptr) {
    Debug::LogError("Can't add component 'Transform' to " + name() +
                        " because such a component is already added to the game object!",
                    RefTo(this));
    return false;
  }
  // typeid needs the object and not the pointer to give the component's dynamic class.
  const Component& added = *component;
  // registered_ also catches a component that has no owner but is already known to the registry.
  if (component->owner_ != nullptr || component->isDestroyed() || component->registered_) {
    Debug::LogError("Can't add a component of type '" + ClassNameOf(typeid(added)) + "' to " + name() +
                        ": it is already attached or destroyed.",
                    RefTo(this));
    return false;
  }
  if (isDestroying() || isDestroyed()) {
    Debug::LogError("Can't add a component of type '" + ClassNameOf(typeid(added)) + "' to " + name() +
                        " while it is being destroyed.",
                    RefTo(this));
    return false;
  }
  // Owner, list entry and registration all come before RefreshState, which may wake the component
  // at once; its code can then already find its object and itself.
  component->owner_ = this;
  components_.push_back(component);
  ObjectRegistry::Add(component);
  if (wake) component->RefreshState();
  return true;
}

Ref<Component> GameObject::AddComponent(std::shared_ptr<Component> component) {
  if (!Attach(component)) return {};
  return Ref<Component>(std::move(component));
}

// Index 0 is the transform. An index past the end, or any index after destruction has emptied the
// list, gives an unset reference.
Ref<Component> GameObject::GetComponentAtIndex(std::size_t index) const {
  return index < components_.size() ? Ref<Component>(components_[index]) : Ref<Component>();
}

int GameObject::GetComponentIndex(const Component* component) const {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == component) return static_cast<int>(i);
  return -1;
}

// ---- searches ----

Ref<Component> GameObject::GetComponent(const ComponentMatch& match) const {
  // Goes in order of attachment, so the transform is tested first and, among equals, the component
  // added earliest wins.
  for (const auto& c : components_)
    if (match(*c)) return Ref<Component>(c);
  return {};
}

std::vector<Ref<Component>> GameObject::GetComponents(const ComponentMatch& match) const {
  std::vector<Ref<Component>> out;
  for (const auto& c : components_)
    if (match(*c)) out.emplace_back(c);
  return out;
}

// Adds this object and then its descendants depth first, inactive ones included. DestroyObject
// relies on parents standing before their children for the order of its messages.
void GameObject::CollectHierarchy(std::vector<std::shared_ptr<GameObject>>& out) const {
  out.push_back(std::static_pointer_cast<GameObject>(const_cast<GameObject*>(this)->shared_from_this()));
  if (!transform_) return;
  for (Transform* child : transform_->children())
    if (child->owner()) child->owner()->CollectHierarchy(out);
}

namespace {

// Serves two kinds of search. With all null it returns the first match and stops; with a list it
// appends each match and returns null, so the recursion runs through the whole subtree. An
// object's own components come before those of its children.
const Component* FindInChildren(const GameObject& go, const GameObject::ComponentMatch& match, bool includeInactive,
                                std::vector<Ref<Component>>* all) {
  // Ending the branch here misses no active object, as everything below an inactive object is
  // inactive too.
  if (!includeInactive && !go.activeInHierarchy()) return nullptr;
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    Ref<Component> c = go.GetComponentAtIndex(i);
    if (!match(*c.ptr())) continue;
    if (!all) return c.ptr();
    all->push_back(c);
  }
  if (Transform* t = go.transformPtr()) {
    for (Transform* child : t->children()) {
      if (!child->owner()) continue;
      if (const Component* found = FindInChildren(*child->owner(), match, includeInactive, all)) return found;
    }
  }
  return nullptr;
}

}  // namespace

Ref<Component> GameObject::GetComponentInChildren(const ComponentMatch& match, bool includeInactive) const {
  const Component* found = FindInChildren(*this, match, includeInactive, nullptr);
  return found ? RefTo(const_cast<Component*>(found)) : Ref<Component>();
}

std::vector<Ref<Component>> GameObject::GetComponentsInChildren(const ComponentMatch& match,
                                                                bool includeInactive) const {
  std::vector<Ref<Component>> out;
  FindInChildren(*this, match, includeInactive, &out);
  return out;
}

Ref<Component> GameObject::GetComponentInParent(const ComponentMatch& match) const {
  for (const GameObject* go = this; go != nullptr;) {
    // An inactive object is passed over and the climb goes on, since an ancestor above it may
    // still be active.
    if (go->activeInHierarchy()) {
      if (auto c = go->GetComponent(match); c.isSet()) return c;
    }
    Transform* parent = go->transform_ ? go->transform_->parentPtr() : nullptr;
    go = parent ? parent->owner() : nullptr;
  }
  return {};
}

std::vector<Ref<Component>> GameObject::GetComponentsInParent(const ComponentMatch& match,
                                                              bool includeInactive) const {
  std::vector<Ref<Component>> out;
  // Climbs from this object to the root, so its own matches stand before those of its ancestors,
  // nearest first.
  for (const GameObject* go = this; go != nullptr;) {
    if (includeInactive || go->activeInHierarchy()) {
      for (auto& c : go->GetComponents(match)) out.push_back(std::move(c));
    }
    Transform* parent = go->transform_ ? go->transform_->parentPtr() : nullptr;
    go = parent ? parent->owner() : nullptr;
  }
  return out;
}

Ref<GameObject> GameObject::Find(std::string_view name) {
  const bool rootOnly = !name.empty() && name.front() == '/';
  if (rootOnly) name.remove_prefix(1);
  const auto slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  // "/Root/Arm/Hand" gives rootOnly, first "Root" and rest "Arm/Hand"; a plain "Hand" has no slash
  // and leaves rest empty.
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
  Ref<GameObject> found;
  // The callback returns true to go on to the next object and false to stop with found set.
  ObjectRegistry::ForEach([&](Object& o) {
    auto* go = dynamic_cast<GameObject*>(&o);
    if (!go || go->isDestroyed() || go->isAsset() || go->name() != first) return true;
    if (rootOnly && go->transform_ && go->transform_->parentPtr()) return true;
    if (slash == std::string_view::npos) {
      if (!go->activeInHierarchy()) return true;
      found = RefTo(go);
      return false;
    }
    // The rest of the path is searched below this object. If that fails, the loop goes on, because
    // another object may bear the same first name. Only the target's activity is tested, not that
    // of the object where the path starts.
    Ref<Transform> t = go->transform_ ? go->transform_->Find(rest) : Ref<Transform>();
    if (t.exists() && t.ptr()->owner() && t.ptr()->owner()->activeInHierarchy()) {
      found = RefTo(t.ptr()->owner());
      return false;
    }
    return true;
  });
  return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view tag) {
  Ref<GameObject> found;
  // Returning false ends the walk at the first object with the tag.
  ForEachWithTag(tag, [&](GameObject& go) {
    found = RefTo(&go);
    return false;
  });
  return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<Ref<GameObject>> out;
  ForEachWithTag(tag, [&](GameObject& go) {
    out.push_back(RefTo(&go));
    return true;
  });
  return out;
}

// ---- destruction ----

void GameObject::DestroyObject() {
  std::vector<std::shared_ptr<GameObject>> nodes;
  CollectHierarchy(nodes);
  // The whole subtree is marked before the first message. RefreshState then treats its components
  // as inactive and disables the live ones, and Attach refuses new components from here on.
  for (auto& go : nodes) {
    go->setDestroying();
    for (auto& c : go->components_) c->setDestroying();
  }
  // OnDisable everywhere first (coroutines stop), then OnDestroy, parent first.
  for (auto& go : nodes) RefreshComponents(*go);
  for (auto& go : nodes) {
    // A hook may change the component list, so the loop runs over a copy. Components that never
    // woke get no OnDestroy.
    auto snapshot = go->components_;
    for (auto& c : snapshot)
      if (c->hasAwoken() && !c->isDestroyed()) c->EngineDestroy();
  }
  // Done while transform_ and its owner are still set; the loop below clears both.
  if (transform_) transform_->Unlink();
  for (auto& go : nodes) {
    for (auto& c : go->components_) {
      c->owner_ = nullptr;
      c->live_ = false;
      c->ReleaseForReset();
      c->MarkDestroyed();
    }
    // This may free the components, the transform among them, so transform_ is cleared right
    // after. The object itself is kept alive by nodes until the function returns.
    go->components_.clear();
    go->transform_ = nullptr;
    go->activeInHierarchy_ = false;
    go->MarkDestroyed();
  }
}

// Drops the components without disabling or destroying them through messages. transform_ goes too,
// as it would otherwise point to a component this object no longer owns.
void GameObject::ReleaseForReset() {
  components_.clear();
  transform_ = nullptr;
  activeInHierarchy_ = false;
}

// ---- copies ----

namespace {

// What a copy in progress has gathered. Until registration these shared pointers are what keeps
// the new root alive; remap belongs to the caller.
struct CloneBuild {
  ObjectRemap& remap;
  std::vector<std::shared_ptr<GameObject>> nodes;
  std::vector<std::shared_ptr<Component>> components;
};

}  // namespace

// Copies in fixed stages: build the whole tree, place its root, redirect references, register,
// settle activity, send messages. Each stage relies on the one before, and no message is sent here
// until the copy is complete.
Ref<GameObject> GameObject::CloneHierarchy(const GameObject& original, Transform* parent, bool worldPositionStays,
                                           ObjectRemap& remap, const Vector3* position, const Quaternion* rotation) {
  CloneBuild build{remap, {}, {}};
  // The copy joins its parent's scene, or the active scene when it has no parent with an owner.
  const int scene = parent && parent->owner() ? parent->owner()->sceneHandle_ : SceneManager::GetActiveScene().handle();

  // Builds the copy of `source` under `copyParent`; nothing is registered or woken yet.
  struct Builder {
    CloneBuild& b;
    int scene;
    GameObject* operator()(const GameObject& source, Transform* copyParent) const {
      auto go = std::make_shared<GameObject>(Key{}, source.name());
      go->tag_ = source.tag_;
      go->layer_ = source.layer_;
      go->activeSelf_ = source.activeSelf_;
      // Off until the tree is complete; the activity pass near the end works it out from
      // activeSelf_ and the parent.
      go->activeInHierarchy_ = false;
      go->sceneHandle_ = scene;
      go->setHideFlags(source.hideFlags());
      auto transform = Transform::Make();
      transform->owner_ = go.get();
      transform->awoken_ = true;
      transform->live_ = true;
      if (source.transform_) transform->CopyLocalFrom(*source.transform_);
      transform->LinkParent(copyParent);
      go->components_.push_back(transform);
      go->transform_ = transform.get();
      // Pairs each original with its copy, so that RemapReferences can later turn references
      // within the original tree into references within the new one.
      b.remap.Add(&source, go);
      if (source.transform_) b.remap.Add(source.transform_, transform);
      // Added before the children are built, so nodes is parent first. The activity pass depends
      // on that: a parent's value must be settled before its children read it.
      b.nodes.push_back(go);
      b.components.push_back(transform);
      // Starts at 1 because index 0 is the transform, which was copied above.
      for (std::size_t i = 1; i < source.components_.size(); ++i) {
        const Component& c = *source.components_[i];
        // Null when the component gives no copy or one of another class. It is then logged and
        // left out, and the rest of the object is still copied.
        auto copy = std::dynamic_pointer_cast<Component>(c.CloneInstance());
        if (!copy) {
          Debug::LogError("Instantiate: the component '" + ClassNameOf(typeid(c)) + "' of '" + source.name() +
                              "' cannot be copied and is left out of the copy.",
                          RefTo(const_cast<Component*>(&c)));
          continue;
        }
        // Set directly, since Attach would register the component before its references are
        // remapped.
        copy->owner_ = go.get();
        go->components_.push_back(copy);
        b.remap.Add(&c, copy);
        b.components.push_back(copy);
      }
      if (source.transform_) {
        for (Transform* child : source.transform_->children())
          if (child->owner()) (*this)(*child->owner(), transform.get());
      }
      return go.get();
    }
  };
  GameObject* root = Builder{build, scene}(original, nullptr);
  // Only the root is renamed: "Door" becomes "Door(Clone)", while its children keep their names.
  root->setName(original.name() + "(Clone)");

  Transform& rootTransform = *root->transform_;
  const Transform* source = original.transform_;
  if (parent) {
    rootTransform.LinkParent(parent);
    // Without worldPositionStays the copied local values simply apply below the new parent. With
    // it, the original's world placement is set again after linking, because the setters have to
    // work against the new parent.
    if (worldPositionStays && source) {
      rootTransform.setPosition(source->position());
      rootTransform.setRotation(source->rotation());
      const Vector3 parentScale = parent->lossyScale();
      const Vector3 world = source->lossyScale();
      // Finds the local scale that gives the original's world scale below this parent: world 6
      // under parent 2 gives 3. A parent scale of zero gives 0 instead of a division by zero.
      auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
      rootTransform.setLocalScale({div(world.x, parentScale.x), div(world.y, parentScale.y), div(world.z, parentScale.z)});
    }
  } else if (source) {
    // With no parent, local and world placement are the same, so the world position and rotation
    // of an original that sat below a parent are used as local values.
    rootTransform.setLocalPosition(source->position());
    rootTransform.setLocalRotation(source->rotation());
  }

  // A given position or rotation is applied last and overrides the placement above. Both are world
  // values, so the parent has to be linked already.
  if (position) rootTransform.setPosition(*position);
  if (rotation) rootTransform.setRotation(*rotation);

  // Waits until the whole tree exists, so a component can also refer to objects built after it,
  // and precedes the messages, so woken components see the copies.
  for (auto& c : build.components) c->RemapReferences(remap);
  for (auto& go : build.nodes) ObjectRegistry::Add(go);
  for (auto& c : build.components) ObjectRegistry::Add(c);

  // Activity from the root down, then the messages, parent first.
  for (auto& go : build.nodes) go->activeInHierarchy_ = go->activeSelf_ && ParentActive(*go);
  // Messages from one copy may destroy another that is still to come, hence the test.
  for (auto& go : build.nodes)
    if (!go->isDestroyed()) RefreshComponents(*go);
  // build still holds the root here, so the pointer is valid even if a message has destroyed the
  // copy.
  return RefTo(root);
}

}  // namespace engine
