#pragma once
// Fixed texts of the rebuild of stored actions: reading stored values, creating actions
// by class name and recovering the values of changed classes.

#include <string_view>

namespace ludomat::texts {

// --- reading stored values ---------------------------------------------------------------
// Before the name of a field type that no stored form covers.
inline constexpr std::string_view kUnreadableFieldType = "Action parameter type cannot be loaded: ";
// An array element whose type is itself an array.
inline constexpr std::string_view kNestedArrayElement = "Arrays of arrays cannot be loaded from stored actions.";
// A float variable read without a machine.
inline constexpr std::string_view kFloatWithoutFsm = "A float parameter cannot be loaded without its machine.";
// Before the data version when a version-1 store has no byte counts.
inline constexpr std::string_view kNoByteCounts = "Stored parameters have no byte counts for data version ";
// Read errors raised to the caller.
inline constexpr std::string_view kStoredTypeMissing = "The stored type is not found: ";
inline constexpr std::string_view kStoredTypeNotAssignable = "The stored class does not fit the field: ";
inline constexpr std::string_view kStoredCountError = "The stored count does not fit the stored parameters: ";
inline constexpr std::string_view kNestingTooDeep = "Stored values are nested too deeply.";
inline constexpr std::string_view kNoMachine = "The state being loaded has no machine.";

// --- creating actions --------------------------------------------------------------------
// Name correction of a renamed action class: the one old name and its new name; every
// other stored name gets the actions' namespace in front.
inline constexpr std::string_view kRenamedActionOldName = "Ludomat.Actions.FloatAddMutiple";
inline constexpr std::string_view kRenamedActionNewName = "Ludomat.Actions.FloatAddMultiple";
inline constexpr std::string_view kActionNamePrefix = "Ludomat.Actions.";
// Registered name of the placeholder action.
inline constexpr std::string_view kMissingActionTypeName = "MissingAction";
inline constexpr std::string_view kStateWithoutMachine = "A state's actions are loaded without its machine.";
inline constexpr std::string_view kActionRenamed = "Action class renamed: ";
inline constexpr std::string_view kActionRenamedTo = " is now ";
inline constexpr std::string_view kMissingActionLead = "Missing action: ";
inline constexpr std::string_view kMissingActionTail = " (the action class is not found or is not an action)";
inline constexpr std::string_view kActionCreateFailed = " (the action class cannot be created: ";
// The class changed and its stored parameters could not be matched with its fields.
inline constexpr std::string_view kParamsNotRecovered = "Stored parameters could not be recovered after the action class changed.";
inline constexpr std::string_view kParamsNotRecoveredLead = "Action parameters lost: ";
inline constexpr std::string_view kParamsNotRecoveredTail = " (the action class changed)";
// Per-parameter lists of unequal length under an unchanged class.
inline constexpr std::string_view kInconsistentParams = "Stored parameter lists do not agree; the action keeps its defaults: ";
// One field that failed to load: lead-in, state, separator, type, separator, field, text, error.
inline constexpr std::string_view kFieldLoadLead = "Error loading action parameter: ";
// Before the action's position in its state, in error lines.
inline constexpr std::string_view kActionIndexLead = "action ";
inline constexpr std::string_view kFieldSeparator = ".";
inline constexpr std::string_view kFieldLoadText = ": ";
inline constexpr std::string_view kResaveFailed = "Rewriting the stored actions failed: ";

// --- recovery ----------------------------------------------------------------------------
inline constexpr std::string_view kFieldNotRecoveredLead = "Parameter not recovered: ";
inline constexpr std::string_view kFieldNotRecoveredTail = " keeps its default value.";
inline constexpr std::string_view kConvertedToFsmEnum = ": enumeration converted to an enum variable.";
inline constexpr std::string_view kConvertedToFsmString = ": text converted to a string variable.";
inline constexpr std::string_view kConvertedToFsmInt = ": int converted to an int variable.";
inline constexpr std::string_view kConvertedToFsmFloat = ": float converted to a float variable.";
inline constexpr std::string_view kConvertedToFsmBool = ": bool converted to a bool variable.";
inline constexpr std::string_view kConvertedToFsmGameObject = ": game object converted to a game object variable.";
inline constexpr std::string_view kConvertedToOwnerRef = ": game object converted to an owner reference.";
inline constexpr std::string_view kConvertedVarToOwnerRef = ": game object variable converted to an owner reference.";
inline constexpr std::string_view kConvertedToFsmVector2 = ": Vector2 converted to a Vector2 variable.";
inline constexpr std::string_view kConvertedToFsmVector3 = ": Vector3 converted to a Vector3 variable.";
inline constexpr std::string_view kConvertedToFsmRect = ": Rect converted to a Rect variable.";
inline constexpr std::string_view kConvertedToFsmQuaternion = ": quaternion converted to a quaternion variable.";
inline constexpr std::string_view kConvertedToFsmColor = ": Color converted to a Color variable.";
inline constexpr std::string_view kConvertedToFsmMaterial = ": object converted to a material variable.";
inline constexpr std::string_view kConvertedToFsmTexture = ": object converted to a texture variable.";
inline constexpr std::string_view kConvertedToFsmObject = ": object converted to an object variable.";
inline constexpr std::string_view kArrayWithoutElementType = "Array parameter without element type: ";
inline constexpr std::string_view kArrayElementConverted = "Array element converted: ";
inline constexpr std::string_view kArrayElementNotConverted = "Array element cannot be converted: ";
inline constexpr std::string_view kElementIndexError = "Array element index outside the array: ";
inline constexpr std::string_view kEntryIndexError = "Stored parameter index outside the parameters: ";
inline constexpr std::string_view kNotAGameObject = "The stored object is not a game object.";

}  // namespace ludomat::texts
