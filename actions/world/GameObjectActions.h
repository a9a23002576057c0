#pragma once
// Game-object actions: a state creates, destroys, finds, activates and renames scene
// objects, walks their hierarchy, picks objects at random and changes their tags, layers
// and parents.
//
// The target of an action is its owner reference, resolved at each call; a target that
// resolves to nothing makes the action do nothing and finish. Actions with an every-frame
// flag work on entry and finish unless it is set; then they work again at every update.
// Only ActivateGameObject (reset on exit), AddComponent and HasComponent (remove on exit)
// undo anything when their state exits: objects created, destroyed, renamed, retagged or
// reparented stay so. The searches by tag treat the default tag ("Untagged") as "no tag
// filter".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FsmArray.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::actions {

using OwnerRefPtr = std::shared_ptr<FsmOwnerRef>;
using EventPtr = std::shared_ptr<FsmEvent>;

// A component an action remembers between its hooks, without owning it: the component may
// be the action's own host, which owns the action (a strong handle would keep both alive
// for ever).
class KeptComponent {
 public:
  void Keep(const engine::Ref<engine::Component>& component);
  engine::Ref<engine::Component> Get() const;

 private:
  std::weak_ptr<engine::Component> component_;
};

// Sets the target active or inactive, by default with every object below it one by one
// (parent first); with reset on exit the last object it changed gets the opposite value
// when the state exits.
class ActivateGameObject final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmBool> activate;
  Var<FsmBool> recursive;
  bool resetOnExit = false;
  bool everyFrame = false;

  ActivateGameObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void DoActivate();
  engine::Ref<engine::GameObject> activatedGameObject_;
};

// Adds a component of the named type to the target and stores it; with remove on exit
// the added component is destroyed when the state exits.
class AddComponent final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> componentTypeName;
  Var<FsmObject> storeComponent;
  Var<FsmBool> removeOnExit;

  AddComponent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  KeptComponent addedComponent_;
};

// Whether the target has a component of the named type: result and the true or false
// event; with remove on exit the found component is destroyed when the state exits.
class HasComponent final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> componentTypeName;
  Var<FsmBool> removeOnExit;
  EventPtr trueEvent;
  EventPtr falseEvent;
  Var<FsmBool> storeResult;
  bool everyFrame = false;

  HasComponent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void DoHasComponent();
  KeptComponent foundComponent_;
};

// Destroys the target's first component of the named type (an error in the machine log
// when it has none).
class DestroyComponent final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> componentTypeName;

  DestroyComponent() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  KeptComponent foundComponent_;
};

// Copies the template at the spawn point (plus the position offset, in world axes) or
// at the position, turned by the rotation (or the spawn point's), and stores the copy.
class CreateObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> templateObject;
  Var<FsmGameObject> spawnPoint;
  Var<FsmVector3> position;
  Var<FsmVector3> rotation;
  Var<FsmGameObject> storeObject;

  CreateObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// As CreateObject, but makes a new empty object when there is no template, and places
// the new object after it was made.
class CreateEmptyObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> templateObject;
  Var<FsmGameObject> spawnPoint;
  Var<FsmVector3> position;
  Var<FsmVector3> rotation;
  Var<FsmGameObject> storeObject;

  CreateEmptyObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Destroys the object at the end of the frame (or after the delay); with detach children
// its children become root objects first and survive.
class DestroyObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmFloat> delay;
  Var<FsmBool> detachChildren = false;

  DestroyObject() { Reset(); }
  // Leaves detach children as it is.
  void Reset() override;
  void OnEnter() override;
};

// DestroyObject for every object of a game-object array.
class DestroyObjects final : public FsmStateAction {
 public:
  Var<FsmArray> gameObjects;
  Var<FsmFloat> delay;
  Var<FsmBool> detachChildren;

  DestroyObjects() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Destroys the machine's own object.
class DestroySelf final : public FsmStateAction {
 public:
  Var<FsmBool> detachChildren;

