#pragma once
// Fixed texts of the state-machine core: names of the built-in events, the resource name
// of the globals asset, the texts of variables, default machine and state names, label
// separators, the auto-name placeholder, the lead-ins of warnings and errors, the texts of
// the machine log, the clock's time format and the parameter records' debug texts. Scene
// data and logs refer to them, so they never change once chosen.

namespace ludomat::texts {

// --- built-in events, in registry order -------------------------------------------------
inline constexpr const char* kFinished = "FINISHED";
inline constexpr const char* kBecameInvisible = "BECAME INVISIBLE";
inline constexpr const char* kBecameVisible = "BECAME VISIBLE";
inline constexpr const char* kLevelLoaded = "LEVEL LOADED";
inline constexpr const char* kMouseDown = "MOUSE DOWN";
inline constexpr const char* kMouseDrag = "MOUSE DRAG";
inline constexpr const char* kMouseEnter = "MOUSE ENTER";
inline constexpr const char* kMouseExit = "MOUSE EXIT";
inline constexpr const char* kMouseOver = "MOUSE OVER";
inline constexpr const char* kMouseUp = "MOUSE UP";
inline constexpr const char* kMouseUpAsButton = "MOUSE UP AS BUTTON";
inline constexpr const char* kCollisionEnter = "COLLISION ENTER";
inline constexpr const char* kCollisionExit = "COLLISION EXIT";
inline constexpr const char* kCollisionStay = "COLLISION STAY";
inline constexpr const char* kControllerColliderHit = "CONTROLLER COLLIDER HIT";
inline constexpr const char* kTriggerEnter = "TRIGGER ENTER";
inline constexpr const char* kTriggerExit = "TRIGGER EXIT";
inline constexpr const char* kTriggerStay = "TRIGGER STAY";
inline constexpr const char* kCollisionEnter2D = "COLLISION ENTER 2D";
inline constexpr const char* kCollisionExit2D = "COLLISION EXIT 2D";
inline constexpr const char* kCollisionStay2D = "COLLISION STAY 2D";
inline constexpr const char* kTriggerEnter2D = "TRIGGER ENTER 2D";
inline constexpr const char* kTriggerExit2D = "TRIGGER EXIT 2D";
inline constexpr const char* kTriggerStay2D = "TRIGGER STAY 2D";
inline constexpr const char* kPlayerConnected = "PLAYER CONNECTED";
inline constexpr const char* kServerInitialized = "SERVER INITIALIZED";
inline constexpr const char* kConnectedToServer = "CONNECTED TO SERVER";
inline constexpr const char* kPlayerDisconnected = "PLAYER DISCONNECTED";
inline constexpr const char* kDisconnectedFromServer = "DISCONNECTED FROM SERVER";
inline constexpr const char* kFailedToConnect = "FAILED TO CONNECT";
inline constexpr const char* kFailedToConnectToMasterServer = "FAILED TO CONNECT TO MASTER SERVER";
inline constexpr const char* kMasterServerEvent = "MASTER SERVER EVENT";
inline constexpr const char* kNetworkInstantiate = "NETWORK INSTANTIATE";
inline constexpr const char* kApplicationFocus = "APPLICATION FOCUS";
inline constexpr const char* kApplicationPause = "APPLICATION PAUSE";
inline constexpr const char* kApplicationQuit = "APPLICATION QUIT";
inline constexpr const char* kParticleCollision = "PARTICLE COLLISION";
inline constexpr const char* kJointBreak = "JOINT BREAK";
inline constexpr const char* kJointBreak2D = "JOINT BREAK 2D";

// Menu categories of the built-in events; an event's path is its category followed by
// the separator.
inline constexpr const char* kSystemEventsCategory = "System Events";
inline constexpr const char* kNetworkEventsCategory = "Network Events";
inline constexpr const char* kEventPathSeparator = "/";

// Engine-log errors of the event registry; the event's name follows the lead-in.
inline constexpr const char* kUnregisteredSystemEvent = "Built-in event was not registered: ";
inline constexpr const char* kRemovingSystemEvent = "Removing a built-in event from the event list: ";

// --- globals asset ----------------------------------------------------------------------
// Resource name of the global variables and events asset (Resources/LudomatGlobals.json).
inline constexpr const char* kGlobalsResourceName = "LudomatGlobals";

// --- variables --------------------------------------------------------------------------
// Text form of a variable without a name, and of a game-object or object variable that
// holds nothing.
inline constexpr const char* kNoneText = "None";
// Error of a variable class that does not report its kind; the class's full name follows.
inline constexpr const char* kVariableTypeNotImplemented = "VariableType not implemented: ";
inline constexpr const char* kNotImplemented = "The method or operation is not implemented.";
// Lead-in of the warning of a typed lookup that found no variable; the name follows.
inline constexpr const char* kVariableNotFound = "Could not find variable: ";

// Text form of an array variable: items joined by the separator, a none item, no items.
inline constexpr const char* kArrayItemSeparator = ", ";
inline constexpr const char* kArrayNoneItem = "null";
inline constexpr const char* kArrayEmpty = "Empty";
// Engine-log error of an array whose items would be arrays.
inline constexpr const char* kArrayOfArrays = "Arrays of arrays are not supported.";
// Engine-log error of an array with an element kind outside the known kinds; the code follows.
inline constexpr const char* kUnknownElementType = "Unknown array element type: ";
// Lead-in of the error of items an array could not store; indexes and classes follow.
inline constexpr const char* kArrayItemsNotSaved = "Array items could not be saved: ";

// Placeholder enumeration for enum variables and enum arrays without a valid type.
inline constexpr const char* kPlaceholderEnumNamespace = "Ludomat";
inline constexpr const char* kPlaceholderEnumName = "EnumPlaceholder";
inline constexpr const char* kPlaceholderEnumMember = "None";

// ===== the machine core: machines, states, the execution stack, the log and the clock =====
// --- machines ---------------------------------------------------------------------------
inline constexpr const char* kDefaultFsmName = "FSM";
inline constexpr const char* kDefaultStateName = "State 1";
// Between a machine's game-object name and its name, and between a machine label and a
// state name.
inline constexpr const char* kFullNameSeparator = " : ";
// GetOwnerName, GetOwnerNameSafe and GetFullLabel without an owner or a machine.
inline constexpr const char* kNoOwnerName = "[no owner]";
inline constexpr const char* kNoOwnerNameSafe = "[no owner object]";
inline constexpr const char* kNoFsmLabel = "[no machine]";
// Loop guard: lead-in, the limit, tail.
inline constexpr const char* kLoopGuardLeadIn = "Loop guard: a state was entered more than ";
inline constexpr const char* kLoopGuardTail = " times in one switch pass; the host was disabled.";
inline constexpr const char* kLoopGuardNestingLeadIn = "Loop guard: machines switched each other at once more than ";
inline constexpr const char* kLoopGuardNestingTail = " passes deep; the host was disabled.";
// Execution stack imbalance after a machine step; the difference follows.
inline constexpr const char* kStackDepthError = "Execution stack out of balance after a machine step by ";
// Data-update notice: lead-in, the machine's label, tail.
inline constexpr const char* kDataUpdateLeadIn = "Machine data updated to the current version: ";
inline constexpr const char* kDataUpdateTail = " (save the scene to keep it).";
// Where the data-update hook is looked up; nothing in the running game provides it.
inline constexpr const char* kDataUpdateHookType = "Ludomat.Editor.FsmDataUpdate";
inline constexpr const char* kDataUpdateHookMethod = "OnDataUpdated";

// --- states -----------------------------------------------------------------------------
// Engine errors and warnings naming a state; the state's name follows.
inline constexpr const char* kStateWithoutFsm = "State has no machine: ";
inline constexpr const char* kStateSetNoFsm = "State given no machine: ";
inline constexpr const char* kStateNotInFsm = "State is not one of its machine's states: ";
// GetFullStateName of no state.
inline constexpr const char* kNoStateName = "[no state]";

// --- actions ----------------------------------------------------------------------------
// Name of the host component's coroutine runner, through which actions start routines.
inline constexpr const char* kCoroutineRunnerName = "DoCoroutine";
// Display name stored for an action that names itself (its AutoName hook).
inline constexpr const char* kAutoNamePlaceholder = "~AutoName";

// --- engine messages ------------------------------------------------------------------
// Icon file drawn at a machine's object when the host draws gizmos.
inline constexpr const char* kFsmGizmoIcon = "LudomatFSM Icon.png";

// --- event data -------------------------------------------------------------------------
inline constexpr const char* kSentByFsm = "Sent by machine: ";
inline constexpr const char* kSentByState = "Sent by state: ";
inline constexpr const char* kSentByAction = "Sent by action: ";

// --- execution stack and clock ----------------------------------------------------------
// Executing state name when no machine is executing.
inline constexpr const char* kNoExecutingState = "[none]";
inline constexpr const char* kDescribeFsm = "Executing machine: ";
inline constexpr const char* kDescribeState = ", state: ";
inline constexpr const char* kClockFrame = "Kit clock frame: ";
inline constexpr const char* kClockBase = "Kit clock base: ";
inline constexpr const char* kClockTime = "Kit clock time: ";
// FormatTime: hours, minutes, seconds and hundredths of a time of day ("00:01:30.50").
inline constexpr const char* kTimeFormat = "HH:mm:ss.ff";

// --- machine log ------------------------------------------------------------------------
// Between the action's class name and the message of an entry; between the machine label,
// the executing state and the message in the engine log.
inline constexpr const char* kLogActionSeparator = ": ";
inline constexpr const char* kLogStateSeparator = " : ";
inline constexpr const char* kLogTextSeparator = " : ";
// Between the time and the text of TextWithTimecode.
inline constexpr const char* kLogTimecodeSeparator = " ";
inline constexpr const char* kLogEvent = "EVENT: ";
inline constexpr const char* kLogEnterState = "ENTER: ";
inline constexpr const char* kLogBreakAt = "BREAK: ";
inline constexpr const char* kLogSendEvent = "SEND EVENT: ";
inline constexpr const char* kLogStart = "START";
inline constexpr const char* kLogStop = "STOP";
// Exit entries: "EXIT: <state> [<seconds>s]".
inline constexpr const char* kLogExitState = "EXIT: ";
inline constexpr const char* kLogExitTimeOpen = " [";
inline constexpr const char* kLogExitTimeClose = "s]";
// The engine message of a debugger break: lead-in, then the formatted break text.
inline constexpr const char* kLogBreakLeadIn = "Breakpoint: ";
inline constexpr const char* kLogBreakText = "Break";
// FsmLogEntry.DebugLog: lead-in, the sending state's label, separator, the action.
inline constexpr const char* kLogEntryDebugLeadIn = "Sent by: ";
inline constexpr const char* kLogEntryDebugSeparator = " : ";
inline constexpr const char* kLogEntryNoAction = "[no action]";

// --- labels -----------------------------------------------------------------------------
inline constexpr const char* kLabelSeparator = " : ";
inline constexpr const char* kLabelNoFsm = "[no machine]";
inline constexpr const char* kLabelNoOwner = "[no owner]";
inline constexpr const char* kLabelTemplate = "Template: ";
inline constexpr const char* kLabelNoState = "[no state]";
inline constexpr const char* kLabelStateWithoutFsm = "[state without machine]";
inline constexpr const char* kLabelNoAction = "[no action]";
inline constexpr const char* kLabelNoType = "[no type]";

// --- action issue reports ---------------------------------------------------------------
// The record's text of the error entry point that takes no parameter name.
inline constexpr const char* kIssueNoParameter = "Action parameter error";

// --- debugging aids ---------------------------------------------------------------------
inline constexpr const char* kDebugSeparator = " : ";
inline constexpr const char* kAssertFailed = "Assertion failed";

// ===== the action parameter records =====
// DebugString of an any-kind holder: the variable name, this separator, the value's text.
inline constexpr const char* kHolderDebugSeparator = " = ";
// The two engine-log lines of FsmVariable::DebugLog; the kind's name and the flag follow.
inline constexpr const char* kHolderDebugLogType = "Type: ";
inline constexpr const char* kHolderDebugLogUseVariable = "UseVariable: ";
// Engine-log error of SetValue on a holder of unknown kind; the value's run-time type (or
// the none text below) follows.
inline constexpr const char* kHolderUnknownKind = "Cannot set the value of a variable of unknown type: ";
inline constexpr const char* kHolderNoneValue = "null";
// Message of the argument error of a kind code outside -1..14; the code follows.
inline constexpr const char* kKindOutOfRange =
    "Specified argument was out of the range of valid values.\nParameter name: ";

}  // namespace ludomat::texts
