// LudomatUtils: the Converting rules of the value operations (the add-ons' form): values
// converted to the target's kind, texts measured by length.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/CoreTypeLookup.h"
#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatUtils.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = VariableType;

namespace {

// The value as a number when the runtime's general conversion takes it: every number
// kind, bools (1 or 0), enumeration values and texts that read as numbers.
std::optional<double> NumberOf(const rt::Box& value) {
  switch (value.Kind()) {
    case rt::BoxKind::Boolean: return value.AsBoolean() ? 1.0 : 0.0;
    case rt::BoxKind::Char: return static_cast<double>(value.AsChar());
    case rt::BoxKind::Single: return static_cast<double>(value.AsSingle());
    case rt::BoxKind::Double: return value.AsDouble();
    case rt::BoxKind::Enum: return static_cast<double>(value.EnumValue());
    case rt::BoxKind::String: {
      double d = 0.0;
      try {
        // ParseDouble reports unreadable text by throwing. The catch turns that into an empty
        // result, so callers see a single form of failure.
        d = rt::ParseDouble(value.AsString());
      } catch (const rt::Exception&) {
        return std::nullopt;
      }
      return d;
    }
    default: break;
  }
  // The switch has dealt with the non-integer kinds that have a number, so what is left is either
  // a plain integer or a value with no number, such as a vector.
  if (!value.IsInteger()) return std::nullopt;
  const rt::BoxKind k = value.Kind();
  // Unsigned kinds need the unsigned accessor: a UInt64 above 9223372036854775807 does not fit a
  // signed 64-bit number.
  if (k == rt::BoxKind::Byte || k == rt::BoxKind::UInt16 || k == rt::BoxKind::UInt32 || k == rt::BoxKind::UInt64)
    return static_cast<double>(value.RawUnsigned());
  return static_cast<double>(value.RawSigned());
}

// Convert.ToInt32: integers exactly when in range, fractions rounded half to even; none
// for values out of range or not numbers.
std::optional<std::int32_t> Int32Of(const rt::Box& value) {
  // Integers are range-checked in 64-bit integer form, without a detour through double.
  if (value.IsInteger()) {
    const rt::BoxKind k = value.Kind();
    const bool unsignedKind =
        k == rt::BoxKind::Byte || k == rt::BoxKind::UInt16 || k == rt::BoxKind::UInt32 || k == rt::BoxKind::UInt64;
    if (unsignedKind) {
      // An unsigned value cannot lie below the range, so one comparison is enough: 2147483647 is
      // kept and 3000000000 gives no result.
      if (value.RawUnsigned() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
      return static_cast<std::int32_t>(value.RawUnsigned());
    }
    const std::int64_t n = value.RawSigned();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(n);
  }
  // Text goes to ParseInt32 and not to NumberOf, so the rounding further down does not apply to
  // it.
  if (value.Kind() == rt::BoxKind::String) {
    try {
      return rt::ParseInt32(value.AsString());
    } catch (const rt::Exception&) {
      return std::nullopt;
    }
  }
  const std::optional<double> d = NumberOf(value);
  // NaN needs its own test. Both range comparisons below are false for it, and casting it to an
  // integer would be undefined.
  if (!d || std::isnan(*d)) return std::nullopt;
  const double rounded = std::nearbyint(*d);  // the default rounding mode: half to even
  // The range is tested after rounding: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 goes to the even 2147483648 and is refused.
  if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::optional<bool> BoolOf(const rt::Box& value) {
  if (value.Kind() == rt::BoxKind::Boolean) return value.AsBoolean();
  if (value.Kind() == rt::BoxKind::String) {
    const std::string& s = value.AsString();
    std::string lower;
    // Spaces are dropped and case is folded before the comparison. The cast to unsigned char is
    // required because tolower is undefined for negative char values.
    for (char c : s)
      if (c != ' ') lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
  }
  const std::optional<double> d = NumberOf(value);
  if (!d) return std::nullopt;
  return *d != 0.0;
}

// Reads a value type such as a vector or colour out of the box. The kind is checked before TryGet,
// and a box holding a different type gives an empty result, which lets ConvertToKind try one
// source type after another.
template <class T>
std::optional<T> Unboxed(const rt::Box& value) {
  T out{};
  if (value.Kind() == rt::BoxKind::Value && value.TryGet(out)) return out;
  return std::nullopt;
}

// An engine object of the class (or any engine object for none).
std::optional<rt::Box> EngineObjectOfClass(const rt::Box& value, const rt::Type* type) {
  const std::shared_ptr<engine::Object> object = detail::AsEngineObject(value);
  if (!object) return std::nullopt;
  if (type != nullptr && !detail::IsInstanceOf(object.get(), type)) return std::nullopt;
  // The original box is handed back, so the reference itself passes through and no new object is
  // made.
  return value;
}

// The kind test comes first so that AsObject is called only on boxes of the object kind.
bool IsArray(const rt::Box& value) {
  return value.Kind() == rt::BoxKind::Object && std::dynamic_pointer_cast<rt::Array>(value.AsObject()) != nullptr;
}

}  // namespace

// Two results must not be confused: an empty optional means the value was refused, while an
// optional holding a none box means "set to empty". A none input gives the latter for every kind.
std::optional<rt::Box> LudomatUtils::ConvertToKind(const rt::Box& value, VariableType kind) {
  if (value.IsNone()) return rt::Box();
  switch (kind) {
    case VT::Float: {
      const std::optional<double> d = NumberOf(value);
      if (!d) return std::nullopt;
      return rt::Box(static_cast<float>(*d));
    }
    case VT::Int: {
      if (value.Kind() == rt::BoxKind::Boolean) return rt::Box(std::int32_t{value.AsBoolean() ? 1 : 0});
      const std::optional<std::int32_t> n = Int32Of(value);
      if (!n) return std::nullopt;
      return rt::Box(*n);
    }
    case VT::Bool: {
      const std::optional<bool> b = BoolOf(value);
      if (!b) return std::nullopt;
      return rt::Box(*b);
    }
    // This kind refuses nothing, because a value that is not text is replaced by its ToString
    // form.
    case VT::String:
      if (value.Kind() == rt::BoxKind::String) return value;
      return rt::Box(value.ToString());
    // Longer vectors lose their extra components: (1, 2, 3) becomes (1, 2).
    case VT::Vector2:
      if (const auto v = Unboxed<engine::Vector2>(value)) return rt::Box::From(*v);
      if (const auto v = Unboxed<engine::Vector3>(value)) return rt::Box::From(engine::Vector2(v->x, v->y));
      if (const auto v = Unboxed<engine::Vector4>(value)) return rt::Box::From(engine::Vector2(v->x, v->y));
      return std::nullopt;
    case VT::Vector3:
      if (const auto v = Unboxed<engine::Vector3>(value)) return rt::Box::From(*v);
      // The missing z is filled with 0, so (1, 2) becomes (1, 2, 0). A Vector4 loses its w
      // instead.
      if (const auto v = Unboxed<engine::Vector2>(value)) return rt::Box::From(engine::Vector3(v->x, v->y, 0.0f));
      if (const auto v = Unboxed<engine::Vector4>(value)) return rt::Box::From(engine::Vector3(v->x, v->y, v->z));
      return std::nullopt;
    case VT::Color:
      if (const auto c = Unboxed<engine::Color>(value)) return rt::Box::From(*c);
      // The components map in order: x, y, z, w become r, g, b, a.
      if (const auto v = Unboxed<engine::Vector4>(value)) return rt::Box::From(engine::Color(v->x, v->y, v->z, v->w));
      return std::nullopt;
    case VT::Rect:
      if (const auto r = Unboxed<engine::Rect>(value)) return rt::Box::From(*r);
      return std::nullopt;
    case VT::Quaternion:
      if (const auto q = Unboxed<engine::Quaternion>(value)) return rt::Box::From(*q);
      return std::nullopt;
    case VT::GameObject: return EngineObjectOfClass(value, detail::GameObjectType());
    case VT::Material: return EngineObjectOfClass(value, detail::MaterialType());
    case VT::Texture: return EngineObjectOfClass(value, detail::TextureType());
    case VT::Object: return EngineObjectOfClass(value, nullptr);
    case VT::Array:
      if (IsArray(value)) return value;
      return std::nullopt;
    case VT::Enum:
      if (value.Kind() == rt::BoxKind::Enum) return value;
      // A number stays an Int32 box here, since the enumeration type is known only to the target.
      // ApplyValueToFsmVar makes the enum value from it. Texts are refused even when Int32Of can
      // read them.
      if (const std::optional<std::int32_t> n = Int32Of(value); n && value.Kind() != rt::BoxKind::String)
        return rt::Box(*n);
      return std::nullopt;
    case VT::Unknown: break;
  }
  return std::nullopt;
}

// Conversion comes before the variable lookup and before any write, so a refused value leaves both
// holder and variable as they were.
bool LudomatUtils::ApplyValueToFsmVar(const Fsm* fsm, FsmVariable* holder, const rt::Box& value, ValueRules rules) {
  if (rules == ValueRules::Kit) return ApplyValueToFsmVar(fsm, static_cast<const FsmVariable*>(holder), value);
  if (fsm == nullptr || holder == nullptr) return false;
  const VariableType kind = holder->Type();
  if (kind == VT::Unknown) return false;
  std::optional<rt::Box> converted = ConvertToKind(value, kind);
  if (!converted) return false;

  // The machine variable of the holder's name, whatever its use flag (a loaded holder
  // takes the flag of the variable it names).
  const bool namesVariable = !holder->VariableName.empty();
  // A holder without a variable name keeps the value itself. An Int32 from ConvertToKind is first
  // turned into the holder's enumeration type, while a none box skips that step because it has no
  // number to read.
  if (!namesVariable) {
    if (kind == VT::Enum && converted->Kind() != rt::BoxKind::Enum && !converted->IsNone())
      converted = rt::Box::Enum(*holder->EnumType(), converted->AsInt32());
    holder->SetValue(*converted);
    return true;
  }

  // The lookup uses the holder's kind as well as its name. It also gives null when the machine has
  // no variable set, which ends in false.
  const std::shared_ptr<NamedVariable> variable =
      GetVariableOfKind(fsm->Variables.get(), kind, holder->VariableName);
  if (!variable) return false;
  // Empty values are settled here, so the branches below can rely on a box that holds something.
  if (converted->IsNone()) {
    variable->SetEmptyValue();
    return true;
  }
  if (auto* array = dynamic_cast<FsmArray*>(variable.get())) {
    // The cast succeeds because ConvertToKind lets only rt::Array objects through for the array
    // kind.
    array->setValues(std::dynamic_pointer_cast<rt::Array>(converted->AsObject()));
    return true;
  }
  if (auto* enumVariable = dynamic_cast<FsmEnum*>(variable.get())) {
    if (converted->Kind() != rt::BoxKind::Enum) converted = rt::Box::Enum(*enumVariable->EnumType(), converted->AsInt32());
    enumVariable->setValue(*converted);
    return true;
  }
  try {
    variable->setRawValue(*converted);
  } catch (const rt::InvalidCastException&) {
    return false;  // an object variable of a narrower class than the value
  }
  return true;
}

// Differs from the Kit rules mainly for texts: "12" of the string kind measures 2 here, its
// length, where the Kit form parses it and gives 12.
float LudomatUtils::GetFloatFromObject(const rt::Box& value, VariableType kind, bool useSquaredLength,
                                       ValueRules rules) {
  if (rules == ValueRules::Kit) return GetFloatFromObject(value, kind, useSquaredLength);
  if (value.IsNone()) return 0.0f;
  switch (kind) {
    case VT::Float:
    case VT::Int: {
      // Text that cannot be parsed is not caught here, so the exception from ParseSingle reaches
      // the caller.
      if (value.Kind() == rt::BoxKind::String) return rt::ParseSingle(value.AsString());
      const std::optional<double> d = NumberOf(value);
      // This call must not return, because the next line reads the optional without another test.
      if (!d) detail::ThrowInvalidCast();
      return static_cast<float>(*d);
    }
    case VT::String:
      if (value.Kind() != rt::BoxKind::String) detail::ThrowInvalidCast();
      return static_cast<float>(rt::Utf16Length(value.AsString()));
    // The remaining kinds are measured the same way under both rules.
    default: return GetFloatFromObject(value, kind, useSquaredLength);
  }
}

}  // namespace ludomat
