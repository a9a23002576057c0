#pragma once
// Registration of C++ types with the type registry, one readable line per member:
//
//   reg.type<FloatAdd>("Ludomat.Actions", "FloatAdd")
//       .base<FsmStateAction>()
//       .attributes(ActionCategoryAttribute(ActionCategory::Math))
//       .field("floatVariable", &FloatAdd::floatVariable, ParamRequiredAttribute())
//       .field("add", &FloatAdd::add)
//       .field("everyFrame", &FloatAdd::everyFrame);
//
//   reg.type<Vector3>("UnityEngine", "Vector3")
//       .field("x", &Vector3::x).field("y", &Vector3::y).field("z", &Vector3::z)
//       .property("magnitude", &Vector3::magnitude)
//       .property("normalized", &Vector3::normalized)
//       .method("Normalize", &Vector3::Normalize)
//       .toString([](const Vector3& v, std::string_view f) { return ToString(v, f); });
//
//   reg.type<Space>("UnityEngine", "Space").value("World", Space::World).value("Self", Space::Self);
//
// The kind follows the C++ type: a class derived from rt::Object is a class (held by
// std::shared_ptr, created with its default constructor when it has a public one; an
// abstract C++ class is abstract), an enumeration an enum (32-bit underlying type), any
// other struct a value type (boxed by copy). Fields are registered in declaration order:
// that order is stored data. A field's, property's or method's C++ types map to runtime
// types through BoxTraits (BoxTraits.h); they are resolved when first needed, so members
// may name types registered later in the same module.
//
// Attributes given to field() (or to with(), which adds them to the member registered
// last, or to the type when no member is registered yet) are kept in order.

#include <bit>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/runtime/Attribute.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/ObjectArena.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

// Non-template part of the builders: writes into the type record.
class TypeBuilderBase {
 public:
  // The type being registered.
  const Type& GetType() const noexcept { return *type_; }

 protected:
  TypeBuilderBase(TypeRegistry& registry, Type& type) : registry_(&registry), type_(&type) {}

  void SetBase(std::type_index base, const char* cppName);
  void AddInterface(std::type_index interfaceType, const char* cppName);
  void SetAbstract();
  void SetSealed();
  void SetFactory(Box (*factory)(const Type&));
  void SetCast(void* (*cast)(Object*));
  void SetPrimitive();
  void SetFlagsEnum();
  void AddEnumMember(std::string_view name, std::int32_t value);
  ValueOps& Ops();
  void AddTypeAttribute(std::shared_ptr<const Attribute> attribute);
  void AddAttribute(std::shared_ptr<const Attribute> attribute);  // to the last member, else the type
  void AddMember(std::unique_ptr<MemberInfo> member);
  void MarkLastNonPublic();

  TypeRegistry* registry_;
  Type* type_;
  MemberInfo* last_ = nullptr;
};

namespace detail {

template <class A>
std::shared_ptr<const Attribute> MakeAttribute(A&& attribute) {
  using Plain = std::remove_cvref_t<A>;
  static_assert(std::is_base_of_v<Attribute, Plain>, "attributes derive from engine::rt::Attribute");
  return std::make_shared<const Plain>(std::forward<A>(attribute));
}

// Unboxes an argument or assigned value into a C++ value of type T.
template <class T>
bool Assign(const Box& box, T& out) {
  return BoxTraits<T>::FromBox(box, out, Conversion::Assign);
}

template <class T>
using Plain = std::remove_cvref_t<T>;

// --- fields ------------------------------------------------------------------------------

template <class T, class M>
class MemberFieldAccess final : public FieldAccess {
 public:
  explicit MemberFieldAccess(M T::*member) : member_(member) {}
  Box Get(const void* object) const override {
    return BoxTraits<std::remove_const_t<M>>::ToBox(static_cast<const T*>(object)->*member_);
  }
  bool Set(void* object, const Box& value) const override {
    if constexpr (std::is_const_v<M>) {
      return false;
    } else {
      return Assign(value, static_cast<T*>(object)->*member_);
    }
  }
  const Type* ResolveType() const override { return BoxTraits<std::remove_const_t<M>>::StaticType(); }
  // A pointer to data member is its byte offset in the Itanium C++ ABI (gcc, clang).
  std::ptrdiff_t Offset() const override {
    static_assert(sizeof(M T::*) == sizeof(std::ptrdiff_t), "pointers to data members are offsets");
    return std::bit_cast<std::ptrdiff_t>(member_);
  }
  std::size_t Size() const override { return sizeof(M); }
  std::size_t Align() const override { return alignof(M); }
  const char* CppTypeName() const override { return typeid(M).name(); }

