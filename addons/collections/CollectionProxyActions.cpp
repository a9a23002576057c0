/*
 * Runs the actions that create, destroy, find and test proxy components, and registers them with
 * their texts. On entering a state, an action turns its owner reference into a game object and its
 * reference parameter into a text, looks the proxy up through the inherited lookup, then reports
 * by event or result variable. The destroy actions go through SetUpFrom, which stores the proxy
 * and logs a failed lookup; the create, exists and is-empty actions call the lookup silently.
 * FindArrayList bypasses both and searches the scene. HashTableCreate also keeps the component it
 * added until the state is left.
 */
#include "addons/collections/CollectionProxyActions.h"

#include <optional>
#include <string>
#include <vector>

#include "addons/collections/CollectionActionTypes.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ludomat::collections {

namespace rt = engine::rt;

namespace {

// The work of the destroy actions: the first proxy of the kind on the found proxy's
// object whose reference equals the asked one is destroyed.
template <class P>
bool DestroyByReference(const engine::Ref<P>& found, const std::optional<std::string>& reference) {
  // The proxies are fetched again instead of destroying `found`, because the lookup accepts a lone
  // proxy for an empty reference while this test is exact. Example: one proxy named \"scores\" and
  // an empty asked reference: the lookup returns it, \"scores\" differs from \"\", nothing is
  // destroyed and the result is false.
  for (const engine::Ref<P>& p : found->gameObject()->template GetComponents<P>()) {
    // An absent reference matches no proxy; the test of `reference` must come first, since
    // dereferencing an empty optional is undefined.
    if (reference && p->reference == *reference) {
      // Returning at once limits the action to one proxy, even when several on the object share
      // the reference.
      engine::Object::Destroy(p);
      return true;
    }
  }
  return false;
}

// The is-empty outcome; nothing but a warning when there is no collection to test.
template <class A, class Collection>
void SendEmptiness(A& action, const Collection* collection) {
  // A null collection stands for two cases, no proxy and a proxy without a collection. Neither
  // counts as empty: the result variable stays untouched and no event goes out.
  if (collection == nullptr) {
    action.LogWarning(texts::kNoProxyFound);
    return;
  }
  const bool empty = collection->Count() == 0;
  // The result is stored before the event is sent, so whatever reacts to the event can already
  // read it.
  SetResult(action.isEmpty, empty);
  SendIfSet(action, empty ? action.isEmptyEvent : action.isNotEmptyEvent);
}

}  // namespace

// Takes the shared target parameters back through ResetTarget and drops the event; `removeOnExit`
// and `addedComponent` are not touched here.
void HashTableCreate::Reset() {
  ResetTarget(*this);
  alreadyExistsEvent.reset();
}
void HashTableCreate::OnEnter() {
  const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
  // The silent flag matters here, because finding nothing is the normal case for a create. An
  // empty reference accepts a lone proxy of any name, so no second one is added. Asking for \"b\"
  // beside a lone \"a\" finds nothing, and a proxy \"b\" is added next to it.
  if (FindHashTableProxy(target, ReferenceOf(reference), true)) {
    // An existing proxy is left as it is and is not stored in `addedComponent`.
    SendIfSet(*this, alreadyExistsEvent);
  } else if (target) {
    // The new component is remembered for OnExit. Without a target this branch is skipped, and the
    // action finishes with no event and no log entry of its own.
    addedComponent = target->AddComponent<LudomatHashTableProxy>();
    if (!addedComponent)
      engine::Debug::LogError(texts::kHashTableAddFailed);
    else
      addedComponent->reference = ReferenceOf(reference).value_or(std::string());
  }
  Finish();
}
void HashTableCreate::OnExit() {
  // Removal works from `addedComponent`, which is assigned solely where this action adds a proxy,
  // so a proxy that was merely found is not put there.
  if (ValueOf(removeOnExit) && addedComponent) engine::Object::Destroy(addedComponent);
}

void DestroyArrayListProxy::Reset() {
  ResetTarget(*this);
  successEvent.reset();
  notFoundEvent.reset();
}
void DestroyArrayListProxy::OnEnter() {
  // Stores the proxy in the base class and logs when the lookup fails. With a missing object it
  // returns false but leaves an earlier proxy in place, so `found` has to be tested, not `proxy`.
  const bool found = SetUpFrom(gameObject, reference);
  // `&&` binds tighter than `?:`, so the whole condition picks the event. Its short circuit also
  // keeps DestroyByReference from dereferencing a proxy that was not found.
  SendIfSet(*this, found && DestroyByReference(proxy, ReferenceOf(reference)) ? successEvent : notFoundEvent);
  Finish();
}

