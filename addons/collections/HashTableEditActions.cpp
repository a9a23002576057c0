/*
 * Actions that change a hash table held by a proxy component. Each OnEnter goes the same way:
 * SetUpFrom finds the proxy from the object and reference, IsProxyValid confirms there is a table
 * to work on, the edit runs, and Finish ends the action even when the set-up failed. Table() reads
 * through the proxy field, so it is used only after both tests, and it follows the field when
 * HashTableConcat points it at a source. Keys and values that come from parameters pass through
 * KeyOf and StoredValue. The function at the end describes the actions and their fields to the
 * type registry.
 */
#include "addons/collections/HashTableEditActions.h"

#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionActionTexts.h"
#include "addons/collections/CollectionTexts.h"
#include "addons/collections/CollectionActionHelpers.h"
#include "addons/collections/CollectionActionSupport.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using actions::NoneVar;
using actions::SendIfSet;

// ---- add and set --------------------------------------------------------------------------

void HashTableAdd::Reset() {
  // The constructor runs Reset too, so these are also the starting values of a new action. The
  // owner reference is a fresh object, not one shared with other actions.
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  key = NoneVar<FsmString>();
  variable = NoneHolder();
  convertIntToByte = false;
  successEvent.reset();
  keyExistsAlreadyEvent.reset();
}

// Only an absent key is added; one that is there keeps its value. With {a: 1} in the table, adding
// a = 2 leaves the 1 in place and sends keyExistsAlreadyEvent, while adding b = 2 stores it and
// sends successEvent.
void HashTableAdd::OnEnter() {
  // The proxy is tested before the key, so a proxy without a table sends no event.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    const rt::Box k = KeyOf(key);
    if (Table().ContainsKey(k)) {
      SendIfSet(*this, keyExistsAlreadyEvent);
    } else {
      // The value is read only on this branch, and stored before the event goes out, so whatever
      // the event starts finds the pair in the table.
      Table().Add(k, StoredValue(Fsm, variable, convertIntToByte));
      SendIfSet(*this, successEvent);
    }
  }
  Finish();
}

// With the empty key list left here, OnEnter adds nothing and still sends successEvent when the
// proxy is usable.
void HashTableAddMany::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  keys.clear();
  variables.clear();
  convertIntToByte = false;
  successEvent.reset();
  keyExistsAlreadyEvent.reset();
}

// Works in two passes, first testing the keys and then adding the pairs, so that a clash with the
// table is found before anything has changed. With b in the table and keys a, b, the first pass
// stops at b and a is not added.
void HashTableAddMany::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::Hashtable& table = Table();
    // The test pass runs only when there is an event to report a clash with. Without one, a key
    // already there is left for the table's Add to refuse.
    if (keyExistsAlreadyEvent) {
      for (const Var<FsmString>& k : keys) {
        if (table.ContainsKey(KeyOf(k))) {
          SendIfSet(*this, keyExistsAlreadyEvent);
          // This early way out has to finish the action itself, as it skips the call at the end.
          Finish();
          return;
        }
      }
    }
    // Keys and holders are matched by position. The key list sets the number of pairs, so holders
    // beyond its length are not read.
    for (std::size_t i = 0; i < keys.size(); ++i)
      table.Add(KeyOf(keys[i]), StoredValue(Fsm, HolderAt(variables, i), convertIntToByte));
    SendIfSet(*this, successEvent);
  }
  Finish();
}

void HashTableSet::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  key = NoneVar<FsmString>();
  variable = NoneHolder();
  convertIntToByte = false;
}

// Unlike HashTableAdd, this does not ask whether the key is there: a new key is added and an
// existing one gets the new value. The action has no events, so the flow is not told which case it
// was.
void HashTableSet::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid())
    Table().Set(KeyOf(key), StoredValue(Fsm, variable, convertIntToByte));
  Finish();
}

void HashTableSetMany::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  keys.clear();
  variables.clear();
  convertIntToByte = false;
}

// Pairs are set in list order, so when a key is listed twice the later value stays: a = 1 followed
// by a = 2 leaves 2.
void HashTableSetMany::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      Table().Set(KeyOf(keys[i]), StoredValue(Fsm, HolderAt(variables, i), convertIntToByte));
  }
  Finish();
}

