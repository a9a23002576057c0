/*
 * Holds the wording in one place, so that the actions and their registration share it. The
 * constants are inline, which lets any number of source files include them without duplicate
 * definitions. The log and error texts are views that callers turn into a std::string before
 * adding a path or parameter name; the shared tooltips are plain C strings handed to attributes.
 */
#pragma once
// The fixed texts of the save-data actions: their category, default file names, the
// completion texts that precede a path, and the missing-target texts.

#include <string_view>

namespace ludomat::savekit::texts {

// Both the generic registration helpers and the file actions register under this namespace.
inline constexpr std::string_view kActionsNamespace = "Ludomat.Actions";
inline constexpr std::string_view kActionCategory = "Stowkeep 2";

// --- defaults ---------------------------------------------------------------------------
inline constexpr std::string_view kDefaultFileName = "savegame.sk7";
inline constexpr std::string_view kDefaultImageFileName = "image.png";
// Differs from the default file name, so a newly reset copy action does not write onto its own
// source.
inline constexpr std::string_view kDefaultCopyName = "savegame copy.sk7";

// --- completion (followed directly by the path) -------------------------------------------
inline constexpr std::string_view kLoadedFrom = "Loaded from ";
inline constexpr std::string_view kSavedTo = "Saved to ";
// The space at the end is part of the text, since the path is added without a separator: with the
// default file the entry reads "Deleted saved data at savegame.sk7".
inline constexpr std::string_view kDeletedAt = "Deleted saved data at ";
// Logged before the check runs, so the entry says nothing about the result.
inline constexpr std::string_view kCheckingExistence = "Checking for saved data at ";
// An exception in this group: it is logged by itself with no path after it, so it has no space at
// the end.
inline constexpr std::string_view kDefaultFolderDeleted = "Deleted the default save folder";
// What a password in a path is shown as.
inline constexpr std::string_view kHiddenPassword = "***";
// Path parameters whose values are passwords (lower case).
inline constexpr std::string_view kPasswordParameters[] = {"password", "encryptionpassword", "webpass", "webpassword"};

// --- tooltips shared by several actions ---------------------------------------------------
inline constexpr const char* kPathTooltip =
    "The name or absolute path of the file where our data will be stored. If the file doesn't exist, it will be "
    "created.";
inline constexpr const char* kEncryptTooltip =
    "Whether to encrypt the data or not. If set to true, you must set an encryption password.";
inline constexpr const char* kEncryptionPasswordTooltip = "The password to use for encryption if it is enabled.";
inline constexpr const char* kErrorEventTooltip = "This event is called if an error occurs.";

// --- missing targets ----------------------------------------------------------------------
inline constexpr std::string_view kLoadComponentNoTarget = "Load component: the target game object is missing";
inline constexpr std::string_view kSaveComponentNoTarget = "Save component: the target game object is missing";
// Kept apart from the text above so the log tells a missing object from a missing component. Both
// cases are found before the guarded attempt starts, so they finish the action and do not send the
// error event.
inline constexpr std::string_view kSaveComponentMissing = "Save component: the game object has no component of that type";
inline constexpr std::string_view kLoadPositionNoTarget = "Load Position: the target game object is missing";
inline constexpr std::string_view kLoadRotationNoTarget = "Load Rotation: the target game object is missing";
inline constexpr std::string_view kLoadScaleNoTarget = "Load Scale: the target game object is missing";
inline constexpr std::string_view kSavePositionNoTarget = "Save Position: the target game object is missing";
inline constexpr std::string_view kSaveRotationNoTarget = "Save Rotation: the target game object is missing";
inline constexpr std::string_view kSaveScaleNoTarget = "Save Scale: the target game object is missing";

// --- action errors ------------------------------------------------------------------------
inline constexpr std::string_view kMissingParameter = "Stowkeep: a parameter of the action is missing: ";
inline constexpr std::string_view kUnknownError = "Stowkeep: an unknown error occurred";
// The wording .NET uses for a failed cast. It is raised when the object variable holds an object
// that is not of the action's type.
inline constexpr std::string_view kWrongObjectType = "Specified cast is not valid.";
// Covers an object of another type as well as a holder whose spreadsheet pointer is null.
inline constexpr std::string_view kNoSpreadsheet = "Stowkeep: the object variable holds no spreadsheet";
inline constexpr std::string_view kNoTexture2D = "Stowkeep: the texture is not a two-dimensional texture";

}  // namespace ludomat::savekit::texts
