#pragma once
// Hash-table editing actions: add (refusing a key that is there), add many, set, set many,
// remove, clear, rename a key, copy other tables' pairs in, snapshot and revert. Each one
// sets up its proxy on entry, does its work when the set-up succeeds and finishes; none
// repeats. Keys are the texts of string parameters (a none text is the table's null-key
// error); values come from any-kind holders, an int optionally stored as a byte.

#include <memory>
#include <vector>

#include "addons/collections/CollectionsActions.h"
#include "core/FsmEvent.h"
#include "core/FsmVariable.h"

namespace ludomat::collections {

class HashTableAdd final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> key;
  std::shared_ptr<FsmVariable> variable;
  bool convertIntToByte = false;
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> keyExistsAlreadyEvent;

  HashTableAdd() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// With keyExistsAlreadyEvent set, any key already there sends it and adds nothing;
// otherwise the first repeated key ends the hook with the table's error (pairs before it
// stay) and no success event.
class HashTableAddMany final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> variables;
  bool convertIntToByte = false;
  std::shared_ptr<FsmEvent> successEvent;
  std::shared_ptr<FsmEvent> keyExistsAlreadyEvent;

  HashTableAddMany() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class HashTableSet final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> key;
  std::shared_ptr<FsmVariable> variable;
  bool convertIntToByte = false;

  HashTableSet() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class HashTableSetMany final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::vector<Var<FsmString>> keys;
  std::vector<std::shared_ptr<FsmVariable>> variables;
  bool convertIntToByte = false;

  HashTableSetMany() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class HashTableRemove final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> key;

  HashTableRemove() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// The actions that work on the whole table: clear it, take a snapshot, revert to it.
class HashTableWholeTableAction : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;

  void Reset() override;
  void OnEnter() override;

 protected:
  virtual void Apply() = 0;
};

class HashTableClear final : public HashTableWholeTableAction {
 public:
  HashTableClear() { Reset(); }

 private:
  void Apply() override { Table().Clear(); }
};

// Moves a key's value under a new key; keyNotFoundEvent when the key is not there,
// newKeyExistsAlreadyEvent when the new key is (also when both are the same).
class HashTableEditKey final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  Var<FsmString> key;
  Var<FsmString> newKey;
  std::shared_ptr<FsmEvent> keyNotFoundEvent;
  std::shared_ptr<FsmEvent> newKeyExistsAlreadyEvent;

  HashTableEditKey() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Copies the pairs of every source table into the destination (gameObject, reference);
// a key already there keeps its value unless overwriteExistingKey. A source that cannot
// be set up is skipped after the lookup's message.
class HashTableConcat final : public HashTableActions {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmString> reference;
  std::vector<std::shared_ptr<FsmOwnerRef>> sourceGameObjects;
  std::vector<Var<FsmString>> sourceReferences;
  Var<FsmBool> overwriteExistingKey;

  HashTableConcat() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class HashTableTakeSnapShot final : public HashTableWholeTableAction {
 public:
  HashTableTakeSnapShot() { Reset(); }

 private:
  void Apply() override { proxy->TakeSnapShot(); }
};

// A new table object replaces the old one; holders of the old object keep it.
class HashTableRevertToSnapShot final : public HashTableWholeTableAction {
 public:
  HashTableRevertToSnapShot() { Reset(); }

 private:
  void Apply() override { proxy->RevertToSnapShot(); }
};

void RegisterHashTableEditActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::collections
