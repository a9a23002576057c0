/*
 * Answers type questions for the variable classes and converts boxed values to integers. Classes
 * with a C++ counterpart are found through it, the others by full name through one shared lookup,
 * and a missing type comes back as null, which the instance test takes as no match. Nothing is
 * stored here.
 */
#include "core/CoreTypeLookup.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/VariableType.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "hosting/ReflectionUtil.h"

namespace ludomat::detail {

namespace rt = engine::rt;

const rt::Type* GlobalType(std::string_view fullName) { return ReflectionUtil::GetGlobalType(fullName); }

const rt::Type* EngineObjectType() { return rt::CachedCppType<engine::Object>(); }
const rt::Type* GameObjectType() { return rt::CachedCppType<engine::GameObject>(); }
// The engine's material and texture classes are found by name: the kit does not depend
// on the classes themselves.
const rt::Type* MaterialType() { return GlobalType("UnityEngine.Material"); }
const rt::Type* TextureType() { return GlobalType("UnityEngine.Texture"); }
const rt::Type* PlaceholderEnumType() { return rt::CachedCppType<EnumPlaceholder>(); }

// The kind is tested before the object is read. A runtime object that is not an engine object
// fails the cast and also gives null; a match shares ownership with the box.
std::shared_ptr<engine::Object> AsEngineObject(const rt::Box& value) {
  if (value.Kind() != rt::BoxKind::Object) return nullptr;
  return std::dynamic_pointer_cast<engine::Object>(value.AsObject());
}

bool IsInstanceOf(const engine::Object* object, const rt::Type* type) {
  if (object == nullptr || type == nullptr) return false;
  return type->IsAssignableFrom(object->GetType());
}

std::int32_t ConvertToInt32(const rt::Box& value) {
  switch (value.Kind()) {
    case rt::BoxKind::None: return 0;
    case rt::BoxKind::Boolean: return value.AsBoolean() ? 1 : 0;
    case rt::BoxKind::Char: return static_cast<std::int32_t>(value.AsChar());
    case rt::BoxKind::Enum: return value.EnumValue();
    // Widening to double is exact, so the rounding sees the true value: under the default rounding
    // mode 2.5 gives 2 and 3.5 gives 4.
    case rt::BoxKind::Single: return rt::ToInt32(std::nearbyint(static_cast<double>(value.AsSingle())));
    case rt::BoxKind::Double: return rt::ToInt32(std::nearbyint(value.AsDouble()));
    case rt::BoxKind::String: return rt::ParseInt32(value.AsString());
    case rt::BoxKind::Byte:
    case rt::BoxKind::UInt16:
    case rt::BoxKind::UInt32:
    case rt::BoxKind::UInt64: {
      // Compared in 64 bits before narrowing, so 3000000000 gives 2147483647 instead of wrapping
      // to a negative number.
      const std::uint64_t u = value.RawUnsigned();
      return u > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(u);
    }
    case rt::BoxKind::SByte:
    case rt::BoxKind::Int16:
    case rt::BoxKind::Int32:
    case rt::BoxKind::Int64: {
      // Both ends are clamped: -3000000000 gives -2147483648.
      const std::int64_t i = value.RawSigned();
      if (i > INT32_MAX) return INT32_MAX;
      if (i < INT32_MIN) return INT32_MIN;
      return static_cast<std::int32_t>(i);
    }
    // An Object box ends here, even one holding a null pointer.
    default: ThrowInvalidCast();
  }
}

void ThrowInvalidCast() { throw rt::InvalidCastException("Specified cast is not valid."); }

}  // namespace ludomat::detail
