#pragma once
// Array-list actions over game objects: the item closest to or farthest from a point
// (optionally only items in line of sight through the 3D physics world), the item whose
// machine holds the largest value of a float variable, an item by name and tag, the list
// filled with the objects of a tag, and all items switched active or inactive.
// Items must be game objects (another kind is the runtime's invalid-cast error); none and
// destroyed items are skipped, but indexes count every item.

#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"
#include "hosting/LudomatFSM.h"

namespace ludomat::collections {

// The four distance actions. Distances are measured squared from distanceFrom's position
// plus orDistanceFromVector3 (from the vector alone without distanceFrom); among equal
// distances the later item wins. The in-sight forms cast a line from fromGameObject's
// position to each item against the layers of layerMask (inverted by invertMask) and skip
// an item the line hits anything on the way to, its own collider included; the machine
// keeps each cast's hit as its last raycast hit. Nothing is written when no item
// qualifies.
class ArrayListDistanceAction : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmGameObject> distanceFrom;
  Var<FsmVector3> orDistanceFromVector3;
  bool everyFrame = true;
  // In-sight forms only.
  std::shared_ptr<FsmOwnerRef> fromGameObject;
  std::vector<Var<FsmInt>> layerMask;
  Var<FsmBool> invertMask;

  void OnEnter() override;
  void OnUpdate() override;

 protected:
  ArrayListDistanceAction(bool farthest, bool inSight) : farthest_(farthest), inSight_(inSight) {}
  void ResetDistance();
  virtual const Var<FsmGameObject>& ResultObject() const = 0;
  virtual const Var<FsmInt>& ResultIndex() const = 0;

  // Working state, registered as non-public fields.
 public:
  void DoWork();
  bool farthest_;
  bool inSight_;
};

class ArrayListGetClosestGameObject final : public ArrayListDistanceAction {
 public:
  Var<FsmGameObject> closestGameObject;
  Var<FsmInt> closestIndex;

  ArrayListGetClosestGameObject() : ArrayListDistanceAction(false, false) { Reset(); }
  void Reset() override;

 private:
  const Var<FsmGameObject>& ResultObject() const override { return closestGameObject; }
  const Var<FsmInt>& ResultIndex() const override { return closestIndex; }
};

class ArrayListGetClosestGameObjectInSight final : public ArrayListDistanceAction {
 public:
  Var<FsmGameObject> closestGameObject;
  Var<FsmInt> closestIndex;

  ArrayListGetClosestGameObjectInSight() : ArrayListDistanceAction(false, true) { Reset(); }
  void Reset() override;

 private:
  const Var<FsmGameObject>& ResultObject() const override { return closestGameObject; }
  const Var<FsmInt>& ResultIndex() const override { return closestIndex; }
};

class ArrayListGetFarthestGameObject final : public ArrayListDistanceAction {
 public:
  Var<FsmGameObject> farthestGameObject;
  Var<FsmInt> farthestIndex;

  ArrayListGetFarthestGameObject() : ArrayListDistanceAction(true, false) { Reset(); }
  void Reset() override;

 private:
  const Var<FsmGameObject>& ResultObject() const override { return farthestGameObject; }
  const Var<FsmInt>& ResultIndex() const override { return farthestIndex; }
};

class ArrayListGetFarthestGameObjectInSight final : public ArrayListDistanceAction {
 public:
  Var<FsmGameObject> farthestGameObject;
  Var<FsmInt> farthestIndex;

  ArrayListGetFarthestGameObjectInSight() : ArrayListDistanceAction(true, true) { Reset(); }
  void Reset() override;

 private:
  const Var<FsmGameObject>& ResultObject() const override { return farthestGameObject; }
  const Var<FsmInt>& ResultIndex() const override { return farthestIndex; }
};

// The item whose machine (fsmName; empty: the first) holds the largest value of the float
// variable; an item without a machine is skipped. Nothing is done while storeMaxValue
// names no variable; with no live item the results stay as they were.
class ArrayListGetMaxFsmFloatGameObject final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> fsmName;
  Var<FsmString> floatVariableName;
  bool everyFrame = true;
  Var<FsmFloat> storeMaxValue;
  Var<FsmGameObject> maxGameObject;
  Var<FsmInt> maxIndex;

  ArrayListGetMaxFsmFloatGameObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // Working state, registered as non-public fields.
 public:
  void DoWork();
  engine::Ref<LudomatFSM> host_;
};

// The first item with the name and the tag (the tag alone for an empty name; the name
// alone while withTag is empty or none).
class ArrayListContainsGameObject final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference = actions::NoneVar<FsmString>();
  Var<FsmString> gameObjectName;
  Var<FsmString> withTag;
  Var<FsmGameObject> result;
  Var<FsmInt> resultIndex;
  Var<FsmBool> isContained;
  std::shared_ptr<FsmEvent> isContainedEvent;
  std::shared_ptr<FsmEvent> isNotContainedEvent;

  ArrayListContainsGameObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  std::int32_t Find();
};

// Replaces the items by the active objects that carry the tag, in the engine's order; an
// undefined tag is the engine's error.
class ArrayListFindGameObjectsByTag final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> tag;

  ArrayListFindGameObjectsByTag() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Sets every item active or inactive; with resetOnExit, leaving the state gives each its
// own former active flag back.
class ArrayListActivateGameObjects final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference = actions::NoneVar<FsmString>();
  Var<FsmBool> activate;
  Var<FsmBool> resetOnExit;

  ArrayListActivateGameObjects() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

  // Working state, registered as non-public fields.
 public:
  std::vector<bool> savedStates_;
  bool saved_ = false;
};

void RegisterArrayListGameObjectActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