 private:
  M T::*member_;
};

template <class M>
class StaticFieldAccess final : public FieldAccess {
 public:
  explicit StaticFieldAccess(M* variable) : variable_(variable) {}
  Box Get(const void*) const override { return BoxTraits<std::remove_const_t<M>>::ToBox(*variable_); }
  bool Set(void*, const Box& value) const override {
    if constexpr (std::is_const_v<M>) return false;
    else return Assign(value, *variable_);
  }
  const Type* ResolveType() const override { return BoxTraits<std::remove_const_t<M>>::StaticType(); }
  std::ptrdiff_t Offset() const override { return -1; }
  std::size_t Size() const override { return sizeof(M); }
  std::size_t Align() const override { return alignof(M); }
  const char* CppTypeName() const override { return typeid(M).name(); }

 private:
  M* variable_;
};

// --- callables ---------------------------------------------------------------------------

// Signature of a member function or function pointer: result and parameter types.
template <class F>
struct Signature;
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr bool kMember = true;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr bool kMember = false;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

template <class Tuple>
struct DecayedTuple;
template <class... A>
struct DecayedTuple<std::tuple<A...>> {
  using type = std::tuple<Plain<A>...>;
};

// Converts boxed arguments into the callable's parameter values.
template <class Tuple, std::size_t... I>
bool AssignAll([[maybe_unused]] std::span<const Box> args, [[maybe_unused]] Tuple& values,
               std::index_sequence<I...>) {
  return (Assign(args[I], std::get<I>(values)) && ...);
}

template <class R>
Box BoxResult(R&& result) {
  return BoxTraits<Plain<R>>::ToBox(result);
}

template <class Tuple, std::size_t... I>
const Type* ParameterType(std::size_t i, std::index_sequence<I...>) {
  const Type* types[] = {TypeOf<std::tuple_element_t<I, Tuple>>()..., nullptr};
  return i < sizeof...(I) ? types[i] : nullptr;
}

// Calls `f` on `object` (instance) or alone (static) with the converted arguments.
template <class T, class F>
Box CallWithBoxes(F f, void* object, std::span<const Box> args, bool& fits) {
  using Sig = Signature<F>;
  using Args = typename Sig::Args;
  using Values = typename DecayedTuple<Args>::type;
  constexpr std::size_t n = std::tuple_size_v<Args>;
  Values values{};
  if (!AssignAll(args, values, std::make_index_sequence<n>{})) {
    fits = false;
    return Box();
  }
  auto call = [&](auto&... a) -> decltype(auto) {
    if constexpr (Sig::kMember) return (static_cast<T*>(object)->*f)(a...);
    else return f(a...);
  };
  if constexpr (std::is_void_v<typename Sig::Result>) {
    std::apply(call, values);
    return Box();
  } else {
    return BoxResult(std::apply(call, values));
  }
}

template <class T, class F>
class FunctionMethodAccess final : public MethodAccess {
  using Sig = Signature<F>;
  using Args = typename Sig::Args;

 public:
  explicit FunctionMethodAccess(F f) : f_(f) {}
  std::size_t ParameterCount() const override { return std::tuple_size_v<Args>; }
  const Type* ResolveParameterType(std::size_t i) const override {
    return ParameterType<Args>(i, std::make_index_sequence<std::tuple_size_v<Args>>{});
  }
  const Type* ResolveReturnType() const override { return TypeOf<typename Sig::Result>(); }
  Box Invoke(void* object, std::span<const Box> args, bool& fits) const override {
    return CallWithBoxes<T>(f_, object, args, fits);
  }

 private:
  F f_;
};

// --- properties --------------------------------------------------------------------------

// Getter: a member function without parameters, or a function taking the object
// (instance) / nothing (static). Setter: a member function with one parameter, or a
// function taking the object and the value (instance) / the value (static). An indexer's
// getter and setter take one index parameter before the value.
template <class T, class G, class S, std::size_t kIndexCount>
class FunctionPropertyAccess final : public PropertyAccess {
  using GetSig = Signature<G>;
  using ValueType = Plain<typename GetSig::Result>;

