#pragma once
// Fixed texts of the machine core: default machine and state names, label separators,
// the auto-name placeholder, the coroutine runner's name, the lead-ins of the errors and
// warnings that machines, states and the execution stack write, the texts of the machine
// log and the clock's time format. Scene data and logs refer to them, so they never
// change once chosen.

namespace ludomat::texts {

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

}  // namespace ludomat::texts
