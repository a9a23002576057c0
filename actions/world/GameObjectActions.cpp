/*
 * Runs state-machine actions on the scene's game objects: switching them on and off, adding and
 * destroying components, creating, destroying, searching, walking children, and changing parents,
 * tags, layers and names. An action reads its parameters when it runs, works on the live object
 * and writes what it found through SetResult. One-shot actions do all of this in OnEnter and end
 * with Finish; repeating ones hand their work and the everyFrame flag to EveryFrame::Enter and run
 * the same work from OnUpdate. A few keep an object or component from entry for their OnExit.
 * Registration at the end publishes the types and their fields by name.
 */
#include "actions/world/GameObjectActions.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentByName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat::actions {

namespace rt = engine::rt;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

bool BoolOf(const Var<FsmBool>& parameter) { return ValueOf(parameter); }

// The index must lie from 0 to childCount() - 1, since the child is dereferenced without a check.
// The callers bound it against the count first.
Ref<GameObject> ChildObject(const Transform& parent, int index) { return parent.GetChild(index)->gameObject(); }

// The registered type of an engine object.
const rt::Type& TypeOfObject(const rt::Object& object) { return rt::TypeRegistry::Instance().TypeOfObject(object); }

// The object's first component of the type (subclasses included); unset without a type.
Ref<engine::Component> ComponentOfType(const GameObject& go, const rt::Type* type) {
  // A type name that could not be resolved arrives here as null and so counts as "no such
  // component", which spares the callers a check of their own.
  if (type == nullptr) return {};
  return go.GetComponent([type](const engine::Component& c) { return type->IsAssignableFrom(TypeOfObject(c)); });
}

// SetActive on the object, then on each object below it, depth first in child order.
void SetActiveRecursively(GameObject& go, bool value) {
  // The parent is switched before its children, so each child is handled when the object above it
  // already has the new state.
  go.SetActive(value);
  Transform* transform = go.transformPtr();
  // Messages of the activation may add or remove children: the count is read each step.
  for (int i = 0; transform != nullptr && i < transform->childCount(); ++i) {
    // Taken anew from the transform at each step, because the call for the previous child may have
    // changed the list.
    Ref<GameObject> child = ChildObject(*transform, i);
    if (child.exists()) SetActiveRecursively(*child, value);
  }
}

// Shared by DoActivate and OnExit of ActivateGameObject, so that the way in and the way out reach
// the same depth when recursive has not changed.
void Activate(GameObject& go, bool value, bool recursive) {
  if (recursive)
    SetActiveRecursively(go, value);
  else
    go.SetActive(value);
}

// Object.Destroy, with the delay only when it is positive; then the children detached,
// so that they survive the destroy at the end of the frame.
void DestroyWithChildren(const Ref<GameObject>& go, float delay, bool detachChildren) {
  // A zero or negative delay takes the plain call.
  if (delay > 0.0f)
    engine::Object::Destroy(go.as<engine::Object>(), delay);
  else
    engine::Object::Destroy(go.as<engine::Object>());
  // Detaching does not wait for the delay: with a delay of 2 the children leave the object now and
  // the object itself goes 2 seconds later.
  if (detachChildren) go->transformPtr()->DetachChildren();
}

// The spawn pose of CreateObject and CreateEmptyObject: the spawn point's world position
// plus the offset (in world axes), and the given rotation or else the spawn point's;
// without a spawn point the given position and rotation, zero when not given.
struct SpawnPose {
  // Both start at zero, which is the result when there is neither a spawn point nor a given value.
  Vector3 position = Vector3::zero();
  Vector3 euler = Vector3::zero();
};

// Tells "not given" from "zero" through Given, so a parameter explicitly set to zero still counts.
// For example, a spawn point at (1, 0, 0) turned 90 degrees about y, with position (0, 2, 0) and
// no rotation, gives (1, 2, 0) and the 90 degrees.
SpawnPose ComputeSpawnPose(const Var<FsmGameObject>& spawnPoint, const Var<FsmVector3>& position,
                           const Var<FsmVector3>& rotation) {
  SpawnPose pose;
  const Ref<GameObject> spawn = ValueOf(spawnPoint);
  if (spawn.exists()) {
    const Transform& t = *spawn->transformPtr();
    pose.position = t.position();
    // The offset is added as it stands, without being turned by the spawn point's rotation.
    if (Given(position)) pose.position = pose.position + position->Value;
    // Unlike the position, a given rotation replaces the spawn point's and is not added to it.
    pose.euler = Given(rotation) ? rotation->Value : t.eulerAngles();
  } else {
    if (Given(position)) pose.position = position->Value;
    if (Given(rotation)) pose.euler = rotation->Value;
  }
  return pose;
}

// The candidates of the searches by tag: the objects with the tag, or every game object
// of the scene for the default tag (and, where `emptyMeansAll`, for the empty text).
template <class F>
void ForEachCandidate(std::string_view tag, bool emptyMeansAll, F&& visit) {
  // The visitor returns true to go on and false to stop the walk. FindClosest asks for the empty
  // text to mean all objects; GetRandomObject does not, so there an empty text is looked up as a
  // tag.
  if (IsDefaultTag(tag) || (emptyMeansAll && tag.empty()))
    engine::Object::ForEachObjectOfType<GameObject>(visit);
  else
    GameObject::ForEachWithTag(tag, visit);
}