void DestroyHashTableProxy::Reset() {
  ResetTarget(*this);
  successEvent.reset();
  notFoundEvent.reset();
}
void DestroyHashTableProxy::OnEnter() {
  const bool found = SetUpFrom(gameObject, reference);
  // A failed set-up and a proxy that fails the exact comparison both end in `notFoundEvent`; in
  // the second case the lookup has logged nothing.
  SendIfSet(*this, found && DestroyByReference(proxy, ReferenceOf(reference)) ? successEvent : notFoundEvent);
  Finish();
}

void FindArrayList::Reset() {
  // The reference starts as an empty text here, not as a none variable as in the actions that call
  // ResetTarget.
  reference = std::string();
  store = NoneVar<FsmGameObject>();
  foundEvent.reset();
  notFoundEvent.reset();
}
void FindArrayList::OnEnter() {
  const std::optional<std::string> wanted = ReferenceOf(reference);
  // Searches the loaded objects by type instead of one game object, so the cost grows with the
  // scene. The first match wins, and FindObjectsOfType promises no order, so a reference shared by
  // two proxies gives no dependable choice.
  for (const engine::Ref<LudomatArrayListProxy>& p : engine::Object::FindObjectsOfType<LudomatArrayListProxy>()) {
    // The comparison is exact for an empty text too: \"\" matches a proxy whose own reference is
    // empty, not just any proxy as in the lookup on one object.
    if (wanted && p->reference == *wanted) {
      SetResult(store, p->gameObject());
      SendIfSet(*this, foundEvent);
      return;
    }
  }
  // Passes an empty object reference on failure, so that `store` does not go on naming the object
  // of an earlier search.
  SetResult(store, engine::Ref<engine::GameObject>());
  SendIfSet(*this, notFoundEvent);
  Finish();
}

void HashTableExists::Reset() {
  ResetTarget(*this);
  doesExist = NoneVar<FsmBool>();
  existsEvent.reset();
  doesNotExistEvent.reset();
}
void HashTableExists::OnEnter() {
  // FindHashTableProxy belongs to the common base CollectionsActions, which is why this works
  // although the class derives from ArrayListActions. The inherited `proxy` is not set. An empty
  // reference counts a lone proxy of any name as existing, but among several it needs one whose
  // reference is empty.
  const bool found = static_cast<bool>(FindHashTableProxy(TargetOf(gameObject), ReferenceOf(reference), true));
  SetResult(doesExist, found);
  SendIfSet(*this, found ? existsEvent : doesNotExistEvent);
  Finish();
}

void ArrayListIsEmpty::Reset() {
  ResetTarget(*this);
  isEmpty = NoneVar<FsmBool>();
  isEmptyEvent.reset();
  isNotEmptyEvent.reset();
}
void ArrayListIsEmpty::OnEnter() {
  // Uses a local result and leaves the inherited `proxy` alone. The silent lookup writes nothing,
  // so a miss gives the single warning from SendEmptiness.
  const auto found = FindArrayListProxy(TargetOf(gameObject), ReferenceOf(reference), true);
  // A missing proxy and a proxy whose list is not made yet both become a null pointer here.
  SendEmptiness(*this, found ? found->GetArrayList().get() : nullptr);
  Finish();
}

void HashTableIsEmpty::Reset() {
  ResetTarget(*this);
  isEmpty = NoneVar<FsmBool>();
  isEmptyEvent.reset();
  isNotEmptyEvent.reset();
}
void HashTableIsEmpty::OnEnter() {
  const auto found = FindHashTableProxy(TargetOf(gameObject), ReferenceOf(reference), true);
  // The table is passed as a raw pointer just for the test; a table with 0 entries is not null and
  // sends `isEmptyEvent`.
  SendEmptiness(*this, found ? found->GetHashTable().get() : nullptr);
  Finish();
}

