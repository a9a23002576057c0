#pragma once
// engine::rt::TypeRef: a reference to a type that attributes carry (typeof(X) in an
// attribute). It is either a type record or the C++ type whose record is looked up when it
// is read, so attributes may name types registered after them.

#include "engine/runtime/BoxTraits.h"

namespace engine::rt {

class TypeRef {
 public:
  constexpr TypeRef() noexcept = default;
  TypeRef(const Type* type) noexcept : type_(type) {}  // NOLINT: a type record is a reference to it
  // The registered type of C++ type T.
  template <class T>
  static TypeRef Of() noexcept {
    TypeRef r;
    r.resolve_ = &TypeOf<T>;
    return r;
  }

  // The type; null for none or a C++ type that is not registered.
  const Type* Get() const { return resolve_ != nullptr ? resolve_() : type_; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  const Type* type_ = nullptr;
  const Type* (*resolve_)() = nullptr;
};

// A type reference boxes as the type it names (System.Type).
template <>
struct BoxTraits<TypeRef> {
  static const Type* StaticType() { return BoxTraits<const Type*>::StaticType(); }
  static Box ToBox(const TypeRef& value) { return Box::FromType(value.Get()); }
  static bool FromBox(const Box& box, TypeRef& out, Conversion conversion) {
    const Type* type = nullptr;
    if (!BoxTraits<const Type*>::FromBox(box, type, conversion)) return false;
    out = TypeRef(type);
    return true;
  }
};

}  // namespace engine::rt
