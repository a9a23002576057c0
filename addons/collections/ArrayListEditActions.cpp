/*
 * Changes array lists behind proxy components, counts them, and checks for or creates the proxies
 * themselves. Actions that need an existing list bind it with SetUpFrom and then check
 * IsProxyValid before touching it, and all of the work happens on entering the state. Binding
 * replaces the proxy that was bound before, so the actions working with two lists keep a shared
 * pointer to the first before they bind the second. Existence check and creation search for the
 * proxy directly, since not finding one is a normal outcome for them.
 */
#include "addons/collections/ArrayListEditActions.h"

#include <algorithm>
#include <string>

#include "addons/collections/CollectionActionTypes.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ludomat::collections {

namespace rt = engine::rt;

void ArrayListAdd::Reset() {
  ResetTarget(*this);
  variable.reset();
  convertIntToByte = false;
  index = NoneVar<FsmInt>();
}
void ArrayListAdd::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // The value is taken from the variable before the add, with convertIntToByte applied on the
    // way; the type word goes along separately, derived from the same variable.
    const rt::Box value = StoredValue(Fsm, variable, convertIntToByte);
    proxy->Add(value, TypeWordOf(variable), false);
    // Additions go to the end, so the new index follows from the count afterwards: a list that
    // grew from 3 to 4 items reports 3.
    SetResult(index, CheckedList().Count() - 1);
  }
  Finish();
}

void ArrayListAddRange::Reset() {
  ResetTarget(*this);
  // Two separate, empty but non-null entries, because OnEnter throws on a null one.
  variables = {std::make_shared<FsmVariable>(), std::make_shared<FsmVariable>()};
  convertIntToByte = false;
}
void ArrayListAddRange::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // Entries are added one by one in their order, with no rollback.
    for (const std::shared_ptr<FsmVariable>& entry : variables) {
      // A null entry throws out of OnEnter: the entries before it are already in the list, and
      // Finish is not reached.
      if (!entry) throw rt::NullReferenceException(std::string(texts::kNoCollectionYet));
      proxy->Add(StoredValue(Fsm, entry, convertIntToByte), TypeWordOf(entry), true);
    }
  }
  Finish();
}

void ArrayListClear::Reset() { ResetTarget(*this); }
void ArrayListClear::OnEnter() {
  // The list object itself stays and is emptied in place, so the proxy keeps the same list.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) List().Clear();
  Finish();
}

void ArrayListCount::Reset() {
  ResetTarget(*this);
  count = NoneVar<FsmInt>();
}
void ArrayListCount::OnEnter() {
  // Without a usable proxy count is not written and keeps its earlier value; an empty list writes
  // 0.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) SetResult(count, List().Count());
  Finish();
}

void ArrayListExists::Reset() {
  ResetTarget(*this);
  doesExist = NoneVar<FsmBool>();
  existsEvent.reset();
  doesNotExistEvent.reset();
}
void ArrayListExists::OnEnter() {
  // The search result is reduced to a bool, so a missing proxy leads to false and
  // doesNotExistEvent rather than to a failed set-up.
  const bool found = static_cast<bool>(FindArrayListProxy(TargetOf(gameObject), ReferenceOf(reference), true));
  SetResult(doesExist, found);
  SendIfSet(*this, found ? existsEvent : doesNotExistEvent);
  Finish();
}

void ArrayListCreate::Reset() {
  ResetTarget(*this);
  alreadyExistsEvent.reset();
}
void ArrayListCreate::OnEnter() {
  const engine::Ref<engine::GameObject> target = TargetOf(gameObject);
  // The search comes before the add, so an existing proxy with this reference is kept and no
  // second one is created. If nothing is found and there is no target object either, the action
  // just finishes.
  if (FindArrayListProxy(target, ReferenceOf(reference), true)) {
    SendIfSet(*this, alreadyExistsEvent);
  } else if (target) {
    // The component is remembered in the action because OnExit needs it later to remove exactly
    // what was added here. Its reference is set right after creation, with an absent one stored as
    // an empty string, so that later searches can match it.
    addedComponent = target->AddComponent<LudomatArrayListProxy>();
    if (!addedComponent)
      LogError(texts::kAddFailed);
    else
      addedComponent->reference = ReferenceOf(reference).value_or(std::string());
  }
  Finish();
}
void ArrayListCreate::OnExit() {
  // Removal waits for the state's exit, since Finish has already been called on entry and the list
  // must stay usable while the state is active. The second test covers a component that was never
  // added.
  if (ValueOf(removeOnExit) && addedComponent) engine::Object::Destroy(addedComponent);
}

