/*
 * Holds the parts of the host handle that need the full FsmHost class: the checked cast, the
 * throwing access and the strong lock.
 */
#include "core/FsmHostRef.h"

#include "core/FsmHost.h"

#include <typeinfo>

namespace ludomat {

FsmHostRef FsmHostRef::From(const std::shared_ptr<engine::rt::Object>& object) {
  return FsmHostRef(std::dynamic_pointer_cast<FsmHost>(object));
}

FsmHost* FsmHostRef::get() const {
  if (!exists()) engine::detail::ThrowMissingObject(typeid(FsmHost), isSet());
  return raw_;
}

engine::Ref<FsmHost> FsmHostRef::lock() const noexcept { return engine::Ref<FsmHost>(weak_.lock()); }

}  // namespace ludomat
