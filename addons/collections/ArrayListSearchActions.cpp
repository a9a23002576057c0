/*
 * Finds items in an array list and edits it by index or by value. OnEnter resolves the list with
 * SetUpFrom, does the work and calls Finish; only the set action can go on running every frame.
 * The searches and the edits that depend on a valid index run inside Caught, which turns a runtime
 * error into a log entry and the failure event. Set and remove-by-value go through the proxy
 * together with the variable's type word, whereas the other edits change the list directly.
 */
#include "addons/collections/ArrayListSearchActions.h"

#include <string>
#include <type_traits>

#include "actions/foundation/EveryFrame.h"
#include "addons/collections/CollectionActionTypes.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using U = LudomatUtils;
// Passed by the three calls of the forward search; the calls of the backward search name no rule.
constexpr auto kConverting = U::ValueRules::Converting;

namespace {

// Runs the work, catching the runtime's errors into the engine's error log and the
// action's failure event.
template <class Work>
void Caught(FsmStateAction& action, const std::shared_ptr<FsmEvent>& failureEvent, Work&& work) {
  // Only the runtime's own exception type is caught, so any other exception passes through to the
  // caller. The error is logged before the event goes out. Work that simply returns early counts
  // as success here: it produces neither log entry nor failure event.
  try {
    work();
  } catch (const rt::Exception& e) {
    engine::Debug::LogError(e.what());
    SendIfSet(action, failureEvent);
  }
}

}  // namespace

// ---- searches -----------------------------------------------------------------------------

void ArrayListIndexOf::Reset() {
  ResetTarget(*this);
  startIndex = NoneVar<FsmInt>();
  count = NoneVar<FsmInt>();
  variable.reset();
  itemFound.reset();
  itemNotFound.reset();
}
// Searches forward in one of three ways: the whole list when startIndex is none, a limited number
// of items when count is also given and not 0, or otherwise from startIndex on.
void ArrayListIndexOf::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    Caught(*this, failureEvent, [&] {
      // Read inside the guarded work, so a runtime error while fetching the value also ends in the
      // failure event.
      const rt::Box item = ValueOfHolder(Fsm, variable);
      const auto& items = List().Items();
      const std::int32_t n = List().Count();
      std::int32_t index = -1;
      // Without a start index, count is not looked at, even when it is set.
      if (!Given(startIndex)) {
        engine::Debug::Log(texts::kIndexOfWholeList);
        index = U::IndexOf(items, item, kConverting);
      } else {
        const std::int32_t start = startIndex->Value;
        if (Given(count) && count->Value != 0) {
          // The difference is made in 64 bits because count comes from the author and may be
          // negative: 10 minus -2147483648 does not fit into 32 bits.
          if (start < 0 || static_cast<std::int64_t>(start) >= static_cast<std::int64_t>(n) - count->Value) {
            LogError(texts::kSearchStartAndCountOutOfRange);
            // Leaves only the lambda, not OnEnter. The index variable keeps its old value and no
            // event is sent, yet Finish still runs.
            return;
          }
          index = U::IndexOf(items, item, start, count->Value, kConverting);
        } else {
          if (start < 0 || start >= n) {
            LogError(texts::kSearchStartOutOfRange);
            return;
          }
          index = U::IndexOf(items, item, start, kConverting);
        }
      }
      // The result is stored before the event is sent, so whoever reacts to the event already
      // reads the new index. For an item that was not found, -1 is stored.
      SetResult(indexOf, index);
      SendIfSet(*this, index == -1 ? itemNotFound : itemFound);
    });
  }
  Finish();
}

