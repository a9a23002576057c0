#pragma once
// Conversions between C++ values and boxed values, one BoxTraits<T> per C++ type:
//
//   bool, char16_t, the fixed-width integers, float, double   the runtime's primitives
//   std::string                                              System.String (none reads as "")
//   enumerations registered with reg.type<E>                 enumeration values
//   structs registered with reg.type<S>                      value types, copied
//   std::shared_ptr<C> of a registered class or interface    class instances, shared
//   engine handles (a class with element_type, shared() and
//   a static From(shared_ptr<rt::Object>), e.g. engine::Ref)  class instances, shared
//   std::vector<T>                                           T[] (a new array each read;
//                                                            the elements keep identity)
//   rt::Box                                                  System.Object: anything
//   const rt::Type*                                          System.Type
//
// Each BoxTraits<T> gives
//   static const Type* StaticType();   the declared type (null when T is not registered)
//   static Box ToBox(const T&);
//   static bool FromBox(const Box&, T& out, Conversion);   false when the value does not fit
// FromBox writes `out` only on success. Conversion::Unbox is the runtime's unboxing
// (exact; none fits reference types only); Conversion::Assign is what reflection accepts
// when it stores into a field, property, array element or argument: none clears (the
// zero value), and primitives widen (Int32 into Int64, Single or Double, ...).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

enum class Conversion : std::uint8_t { Unbox, Assign };

// Reflection's primitive widening (the runtime's table): whether a boxed primitive of
// kind `from` may be stored where kind `to` is expected.
bool CanWidenPrimitive(BoxKind from, BoxKind to) noexcept;

// The value reflection stores into a location (field, array element, argument) of
// declared type `target`: none as the type's default value, a value of an assignable
// type as it is, a primitive widened, an integer as an enumeration value. False when the
// value does not fit.
bool ConvertForAssign(const Type& target, const Box& value, Box& out);

// The registered type of C++ type T, cached per registry generation.
template <class T>
const Type* CachedCppType() {
  static std::uint64_t generation = ~std::uint64_t{0};
  static const Type* type = nullptr;
  const std::uint64_t now = TypeRegistry::Generation();
  if (generation != now || type == nullptr) {
    type = TypeRegistry::Instance().FindByCppType(typeid(T));
    generation = now;
  }
  return type;
}

// Primary template: a registered value type (struct), copied in and out of the box.
template <class T, class = void>
struct BoxTraits {
  static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                "class instances are boxed through std::shared_ptr or an engine handle");
  static const Type* StaticType() { return CachedCppType<T>(); }
  static Box ToBox(const T& value) {
    const Type* type = StaticType();
    return type != nullptr ? Box::Value(*type, &value) : Box();
  }
  static bool FromBox(const Box& box, T& out, Conversion conversion) {
    if (box.IsNone()) {
      if (conversion == Conversion::Unbox) return false;
      out = T{};
      return true;
    }
    if (box.Kind() != BoxKind::Value || box.GetType() != StaticType() || box.GetType() == nullptr) return false;
    out = *static_cast<const T*>(box.ValuePtr());
    return true;
  }
};

namespace detail {
template <class T>
concept BoxedPrimitive =
    std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char32_t> && !std::is_same_v<T, char8_t> && !std::is_const_v<T>;

template <class T>
constexpr BoxKind PrimitiveKind() {
  if constexpr (std::is_same_v<T, bool>) return BoxKind::Boolean;
  else if constexpr (std::is_same_v<T, char16_t>) return BoxKind::Char;
  else if constexpr (std::is_same_v<T, float>) return BoxKind::Single;
  else if constexpr (std::is_same_v<T, double>) return BoxKind::Double;
  else return Box::IntegerKind<T>();
}

// A boxed primitive or enumeration value read as a number of kind T (after the widening
// check).
template <class T>
T ReadNumber(const Box& box) {
  switch (box.Kind()) {
    case BoxKind::Char: return static_cast<T>(box.AsChar());
    case BoxKind::Single: return static_cast<T>(box.AsSingle());
    case BoxKind::Double: return static_cast<T>(box.AsDouble());
    case BoxKind::Enum: return static_cast<T>(box.EnumValue());
    case BoxKind::Byte:
    case BoxKind::UInt16:
    case BoxKind::UInt32:
    case BoxKind::UInt64: return static_cast<T>(box.RawUnsigned());
    default: return static_cast<T>(box.RawSigned());
  }
}
}  // namespace detail

