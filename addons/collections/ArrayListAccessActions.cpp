/*
 * Reads items out of the array list behind a proxy component and reports the outcome through
 * variables and events. An action binds its proxy with SetUpFrom on entry, does its work in that
 * one call and finishes. The two iterating actions share EnterIteration, which decides between
 * starting and continuing and then calls their own Step. Their position lives in nextItemIndex,
 * where 0 means that no iteration is under way, so Step has to put it back to 0 whenever it sends
 * the finished event.
 */
#include "addons/collections/ArrayListAccessActions.h"

#include <cstdlib>
#include <type_traits>
#include <string>

#include "addons/collections/CollectionActionTypes.h"
#include "core/Fsm.h"
#include "engine/math/Random.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

namespace rt = engine::rt;

namespace {

// Writes the item into the result; a value that does not convert is an error like the
// read's own.
void Deliver(const Fsm* fsm, const std::shared_ptr<FsmVariable>& result, const rt::Box& item) {
  // Turning the false return into an exception lets a caller handle a failed read and a failed
  // conversion in one catch block, which logs the message and sends failureEvent.
  if (!StoreItem(fsm, result, item)) throw rt::InvalidCastException(std::string(texts::kCannotStoreItem));
}

// The enter hook of both iterations: a reset starts over; an iteration under way takes its
// next step with the proxy found before; otherwise set up (a failure sends the failure
// event), apply the start index and take the first step.
template <class A, class SetUp, class AfterSetUp, class StepFn>
void EnterIteration(A& action, SetUp&& setUp, AfterSetUp&& afterSetUp, StepFn&& step) {
  // The flag is cleared as soon as it is seen, so one request causes one restart; left true, it
  // would send each entry back to the start. Zeroing the position does not end the entry: control
  // falls through to the set-up below, which looks for the proxy again.
  if (Given(action.reset) && action.reset->Value) {
    action.reset->Value = false;
    action.nextItemIndex = 0;
  } else if (action.nextItemIndex != 0) {
    // Set-up and start index must be skipped here. Applying them again would put a position of 3
    // back to a start index of 2 on each entry, and the loop would never get further.
    step();
    action.Finish();
    return;
  }
  // The position is still 0 when set-up fails, so the next entry of the state tries the set-up
  // again instead of stepping without a proxy.
  if (!setUp()) {
    SendIfSet(action, action.failureEvent);
    action.Finish();
    return;
  }
  // This has to run between the two: it may read the list through the proxy that setUp bound, and
  // step depends on what it stores, as with lastIndex in ArrayListGetPrevious.
  afterSetUp();
  // A start index of 0 or less leaves the position at 0. It is not checked against the list here:
  // with 3 items and a start index of 5, the first test in either Step catches it and sends the
  // finished event without an item.
  if (ValueOf(action.startIndex) > 0) action.nextItemIndex = ValueOf(action.startIndex);
  step();
  action.Finish();
}

}  // namespace

// ---- by index -----------------------------------------------------------------------------

void ArrayListGet::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  atIndex = NoneVar<FsmInt>();
  result.reset();
  failureEvent.reset();
}
void ArrayListGet::OnEnter() {
  // When no usable proxy is found, this method sends no failureEvent and goes straight to Finish;
  // the event covers a result that names no variable, a failed read and a failed store.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    if (IsNoneHolder(result)) {
      SendIfSet(*this, failureEvent);
    } else {
      try {
        // Both the read and the store can throw, so they sit in the same try block and the state
        // machine gets an event instead of an exception.
        Deliver(Fsm, result, List().Get(ValueOf(atIndex)));
      } catch (const rt::Exception& e) {
        engine::Debug::Log(e.what());
        SendIfSet(*this, failureEvent);
      }
    }
  }
  Finish();
}

// ---- forwards -----------------------------------------------------------------------------

