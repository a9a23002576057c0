#pragma once
// Pieces shared by the collection action families: the leading target parameters, the
// value and type word of an any-kind holder, the byte conversion, writing an item into a
// result holder, and the registration of an action with its category, tooltip and the
// two leading parameters. Included by the families' sources and headers only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionTexts.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Box.h"

namespace ludomat {
class Fsm;
}

namespace ludomat::collections {

using actions::Given;
using actions::NoneVar;
using actions::SendIfSet;
using actions::SetResult;
using actions::ValueOf;

// The reset values of the two leading parameters: the machine's own game object and no
// reference.
template <class A>
void ResetTarget(A& action) {
  action.gameObject = std::make_shared<FsmOwnerRef>();
  action.reference = NoneVar<FsmString>();
}

// A holder that is absent or names no variable.
inline bool IsNoneHolder(const std::shared_ptr<FsmVariable>& holder) { return !holder || holder->IsNone(); }

// The type word of the holder's kind (its VariableType member's name); none without one.
std::optional<std::string> TypeWordOf(const std::shared_ptr<FsmVariable>& holder);
// The holder's current value in the machine, boxed with its kind.
engine::rt::Box ValueOfHolder(const Fsm* fsm, const std::shared_ptr<FsmVariable>& holder);
// The value to store for the holder: its value, as a byte when asked and the holder is of
// the Int kind (Convert.ToByte: none is 0, outside 0..255 OverflowException).
engine::rt::Box StoredValue(const Fsm* fsm, const std::shared_ptr<FsmVariable>& holder, bool convertIntToByte);
engine::rt::Box ToByte(const engine::rt::Box& value);
// Writes the item into the result holder with the converting rules; false when it does
// not convert.
bool StoreItem(const Fsm* fsm, const std::shared_ptr<FsmVariable>& result, const engine::rt::Box& item);

}  // namespace ludomat::collections