// Depth first, pre-order: the first object below `parent` with the name and tag.
Ref<GameObject> FindChildWith(const GameObject& parent, const std::string& name, const std::string& tag) {
  // The recursion goes into a child's own subtree before its next sibling. A deep match under the
  // first child therefore wins over a direct second child.
  const Transform* transform = parent.transformPtr();
  if (transform == nullptr) return {};
  for (const Transform* child : transform->children()) {
    const GameObject* go = child->owner();
    if (go == nullptr) continue;
    // An empty name means that the tag alone decides; an empty tag means that the name alone
    // decides. With both empty nothing matches and the whole subtree is walked in vain.
    const bool matches = name.empty() ? (!tag.empty() && go->tag() == tag)
                                      : (go->name() == name && (tag.empty() || go->tag() == tag));
    // The walk itself is const; the cast only serves to hand out a reference through which the
    // caller may change the object.
    if (matches) return engine::RefTo(const_cast<GameObject*>(go));
    if (Ref<GameObject> found = FindChildWith(*go, name, tag); found.isSet()) return found;
  }
  return {};
}

}  // namespace

// Holds the component weakly: keeping it here does not prolong its life. An unset reference clears
// what was kept before.
void KeptComponent::Keep(const Ref<engine::Component>& component) {
  component_ = component.isSet() ? component.shared() : std::shared_ptr<engine::Component>();
}

// Yields a reference made from an empty pointer once the component is gone, so callers test
// exists() before they use it.
Ref<engine::Component> KeptComponent::Get() const { return Ref<engine::Component>(component_.lock()); }

// ---- ActivateGameObject ---------------------------------------------------------------

void ActivateGameObject::Reset() {
  // A new reference object for each reset. It is held by shared pointer, so a default shared
  // between actions would let a change to one action's target show up in the others.
  target = std::make_shared<FsmOwnerRef>();
  activate = true;
  recursive = true;
  resetOnExit = false;
  everyFrame = false;
}

void ActivateGameObject::OnEnter() {
  // The lambda and OnUpdate run the same DoActivate, so the target and the flags are read again at
  // each run.
  EveryFrame::Enter(*this, everyFrame, [this] { DoActivate(); });
}

void ActivateGameObject::OnUpdate() { DoActivate(); }

void ActivateGameObject::DoActivate() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // Without a target nothing is switched, and the object remembered for OnExit stays as it was.
  if (!go.exists()) return;
  Activate(*go, BoolOf(activate), BoolOf(recursive));
  // Remembered so that OnExit reverses the object that was switched, even if the target parameter
  // refers to a different one by then.
  activatedGameObject_ = go;
}

void ActivateGameObject::OnExit() {
  // The object may have been destroyed while the state was active, hence the check before it is
  // used.
  if (!activatedGameObject_.exists() || !resetOnExit) return;
  // Sets the opposite of activate, not the state the object had before entry: with activate true,
  // an object that was already active is inactive after the exit. The parameters are read now, so
  // a variable changed since entry counts with its new value.
  Activate(*activatedGameObject_, !BoolOf(activate), BoolOf(recursive));
}

// ---- AddComponent, HasComponent, DestroyComponent --------------------------------------

void AddComponent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  componentTypeName.reset();
  storeComponent.reset();
  removeOnExit.reset();
}

void AddComponent::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    const std::string typeName = TextOf(componentTypeName);
    // Both the resolved type and its name are passed on, and the name also serves for the error
    // message below.
    const Ref<engine::Component> added =
        engine::ComponentByName::AddComponent(*go, ReflectionUtil::GetGlobalType(typeName), typeName);
    // Kept for OnExit, which removes this very component and not another of the same type that the
    // object may also have.
    addedComponent_.Keep(added);
    // Runs before the failure check, so a failed add passes an unset reference to the store
    // instead of leaving an older component there.
    SetResult(storeComponent, added.as<engine::Object>());
    if (!added.exists()) LogError(std::string(texts::kAddComponentFailed) + typeName);
  }
  Finish();
}

void AddComponent::OnExit() {
  const Ref<engine::Component> added = addedComponent_.Get();
  // Something else may have destroyed the component during the state; exists() keeps the exit from
  // destroying it a second time.
  if (BoolOf(removeOnExit) && added.exists()) engine::Object::Destroy(added.as<engine::Object>());
}

void HasComponent::Reset() {
  // Remove on exit keeps its value.
  target = std::make_shared<FsmOwnerRef>();
  componentTypeName.reset();
  trueEvent.reset();
  falseEvent.reset();
  storeResult.reset();
  everyFrame = false;
}

void HasComponent::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoHasComponent(); });
}

void HasComponent::OnUpdate() { DoHasComponent(); }