// ---- remove, clear, rename ----------------------------------------------------------------

void HashTableRemove::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  key = NoneVar<FsmString>();
}

// No event tells whether the key was there; the flow goes on through Finish in both cases.
void HashTableRemove::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) Table().Remove(KeyOf(key));
  Finish();
}

// Shared by the clear, snapshot and revert actions, whose constructors call it. They add no fields
// of their own, so nothing more needs resetting.
void HashTableWholeTableAction::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
}

// Holds the guard for the whole-table actions: Apply is called only once the proxy is found and
// has a table, so its overrides use proxy and Table() without testing them. Calling Apply from
// anywhere else would need the same tests first.
void HashTableWholeTableAction::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) Apply();
  Finish();
}

void HashTableEditKey::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  key = NoneVar<FsmString>();
  newKey = NoneVar<FsmString>();
  keyNotFoundEvent.reset();
  newKeyExistsAlreadyEvent.reset();
}

// Renames by storing the value under the new key and then dropping the old one. The old key is
// tested first, so when it is missing and the new key is taken as well, only keyNotFoundEvent is
// sent. A successful rename sends no event.
void HashTableEditKey::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::Hashtable& table = Table();
    // Both keys are read once up front, so the tests and the move below work on the same pair of
    // keys.
    const rt::Box from = KeyOf(key), to = KeyOf(newKey);
    if (!table.ContainsKey(from)) {
      SendIfSet(*this, keyNotFoundEvent);
    } else if (table.ContainsKey(to)) {
      // Giving the same text for both keys ends here. That matters because the Set and Remove
      // below would then work on one and the same pair, and renaming a to a would delete it.
      SendIfSet(*this, newKeyExistsAlreadyEvent);
    } else {
      // The value has to be fetched and stored before the old key goes; after Remove it could no
      // longer be reached through that key.
      table.Set(to, table.Get(from));
      table.Remove(from);
    }
  }
  Finish();
}

// ---- concat ---------------------------------------------------------------------

void HashTableConcat::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  sourceGameObjects.clear();
  sourceReferences.clear();
  overwriteExistingKey = NoneVar<FsmBool>();
}

