#pragma once
// Reading and writing text parameters without copying: the text actions run every frame,
// and a copy of a text longer than the small-string buffer is a heap allocation.

#include <string>
#include <string_view>

#include "actions/foundation/CompareHelpers.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace ludomat::actions {

// The parameter's text, none (and a parameter that is not given) as the empty text.
inline const std::string& TextRef(const Var<FsmString>& parameter) {
  static const std::string kEmpty;
  return Given(parameter) && parameter->Value ? *parameter->Value : kEmpty;
}

// Writes the text into a given result, reusing the result's storage.
inline void SetText(const Var<FsmString>& result, std::string_view text) {
  if (!Given(result)) return;
  if (result->Value) result->Value->assign(text);
  else result->Value.emplace(text);
}

}  // namespace ludomat::actions
