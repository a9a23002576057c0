#pragma once
// Hash-table reading actions: get one or many values by key, the key of a value, walk the
// pairs one per entry of the state, test for a key or a value, count the pairs, and copy
// the keys or the values to the end of an array-list proxy's list. Values go into any-kind
// outputs converted to the output's kind; none repeats.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"
#include "core/FsmVariable.h"
#include "engine/runtime/Collections.h"

namespace ludomat::collections {

// One pair per entry: the first entry of an iteration takes a copy of the table's keys;
// each entry reads the pair at the next index into key and result and sends loopEvent;
// the entry after the last pair (or the one that reads the pair at a positive endIndex)
// sends finishedEvent, and the next entry starts over. reset true starts over at once. A
// key removed since the copy reads as a none value (the result's default); an error in a
// read goes to the engine log with failureEvent, and the walk goes on.
class HashTableGetNext final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmBool> reset;
  Var<FsmInt> startIndex;
  Var<FsmInt> endIndex;
  std::shared_ptr<FsmEvent> loopEvent;
  std::shared_ptr<FsmEvent> finishedEvent;
  std::shared_ptr<FsmEvent> failureEvent;
  Var<FsmString> key = actions::NoneVar<FsmString>();
  std::shared_ptr<FsmVariable> result;

  HashTableGetNext() { Reset(); }
  void Reset() override;
  void OnEnter() override;

  // Working state, registered as non-public fields.
 public:
  void GetNextItem();
  std::shared_ptr<engine::rt::ArrayList> keys_;
  std::int32_t nextItemIndex_ = 0;
};

class HashTableGet final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference = actions::NoneVar<FsmString>();
  Var<FsmString> key;
  std::shared_ptr<FsmVariable> result;
  std::shared_ptr<FsmEvent> keyFoundEvent;
  std::shared_ptr<FsmEvent> keyNotFoundEvent;

  HashTableGet() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// A key that is not there leaves its result as it was.
class HashTableGetMany final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference = actions::NoneVar<FsmString>();
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> results;

  HashTableGetMany() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The key of the first pair (in the table's order) whose value equals the value; a none
// value finds a pair whose value is none.
class HashTableGetKeyFromValue final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::shared_ptr<FsmVariable> theValue = std::make_shared<FsmVariable>();
  Var<FsmString> result = actions::NoneVar<FsmString>();
  std::shared_ptr<FsmEvent> keyFoundEvent;
  std::shared_ptr<FsmEvent> keyNotFoundEvent;

  HashTableGetKeyFromValue() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// HashTableContains and HashTableContainsKey are the same test under two names.
class HashTableKeyTest : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> key;
  Var<FsmBool> containsKey;
  std::shared_ptr<FsmEvent> keyFoundEvent;
  std::shared_ptr<FsmEvent> keyNotFoundEvent;

  void Reset() override;
  void OnEnter() override;
};

class HashTableContains final : public HashTableKeyTest {
 public:
  HashTableContains() { Reset(); }
};

class HashTableContainsKey final : public HashTableKeyTest {
 public:
  HashTableContainsKey() { Reset(); }
};

// Values compare by kind and value: an int 1 does not find a float 1.
class HashTableContainsValue final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::shared_ptr<FsmVariable> variable;
  Var<FsmBool> containsValue;
  std::shared_ptr<FsmEvent> valueFoundEvent;
  std::shared_ptr<FsmEvent> valueNotFoundEvent;

  HashTableContainsValue() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class HashTableCount final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmInt> count;

  HashTableCount() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Appends the keys (HashTableValues: the values) in the table's order to the list of the
// array-list proxy found on arrayListGameObject; the list is not cleared first.
class HashTableCopyToList : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::shared_ptr<FsmOwnerRef> arrayListGameObject;
  Var<FsmString> arrayListReference;

  void Reset() override;
  void OnEnter() override;

 protected:
  explicit HashTableCopyToList(bool values) : values_(values) {}

  // Working state, registered as non-public fields.
 public:
  bool values_;
};

class HashTableKeys final : public HashTableCopyToList {
 public:
  HashTableKeys() : HashTableCopyToList(false) { Reset(); }
};

class HashTableValues final : public HashTableCopyToList {
 public:
  HashTableValues() : HashTableCopyToList(true) { Reset(); }
};

void RegisterHashTableReadActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
