#pragma once
// Copies of the typed variables inside the parameter records (internal to the kit).

#include <memory>

#include "core/Var.h"

namespace ludomat::detail {

// A new variable by the class's copy from a pointer (name, flags, tooltip and value); a
// missing source gives a new unnamed variable with the default value.
template <class V>
Var<V> CopyVariable(const Var<V>& source) {
  return Var<V>(std::make_shared<V>(source.get()));
}

// A new variable by the class's own copy constructor (object, material, texture and enum
// variables: type and value too); a missing source gives one made without arguments.
template <class V>
Var<V> CopyVariableByValue(const Var<V>& source) {
  return source ? Var<V>(std::make_shared<V>(*source)) : Var<V>(std::make_shared<V>());
}

}  // namespace ludomat::detail
