#pragma once
// Fixed texts of the kit utility class (LudomatUtils) and of the kit's helper types and
// relay components. The tags, the closing mark and the separator are the stored format of
// tagged texts (collections, XML and save data hold them): they never change.

#include <string_view>

namespace ludomat::texts {

// --- events, machines and lists ------------------------------------------------------------
// Engine-log errors of the implements-event test for targets it cannot answer for.
inline constexpr std::string_view kImplementsSelfTarget =
    "An event target of the sending machine itself cannot be tested for the events it implements.";
inline constexpr std::string_view kImplementsHostTarget =
    "An event target of the host machine cannot be tested for the events it implements.";
inline constexpr std::string_view kImplementsSubFsmsTarget =
    "An event target of the sub-machines cannot be tested for the events it implements.";
// Put before every object name of a transform's path: "/Root/Child".
inline constexpr std::string_view kPathSeparator = "/";
// Range failures of the list searches: message and the names of the arguments.
inline constexpr std::string_view kSearchStartOutOfRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";
inline constexpr std::string_view kSearchCountOutOfRange =
    "Count must be positive and count must refer to a location within the collection.";
inline constexpr std::string_view kSearchStartName = "startIndex";
inline constexpr std::string_view kSearchCountName = "count";

// --- tagged texts --------------------------------------------------------------------------
// A tagged text is a tag, the payload and the closing mark: "int(5)", "vector3(1|2|3)".
// The text, bool, int, float, texture and game-object tags are stripped by their length.
inline constexpr std::string_view kTagString = "string(";
inline constexpr std::string_view kTagBool = "bool(";
inline constexpr std::string_view kTagInt = "int(";
inline constexpr std::string_view kTagFloat = "float(";
inline constexpr std::string_view kTagVector2 = "vector2(";
inline constexpr std::string_view kTagVector3 = "vector3(";
inline constexpr std::string_view kTagVector4 = "vector4(";
inline constexpr std::string_view kTagQuaternion = "quaternion(";
inline constexpr std::string_view kTagRect = "rect(";
inline constexpr std::string_view kTagColor = "color(";
inline constexpr std::string_view kTagTexture2D = "texture(";
inline constexpr std::string_view kTagGameObject = "gameObject(";
inline constexpr char kTagClose = ')';
// Between the components of vectors, quaternions, rectangles and colours, in tagged
// texts and display texts ("1|2|3"). Its first character also cuts registered names.
inline constexpr std::string_view kComponentSeparator = "|";
// Payload of a bool.
inline constexpr std::string_view kBoolPayloadTrue = "1";
inline constexpr std::string_view kBoolPayloadFalse = "0";
// Display words of a bool holder's value.
inline constexpr std::string_view kBoolTextTrue = "True";
inline constexpr std::string_view kBoolTextFalse = "False";
// Words an untagged text may use for a bool (any letter case).
inline constexpr std::string_view kBoolWordTrue = "true";
inline constexpr std::string_view kBoolWordFalse = "false";
// The text of a value that has no tagged or display form: lead, type or kind name, end.
inline constexpr std::string_view kUnsupportedLead = "unsupported(";
inline constexpr std::string_view kUnsupportedEnd = ")";
// Engine-log warnings: a value without a text form (its type follows), a text without a
// known tag or a wanted type that cannot be read (the text follows).
inline constexpr std::string_view kNoTextForm = "The value has no text form: ";
inline constexpr std::string_view kUnknownTaggedText = "The text holds no value that can be read: ";

// --- values into variables -----------------------------------------------------------------
// Engine-log error of a refused write: the expected type, the value's type, then where.
inline constexpr std::string_view kApplyMismatchLead = "The value does not fit the variable: expected ";
inline constexpr std::string_view kApplyMismatchGot = ", got ";
// Engine-log error of an array given to a variable of another kind: the kind, then where.
inline constexpr std::string_view kApplyArrayLead = "An array cannot be written into a variable of kind ";
// Where a refused write happened: active state, machine, owner.
inline constexpr std::string_view kApplyInState = " (state: ";
inline constexpr std::string_view kApplyInFsm = ", machine: ";
inline constexpr std::string_view kApplyOnOwner = ", object: ";
inline constexpr std::string_view kApplyWhereEnd = ")";
// Engine-log warning of a value type that no variable kind takes (its type follows).
inline constexpr std::string_view kApplyUnsupportedType = "No variable takes a value of type: ";

// --- helper types and relay components -----------------------------------------------------
// The scene object that sends the events of scene components that name no sender, and its
// machine's name and description.
inline constexpr std::string_view kEventSenderObjectName = "LudomatEventSender";
inline constexpr std::string_view kEventSenderFsmName = "Event Sender";
inline constexpr std::string_view kEventSenderFsmDescription = "Sends the events of scene components.";
// Text of an event reference: lead, then the name between the quotes, or the none mark.
inline constexpr std::string_view kEventRefLead = "Event ";
inline constexpr std::string_view kEventRefQuote = "\"";
inline constexpr std::string_view kEventRefNone = "(none)";
// Text of an event target: the kind's name (kinds 0 to 3), the object after kind 1's,
// then for kinds 0 and 1 whether children are included.
inline constexpr std::string_view kEventTargetKindNames[] = {"Owner", "GameObject", "BroadcastAll", "FsmComponent"};
inline constexpr std::string_view kEventTargetObject = ": ";
inline constexpr std::string_view kEventTargetWithChildren = " (with children)";
inline constexpr std::string_view kEventTargetWithoutChildren = " (without children)";
// Engine-log lines of an event sender: what it sends where, and the refusal outside play.
inline constexpr std::string_view kEventSenderSending = "Sending ";
inline constexpr std::string_view kEventSenderTo = " to ";
inline constexpr std::string_view kEventSenderNotPlaying = "Events are sent in play mode only.";
// Machine and variable targets that find nothing.
inline constexpr std::string_view kFsmTargetNotFound = "No machine was found for the target.";
inline constexpr std::string_view kVariableTargetComponentLead = "The variables of a given host component (";
inline constexpr std::string_view kVariableTargetComponentEnd = ") are read from: ";
// A typed read of a variable reference of another kind; the resolved kind's name follows.
inline constexpr std::string_view kVariableRefWrongKind = "The variable is not of the kind asked for: ";
// Helper settings: no instance, an empty key or name, a missing type.
inline constexpr std::string_view kHelperSettingsMissing = "There are no helper settings to register names in.";
inline constexpr std::string_view kHelperSettingsEmptyKey = "A name cannot be registered under an empty key.";
inline constexpr std::string_view kHelperSettingsEmptyName = "An empty name cannot be registered.";
inline constexpr std::string_view kHelperSettingsNoType = "A missing type cannot be registered.";
// The base types whose derived types the helper settings register (full names).
inline constexpr std::string_view kHelperSettingsBaseTypes[] = {"Ludomat.FsmStateAction"};
// Debug lines of the state behaviour: the animator's object, one of these, the text.
inline constexpr std::string_view kStateBehaviourEnter = " entered an animator state: ";
inline constexpr std::string_view kStateBehaviourExit = " left an animator state: ";

}  // namespace ludomat::texts