  DestroySelf() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The object closest to the target among those with the tag (all objects for the
// default tag), and its distance (infinity when none qualifies).
class FindClosest final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> withTag;
  Var<FsmBool> ignoreOwner;
  Var<FsmBool> mustBeVisible;
  Var<FsmGameObject> storeObject;
  Var<FsmFloat> storeDistance;
  bool everyFrame = false;

  FindClosest() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoFindClosest();
};

// An object by name (or hierarchy path), by tag, or by name among the objects with a tag.
class FindGameObject final : public FsmStateAction {
 public:
  Var<FsmString> objectName;
  Var<FsmString> withTag;
  Var<FsmGameObject> store;

  FindGameObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The first object below the target (depth first) with the name and tag.
class GetChild final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> childName;
  Var<FsmString> withTag;
  Var<FsmGameObject> storeResult;

  GetChild() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// One child of the target per state entry with the loop event; the finished event on the
// entry after the last child, which starts the walk again. The position survives exits.
class GetNextChild final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> storeNextChild;
  EventPtr loopEvent;
  EventPtr finishedEvent;

  GetNextChild() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  engine::Ref<engine::GameObject> go_;
  std::int32_t nextChildIndex_ = 0;
};

// The child at the index, taken modulo the child count.
class GetChildNum final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmInt> childIndex;
  Var<FsmGameObject> store;

  GetChildNum() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// A child of the target at random; the store is left as it was when there is none.
class GetRandomChild final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> storeResult;

  GetRandomChild() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// An object with the tag (any object for the default tag) at random.
class GetRandomObject final : public FsmStateAction {
 public:
  Var<FsmString> withTag;
  Var<FsmGameObject> storeResult;
  bool everyFrame = false;

  GetRandomObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetRandomObject();
};

// One of the objects, drawn with the weights.
class SelectRandomGameObject final : public FsmStateAction {
 public:
  // A new action holds three empty objects weighted 1 each (reset keeps them).
  std::vector<Var<FsmGameObject>> gameObjects;
  std::vector<Var<FsmFloat>> weights;
  Var<FsmGameObject> storeGameObject;

  SelectRandomGameObject();
  void Reset() override;
  void OnEnter() override;
};

// Makes the target a child of the parent (a root object when the parent is missing),
// keeping its world pose, then resets its local position and rotation when asked.
class SetParent final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> parent;
  Var<FsmBool> resetLocalPosition;
  Var<FsmBool> resetLocalRotation;

  SetParent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Sets the tag of the target's direct children, or, with a component filter, of every
// active object at or below the target that has such a component.
class SetTagsOnChildren final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> tag;
  Var<FsmString> filterByComponent;

  SetTagsOnChildren() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  const engine::rt::Type* componentFilter_ = nullptr;
};

// ---- the simple ones ----------------------------------------------------------------------

class DetachChildren final : public FsmStateAction {
 public:
  OwnerRefPtr target;

  DetachChildren() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The descendant at a child name or path; a missing target leaves the store unchanged.
class FindChild final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> childName;
  Var<FsmGameObject> storeResult;

  FindChild() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetChildCount final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmInt> storeResult;

  GetChildCount() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetLayer final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmInt> storeResult;
  bool everyFrame = false;

  GetLayer() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetLayer();
};

// The object's name; the empty text for a missing object.
class GetName final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmString> storeName;
  bool everyFrame = false;

  GetName() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetName();
};

// The parent; empty for a root object or a missing target.
class GetParent final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> storeResult;

  GetParent() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The top of the target's hierarchy (the target itself for a root object).
class GetRoot final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> storeRoot;

  GetRoot() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetTag final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmString> storeResult;
  bool everyFrame = false;

  GetTag() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetTag();
};

// How many active objects carry the tag.
class GetTagCount final : public FsmStateAction {
 public:
  Var<FsmString> tag;
  Var<FsmInt> storeResult;

  GetTagCount() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The object's transform; empty for a missing object.
class GetTransform final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObject;
  Var<FsmObject> storeTransform;
  bool everyFrame = false;

  GetTransform() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetTransform();
};

class SetGameObject final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectVariable;
  Var<FsmGameObject> gameObject;
  bool everyFrame = false;

  SetGameObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class SetLayer final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  std::int32_t layer = 0;

  SetLayer() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetName final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> name;

  SetName() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetTag final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmString> tag;

  SetTag() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

void RegisterGameObjectActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
