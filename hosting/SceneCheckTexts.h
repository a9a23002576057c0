/*
 * Builds the warning sentences that the load-time scene checks log, with one function for each
 * kind of finding. A function returns only the end of the message: the callers in SceneChecks.cpp
 * decide whether a warning is due and put the place in front of it.
 */
#pragma once
// The texts of the load-time checks of a scene's machines (each follows the place it is
// about: file, object, machine, state, action).

#include <string>

namespace ludomat::texts::checks {

// Adds the quotes and nothing else: a quote inside the text is not escaped. SceneChecks.cpp also
// uses it to build the lists passed in below.
inline std::string Quote(const std::string& text) { return "\"" + text + "\""; }

inline std::string StateNameTwice(const std::string& state) {
  return "two states are named " + Quote(state) + "; transitions to it reach the first";
}
inline std::string StartStateUnknown(const std::string& state) {
  return "the start state " + Quote(state) + " is not a state of the machine";
}
inline std::string TransitionUnknown(const std::string& event, const std::string& state) {
  return "the transition on " + Quote(event) + " goes to " + Quote(state) + ", which is not a state of the machine";
}
inline std::string GlobalTransitionUnknown(const std::string& event, const std::string& state) {
  return "the global transition on " + Quote(event) + " goes to " + Quote(state) +
         ", which is not a state of the machine";
}
inline std::string VariableUnknown(const std::string& param, const std::string& variable) {
  return "the parameter " + Quote(param) + " names the variable " + Quote(variable) +
         ", which the machine does not have (nor the globals)";
}
// `machines` arrives already quoted and joined by commas, and an empty one means the object has no
// machine. For Door and Lamp the text ends in (its machines: "Door", "Lamp").
inline std::string MachineNameUnknown(const std::string& param, const std::string& machine, const std::string& object,
                                      const std::string& machines) {
  return "the parameter " + Quote(param) + " names the machine " + Quote(machine) + ", which " + Quote(object) +
         " does not have (" + (machines.empty() ? std::string("it has no machine") : "its machines: " + machines) + ")";
}

// `axes` is likewise a finished list, in which CheckAxisName names an axis once even if several
// entries share the name.
inline std::string AxisUnknown(const std::string& param, const std::string& axis, const std::string& axes) {
  return "the parameter " + Quote(param) + " names the input axis " + Quote(axis) +
         ", which the input manager does not have (its axes: " + axes + ")";
}
inline std::string NoGuiComponent() {
  return "GUI actions run only in the GUI pass of a LudomatGUI component, and the scene has none: add one to an "
         "object, or these actions never run";
}

}  // namespace ludomat::texts::checks
