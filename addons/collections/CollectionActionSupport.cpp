/*
 * Moves values between any-kind holders and boxed list items. StoredValue chains the reading side:
 * ValueOfHolder refreshes and boxes the holder's value, then ToByte narrows it on request.
 * StoreItem is the way back, and its result tells the caller whether the item converted.
 */
#include "addons/collections/CollectionActionSupport.h"

#include <cstdint>

#include "engine/runtime/Exceptions.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

namespace rt = engine::rt;

std::optional<std::string> TypeWordOf(const std::shared_ptr<FsmVariable>& holder) {
  if (!holder) return std::nullopt;
  return LudomatUtils::KindName(holder->Type());
}

rt::Box ValueOfHolder(const Fsm* fsm, const std::shared_ptr<FsmVariable>& holder) {
  // A holder that names a variable follows it, whatever its use flag (a loaded holder
  // takes the flag of the machine variable it names).
  if (holder && !holder->VariableName.empty() && !holder->UseVariable) holder->UpdateValue();
  return LudomatUtils::GetValueFromFsmVar(fsm, holder.get());
}

rt::Box ToByte(const rt::Box& value) {
  if (value.IsNone()) return rt::Box(std::uint8_t{0});
  // Going through Int first lets the range test see the whole number: 300 throws, where a direct
  // cast would wrap to 44.
  const std::optional<rt::Box> number = LudomatUtils::ConvertToKind(value, VariableType::Int);
  if (!number) throw rt::InvalidCastException("Specified cast is not valid.");
  const std::int32_t n = number->AsInt32();
  if (n < 0 || n > 255) throw rt::OverflowException("Value was either too large or too small for an unsigned byte.");
  return rt::Box(static_cast<std::uint8_t>(n));
}

rt::Box StoredValue(const Fsm* fsm, const std::shared_ptr<FsmVariable>& holder, bool convertIntToByte) {
  rt::Box value = ValueOfHolder(fsm, holder);
  // A Float holder keeps its value even when the conversion is requested; exceptions from ToByte
  // pass on to the caller.
  if (convertIntToByte && holder && holder->Type() == VariableType::Int) value = ToByte(value);
  return value;
}

bool StoreItem(const Fsm* fsm, const std::shared_ptr<FsmVariable>& result, const rt::Box& item) {
  return LudomatUtils::ApplyValueToFsmVar(fsm, result.get(), item, LudomatUtils::ValueRules::Converting);
}

}  // namespace ludomat::collections