void ArrayListLastIndexOf::Reset() {
  ResetTarget(*this);
  startIndex = NoneVar<FsmInt>();
  count = NoneVar<FsmInt>();
  indexOf = NoneVar<FsmInt>();
  itemFound.reset();
  itemNotFound.reset();
  failureEvent.reset();
}
// Searches backward, with cases chosen differently from the forward search: here the value 0
// stands for "not given". Start 0 with count 0 covers the whole list, while start 0 with count 4
// is a limited search.
void ArrayListLastIndexOf::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    Caught(*this, failureEvent, [&] {
      const rt::Box item = ValueOfHolder(Fsm, variable);
      const auto& items = List().Items();
      const std::int32_t n = List().Count();
      const std::int32_t start = ValueOf(startIndex);
      const std::int32_t c = ValueOf(count);
      std::int32_t index = -1;
      if (start == 0 && c == 0) {
        index = U::LastIndexOf(items, item);
      } else if (c != 0) {
        if (start < 0 || static_cast<std::int64_t>(start) >= static_cast<std::int64_t>(n) - c) {
          engine::Debug::LogError(texts::kSearchStartAndCountOutOfRange);
          return;
        }
        // A backward search begins at the last index of its window, hence the sum: start 2 with
        // count 3 begins at 4 and covers 4, 3 and 2. The check above has made sure that start + c
        // is below n, so the sum cannot overflow and does not reach past the list.
        index = U::LastIndexOfInRange(items, item, start + c - 1, c);
      } else {
        if (start < 0 || start >= n) {
          engine::Debug::LogError(texts::kSearchStartOutOfRange);
          return;
        }
        index = U::LastIndexOfFrom(items, item, start);
      }
      SetResult(indexOf, index);
      // Sent from within the guarded work, so a runtime error thrown while sending would be logged
      // and followed by the failure event too.
      SendIfSet(*this, index == -1 ? itemNotFound : itemFound);
    });
  }
  Finish();
}

// ---- editing ------------------------------------------------------------------------------

void ArrayListInsert::Reset() {
  ResetTarget(*this);
  index = NoneVar<FsmInt>();
  variable.reset();
  failureEvent.reset();
}
void ArrayListInsert::OnEnter() {
  if (SetUpFrom(gameObject, reference)) {
    Caught(*this, failureEvent, [&] {
      // Here the proxy check is part of the guarded work. When it fails, nothing is inserted and
      // no failure event is sent.
      if (!IsProxyValid()) return;
      // The value is complete before the list is touched, so an error while reading it leaves the
      // list unchanged.
      const rt::Box value = StoredValue(Fsm, variable, convertIntToByte);
      List().Insert(ValueOf(index), value);
    });
  }
  Finish();
}

void ArrayListSet::Reset() {
  ResetTarget(*this);
  atIndex = NoneVar<FsmInt>();
  forceResizeIfNeeded = false;
  everyFrame = false;
  variable.reset();
}
void ArrayListSet::DoSet() {
  if (!IsProxyValid()) return;
  // Index and variable are read on every call, so with everyFrame the action follows changes to
  // both.
  const std::int32_t at = ValueOf(atIndex);
  // Pads with none items until the index exists: for index 5 in a list of 3, three are added, the
  // count becomes 6, and the call below replaces the last of them. A negative index never
  // satisfies the condition and reaches the proxy as it is.
  if (forceResizeIfNeeded && at >= List().Count())
    while (List().Count() <= at) List().Add(rt::Box());
  proxy->Set(at, ValueOfHolder(Fsm, variable), TypeWordOf(variable));
}
void ArrayListSet::OnEnter() {
  // When set-up fails nothing is written, but whether the action finishes still depends on
  // everyFrame alone.
  if (SetUpFrom(gameObject, reference)) DoSet();
  actions::EveryFrame::FinishUnless(*this, everyFrame);
}
// Set-up is not repeated here; DoSet checks the proxy again by itself on each frame.
void ArrayListSet::OnUpdate() { DoSet(); }

void ArrayListRemove::Reset() {
  ResetTarget(*this);
  variable.reset();
  notFoundEvent.reset();
}
void ArrayListRemove::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // The proxy reports whether it removed something, and the event is sent only for a false
    // result. An invalid proxy skips the whole branch, so that case does not count as "not found".
    if (!proxy->Remove(ValueOfHolder(Fsm, variable), TypeWordOf(variable), false)) SendIfSet(*this, notFoundEvent);
  }
  Finish();
}

