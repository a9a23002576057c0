/*
 * Decides whether a boxed value fits a location of a given declared type, and builds the box to
 * store there. ConvertForAssign tries none, then an assignable type, then an enumeration target,
 * then primitive widening; the order matters because each step handles what the earlier ones left.
 * The widening rules sit in one table of bit masks, which CanWidenPrimitive also offers to the
 * typed conversions in the header.
 */
#include "engine/runtime/BoxTraits.h"

namespace engine::rt {

namespace {

// One bit per kind in a 32-bit mask, so a kind's number must stay below 32.
constexpr std::uint32_t Bit(BoxKind k) { return 1u << static_cast<unsigned>(k); }

// The kinds each primitive kind widens to (besides itself), as the runtime's reflection.
constexpr std::uint32_t kFloating = Bit(BoxKind::Single) | Bit(BoxKind::Double);

// A kind is not in its own mask; CanWidenPrimitive tests equality separately. Byte to Int32 finds
// its bit set, while Int32 to Byte does not, so narrowing is refused. Kinds not listed widen to
// nothing.
std::uint32_t WideningTargets(BoxKind from) {
  switch (from) {
    case BoxKind::SByte: return Bit(BoxKind::Int16) | Bit(BoxKind::Int32) | Bit(BoxKind::Int64) | kFloating;
    case BoxKind::Byte:
      return Bit(BoxKind::Char) | Bit(BoxKind::Int16) | Bit(BoxKind::UInt16) | Bit(BoxKind::Int32) |
             Bit(BoxKind::UInt32) | Bit(BoxKind::Int64) | Bit(BoxKind::UInt64) | kFloating;
    case BoxKind::Int16: return Bit(BoxKind::Int32) | Bit(BoxKind::Int64) | kFloating;
    case BoxKind::UInt16:
    case BoxKind::Char:
      // Char and UInt16 share a row because each widens to the other; the conditional picks the
      // opposite one.
      return Bit(from == BoxKind::Char ? BoxKind::UInt16 : BoxKind::Char) | Bit(BoxKind::Int32) |
             Bit(BoxKind::UInt32) | Bit(BoxKind::Int64) | Bit(BoxKind::UInt64) | kFloating;
    case BoxKind::Int32: return Bit(BoxKind::Int64) | kFloating;
    case BoxKind::UInt32: return Bit(BoxKind::Int64) | Bit(BoxKind::UInt64) | kFloating;
    case BoxKind::Int64:
    case BoxKind::UInt64: return kFloating;
    case BoxKind::Single: return Bit(BoxKind::Double);
    default: return 0;
  }
}

BoxKind PrimitiveKindOf(const Type& type) {
  const CoreTypes& core = TypeRegistry::Instance().Core();
  // The order must match BoxKind from Boolean to Double, because the index is added to Boolean:
  // core.Char at index 1 becomes Boolean + 1.
  const Type* kinds[] = {core.Boolean, core.Char,   core.SByte,  core.Byte,  core.Int16, core.UInt16,
                         core.Int32,   core.UInt32, core.Int64,  core.UInt64, core.Single, core.Double};
  for (std::size_t i = 0; i < std::size(kinds); ++i)
    if (kinds[i] == &type) return static_cast<BoxKind>(static_cast<unsigned>(BoxKind::Boolean) + i);
  return BoxKind::None;
}

// Casts without checking the range, so callers must have passed the widening check first.
Box MakePrimitive(BoxKind kind, const Box& from) {
  switch (kind) {
    case BoxKind::Char: return Box(detail::ReadNumber<char16_t>(from));
    case BoxKind::SByte: return Box(detail::ReadNumber<std::int8_t>(from));
    case BoxKind::Byte: return Box(detail::ReadNumber<std::uint8_t>(from));
    case BoxKind::Int16: return Box(detail::ReadNumber<std::int16_t>(from));
    case BoxKind::UInt16: return Box(detail::ReadNumber<std::uint16_t>(from));
    case BoxKind::Int32: return Box(detail::ReadNumber<std::int32_t>(from));
    case BoxKind::UInt32: return Box(detail::ReadNumber<std::uint32_t>(from));
    case BoxKind::Int64: return Box(detail::ReadNumber<std::int64_t>(from));
    case BoxKind::UInt64: return Box(detail::ReadNumber<std::uint64_t>(from));
    case BoxKind::Single: return Box(detail::ReadNumber<float>(from));
    case BoxKind::Double: return Box(detail::ReadNumber<double>(from));
    default: return from;
  }
}

}  // namespace

bool CanWidenPrimitive(BoxKind from, BoxKind to) noexcept {
  return from == to || (WideningTargets(from) & Bit(to)) != 0;
}

bool ConvertForAssign(const Type& target, const Box& value, Box& out) {
  if (value.IsNone()) {
    out = target.DefaultValue();
    return true;
  }
  const Type* type = value.GetType();
  // A value whose own type already fits is stored unchanged, so a Boolean into a Boolean location
  // succeeds here, before the number checks reject it.
  if (type != nullptr && target.IsAssignableFrom(*type)) {
    out = value;
    return true;
  }
  // An enumeration value widens as an Int32 does, so it can go into an Int64 or Double location.
  const BoxKind from = value.Kind() == BoxKind::Enum ? BoxKind::Int32 : value.Kind();
  if (from < BoxKind::Char || from > BoxKind::Double) return false;  // not a number
  if (target.IsEnum()) {
    // An enumeration value that reaches this point has a type the target does not accept, so it is
    // refused rather than renumbered. Integers must widen to Int32: a Byte fits, a UInt32 or Int64
    // does not.
    if (value.Kind() == BoxKind::Enum || !CanWidenPrimitive(from, BoxKind::Int32)) return false;
    out = Box::Enum(target, detail::ReadNumber<std::int32_t>(value));
    return true;
  }
  const BoxKind to = PrimitiveKindOf(target);
  if (to == BoxKind::None || to == BoxKind::Boolean || !CanWidenPrimitive(from, to)) return false;
  out = MakePrimitive(to, value);
  return true;
}

}  // namespace engine::rt