// Fields are registered under string names beside their member pointers, so renaming a C++ member
// leaves the registered name as it was, and the two have to be kept in step by hand.
void RegisterCollectionProxyActions(rt::TypeRegistry& reg) {
  // Replaces both default tooltips, because here the game object is the one that receives the
  // component, not one that already has it.
  HashTableActionType<HashTableCreate, HashTableActions>(
      reg, "HashTableCreate",
      "Adds a LudomatHashTableProxy Component to a Game Object. Use this to create arrayList on the fly instead of "
      "during authoring.\n Optionally remove the HashTable component on exiting the state.\n Simply point to "
      "existing if the reference exists already.",
      "The Game Object to add the Hashtable Component to.",
      "Author defined Reference of the Ludomat arrayList proxy component ( necessary if several component coexists "
      "on the same GameObject")
      .field("removeOnExit", &HashTableCreate::removeOnExit, Tip("Remove the Component when this State is exited."))
      .field("alreadyExistsEvent", &HashTableCreate::alreadyExistsEvent,
             Tip("The event to trigger if the hashtable exists already"), Section(texts::kResultSection))
      .field("addedComponent", &HashTableCreate::addedComponent).nonPublic();
  // The game-object tooltip is the default one, yet it has to be passed because default arguments
  // can be left out only from the end, and the reference tooltip after it differs.
  ArrayListActionType<DestroyArrayListProxy, ArrayListActions>(
      reg, "DestroyArrayListProxy", "Destroys a LudomatArrayListProxy Component of a Game Object.",
      texts::kArrayListGameObjectTip,
      "Author defined Reference of the Ludomat ArrayList proxy component (necessary if several component coexists "
      "on the same GameObject)")
      .field("successEvent", &DestroyArrayListProxy::successEvent,
             Tip("The event to trigger if the ArrayList proxy component is destroyed"), Section(texts::kResultSection))
      .field("notFoundEvent", &DestroyArrayListProxy::notFoundEvent,
             Tip("The event to trigger if the ArrayList proxy component was not found"));
  HashTableActionType<DestroyHashTableProxy, HashTableActions>(
      reg, "DestroyHashTableProxy", "Destroys a LudomatHashTableProxy Component of a Game Object.",
      texts::kHashTableGameObjectTip,
      "Author defined Reference of the Ludomat HashTable proxy component (necessary if several component coexists "
      "on the same GameObject)")
      .field("successEvent", &DestroyHashTableProxy::successEvent,
             Tip("The event to trigger if the HashTable proxy component is destroyed"), Section(texts::kResultSection))
      .field("notFoundEvent", &DestroyHashTableProxy::notFoundEvent,
             Tip("The event to trigger if the HashTable proxy component was not found"));
  // Uses ActionType directly, since this action has no `gameObject` for the array-list helper to
  // register. That is also why its reference field carries the set-up section itself.
  ActionType<FindArrayList, CollectionsActions>(reg, "FindArrayList", texts::kArrayListCategory,
                                                "Finds an ArrayList by reference. Warning: this function can be very "
                                                "slow.")
      .field("reference", &FindArrayList::reference,
             Tip("Author defined Reference of the Ludomat ArrayList Proxy component"), Section(texts::kSetUpSection))
      .field("store", &FindArrayList::store,
             Tip("Store the GameObject hosting the Ludomat ArrayList Proxy component here"),
             Section(texts::kResultSection))
      .field("foundEvent", &FindArrayList::foundEvent)
      .field("notFoundEvent", &FindArrayList::notFoundEvent);
  // The base argument repeats the C++ base, ArrayListActions, while the helper supplies the
  // hash-table category and parameter tooltips.
  HashTableActionType<HashTableExists, ArrayListActions>(reg, "HashTableExists",
                                                         "Check if an HashTable Proxy component exists.")
      .field("doesExist", &HashTableExists::doesExist, Tip("Store in a bool wether it exists or not"),
             Section(texts::kResultSection))
      .field("existsEvent", &HashTableExists::existsEvent, Tip("Event sent if this HashTable exists "))
      .field("doesNotExistEvent", &HashTableExists::doesNotExistEvent,
             Tip("Event sent if this HashTable does not exists"));
  ArrayListActionType<ArrayListIsEmpty, ArrayListActions>(reg, "ArrayListIsEmpty",
                                                          "Check if an ArrayList Proxy component is empty.")
      .field("isEmpty", &ArrayListIsEmpty::isEmpty, Tip("Store in a bool wether it is empty or not"),
             Section(texts::kResultSection))
      .field("isEmptyEvent", &ArrayListIsEmpty::isEmptyEvent, Tip("Event sent if this arrayList is empty "))
      .field("isNotEmptyEvent", &ArrayListIsEmpty::isNotEmptyEvent, Tip("Event sent if this arrayList is not empty"));
  // Also registered on the array-list base, to match the class declaration.
  HashTableActionType<HashTableIsEmpty, ArrayListActions>(reg, "HashTableIsEmpty",
                                                          "Check if an HashTable Proxy component is empty.")
      .field("isEmpty", &HashTableIsEmpty::isEmpty, Tip("Store in a bool wether it is empty or not"),
             Section(texts::kResultSection))
      .field("isEmptyEvent", &HashTableIsEmpty::isEmptyEvent, Tip("Event sent if this HashTable is empty "))
      .field("isNotEmptyEvent", &HashTableIsEmpty::isNotEmptyEvent, Tip("Event sent if this HashTable is not empty"));
}

}  // namespace ludomat::collections