// Merges the sources one after another, so their order decides who wins a shared key. With {a: 1}
// as destination and the sources {a: 2, b: 3} and {b: 4}, the result is {a: 1, b: 3} without
// overwriting, where the first to bring a key wins, and {a: 2, b: 4} with it, where the last one
// does.
void HashTableConcat::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // Held here: the proxy field moves on to each source in turn.
    const std::shared_ptr<rt::Hashtable> destination = proxy->GetHashTable();
    // A null parameter counts as false, so keys are kept unless overwriting is asked for.
    const bool overwrite = overwriteExistingKey && overwriteExistingKey->Value;
    // References are paired with objects by position, and the object list sets how many sources
    // are tried.
    for (std::size_t i = 0; i < sourceGameObjects.size(); ++i) {
      const Var<FsmString>& sourceReference = HolderAt(sourceReferences, i);
      // After this call proxy and Table() mean the source, so the destination is reached only
      // through the pointer held above. A source without a usable table does not stop the
      // remaining ones from being merged.
      if (!SetUpHashTableProxy(TargetOf(sourceGameObjects[i]), ReferenceOf(sourceReference)) || !IsProxyValid())
        continue;
      // A copy of the pairs: a source may be the destination itself.
      const std::vector<rt::Hashtable::Entry> pairs(Table().Entries().begin(), Table().Entries().end());
      for (const auto& [k, v] : pairs) {
        // Tests the destination as it stands now, including the pairs brought in by earlier
        // sources.
        if (!destination->ContainsKey(k) || overwrite) destination->Set(k, v);
      }
    }
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterHashTableEditActions(rt::TypeRegistry& reg) {
  // Attributes used by several actions are built once here and passed to each registration, so the
  // same field carries the same text throughout.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kHashTableCategory));
  // The texts are string views while a string is passed to the attribute, hence the conversion in
  // these small makers.
  const auto describe = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  const auto tip = describe;
  const auto section = [](std::string_view title) { return ParamSectionAttribute(std::string(title)); };
  const auto group = ParamArrayGroupAttribute("Count", "Key", "Value");
  const auto objectTip = tip(texts::kHashTableGameObjectTip);
  const auto referenceTip = tip(texts::kHashTableActionReferenceTip);
  const auto setUp = section(texts::kSetUpSection);

  // Each entry ties a registered name to a member pointer. A field added to the class needs an
  // entry here as well to become known to the registry.
  reg.type<HashTableAdd>(ns, "HashTableAdd")
      .base<HashTableActions>()
      .attributes(category, describe("Add an key/value pair to a Ludomat HashTable Proxy component (LudomatHashTableProxy)."))
      .field("gameObject", &HashTableAdd::gameObject, objectTip, setUp)
      .field("reference", &HashTableAdd::reference, referenceTip)
      .field("key", &HashTableAdd::key, tip("The Key value for that hash set"), section(texts::kDataSection))
      .field("variable", &HashTableAdd::variable, tip("The variable to add."))
      .field("convertIntToByte", &HashTableAdd::convertIntToByte, tip(texts::kIntToByteTip))
      .field("successEvent", &HashTableAdd::successEvent, tip("The event to trigger when element is added"),
             section(texts::kResultSection))
      .field("keyExistsAlreadyEvent", &HashTableAdd::keyExistsAlreadyEvent,
             tip("The event to trigger when element exists already"));
  reg.type<HashTableAddMany>(ns, "HashTableAddMany")
      .base<HashTableActions>()
      .attributes(category, describe("Add key/value pairs to a Ludomat HashTable Proxy component (LudomatHashTableProxy)."))
      .field("gameObject", &HashTableAddMany::gameObject, objectTip, setUp)
      .field("reference", &HashTableAddMany::reference, referenceTip)
      .field("keys", &HashTableAddMany::keys, tip("The Key"), group, section(texts::kDataSection))
      .field("variables", &HashTableAddMany::variables, tip("The value for that key"))
      .field("convertIntToByte", &HashTableAddMany::convertIntToByte, tip(texts::kIntToByteTip))
      .field("successEvent", &HashTableAddMany::successEvent, tip("The event to trigger when elements are added"),
             section(texts::kResultSection))
      .field("keyExistsAlreadyEvent", &HashTableAddMany::keyExistsAlreadyEvent,
             tip("The event to trigger when elements exists already"));
  reg.type<HashTableSet>(ns, "HashTableSet")
      .base<HashTableActions>()
      .attributes(category, describe("Set an key/value pair to a Ludomat HashTable Proxy component (LudomatHashTableProxy)"))
      .field("gameObject", &HashTableSet::gameObject, objectTip, setUp)
      .field("reference", &HashTableSet::reference, referenceTip)
      .field("key", &HashTableSet::key, tip("The Key value for that hash set"), section(texts::kDataSection))
      .field("variable", &HashTableSet::variable, tip("The variable to set."))
      .field("convertIntToByte", &HashTableSet::convertIntToByte, tip(texts::kIntToByteTip));
  reg.type<HashTableSetMany>(ns, "HashTableSetMany")
      .base<HashTableActions>()
      .attributes(category, describe("Set key/value pairs to a Ludomat HashTable Proxy component (LudomatHashTableProxy)"))
      .field("gameObject", &HashTableSetMany::gameObject, objectTip, setUp)
      .field("reference", &HashTableSetMany::reference, referenceTip)
      .field("keys", &HashTableSetMany::keys, tip("The Key values for that hash set"), group,
             section(texts::kDataSection))
      .field("variables", &HashTableSetMany::variables, tip("The variable to set."))
      .field("convertIntToByte", &HashTableSetMany::convertIntToByte, tip(texts::kIntToByteTip));
  reg.type<HashTableRemove>(ns, "HashTableRemove")
      .base<HashTableActions>()
      .attributes(category, describe("Remove an item by key ( key/value pairs) in a Ludomat HashTable Proxy component "
                                     "(LudomatHashTableProxy)."))
      .field("gameObject", &HashTableRemove::gameObject, objectTip, setUp)
      .field("reference", &HashTableRemove::reference, referenceTip)
      .field("key", &HashTableRemove::key, tip("The item key in that hashTable"));
  // The base named here is HashTableActions, although the C++ class derives from it through
  // HashTableWholeTableAction, which this function does not register. The two inherited fields are
  // therefore listed again for each of the clear, snapshot and revert actions.
  reg.type<HashTableClear>(ns, "HashTableClear")
      .base<HashTableActions>()
      .attributes(category, describe("Remove all content of a Ludomat hashtable Proxy component"))
      .field("gameObject", &HashTableClear::gameObject, objectTip, setUp)
      .field("reference", &HashTableClear::reference, referenceTip);
  reg.type<HashTableEditKey>(ns, "HashTableEditKey")
      .base<HashTableActions>()
      .attributes(category, describe("Edit a key from a Ludomat HashTable Proxy component (LudomatHashTableProxy)"))
      .field("gameObject", &HashTableEditKey::gameObject, objectTip, setUp)
      .field("reference", &HashTableEditKey::reference, referenceTip)
      .field("key", &HashTableEditKey::key, tip("The Key value to edit"))
      .field("newKey", &HashTableEditKey::newKey, tip("The Key value to edit"))
      .field("keyNotFoundEvent", &HashTableEditKey::keyNotFoundEvent,
             tip("Event sent if this HashTable key does not exists"))
      .field("newKeyExistsAlreadyEvent", &HashTableEditKey::newKeyExistsAlreadyEvent,
             tip("Event sent if this HashTable already contains the new key"));
  // Takes its own section and reference text instead of the shared ones, because here gameObject
  // and reference name the table that receives the pairs, next to a second set of fields for the
  // sources.
  reg.type<HashTableConcat>(ns, "HashTableConcat")
      .base<HashTableActions>()
      .attributes(category, describe("Concat joins two or more hashTable proxy components. if a target is specified, "
                                     "the method use the target store the concatenation, else the "))
      .field("gameObject", &HashTableConcat::gameObject, objectTip, section("Storage"))
      .field("reference", &HashTableConcat::reference,
             tip("Author defined Reference of the Ludomat HashTable Proxy component to store the concatenation ( "
                 "necessary if several component coexists on the same GameObject"))
      .field("sourceGameObjects", &HashTableConcat::sourceGameObjects,
             tip("The GameObject with the Ludomat HashTable Proxy component to copy to"),
             ParamArrayGroupAttribute("HashTables to concatenate", "HashTable GameObject", "Reference"),
             section("HashTables"))
      .field("sourceReferences", &HashTableConcat::sourceReferences,
             tip("Author defined Reference of the Ludomat ArrayList Proxy component to copy to ( necessary if several "
                 "component coexists on the same GameObject"))
      .field("overwriteExistingKey", &HashTableConcat::overwriteExistingKey,
             tip("Overwrite existing key with new values"));
  reg.type<HashTableTakeSnapShot>(ns, "HashTableTakeSnapShot")
      .base<HashTableActions>()
      .attributes(category, describe("Takes a Ludomat HashTable Proxy component snapshot, use action "
                                     "HashTableRevertToSnapShot was used. A Snapshot is taken by default at the "
                                     "beginning for the prefill data"))
      .field("gameObject", &HashTableTakeSnapShot::gameObject, objectTip, setUp)
      .field("reference", &HashTableTakeSnapShot::reference, referenceTip);
  reg.type<HashTableRevertToSnapShot>(ns, "HashTableRevertToSnapShot")
      .base<HashTableActions>()
      .attributes(category, describe("Revert a Ludomat HashTable Proxy component to the prefill data, either defined "
                                     "at runtime or when the action HashTableTakeSnapShot was used."))
      .field("gameObject", &HashTableRevertToSnapShot::gameObject, objectTip, setUp)
      .field("reference", &HashTableRevertToSnapShot::reference, referenceTip);
}

}  // namespace ludomat::collections
