#pragma once
// Pieces the statistics, game-object, mesh and hash-table families share (beside
// CollectionActionSupport.h): an any-kind holder that names no variable, the holder at an
// index of a parallel array, an item as a game object, the entry of the repeating actions
// and a key from a string parameter.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

#include "addons/collections/CollectionsActions.h"
#include "core/Fsm.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::collections {

// The reset value of an optional any-kind parameter: uses a variable and names none.
inline std::shared_ptr<FsmVariable> NoneHolder() {
  auto holder = std::make_shared<FsmVariable>();
  holder->UseVariable = true;
  return holder;
}

// Element i of a parameter array paired with another; past its end is the runtime's
// index error (what a shorter array gives).
template <class T>
const T& HolderAt(const std::vector<T>& array, std::size_t i) {
  if (i >= array.size()) throw engine::rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return array[i];
}

// An item as a game object: none for none, the object itself when destroyed (callers test
// exists()); an item of another kind is the runtime's invalid-cast error.
inline engine::Ref<engine::GameObject> GameObjectOf(const engine::rt::Box& item) {
  if (item.IsNone()) return {};
  engine::Ref<engine::GameObject> object;
  if (item.Kind() == engine::rt::BoxKind::Object) object = engine::Ref<engine::GameObject>::From(item.AsObject());
  if (!object.isSet()) throw engine::rt::InvalidCastException("Specified cast is not valid.");
  return object;
}

// The entry of the actions that repeat: a failed set-up finishes the action but the work
// runs all the same (on the proxy it already holds, whose test then fails with its
// message); the action finishes after the work unless it repeats every frame.
template <class Work>
void EnterRepeating(FsmStateAction& action, bool setUp, bool everyFrame, Work&& work) {
  if (!setUp) action.Finish();
  work();
  if (!everyFrame) action.Finish();
}

// The parameter's text as a key; none (the table's null-key error) when it holds none.
inline engine::rt::Box KeyOf(const Var<FsmString>& key) {
  return key && key->Value ? engine::rt::Box(*key->Value) : engine::rt::Box();
}

}  // namespace ludomat::collections
