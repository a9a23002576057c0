/*
 * Actions that read a proxy's hash table without changing it: a step-by-step walk over its pairs,
 * look-ups by key and by value, tests, a count, and copies of the keys or values into an array
 * list. Apart from HashTableGetNext, each OnEnter does its whole job in one visit: set up the
 * proxy, read, store, send an event if it has one, and finish. HashTableGetNext keeps a copied key
 * list and an index between visits, and the flow has to enter it again for each pair. Outputs are
 * written before the event goes out, so what the event starts can read them.
 */
#include "addons/collections/HashTableReadActions.h"

#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionActionHelpers.h"
#include "addons/collections/CollectionActionSupport.h"
#include "addons/collections/CollectionActionTexts.h"
#include "addons/collections/CollectionTexts.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using actions::NoneVar;
using actions::SendIfSet;

namespace {

// A null output is passed over, so callers can store a result without testing for one. The value's
// type is deduced apart from V and only has to be assignable to the output's Value.
template <class V>
void Write(const Var<V>& output, auto value) {
  if (output) output->Value = std::move(value);
}

// Null reads as 0, which HashTableGetNext takes as no start or end given.
int IntOf(const Var<FsmInt>& parameter) { return parameter ? parameter->Value : 0; }

}  // namespace

// ---- iteration ----------------------------------------------------------------------------

void HashTableGetNext::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  reset = NoneVar<FsmBool>();
  startIndex = NoneVar<FsmInt>();
  endIndex = NoneVar<FsmInt>();
  loopEvent.reset();
  finishedEvent.reset();
  failureEvent.reset();
  result = NoneHolder();
}

// A walk is spread over visits, and nextItemIndex_ tells where it stands: 0 means a fresh start
// with set-up and a new key copy, another value means going on with the list copied before. A
// finished walk puts it back to 0, so the next visit begins again. With keys a, b, c and no
// limits, the first three visits give a, b and c with loopEvent, and the fourth stores nothing and
// sends finishedEvent.
void HashTableGetNext::OnEnter() {
  // Tested before the resume branch, so a reset in the middle of a walk wins over the saved index.
  // The flag is cleared in the parameter itself; left true, it would restart the walk on each
  // visit and keep giving the first pair.
  if (reset && reset->Value) {
    reset->Value = false;
    nextItemIndex_ = 0;
  } else if (nextItemIndex_ != 0) {
    // Going on with a walk skips the set-up and uses the proxy and keys found at its start.
    GetNextItem();
    Finish();
    return;
  }
  // A proxy without a table fails like a failed set-up (there are no keys to copy).
  if (!SetUpFrom(gameObject, reference) || !IsProxyValid()) {
    // The index is still 0 here, so the next visit tries the set-up afresh.
    SendIfSet(*this, failureEvent);
    Finish();
    return;
  }
  // The keys are copied once for the whole walk, because positions in the live table could shift
  // when pairs are added or removed between visits. A key added after this point is not visited in
  // this walk.
  keys_ = std::make_shared<rt::ArrayList>(Table().Keys());
  // Applied only at a fresh start. With five keys and startIndex 2 the walk gives the items at 2,
  // 3 and 4. A start of 0 or less means the beginning, and one past the last key goes straight to
  // finishedEvent.
  if (IntOf(startIndex) > 0) nextItemIndex_ = IntOf(startIndex);
  GetNextItem();
  Finish();
}

// Handles one visit: stop if the keys are used up, otherwise store the key and value at the index,
// then either end the walk at endIndex or move on and send loopEvent. It relies on keys_ being
// filled, which OnEnter does before the first call of a walk.
void HashTableGetNext::GetNextItem() {
  // More than a test: at the end of the keys it also winds the index back and sends finishedEvent,
  // so the caller has to return at once when it gives true.
  const auto atEnd = [this] {
    if (nextItemIndex_ < keys_->Count()) return false;
    nextItemIndex_ = 0;
    SendIfSet(*this, finishedEvent);
    return true;
  };
  if (atEnd()) return;
  try {
    // Asked again here because a resumed visit skips the set-up, and the proxy may have changed
    // since. Without a table nothing is stored, yet the index still moves on.
    if (IsProxyValid()) {
      const rt::Box& k = keys_->Get(nextItemIndex_);
      // The key comes from the copied list but the value from the live table, so a value changed
      // during the walk is seen as it is now.
      const rt::Box value = Table().Get(k);
      Write(key, std::optional<std::string>(k.AsString()));
      StoreItem(Fsm, result, value);
    }
  } catch (const rt::Exception& e) {
    // An error from the list or the table goes to the log and to failureEvent instead of leaving
    // the hook, so OnEnter still reaches Finish.
    engine::Debug::LogError(e.what());
    SendIfSet(*this, failureEvent);
  }
  if (atEnd()) return;
  // This comes after the item is stored, so the item at endIndex is still given. With five keys
  // and endIndex 2, indexes 0 and 1 send loopEvent, and index 2 is stored together with
  // finishedEvent. An endIndex of 0 or less sets no limit.
  if (IntOf(endIndex) > 0 && nextItemIndex_ >= IntOf(endIndex)) {
    nextItemIndex_ = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  // Moved before the event goes out, so an event that leads back into this action finds the next
  // index.
  ++nextItemIndex_;
  SendIfSet(*this, loopEvent);
}

// ---- look-ups -----------------------------------------------------------------------------

void HashTableGet::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  key = NoneVar<FsmString>();
  result = NoneHolder();
  keyFoundEvent.reset();
  keyNotFoundEvent.reset();
}