template <detail::BoxedPrimitive T>
struct BoxTraits<T> {
  static constexpr BoxKind kKind = detail::PrimitiveKind<T>();
  static const Type* StaticType() { return TypeRegistry::Instance().Core().ForKind(kKind); }
  static Box ToBox(T value) { return Box(value); }
  static bool FromBox(const Box& box, T& out, Conversion conversion) {
    if (box.Kind() == kKind) {
      if constexpr (std::is_same_v<T, bool>) out = box.AsBoolean();
      else out = detail::ReadNumber<T>(box);
      return true;
    }
    if (conversion == Conversion::Unbox) return false;
    if (box.IsNone()) {
      out = T{};
      return true;
    }
    // An enumeration value converts as its underlying Int32.
    const BoxKind from = box.Kind() == BoxKind::Enum ? BoxKind::Int32 : box.Kind();
    if constexpr (std::is_same_v<T, bool>) {
      return false;
    } else {
      if (!CanWidenPrimitive(from, kKind)) return false;
      out = detail::ReadNumber<T>(box);
      return true;
    }
  }
};

template <class E>
  requires std::is_enum_v<E>
struct BoxTraits<E> {
  static_assert(sizeof(std::underlying_type_t<E>) == 4, "enumerations have a 32-bit underlying type");
  static const Type* StaticType() { return CachedCppType<E>(); }
  static Box ToBox(E value) {
    const Type* type = StaticType();
    return type != nullptr ? Box::Enum(*type, static_cast<std::int32_t>(value)) : Box();
  }
  static bool FromBox(const Box& box, E& out, Conversion conversion) {
    if (box.Kind() == BoxKind::Enum && box.GetType() == StaticType()) {
      out = static_cast<E>(box.EnumValue());
      return true;
    }
    if (conversion == Conversion::Unbox) return false;
    if (box.IsNone()) {
      out = E{};
      return true;
    }
    // Reflection stores an integer that widens to the underlying Int32.
    if (box.IsPrimitive() && box.Kind() != BoxKind::Boolean && CanWidenPrimitive(box.Kind(), BoxKind::Int32)) {
      out = static_cast<E>(detail::ReadNumber<std::int32_t>(box));
      return true;
    }
    return false;
  }
};

template <>
struct BoxTraits<std::string> {
  static const Type* StaticType() { return TypeRegistry::Instance().Core().String; }
  static Box ToBox(const std::string& value) { return Box(value); }
  static bool FromBox(const Box& box, std::string& out, Conversion) {
    if (box.IsNone()) {
      out.clear();
      return true;
    }
    if (box.Kind() != BoxKind::String) return false;
    out = box.AsString();
    return true;
  }
};

// A text that may be none (a System.String field that tells none from empty): none boxes
// as none and unboxes as none, not as the empty text.
template <>
struct BoxTraits<std::optional<std::string>> {
  static const Type* StaticType() { return TypeRegistry::Instance().Core().String; }
  static Box ToBox(const std::optional<std::string>& value) { return value ? Box(*value) : Box(); }
  static bool FromBox(const Box& box, std::optional<std::string>& out, Conversion) {
    if (box.IsNone()) {
      out.reset();
      return true;
    }
    if (box.Kind() != BoxKind::String) return false;
    out = box.AsString();
    return true;
  }
};

template <>
struct BoxTraits<Box> {
  static const Type* StaticType() { return TypeRegistry::Instance().Core().Object; }
  static Box ToBox(const Box& value) { return value; }
  static bool FromBox(const Box& box, Box& out, Conversion) {
    out = box;
    return true;
  }
};

template <>
struct BoxTraits<const Type*> {
  static const Type* StaticType() { return TypeRegistry::Instance().Core().SystemType; }
  static Box ToBox(const Type* value) { return Box::FromType(value); }
  static bool FromBox(const Box& box, const Type*& out, Conversion) {
    if (box.IsNone()) {
      out = nullptr;
      return true;
    }
    if (box.Kind() != BoxKind::Object) return false;
    const auto* type = dynamic_cast<const Type*>(box.AsObject().get());
    if (type == nullptr) return false;
    out = type;
    return true;
  }
};

template <class T>
struct BoxTraits<std::shared_ptr<T>> {
  using Plain = std::remove_const_t<T>;
  static const Type* StaticType() {
    if constexpr (std::is_same_v<Plain, Object>) return TypeRegistry::Instance().Core().Object;
    else return CachedCppType<Plain>();
  }
  static Box ToBox(const std::shared_ptr<T>& value) {
    auto plain = std::const_pointer_cast<Plain>(value);
    if constexpr (std::is_base_of_v<Object, Plain>) {
      return Box(std::shared_ptr<Object>(std::move(plain)));
    } else {
      // An interface pointer: the object behind it.
      return Box(std::dynamic_pointer_cast<Object>(std::move(plain)));
    }
  }
  static bool FromBox(const Box& box, std::shared_ptr<T>& out, Conversion) {
    if (box.IsNone()) {
      out.reset();
      return true;
    }
    if (box.Kind() != BoxKind::Object) return false;
    auto p = std::dynamic_pointer_cast<Plain>(box.AsObject());
    if (!p) return false;
    out = std::move(p);
    return true;
  }
};

