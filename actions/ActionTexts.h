#pragma once
// Fixed texts of the action library: event names, log and warning wordings, default
// parameter texts. Scene data and logs refer to them, so they never change once chosen.
// One block per family, kept together.

#include <string_view>

namespace ludomat::texts {

// --- shared by the action families ----------------------------------------------------------
// Default of the tag parameters (the engine's tag of an untagged object).
inline constexpr std::string_view kDefaultTag = "Untagged";

// --- machine and state control actions ------------------------------------------------------
// EnableFSM: the target object has no host component (or none with the machine name).
inline constexpr std::string_view kEnableFsmNoHost = "No machine found on the target object to enable or disable.";
// GotoPreviousState: lead-in of the info entry; the previous state's name follows.
inline constexpr std::string_view kGotoPreviousState = "Going back to the previous state: ";

// --- component-caching action base ------------------------------------------------------
// Warning for a target without the component: lead, component class, connector, object name.
inline constexpr std::string_view kMissingComponentLead = "Missing component: ";
inline constexpr std::string_view kMissingComponentOn = " on: ";

// --- event-sending actions ------------------------------------------------------------------
// SendEventToFsm with require receiver: lead, object name, connector, machine name.
inline constexpr std::string_view kSendEventToFsmNoReceiver = "No machine to receive the event on: ";
inline constexpr std::string_view kSendEventToFsmMachine = " with the name: ";

// --- event data, properties and target actions ----------------------------------------------
// GetEventProperties before any SetEventProperties ran.
inline constexpr std::string_view kNoEventProperties = "No event properties have been set.";
// Engine-log lead of a failed GetEventProperties; the failure's description follows.
inline constexpr std::string_view kGetEventPropertiesFailed = "Could not read the event properties: ";
// GetLastEvent in a state that was entered without a transition.
inline constexpr std::string_view kNoLastEvent = "START";

// --- cross-machine variable actions --------------------------------------------------------
// A set action whose object has no host component; the machine name follows.
inline constexpr std::string_view kFsmVariableNoMachine = "Could not find a machine: ";
// A variable the other machine lacks; its name follows.
inline constexpr std::string_view kFsmVariableMissing = "Could not find a variable: ";
// Array element kinds that differ: lead, first kind, connector, second kind, end.
inline constexpr std::string_view kFsmArrayTypeLead = "The array element kinds differ: ";
inline constexpr std::string_view kFsmArrayTypeAnd = " and ";
inline constexpr std::string_view kFsmArrayTypeEnd = ".";
// An array item read into a variable of another kind; the variable's name follows.
inline constexpr std::string_view kFsmArrayItemType = "The array's element kind does not fit the variable: ";

}  // namespace ludomat::texts
