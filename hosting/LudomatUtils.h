#pragma once
// LudomatUtils: the kit's utility class, static operations with no state of their own that
// add-on components (collections, XML, JSON, the save kit), the kit's helper types and
// actions share.
//
// Events and machines: making a global event, sending a named event to the machines on a
// game object, testing whether a target would react to an event name (some transition
// uses it), finding a host component by machine name. Lists: forward and backward
// searches of boxed values within a checked range. Paths of transforms.
//
// Values: conversions between the any-kind holder (FsmVariable), a machine's typed
// variables, boxed values and text, including the tagged text codec, the storage format of
// the add-ons:
//
//   value        tagged text                 value        tagged text
//   text         string(abc)                 Vector4      vector4(1|2|3|4)
//   bool         bool(1) / bool(0)           Quaternion   quaternion(0|0|0|1)
//   int          int(-5)                     Rect         rect(x|y|width|height)
//   float        float(2.5)                  Color        color(r|g|b|a)
//   Vector2      vector2(1|2)                Texture2D    texture(<PNG in base64>)
//   Vector3      vector3(1|2|3)              GameObject   gameObject(<name>)
//
// Numbers use the runtime's default texts (floats in general format with 7 digits).
//
// Failures the callers handle are raised as the runtime's exceptions: a bad search range
// (ParamArgumentException naming "startIndex" or "count", an ArgumentOutOfRange failure),
// text that is no number or no base64 (FormatException), a number out of range
// (OverflowException), a value of the wrong type (InvalidCastException). Nothing is
// changed before one is raised. Refused or unsupported writes and unreadable texts are
// reported in the engine log.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/VariableType.h"
#include "engine/runtime/Box.h"
#include "engine/scene/Ref.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::rt {
class Array;
class Type;
}  // namespace engine::rt

namespace ludomat {

class Fsm;
class FsmEvent;
class FsmEventData;
class FsmEventTarget;
class FsmVariable;
class FsmVariableSet;
class LudomatFSM;
class NamedVariable;

class LudomatUtils {
 public:
  LudomatUtils() = delete;

  // Two sets of rules for the value operations that take one: Kit is what the kit's own
  // actions and helper types rely on (the default forms below); Converting is what the
  // collection, XML and JSON add-ons rely on:
  //   ApplyValueToFsmVar  converts the value to the target's kind (numbers, texts, vectors,
  //                       colours, engine objects) instead of refusing it, and a holder that
  //                       names no machine variable takes the value itself;
  //   GetFloatFromObject  measures a text by its length (UTF-16 units) instead of reading it
  //                       as a number, and takes any convertible value for Float and Int;
  //   IndexOf             checks the range first, so any search of an empty list fails.
  enum class ValueRules { Kit, Converting };

  // ---- global events ------------------------------------------------------------------
  // Nothing when the name is already on the global event-name list (none is returned);
  // otherwise a new event of that name, marked global and appended to the registry (also
  // when the registry held a non-global event of that name, which lookups keep finding).
  static std::shared_ptr<FsmEvent> GetGlobalEvent(std::string_view eventName);
  // The registry's event of that name (created when missing); an event that is global is
  // put back on the global name list. `existed` tells whether the registry holds the name
  // (after the lookup, always true).
  static std::shared_ptr<FsmEvent> CreateGlobalEvent(std::string_view eventName);
  static std::shared_ptr<FsmEvent> CreateGlobalEvent(std::string_view eventName, bool& existed);

  // ---- sending --------------------------------------------------------------------------
  // The event of that name from the sender's machine to every machine on the game object
  // (and its children when asked). Given event data becomes the current event data first,
  // also when nothing is sent; a missing sender sends nothing.
  static void SendEventToGameObject(const engine::Ref<LudomatFSM>& sender,
                                    const engine::Ref<engine::GameObject>& gameObject, std::string_view eventName,
                                    bool includeChildren = false,
                                    const FsmEventData* eventData = nullptr);
  static void SendEventToGameObject(const engine::Ref<LudomatFSM>& sender,
                                    const engine::Ref<engine::GameObject>& gameObject, std::string_view eventName,
                                    const FsmEventData* eventData) {
    SendEventToGameObject(sender, gameObject, eventName, false, eventData);
  }

  // ---- implements-event tests -----------------------------------------------------------
  // A machine implements a name when one of its global transitions or of its states'
  // transitions carries an event of that name.
  static bool DoesTargetImplementEvent(const FsmEventTarget& target, std::string_view eventName);
  static bool DoesFsmImplementEvent(const engine::Ref<LudomatFSM>& fsm, std::string_view eventName);
  static bool DoesGameObjectImplementEvent(const engine::Ref<engine::GameObject>& gameObject,
                                           std::string_view eventName);
  static bool DoesGameObjectFsmImplementEvent(const engine::Ref<engine::GameObject>& gameObject,
                                              std::string_view fsmName, std::string_view eventName);

  // The first host component on the object whose machine has exactly that name; none for
  // a missing object, an empty name or no match (no fallback, no warning).
  static engine::Ref<LudomatFSM> FindFsmByName(const engine::Ref<engine::GameObject>& gameObject,
                                               std::string_view fsmName);