void ArrayListRemoveAt::Reset() {
  ResetTarget(*this);
  index = NoneVar<FsmInt>();
  failureEvent.reset();
}
void ArrayListRemoveAt::OnEnter() {
  if (SetUpFrom(gameObject, reference)) {
    Caught(*this, failureEvent, [&] {
      // The index is not checked here; the list raises the error for a bad one, and Caught turns
      // it into the failure event.
      if (IsProxyValid()) List().RemoveAt(ValueOf(index));
    });
  }
  Finish();
}

void ArrayListRemoveRange::Reset() {
  ResetTarget(*this);
  index = NoneVar<FsmInt>();
  count = NoneVar<FsmInt>();
  failureEvent.reset();
}
void ArrayListRemoveRange::OnEnter() {
  if (SetUpFrom(gameObject, reference)) {
    Caught(*this, failureEvent, [&] {
      // Index and count go to the list unchecked, as in the single removal, so a range that does
      // not fit is reported by the list's own error.
      if (IsProxyValid()) List().RemoveRange(ValueOf(index), ValueOf(count));
    });
  }
  Finish();
}

void ArrayListResetValues::Reset() {
  ResetTarget(*this);
  resetValue.reset();
}
void ArrayListResetValues::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // Read once before the loop, so all items receive the same value.
    const rt::Box value = ValueOfHolder(Fsm, resetValue);
    rt::ArrayList& list = List();
    // Overwrites items in place: the list keeps its length, and an empty list stays empty.
    for (std::int32_t i = 0; i < list.Count(); ++i) list.Set(i, value);
  }
  Finish();
}

