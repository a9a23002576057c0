/*
 * Implements the state actions that grow, reorder, search, step through and copy between a
 * machine's array variables, and registers them at the end. One-shot actions work in OnEnter and
 * call Finish there; those built on DoWork leave finishing to code outside it. Edits that move
 * items copy the list with ItemsOf, change the copy and put it back through ReplaceItems, while
 * single slots are written with Set. Input variables are refreshed just before they are read.
 * ArrayGetNext and ArrayForEach also keep a position between calls, so the order of their steps
 * matters.
 */
#include "actions/core/ArrayActions.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "actions/ActionTexts.h"
#include "actions/foundation/TextParams.h"
#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/math/Random.h"
#include "engine/player/Application.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"
#include "hosting/TemplateControl.h"

namespace ludomat::actions {

namespace rt = engine::rt;

namespace {

// With length 3 the indexes 0 to 2 pass; with length 0 none does. Callers test this before they
// read, write or erase by position.
bool ValidIndex(std::int32_t index, std::int32_t length) { return index >= 0 && index < length; }

// The variable's current value, read from the machine variable it names.
rt::Box Refreshed(const VariablePtr& variable) {
  // A variable that was not given yields an empty Box, which the callers then store or search for
  // like any other value.
  if (!variable) return {};
  variable->UpdateValue();
  return variable->GetValue();
}

// Replaces the array's items with `items` (of the array's item type).
void ReplaceItems(FsmArray& array, std::vector<rt::Box> items) {
  // The element type comes from the array being replaced, so the new array stays typed even when
  // `items` is empty.
  array.setValues(rt::Array::FromItems(array.Values()->GetElementType(), std::move(items)));
}

// Returns a copy, so a caller can erase or reorder freely and the variable changes only when
// ReplaceItems is called.
std::vector<rt::Box> ItemsOf(const FsmArray& array) { return array.Values()->Items(); }

// The items' own order: numbers by value, texts ordinal, bools false first, enumeration
// values by number; none for items of different or unordered kinds.
std::optional<bool> Less(const rt::Box& a, const rt::Box& b) {
  using rt::BoxKind;
  // Brings the numeric kinds to one type for comparing; a Box that holds no number gives nullopt,
  // which Less passes on as "no order".
  const auto number = [](const rt::Box& x) -> std::optional<double> {
    switch (x.Kind()) {
      case BoxKind::Single: return static_cast<double>(x.AsSingle());
      case BoxKind::Double: return x.AsDouble();
      case BoxKind::Enum: return static_cast<double>(x.EnumValue());
      default:
        if (x.IsInteger()) return static_cast<double>(x.RawSigned());
        return std::nullopt;
    }
  };
  // Ordinal order goes by character code, not by language: "Z" (90) sorts before "a" (97).
  if (a.Kind() == BoxKind::String && b.Kind() == BoxKind::String) return rt::CompareOrdinal(a.AsString(), b.AsString()) < 0;
  if (a.Kind() == BoxKind::Boolean && b.Kind() == BoxKind::Boolean) return !a.AsBoolean() && b.AsBoolean();
  const auto x = number(a), y = number(b);
  // The kinds must match even though both sides were converted: an integer 1 and a float 2 have no
  // order here. ArraySort's check of the items relies on this.
  if (x && y && a.Kind() == b.Kind()) return *x < *y;
  return std::nullopt;
}

}  // namespace

// ---- adding, clearing, length ---------------------------------------------------------------

void ArrayAdd::Reset() {
  array.reset();
  value.reset();
}
void ArrayAdd::OnEnter() {
  if (Given(array)) {
    // The item is read before the array grows, so the variable is evaluated while the array still
    // has its old length.
    const rt::Box item = Refreshed(value);
    array->Resize(array->Length() + 1);
    // Length is already the new one here: an array of 3 has become 4 and the item goes to index 3.
    array->Set(array->Length() - 1, item);
  }
  Finish();
}

void ArrayAddRange::Reset() {
  array.reset();
  // Two separate variable objects, so that setting one entry does not change the other.
  values = {std::make_shared<FsmVariable>(), std::make_shared<FsmVariable>()};
}
void ArrayAddRange::OnEnter() {
  if (Given(array) && !values.empty()) {
    const auto n = static_cast<std::int32_t>(values.size());
    array->Resize(array->Length() + n);
    // Length already includes the new slots: 3 items plus 2 values give 5, so first is 3 and the
    // values go to indexes 3 and 4, in their listed order.
    const std::int32_t first = array->Length() - n;
    for (std::int32_t i = 0; i < n; ++i) array->Set(first + i, Refreshed(values[static_cast<std::size_t>(i)]));
  }
  Finish();
}

void ArrayClear::Reset() {
  array.reset();
  resetValue = std::make_shared<FsmVariable>();
  resetValue->UseVariable = true;
}
void ArrayClear::OnEnter() {
  if (Given(array)) {
    // Noted before Reset, so that Resize can bring back the same number of slots: this action
    // clears the contents and keeps the length.
    const std::int32_t length = array->Length();
    array->Reset();
    array->Resize(length);
    // Without a usable reset value (null, none or of unknown type) the slots keep what Resize gave
    // them. Otherwise the value is read once and the same item goes into each slot.
    if (resetValue && !resetValue->IsNone() && resetValue->Type() != VariableType::Unknown) {
      const rt::Box item = Refreshed(resetValue);
      for (std::int32_t i = 0; i < length; ++i) array->Set(i, item);
    }
  }
  Finish();
}

void ArrayLength::Reset() {
  array.reset();
  storedLength.reset();
  everyFrame = false;
}
void ArrayLength::DoWork() {
  // Without an array the stored length keeps its earlier value; it is not set to 0.
  if (Given(array)) SetResult(storedLength, array->Length());
}

// ---- order ----------------------------------------------------------------------------------

void ArrayReverse::Reset() { array.reset(); }
void ArrayReverse::OnEnter() {
  if (Given(array)) {
    // Reversed on a copy and written back in one step: 1, 2, 3 becomes 3, 2, 1, and an empty array
    // stays empty.
    std::vector<rt::Box> items = ItemsOf(*array);
    std::reverse(items.begin(), items.end());
    ReplaceItems(*array, std::move(items));
  }
  Finish();
}

void ArraySort::Reset() { array.reset(); }
void ArraySort::OnEnter() {
  if (Given(array)) {
    std::vector<rt::Box> items = ItemsOf(*array);
    bool comparable = true;
    // Testing against the first item is enough: Less answers only for two items of the same kind,
    // so items that all compare with items[0] also compare with each other. The loop stops at the
    // first item that does not.
    for (std::size_t i = 1; i < items.size() && comparable; ++i) comparable = Less(items[0], items[i]).has_value();
    // The loop above never runs for a single item, so the item is compared with itself to find out
    // whether its kind has an order. An empty array passes as sortable.
    if (items.size() == 1) comparable = Less(items[0], items[0]).has_value();
    if (comparable) {
      // The dereference relies on the check above, which made sure that Less has an answer for
      // these items. The stable sort leaves equal items in their earlier order.
      std::stable_sort(items.begin(), items.end(), [](const rt::Box& a, const rt::Box& b) { return *Less(a, b); });
      ReplaceItems(*array, std::move(items));
    } else {
      // The array is left as it was, and the message names its declared element type, not the kind
      // of the item that failed.
      LogError(std::string(texts::kArrayCannotSort) + array->Values()->GetElementType().FullName());
    }
  }
  Finish();
}

void ArrayShuffle::Reset() {
  array.reset();
  startIndex = NoneVar<FsmInt>();
  shufflingRange = NoneVar<FsmInt>();
}
void ArrayShuffle::OnEnter() {
  // Fewer than two items leave nothing to shuffle.
  if (Given(array) && array->Length() > 1) {
    std::vector<rt::Box> items = ItemsOf(*array);
    const auto length = static_cast<std::int32_t>(items.size());
    std::int32_t last = length - 1;
    std::int32_t first = 0;
    // A start of 0 or less means the whole array. A start past the end is pulled back to the last
    // index: with 5 items, 9 becomes 4, and the loop below then swaps nothing.
    if (ValueOf(startIndex) > 0) first = std::min(ValueOf(startIndex), last);
    // The range counts steps beyond the first index, so it covers one item more than its number:
    // with 10 items, start 2 and range 3, last is 5 and the items 2 to 5 are shuffled.
    if (ValueOf(shufflingRange) > 0) last = std::min(length - 1, first + ValueOf(shufflingRange));
    for (std::int32_t i = last; i > first; --i) {
      // Fisher-Yates from the top down: each slot swaps with a random one between first and
      // itself. Range leaves out its upper end, hence i + 1, which also lets an item stay where it
      // is.
      const std::int32_t j = engine::Random::Range(first, i + 1);
      std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    }
    ReplaceItems(*array, std::move(items));
  }
  Finish();
}

// ---- items ----------------------------------------------------------------------------------

void ArrayGet::Reset() {
  array.reset();
  index.reset();
  storedValue.reset();
  everyFrame = false;
  indexOutOfRange.reset();
}
void ArrayGet::DoWork() {
  // With nowhere to store the item the action does nothing at all; not even the out-of-range event
  // is sent.
  if (!Given(array) || !storedValue || storedValue->IsNone()) return;
  const std::int32_t i = ValueOf(index);
  if (!ValidIndex(i, array->Length())) {
    // storedValue keeps its earlier value, so the event is the only sign of a bad index.
    SendIfSet(*this, indexOutOfRange);
    return;
  }
  storedValue->SetValue(array->Get(i));
}

void ArraySet::Reset() {
  array.reset();
  index.reset();
  value.reset();
  everyFrame = false;
  indexOutOfRange.reset();
}
void ArraySet::DoWork() {
  if (!Given(array)) return;
  const std::int32_t i = ValueOf(index);
  // This action never grows the array: an index equal to the length is out of range too, and the
  // value is not even read then.
  if (!ValidIndex(i, array->Length())) {
    SendIfSet(*this, indexOutOfRange);
    return;
  }
  array->Set(i, Refreshed(value));
}

void ArrayDeleteAt::Reset() {
  array.reset();
  index.reset();
  indexOutOfRange.reset();
}
void ArrayDeleteAt::OnEnter() {
  if (Given(array)) {
    const std::int32_t i = ValueOf(index);
    if (ValidIndex(i, array->Length())) {
      std::vector<rt::Box> items = ItemsOf(*array);
      // Later items move down by one: deleting index 1 from a, b, c, d leaves a, c, d.
      items.erase(items.begin() + i);
      ReplaceItems(*array, std::move(items));
    } else {
      SendIfSet(*this, indexOutOfRange);
    }
  }
  Finish();
}

void ArrayResize::Reset() {
  array.reset();
  newSize.reset();
  sizeOutOfRange.reset();
}
void ArrayResize::OnEnter() {
  const std::int32_t size = ValueOf(newSize);
  // The size is checked before the array, so a negative size is logged and its event sent even
  // when no array is given. Size 0 is allowed.
  if (size >= 0) {
    if (Given(array)) array->Resize(size);
  } else {
    LogError(std::string(texts::kArrayNegativeSize) + rt::FormatInt32(size));
    SendIfSet(*this, sizeOutOfRange);
  }
  Finish();
}

void ArrayGetRandom::Reset() {
  array.reset();
  storedValue.reset();
  everyFrame = false;
}
void ArrayGetRandom::DoWork() {
  // The length test comes before the draw because an empty array has no index to pick.
  if (!Given(array) || !storedValue || storedValue->IsNone() || array->Length() == 0) return;
  // The upper end is left out of the draw, so 4 items give an index from 0 to 3.
  storedValue->SetValue(array->Get(engine::Random::Range(0, array->Length())));
}

// ---- searching and comparing ----------------------------------------------------------------

void ArrayContains::Reset() {
  array.reset();
  value.reset();
  storedIndex.reset();
  storedIsContained.reset();
  isContainedEvent.reset();
  isNotContainedEvent.reset();
}
void ArrayContains::OnEnter() {
  if (Given(array)) {
    const rt::Box item = Refreshed(value);
    const auto& items = array->Values()->Items();
    // Finds the first match only: looking for 7 in 5, 7, 7 gives index 1. A value that was not
    // given searches for an empty Box.
    const auto found = std::find_if(items.begin(), items.end(), [&](const rt::Box& b) { return b.Equals(item); });
    const bool contained = found != items.end();
    SetResult(storedIsContained, contained);
    // -1 marks an item that was not found. Both results are stored before the event goes out, so
    // whatever the event starts can already read them.
    SetResult(storedIndex, contained ? static_cast<std::int32_t>(found - items.begin()) : -1);
    SendIfSet(*this, contained ? isContainedEvent : isNotContainedEvent);
  }
  Finish();
}

void ArrayCompare::Reset() {
  firstArray.reset();
  secondArray.reset();
  equalEvent.reset();
  notEqualEvent.reset();
}
void ArrayCompare::DoWork() {
  if (!Given(firstArray) || !Given(secondArray)) return;
  const auto& a = firstArray->Values()->Items();
  const auto& b = secondArray->Values()->Items();
  // The sizes must be compared first: this form of std::equal takes no end for the second range
  // and would read past it if b were shorter. Order counts, and two empty arrays are equal.
  const bool equal = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const rt::Box& x, const rt::Box& y) {
                       return x.Equals(y);
                     });
  SetResult(storedResult, equal);
  SendIfSet(*this, equal ? equalEvent : notEqualEvent);
}