namespace detail {
template <class R>
concept ObjectHandle = requires(const R& r, const std::shared_ptr<Object>& o) {
  typename R::element_type;
  { r.shared() } -> std::convertible_to<std::shared_ptr<typename R::element_type>>;
  { R::From(o) } -> std::same_as<R>;
};
}  // namespace detail

template <detail::ObjectHandle R>
struct BoxTraits<R> {
  using Pointer = std::shared_ptr<typename R::element_type>;
  static const Type* StaticType() { return BoxTraits<Pointer>::StaticType(); }
  static Box ToBox(const R& value) { return BoxTraits<Pointer>::ToBox(value.shared()); }
  static bool FromBox(const Box& box, R& out, Conversion) {
    if (box.IsNone()) {
      out = R();
      return true;
    }
    if (box.Kind() != BoxKind::Object) return false;
    R handle = R::From(box.AsObject());
    if (handle.shared() == nullptr) return false;
    out = std::move(handle);
    return true;
  }
};

template <class T, class A>
struct BoxTraits<std::vector<T, A>> {
  static const Type* StaticType() {
    const Type* element = BoxTraits<T>::StaticType();
    return element != nullptr ? &element->MakeArrayType() : nullptr;
  }
  static Box ToBox(const std::vector<T, A>& value) {
    const Type* element = BoxTraits<T>::StaticType();
    if (element == nullptr) return Box();
    std::vector<Box> items;
    items.reserve(value.size());
    for (const auto& item : value) items.push_back(BoxTraits<T>::ToBox(item));
    return Box(Array::FromItems(*element, std::move(items)));
  }
  static bool FromBox(const Box& box, std::vector<T, A>& out, Conversion) {
    if (box.IsNone()) {
      out.clear();
      return true;
    }
    if (box.Kind() != BoxKind::Object) return false;
    const auto* array = dynamic_cast<const Array*>(box.AsObject().get());
    const Type* type = StaticType();
    if (array == nullptr || type == nullptr || !type->IsAssignableFrom(array->GetType())) return false;
    std::vector<T, A> items;
    items.reserve(array->Items().size());
    for (const Box& item : array->Items()) {
      T converted{};
      if (!BoxTraits<T>::FromBox(item, converted, Conversion::Unbox)) return false;
      items.push_back(std::move(converted));
    }
    out = std::move(items);
    return true;
  }
};

// A list that may not exist (a field that tells an absent list from an empty one): an
// absent list boxes as none and none unboxes as an absent list; a present list is an array
// of T, as std::vector<T> is.
template <class T, class A>
struct BoxTraits<std::optional<std::vector<T, A>>> {
  using List = std::vector<T, A>;
  static const Type* StaticType() { return BoxTraits<List>::StaticType(); }
  static Box ToBox(const std::optional<List>& value) {
    return value.has_value() ? BoxTraits<List>::ToBox(*value) : Box();
  }
  static bool FromBox(const Box& box, std::optional<List>& out, Conversion conversion) {
    if (box.IsNone()) {
      out.reset();
      return true;
    }
    List items;
    if (!BoxTraits<List>::FromBox(box, items, conversion)) return false;
    out = std::move(items);
    return true;
  }
};

// The runtime type of C++ type T: the declared type of a field or parameter of type T,
// the registered type of a class (T = FsmFloat as well as std::shared_ptr<FsmFloat>), and
// System.Void for void. Null when T is not registered.
template <class T>
const Type* TypeOf() {
  using Plain = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<Plain>) return TypeRegistry::Instance().Core().Void;
  else if constexpr (std::is_same_v<Plain, Object>) return TypeRegistry::Instance().Core().Object;
  else if constexpr (std::is_base_of_v<Object, Plain>) return CachedCppType<Plain>();
  else return BoxTraits<Plain>::StaticType();
}

template <class T>
Box Box::From(const T& value) {
  return BoxTraits<T>::ToBox(value);
}

template <class T>
bool Box::TryGet(T& out) const {
  return BoxTraits<T>::FromBox(*this, out, Conversion::Unbox);
}

template <class T>
T Box::Get() const {
  T out{};
  if (!TryGet(out)) {
    if (IsNone()) throw NullReferenceException("Object reference not set to an instance of an object.");
    throw InvalidCastException("Specified cast is not valid.");
  }
  return out;
}

}  // namespace engine::rt