void HasComponent::DoHasComponent() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) {
    // A missing target is reported as a plain "no": the false event and a false result, as if the
    // component were absent.
    SendOutcome(*this, false, trueEvent, falseEvent, storeResult);
    return;
  }
  // An unknown type name also ends as "not found", without an error message. The match accepts
  // subclasses, so asking for a base type finds a derived component.
  const Ref<engine::Component> found = ComponentOfType(*go, ReflectionUtil::GetGlobalType(TextOf(componentTypeName)));
  // Updated at each check, so with everyFrame it follows the latest search. A search that finds
  // nothing clears it, and OnExit then removes nothing.
  foundComponent_.Keep(found);
  SendOutcome(*this, found.exists(), trueEvent, falseEvent, storeResult);
}

void HasComponent::OnExit() {
  const Ref<engine::Component> found = foundComponent_.Get();
  // What goes is the component the check found on the object, not one this action added.
  if (BoolOf(removeOnExit) && found.exists()) engine::Object::Destroy(found.as<engine::Object>());
}

void DestroyComponent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  componentTypeName.reset();
}

void DestroyComponent::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  const std::string typeName = TextOf(componentTypeName);
  // A missing object, an unknown type and an absent component all come out as an unset reference
  // and so share the one error message below. Only the first match is destroyed; further
  // components of the type stay.
  const Ref<engine::Component> found =
      go.exists() ? ComponentOfType(*go, ReflectionUtil::GetGlobalType(typeName)) : Ref<engine::Component>();
  foundComponent_.Keep(found);
  if (found.exists())
    engine::Object::Destroy(found.as<engine::Object>());
  else
    LogError(std::string(texts::kDestroyComponentMissing) + typeName);
  Finish();
}

// ---- CreateObject, CreateEmptyObject ---------------------------------------------------

void CreateObject::Reset() {
  templateObject.reset();
  spawnPoint.reset();
  // None and not zero: a zero rotation would count as given and override the spawn point's
  // rotation in ComputeSpawnPose.
  position = NoneVar<FsmVector3>();
  rotation = NoneVar<FsmVector3>();
  storeObject.reset();
}

void CreateObject::OnEnter() {
  const Ref<GameObject> original = ValueOf(templateObject);
  // Without a template nothing is made and the store keeps its old value.
  if (original.exists()) {
    const SpawnPose pose = ComputeSpawnPose(spawnPoint, position, rotation);
    // The pose goes in with the copy, so the object is not first made elsewhere and then moved.
    // With no spawn point and nothing given, the copy lands at the origin unrotated, wherever the
    // template stands.
    const Ref<GameObject> made = engine::Object::Instantiate(original, pose.position, engine::Quaternion::Euler(pose.euler));
    SetResult(storeObject, made);
  }
  Finish();
}

void CreateEmptyObject::Reset() {
  templateObject.reset();
  spawnPoint.reset();
  // None for the same reason as in CreateObject: the spawn point's own rotation must be able to
  // come through.
  position = NoneVar<FsmVector3>();
  rotation = NoneVar<FsmVector3>();
  storeObject.reset();
}

void CreateEmptyObject::OnEnter() {
  const SpawnPose pose = ComputeSpawnPose(spawnPoint, position, rotation);
  const Ref<GameObject> original = ValueOf(templateObject);
  // The template is optional here: with one the result is a copy of it, without one a new object
  // under the default name.
  const Ref<GameObject> made =
      original.exists() ? engine::Object::Instantiate(original) : GameObject::Create(std::string(texts::kEmptyObjectName));
  SetResult(storeObject, made);
  if (made.exists()) {
    Transform& t = *made->transformPtr();
    // Set after the creation because both ways of making the object meet here. This replaces the
    // pose a copy took over from its template, also when the computed pose is all zero.
    t.setPosition(pose.position);
    t.setRotation(engine::Quaternion::Euler(pose.euler));
  }
  Finish();
}

// ---- destroying ------------------------------------------------------------------------

void DestroyObject::Reset() {
  gameObject.reset();
  delay = 0.0f;
}

void DestroyObject::OnEnter() {
  const Ref<GameObject> go = ValueOf(gameObject);
  // The parameters are read only when there is an object to destroy; a missing one is passed over
  // without a message.
  if (go.exists()) DestroyWithChildren(go, ValueOf(delay), BoolOf(detachChildren));
  Finish();
}

void DestroyObjects::Reset() {
  gameObjects.reset();
  delay = 0.0f;
  detachChildren.reset();
}

void DestroyObjects::OnEnter() {
  if (gameObjects && gameObjects->Length() > 0) {
    // Delay and detach flag are read once, so one pair of values holds for the whole array.
    const float seconds = ValueOf(delay);
    const bool detach = BoolOf(detachChildren);
    const std::int32_t count = gameObjects->Length();
    for (std::int32_t i = 0; i < count; ++i) {
      const rt::Box item = gameObjects->Get(i);
      // Empty slots are skipped before the item is taken as an object.
      if (item.IsNone()) continue;
      // The array hands out generic boxed values. An item that does not come out as an existing
      // game object is passed over by the check below.
      const Ref<GameObject> go = Ref<engine::Object>::From(item.AsObject()).as<GameObject>();
      if (go.exists()) DestroyWithChildren(go, seconds, detach);
    }
  }
  Finish();
}

