#pragma once
// Shared pieces of the test, comparison and switch actions (and of other actions that
// read optional parameters): reading parameters that may be absent or name no variable,
// writing an optional bool result, sending the event of an outcome (less / equal /
// greater, true / false), and remembering a watched value so that a later update can
// tell that it changed.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/NamedVariable.h"
#include "core/Var.h"
#include "engine/scene/Ref.h"

namespace ludomat::actions {

// The parameter object is there and does not name "no variable".
template <class V>
bool Given(const Var<V>& parameter) noexcept {
  return parameter && !parameter->IsNone();
}

// A parameter that uses a variable but names none: not given (the reset value of
// optional parameters).
template <class V>
Var<V> NoneVar() {
  auto variable = std::make_shared<V>();
  variable->UseVariable = true;
  return Var<V>(std::move(variable));
}

// The parameter's value; the kind's empty value for a parameter that is not given.
// (A text parameter that is not given reads as the empty text, not as none.)
template <class V>
auto ValueOf(const Var<V>& parameter) -> std::remove_cvref_t<decltype(parameter->Value)> {
  using T = std::remove_cvref_t<decltype(parameter->Value)>;
  if (Given(parameter)) return parameter->Value;
  if constexpr (std::is_same_v<T, std::optional<std::string>>) return std::string();
  else return T{};
}

// The text of a text parameter, none as the empty text.
template <class V>
std::string TextOf(const Var<V>& parameter) {
  const auto value = ValueOf(parameter);
  return value.value_or(std::string());
}

// Sends the event through the machine's current event target; nothing for no event.
inline void SendIfSet(FsmStateAction& action, const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (fsmEvent && action.Fsm != nullptr) action.Fsm->Event(fsmEvent);
}

// Writes the outcome into the result variable when one is given.
template <class V, class T>
void SetResult(const Var<V>& result, T value) {
  if (Given(result)) result->Value = std::move(value);
}

// Result := outcome, then the true or the false event.
template <class V>
void SendOutcome(FsmStateAction& action, bool outcome, const std::shared_ptr<FsmEvent>& trueEvent,
                 const std::shared_ptr<FsmEvent>& falseEvent, const Var<V>& result) {
  SetResult(result, outcome);
  SendIfSet(action, outcome ? trueEvent : falseEvent);
}

// How two values compare; Unordered when a value that is not a number is involved.
enum class Order { Equal, Less, Greater, Unordered };

template <class T>
Order Compare(const T& a, const T& b) {
  if (a == b) return Order::Equal;
  if (a < b) return Order::Less;
  if (b < a) return Order::Greater;
  return Order::Unordered;
}

// Equal when the values are at most `tolerance` apart (tested first, so a positive
// tolerance makes close values equal and a negative one makes every pair unequal).
inline Order CompareWithTolerance(float a, float b, float tolerance) {
  if (tolerance >= std::fabs(a - b)) return Order::Equal;
  if (a < b) return Order::Less;
  if (a > b) return Order::Greater;
  return Order::Unordered;
}

// Sends the event of the order; nothing when unordered.
inline void SendOrder(FsmStateAction& action, Order order, const std::shared_ptr<FsmEvent>& equal,
                      const std::shared_ptr<FsmEvent>& less, const std::shared_ptr<FsmEvent>& greater) {
  switch (order) {
    case Order::Equal: SendIfSet(action, equal); break;
    case Order::Less: SendIfSet(action, less); break;
    case Order::Greater: SendIfSet(action, greater); break;
    case Order::Unordered: break;
  }
}

// The value a watcher remembers: taken at state entry, compared at each update.
// Differs() leaves the remembered value as it is (the watched value is measured against
// its value at entry); Follow() also takes the new value (one report per change).
template <class T>
class ChangeWatch {
 public:
  void Remember(T value) { value_ = std::move(value); }
  bool Differs(const T& current) const { return !(current == value_); }
  bool Follow(const T& current) {
    if (!Differs(current)) return false;
    value_ = current;
    return true;
  }

 private:
  T value_{};
};

// An engine object is compared as it was when remembered: one that existed then and is
// destroyed now has changed (the null-aware equality alone would call two missing
// handles equal).
template <class T>
class ChangeWatch<engine::Ref<T>> {
 public:
  void Remember(engine::Ref<T> value) {
    existed_ = value.exists();
    value_ = std::move(value);
  }
  bool Differs(const engine::Ref<T>& current) const {
    if (current.exists() != existed_) return true;
    return existed_ && !(current == value_);
  }

 private:
  engine::Ref<T> value_;
  bool existed_ = false;
};

}  // namespace ludomat::actions
