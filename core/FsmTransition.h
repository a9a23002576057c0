#pragma once
// FsmTransition: an event and the name of the state it leads to. The event is the
// registry's object (shared), so matching is by identity.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Object.h"

namespace ludomat {

class FsmEvent;

class FsmTransition : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  std::shared_ptr<ludomat::FsmEvent> FsmEvent;
  std::string ToState;
  std::uint8_t LinkStyle = 0;
  std::uint8_t LinkConstraint = 0;
  std::uint8_t ColorIndex = 0;

  FsmTransition() = default;
  // Copies all five fields; the copy shares the event.
  FsmTransition(const FsmTransition& source) = default;
  FsmTransition& operator=(const FsmTransition& source) = default;

  // The event's name; empty for no event.
  std::string EventName() const;
  // Stores the value clamped to the colour indexes of the kit's preferences.
  void SetColorIndex(int value);
  // Same object, or the same target state and event name; false for none.
  bool Equals(const FsmTransition* other) const;
  using engine::rt::Object::Equals;

  // The number of colours of the kit's preferences (24 without a preferences asset); the
  // preferences install their own.
  using ColorCountFn = int (*)();
  static inline ColorCountFn ColorCount = [] { return 24; };
};

}  // namespace ludomat
