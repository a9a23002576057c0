// The core module ("mscorlib"): the runtime's root types and primitives under their
// System.* names. Registered first by every registry build.

#include <cstdint>
#include <string>

#include "engine/runtime/Array.h"
#include "engine/runtime/Attribute.h"
#include "engine/runtime/Decimal.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

namespace {
// A core type with no C++ class of its own (System.ValueType, System.Enum, System.Void).
Type& RuntimeType(TypeRegistry& reg, std::string_view name, TypeKind kind) {
  // Callers pass only name and kind; typeid(void) is the same for each of them, so it cannot tell
  // these types apart. The returned reference is what the caller keeps in CoreTypes.
  return reg.NewType("System", name, kind, typeid(void), 0, 0);
}
}  // namespace

void RegisterCoreModule(TypeRegistry& reg) {
  reg.BeginModule("mscorlib", "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
  // A reference, so each assignment below fills the registry's own table at once. Later steps here
  // read it back, as the 64-bit aliases do with Int64 and UInt64.
  CoreTypes& core = reg.core_;

  core.Object = &reg.type<Object>("System", "Object").GetType();

  Type& valueType = RuntimeType(reg, "ValueType", TypeKind::Class);
  valueType.abstract_ = true;
  core.ValueType = &valueType;

  Type& enumType = RuntimeType(reg, "Enum", TypeKind::Class);
  enumType.abstract_ = true;
  // The base is linked by hand, which is why ValueType has to be created before Enum.
  enumType.base_ = &valueType;
  core.Enum = &enumType;

  Type& arrayType = reg.NewType("System", "Array", TypeKind::Class, typeid(Array), sizeof(Array), alignof(Array));
  arrayType.abstract_ = true;
  // dynamic_cast yields null for an object that is not an Array and otherwise a pointer to its
  // Array part. MemberInfo::TryTargetPointer relies on that null to reject a wrong target.
  arrayType.castFromObject_ = [](Object* o) -> void* { return dynamic_cast<Array*>(o); };
  core.Array = &arrayType;

  Type& stringType = reg.NewType("System", "String", TypeKind::Class, typeid(std::string), sizeof(std::string),
                                 alignof(std::string));
  stringType.sealed_ = true;
  core.String = &stringType;

  core.Boolean = &reg.type<bool>("System", "Boolean").GetType();
  // char16_t is a type of its own in C++, distinct from uint16_t, so Char and UInt16 keep separate
  // typeids although both are 16 bits wide.
  core.Char = &reg.type<char16_t>("System", "Char").GetType();
  core.SByte = &reg.type<std::int8_t>("System", "SByte").GetType();
  core.Byte = &reg.type<std::uint8_t>("System", "Byte").GetType();
  core.Int16 = &reg.type<std::int16_t>("System", "Int16").GetType();
  core.UInt16 = &reg.type<std::uint16_t>("System", "UInt16").GetType();
  core.Int32 = &reg.type<std::int32_t>("System", "Int32").GetType();
  core.UInt32 = &reg.type<std::uint32_t>("System", "UInt32").GetType();
  core.Int64 = &reg.type<std::int64_t>("System", "Int64").GetType();
  core.UInt64 = &reg.type<std::uint64_t>("System", "UInt64").GetType();
  core.Single = &reg.type<float>("System", "Single").GetType();
  core.Double = &reg.type<double>("System", "Double").GetType();
  reg.type<Decimal>("System", "Decimal");
  // The other spellings of the 64-bit integers map to the same types.
  if constexpr (!std::is_same_v<long long, std::int64_t>) {
    // Where int64_t is long, long long is a different type of the same width with its own typeid,
    // and a lookup by it would miss the Int64 entry. This has to follow the assignments of
    // core.Int64 and core.UInt64.
    reg.byCppType_.emplace(typeid(long long), core.Int64);
    reg.byCppType_.emplace(typeid(unsigned long long), core.UInt64);
  }

  core.Void = &RuntimeType(reg, "Void", TypeKind::Value);

  Type& typeType = reg.NewType("System", "Type", TypeKind::Class, typeid(Type), sizeof(Type), alignof(Type));
  typeType.abstract_ = true;
  // Same contract as the cast for Array: null means the object is not a Type.
  typeType.castFromObject_ = [](Object* o) -> void* { return dynamic_cast<Type*>(o); };
  core.SystemType = &typeType;

  core.Attribute = &reg.type<Attribute>("System", "Attribute").abstract().GetType();
}

}  // namespace engine::rt
