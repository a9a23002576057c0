#pragma once
// Var<T>: the shape of an action's typed-variable parameter: a shared reference to a
// variable object (after the rebuild, a parameter that names a machine variable holds the
// machine's own object). It converts implicitly from the raw value for every kind that
// has one (all but array, material and texture), as `Var<FsmFloat> speed = 2.5f;`,
// which makes a new variable holding the value. A default Var refers to nothing.
//
// The type service stores and reads Var fields as references to the variable class
// (an object handle in BoxTraits terms).

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine::rt {
class Object;
}

namespace ludomat {

namespace detail {
// A variable class with an implicit conversion declares `using RawType = ...;` and
// `static std::shared_ptr<Class> FromRaw(RawType)`; `using RawType = void;` removes an
// inherited one.
template <class T>
concept HasRawValue = requires { typename T::RawType; } && !std::is_void_v<typename T::RawType>;

// The raw values a conversion accepts: numbers do not narrow between bool, int and float.
template <class Raw, class R>
constexpr bool AcceptsRaw() {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<Raw, bool>) return std::is_same_v<D, bool>;
  else if constexpr (std::is_integral_v<Raw>) return std::is_integral_v<D> && !std::is_same_v<D, bool>;
  else if constexpr (std::is_floating_point_v<Raw>) return std::is_arithmetic_v<D> && !std::is_same_v<D, bool>;
  else return std::is_convertible_v<R, Raw>;
}

// One concept, so that the raw type is only named once the class is known to have one
// (clang checks the constraints while a variable class is still incomplete).
template <class T, class R>
concept ConvertsFromRaw = HasRawValue<T> && !std::is_same_v<std::remove_cvref_t<R>, std::nullptr_t> &&
                          AcceptsRaw<typename T::RawType, R>();
}  // namespace detail

template <class T>
class Var {
 public:
  using element_type = T;

  Var() noexcept = default;
  Var(std::nullptr_t) noexcept {}  // NOLINT: refers to nothing
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Var(std::shared_ptr<U> variable) noexcept : p_(std::move(variable)) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Var(const Var<U>& other) noexcept : p_(other.shared()) {}  // NOLINT
  // A new variable holding the raw value.
  template <class R>
    requires detail::ConvertsFromRaw<T, R>
  Var(R&& raw) : p_(T::FromRaw(typename T::RawType(std::forward<R>(raw)))) {}  // NOLINT

  // The variable when the object is one of class T, else nothing (used by the type service).
  static Var From(const std::shared_ptr<engine::rt::Object>& object) {
    return Var(std::dynamic_pointer_cast<T>(object));
  }

  T* get() const noexcept { return p_.get(); }
  T* operator->() const noexcept { return p_.get(); }
  T& operator*() const noexcept { return *p_; }
  const std::shared_ptr<T>& shared() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  template <class U>
    requires std::is_convertible_v<T*, U*>
  operator std::shared_ptr<U>() const noexcept {  // NOLINT
    return p_;
  }
  void reset() noexcept { p_.reset(); }

  template <class U>
  bool operator==(const Var<U>& other) const noexcept {
    return p_ == other.shared();
  }
  bool operator==(std::nullptr_t) const noexcept { return p_ == nullptr; }

 private:
  std::shared_ptr<T> p_;
};

}  // namespace ludomat