void ArrayListGetNext::Reset() {
  ResetTarget(*this);
  reset = NoneVar<FsmBool>();
  startIndex = NoneVar<FsmInt>();
  endIndex = NoneVar<FsmInt>();
  loopEvent.reset();
  finishedEvent.reset();
  failureEvent.reset();
  currentIndex = NoneVar<FsmInt>();
  result.reset();
}
void ArrayListGetNext::OnEnter() {
  // Going forwards needs nothing from the list before the first step, hence the empty third
  // argument.
  EnterIteration(*this, [&] { return SetUpFrom(gameObject, reference); }, [] {}, [&] { Step(); });
}
// Delivers one item and moves on by one. With 3 items and no end index, three entries deliver
// items 0, 1 and 2, each with loopEvent; the fourth finds position 3, delivers nothing, sends
// finishedEvent and leaves 0 for a fresh start.
void ArrayListGetNext::Step() {
  // The list is looked up once per step: reading an item into the result sends nothing,
  // so nothing can replace the list in between.
  const rt::ArrayList& list = CheckedList();
  // Besides the normal end, this covers an empty list, a start index past the end and a list that
  // shrank between two entries.
  if (nextItemIndex >= list.Count()) {
    nextItemIndex = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  // Without a result variable neither the item nor currentIndex is written, but the position still
  // advances and the events are still sent.
  if (!IsNoneHolder(result)) {
    try {
      // The index is written before the item, so after a failed delivery currentIndex names the
      // item that failed.
      SetResult(currentIndex, nextItemIndex);
      Deliver(Fsm, result, list.Get(nextItemIndex));
    } catch (const rt::Exception& e) {
      engine::Debug::LogError(e.what());
      SendIfSet(*this, failureEvent);
    }
  }
  if (nextItemIndex >= list.Count()) {
    nextItemIndex = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  // An end index of 0 or less means no limit. With an end index of 1, item 0 comes with loopEvent,
  // then item 1 is read, 1 >= 1 holds and the iteration finishes.
  if (ValueOf(endIndex) > 0 && nextItemIndex >= ValueOf(endIndex)) {
    // The item at endIndex comes with the finished event.
    nextItemIndex = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  // The position is stored before the event goes out, so an entry of the state caused by the event
  // already sees the next index. It is at least 1 from here on, which is what marks the iteration
  // as under way.
  ++nextItemIndex;
  SendIfSet(*this, loopEvent);
}

// ---- backwards ----------------------------------------------------------------------------

void ArrayListGetPrevious::Reset() {
  ResetTarget(*this);
  reset = NoneVar<FsmBool>();
  startIndex = NoneVar<FsmInt>();
  endIndex = NoneVar<FsmInt>();
  loopEvent.reset();
  finishedEvent.reset();
  failureEvent.reset();
  currentIndex = NoneVar<FsmInt>();
  result.reset();
}
void ArrayListGetPrevious::OnEnter() {
  EnterIteration(
      *this, [&] { return SetUpFrom(gameObject, reference); }, [&] { lastIndex = CheckedList().Count() - 1; },
      [&] { Step(); });
}
// Walks back from lastIndex by the offset in nextItemIndex. With 3 items lastIndex is 2, so the
// offsets 0, 1 and 2 give the positions 2, 1 and 0.
void ArrayListGetPrevious::Step() {
  // An empty list gives a lastIndex of -1, which is below offset 0, so it finishes at once without
  // an item. A start index beyond the first item ends the same way.
  if (lastIndex < nextItemIndex) {
    nextItemIndex = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  try {
    // The test above guarantees offset <= lastIndex, so the position is never negative. It can
    // still lie past the end if the list shrank since the iteration began, as lastIndex is not
    // refreshed.
    const std::int32_t position = lastIndex - nextItemIndex;
    SetResult(currentIndex, position);
    Deliver(Fsm, result, CheckedList().Get(position));
  } catch (const rt::Exception& e) {
    engine::Debug::LogError(e.what());
    SendIfSet(*this, failureEvent);
  }
  // Decides whether an earlier item remains. A list of one item has lastIndex 0, so its single
  // item goes straight to the finishing branch.
  if (nextItemIndex < lastIndex) {
    if (ValueOf(endIndex) > 0 && lastIndex - ValueOf(endIndex) < nextItemIndex) {
      nextItemIndex = 0;
      SendIfSet(*this, finishedEvent);
    } else {
      ++nextItemIndex;
      SendIfSet(*this, loopEvent);
    }
  } else {
    // Item 0 arrives with the finished event, not the loop event.
    nextItemIndex = 0;
    SendIfSet(*this, finishedEvent);
  }
}

// ---- random and relative ------------------------------------------------------------------

void ArrayListGetRandom::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  randomItem.reset();
  randomIndex = NoneVar<FsmInt>();
  failureEvent.reset();
}
void ArrayListGetRandom::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    try {
      // The bounds are computed from the current count on each entry, so no earlier pick
      // influences this one.
      const std::int32_t i = engine::Random::Range(0, List().Count());
      const rt::Box item = List().Get(i);
      // The index is written after the read has succeeded, so a failed read leaves randomIndex
      // unchanged. A failed store comes later, and then randomIndex already names the chosen item.
      SetResult(randomIndex, i);
      // StoreItem is called directly rather than through Deliver, so a value that does not fit is
      // logged with its own warning text.
      if (!StoreItem(Fsm, randomItem, item)) {
        engine::Debug::LogWarning(texts::kCannotStore);
        SendIfSet(*this, failureEvent);
      }
    } catch (const rt::Exception& e) {
      engine::Debug::LogWarning(e.what());
      SendIfSet(*this, failureEvent);
    }
  }
  Finish();
}

void ArrayListGetRelative::Reset() {
  ResetTarget(*this);
  baseIndex = NoneVar<FsmInt>();
  increment = NoneVar<FsmInt>();
  result.reset();
  resultIndex = NoneVar<FsmInt>();
}
void ArrayListGetRelative::OnEnter() {
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // The count is held in 64 bits so that the arithmetic below stays in one type. Zero must be
    // ruled out first, because it is the divisor.
    const std::int64_t n = List().Count();
    if (n == 0) {
      LogError(texts::kRelativeOfEmptyList);
    } else {
      // Widening before the addition keeps two large 32-bit values from overflowing.
      const std::int64_t sum = static_cast<std::int64_t>(ValueOf(baseIndex)) + ValueOf(increment);
      // The remainder of a negative number is negative in C++, so negative sums are mirrored. With
      // 5 items, a sum of 7 gives 2 and -1 gives 5 - 1 = 4. For -5 the inner part gives 5, and the
      // outer remainder turns that into 0.
      const std::int64_t position = sum >= 0 ? sum % n : (n - (std::llabs(sum) % n)) % n;
      // The position is below the count, which came from a 32-bit value, so narrowing it loses
      // nothing.
      SetResult(resultIndex, static_cast<std::int32_t>(position));
      (void)StoreItem(Fsm, result, List().Get(static_cast<std::int32_t>(position)));
    }
  }
  Finish();
}

