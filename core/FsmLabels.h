#pragma once
// Labels that name machines, states and actions in log and error texts.

#include <string>
#include <string_view>

namespace ludomat {

class Fsm;
class FsmState;
class FsmStateAction;

namespace labels {

// The text after the last '.' of a type name (the whole name without one); a fixed text
// for no name.
std::string StripNamespace(std::string_view typeName);
// "<game object> : <machine>", or the template, no-owner or no-machine text.
std::string GetFsmLabel(const Fsm* fsm);
// "<owner> : <machine> : <state> : "; a fixed text for no state.
std::string GetStateLabel(const FsmState* state);
// The state label followed by the action's short class name and the separator.
std::string GetActionLabel(const FsmState* state, const FsmStateAction* action);

}  // namespace labels
}  // namespace ludomat