// ---- stepping -------------------------------------------------------------------------------

void ArrayGetNext::Reset() {
  array.reset();
  startIndex.reset();
  endIndex.reset();
  loopEvent.reset();
  finishedEvent.reset();
  storedItem.reset();
  storedCurrentIndex.reset();
  // Besides the parameters, the stepping position is cleared, so the next entry starts from the
  // beginning.
  nextIndex_ = 0;
}
// Hands out one item per entry; nextIndex_ carries the position to the next one, so loopEvent has
// to lead back to this state. For a, b, c with no start or end, three entries store a, b, c and
// send loopEvent; the fourth stores no item and sends finishedEvent.
void ArrayGetNext::OnEnter() {
  if (!Given(array)) {
    Finish();
    return;
  }
  const std::int32_t start = ValueOf(startIndex);
  const std::int32_t end = ValueOf(endIndex);
  // Position 0 stands for a new round, and only then does the start index apply. A start below 1
  // means the beginning.
  if (nextIndex_ == 0 && start >= 1) nextIndex_ = start;
  const std::int32_t length = array->Length();
  // Reached after the last item, when the array has become shorter between entries, or when it is
  // empty; in that last case the stored index is -1.
  if (nextIndex_ >= length) {
    nextIndex_ = 0;
    SetResult(storedCurrentIndex, length - 1);
    Finish();
    // Sent last, here and below: the event may enter this state again, so the position must be set
    // and the action finished by then.
    SendIfSet(*this, finishedEvent);
    return;
  }
  if (storedItem) storedItem->SetValue(array->Get(nextIndex_));
  // The end index is inclusive: with end 2 the item at index 2 is still stored, but it comes with
  // finishedEvent in place of loopEvent. An end below 1 sets no limit.
  if (end >= 1 && nextIndex_ >= end) {
    nextIndex_ = 0;
    SetResult(storedCurrentIndex, end);
    Finish();
    SendIfSet(*this, finishedEvent);
    return;
  }
  SetResult(storedCurrentIndex, nextIndex_);
  ++nextIndex_;
  Finish();
  SendIfSet(*this, loopEvent);
}

