#pragma once
// Array-list ordering, snapshot and broadcast actions: reverse, sort (the items' default
// order; items without a common order end the hook with the runtime's error), shuffle a
// span with the engine's random numbers, take a snapshot or revert to it, and send an
// event to the machines of every game object in the list. The broadcast walks a copy of
// the list taken first, so receivers that change the list do not disturb it.

#include <memory>

#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"

namespace ludomat::collections {

class ArrayListReverse final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

class ArrayListSort final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

// Fisher-Yates downwards over the items from startIndex to startIndex + shufflingRange
// (to the end for a range of 0); the span's bounds go to the engine log first.
class ArrayListShuffle final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> startIndex = 0;
  Var<FsmInt> shufflingRange = 0;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListTakeSnapShot final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

class ArrayListRevertToSnapShot final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  void Reset() override;
  void OnEnter() override;
};

// Items must be game objects or none (another kind ends the hook with an invalid-cast
// error, after the items before it); `eventTarget` is kept for stored scenes only.
class ArrayListSendEventToGameObjects final : public ArrayListActions {
 public:
  std::shared_ptr<FsmEventTarget> eventTarget = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmEvent> sendEvent;
  Var<FsmBool> excludeSelf = false;
  Var<FsmBool> sendToChildren = false;
  void Reset() override;
  void OnEnter() override;
};

void RegisterArrayListOrderActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
