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

}  // namespace ludomat::texts