  // ---- list searches --------------------------------------------------------------------
  // Elements match the item by the element's own equality (value types and texts by value
  // and type, objects by identity); a none item finds the first none element. An empty
  // list gives -1 before any range check.
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item);
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex);
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex, int count);
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item, ValueRules rules);
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex,
                     ValueRules rules);
  static int IndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex, int count,
                     ValueRules rules);
  static int LastIndexOf(std::span<const engine::rt::Box> list, const engine::rt::Box& item);
  static int LastIndexOfFrom(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex);
  static int LastIndexOfInRange(std::span<const engine::rt::Box> list, const engine::rt::Box& item, int startIndex,
                                int count);

  // ---- paths and arrays -----------------------------------------------------------------
  // "/Root/Parent/Child": the separator before every name, root first.
  static std::string GetFullPath(const engine::Transform& transform);
  static std::string GetFullPath(const engine::Component& component);
  // False for a missing array.
  static bool IntArrayContains(const std::vector<int>* array, int value);

  // ---- variables and boxed values -------------------------------------------------------
  // A holder that uses a variable reads the current value of the machine variable of its
  // name and kind (the machine's, else the global one).
  static void RefreshFsmVar(const Fsm* fsm, FsmVariable* holder);
  // The current value, boxed: of the machine variable the holder names, or the holder's
  // own. None for a missing machine or holder and for the Unknown kind.
  static engine::rt::Box GetValueFromFsmVar(const Fsm* fsm, const FsmVariable* holder);
  // An array holder's machine array takes the array itself as its values (an empty or
  // missing array empties it; other kinds take nothing from an empty one). A non-empty
  // array for another kind is refused: an engine-log error and false.
  static bool ApplyArrayToFsmVar(const Fsm* fsm, const FsmVariable* holder,
                                 const std::shared_ptr<engine::rt::Array>& values);
  // Writes the value into the machine variable that the holder's name and the value's
  // type choose (an int64 into the int or float variable by the holder's kind, a double
  // into the float variable, ...). None resets the variable of the holder's kind. A value
  // that does not fit the holder's kind is refused: an engine-log error and false; a type
  // no variable takes is a warning, nothing written, and true.
  static bool ApplyValueToFsmVar(const Fsm* fsm, const FsmVariable* holder, const engine::rt::Box& value);
  // With Converting rules: into the machine variable the holder names (its kind, its name;
  // the machine's, else the global one; whatever its use flag), or into the holder's own
  // value when it names no variable, converted to that kind. None writes the kind's default. False, and nothing
  // written, for a missing machine or holder, the Unknown kind and a value that does not
  // convert (a text that is no number, a number out of range, an object of another class).
  static bool ApplyValueToFsmVar(const Fsm* fsm, FsmVariable* holder, const engine::rt::Box& value,
                                 ValueRules rules);
  // The value converted to a kind's value type by the Converting rules; none when it does
  // not convert (the value none gives the kind's default).
  static std::optional<engine::rt::Box> ConvertToKind(const engine::rt::Box& value, VariableType kind);
  // One float for comparisons: numbers as they are, a text read as a number, a vector's
  // length (or squared length), a rectangle's area, the volume of a game object's renderer
  // bounds; 0 for other kinds and missing values.
  static float GetFloatFromObject(const engine::rt::Box& value, VariableType kind, bool useSquaredLength);
  // With Converting rules: Float and Int take any value the runtime's general conversion
  // takes (none is 0; a text is read as a number); String is the text's length; the
  // game-object, vector and rect kinds raise InvalidCastException for another kind of item.
  static float GetFloatFromObject(const engine::rt::Box& value, VariableType kind, bool useSquaredLength,
                                  ValueRules rules);

  // ---- texts ----------------------------------------------------------------------------
  // The display text of the holder's current value ("1|2|3" for a Vector3, "True").
  static std::string ParseFsmVarToString(const Fsm* fsm, const FsmVariable* holder);
  // The tagged text of a value (see the table above); the value must be present.
  static std::string ParseValueToString(const engine::rt::Box& value);
  // The value of a tagged text; none for a missing text and, after a warning, for a text
  // without a known tag.
  static engine::rt::Box ParseValueFromString(const std::optional<std::string>& text);
  // An untagged text read as the wanted type (text, bool, int, float, the vector types,
  // Rect, Quaternion, Color, GameObject); none for a missing text and, after a warning,
  // for another type.
  static engine::rt::Box ParseValueFromStringAsType(const std::optional<std::string>& text,
                                                    const engine::rt::Type* wantedType);
  // Kind Unknown reads tagged text; the number, bool, game-object, vector, colour, rect and
  // quaternion kinds read the untagged text as their type; every other kind (and any code
  // outside -1..14) gives the text itself.
  static engine::rt::Box ParseValueFromStringByType(const std::optional<std::string>& text, VariableType kind);

  // ---- shared helpers -------------------------------------------------------------------
  // The value type that a variable kind stands for here (Texture: Texture2D; Object: the
  // engine's base object; Array: System.Array; Enum: System.Enum); none for Unknown.
  static const engine::rt::Type* ValueTypeOfKind(VariableType kind);
  // The set's variable of that kind and name through its typed getter (this set, the
  // globals, else a new detached variable); none for Unknown or a missing set.
  static std::shared_ptr<NamedVariable> GetVariableOfKind(const FsmVariableSet* variables, VariableType kind,
                                                          std::string_view name);
  // The kind's registered name ("Float", "Vector3", "Unknown").
  static std::string KindName(VariableType kind);
};

}  // namespace ludomat
