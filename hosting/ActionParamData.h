#pragma once
// ActionParamData: a state's configured actions in stored form, the action-parameter
// store. Plain data: parallel lists that scene data fills and that persist with the scene.
//
// Per action a (index a of the six per-action lists): class name, display name (or the
// auto-name placeholder), enabled and open flags, the index of its first parameter and
// the layout hash of its class when it was stored. Its parameters run from FirstParam[a]
// up to FirstParam[a + 1] (for the last action, to the number of parameters).
//
// Per parameter p (index p of the four per-parameter lists): its kind code, field name
// (empty for an array element), position and byte count. The position is a byte offset
// into Bytes for values in byte form (plain values always; typed variables, texts and
// events when the machine's data version is 1) and otherwise an index into the list of
// its kind. An array parameter is followed by one parameter per element, a nested-object
// parameter by one per field of its class: a depth-first flattening.
//
// Lists that hold values of one kind are optional: absent (std::nullopt) until the writer
// first needs them, which is not the same as empty; scene data keeps the difference. The
// per-action and per-parameter lists and Bytes always exist. Entries of the typed lists
// may be missing (null). Reads by stored position go through At(), which raises
// ArgumentOutOfRangeException for a position outside the list or an absent list.
//
// The reading side (rebuild) and the writing side (SaveActions, in ActionDataWriter.cpp)
// keep the layout; the store itself checks nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"
#include "hosting/ParamDataType.h"

namespace engine {
class Object;
}
namespace engine::rt {
class FieldInfo;
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

class Fsm;
class FsmAnimationCurve;
class FsmArray;
class FsmBool;
class FsmColor;
class FsmEnum;
class FsmEventTarget;
class FsmFloat;
class FsmGameObject;
class FsmInt;
class FsmObject;
class FsmOwnerRef;
class FsmProperty;
class FsmQuaternion;
class FsmRect;
class FsmState;
class FsmStateAction;
class FsmString;
class FsmVariable;
class FsmVector2;
class FsmVector3;
class FunctionCallParams;
class GuiLayoutOptionParam;
class TemplateControl;

void RegisterActionDataTypes(engine::rt::TypeRegistry& registry);

// A list that may not exist.
template <class T>
using OptionalList = std::optional<std::vector<T>>;

class ActionParamData : public engine::rt::Object {
 public:
  template <class T>
  using Vars = OptionalList<std::shared_ptr<T>>;

  // --- registered fields, in this order -----------------------------------------------------
  // Per action.
  std::vector<std::string> TypeNames;
  std::vector<std::string> DisplayNames;
  std::vector<bool> EnabledFlags;
  std::vector<bool> OpenFlags;
  std::vector<std::int32_t> FirstParam;
  std::vector<std::int32_t> LayoutHashes;
  // Values by kind (the kind codes each list holds).
  OptionalList<engine::Ref<engine::Object>> EngineObjects;  // 5, 27
  Vars<FsmGameObject> GameObjectVars;                       // 19
  Vars<FsmOwnerRef> OwnerRefs;                              // 20
  Vars<FsmAnimationCurve> Curves;                           // 22
  Vars<FunctionCallParams> CallParams;                      // 21
  Vars<TemplateControl> TemplateControls;                   // 38
  Vars<FsmEventTarget> EventTargets;                        // 31
  Vars<FsmProperty> PropertyPaths;                          // 36
  Vars<GuiLayoutOptionParam> LayoutOptions;                 // 29
  Vars<FsmString> StringVars;                               // 18
  Vars<FsmObject> ObjectVars;                               // 24, 32, 33
  Vars<FsmVariable> AnyVars;                                // 39
  Vars<FsmArray> ArrayVars;                                 // 41
  Vars<FsmEnum> EnumVars;                                   // 42
  // Data version 2 only.
  Vars<FsmFloat> FloatVars;              // 15
  Vars<FsmInt> IntVars;                  // 16
  Vars<FsmBool> BoolVars;                // 17
  Vars<FsmVector2> Vector2Vars;          // 37
  Vars<FsmVector3> Vector3Vars;          // 28
  Vars<FsmColor> ColorVars;              // 25
  Vars<FsmRect> RectVars;                // 30
  Vars<FsmQuaternion> QuaternionVars;    // 35
  OptionalList<std::string> Texts;       // 3 (the text), 23 (the event's name)
  // Every byte-form value, back to back.
  std::vector<std::uint8_t> Bytes;
  // A copy of Bytes made when loading starts, which the readers read. Working state: not
  // copied and not persisted (registered as non-public).
  OptionalList<std::uint8_t> BytesCache;
  // Per array parameter (12): element count and the element type's full name.
  OptionalList<std::int32_t> ArrayLengths;
  OptionalList<std::string> ArrayElementTypes;
  // Per nested-object parameter (40): the number of its fields that follow, its class.
  OptionalList<std::int32_t> ClassFieldCounts;
  OptionalList<std::string> ClassTypeNames;
  // Per parameter.
  std::vector<ParamDataType> ParamCodes;
  std::vector<std::string> ParamNames;
  std::vector<std::int32_t> ParamPositions;
  std::vector<std::int32_t> ParamByteCounts;
  // Running parameter index while actions are stored or loaded. Working state (non-public).
  std::int32_t ParamCursor = 0;

