#pragma once
// Array-variable actions: add, read, write, delete, search, compare, resize, reverse,
// shuffle, sort and move items of the machine's array variables; step through the items
// one state entry at a time (ArrayGetNext); run a template's machine once per item
// (ArrayForEach); and the obsolete setter of another machine's text variable.
//
// Item values travel through FsmVariable parameters, expected to be of the array's item
// kind (nothing is converted). An index is valid from 0 to length - 1; an invalid one
// sends the action's index-out-of-range event and does no other work.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actions/core/LogicActions.h"
#include "actions/core/SubMachineActions.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrameAction.h"
#include "core/FsmArray.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {
class TemplateControl;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;
using VariablePtr = std::shared_ptr<FsmVariable>;

// ArrayTransferValue: what happens to the source item, and where it goes in the target.
enum class ArrayTransferType : std::int32_t { Copy = 0, Cut = 1, Nullify = 2 };
enum class ArrayPasteType : std::int32_t { AsFirstItem = 0, AsLastItem = 1, InsertAtSameIndex = 2, ReplaceAtSameIndex = 3 };

class ArrayAdd final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  VariablePtr value;
  void Reset() override;
  void OnEnter() override;
};

class ArrayAddRange final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  std::vector<VariablePtr> values;
  void Reset() override;
  void OnEnter() override;
};

// Every item back to the kind's default, or to the reset value when it is given.
class ArrayClear final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  VariablePtr resetValue;
  void Reset() override;
  void OnEnter() override;
};

class ArrayLength final : public EveryFrameAction<ArrayLength> {
 public:
  Var<FsmArray> array;
  Var<FsmInt> storedLength;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ArrayReverse final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  void Reset() override;
  void OnEnter() override;
};

// Ascending by the items' own order (numbers, texts ordinal, bools); items without one
// (objects, vectors) log an error and leave the array as it is.
class ArraySort final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  void Reset() override;
  void OnEnter() override;
};

class ArrayGet final : public EveryFrameAction<ArrayGet> {
 public:
  Var<FsmArray> array;
  Var<FsmInt> index;
  VariablePtr storedValue;
  bool everyFrame = false;
  EventPtr indexOutOfRange;
  void Reset() override;
  void DoWork();
};

class ArraySet final : public EveryFrameAction<ArraySet> {
 public:
  Var<FsmArray> array;
  Var<FsmInt> index;
  VariablePtr value;
  bool everyFrame = false;
  EventPtr indexOutOfRange;
  void Reset() override;
  void DoWork();
};

class ArrayDeleteAt final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  Var<FsmInt> index;
  EventPtr indexOutOfRange;
  void Reset() override;
  void OnEnter() override;
};

// A negative size logs an error and sends the event.
class ArrayResize final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  Var<FsmInt> newSize;
  EventPtr sizeOutOfRange;
  void Reset() override;
  void OnEnter() override;
};

// Nothing for an empty array.
class ArrayGetRandom final : public EveryFrameAction<ArrayGetRandom> {
 public:
  Var<FsmArray> array;
  VariablePtr storedValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

class ArrayContains final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  VariablePtr value;
  Var<FsmInt> storedIndex;
  Var<FsmBool> storedIsContained;
  EventPtr isContainedEvent;
  EventPtr isNotContainedEvent;
  void Reset() override;
  void OnEnter() override;
};

// Equal: the same length and equal items at every index.
class ArrayCompare final : public EveryFrameAction<ArrayCompare> {
 public:
  Var<FsmArray> firstArray;
  Var<FsmArray> secondArray;
  EventPtr equalEvent;
  EventPtr notEqualEvent;
  Var<FsmBool> storedResult;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();
};

// Shuffles the items from the start index over the range (both 0 or None: all of them).
class ArrayShuffle final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  Var<FsmInt> startIndex = NoneVar<FsmInt>();
  Var<FsmInt> shufflingRange = NoneVar<FsmInt>();
  void Reset() override;
  void OnEnter() override;
};

// One item per state entry, with the loop event; the finished event after the last item
// (or with the item at the end index), and then from the start again.
class ArrayGetNext final : public FsmStateAction {
 public:
  Var<FsmArray> array;
  Var<FsmInt> startIndex;
  Var<FsmInt> endIndex;
  EventPtr loopEvent;
  EventPtr finishedEvent;
  VariablePtr storedItem;
  Var<FsmInt> storedCurrentIndex;
  void Reset() override;
  void OnEnter() override;

 private:
  std::int32_t nextIndex_ = 0;
};

// Copies, cuts or clears the source item and pastes it first, last, inserted at or in
// place of the same index of the target. The source changes before the paste is tested,
// so a cut whose paste fails loses the item.
class ArrayTransferValue final : public FsmStateAction {
 public:
  Var<FsmArray> arraySource;
  Var<FsmArray> arrayTarget;
  Var<FsmInt> indexToTransfer;
  ArrayTransferType copyType = ArrayTransferType::Copy;
  ArrayPasteType pasteType = ArrayPasteType::AsLastItem;
  EventPtr indexOutOfRange;
  void Reset() override;
  void OnEnter() override;
};

// Runs the template's machine once per item, the item in storedItem: a sub-machine that
// finishes within the step that starts it lets the next item start at once.
class ArrayForEach final : public RunFsmAction {
 public:
  Var<FsmArray> array;
  VariablePtr storedItem;
  std::shared_ptr<TemplateControl> templateControl;
  EventPtr finishEvent;

  ArrayForEach();
  void Reset() override;
  void Awake() override;
  void OnEnter() override;
  // After each pass of the sub-machine: the next item when it has finished.
  void CheckIfFinished() override;

 private:
  void RunFromCurrent();
  std::int32_t currentIndex_ = 0;
  const ludomat::Fsm* madeFor_ = nullptr;
};

// Sets a text variable of a machine found by name on the target.
class FsmArraySetObsolete final : public EveryFrameAction<FsmArraySetObsolete> {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmString> fsmName;
  Var<FsmString> variableName;
  Var<FsmString> setValue;
  bool everyFrame = false;
  void Reset() override;
  void DoWork();

 private:
  CachedFsmLookup lookup_;
};

void RegisterArrayActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
