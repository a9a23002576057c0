#pragma once
// engine::rt::Type: the run-time description of one type (the scripting runtime's
// System.Type). Types are created by the TypeRegistry's registration functions and live
// until the registry is reset; identity of types is identity of these records.
//
// Kinds follow the runtime: strings and arrays are classes; enums and structs
// (including the primitives) are value types; an interface is neither.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/runtime/Object.h"

namespace engine::rt {

class Attribute;
class Box;
class EventInfo;
class FieldInfo;
class MemberInfo;
class MethodInfo;
class Module;
class PropertyInfo;
class TypeRegistry;
void RegisterCoreModule(TypeRegistry& registry);

enum class TypeKind : std::uint8_t { Class, Value, Enum, Array, Interface };

// Member selection, with the runtime's bit values.
enum class BindingFlags : std::uint32_t {
  Default = 0,
  IgnoreCase = 1,
  DeclaredOnly = 2,
  Instance = 4,
  Static = 8,
  Public = 16,
  NonPublic = 32,
  FlattenHierarchy = 64,
};
constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
  return static_cast<BindingFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(BindingFlags flags, BindingFlags flag) {
  return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}
inline constexpr BindingFlags kPublicInstance = BindingFlags::Public | BindingFlags::Instance;
inline constexpr BindingFlags kPublicMembers =
    BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static;

using AttributeList = std::vector<std::shared_ptr<const Attribute>>;

struct EnumMember {
  std::string name;
  std::int32_t value = 0;
};

// How the values of one C++ value type are stored in a Box: inline when trivially
// copyable and small enough for the box's buffer, else on the heap. One instance per C++
// type with static storage duration, so a box can always release its value.
struct ValueStorage {
  std::size_t size = 0;
  bool storedInline = false;
  void (*construct)(void* storage) = nullptr;  // inline: default value into storage
  void (*copy)(void* storage, const void* value) = nullptr;  // inline: copy into storage
  void* (*create)() = nullptr;                  // heap: new default value
  void* (*clone)(const void* value) = nullptr;  // heap: new copy
  void (*destroy)(void* value) = nullptr;       // heap: delete
};

// A registered value type's behaviour inside a Box.
struct ValueOps {
  const ValueStorage* storage = nullptr;
  // Optional overrides of the runtime's field-by-field Equals and GetHashCode.
  std::function<bool(const void* a, const void* b)> equals;
  std::function<std::int32_t(const void* value)> hash;
  // Text form with an optional format (empty: the type's full name, as the runtime's).
  std::function<std::string(const void* value, std::string_view format)> toString;
};

class Type final : public Object {
  struct PassKey {};

 public:
  Type(PassKey, TypeRegistry& registry);
  ~Type() override;
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  // --- names --------------------------------------------------------------------------
  const std::string& Name() const noexcept { return name_; }            // "Vector3", "Int32[]"
  const std::string& Namespace() const noexcept { return namespace_; }  // "UnityEngine"
  const std::string& FullName() const noexcept { return fullName_; }    // "UnityEngine.Vector3"
  // "UnityEngine.Vector3, UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
  std::string AssemblyQualifiedName() const;
  // The module that defines the type (an array type: its element type's module).
  const Module& GetModule() const noexcept { return *module_; }

  // --- kind ---------------------------------------------------------------------------
  TypeKind Kind() const noexcept { return kind_; }
  bool IsClass() const noexcept { return kind_ == TypeKind::Class || kind_ == TypeKind::Array; }
  bool IsValueType() const noexcept { return kind_ == TypeKind::Value || kind_ == TypeKind::Enum; }
  bool IsEnum() const noexcept { return kind_ == TypeKind::Enum; }
  bool IsArray() const noexcept { return kind_ == TypeKind::Array; }
  bool IsInterface() const noexcept { return kind_ == TypeKind::Interface; }
  bool IsAbstract() const noexcept { return abstract_ || kind_ == TypeKind::Interface; }
  bool IsPrimitive() const noexcept { return primitive_; }
  bool IsFlagsEnum() const noexcept { return flags_; }

  const Type* BaseType() const noexcept { return base_; }
  // Interfaces the type implements, its own and its bases', each once.
  std::vector<const Type*> GetInterfaces() const;
  // The interfaces registered on this type itself, in registration order.
  std::span<const Type* const> DeclaredInterfaces() const noexcept { return interfaces_; }
  const Type* GetElementType() const noexcept { return element_; }
  // The one-dimensional array type of this element type (made on first request).
  const Type& MakeArrayType() const;

  // Strict subclass: `other` is a base of this type (not this type itself).
  bool IsSubclassOf(const Type& other) const;
  // A value of type `other` can be stored in a variable of this type: the same type, a
  // subclass, an implementing class of this interface, an array of assignable reference
  // elements, and everything for System.Object.
  bool IsAssignableFrom(const Type& other) const;
  bool IsAssignableFrom(const Type* other) const { return other != nullptr && IsAssignableFrom(*other); }
  // The boxed value is an instance of this type (none is not).
  bool IsInstanceOfType(const Box& value) const;

