#pragma once
// Member descriptions of registered types: fields, properties, methods and events (the
// runtime's FieldInfo, PropertyInfo, MethodInfo, EventInfo). They read, write and call
// through boxed values; the registration templates (TypeBuilder.h) supply the accessors
// that reach the C++ members.
//
// Errors follow the runtime's reflection: a missing target raises TargetException, a
// target of the wrong class or a value that does not fit ArgumentException, a wrong
// number of index or call arguments TargetParameterCountException. The Try forms report
// the same failures as false.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Type.h"

namespace engine::rt {

enum class MemberKind : std::uint8_t { Field, Property, Method, Event };

// --- accessors: the type-erased reach into C++ members ---------------------------------

class FieldAccess {
 public:
  virtual ~FieldAccess() = default;
  // `object` points at the declaring C++ class or struct (ignored for static fields).
  virtual Box Get(const void* object) const = 0;
  // False when the value does not fit the field.
  virtual bool Set(void* object, const Box& value) const = 0;
  virtual const Type* ResolveType() const = 0;
  // Byte offset of the field inside an object of the declaring class, or -1 for a static
  // field.
  virtual std::ptrdiff_t Offset() const = 0;
  virtual std::size_t Size() const = 0;
  virtual std::size_t Align() const = 0;
  // The C++ type of the field (its mangled name), for problem reports.
  virtual const char* CppTypeName() const = 0;
};

class PropertyAccess {
 public:
  virtual ~PropertyAccess() = default;
  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;
  virtual std::size_t IndexCount() const = 0;
  virtual const Type* ResolveIndexType(std::size_t i) const = 0;
  // `index` has IndexCount() entries. `fits` is cleared when an index or the value does
  // not fit.
  virtual Box Get(void* object, std::span<const Box> index, bool& fits) const = 0;
  virtual void Set(void* object, std::span<const Box> index, const Box& value, bool& fits) const = 0;
  virtual const Type* ResolveType() const = 0;
};

class MethodAccess {
 public:
  virtual ~MethodAccess() = default;
  virtual std::size_t ParameterCount() const = 0;
  virtual const Type* ResolveParameterType(std::size_t i) const = 0;
  virtual const Type* ResolveReturnType() const = 0;
  // `args` has ParameterCount() entries; `fits` is cleared when one does not fit.
  virtual Box Invoke(void* object, std::span<const Box> args, bool& fits) const = 0;
};

// --- member descriptions ----------------------------------------------------------------

class MemberInfo {
 public:
  virtual ~MemberInfo();
  MemberInfo(const MemberInfo&) = delete;
  MemberInfo& operator=(const MemberInfo&) = delete;

  MemberKind Kind() const noexcept { return kind_; }
  const std::string& Name() const noexcept { return name_; }
  const Type& DeclaringType() const noexcept { return *declaringType_; }
  bool IsPublic() const noexcept { return public_; }
  bool IsStatic() const noexcept { return static_; }

  // The member's attributes in declaration order.
  const AttributeList& GetCustomAttributes() const noexcept { return attributes_; }
  template <class A>
  const A* GetCustomAttribute() const {
    for (const auto& a : attributes_)
      if (auto* p = dynamic_cast<const A*>(a.get())) return p;
    return nullptr;
  }

 protected:
  MemberInfo(MemberKind kind, std::string name, const Type& declaringType, bool isStatic);
  // The C++ object behind `target` for an instance member (null for a static member).
  // Raises TargetException for a none target, ArgumentException for a wrong one.
  void* TargetPointer(const Box& target) const;
  // The same without raising: false on failure.
  bool TryTargetPointer(const Box& target, void*& object) const noexcept;
  // A declared type resolved on first use; System.Object when it does not resolve (the
  // registry lists that among its problems).
  const Type& ResolvedOrObject(const Type*& cache, const Type* resolved) const;

 private:
  friend class TypeBuilderBase;
  friend class TypeRegistry;

  MemberKind kind_;
  std::string name_;
  const Type* declaringType_;
  bool static_;
  bool public_ = true;
  AttributeList attributes_;
};

class FieldInfo final : public MemberInfo {
 public:
  FieldInfo(std::string name, const Type& declaringType, bool isStatic, std::unique_ptr<FieldAccess> access);

  const Type& FieldType() const;

  Box GetValue(const Box& target) const;
  // Writes the field of the target: a class instance in place; a boxed value type inside
  // the box itself (the caller's copy). None clears the field: a reference becomes none,
  // a value type its zero. Primitives widen as the runtime's reflection allows (an Int32
  // into a Single field); anything else must be of the field's type.
  void SetValue(Box& target, const Box& value) const;
  bool TryGetValue(const Box& target, Box& value) const noexcept;
  bool TrySetValue(Box& target, const Box& value) const noexcept;

  // Direct access on a C++ object of the declaring type (no target checks).
  Box GetValueDirect(const void* object) const { return access_->Get(object); }
  bool SetValueDirect(void* object, const Box& value) const { return access_->Set(object, value); }
  const FieldAccess& Access() const noexcept { return *access_; }

 private:
  std::unique_ptr<FieldAccess> access_;
  mutable const Type* type_ = nullptr;
};

class PropertyInfo final : public MemberInfo {
 public:
  PropertyInfo(std::string name, const Type& declaringType, bool isStatic, std::unique_ptr<PropertyAccess> access);

  const Type& PropertyType() const;
  bool CanRead() const noexcept { return access_->CanRead(); }
  bool CanWrite() const noexcept { return access_->CanWrite(); }
  // Index parameter types; empty for a plain property.
  std::vector<const Type*> GetIndexParameters() const;
  bool IsIndexed() const noexcept { return access_->IndexCount() > 0; }

  // Reads the property (a value-type result is a copy). Raises TargetParameterCountException
  // when `index` does not match the index parameters, ArgumentException for a property
  // without getter or an index that does not fit.
  Box GetValue(const Box& target, std::span<const Box> index = {}) const;
  // Writes the property; a boxed value-type target is changed in place. Errors as above
  // and as FieldInfo::SetValue.
  void SetValue(Box& target, const Box& value, std::span<const Box> index = {}) const;
  const PropertyAccess& Access() const noexcept { return *access_; }

 private:
  std::unique_ptr<PropertyAccess> access_;
  mutable const Type* type_ = nullptr;
};

class MethodInfo final : public MemberInfo {
 public:
  MethodInfo(std::string name, const Type& declaringType, bool isStatic, std::unique_ptr<MethodAccess> access);

  const Type& ReturnType() const;  // System.Void for none
  std::size_t ParameterCount() const noexcept { return access_->ParameterCount(); }
  std::vector<const Type*> GetParameterTypes() const;

  // Calls the method: on the target (a boxed value type is changed in place) or, for a
  // static method, with the target ignored. The result is none for void methods.
  Box Invoke(Box& target, std::span<const Box> args) const;
  Box Invoke(std::span<const Box> args) const;  // static methods
  const MethodAccess& Access() const noexcept { return *access_; }

 private:
  std::unique_ptr<MethodAccess> access_;
  mutable const Type* returnType_ = nullptr;
};

class EventInfo final : public MemberInfo {
 public:
  EventInfo(std::string name, const Type& declaringType, bool isStatic, const Type* (*resolveHandler)());
  // The delegate type of the event's handlers.
  const Type& EventHandlerType() const;

 private:
  const Type* (*resolveHandler_)();
  mutable const Type* handlerType_ = nullptr;
};

}  // namespace engine::rt