void DestroySelf::Reset() { detachChildren = false; }

void DestroySelf::OnEnter() {
  // A local reference to the owner, used for both the detaching and the destroy below.
  const Ref<GameObject> owner = Owner;
  if (owner.exists()) {
    // Detached first, so the children are no longer below the owner when it is destroyed.
    if (BoolOf(detachChildren)) owner->transformPtr()->DetachChildren();
    engine::Object::Destroy(owner.as<engine::Object>());
  }
  Finish();
}

// ---- searches --------------------------------------------------------------------------

void FindClosest::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  withTag = std::string(texts::kDefaultTag);
  ignoreOwner = true;
  mustBeVisible = false;
  storeObject.reset();
  storeDistance.reset();
  everyFrame = false;
}

void FindClosest::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoFindClosest(); });
}

void FindClosest::OnUpdate() { DoFindClosest(); }

void FindClosest::DoFindClosest() {
  const Ref<GameObject> from = TargetOf(*this, target);
  if (!from.exists()) return;
  const Vector3 origin = from->transformPtr()->position();
  // What ignoreOwner skips is the object that runs this action, not the one the distance is
  // measured from. When target names another object the two differ.
  const GameObject* owner = Owner.exists() ? Owner.ptr() : nullptr;
  const bool skipOwner = BoolOf(ignoreOwner);
  const bool visibleOnly = BoolOf(mustBeVisible);
  // Starts at infinity so that the first candidate at a finite distance is taken.
  float best = std::numeric_limits<float>::infinity();
  GameObject* closest = nullptr;
  // The visitor returns true throughout, since a nearer object may still follow.
  ForEachCandidate(TextOf(withTag), true, [&](GameObject& go) {
    if (skipOwner && &go == owner) return true;
    if (visibleOnly && !ActionUtil::IsVisible(engine::RefTo(&go))) return true;
    // Squared distances order the candidates just as real ones do and save a root for each: an
    // offset of (3, 4, 0) compares as 25, and the single root at the end turns it into 5.
    const float d = (go.transformPtr()->position() - origin).sqrMagnitude();
    // Strictly less, so of two equally near objects the one visited first stays.
    if (d < best) {
      best = d;
      closest = &go;
    }
    return true;
  });
  // With no candidate left the object result is unset and the distance result is infinity. Test
  // the object before relying on the distance.
  SetResult(storeObject, closest != nullptr ? engine::RefTo(closest) : Ref<GameObject>());
  SetResult(storeDistance, std::sqrt(best));
}

void FindGameObject::Reset() {
  objectName = std::string();
  withTag = std::string(texts::kDefaultTag);
  store.reset();
}

void FindGameObject::OnEnter() {
  const std::string name = TextOf(objectName);
  const std::string tag = TextOf(withTag);
  // The default tag stands for "any tag" here. That leaves three searches: by tag alone, by tag
  // and name, and by name alone.
  if (!IsDefaultTag(tag)) {
    if (name.empty()) {
      SetResult(store, GameObject::FindGameObjectWithTag(tag));
    } else {
      // Stays unset when no object with the tag has the name, and the store is then emptied.
      Ref<GameObject> found;
      GameObject::ForEachWithTag(tag, [&](GameObject& go) {
        if (go.name() != name) return true;
        found = engine::RefTo(&go);
        // Stops at the first match in the engine's order for the tag.
        return false;
      });
      SetResult(store, found);
    }
  } else {
    SetResult(store, GameObject::Find(name));
  }
  Finish();
}

void GetChild::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  childName = std::string();
  withTag = std::string(texts::kDefaultTag);
  storeResult.reset();
}

void GetChild::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // The tag is compared as it stands: unlike in FindGameObject, the default tag is not a wildcard,
  // so a child with the right name but another tag is not found. Clear withTag to search by name
  // alone.
  SetResult(storeResult, go.exists() ? FindChildWith(*go, TextOf(childName), TextOf(withTag)) : Ref<GameObject>());
  Finish();
}

// ---- walking children ------------------------------------------------------------------

void GetNextChild::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  storeNextChild.reset();
  loopEvent.reset();
  finishedEvent.reset();
}

void GetNextChild::OnEnter() {
  const Ref<GameObject> parent = TargetOf(*this, target);
  if (parent.exists()) {
    // A different parent restarts the walk from its first child. For the same parent the index
    // carries over between entries, which is what makes each entry yield the next child.
    if (parent != go_) {
      nextChildIndex_ = 0;
      go_ = parent;
    }
    const Transform& transform = *parent->transformPtr();
    // At least the count, not equal to it, because children may have been removed since the last
    // entry. With two children, entries give child 0, child 1, then the finished event, then child
    // 0 again; a childless parent finishes at once.
    if (nextChildIndex_ >= transform.childCount()) {
      // Rewound before the event goes out, so a later entry starts a new round. The store still
      // holds the last child at this point.
      nextChildIndex_ = 0;
      SendIfSet(*this, finishedEvent);
    } else {
      SetResult(storeNextChild, ChildObject(transform, nextChildIndex_));
      // Advanced before the event is sent, so whatever the event leads to finds the index already
      // on the next child.
      ++nextChildIndex_;
      SendIfSet(*this, loopEvent);
    }
  }
  Finish();
}