 public:
  FunctionPropertyAccess(G getter, S setter) : getter_(getter), setter_(setter) {}
  bool CanRead() const override { return true; }
  bool CanWrite() const override { return !std::is_same_v<S, std::nullptr_t>; }
  std::size_t IndexCount() const override { return kIndexCount; }
  const Type* ResolveIndexType(std::size_t i) const override {
    if constexpr (kIndexCount == 0) {
      (void)i;
      return nullptr;
    } else {
      constexpr std::size_t first =
          GetSig::kMember || std::tuple_size_v<typename GetSig::Args> == kIndexCount ? 0 : 1;
      return i == 0 ? TypeOf<std::tuple_element_t<first, typename GetSig::Args>>() : nullptr;
    }
  }
  const Type* ResolveType() const override { return TypeOf<ValueType>(); }

  Box Get(void* object, std::span<const Box> index, bool& fits) const override {
    if constexpr (GetSig::kMember) {
      return CallWithBoxes<T>(getter_, object, index, fits);
    } else if constexpr (std::tuple_size_v<typename GetSig::Args> == kIndexCount) {
      return CallWithBoxes<T>(getter_, nullptr, index, fits);  // static
    } else {
      // A free function taking the object first.
      using First = std::tuple_element_t<0, typename GetSig::Args>;
      static_assert(std::is_same_v<Plain<First>, T>, "a property function takes the object first");
      if constexpr (kIndexCount == 0) {
        return BoxResult(getter_(*static_cast<T*>(object)));
      } else {
        using Index = Plain<std::tuple_element_t<1, typename GetSig::Args>>;
        Index i{};
        if (!Assign(index[0], i)) {
          fits = false;
          return Box();
        }
        return BoxResult(getter_(*static_cast<T*>(object), i));
      }
    }
  }

  void Set(void* object, std::span<const Box> index, const Box& value, bool& fits) const override {
    if constexpr (std::is_same_v<S, std::nullptr_t>) {
      (void)object, (void)index, (void)value;
      fits = false;
    } else {
      using SetSig = Signature<S>;
      using Args = typename SetSig::Args;
      constexpr std::size_t n = std::tuple_size_v<Args>;
      // The parameters after the object (free functions) are index..., value.
      constexpr std::size_t skip = SetSig::kMember ? 0 : (n == kIndexCount + 2 ? 1 : 0);
      using V = Plain<std::tuple_element_t<n - 1, Args>>;
      V v{};
      if (!Assign(value, v)) {
        fits = false;
        return;
      }
      if constexpr (kIndexCount == 0) {
        if constexpr (SetSig::kMember) (static_cast<T*>(object)->*setter_)(std::move(v));
        else if constexpr (skip == 1) setter_(*static_cast<T*>(object), std::move(v));
        else setter_(std::move(v));
      } else {
        using Index = Plain<std::tuple_element_t<skip, Args>>;
        Index i{};
        if (!Assign(index[0], i)) {
          fits = false;
          return;
        }
        if constexpr (SetSig::kMember) (static_cast<T*>(object)->*setter_)(std::move(i), std::move(v));
        else if constexpr (skip == 1) setter_(*static_cast<T*>(object), std::move(i), std::move(v));
        else setter_(std::move(i), std::move(v));
      }
    }
  }

 private:
  G getter_;
  S setter_;
};

// Converts a capture-less lambda to a function pointer; leaves pointers as they are.
template <class F>
auto AsPointer(F f) {
  if constexpr (std::is_class_v<F>) return +f;
  else return f;
}

// Cast from the runtime root class to C++ class T, fast when T is the dynamic class.
template <class T>
void* CastFromObject(Object* object) {
  if (object == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T>) {
    if (typeid(*object) == typeid(T)) return static_cast<T*>(object);
  }
  return dynamic_cast<T*>(object);
}

}  // namespace detail

