#pragma once
// The seam through which a typed variable lookup that found nothing is reported. The
// machine core installs the hook: it knows whether a machine is executing, whether
// logging is on, and whether an action is executing (a warning entry in the machine's
// log) or not (only the engine log). Unset, nothing is reported, as when no machine is
// executing.

#include <string_view>

namespace ludomat::detail {

// Receives the whole warning text: the fixed lead-in followed by the variable's name.
using VariableWarningFn = void (*)(std::string_view message);
extern VariableWarningFn VariableWarningHook;

// Reports a missed lookup of `name` through the hook, when one is installed.
void ReportMissingVariable(std::string_view name);

}  // namespace ludomat::detail