void ArrayTransferValue::Reset() {
  arraySource.reset();
  arrayTarget.reset();
  indexToTransfer.reset();
  copyType = ArrayTransferType::Copy;
  pasteType = ArrayPasteType::AsLastItem;
  indexOutOfRange.reset();
}
void ArrayTransferValue::OnEnter() {
  // Finishing first covers each early return below; the transfer itself still runs to its end
  // within this call.
  Finish();
  if (!Given(arraySource) || !Given(arrayTarget)) return;
  FsmArray& source = *arraySource;
  FsmArray& target = *arrayTarget;
  const std::int32_t i = ValueOf(indexToTransfer);
  if (!ValidIndex(i, source.Length())) {
    SendIfSet(*this, indexOutOfRange);
    return;
  }
  // An exception from any step of the transfer ends up in the log. Steps already done are not
  // undone, so a cut item stays out of the source if the paste then fails.
  try {
    // Copied out before the source is touched, because Cut and Nullify remove it from there.
    const rt::Box item = source.Get(i);
    if (copyType == ArrayTransferType::Cut) {
      std::vector<rt::Box> items = ItemsOf(source);
      items.erase(items.begin() + i);
      ReplaceItems(source, std::move(items));
    } else if (copyType == ArrayTransferType::Nullify) {
      // The slot stays and receives an empty Box, so the source keeps its length, unlike with Cut.
      source.Set(i, rt::Box());
    }
    // Takes positions from 0 up to and including the target's length; the length itself appends.
    // The target's items are read when it is called, after any cut.
    const auto insertAt = [&](std::int32_t at) {
      std::vector<rt::Box> items = ItemsOf(target);
      items.insert(items.begin() + at, item);
      ReplaceItems(target, std::move(items));
    };
    // The target's length is read after the source was changed. If both are the same array and the
    // item was cut, it is already one shorter here.
    switch (pasteType) {
      case ArrayPasteType::AsFirstItem: insertAt(0); break;
      case ArrayPasteType::AsLastItem:
        target.Resize(target.Length() + 1);
        target.Set(target.Length() - 1, item);
        break;
      case ArrayPasteType::InsertAtSameIndex:
        // Index 1 into x, y gives x, item, y; the items from that index on move up by one.
        if (i < target.Length()) {
          insertAt(i);
        } else {
          SendIfSet(*this, indexOutOfRange);
          // At exactly the length the item still goes at the end; never past it.
          if (i == target.Length()) insertAt(i);
        }
        break;
      case ArrayPasteType::ReplaceAtSameIndex:
        // Overwrites the slot and keeps the length. An index equal to the length is refused here,
        // whereas the insert above still appends.
        if (i < target.Length()) target.Set(i, item);
        else SendIfSet(*this, indexOutOfRange);
        break;
    }
  } catch (const std::exception& e) {
    LogError(e.what());
  }
}