template <class T>
class TypeBuilder : public TypeBuilderBase {
 public:
  template <bool Interface>
  TypeBuilder(TypeRegistry& registry, Type& type, std::bool_constant<Interface>) : TypeBuilderBase(registry, type) {
    if constexpr (Interface) {
      SetCast(&detail::CastFromObject<T>);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(sizeof(std::underlying_type_t<T>) == 4, "enumerations have a 32-bit underlying type");
      SetFactory([](const Type& t) { return Box::Enum(t, 0); });
    } else if constexpr (std::is_base_of_v<Object, T>) {
      SetCast(&detail::CastFromObject<T>);
      if constexpr (std::is_abstract_v<T>) {
        SetAbstract();
      } else if constexpr (std::is_default_constructible_v<T>) {
        SetFactory([](const Type&) { return Box(std::shared_ptr<Object>(MakeShared<T>())); });
      }
    } else if constexpr (std::is_arithmetic_v<T>) {
      SetPrimitive();
      SetFactory([](const Type&) { return Box(T{}); });
    } else if constexpr (std::is_class_v<T>) {
      static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                    "value types need a default constructor and a copy constructor");
      static constexpr ValueStorage storage{
          sizeof(T),
          std::is_trivially_copyable_v<T> && sizeof(T) <= Box::kInlineSize && alignof(T) <= 8,
          [](void* p) { new (p) T(); },
          [](void* p, const void* value) { std::memcpy(p, value, sizeof(T)); },
          []() -> void* { return new T(); },
          [](const void* value) -> void* { return new T(*static_cast<const T*>(value)); },
          [](void* value) { delete static_cast<T*>(value); },
      };
      Ops().storage = &storage;
      SetFactory([](const Type& t) { return Box::DefaultValue(t); });
    }
  }

  // The runtime base class (a registered C++ base of T). Without it a class derives from
  // System.Object and a value type from System.ValueType.
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "base<B>() needs a C++ base class of T");
    SetBase(typeid(B), typeid(B).name());
    return *this;
  }
  template <class I>
  TypeBuilder& implements() {
    static_assert(std::is_base_of_v<I, T>, "implements<I>() needs a C++ base class of T");
    AddInterface(typeid(I), typeid(I).name());
    return *this;
  }
  // Abstract in the runtime (no instances by CreateInstance) even when C++ could make one.
  TypeBuilder& abstract() {
    SetAbstract();
    return *this;
  }
  TypeBuilder& sealed() {
    SetSealed();
    return *this;
  }
  // No parameterless constructor (objects only their owner creates, such as engine objects).
  TypeBuilder& noFactory() {
    SetFactory(nullptr);
    return *this;
  }
  // A custom parameterless constructor: a capture-less callable returning std::shared_ptr<T>.
  template <class F>
  TypeBuilder& factory(F make) {
    static_assert(std::is_empty_v<F> || std::is_pointer_v<F>, "factory: a capture-less callable");
    static auto stored = detail::AsPointer(make);
    stored = detail::AsPointer(make);
    SetFactory([](const Type&) { return Box(std::shared_ptr<Object>(stored())); });
    return *this;
  }

  template <class... A>
  TypeBuilder& attributes(A&&... attrs) {
    (AddTypeAttribute(detail::MakeAttribute(std::forward<A>(attrs))), ...);
    return *this;
  }
  // Attributes of the member registered last (of the type when there is none yet).
  template <class... A>
  TypeBuilder& with(A&&... attrs) {
    (AddAttribute(detail::MakeAttribute(std::forward<A>(attrs))), ...);
    return *this;
  }
  // Marks the member registered last as not public (hidden from public lookups).
  TypeBuilder& nonPublic() {
    MarkLastNonPublic();
    return *this;
  }

  // A public instance field, with optional attributes.
  template <class M, class C, class... A>
  TypeBuilder& field(std::string_view name, M C::*member, A&&... attrs) {
    static_assert(std::is_base_of_v<C, T>, "field(): a member of T");
    AddMember(std::make_unique<FieldInfo>(std::string(name), *type_, false,
                                          std::make_unique<detail::MemberFieldAccess<T, M>>(member)));
    (AddAttribute(detail::MakeAttribute(std::forward<A>(attrs))), ...);
    return *this;
  }
  template <class M, class... A>
  TypeBuilder& staticField(std::string_view name, M* variable, A&&... attrs) {
    AddMember(std::make_unique<FieldInfo>(std::string(name), *type_, true,
                                          std::make_unique<detail::StaticFieldAccess<M>>(variable)));
    (AddAttribute(detail::MakeAttribute(std::forward<A>(attrs))), ...);
    return *this;
  }

  // An instance property: getter, and optionally setter (see FunctionPropertyAccess).
  template <class G>
  TypeBuilder& property(std::string_view name, G getter) {
    return AddProperty<0>(name, detail::AsPointer(getter), nullptr, false);
  }
  template <class G, class S>
  TypeBuilder& property(std::string_view name, G getter, S setter) {
    return AddProperty<0>(name, detail::AsPointer(getter), detail::AsPointer(setter), false);
  }
  template <class G>
  TypeBuilder& staticProperty(std::string_view name, G getter) {
    return AddProperty<0>(name, detail::AsPointer(getter), nullptr, true);
  }
  template <class G, class S>
  TypeBuilder& staticProperty(std::string_view name, G getter, S setter) {
    return AddProperty<0>(name, detail::AsPointer(getter), detail::AsPointer(setter), true);
  }
  // An indexed property with one index parameter (the runtime's "Item" indexer).
  template <class G>
  TypeBuilder& indexer(std::string_view name, G getter) {
    return AddProperty<1>(name, detail::AsPointer(getter), nullptr, false);
  }
  template <class G, class S>
  TypeBuilder& indexer(std::string_view name, G getter, S setter) {
    return AddProperty<1>(name, detail::AsPointer(getter), detail::AsPointer(setter), false);
  }

  // A method: a member function (instance) or a function pointer / capture-less lambda
  // (static). Overloads are registered one by one (cast the member pointer to pick one).
  template <class F>
  TypeBuilder& method(std::string_view name, F f) {
    auto p = detail::AsPointer(f);
    using P = decltype(p);
    AddMember(std::make_unique<MethodInfo>(std::string(name), *type_, !detail::Signature<P>::kMember,
                                           std::make_unique<detail::FunctionMethodAccess<T, P>>(p)));
    return *this;
  }

  // An event whose handlers are of delegate type H.
  template <class H>
  TypeBuilder& event(std::string_view name, bool isStatic = false) {
    AddMember(std::make_unique<EventInfo>(std::string(name), *type_, isStatic, []() { return TypeOf<H>(); }));
    return *this;
  }

  // --- enumerations ---
  TypeBuilder& value(std::string_view name, T v)
    requires std::is_enum_v<T>
  {
    AddEnumMember(name, static_cast<std::int32_t>(v));
    return *this;
  }
  TypeBuilder& flags()
    requires std::is_enum_v<T>
  {
    SetFlagsEnum();
    return *this;
  }

  // --- value types ---
  // Text form (ToString with an optional format); the default is the full type name.
  template <class F>
  TypeBuilder& toString(F f)
    requires(!std::is_enum_v<T> && !std::is_base_of_v<Object, T>)
  {
    Ops().toString = [f](const void* v, std::string_view format) { return f(*static_cast<const T*>(v), format); };
    return *this;
  }
  // Equality and hash code; the default compares and hashes the registered fields.
  template <class E, class H>
  TypeBuilder& equality(E equals, H hash)
    requires(!std::is_enum_v<T> && !std::is_base_of_v<Object, T>)
  {
    Ops().equals = [equals](const void* a, const void* b) {
      return equals(*static_cast<const T*>(a), *static_cast<const T*>(b));
    };
    Ops().hash = [hash](const void* v) { return static_cast<std::int32_t>(hash(*static_cast<const T*>(v))); };
    return *this;
  }

 private:
  template <std::size_t IndexCount, class G, class S>
  TypeBuilder& AddProperty(std::string_view name, G getter, S setter, bool isStatic) {
    AddMember(std::make_unique<PropertyInfo>(
        std::string(name), *type_, isStatic,
        std::make_unique<detail::FunctionPropertyAccess<T, G, S, IndexCount>>(getter, setter)));
    return *this;
  }
};

template <class T>
TypeBuilder<T> TypeRegistry::type(std::string_view ns, std::string_view name) {
  TypeKind kind = TypeKind::Value;
  if constexpr (std::is_enum_v<T>) kind = TypeKind::Enum;
  else if constexpr (std::is_base_of_v<Object, T>) kind = TypeKind::Class;
  Type& t = NewType(ns, name, kind, typeid(T), sizeof(T), alignof(T));
  return TypeBuilder<T>(*this, t, std::false_type{});
}

template <class I>
TypeBuilder<I> TypeRegistry::interfaceType(std::string_view ns, std::string_view name) {
  static_assert(std::is_polymorphic_v<I>, "interfaces are polymorphic C++ classes");
  Type& t = NewType(ns, name, TypeKind::Interface, typeid(I), sizeof(I), alignof(I));
  return TypeBuilder<I>(*this, t, std::true_type{});
}

}  // namespace engine::rt