void GetChildNum::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  childIndex = 0;
  store.reset();
}

void GetChildNum::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) {
    // A missing target empties the store, as a childless one does, so no child from an earlier run
    // is left in it.
    SetResult(store, Ref<GameObject>());
  } else {
    // Without children there is no child to take: the store is emptied. A negative
    // index wraps from the end (-1 is the last child).
    const Transform& t = *go->transformPtr();
    const int count = t.childCount();
    Ref<GameObject> child;
    if (count > 0) {
      // The remainder makes any index fit the count: with 3 children, index 4 takes child 1. In
      // C++ it keeps the sign of the index, so -4 gives -1, which the next line turns into 2.
      int index = ValueOf(childIndex) % count;
      if (index < 0) index += count;
      child = ChildObject(t, index);
    }
    SetResult(store, child);
  }
  Finish();
}

void GetRandomChild::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  storeResult.reset();
}

void GetRandomChild::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    const Transform& t = *go->transformPtr();
    // Without children there is no draw and the store keeps its old value. The upper bound is the
    // count itself and must be exclusive: with 3 children the draw may give 0, 1 or 2.
    if (t.childCount() > 0) SetResult(storeResult, ChildObject(t, engine::Random::Range(0, t.childCount())));
  }
  Finish();
}

void GetRandomObject::Reset() {
  withTag = std::string(texts::kDefaultTag);
  storeResult.reset();
  everyFrame = false;
}

void GetRandomObject::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetRandomObject(); });
}

void GetRandomObject::OnUpdate() { DoGetRandomObject(); }

void GetRandomObject::DoGetRandomObject() {
  // Two passes over the index (count, then take the drawn one) build no list.
  const std::string tag = TextOf(withTag);
  // Has to count just the objects the second pass visits, so both passes use the same tag and the
  // same setting for the empty text.
  std::int32_t count = 0;
  ForEachCandidate(tag, false, [&](GameObject&) {
    ++count;
    return true;
  });
  // Left before the draw, since there is no valid index into nothing. The store is emptied.
  if (count == 0) {
    SetResult(storeResult, Ref<GameObject>());
    return;
  }
  std::int32_t index = engine::Random::Range(0, count);
  Ref<GameObject> picked;
  ForEachCandidate(tag, false, [&](GameObject& go) {
    // Counts the drawn index down to zero: a draw of 2 passes over two objects and takes the
    // third.
    if (index-- > 0) return true;
    picked = engine::RefTo(&go);
    return false;
  });
  SetResult(storeResult, picked);
}

SelectRandomGameObject::SelectRandomGameObject() {
  for (int i = 0; i < 3; ++i) {
    // Each slot gets its own variable object, and each object is paired with the weight at the
    // same position, so the two lists have to be kept in step. Three slots of weight 1 are equally
    // likely.
    gameObjects.emplace_back(std::make_shared<FsmGameObject>());
    weights.emplace_back(1.0f);
  }
  Reset();
}

// Clears only the store; the object and weight lists keep their contents through a reset.
void SelectRandomGameObject::Reset() { storeGameObject.reset(); }

void SelectRandomGameObject::OnEnter() {
  // Nothing is drawn when there is nothing to choose from or nowhere to put the choice.
  if (!gameObjects.empty() && storeGameObject) {
    const int index = ActionUtil::GetRandomWeightedIndex(weights);
    // The index comes from the weights alone, so it is checked against the object list: with 4
    // weights and 3 objects an index of 3 stores nothing. The test for -1 comes before the cast to
    // an unsigned type.
    if (index != -1 && static_cast<std::size_t>(index) < gameObjects.size())
      SetResult(storeGameObject, ValueOf(gameObjects[static_cast<std::size_t>(index)]));
  }
  Finish();
}

// ---- parents and tags ------------------------------------------------------------------

void SetParent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  parent.reset();
  resetLocalPosition.reset();
  resetLocalRotation.reset();
}

void SetParent::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    const Ref<GameObject> newParent = ValueOf(parent);
    Transform& t = *go->transformPtr();
    // An unset or destroyed parent is passed on as an unset transform instead of being
    // dereferenced.
    t.setParent(newParent.exists() ? newParent->transform() : Ref<Transform>());
    // Done after the change of parent because local values are measured from the parent: zero now
    // puts the object at its new parent's origin. Set earlier, it would have referred to the old
    // one.
    if (BoolOf(resetLocalPosition)) t.setLocalPosition(Vector3::zero());
    if (BoolOf(resetLocalRotation)) t.setLocalRotation(engine::Quaternion::identity());
  }
  Finish();
}

void SetTagsOnChildren::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  tag.reset();
  filterByComponent.reset();
}