// ContainsKey is asked first, so a key that holds a none value still counts as found. When the key
// is missing, result keeps what it held before.
void HashTableGet::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    const rt::Box k = KeyOf(key);
    if (Table().ContainsKey(k)) {
      StoreItem(Fsm, result, Table().Get(k));
      SendIfSet(*this, keyFoundEvent);
    } else {
      SendIfSet(*this, keyNotFoundEvent);
    }
  }
  Finish();
}

void HashTableGetMany::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  keys.clear();
  results.clear();
}

// Keys are looked up one by one, and there is no event for a missing one. With only a in the table
// and keys a, x, the first result is written and the second keeps its earlier value.
void HashTableGetMany::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const rt::Box k = KeyOf(keys[i]);
      if (Table().ContainsKey(k)) StoreItem(Fsm, HolderAt(results, i), Table().Get(k));
    }
  }
  Finish();
}

void HashTableGetKeyFromValue::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
}

// Compares the pairs one after another, since the table is arranged by key, so the time grows with
// its size. If several keys hold the value, the first in the table's entry order is given. When
// nothing matches, result is left alone.
void HashTableGetKeyFromValue::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // Read once before the loop, so the pairs are all compared with the same value.
    const rt::Box value = LudomatUtils::GetValueFromFsmVar(Fsm, theValue.get());
    bool found = false;
    for (const auto& [k, v] : Table().Entries()) {
      // None equals none: a missing value finds a pair that holds none.
      if (!v.Equals(value)) continue;
      Write(result, std::optional<std::string>(k.AsString()));
      found = true;
      break;
    }
    SendIfSet(*this, found ? keyFoundEvent : keyNotFoundEvent);
  }
  Finish();
}

// ---- tests and counts ---------------------------------------------------------------------

void HashTableKeyTest::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  key = NoneVar<FsmString>();
  containsKey = NoneVar<FsmBool>();
  keyFoundEvent.reset();
  keyNotFoundEvent.reset();
}

// The answer is stored for both outcomes, so a true from an earlier visit is replaced by false
// when the key is gone. Without a usable proxy neither the bool nor an event is produced.
void HashTableKeyTest::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    const bool found = Table().ContainsKey(KeyOf(key));
    Write(containsKey, found);
    SendIfSet(*this, found ? keyFoundEvent : keyNotFoundEvent);
  }
  Finish();
}

void HashTableContainsValue::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  variable = NoneHolder();
  containsValue = NoneVar<FsmBool>();
  valueFoundEvent.reset();
  valueNotFoundEvent.reset();
}

// Finds the value as HashTableGetKeyFromValue does, reading it from the variable first, but
// reports only whether it is there and not under which key.
void HashTableContainsValue::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    const bool found = Table().ContainsValue(LudomatUtils::GetValueFromFsmVar(Fsm, variable.get()));
    Write(containsValue, found);
    SendIfSet(*this, found ? valueFoundEvent : valueNotFoundEvent);
  }
  Finish();
}

void HashTableCount::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  count = NoneVar<FsmInt>();
}

// An empty table gives 0, while an unusable proxy leaves count as it was.
void HashTableCount::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) Write(count, Table().Count());
  Finish();
}

// ---- keys and values into a list ----------------------------------------------------------

void HashTableCopyToList::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  arrayListGameObject = std::make_shared<FsmOwnerRef>();
  arrayListReference = NoneVar<FsmString>();
}

// Appends to the list and keeps what it holds: a list with x and a table with keys a and b give x
// followed by the two keys, and running the action again adds them a second time.
void HashTableCopyToList::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // The list's proxy is kept in a local, which leaves the proxy field on the hash table that is
    // read below.
    const engine::Ref<engine::GameObject> target = TargetOf(arrayListGameObject);
    // The object is tested before the lookup, so a missing target gives an empty reference without
    // a search.
    const engine::Ref<LudomatArrayListProxy> listProxy =
        target.exists() ? FindArrayListProxy(target, ReferenceOf(arrayListReference), false)
                        : engine::Ref<LudomatArrayListProxy>();
    // A missing list proxy, or one without a list, is passed over and no event is sent. values_
    // selects which half of the pairs is copied.
    if (listProxy.exists() && listProxy->GetArrayList())
      listProxy->GetArrayList()->AddRange(values_ ? Table().Values() : Table().Keys());
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