void ArrayListConcat::Reset() {
  ResetTarget(*this);
  sourceGameObjects.clear();
  sourceReferences.clear();
}
void ArrayListConcat::OnEnter() {
  // The target has to be bound first; if that fails, no source is looked at.
  if (!SetUpFrom(gameObject, reference)) {
    Finish();
    return;
  }
  // Held by shared pointer because SetUpFrom in the loop below moves proxy on to each source, and
  // List() then refers to that source.
  const std::shared_ptr<rt::ArrayList> target = proxy->GetArrayList();
  if (!IsProxyValid()) {
    Finish();
    return;
  }
  // Objects and references are matched by position. A missing reference is noticed when its turn
  // comes, so the sources before it have already been appended when the exception is thrown.
  for (std::size_t i = 0; i < sourceGameObjects.size(); ++i) {
    if (i >= sourceReferences.size())
      throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // A source without a usable proxy is skipped, and the remaining ones are still appended.
    if (!SetUpFrom(sourceGameObjects[i], sourceReferences[i]) || !IsProxyValid()) continue;
    // By index over the count taken first: a source that is the target stays finite.
    const rt::ArrayList& source = List();
    // If a list of 3 is appended to itself, n stays 3 while the list grows to 6.
    const std::int32_t n = source.Count();
    for (std::int32_t k = 0; k < n; ++k) {
      target->Add(source.Get(k));
      engine::Debug::Log(std::string(texts::kConcatCountLead) + std::to_string(target->Count()));
    }
  }
  Finish();
}

void ArrayListCopyTo::Reset() {
  ResetTarget(*this);
  gameObjectTarget = std::make_shared<FsmOwnerRef>();
  referenceTarget = NoneVar<FsmString>();
  startIndex = NoneVar<FsmInt>();
  count = NoneVar<FsmInt>();
}
void ArrayListCopyTo::OnEnter() {
  // The source is bound first and the target second; a failure of either ends the action before
  // anything is copied.
  if (!SetUpFrom(gameObject, reference)) {
    Finish();
    return;
  }
  // The source list is kept here because binding the target below replaces proxy.
  const std::shared_ptr<rt::ArrayList> source = proxy->GetArrayList();
  if (!IsProxyValid() || !SetUpFrom(gameObjectTarget, referenceTarget) || !IsProxyValid()) {
    Finish();
    return;
  }
  const std::int32_t n = source->Count();
  const std::int32_t start = ValueOf(startIndex);
  // A count that is given but 0 copies nothing, while one that is not given stands for the whole
  // list and is cut to what remains after the start index. The 64-bit type keeps start + amount
  // from overflowing.
  const std::int64_t amount = Given(count) ? count->Value : n;
  // An empty source always ends here, since even a start of 0 is not below its count.
  if (start < 0 || start >= n) {
    LogError(texts::kCopyStartOutOfRange);
  } else if (ValueOf(count) < 0) {
    LogError(texts::kCopyNegativeCount);
  } else {
    // The end is exclusive and capped at the source's size: with 5 items, start 2 and count 10,
    // min(12, 5) gives 5 and items 2 to 4 are copied. As it is fixed before the loop, copying a
    // list onto itself also ends.
    const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(start + amount, n));
    rt::ArrayList& target = List();
    for (std::int32_t k = start; k < end; ++k) target.Add(source->Get(k));
  }
  Finish();
}

