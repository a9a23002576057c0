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

// --- conversion and string actions ----------------------------------------------------------
// ConvertBoolToString: the default false and true texts.
inline constexpr std::string_view kBoolFalseText = "False";
inline constexpr std::string_view kBoolTrueText = "True";
// ConvertSecondsToString: the default format (hours, minutes, seconds, hundredths) and the
// format of the milliseconds part from which the two-digit fraction is cut.
inline constexpr std::string_view kSecondsDefaultFormat = "{1:D2}:{2:D2}:{3:D2}.{10}";
inline constexpr std::string_view kMillisecondsFormat = "D3";
// Errors of texts the actions cannot work on; the offending value follows where there is one.
inline constexpr std::string_view kSecondsNotATime = "The seconds cannot be shown as a time: ";
inline constexpr std::string_view kTextNotAnInt = "The text is not a whole number that fits an int: ";
inline constexpr std::string_view kSubstringOutside = "The part asked for lies outside the text: ";
inline constexpr std::string_view kReplaceNothing = "There is no text to replace: the search text is empty.";
inline constexpr std::string_view kBuildNoParts = "There are no parts to build a text from.";
inline constexpr std::string_view kSplitNotStored = "The pieces of the text do not fit the array: ";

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

// --- array-variable actions -----------------------------------------------------------------
// ArrayResize with a negative size; the size follows.
inline constexpr std::string_view kArrayNegativeSize = "The array cannot have a negative size: ";
// ArraySort on items without an order of their own; the item kind follows.
inline constexpr std::string_view kArrayCannotSort = "The array's items cannot be sorted: ";
// FsmArraySetObsolete: no machine of that name, no text variable of that name.
inline constexpr std::string_view kArraySetNoMachine = "Could not find a machine: ";
inline constexpr std::string_view kArraySetNoVariable = "Could not find a text variable: ";

// --- debug actions --------------------------------------------------------------------------
// Between a variable's name and its value in the value-logging actions' entries (a variable
// that is not given logs the kit's none text, texts::kNoneText).
inline constexpr std::string_view kDebugValueSeparator = ": ";

// --- script-control actions -----------------------------------------------------------------
// CallMethod / CallStaticMethod: the engine-log error of a failed lookup: the behaviour is
// no object; the class or method name follows the other two and is closed by the last.
inline constexpr std::string_view kInvalidBehaviour = "Invalid Behaviour: the behaviour is not set or is no object.";
inline constexpr std::string_view kInvalidClass = "Invalid Class: ";
inline constexpr std::string_view kInvalidMethod = "Invalid Method: ";
inline constexpr std::string_view kInvalidNameEnd = " (no public member of that name takes these parameter types).";
// CallMethod / CallStaticMethod: the engine-log error of a call that failed; the method
// name and the reason follow.
inline constexpr std::string_view kMethodCallFailed = "The method call failed: ";
// AddScript: the machine-log error of a script that was not added; the script name follows.
inline constexpr std::string_view kAddScriptFailed = "Can't add script: ";
// EnableBehaviour / InvokeMethod / StartCoroutine: the machine-log warning of a target
// without the behaviour: the first text, the target's name, the second text, the behaviour.
inline constexpr std::string_view kBehaviourMissing = "Missing behaviour on ";
inline constexpr std::string_view kBehaviourMissingType = ": ";

// The parameter-kind texts of a function call (FunctionCallParams::ParameterType): which
// of its typed parameters is the argument. The none kind's text is the kit's none text.
inline constexpr std::string_view kCallKindNone = "None";
inline constexpr std::string_view kCallKindBool = "bool";
inline constexpr std::string_view kCallKindInt = "int";
inline constexpr std::string_view kCallKindFloat = "float";
inline constexpr std::string_view kCallKindString = "string";
inline constexpr std::string_view kCallKindVector2 = "Vector2";
inline constexpr std::string_view kCallKindVector3 = "Vector3";
inline constexpr std::string_view kCallKindRect = "Rect";
inline constexpr std::string_view kCallKindGameObject = "GameObject";
inline constexpr std::string_view kCallKindMaterial = "Material";
inline constexpr std::string_view kCallKindTexture = "Texture";
inline constexpr std::string_view kCallKindColor = "Color";
inline constexpr std::string_view kCallKindQuaternion = "Quaternion";
inline constexpr std::string_view kCallKindObject = "Object";
inline constexpr std::string_view kCallKindEnum = "Enum";
inline constexpr std::string_view kCallKindArray = "Array";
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

