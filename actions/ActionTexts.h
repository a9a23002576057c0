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

// --- scene and level actions ----------------------------------------------------------------
// A scene looked up by game object, with no object to look at (engine log).
inline constexpr std::string_view kSceneNoGameObject = "The scene's game object is missing.";
// MergeScenes with the same scene as source and destination (machine log).
inline constexpr std::string_view kMergeScenesSameScene = "Source and destination are the same scene: nothing merged.";
// MoveGameObjectToScene with an object that has a parent (machine log).
inline constexpr std::string_view kMoveGameObjectNotRoot = "Only root game objects can move to another scene.";
// LoadLevel: engine-log lead-ins (the level name follows), one per kind of load, and the
// machine-log entry of a synchronous load.
inline constexpr std::string_view kLoadLevel = "Loading level: ";
inline constexpr std::string_view kLoadLevelAdditive = "Loading level additively: ";
inline constexpr std::string_view kLoadLevelAsync = "Loading level asynchronously: ";
inline constexpr std::string_view kLoadLevelAsyncAdditive = "Loading level additively and asynchronously: ";
inline constexpr std::string_view kLoadLevelRequested = "Level load requested.";

// --- application, time, preference, screenshot and mesh actions -----------------------------
// TakeScreenshot: the text replaced in the folder, the path separator that replaces it and
// ends the folder, the file extension, the engine-log lead-in of the path (debug log).
inline constexpr std::string_view kScreenshotFolderReplaced = "\\";
inline constexpr std::string_view kPathSeparator = "/";
inline constexpr std::string_view kScreenshotExtension = ".png";
inline constexpr std::string_view kScreenshotLogPrefix = "Saving screenshot: ";
// TakeScreenshot refusals (engine log): a file name that leaves the folder, and every
// number up to the bound taken.
inline constexpr std::string_view kScreenshotNameRefused = "Screenshot refused: the file name leaves the folder: ";
inline constexpr std::string_view kScreenshotNumbersUsed = "Screenshot refused: no free number for: ";
// GetSystemDateTime: the default format text.
inline constexpr std::string_view kDefaultDateTimeFormat = "MM/dd/yyyy HH:mm";
// The mesh actions: the target has no MeshFilter (machine log).
inline constexpr std::string_view kNoMeshFilter = "The target has no MeshFilter.";

}  // namespace ludomat::texts
