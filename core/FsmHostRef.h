#pragma once
// FsmHostRef: a non-owning handle to a host component. A machine refers to its host
// through it (the host owns the machine, so a strong link back would keep both alive
// forever), and so does an event target that names a host. It reads like the engine's
// handles: isSet() while the component's memory lives, exists() while it also has not
// been destroyed; member access to a missing host raises the engine's missing-reference
// error.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace ludomat {

class FsmHost;

class FsmHostRef {
 public:
  using element_type = FsmHost;

  FsmHostRef() noexcept = default;
  FsmHostRef(std::nullptr_t) noexcept {}  // NOLINT: implicit, as a null reference
  template <class U>
    requires std::is_convertible_v<U*, FsmHost*>
  FsmHostRef(const std::shared_ptr<U>& host) noexcept  // NOLINT
      : weak_(host), raw_(host.get()), root_(host.get()) {}
  template <class U>
    requires std::is_convertible_v<U*, FsmHost*>
  FsmHostRef(const engine::Ref<U>& host) noexcept : FsmHostRef(host.shared()) {}  // NOLINT

  // The handle of a runtime object that is a host; unset otherwise (the type service).
  static FsmHostRef From(const std::shared_ptr<engine::rt::Object>& object);

  bool isSet() const noexcept { return raw_ != nullptr && !weak_.expired(); }
  bool exists() const noexcept { return isSet() && !root_->isDestroyed(); }
  explicit operator bool() const noexcept { return exists(); }

  // The host without checks (a destroyed one too); none once its memory is gone.
  FsmHost* ptr() const noexcept { return isSet() ? raw_ : nullptr; }
  // The host while it exists; none once destroyed or gone.
  FsmHost* existing() const noexcept { return exists() ? raw_ : nullptr; }
  FsmHost* get() const;
  FsmHost* operator->() const { return get(); }
  // A strong handle for as long as the caller keeps it.
  std::shared_ptr<FsmHost> shared() const noexcept { return weak_.lock(); }
  engine::Ref<FsmHost> lock() const noexcept;

  void reset() noexcept {
    weak_.reset();
    raw_ = nullptr;
    root_ = nullptr;
  }

  // The engine's null-aware equality: the same host, or neither names an existing one.
  bool operator==(const FsmHostRef& other) const noexcept {
    const bool a = exists();
    const bool b = other.exists();
    return (!a || !b) ? a == b : raw_ == other.raw_;
  }
  template <class U>
    requires std::is_convertible_v<U*, FsmHost*>
  bool operator==(const engine::Ref<U>& other) const noexcept {
    const bool a = exists();
    const bool b = other.exists();
    return (!a || !b) ? a == b : raw_ == static_cast<FsmHost*>(other.ptr());
  }
  bool operator==(std::nullptr_t) const noexcept { return !exists(); }

 private:
  std::weak_ptr<FsmHost> weak_;
  FsmHost* raw_ = nullptr;
  // The same object as the engine's root class, for the existence test.
  const engine::Object* root_ = nullptr;
};

}  // namespace ludomat
