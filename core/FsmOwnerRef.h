#pragma once
// FsmOwnerRef: the game object an action works on: the object that owns the machine
// (OwnerOption 0) or the object held by a game-object variable (any other value). The
// machine resolves it (Fsm::GetOwnerDefaultTarget).

#include <cstdint>

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Object.h"

namespace ludomat {

class FsmOwnerRef : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  std::int32_t OwnerOption = 0;
  Var<FsmGameObject> GameObject;

  // Uses the owner; GameObject is a new variable named with the empty text.
  FsmOwnerRef();
  // A copy of no source has OwnerOption 0 and no variable at all; a copy of a source
  // takes its option and a new variable with the source variable's name, flags and value.
  explicit FsmOwnerRef(const FsmOwnerRef* source);
  FsmOwnerRef(const FsmOwnerRef& source) : FsmOwnerRef(&source) {}
  FsmOwnerRef& operator=(const FsmOwnerRef&) = delete;
};

}  // namespace ludomat