// ---- one sub-machine per item ---------------------------------------------------------------

ArrayForEach::ArrayForEach() : templateControl(std::make_shared<TemplateControl>()) {}

void ArrayForEach::Reset() {
  RunFsmAction::Reset();
  array.reset();
  storedItem.reset();
  templateControl = std::make_shared<TemplateControl>();
  finishEvent.reset();
  // Forgets which machine the sub-machine was made for, so the next Awake that gets past its
  // checks creates a new one.
  madeFor_ = nullptr;
}

void ArrayForEach::Awake() {
  // Without an array variable, a template or a running player no sub-machine is made; OnEnter then
  // finds runFsm empty and just finishes.
  if (!array || !templateControl || !templateControl->Template.exists() || !engine::Application::isPlaying()) return;
  // Initialised again: the sub-machine made the first time is still the host's.
  if (runFsm && madeFor_ == Fsm) {
    // Both tests are needed: madeFor_ rules out a sub-machine made for another host, and this
    // search rules out one that the host no longer holds.
    const auto& subs = Fsm->GetSubFsmList();
    if (std::find(subs.begin(), subs.end(), runFsm) != subs.end()) return;
  }
  runFsm = Fsm->CreateSubFsm(*templateControl);
  madeFor_ = Fsm;
}

void ArrayForEach::OnEnter() {
  if (!Given(array) || !runFsm) {
    // Finishes without finishEvent, which is sent only once the items have been run through.
    Finish();
    return;
  }
  currentIndex_ = 0;
  RunFromCurrent();
}

