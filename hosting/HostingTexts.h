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

// --- forwarding components -----------------------------------------------------------
// Engine-log lines outside the editor: adding a machine's forwarding components (the
// machine's label follows) and adding one hidden component (its type's name follows).
inline constexpr std::string_view kAddingEventHandlers = "Adding event handler components: ";
inline constexpr std::string_view kAddingHiddenComponent = "Adding hidden component: ";

}  // namespace ludomat::texts

// --- on-screen GUI and preferences ---------------------------------------------------------
namespace ludomat::texts {

// Name of the game object LudomatGUI.Instance creates when the scene has no GUI component.
inline constexpr std::string_view kGuiObjectName = "LudomatGUI";
// Warning of a second on-screen GUI component waking while another is the instance.
inline constexpr std::string_view kSecondGuiWarning =
    "There is more than one LudomatGUI in the scene: machines get their GUI hooks once per component.";
// State label of a machine that has no active state.
inline constexpr std::string_view kNoActiveStateLabel = "[NO STATE]";

// Resource name of the kit preferences asset (LudomatPrefs.json among the resources).
inline constexpr std::string_view kPrefsResourceName = "LudomatPrefs";
// Display names of the eight default state colours, by colour index.
inline constexpr std::array<std::string_view, 8> kDefaultColorNames = {
    "Default", "Blue", "Cyan", "Green", "Yellow", "Orange", "Red", "Purple"};

// NextNumberedName: a name without a trailing number gets this suffix; a numbered one is
// its base, the separator and the next number.
inline constexpr std::string_view kNumberedNameSuffix = " 1";
inline constexpr std::string_view kNumberedNameSeparator = "";

// A flood fill whose start pixel or texture size is outside what it can fill.
inline constexpr std::string_view kFloodFillStartError = "Flood fill start pixel is outside the texture.";
inline constexpr std::string_view kFloodFillSizeError = "Flood fill needs a texture of at most 65536 x 65536 pixels.";

}  // namespace ludomat::texts

// --- templates -----------------------------------------------------------------------------
namespace ludomat::texts {

// A template control asked to make a machine without a (live) template.
inline constexpr std::string_view kControlWithoutTemplate = "The template control has no template.";
// A template that holds no machine; the template's name follows.
inline constexpr std::string_view kTemplateWithoutMachine = "The template has no machine: ";
// Engine error of a host component whose template holds no machine (the template's name
// follows): the component runs its own machine instead.
inline constexpr std::string_view kHostTemplateWithoutMachine = "Template without machine, running the own machine: ";

}  // namespace ludomat::texts

// --- action helpers ------------------------------------------------------------------------
namespace ludomat::texts {

// Engine-log warning of a machine name that no host component on the object has (the
// name follows); the object's first host component is used instead.
inline constexpr std::string_view kFsmNameNotFound = "No machine of that name on the object, using its first machine: ";
// A required argument of the action helpers that is none.
inline constexpr std::string_view kRequiredArgumentNone = "Object reference not set to an instance of an object.";
// Setup checks of the actions.
inline constexpr std::string_view kRayDistanceError = "The ray distance must be greater than 0.";
inline constexpr std::string_view kEventCheckWithoutState = "There is no state to look for the event in.";
// The event's name follows.
inline constexpr std::string_view kEventNotUsed = "No transition of the state or global transition uses the event: ";
inline constexpr std::string_view kOwnerPhysicsSetupError = "The owner has no Collider or Rigidbody.";
inline constexpr std::string_view kGameObjectPhysicsSetupError = "The game object has no Collider or Rigidbody.";
inline constexpr std::string_view kPhysics2dSetupError = "The game object has no Collider2D or Rigidbody2D.";
// Short labels of action parameters.
inline constexpr std::string_view kLabelNoParameter = "[null]";
inline constexpr std::string_view kLabelNoneParameter = "[none]";
inline constexpr std::string_view kLabelNullValue = "null";
inline constexpr std::string_view kLabelQuote = "\"";
inline constexpr std::string_view kLabelArray = "[array]";
inline constexpr std::string_view kLabelOwner = "Owner";
inline constexpr std::string_view kLabelNoOwnerRef = "[null]";

}  // namespace ludomat::texts
