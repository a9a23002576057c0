#pragma once
// Fixed texts of the state-machine core: names of the built-in events, the resource name
// of the globals asset, the texts of variables and the lead-ins of warnings and errors.
// Scene data and logs refer to them, so they never change once chosen.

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

}  // namespace ludomat::texts