// Each chain ties a member to a name given as text, so renaming a member in the class leaves its
// registered name unchanged.
void RegisterArrayListEditActions(rt::TypeRegistry& reg) {
  ArrayListActionType<ArrayListAdd, ArrayListActions>(reg, "ArrayListAdd",
                                                      "Add an item to a Ludomat Array List Proxy component")
      .field("variable", &ArrayListAdd::variable, Tip("The variable to add."), Section(texts::kDataSection))
      .field("convertIntToByte", &ArrayListAdd::convertIntToByte, Tip(texts::kConvertIntToByteTip))
      .field("index", &ArrayListAdd::index, Tip("The index it was added at"), Section(texts::kResultSection));
  ArrayListActionType<ArrayListAddRange, ArrayListActions>(reg, "ArrayListAddRange",
                                                           "Add several items to a Ludomat Array List Proxy component")
      .field("variables", &ArrayListAddRange::variables, Tip("The variables to add."))
      .field("convertIntToByte", &ArrayListAddRange::convertIntToByte, Tip(texts::kConvertIntToByteTip));
  ArrayListActionType<ArrayListClear, ArrayListActions>(reg, "ArrayListClear",
                                                        "Removes all elements from a Ludomat ArrayList Proxy component");
  ArrayListActionType<ArrayListCount, ArrayListActions>(reg, "ArrayListCount",
                                                        "Count items from a Ludomat ArrayList Proxy component")
      .field("count", &ArrayListCount::count, Tip("Store the count value"));
  ArrayListActionType<ArrayListExists, ArrayListActions>(reg, "ArrayListExists",
                                                         "Check if an ArrayList Proxy component exists.")
      .field("doesExist", &ArrayListExists::doesExist, Tip("Store in a bool wether it exists or not"))
      .field("existsEvent", &ArrayListExists::existsEvent, Tip("Event sent if this arrayList exists "))
      .field("doesNotExistEvent", &ArrayListExists::doesNotExistEvent,
             Tip("Event sent if this arrayList does not exists"));
  // addedComponent is registered as non-public because OnEnter fills it in; it is working state
  // rather than a setting.
  ArrayListActionType<ArrayListCreate, ArrayListActions>(
      reg, "ArrayListCreate",
      "Adds a LudomatArrayList Component to a Game Object. Use this to create arrayList on the fly instead of during "
      "authoring.\n Optionally remove the ArrayList component on exiting the state.\n Simply point to existing if the "
      "reference exists already.")
      .field("removeOnExit", &ArrayListCreate::removeOnExit, Tip("Remove the Component when this State is exited."))
      .field("alreadyExistsEvent", &ArrayListCreate::alreadyExistsEvent,
             Tip("The event to trigger if the arrayList exists already"))
      .field("addedComponent", &ArrayListCreate::addedComponent).nonPublic();
  // The two source lists are registered one after the other and belong together: OnEnter reads the
  // same index from both.
  ArrayListActionType<ArrayListConcat, ArrayListActions>(
      reg, "ArrayListConcat",
      "Concat joins two or more arrayList proxy components. if a target is specified, the method use the target "
      "store the concatenation, else the ",
      texts::kArrayListGameObjectTip)
      .field("sourceGameObjects", &ArrayListConcat::sourceGameObjects,
             Tip("The GameObject with the Ludomat ArrayList Proxy component to copy to"),
             ParamArrayGroupAttribute("ArrayLists to concatenate", "ArrayList GameObject", "Reference"))
      .field("sourceReferences", &ArrayListConcat::sourceReferences);
  ArrayListActionType<ArrayListCopyTo, ArrayListActions>(
      reg, "ArrayListCopyTo", "Copy elements from one Ludomat ArrayList Proxy component to another")
      .field("gameObjectTarget", &ArrayListCopyTo::gameObjectTarget,
             Tip("The gameObject with the Ludomat ArrayList Proxy component to copy to"))
      .field("referenceTarget", &ArrayListCopyTo::referenceTarget,
             Tip("Author defined Reference of the Ludomat ArrayList Proxy component to copy to ( necessary if several "
                 "component coexists on the same GameObject"))
      .field("startIndex", &ArrayListCopyTo::startIndex,
             Tip("Optional start index to copy from the source, if not set, starts from the beginning"))
      .field("count", &ArrayListCopyTo::count,
             Tip("Optional amount of elements to copy, If not set, will copy all from start index."));
}

}  // namespace ludomat::collections
