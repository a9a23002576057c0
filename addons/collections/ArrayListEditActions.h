#pragma once
// Array-list creation and editing actions: add one or several items (ints optionally as
// bytes), empty and count a list, test for and create a proxy at run time (optionally
// removed when the state is left), and copy items between lists. Add announces through
// the proxy; AddRange, Clear, Concat and CopyTo change the list directly.

#include <memory>
#include <vector>

#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"

namespace ludomat::collections {

class ArrayListAdd final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> variable;
  bool convertIntToByte = false;
  Var<FsmInt> index = NoneVar<FsmInt>();
  void Reset() override;
  void OnEnter() override;
};

// A missing entry ends the hook with a null-reference error after the entries before it.
class ArrayListAddRange final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::vector<std::shared_ptr<FsmVariable>> variables;
  bool convertIntToByte = false;
  void Reset() override;
  void OnEnter() override;
};

// The snapshot stays as it was.
class ArrayListClear final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

class ArrayListCount final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> count = NoneVar<FsmInt>();
  void Reset() override;
  void OnEnter() override;
};

// The silent lookup: nothing is logged.
class ArrayListExists final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> doesExist = NoneVar<FsmBool>();
  std::shared_ptr<FsmEvent> existsEvent;
  std::shared_ptr<FsmEvent> doesNotExistEvent;
  void Reset() override;
  void OnEnter() override;
};

// Points to an existing proxy (alreadyExistsEvent) or adds one with the reference; the
// one it added is destroyed on exit when removeOnExit is set.
class ArrayListCreate final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> removeOnExit = false;
  std::shared_ptr<FsmEvent> alreadyExistsEvent;
  engine::Ref<LudomatArrayListProxy> addedComponent;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;
};

// Appends the items of every source list to the list of gameObject/reference, with an
// engine-log line of the new count per item. A source that is the target itself gives
// its items once.
class ArrayListConcat final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::vector<std::shared_ptr<FsmOwnerRef>> sourceGameObjects;
  std::vector<Var<FsmString>> sourceReferences;
  void Reset() override;
  void OnEnter() override;
};

// Appends the items from startIndex (count of them, or to the end) to the target list.
class ArrayListCopyTo final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmOwnerRef> gameObjectTarget = std::make_shared<FsmOwnerRef>();
  Var<FsmString> referenceTarget = NoneVar<FsmString>();
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> count = NoneVar<FsmInt>();
  void Reset() override;
  void OnEnter() override;
};

void RegisterArrayListEditActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