void SetTagsOnChildren::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    const std::string newTag = TextOf(tag);
    const std::string filter = TextOf(filterByComponent);
    if (filter.empty()) {
      const Transform& t = *go->transformPtr();
      // Without a filter only the direct children are tagged, not the objects further down.
      for (int i = 0; i < t.childCount(); ++i) ChildObject(t, i)->setTag(newTag);
    } else {
      // The name is tried as written first, and only then with the component namespace in front,
      // so that a short name works too.
      componentFilter_ = ReflectionUtil::GetGlobalType(filter);
      if (componentFilter_ == nullptr)
        componentFilter_ = ReflectionUtil::GetGlobalType(std::string(texts::kComponentNamespacePrefix) + filter);
      // Neither spelling names a type: the filter is reported and no tag is changed.
      if (componentFilter_ == nullptr) {
        engine::Debug::LogWarning(std::string(texts::kSetTagsUnknownComponent) + filter);
      } else {
        // A local copy, so that the lambda captures just the type and not the action.
        const rt::Type* type = componentFilter_;
        // The list is complete before the first tag changes. Subclasses of the filter type match
        // as well.
        const auto components = go->GetComponentsInChildren(
            [type](const engine::Component& c) { return type->IsAssignableFrom(TypeOfObject(c)); });
        // An object with two matching components appears twice and simply gets the same tag again.
        for (const auto& c : components)
          if (c.exists() && c->owner() != nullptr) c->owner()->setTag(newTag);
      }
    }
  }
  Finish();
}

// ---- the simple ones ----------------------------------------------------------------------

void DetachChildren::Reset() { target = std::make_shared<FsmOwnerRef>(); }

void DetachChildren::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) go->transformPtr()->DetachChildren();
  Finish();
}

void FindChild::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  childName = std::string();
  storeResult.reset();
}

void FindChild::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    // The lookup is left to the transform's own Find and has no tag filter, unlike the depth-first
    // search of GetChild.
    const Ref<Transform> found = go->transformPtr()->Find(TextOf(childName));
    // A child that is not found empties the store; a missing target leaves it alone.
    SetResult(storeResult, found.exists() ? found->gameObject() : Ref<GameObject>());
  }
  Finish();
}

void GetChildCount::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  storeResult.reset();
}

void GetChildCount::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // Without a target the last count stays in the store, not 0.
  if (go.exists()) SetResult(storeResult, go->transformPtr()->childCount());
  Finish();
}

void GetLayer::Reset() {
  gameObject.reset();
  storeResult.reset();
  everyFrame = false;
}

void GetLayer::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetLayer(); });
}

void GetLayer::OnUpdate() { DoGetLayer(); }

void GetLayer::DoGetLayer() {
  const Ref<GameObject> go = ValueOf(gameObject);
  // A missing object leaves the last layer in the store, so a repeating action holds the value
  // after the object is gone.
  if (go.exists()) SetResult(storeResult, go->layer());
}

void GetName::Reset() {
  gameObject = NoneVar<FsmGameObject>();
  storeName.reset();
  everyFrame = false;
}

void GetName::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetName(); });
}

void GetName::OnUpdate() { DoGetName(); }

void GetName::DoGetName() {
  const Ref<GameObject> go = ValueOf(gameObject);
  // Differs from GetLayer and GetTag: a missing object clears the stored name.
  SetResult(storeName, go.exists() ? go->name() : std::string());
}

void GetParent::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  storeResult.reset();
}

void GetParent::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // An object at the top of the hierarchy and a missing target both give null here, and both empty
  // the store.
  const Transform* parent = go.exists() ? go->transformPtr()->parentPtr() : nullptr;
  SetResult(storeResult, parent != nullptr ? parent->gameObject() : Ref<GameObject>());
  Finish();
}

void GetRoot::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  storeRoot.reset();
}

void GetRoot::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // The store is written only when there is a target; otherwise the earlier root remains.
  if (go.exists()) SetResult(storeRoot, go->transformPtr()->root()->gameObject());
  Finish();
}

void GetTag::Reset() {
  gameObject.reset();
  storeResult.reset();
  everyFrame = false;
}

void GetTag::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetTag(); });
}

void GetTag::OnUpdate() { DoGetTag(); }

void GetTag::DoGetTag() {
  const Ref<GameObject> go = ValueOf(gameObject);
  // As in GetLayer, the last tag is kept when the object is missing.
  if (go.exists()) SetResult(storeResult, go->tag());
}

void GetTagCount::Reset() {
  tag = std::string(texts::kDefaultTag);
  storeResult.reset();
}

void GetTagCount::OnEnter() {
  std::int32_t count = 0;
  // Goes straight to the tag index, so the default tag counts the objects that carry it and does
  // not widen to all objects as in ForEachCandidate.
  GameObject::ForEachWithTag(TextOf(tag), [&](GameObject&) {
    ++count;
    return true;
  });
  // Written without a condition: a tag nobody carries stores 0.
  SetResult(storeResult, count);
  Finish();
}

void GetTransform::Reset() {
  gameObject = NoneVar<FsmGameObject>();
  storeTransform.reset();
  everyFrame = false;
}

void GetTransform::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetTransform(); });
}

void GetTransform::OnUpdate() { DoGetTransform(); }

