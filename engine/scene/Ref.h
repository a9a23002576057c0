#pragma once
// Ref<T>: the handle through which everything refers to an engine object.
//
// It holds the object's memory (a shared pointer), so it never dangles, and knows when
// the engine has destroyed the object:
//   isSet()   a reference is assigned
//   exists()  assigned and not destroyed (also `explicit operator bool`)
// Equality follows the engine's null-aware rule: two handles are equal when they name
// the same object, or when neither names an existing object; a destroyed or unset handle
// equals nullptr. Member access (->, *, get()) on a missing object throws the engine's
// missing-reference error, which ends the engine message that was running.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine::rt {
class Object;
}

namespace engine {

class Object;

namespace detail {
// Throws MissingReferenceException (destroyed) or NullReferenceException (unset).
[[noreturn]] void ThrowMissingObject(const std::type_info& type, bool assigned);
// Names `U` in a way that depends on `T`, so that a template may use engine::Object,
// complete only where the template is used.
template <class T, class U>
struct Deferred {
  using type = U;
};
}  // namespace detail

// The handle holds the object as its engine root class, so that copying, comparing and
// testing a Ref<T> work where T is only declared; member access needs T complete.
template <class T>
class Ref {
  using Root = typename detail::Deferred<T, Object>::type;

 public:
  using element_type = T;

  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}  // NOLINT: implicit, as a null reference
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(std::shared_ptr<U> object) noexcept : p_(std::move(object)) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) noexcept : p_(other.root()) {}  // NOLINT

  // A handle of this type to the same object when it is a T (the checked down-cast from
  // the runtime's object reference); unset otherwise.
  static Ref From(const std::shared_ptr<rt::Object>& object) {
    return Ref(std::dynamic_pointer_cast<T>(object));
  }

  bool isSet() const noexcept { return p_ != nullptr; }
  bool exists() const noexcept {
    const Root* o = p_.get();
    return o != nullptr && !o->isDestroyed();
  }
  explicit operator bool() const noexcept { return exists(); }

  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  T* get() const {
    if (!exists()) Missing();
    return ptr();
  }
  // The object without any check (also a destroyed one); for engine internals.
  T* ptr() const noexcept { return static_cast<T*>(p_.get()); }
  std::shared_ptr<T> shared() const noexcept { return std::static_pointer_cast<T>(p_); }
  // The object as engine::Object.
  const std::shared_ptr<Root>& root() const noexcept { return p_; }

  // The same object as a U when it is one (a destroyed object too); unset otherwise.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(p_));
  }

  template <class U>
    requires std::is_convertible_v<T*, U*>
  operator std::shared_ptr<U>() const noexcept {  // NOLINT: hands the object on as a runtime object
    return std::static_pointer_cast<T>(p_);
  }

  void reset() noexcept { p_.reset(); }

  template <class U>
  bool operator==(const Ref<U>& other) const noexcept {
    const bool a = exists();
    const bool b = other.exists();
    if (!a || !b) return a == b;
    return Identity() == other.Identity();
  }
  bool operator==(std::nullptr_t) const noexcept { return !exists(); }

  // The object's address as its engine root class, for identity and hashing.
  const Root* Identity() const noexcept { return p_.get(); }

 private:
  [[noreturn]] void Missing() const {
    if (p_) detail::ThrowMissingObject(typeid(*p_), true);
    detail::ThrowMissingObject(typeid(T), false);
  }

  std::shared_ptr<Root> p_;
};

// Handle to an object from inside one of its own members (`RefTo(this)`).
template <class T>
Ref<T> RefTo(T* object) {
  if (object == nullptr) return {};
  auto shared = object->weak_from_this().lock();
  if (!shared) return {};
  return Ref<T>(std::shared_ptr<T>(shared, object));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
    return std::hash<const void*>()(ref.Identity());
  }
};