  // --- members ------------------------------------------------------------------------
  // Public instance fields: the type's own in declaration order, then the inherited ones.
  const std::vector<const FieldInfo*>& GetFields() const;
  // Fields the flags select, in the same order. Inherited non-public fields are never
  // listed; inherited statics only with FlattenHierarchy.
  std::vector<const FieldInfo*> GetFields(BindingFlags flags) const;
  // The first field of that exact name among those the flags select; null when none.
  const FieldInfo* GetField(std::string_view name, BindingFlags flags = kPublicMembers) const;

  std::vector<const PropertyInfo*> GetProperties(BindingFlags flags = kPublicInstance) const;
  const PropertyInfo* GetProperty(std::string_view name, BindingFlags flags = kPublicMembers) const;

  std::vector<const MethodInfo*> GetMethods(BindingFlags flags = kPublicMembers) const;
  // The first method of that name (overloads: the most derived, first registered).
  const MethodInfo* GetMethod(std::string_view name, BindingFlags flags = kPublicMembers) const;
  // The method of that name whose parameter types are exactly `parameterTypes`.
  const MethodInfo* GetMethod(std::string_view name, std::span<const Type* const> parameterTypes,
                              BindingFlags flags = kPublicMembers) const;

  std::vector<const EventInfo*> GetEvents(BindingFlags flags = kPublicMembers) const;
  const EventInfo* GetEvent(std::string_view name, BindingFlags flags = kPublicMembers) const;

  // The type's own attributes in declaration order.
  const AttributeList& GetCustomAttributes() const noexcept { return attributes_; }
  // The first attribute of class A (or a subclass), or null.
  template <class A>
  const A* GetCustomAttribute() const {
    for (const auto& a : attributes_)
      if (auto* p = dynamic_cast<const A*>(a.get())) return p;
    return nullptr;
  }

  // --- enums (32-bit underlying values only) ------------------------------------------
  const std::vector<EnumMember>& GetEnumMembers() const noexcept { return enumMembers_; }
  // The first member with that value / that exact name, or null.
  const EnumMember* FindEnumMember(std::int32_t value) const;
  const EnumMember* FindEnumMember(std::string_view name) const;
  // The enumeration value with that number, named or not (the runtime's Enum.ToObject).
  Box ToEnumValue(std::int32_t value) const;
  // The runtime's text of a value: the member name, for a flags enumeration the names of
  // its bits joined by ", ", else the decimal number.
  std::string EnumToString(std::int32_t value) const;
  // The runtime's Enum.Parse (case-sensitive): a member name, names joined by commas, or
  // a number. TryParseEnum reports failure as false; ParseEnum raises ArgumentException.
  bool TryParseEnum(std::string_view text, std::int32_t& value) const;
  Box ParseEnum(std::string_view text) const;

  // --- instances ----------------------------------------------------------------------
  // A parameterless constructor exists: a registered factory, or any value type.
  bool HasDefaultConstructor() const noexcept;
  // A new instance from the parameterless constructor (a value type: its zero value).
  // Raises MissingMethodException for abstract types, interfaces, arrays and classes
  // without a factory.
  Box CreateInstance() const;
  // The value a field of this type holds before it is set: zero for value types, none
  // for reference types.
  Box DefaultValue() const;

  // --- registry data used by the boxing templates --------------------------------------
  const ValueOps* GetValueOps() const noexcept { return valueOps_.get(); }
  // Pointer to the C++ object of this class inside a runtime object (null when the object
  // is not one); instance members of classes are reached through it.
  void* CastFromObject(Object* object) const noexcept { return castFromObject_ ? castFromObject_(object) : nullptr; }
  // The C++ class registered for this type (void for types made by the registry itself,
  // arrays for example), with its size and alignment, for layout checks.
  std::type_index CppType() const noexcept { return cppType_; }
  std::size_t CppSize() const noexcept { return cppSize_; }
  std::size_t CppAlign() const noexcept { return cppAlign_; }

  // Its own field, property, method and event records in registration order.
  std::span<const std::unique_ptr<MemberInfo>> DeclaredMembers() const noexcept { return members_; }

  std::string ToString() const override { return fullName_; }

 private:
  friend class TypeRegistry;
  friend class TypeBuilderBase;
  friend void RegisterCoreModule(TypeRegistry& registry);

  template <class M>
  void Collect(BindingFlags flags, std::vector<const M*>& out, bool inherited) const;

  TypeRegistry* registry_;
  std::string name_;
  std::string namespace_;
  std::string fullName_;
  const Module* module_ = nullptr;
  TypeKind kind_ = TypeKind::Class;
  bool abstract_ = false;
  bool primitive_ = false;
  bool flags_ = false;
  bool sealed_ = false;
  const Type* base_ = nullptr;
  std::vector<const Type*> interfaces_;
  const Type* element_ = nullptr;
  mutable const Type* arrayType_ = nullptr;
  std::vector<std::unique_ptr<MemberInfo>> members_;
  AttributeList attributes_;
  std::vector<EnumMember> enumMembers_;
  std::unique_ptr<ValueOps> valueOps_;
  Box (*factory_)(const Type&) = nullptr;
  void* (*castFromObject_)(Object*) = nullptr;
  std::type_index cppType_;
  std::size_t cppSize_ = 0;
  std::size_t cppAlign_ = 0;
  // Cache of GetFields(), valid while the registry's version is unchanged.
  mutable std::vector<const FieldInfo*> publicFields_;
  mutable std::uint64_t publicFieldsVersion_ = ~std::uint64_t{0};
};

}  // namespace engine::rt