void ArrayForEach::RunFromCurrent() {
  // Sub-machines that finish as soon as they start are handled in this loop, so many short runs do
  // not nest calls. An empty array goes straight to finishEvent.
  while (currentIndex_ < array->Length()) {
    // The item is stored before the template's values are updated and applied, so that the
    // overrides can pick up the current item and not the previous one.
    if (storedItem) storedItem->SetValue(array->Get(currentIndex_));
    templateControl->UpdateValues();
    templateControl->ApplyOverrides(*runFsm);
    EnableAndStart();
    // Still running: currentIndex_ stays on this item, and CheckIfFinished moves it on once the
    // sub-machine is done.
    if (!runFsm->Finished) return;
    ++currentIndex_;
  }
  SendIfSet(*this, finishEvent);
  Finish();
}

void ArrayForEach::CheckIfFinished() {
  // Checked again because the run can last over many calls, and the array or the sub-machine may
  // be gone by now.
  if (!runFsm || !Given(array)) {
    Finish();
    return;
  }
  if (!runFsm->Finished) return;
  // Continues after a run that took longer: when item 0 is done the index becomes 1, and
  // RunFromCurrent starts that item and any that follow.
  ++currentIndex_;
  RunFromCurrent();
}

// ---- another machine's text variable --------------------------------------------------------