namespace {

// Registers a key test under the given name. HashTableContains and HashTableContainsKey both go
// through it, so their fields and texts stay alike.
template <class A>
void RegisterContains(rt::TypeRegistry& reg, std::string_view name, const ActionCategoryAttribute& category) {
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  // The builder's type depends on A, so the call to base below needs the template keyword; without
  // it the angle bracket would be read as less-than.
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<HashTableActions>()
      .attributes(category, tip("Check if a key exists in a Ludomat HashTable Proxy component (LudomatHashTablePRoxy)"))
      .field("gameObject", &A::gameObject, tip(texts::kHashTableGameObjectTip),
             ParamSectionAttribute(std::string(texts::kSetUpSection)))
      .field("reference", &A::reference, tip(texts::kHashTableActionReferenceTip))
      .field("key", &A::key, tip("The Key value to check for"))
      .field("containsKey", &A::containsKey, tip("Store the result of the test"))
      .field("keyFoundEvent", &A::keyFoundEvent, tip("The event to trigger when key is found"),
             ParamSectionAttribute(std::string(texts::kResultSection)))
      .field("keyNotFoundEvent", &A::keyNotFoundEvent, tip("The event to trigger when key is not found"));
}

// Shared by the two copy actions. The word in what is set into the texts, giving for example
// "Store all the keys of", so it has to be a plural noun. The values_ flag is registered as the
// non-public field "values".
template <class A>
void RegisterCopy(rt::TypeRegistry& reg, std::string_view name, std::string_view what,
                  const ActionCategoryAttribute& category) {
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  // Made into a string because the + with the literals below does not work on a string view.
  const std::string w(what);
  reg.type<A>(texts::kActionsNamespace, name)
      .template base<HashTableActions>()
      .attributes(category, tip("Store all the " + w +
                                " of a Ludomat HashTable Proxy component (LudomatHashTableProxy) into a Ludomat "
                                "arrayList Proxy component (LudomatArrayListProxy)."))
      .field("gameObject", &A::gameObject, tip(texts::kHashTableGameObjectTip),
             ParamSectionAttribute(std::string(texts::kSetUpSection)))
      .field("reference", &A::reference, tip(texts::kHashTableActionReferenceTip))
      .field("arrayListGameObject", &A::arrayListGameObject,
             tip("The gameObject with the Ludomat ArrayList Proxy component that will store the " + w),
             ParamSectionAttribute(std::string(texts::kResultSection)))
      .field("arrayListReference", &A::arrayListReference,
             tip("Author defined Reference of the Ludomat ArrayList Proxy component that will store the " + w +
                 " ( necessary if several component coexists on the same GameObject"))
      .field("values", &A::values_)
      .nonPublic();
}

}  // namespace