void ArrayListSwapItems::Reset() {
  ResetTarget(*this);
  index1 = NoneVar<FsmInt>();
  index2 = NoneVar<FsmInt>();
  failureEvent.reset();
}
void ArrayListSwapItems::OnEnter() {
  if (SetUpFrom(gameObject, reference)) {
    Caught(*this, failureEvent, [&] {
      // Both indexes are passed on as they are, and an error raised by the swap ends in the
      // failure event.
      if (IsProxyValid()) List().Swap(ValueOf(index1), ValueOf(index2));
    });
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterArrayListSearchActions(rt::TypeRegistry& reg) {
  // Registers both searches through one generic lambda. The tag argument is a null pointer that
  // only carries the class as a type and is never dereferenced. It works because the two classes
  // use the same member names, so a field renamed in one must be renamed in the other.
  const auto search = [&](auto* tag, std::string_view name, std::string_view tooltip, std::string_view indexTip,
                          std::string_view foundTip, std::string_view notFoundTip) {
    using T = std::remove_pointer_t<decltype(tag)>;
    ArrayListActionType<T, ArrayListActions>(reg, name, tooltip)
        .field("startIndex", &T::startIndex, Tip("Optional start index to search from: set to 0 to ignore"))
        .field("count", &T::count, Tip("Optional amount of elements to search within: set to 0 to ignore"))
        .field("variable", &T::variable, Tip("The variable to get the index of."), Section(texts::kDataSection))
        .field("indexOf", &T::indexOf, Tip(indexTip), Section(texts::kResultSection))
        .field("itemFound", &T::itemFound, Tip(foundTip))
        .field("itemNotFound", &T::itemNotFound, Tip(notFoundTip))
        .field("failureEvent", &T::failureEvent,
               Tip("Optional Event to trigger if the action fails ( likely an out of range exception when using "
                   "wrong values for index and/or count)"));
  };
  // The two calls differ only in class, name and the wording of the tips; the fields and their
  // order are the same for both.
  search(static_cast<ArrayListIndexOf*>(nullptr), "ArrayListIndexOf",
         "Return the index of an item from a Ludomat Array List Proxy component. Can search within a range",
         "The index of the item described below",
         "Optional Event sent if this arrayList contains that element ( described below)",
         "Optional Event sent if this arrayList does not contains that element ( described below)");
  search(static_cast<ArrayListLastIndexOf*>(nullptr), "ArrayListLastIndexOf",
         "Return the Last index occurence of an item from a Ludomat Array List Proxy component. Can search within a "
         "range",
         "The index of the last item described below",
         "Event sent if this arraList contains that element ( described below)",
         "Event sent if this arraList does not contains that element ( described below)");
  // From here on, a failureEvent field is registered for those edits that run inside Caught. Set,
  // remove-by-value and reset have none, since their errors are not caught in this file.
  ArrayListActionType<ArrayListInsert, ArrayListActions>(
      reg, "ArrayListInsert", "Insert item at a specified index of a Ludomat ArrayList Proxy component")
      .field("index", &ArrayListInsert::index, Tip("The index to remove at"))
      .field("variable", &ArrayListInsert::variable, Tip("The variable to add."))
      .field("convertIntToByte", &ArrayListInsert::convertIntToByte, Tip(texts::kConvertIntToByteTip))
      .field("failureEvent", &ArrayListInsert::failureEvent, Tip("The event to trigger if the removeAt throw errors"));
  // An index past the end is padded only with forceResizeIfNeeded on; otherwise it is handed to
  // the proxy unchanged.
  ArrayListActionType<ArrayListSet, ArrayListActions>(
      reg, "ArrayListSet", "Set an item at a specified index to a Ludomat array List component")
      .field("atIndex", &ArrayListSet::atIndex, Tip("The index of the Data in the ArrayList"))
      .field("forceResizeIfNeeded", &ArrayListSet::forceResizeIfNeeded,
             Tip("Will resize the ArrayList to the index if needed. else it fires an 'Out of bound' exception.'"))
      .field("everyFrame", &ArrayListSet::everyFrame)
      .field("variable", &ArrayListSet::variable, Tip("The variable to add."));
  ArrayListActionType<ArrayListRemove, ArrayListActions>(reg, "ArrayListRemove",
                                                         "Remove an element of a Ludomat Array List Proxy component")
      .field("variable", &ArrayListRemove::variable, Tip("The type of Variable to remove."))
      .field("notFoundEvent", &ArrayListRemove::notFoundEvent,
             Tip("Event sent if this arraList does not contains that element ( described below)"));
  ArrayListActionType<ArrayListRemoveAt, ArrayListActions>(
      reg, "ArrayListRemoveAt", "Remove item at a specified index of a Ludomat ArrayList Proxy component")
      .field("index", &ArrayListRemoveAt::index, Tip("The index to remove at"))
      .field("failureEvent", &ArrayListRemoveAt::failureEvent, Tip("The event to trigger if the removeAt throw errors"));
  ArrayListActionType<ArrayListRemoveRange, ArrayListActions>(
      reg, "ArrayListRemoveRange", "Remove the specified range of elements from a Ludomat ArrayList Proxy component")
      .field("index", &ArrayListRemoveRange::index,
             Tip("The zero-based index of the first element of the range of elements to remove. This value is "
                 "between 0 and the array.count minus count (inclusive)"))
      .field("count", &ArrayListRemoveRange::count,
             Tip("The number of elements to remove. This value is between 0 and the difference between the "
                 "array.count minus the index ( inclusive )"))
      .field("failureEvent", &ArrayListRemoveRange::failureEvent,
             Tip("The event to trigger if the removeRange throw errors"));
  // Takes no index or range, because the new value always goes to the entire list.
  ArrayListActionType<ArrayListResetValues, ArrayListActions>(
      reg, "ArrayListResetValues", "Sets all element to to a given value of a Ludomat ArrayList Proxy component")
      .field("resetValue", &ArrayListResetValues::resetValue, Tip("The value to reset all the arrayList with"));
  ArrayListActionType<ArrayListSwapItems, ArrayListActions>(
      reg, "ArrayListSwapItems", "Swap two items at a specified indexes of a Ludomat ArrayList Proxy component")
      .field("index1", &ArrayListSwapItems::index1, Tip("The first index to swap"))
      .field("index2", &ArrayListSwapItems::index2, Tip("The second index to swap"))
      .field("failureEvent", &ArrayListSwapItems::failureEvent, Tip("The event to trigger if the removeAt throw errors"));
}

}  // namespace ludomat::collections
