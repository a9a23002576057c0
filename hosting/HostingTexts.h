#pragma once
// Fixed texts of the kit's loading and hosting code. Type names and module names go into
// stored data and type lookups: they never change.

#include <array>
#include <string_view>

namespace ludomat::texts {

// The kit's code module: its simple name and the full name the runtime prints.
inline constexpr std::string_view kKitModuleName = "Ludomat";
inline constexpr std::string_view kKitModuleFullName = "Ludomat, Version=1.6.0.0, Culture=neutral, PublicKeyToken=null";

// The global type lookup tries a stored name with each of these module suffixes before the
// name alone: the kit module, the engine module and the core module, which between them
// define every type the kit stores.
inline constexpr std::array<std::string_view, 3> kTypeLookupSuffixes = {", Ludomat", ", UnityEngine", ", mscorlib"};
// Put between a name and a module name when the lookup tries every loaded module.
inline constexpr std::string_view kTypeLookupModuleSeparator = ", ";
// A bare class name is searched for in these namespaces, in every loaded module: actions,
// kit classes, engine classes.
inline constexpr std::array<std::string_view, 3> kTypeLookupNamespaces = {"Ludomat.Actions", "Ludomat", "UnityEngine"};

// Namespaces of the kit's own types.
inline constexpr std::string_view kKitNamespace = "Ludomat";
inline constexpr std::string_view kActionsNamespace = "Ludomat.Actions";

// Argument errors of the reflection helpers.
inline constexpr std::string_view kMemberKindError = "The member must be a field, a property or an event.";
inline constexpr std::string_view kIndexedPropertyError = "An indexed property cannot be read without index arguments.";
inline constexpr std::string_view kMemberParameterName = "member";

// Text forms of ActionTargetAttribute when it names no type or no fields.
inline constexpr std::string_view kNoTargetType = "(any object)";
inline constexpr std::string_view kNoTargetFields = "(no fields)";

// --- action store ------------------------------------------------------------------------
// Registered name of the action-parameter store.
inline constexpr std::string_view kActionDataTypeName = "ActionData";
// Put after each field's type name in the text a class's layout hash is computed from.
// Stored hashes depend on it: it never changes.
inline constexpr std::string_view kLayoutHashSeparator = ";";
// A checked read of stored byte data that does not fit the bytes.
inline constexpr std::string_view kByteRangeError = "The position or size is outside the stored byte data.";
// A kind number outside -1..14 given to the byte converter's kind utilities.
inline constexpr std::string_view kVariableKindError = "The variable kind is not one of the known kinds.";
// Logged by the writer for a field whose type the store cannot hold, before the type's name.
inline constexpr std::string_view kUnhandledFieldType = "Action parameter type is not stored: ";
// A checked access to a store list that is absent or too short.
inline constexpr std::string_view kStoreListError = "The stored position is outside its list: ";

}  // namespace ludomat::texts