// Actions with the same set of fields go through the two templates above; the others are written
// out here.
void RegisterHashTableReadActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kHashTableCategory));
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  const auto section = [](std::string_view title) { return ParamSectionAttribute(std::string(title)); };
  const auto objectTip = tip(texts::kHashTableGameObjectTip);
  const auto referenceTip = tip(texts::kHashTableActionReferenceTip);
  const auto setUp = section(texts::kSetUpSection);

  // The state of the walk, keys_ and nextItemIndex_, is registered too, marked non-public and
  // named without the trailing underscore.
  reg.type<HashTableGetNext>(ns, "HashTableGetNext")
      .base<HashTableActions>()
      .attributes(category, tip("Each time this action is called it gets the next item from a Ludomat HashTable Proxy "
                                "component. \nThis lets you quickly loop through all the children of an object to "
                                "perform actions on them.\nNOTE: To get to specific item use HashTableGet instead."))
      .field("gameObject", &HashTableGetNext::gameObject, objectTip, setUp)
      .field("reference", &HashTableGetNext::reference, referenceTip)
      .field("reset", &HashTableGetNext::reset,
             tip("Set to true to force iterating from the first item. This variable will be set to false as it "
                 "carries on iterating, force it back to true if you want to renter this action back to the first "
                 "item."))
      .field("startIndex", &HashTableGetNext::startIndex,
             tip("From where to start iteration, leave to 0 to start from the beginning"))
      .field("endIndex", &HashTableGetNext::endIndex, tip("When to end iteration, leave to 0 to iterate until the end"))
      .field("loopEvent", &HashTableGetNext::loopEvent, tip("Event to send to get the next item."))
      .field("finishedEvent", &HashTableGetNext::finishedEvent, tip("Event to send when there are no more items."))
      .field("failureEvent", &HashTableGetNext::failureEvent,
             tip("The event to trigger if the action fails ( likely and index is out of range exception)"))
      .field("key", &HashTableGetNext::key, section(texts::kResultSection))
      .field("result", &HashTableGetNext::result)
      .field("keys", &HashTableGetNext::keys_).nonPublic()
      .field("nextItemIndex", &HashTableGetNext::nextItemIndex_).nonPublic();
  reg.type<HashTableGet>(ns, "HashTableGet")
      .base<HashTableActions>()
      .attributes(category, tip("Gets an item from a Ludomat HashTable Proxy component"))
      .field("gameObject", &HashTableGet::gameObject, objectTip, setUp)
      .field("reference", &HashTableGet::reference, referenceTip)
      .field("key", &HashTableGet::key, tip("The Key value for that hash set"))
      .field("result", &HashTableGet::result, section(texts::kResultSection))
      .field("keyFoundEvent", &HashTableGet::keyFoundEvent, tip("The event to trigger when key is found"))
      .field("keyNotFoundEvent", &HashTableGet::keyNotFoundEvent, tip("The event to trigger when key is not found"));
  reg.type<HashTableGetMany>(ns, "HashTableGetMany")
      .base<HashTableActions>()
      .attributes(category, tip("Gets items from a Ludomat HashTable Proxy component"))
      .field("gameObject", &HashTableGetMany::gameObject, objectTip, setUp)
      .field("reference", &HashTableGetMany::reference, referenceTip)
      .field("keys", &HashTableGetMany::keys, tip("The Key value for that hash set"),
             ParamArrayGroupAttribute("Count", "Key", "Value"), section(texts::kDataSection))
      .field("results", &HashTableGetMany::results, tip("The value for that key"));
  reg.type<HashTableGetKeyFromValue>(ns, "HashTableGetKeyFromValue")
      .base<HashTableActions>()
      .attributes(category, tip("Return the key for a value ofna Ludomat hashtable Proxy component. It will return the "
                                "first entry found."))
      .field("gameObject", &HashTableGetKeyFromValue::gameObject, objectTip, setUp)
      .field("reference", &HashTableGetKeyFromValue::reference, referenceTip)
      .field("theValue", &HashTableGetKeyFromValue::theValue, tip("The value to search"), section("Value"))
      .field("result", &HashTableGetKeyFromValue::result, tip("The key of that value"), section(texts::kResultSection))
      .field("keyFoundEvent", &HashTableGetKeyFromValue::keyFoundEvent, tip("The event to trigger when value is found"))
      .field("keyNotFoundEvent", &HashTableGetKeyFromValue::keyNotFoundEvent,
             tip("The event to trigger when value is not found"));
  RegisterContains<HashTableContains>(reg, "HashTableContains", category);
  RegisterContains<HashTableContainsKey>(reg, "HashTableContainsKey", category);
  // Its members have other names than the ones RegisterContains points to, so that template cannot
  // serve it.
  reg.type<HashTableContainsValue>(ns, "HashTableContainsValue")
      .base<HashTableActions>()
      .attributes(category,
                  tip("Check if a value exists in a Ludomat HashTable Proxy component (LudomatHashTablePRoxy)"))
      .field("gameObject", &HashTableContainsValue::gameObject, objectTip, setUp)
      .field("reference", &HashTableContainsValue::reference, referenceTip)
      .field("variable", &HashTableContainsValue::variable, tip("The variable to check for."))
      .field("containsValue", &HashTableContainsValue::containsValue, tip("Store the result of the test"),
             section(texts::kResultSection))
      .field("valueFoundEvent", &HashTableContainsValue::valueFoundEvent,
             tip("The event to trigger when value is found"))
      .field("valueNotFoundEvent", &HashTableContainsValue::valueNotFoundEvent,
             tip("The event to trigger when value is not found"));
  reg.type<HashTableCount>(ns, "HashTableCount")
      .base<HashTableActions>()
      .attributes(category, tip("Count the number of items ( key/value pairs) in a Ludomat HashTable Proxy component "
                                "(LudomatHashTableProxy)."))
      .field("gameObject", &HashTableCount::gameObject, objectTip, setUp)
      .field("reference", &HashTableCount::reference, referenceTip)
      .field("count", &HashTableCount::count, tip("The number of items in that hashTable"),
             section(texts::kResultSection));
  // The word passed here only fills in the texts. Which half is copied depends on the values_ flag
  // of the class, so the two have to agree.
  RegisterCopy<HashTableKeys>(reg, "HashTableKeys", "keys", category);
  RegisterCopy<HashTableValues>(reg, "HashTableValues", "values", category);
}

}  // namespace ludomat::collections
