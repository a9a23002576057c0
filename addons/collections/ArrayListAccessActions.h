#pragma once
// Array-list item access and iteration actions: an item by index, at random or relative
// to a base index (wrapping both ways), one item per entry of the state forwards or
// backwards (driven by the loop event, ending with the finished event), and whether the
// list holds a variable's value. Items go into the result holders with the converting
// rules (an int item into a float variable, ...).
//
// GetNext and GetPrevious keep their position on the action across entries of the state;
// it returns to the start when the end is reached or when `reset` is set. GetPrevious
// delivers the first item together with the finished event.

#include <cstdint>
#include <memory>

#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"

namespace ludomat::collections {

class ArrayListGet final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> atIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> result;
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

class ArrayListGetNext final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> reset = NoneVar<FsmBool>();
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> endIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> loopEvent;
  std::shared_ptr<FsmEvent> finishedEvent;
  std::shared_ptr<FsmEvent> failureEvent;
  Var<FsmInt> currentIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> result;
  std::int32_t nextItemIndex = 0;
  void Reset() override;
  void OnEnter() override;

 private:
  void Step();
};

class ArrayListGetPrevious final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmBool> reset = NoneVar<FsmBool>();
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> endIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> loopEvent;
  std::shared_ptr<FsmEvent> finishedEvent;
  std::shared_ptr<FsmEvent> failureEvent;
  Var<FsmInt> currentIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> result;
  std::int32_t nextItemIndex = 0;  // an offset back from lastIndex
  std::int32_t lastIndex = 0;
  void Reset() override;
  void OnEnter() override;

 private:
  void Step();
};

// An empty list fails the read (failureEvent, with the error in the warning log).
class ArrayListGetRandom final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> randomItem;
  Var<FsmInt> randomIndex = NoneVar<FsmInt>();
  std::shared_ptr<FsmEvent> failureEvent;
  void Reset() override;
  void OnEnter() override;
};

// The position (base + increment) wraps around the list: -1 is the last item. An empty
// list has no position: an error in the action's log, nothing written.
class ArrayListGetRelative final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  Var<FsmInt> baseIndex = NoneVar<FsmInt>();
  Var<FsmInt> increment = NoneVar<FsmInt>();
  std::shared_ptr<FsmVariable> result;
  Var<FsmInt> resultIndex = NoneVar<FsmInt>();
  void Reset() override;
  void OnEnter() override;
};

// Array and enum values, and a holder without a kind, are never contained.
class ArrayListContains final : public ArrayListActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> reference = NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> variable;
  Var<FsmBool> isContained = NoneVar<FsmBool>();
  std::shared_ptr<FsmEvent> isContainedEvent;
  std::shared_ptr<FsmEvent> isNotContainedEvent;
  void Reset() override;
  void OnEnter() override;
};

void RegisterArrayListAccessActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