// ---- contains -----------------------------------------------------------------------------

void ArrayListContains::Reset() {
  ResetTarget(*this);
  variable.reset();
  isContained = NoneVar<FsmBool>();
  isContainedEvent.reset();
  isNotContainedEvent.reset();
}
void ArrayListContains::OnEnter() {
  // An unusable proxy sends neither event and leaves isContained as it was, so it is not reported
  // as "not contained".
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    // Starting from false makes an absent variable or an excluded kind count as not found, and the
    // list is not searched for them.
    bool found = false;
    if (variable) {
      const VariableType kind = variable->Type();
      if (kind != VariableType::Unknown && kind != VariableType::Array && kind != VariableType::Enum)
        found = List().Contains(ValueOfHolder(Fsm, variable));
    }
    SetResult(isContained, found);
    SendIfSet(*this, found ? isContainedEvent : isNotContainedEvent);
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterArrayListAccessActions(rt::TypeRegistry& reg) {
  ArrayListActionType<ArrayListGet, ArrayListActions>(reg, "ArrayListGet",
                                                      "Gets an item from a Ludomat ArrayList Proxy component")
      .field("atIndex", &ArrayListGet::atIndex, Tip("The index to retrieve the item from"))
      .field("result", &ArrayListGet::result, Section(texts::kResultSection))
      .field("failureEvent", &ArrayListGet::failureEvent, Tip(texts::kFailureEventTip));

  // Registers the fields both iterating actions have in common, so that the two stay alike. The
  // tag pointer carries only the type and is never dereferenced, which is why null pointers are
  // passed.
  const auto iteration = [&](auto* tag, std::string_view name, std::string_view tooltip, std::string_view resetTip,
                             std::string_view startTip, std::string_view endTip, std::string_view loopTip) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // The builder is kept in a variable so that a further field can be added after the shared
    // ones.
    auto builder = ArrayListActionType<T, ArrayListActions>(reg, name, tooltip);
    builder.field("reset", &T::reset, Tip(resetTip))
        .field("startIndex", &T::startIndex, Tip(startTip))
        .field("endIndex", &T::endIndex, Tip(endTip))
        .field("loopEvent", &T::loopEvent, Tip(loopTip))
        .field("finishedEvent", &T::finishedEvent, Tip("Event to send when there are no more items."))
        .field("failureEvent", &T::failureEvent, Tip(texts::kFailureEventTip))
        .field("currentIndex", &T::currentIndex, Tip("The current index."), Section(texts::kResultSection))
        .field("result", &T::result, Tip("The value for the current index."))
        .field("nextItemIndex", &T::nextItemIndex).nonPublic();
    // Resolved at compile time for each type: ArrayListGetNext has no lastIndex, and the branch is
    // dropped for it instead of failing to compile.
    if constexpr (requires { &T::lastIndex; }) builder.field("lastIndex", &T::lastIndex).nonPublic();
  };
  iteration(static_cast<ArrayListGetNext*>(nullptr), "ArrayListGetNext",
            "Each time this action is called it gets the next item from a Ludomat ArrayList Proxy component. \nThis "
            "lets you quickly loop through all the children of an object to perform actions on them.\nNOTE: To get to "
            "specific item use ArrayListGet instead.",
            "Set to true to force iterating from the first item. This variable will be set to false as it carries on "
            "iterating, force it back to true if you want to renter this action back to the first item.",
            "From where to start iteration, leave to 0 to start from the beginning",
            "When to end iteration, leave to 0 to iterate until the end", "Event to send to get the next item.");
  // The texts differ from the forward ones because startIndex counts back from the last item here:
  // with 5 items and a start index of 2, iteration begins at position 2.
  iteration(static_cast<ArrayListGetPrevious*>(nullptr), "ArrayListGetPrevious",
            "Each time this action is called it gets the previous item from a Ludomat ArrayList Proxy component. "
            "\nThis lets you quickly loop backward through all the children of an object to perform actions on "
            "them.\nNOTE: To get to specific item use ArrayListGet instead.",
            "Set to true to force iterating from the last item. This variable will be set to false as it carries on "
            "iterating, force it back to true if you want to renter this action back to the last item.",
            "From where to start iteration, leave to 0 to start from the end. index is relative to the last item, so "
            "if the start index is 2, this will start 2 items before the last item.",
            "When to end iteration, leave to 0 to iterate until the beginning, index is relative to the last item.",
            "Event to send to get the previous item.");
  ArrayListActionType<ArrayListGetRandom, ArrayListActions>(reg, "ArrayListGetRandom",
                                                            "Gets a random item from a Ludomat ArrayList Proxy component")
      .field("randomItem", &ArrayListGetRandom::randomItem, Tip("The random item data picked from the array"))
      .field("randomIndex", &ArrayListGetRandom::randomIndex, Tip("The random item index picked from the array"))
      .field("failureEvent", &ArrayListGetRandom::failureEvent, Tip(texts::kFailureEventTip));
  // This action registers no failure event; the empty list is reported through LogError alone.
  ArrayListActionType<ArrayListGetRelative, ArrayListActions>(
      reg, "ArrayListGetRelative",
      "Gets an item from a Ludomat ArrayList Proxy component using a base index and a relative increment. This allows "
      "you to move to next or previous items granuraly")
      .field("baseIndex", &ArrayListGetRelative::baseIndex, Tip("The index base to compute the item to get"))
      .field("increment", &ArrayListGetRelative::increment,
             Tip("The incremental value from the base index to get the value from. Overshooting the range will loop "
                 "back on the list."))
      .field("result", &ArrayListGetRelative::result, Section(texts::kResultSection))
      .field("resultIndex", &ArrayListGetRelative::resultIndex, Tip("The index of the result"));
  ArrayListActionType<ArrayListContains, ArrayListActions>(
      reg, "ArrayListContains", "Check if an item is contains in a particula Ludomat ArrayList Proxy component")
      .field("variable", &ArrayListContains::variable, Tip("The variable to check."))
      .field("isContained", &ArrayListContains::isContained,
             Tip("Store in a bool wether it contains or not that element (described below)"))
      .field("isContainedEvent", &ArrayListContains::isContainedEvent,
             Tip("Event sent if this arraList contains that element ( described below)"))
      .field("isNotContainedEvent", &ArrayListContains::isNotContainedEvent,
             Tip("Event sent if this arraList does not contains that element ( described below)"));
}

}  // namespace ludomat::collections
