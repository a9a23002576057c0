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

// --- game-object actions --------------------------------------------------------------------
// AddComponent: the type named no component that could be added; the type name follows.
inline constexpr std::string_view kAddComponentFailed = "Can't add component of type: ";
// DestroyComponent: the target has no component of the type; the type name follows.
inline constexpr std::string_view kDestroyComponentMissing = "No component to destroy of type: ";
// CreateEmptyObject: the name of a new object made without a template.
inline constexpr std::string_view kEmptyObjectName = "GameObject";
// SetTagsOnChildren: the namespace tried before a bare component name, and the engine-log
// warning for a filter naming no type (the name follows).
inline constexpr std::string_view kComponentNamespacePrefix = "UnityEngine.";
inline constexpr std::string_view kSetTagsUnknownComponent = "Unknown component type to filter by: ";

}  // namespace ludomat::texts
