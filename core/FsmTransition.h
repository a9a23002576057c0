#pragma once
// FsmTransition: an event and the name of the state it leads to. The event is the
// registry's object (shared), so matching is by identity; the machine keeps the target
// state it resolved the name to, and resolves it again when its states change.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Object.h"

namespace ludomat {

class Fsm;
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

 private:
  friend class ludomat::Fsm;
  // The target state as the machine found it last: its position in the machine's state
  // list, valid while that list is the same one (its storage and size) and the state
  // there still has the name.
  mutable const void* resolvedIn_ = nullptr;
  mutable std::size_t resolvedCount_ = 0;
  mutable std::size_t resolvedIndex_ = 0;
};

}  // namespace ludomat
