#pragma once
// Actions on the proxy components themselves: create a hash-table proxy at run time
// (optionally removed when the state is left), destroy a proxy by reference, find an
// array-list proxy anywhere in the scene, test for a hash-table proxy, and test whether a
// proxy's collection is empty. The create, exists and is-empty actions use the silent
// lookup; an is-empty test that finds no proxy (or one that has not woken) warns in the
// action's log and sends nothing.

#include <memory>

#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"

namespace ludomat::collections {

class HashTableCreate final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> removeOnExit = false;
  std::shared_ptr<FsmEvent> alreadyExistsEvent;
  engine::Ref<LudomatHashTableProxy> addedComponent;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;
};

// Destroys the first proxy on the found proxy's object whose reference equals the
// action's exactly (a lone proxy with another reference is not destroyed).
class DestroyArrayListProxy final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> notFoundEvent;
  void Reset() override;
  void OnEnter() override;
};

class DestroyHashTableProxy final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> notFoundEvent;
  void Reset() override;
  void OnEnter() override;
};

// Stays active after a find (until the state is left).
class FindArrayList final : public CollectionsActions {
 public:
  Var<FsmString> reference = std::string();
  Var<FsmGameObject> store = NoneVar<FsmGameObject>();
  std::shared_ptr<FsmEvent> foundEvent;
  std::shared_ptr<FsmEvent> notFoundEvent;
  void Reset() override;
  void OnEnter() override;
};

class HashTableExists final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> doesExist = NoneVar<FsmBool>();
  std::shared_ptr<FsmEvent> existsEvent;
  std::shared_ptr<FsmEvent> doesNotExistEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListIsEmpty final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> isEmpty = NoneVar<FsmBool>();
  std::shared_ptr<FsmEvent> isEmptyEvent;
  std::shared_ptr<FsmEvent> isNotEmptyEvent;
  void Reset() override;
  void OnEnter() override;
};

class HashTableIsEmpty final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> isEmpty = NoneVar<FsmBool>();
  std::shared_ptr<FsmEvent> isEmptyEvent;
  std::shared_ptr<FsmEvent> isNotEmptyEvent;
  void Reset() override;
  void OnEnter() override;
};

void RegisterCollectionProxyActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