void FsmArraySetObsolete::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  fsmName = std::string();
  variableName.reset();
  setValue.reset();
  everyFrame = false;
}
void FsmArraySetObsolete::DoWork() {
  // A missing target ends the action silently, while a missing machine or variable below logs a
  // warning.
  const engine::Ref<engine::GameObject> target = Fsm->GetOwnerDefaultTarget(gameObject.get());
  if (!target) return;
  LudomatFSM* host = lookup_.Get(target, TextRef(fsmName));
  if (host == nullptr) {
    LogWarning(std::string(texts::kArraySetNoMachine) + TextRef(fsmName));
    return;
  }
  const auto variable = host->FsmVariables()->FindFsmString(TextRef(variableName));
  if (!variable) {
    LogWarning(std::string(texts::kArraySetNoVariable) + TextRef(variableName));
    return;
  }
  // Written straight into the other machine's own text variable; no array is involved.
  variable->Value = ValueOf(setValue);
}

// ---- registration ---------------------------------------------------------------------------

void RegisterArrayActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Array);
  // These attribute objects are built once and shared by the registrations below.
  const auto required = ParamRequiredAttribute();
  // Put on the fields an action writes to: result variables and arrays that it changes. Arrays
  // that are only read, as in ArrayGet or ArrayCompare, go without it.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // The two enumerations come before ArrayTransferValue, whose copyType and pasteType fields use
  // them.
  reg.type<ArrayTransferType>(ns, "ArrayTransferType")
      .value("Copy", ArrayTransferType::Copy)
      .value("Cut", ArrayTransferType::Cut)
      .value("Nullify", ArrayTransferType::Nullify);
  reg.type<ArrayPasteType>(ns, "ArrayPasteType")
      .value("AsFirstItem", ArrayPasteType::AsFirstItem)
      .value("AsLastItem", ArrayPasteType::AsLastItem)
      .value("InsertAtSameIndex", ArrayPasteType::InsertAtSameIndex)
      .value("ReplaceAtSameIndex", ArrayPasteType::ReplaceAtSameIndex);

  // Each field's text name and member pointer are given separately, and the compiler does not
  // check that they agree, so a renamed or added member needs its line here changed by hand.
  reg.type<ArrayAdd>(ns, "ArrayAdd")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayAdd::array, required, store)
      .field("value", &ArrayAdd::value, required);
  reg.type<ArrayAddRange>(ns, "ArrayAddRange")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayAddRange::array, required, store)
      .field("values", &ArrayAddRange::values, required);
  reg.type<ArrayClear>(ns, "ArrayClear")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayClear::array, required, store)
      .field("resetValue", &ArrayClear::resetValue);
  reg.type<ArrayLength>(ns, "ArrayLength")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayLength::array, required)
      .field("storedLength", &ArrayLength::storedLength, required, store)
      .field("everyFrame", &ArrayLength::everyFrame);
  reg.type<ArrayReverse>(ns, "ArrayReverse")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayReverse::array, required, store);
  reg.type<ArraySort>(ns, "ArraySort")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArraySort::array, required, store);
  reg.type<ArrayGet>(ns, "ArrayGet")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayGet::array, required)
      .field("index", &ArrayGet::index)
      .field("storedValue", &ArrayGet::storedValue, required, store)
      .field("everyFrame", &ArrayGet::everyFrame)
      .field("indexOutOfRange", &ArrayGet::indexOutOfRange);
  reg.type<ArraySet>(ns, "ArraySet")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArraySet::array, required, store)
      .field("index", &ArraySet::index)
      .field("value", &ArraySet::value, required)
      .field("everyFrame", &ArraySet::everyFrame)
      .field("indexOutOfRange", &ArraySet::indexOutOfRange);
  reg.type<ArrayDeleteAt>(ns, "ArrayDeleteAt")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayDeleteAt::array, required, store)
      .field("index", &ArrayDeleteAt::index)
      .field("indexOutOfRange", &ArrayDeleteAt::indexOutOfRange);
  reg.type<ArrayResize>(ns, "ArrayResize")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayResize::array, required, store)
      .field("newSize", &ArrayResize::newSize, required)
      .field("sizeOutOfRange", &ArrayResize::sizeOutOfRange);
  reg.type<ArrayGetRandom>(ns, "ArrayGetRandom")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayGetRandom::array, required)
      .field("storedValue", &ArrayGetRandom::storedValue, required, store)
      .field("everyFrame", &ArrayGetRandom::everyFrame);
  reg.type<ArrayContains>(ns, "ArrayContains")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayContains::array, required)
      .field("value", &ArrayContains::value, required)
      .field("storedIndex", &ArrayContains::storedIndex, store)
      .field("storedIsContained", &ArrayContains::storedIsContained, store)
      .field("isContainedEvent", &ArrayContains::isContainedEvent)
      .field("isNotContainedEvent", &ArrayContains::isNotContainedEvent);
  reg.type<ArrayCompare>(ns, "ArrayCompare")
      .base<FsmStateAction>()
      .attributes(category)
      .field("firstArray", &ArrayCompare::firstArray, required)
      .field("secondArray", &ArrayCompare::secondArray, required)
      .field("equalEvent", &ArrayCompare::equalEvent)
      .field("notEqualEvent", &ArrayCompare::notEqualEvent)
      .field("storedResult", &ArrayCompare::storedResult, store)
      .field("everyFrame", &ArrayCompare::everyFrame);
  reg.type<ArrayShuffle>(ns, "ArrayShuffle")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayShuffle::array, required, store)
      .field("startIndex", &ArrayShuffle::startIndex)
      .field("shufflingRange", &ArrayShuffle::shufflingRange);
  reg.type<ArrayGetNext>(ns, "ArrayGetNext")
      .base<FsmStateAction>()
      .attributes(category)
      .field("array", &ArrayGetNext::array, required)
      .field("startIndex", &ArrayGetNext::startIndex)
      .field("endIndex", &ArrayGetNext::endIndex)
      .field("loopEvent", &ArrayGetNext::loopEvent)
      .field("finishedEvent", &ArrayGetNext::finishedEvent)
      .field("storedItem", &ArrayGetNext::storedItem, store)
      .field("storedCurrentIndex", &ArrayGetNext::storedCurrentIndex, store);
  // Both arrays carry the variable hint, since Cut and Nullify change the source as well as the
  // target.
  reg.type<ArrayTransferValue>(ns, "ArrayTransferValue")
      .base<FsmStateAction>()
      .attributes(category)
      .field("arraySource", &ArrayTransferValue::arraySource, required, store)
      .field("arrayTarget", &ArrayTransferValue::arrayTarget, required, store)
      .field("indexToTransfer", &ArrayTransferValue::indexToTransfer)
      .field("copyType", &ArrayTransferValue::copyType)
      .field("pasteType", &ArrayTransferValue::pasteType)
      .field("indexOutOfRange", &ArrayTransferValue::indexOutOfRange);
  // The one action here that is registered on RunFsmAction; its Reset calls that base's Reset
  // first.
  reg.type<ArrayForEach>(ns, "ArrayForEach")
      .base<RunFsmAction>()
      .attributes(category)
      .field("array", &ArrayForEach::array, required)
      .field("storedItem", &ArrayForEach::storedItem, required, store)
      .field("templateControl", &ArrayForEach::templateControl)
      .field("finishEvent", &ArrayForEach::finishEvent);
  reg.type<FsmArraySetObsolete>(ns, "FsmArraySetObsolete")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &FsmArraySetObsolete::gameObject, required)
      .field("fsmName", &FsmArraySetObsolete::fsmName)
      .field("variableName", &FsmArraySetObsolete::variableName, required)
      .field("setValue", &FsmArraySetObsolete::setValue)
      .field("everyFrame", &FsmArraySetObsolete::everyFrame);
}

}  // namespace ludomat::actions
