#pragma once
// Array-list search and editing actions: the first or last index of a value (in the
// whole list, from a start or in a range), insert, set (growing the list on request, every
// frame on request), remove by value or position, remove a range, set every item to one
// value and swap two items. Set and Remove go through the proxy, which announces them;
// the others change the list directly. Errors the actions catch (bad ranges, a value
// that is no byte) go to the engine's error log with the failure event.

#include <memory>

#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"

namespace ludomat::collections {

// Without a start index the whole list is searched (an empty one is a caught error); with
// one, the start (and a count) must lie inside the list or the action's error log says so
// and nothing is written or sent.
class ArrayListIndexOf final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> count = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> variable;
  Var<FsmInt> indexOf = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> itemFound;
  std::shared_ptr<FsmEvent> itemNotFound;
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

// Start 0 and count 0 search the whole list (an empty one gives -1); the range messages
// go to the engine's error log.
class ArrayListLastIndexOf final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> count = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> variable;
  Var<FsmInt> indexOf = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> itemFound;
  std::shared_ptr<FsmEvent> itemNotFound;
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListInsert final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> index = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> variable;
  bool convertIntToByte = false;
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

// An index outside the list (without forceResizeIfNeeded) is not caught: it ends the hook.
class ArrayListSet final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> atIndex = NoneVar<FsmInt>();
  bool forceResizeIfNeeded = false;
  bool everyFrame = false;
  std::shared_ptr<FsmVariable> variable;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSet();
};

class ArrayListRemove final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> variable;
  std::shared_ptr<FsmEvent> notFoundEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListRemoveAt final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> index = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListRemoveRange final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> index = NoneVar<FsmInt>();
  Var<FsmInt> count = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListResetValues final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> resetValue;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListSwapItems final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> index1 = NoneVar<FsmInt>();
  Var<FsmInt> index2 = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

void RegisterArrayListSearchActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
