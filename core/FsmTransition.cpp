/*
 * Gives a transition's event name, keeps its colour index in range and compares transitions by
 * target state and event name.
 */
#include "core/FsmTransition.h"

#include <algorithm>

#include "core/FsmEvent.h"

namespace ludomat {

std::string FsmTransition::EventName() const { return FsmEvent ? FsmEvent->Name() : std::string(); }

void FsmTransition::SetColorIndex(int value) {
  const int highest = std::max(0, (ColorCount != nullptr ? ColorCount() : 24) - 1);
  // With 24 colours, 30 is stored as 23 and -1 as 0.
  ColorIndex = static_cast<std::uint8_t>(std::clamp(value, 0, std::min(highest, 255)));
}

bool FsmTransition::Equals(const FsmTransition* other) const {
  if (other == nullptr) return false;
  if (other == this) return true;
  return ToState == other->ToState && EventName() == other->EventName();
}

}  // namespace ludomat