void GetTransform::DoGetTransform() {
  const Ref<GameObject> go = ValueOf(gameObject);
  // Stored as a plain engine object, hence the cast. A missing game object empties the store.
  SetResult(storeTransform, go.exists() ? go->transform().as<engine::Object>() : Ref<engine::Object>());
}

void SetGameObject::Reset() {
  gameObjectVariable.reset();
  gameObject.reset();
  everyFrame = false;
}

void SetGameObject::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); });
}

void SetGameObject::OnUpdate() { DoSet(); }

// The value is passed on without a check, so an unset source clears the variable. That makes this
// action usable for emptying one.
void SetGameObject::DoSet() { SetResult(gameObjectVariable, ValueOf(gameObject)); }

void SetLayer::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  layer = 0;
}

void SetLayer::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  // The layer is a plain number, not a variable parameter, and goes to the object without a range
  // check.
  if (go.exists()) go->setLayer(layer);
  Finish();
}

void SetName::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  name.reset();
}

void SetName::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) go->setName(TextOf(name));
  Finish();
}

void SetTag::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  tag = std::string(texts::kDefaultTag);
}

void SetTag::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (go.exists()) go->setTag(TextOf(tag));
  Finish();
}

// ---- registration -----------------------------------------------------------------------

void RegisterGameObjectActions(rt::TypeRegistry& reg) {
  // The strings below are the names the registry knows, independent of the C++ identifiers:
  // renaming a member leaves its registered name alone, while editing a string changes it. Working
  // state such as nextChildIndex_ or activatedGameObject_ is not registered.
  constexpr std::string_view ns = texts::kActionsNamespace;
  // The attributes are built once and reused for the registrations below. The variable hint marks
  // the fields that receive results, and the tag hint those that hold a tag.
  const auto category = ActionCategoryAttribute(ActionCategory::GameObject);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto tagHint = ParamEditorHintAttribute(ParamEditorHint::Tag);

  reg.type<ActivateGameObject>(ns, "ActivateGameObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &ActivateGameObject::target, required)
      .field("activate", &ActivateGameObject::activate, required)
      .field("recursive", &ActivateGameObject::recursive)
      .field("resetOnExit", &ActivateGameObject::resetOnExit)
      .field("everyFrame", &ActivateGameObject::everyFrame);
  reg.type<AddComponent>(ns, "AddComponent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &AddComponent::target, required)
      .field("componentTypeName", &AddComponent::componentTypeName, required)
      .field("storeComponent", &AddComponent::storeComponent, store)
      .field("removeOnExit", &AddComponent::removeOnExit);
  reg.type<HasComponent>(ns, "HasComponent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &HasComponent::target, required)
      .field("componentTypeName", &HasComponent::componentTypeName, required)
      .field("removeOnExit", &HasComponent::removeOnExit)
      .field("trueEvent", &HasComponent::trueEvent)
      .field("falseEvent", &HasComponent::falseEvent)
      .field("storeResult", &HasComponent::storeResult, store)
      .field("everyFrame", &HasComponent::everyFrame);
  reg.type<DestroyComponent>(ns, "DestroyComponent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &DestroyComponent::target, required)
      .field("componentTypeName", &DestroyComponent::componentTypeName, required);
  reg.type<CreateObject>(ns, "CreateObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("templateObject", &CreateObject::templateObject, required)
      .field("spawnPoint", &CreateObject::spawnPoint)
      .field("position", &CreateObject::position)
      .field("rotation", &CreateObject::rotation)
      .field("storeObject", &CreateObject::storeObject, store);
  // The template is not marked required, in contrast to CreateObject, because the action makes a
  // new object without one.
  reg.type<CreateEmptyObject>(ns, "CreateEmptyObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("templateObject", &CreateEmptyObject::templateObject)
      .field("spawnPoint", &CreateEmptyObject::spawnPoint)
      .field("position", &CreateEmptyObject::position)
      .field("rotation", &CreateEmptyObject::rotation)
      .field("storeObject", &CreateEmptyObject::storeObject, store);
  reg.type<DestroyObject>(ns, "DestroyObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &DestroyObject::gameObject, required)
      .field("delay", &DestroyObject::delay)
      .field("detachChildren", &DestroyObject::detachChildren);
  reg.type<DestroyObjects>(ns, "DestroyObjects")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjects", &DestroyObjects::gameObjects, required)
      .field("delay", &DestroyObjects::delay)
      .field("detachChildren", &DestroyObjects::detachChildren);
  // Has no target field, since it acts on the owner of the action.
  reg.type<DestroySelf>(ns, "DestroySelf")
      .base<FsmStateAction>()
      .attributes(category)
      .field("detachChildren", &DestroySelf::detachChildren);
  reg.type<FindClosest>(ns, "FindClosest")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &FindClosest::target, required)
      .field("withTag", &FindClosest::withTag, tagHint)
      .field("ignoreOwner", &FindClosest::ignoreOwner)
      .field("mustBeVisible", &FindClosest::mustBeVisible)
      .field("storeObject", &FindClosest::storeObject, store)
      .field("storeDistance", &FindClosest::storeDistance, store)
      .field("everyFrame", &FindClosest::everyFrame);
  reg.type<FindGameObject>(ns, "FindGameObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("objectName", &FindGameObject::objectName)
      .field("withTag", &FindGameObject::withTag, tagHint)
      .field("store", &FindGameObject::store, required, store);
  reg.type<GetChild>(ns, "GetChild")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetChild::target, required)
      .field("childName", &GetChild::childName)
      .field("withTag", &GetChild::withTag, tagHint)
      .field("storeResult", &GetChild::storeResult, required, store);
  reg.type<GetNextChild>(ns, "GetNextChild")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetNextChild::target, required)
      .field("storeNextChild", &GetNextChild::storeNextChild, required, store)
      .field("loopEvent", &GetNextChild::loopEvent)
      .field("finishedEvent", &GetNextChild::finishedEvent);
  reg.type<GetChildNum>(ns, "GetChildNum")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetChildNum::target, required)
      .field("childIndex", &GetChildNum::childIndex, required)
      .field("store", &GetChildNum::store, required, store);
  reg.type<GetRandomChild>(ns, "GetRandomChild")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetRandomChild::target, required)
      .field("storeResult", &GetRandomChild::storeResult, required, store);
  reg.type<GetRandomObject>(ns, "GetRandomObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("withTag", &GetRandomObject::withTag, tagHint)
      .field("storeResult", &GetRandomObject::storeResult, required, store)
      .field("everyFrame", &GetRandomObject::everyFrame);
  // The two lists are registered as separate fields; nothing here ties their lengths together,
  // which is why OnEnter checks the drawn index.
  reg.type<SelectRandomGameObject>(ns, "SelectRandomGameObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjects", &SelectRandomGameObject::gameObjects, required)
      .field("weights", &SelectRandomGameObject::weights, required)
      .field("storeGameObject", &SelectRandomGameObject::storeGameObject, required, store);
  reg.type<SetParent>(ns, "SetParent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetParent::target, required)
      .field("parent", &SetParent::parent)
      .field("resetLocalPosition", &SetParent::resetLocalPosition)
      .field("resetLocalRotation", &SetParent::resetLocalRotation);
  reg.type<SetTagsOnChildren>(ns, "SetTagsOnChildren")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetTagsOnChildren::target, required)
      .field("tag", &SetTagsOnChildren::tag, required, tagHint)
      .field("filterByComponent", &SetTagsOnChildren::filterByComponent);
  reg.type<DetachChildren>(ns, "DetachChildren")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &DetachChildren::target, required);
  reg.type<FindChild>(ns, "FindChild")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &FindChild::target, required)
      .field("childName", &FindChild::childName, required)
      .field("storeResult", &FindChild::storeResult, required, store);
  reg.type<GetChildCount>(ns, "GetChildCount")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetChildCount::target, required)
      .field("storeResult", &GetChildCount::storeResult, required, store);
  reg.type<GetLayer>(ns, "GetLayer")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &GetLayer::gameObject, required)
      .field("storeResult", &GetLayer::storeResult, required, store)
      .field("everyFrame", &GetLayer::everyFrame);
  reg.type<GetName>(ns, "GetName")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &GetName::gameObject, required)
      .field("storeName", &GetName::storeName, required, store)
      .field("everyFrame", &GetName::everyFrame);
  // The result is not marked required here, unlike in GetRoot below.
  reg.type<GetParent>(ns, "GetParent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetParent::target, required)
      .field("storeResult", &GetParent::storeResult, store);
  reg.type<GetRoot>(ns, "GetRoot")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &GetRoot::target, required)
      .field("storeRoot", &GetRoot::storeRoot, required, store);
  reg.type<GetTag>(ns, "GetTag")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &GetTag::gameObject, required)
      .field("storeResult", &GetTag::storeResult, required, store)
      .field("everyFrame", &GetTag::everyFrame);
  reg.type<GetTagCount>(ns, "GetTagCount")
      .base<FsmStateAction>()
      .attributes(category)
      .field("tag", &GetTagCount::tag, tagHint)
      .field("storeResult", &GetTagCount::storeResult, required, store);
  reg.type<GetTransform>(ns, "GetTransform")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &GetTransform::gameObject, required)
      .field("storeTransform", &GetTransform::storeTransform, required, store)
      .field("everyFrame", &GetTransform::everyFrame);
  // Only the variable to be written is required; the source may stay unset, which clears the
  // variable.
  reg.type<SetGameObject>(ns, "SetGameObject")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectVariable", &SetGameObject::gameObjectVariable, required, store)
      .field("gameObject", &SetGameObject::gameObject)
      .field("everyFrame", &SetGameObject::everyFrame);
  reg.type<SetLayer>(ns, "SetLayer")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetLayer::target, required)
      .field("layer", &SetLayer::layer);
  reg.type<SetName>(ns, "SetName")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetName::target, required)
      .field("name", &SetName::name, required);
  reg.type<SetTag>(ns, "SetTag")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetTag::target, required)
      .field("tag", &SetTag::tag, tagHint);
}

}  // namespace ludomat::actions
