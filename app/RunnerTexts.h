#pragma once
// The runner's fixed texts: the words of its trace, log, watch and send lines.

namespace ludomat::app::texts {

// Trace lines.
inline constexpr const char* kTraceStart = "(start)";
inline constexpr const char* kTraceStop = "(stop)";
inline constexpr const char* kTraceEnabled = "enabled";
inline constexpr const char* kTraceDisabled = "disabled";
inline constexpr const char* kTraceDirectSwitch = "direct switch";
inline constexpr const char* kNoState = "(none)";

// Log lines: lead-ins of the kinds whose texts do not name them, in the style of the
// log's own lead-ins.
inline constexpr const char* kLogInfoLeadIn = "INFO: ";
inline constexpr const char* kLogWarningLeadIn = "WARNING: ";
inline constexpr const char* kLogErrorLeadIn = "ERROR: ";
inline constexpr const char* kLogTransitionLeadIn = "TRANSITION: ";
inline constexpr const char* kSentBy = "sent by ";
inline constexpr const char* kSentFromOutside = "outside code";
inline constexpr const char* kScheduledBy = ", delayed by ";
// An event that fired no transition of the active state.
inline constexpr const char* kNoTransition = "no transition";
inline constexpr const char* kClaimedByAction = "no transition: an action claimed it";

// Engine-log lines held back while their state visit lasts: "(repeated N times)".
inline constexpr const char* kRepeated = "repeated";
inline constexpr const char* kTime = "time";
inline constexpr const char* kTimes = "times";

// Watch lines: the owner shown for a global variable.
inline constexpr const char* kGlobalsOwner = "(globals)";

}  // namespace ludomat::app::texts
