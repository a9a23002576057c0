/*
 * Builds an action's game-object choice, giving a copy its own variable so that later changes
 * don't reach the source.
 */
#include "core/FsmOwnerRef.h"

#include <memory>

namespace ludomat {

FsmOwnerRef::FsmOwnerRef() : GameObject(std::make_shared<FsmGameObject>(std::string_view())) {}

FsmOwnerRef::FsmOwnerRef(const FsmOwnerRef* source) : engine::rt::Object() {
  if (source == nullptr) return;
  OwnerOption = source->OwnerOption;
  GameObject = std::make_shared<FsmGameObject>(source->GameObject.get());
}

}  // namespace ludomat
