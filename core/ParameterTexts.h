#pragma once
// Fixed texts of the action parameter records: the any-kind holder's debug texts and the
// error of a value given to a holder of unknown kind.

namespace ludomat::texts {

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