// --- immediate-mode GUI and GUI-layout actions ----------------------------------------------
// Style names of the engine skin's standard styles used as defaults.
inline constexpr std::string_view kButtonStyle = "Button";
inline constexpr std::string_view kToggleStyle = "Toggle";
inline constexpr std::string_view kTextFieldStyle = "TextField";
inline constexpr std::string_view kHorizontalSliderStyle = "horizontalslider";
inline constexpr std::string_view kHorizontalSliderThumbStyle = "horizontalsliderthumb";
inline constexpr std::string_view kVerticalSliderStyle = "verticalslider";
inline constexpr std::string_view kVerticalSliderThumbStyle = "verticalsliderthumb";
// The password fields' default mask.
inline constexpr std::string_view kPasswordMask = "*";
// GUILayoutToolbar's configuration check (machine log): arrays that disagree with the
// number of buttons.
inline constexpr std::string_view kToolbarImagesCount = "Images count does not match number of buttons. ";
inline constexpr std::string_view kToolbarTextsCount = "Texts count does not match number of buttons. ";
inline constexpr std::string_view kToolbarTooltipsCount = "Tooltips count does not match number of buttons. ";

// --- input actions ----------------------------------------------------------------------
// Default axis names of AxisEvent and GetAxisVector, and the default button name.
inline constexpr std::string_view kHorizontalAxis = "Horizontal";
inline constexpr std::string_view kVerticalAxis = "Vertical";
inline constexpr std::string_view kDefaultButton = "Fire1";
// The mouse axes that mouse look reads.
inline constexpr std::string_view kMouseXAxis = "Mouse X";
inline constexpr std::string_view kMouseYAxis = "Mouse Y";
// (TouchObjectEvent without a main camera logs kNoMainCamera, below.)

// --- animator proxies -----------------------------------------------------------------------
// LudomatAnimatorProxy's debug lines (engine log): a name registered with its hash, a
// transition or state change seen, one that names no machine state (with the hash).
inline constexpr std::string_view kAnimatorProxyRegistered = "Animator proxy registered a state: ";
inline constexpr std::string_view kAnimatorProxyTransition = "Animator proxy: the transition changed";
inline constexpr std::string_view kAnimatorProxyNoTransitionState = "Animator proxy: no machine state for transition hash ";
inline constexpr std::string_view kAnimatorProxyState = "Animator proxy: the state changed";
inline constexpr std::string_view kAnimatorProxyNoState = "Animator proxy: no machine state for state hash ";
// The two float parameters of the follower's animation controller that AnimatorFollow sets.
inline constexpr std::string_view kAnimatorFollowSpeed = "Speed";
inline constexpr std::string_view kAnimatorFollowDirection = "Direction";
// --- colour, material, UI and sprite actions ------------------------------------------------
// The standard shader's main texture and main colour property names: the defaults of the
// texture and colour parameters.
inline constexpr std::string_view kDefaultTextureName = "_MainTex";
inline constexpr std::string_view kDefaultColorName = "_Color";
// A material write or SetRandomMaterial on a renderer without a first material (machine log).
inline constexpr std::string_view kMissingMaterial = "The renderer has no material.";
// SwapSingleSprite on a target without a SpriteRenderer (machine log).
inline constexpr std::string_view kNoSpriteRenderer = "The target has no SpriteRenderer.";

// --- legacy animation actions ---------------------------------------------------------------
// An animation name the Animation component has no state for; the name follows.
inline constexpr std::string_view kMissingAnimation = "Missing animation: ";
// PlayAnimation and PlayRandomAnimation without an animation name.
inline constexpr std::string_view kNoAnimationName = "No animation name given.";
// Blend on an object without an Animation component; the object's name follows.
inline constexpr std::string_view kBlendNoAnimation = "No Animation component on: ";
// CapturePoseAsAnimationClip: between the names of a path's transforms.
inline constexpr std::string_view kPosePathSeparator = "/";

// --- audio actions --------------------------------------------------------------------------
// PlaySound without an audio clip.
inline constexpr std::string_view kPlaySoundNoClip = "No audio clip to play.";

// --- camera and effect actions ---------------------------------------------------------------
// The engine tag of the main camera.
inline constexpr std::string_view kMainCameraTag = "MainCamera";
// CutToCamera without a camera (machine log).
inline constexpr std::string_view kCutToCameraMissing = "No camera to cut to.";
// The point conversions without a main camera (machine log).
inline constexpr std::string_view kNoMainCamera = "No main camera.";

}  // namespace ludomat::texts