  // --- process-wide state of the rebuild ------------------------------------------------
  // Raised during a rebuild when the store must be written again.
  static inline bool ResaveNeeded = false;

  // The always-present lists empty, every optional list absent, the cursor 0.
  ActionParamData() = default;
  // Copies go through Copy(), which leaves the working state behind.
  ActionParamData(const ActionParamData&) = delete;
  ActionParamData& operator=(const ActionParamData&) = delete;
  ~ActionParamData() override;

  // The number of stored actions.
  std::int32_t GetActionCount() const noexcept { return static_cast<std::int32_t>(TypeNames.size()); }
  // The number of stored parameters (the length of ParamPositions).
  std::int32_t GetParamCount() const noexcept { return static_cast<std::int32_t>(ParamPositions.size()); }
  // Empties every always-present list, makes every optional list absent (BytesCache
  // keeps its content) and sets the cursor to 0.
  void ClearActionData();
  // A deep copy: new lists, fresh copies of the variables and records by their copy
  // constructors (an FsmMaterial or FsmTexture in ObjectVars becomes a plain FsmObject of
  // the same type name, value and type), the same engine objects. Absent lists stay
  // absent. A missing entry is copied as its class's copy constructor copies no source (a
  // default variable, an owner reference without variable) or, for the classes whose copy
  // needs a source (records, curves, object and enum variables), stays missing.
  // BytesCache and the cursor are not copied.
  std::shared_ptr<ActionParamData> Copy() const;
  // Some list of the version-2 forms (arrays, enums, the eight typed variables, Texts)
  // exists and holds an entry.
  bool UsesVersion2Lists() const noexcept;
  // What the store says about the data version of its machine: 2 when it uses the
  // version-2 lists, 1 when it holds actions, 0 when it holds none.
  int StoreVersion() const noexcept;

  // The kind of a field of that declared type (GetParamDataType).
  static ParamDataType GetParamDataType(const engine::rt::Type& fieldType) {
    return ludomat::GetParamDataType(fieldType);
  }

  // --- checked reads by stored position -------------------------------------------------
  // The entry at `index`; ArgumentOutOfRangeException naming `listName` for an index
  // outside the list or an absent list.
  template <class T>
  static typename std::vector<T>::const_reference At(const std::vector<T>& list, std::int64_t index,
                                                      std::string_view listName) {
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) ThrowOutOfList(listName, index);
    return list[static_cast<std::size_t>(index)];
  }
  template <class T>
  static typename std::vector<T>::const_reference At(const OptionalList<T>& list, std::int64_t index,
                                                      std::string_view listName) {
    if (!list.has_value()) ThrowOutOfList(listName, index);
    return At(*list, index, listName);
  }

  // --- class layouts, shared by the writer and the rebuild ------------------------------
  // The public instance fields of a class, in stored order (its own, then inherited ones).
  static const std::vector<const engine::rt::FieldInfo*>& GetFields(const engine::rt::Type& type);
  // The layout hash of a class (0..99999999): GetStableHash of the full names of its
  // fields' declared types, each followed by a fixed separator. Cached per class.
  static std::int32_t GetActionTypeHashCode(const engine::rt::Type& type);
  // The cache of layout hashes (the writer removes a class before storing an action of it).
  static std::unordered_map<const engine::rt::Type*, std::int32_t>& LayoutHashLookup();

  // --- writing (ActionDataWriter.cpp) -----------------------------------------------------
  // Clears the store, then stores each action in order with the state's machine; missing
  // actions are skipped.
  void SaveActions(const FsmState& state, const std::vector<std::shared_ptr<FsmStateAction>>& actions);
  // Appends one action's record and all its parameters; nothing for no action.
  void SaveAction(const Fsm* fsm, const std::shared_ptr<FsmStateAction>& action);
  // Appends one parameter for a value of the declared type (and, for an array or a nested
  // object, its elements or fields after it). The caller has appended its name. Typed
  // variables, texts and events read the machine's data version, so they need the machine
  // (NullReferenceException without one).
  void SaveActionField(const Fsm* fsm, const engine::rt::Type& fieldType, const engine::rt::Box& value);
  // Appends the position and size of one byte-form parameter and its bytes (none: size 0).
  void AddByteData(const std::vector<std::uint8_t>* bytes);
  void AddByteData(const std::vector<std::uint8_t>& bytes) { AddByteData(&bytes); }
  // Appends the position of one text parameter and the text (none: the empty text).
  void AddText(const std::optional<std::string>& text);
  // The fields of a class (followed into nested classes and array elements) whose values
  // the writer cannot store: value types other than the plain ones it knows (a plain
  // quaternion, a double) and interfaces, as "path (type)" ("pose.rotation
  // (UnityEngine.Quaternion)", "points[] (System.Double)"). Action classes should have
  // none: they use the typed variables instead.
  static std::vector<std::string> UnstorableFields(const engine::rt::Type& type);

 private:
  [[noreturn]] static void ThrowOutOfList(std::string_view listName, std::int64_t index);
};

}  // namespace ludomat
