/*
 * Fills a freshly reset action from entries that were stored under a different layout of its
 * class. A first pass takes entries whose name and type code both still fit a field and loads them
 * through the StoredValueReader; a second pass goes by name alone and rebuilds arrays or converts
 * plain values into Fsm variables. Fields that neither pass fills keep their Reset values and are
 * reported as information. Both passes work through the store's ParamCursor, which the reader
 * shares, so it has to stand on an entry before that entry is read.
 */
#include "hosting/ActionRecovery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/VariableType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/RebuildTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/StoredValueReader.h"

namespace ludomat {

namespace rt = engine::rt;
using P = ParamDataType;
using Convert = FsmByteConvert;

namespace {

using FieldList = std::vector<const rt::FieldInfo*>;

bool Contains(const FieldList& fields, const rt::FieldInfo* field) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// What the position means depends on the entry's type code: an offset into the bytes for numbers
// and vectors, an index into a list of its own for engine objects, game object variables and
// arrays.
std::int32_t PositionOf(const ActionParamData& s, std::int32_t i) {
  return ActionParamData::At(s.ParamPositions, i, "ParamPositions");
}

// Makes a new variable of class V with only its Value set; whatever else V holds stays as its
// constructor leaves it.
template <class V, class Value>
std::shared_ptr<rt::Object> NewVariable(Value value) {
  auto variable = std::make_shared<V>();
  variable->Value = value;
  return variable;
}

// The object stored at p when it is of the kind's value class (material or texture).
engine::Ref<engine::Object> IfOfKind(const engine::Ref<engine::Object>& object, VariableType kind) {
  // A null object, a kind without a value class and an object of another class all give an empty
  // reference. The caller still makes its variable then, so the field is set, but to an empty
  // value.
  const rt::Type* type = Convert::ValueTypeOfKind(kind);
  if (object.root() == nullptr || type == nullptr || !type->IsAssignableFrom(object.root()->GetType())) return {};
  return object;
}

// An empty slot gives an empty reference, but an object of another class raises. The exception
// leaves the recovery altogether, so later entries of the action are not tried.
engine::Ref<engine::GameObject> StoredGameObject(const ActionParamData& s, std::int32_t p) {
  const engine::Ref<engine::Object>& object = ActionParamData::At(s.EngineObjects, p, "EngineObjects");
  if (object.root() == nullptr) return {};
  engine::Ref<engine::GameObject> gameObject = object.as<engine::GameObject>();
  if (gameObject.root() == nullptr) throw rt::InvalidCastException(std::string(texts::kNotAGameObject));
  return gameObject;
}

// The state of one recovery: made for a single action, run once and dropped. It keeps references
// to its arguments, so it must not outlive the call that made it.
class Recovery {
 public:
  Recovery(ActionParamContext& context, StoredValueReader& reader, const rt::Type& type, FsmStateAction& action)
      : context_(context),
        reader_(reader),
        s_(reader.Store()),
        type_(type),
        target_(std::static_pointer_cast<rt::Object>(action.shared_from_this())) {}

  void Run(std::int32_t a);

 private:
  const rt::FieldInfo* FindMatchingField(std::int32_t j) const;
  const rt::FieldInfo* GetFieldByName(const std::string& name) const;
  bool TryRecoverParam(const rt::FieldInfo& field, std::int32_t i);
  bool RecoverArray(const rt::FieldInfo& field, std::int32_t i);
  bool ConvertArrayElement(rt::Array& array, P from, P to, std::int32_t e, std::int32_t i);
  void Info(std::string_view text) { ActionRebuild::LogInfo(context_, text); }

  ActionParamContext& context_;
  StoredValueReader& reader_;
  ActionParamData& s_;
  const rt::Type& type_;
  // Boxed from shared_from_this, so the action must already be owned by a shared_ptr when the
  // recovery is made.
  rt::Box target_;
  // Entry indexes and fields already paired. An entry is used for one field and a field is filled
  // from one entry, even where two fields of a class and its base carry the same name.
  std::vector<std::int32_t> matchedParams_;
  FieldList matchedFields_;
};

void Recovery::Run(std::int32_t a) {
  const std::int32_t params = s_.GetParamCount();
  const std::int32_t start = ActionParamData::At(s_.FirstParam, a, "FirstParam");
  // An action's entries run up to the next action's first entry, or to the end of the lists for
  // the last action. With FirstParam 0, 3 and five entries, action 0 has entries 0 to 2 and action
  // 1 has 3 and 4.
  std::int32_t end = a + 1 < static_cast<std::int32_t>(s_.FirstParam.size())
                         ? s_.FirstParam[static_cast<std::size_t>(a) + 1]
                         : params;
  // A next start beyond the lists is cut to their length. One that lies before this action's start
  // makes the range empty, and the check below then skips both passes.
  end = std::min(end, params);
  if (static_cast<std::int32_t>(s_.ParamNames.size()) == params && start >= 0 && start < end) {
    // Only the action's top-level entries are matched with its fields: a nested entry
    // (an array element, a field of a class value) never fills a field of the action.
    std::vector<std::int32_t> topLevel;
    // EntryEnd gives the index after an entry and what is nested in it. If entry 4 is an array
    // with three simple elements in 5 to 7, the step goes from 4 to 8, and only 4 and 8 are
    // listed.
    for (std::int32_t j = start; j < end; j = StoredValueReader::EntryEnd(s_, j, end)) topLevel.push_back(j);
    for (const std::int32_t j : topLevel) {
      // Exact matches are all settled before any conversion, so a converted entry cannot take a
      // field that a later entry fits as it stands.
      if (const rt::FieldInfo* field = FindMatchingField(j)) {
        s_.ParamCursor = j;
        reader_.LoadActionField(target_, *field, j);
        matchedParams_.push_back(j);
        matchedFields_.push_back(field);
      }
    }
    for (const std::int32_t i : topLevel) {
      if (std::find(matchedParams_.begin(), matchedParams_.end(), i) != matchedParams_.end()) continue;
      const rt::FieldInfo* field = GetFieldByName(s_.ParamNames[static_cast<std::size_t>(i)]);
      if (field == nullptr) continue;
      s_.ParamCursor = i;
      context_.ParameterName = field->Name();
      // An entry that cannot be converted leaves its field unpaired, so a later entry of the same
      // name may still fill it.
      if (TryRecoverParam(*field, i)) {
        matchedParams_.push_back(i);
        matchedFields_.push_back(field);
      }
    }
  }
  // Also reached when the lists disagree or the action has no entries; nothing is paired then, and
  // each field is reported.
  for (const rt::FieldInfo* field : ActionParamData::GetFields(type_)) {
    if (Contains(matchedFields_, field)) continue;
    Info(std::string(texts::kFieldNotRecoveredLead) + field->Name() + std::string(texts::kFieldNotRecoveredTail));
  }
}

const rt::FieldInfo* Recovery::FindMatchingField(std::int32_t j) const {
  const std::string& name = s_.ParamNames[static_cast<std::size_t>(j)];
  const P code = s_.ParamCodes[static_cast<std::size_t>(j)];
  for (const rt::FieldInfo* field : ActionParamData::GetFields(type_)) {
    // Paired fields are passed over, so a second entry of the same name goes on to the next field
    // with that name.
    if (field->Name() != name || Contains(matchedFields_, field)) continue;
    if (GetParamDataType(field->FieldType()) != code) continue;
    // Arrays are rebuilt with the field's current element type by the second pass.
    return code == P::PlainArray ? nullptr : field;
  }
  return nullptr;
}

const rt::FieldInfo* Recovery::GetFieldByName(const std::string& name) const {
  for (const rt::FieldInfo* field : ActionParamData::GetFields(type_))
    if (field->Name() == name && !Contains(matchedFields_, field)) return field;
  return nullptr;
}

// Returns true only when the field was set. False leaves the field as it was and lets Run report
// it.
bool Recovery::TryRecoverParam(const rt::FieldInfo& field, std::int32_t i) {
  const P from = s_.ParamCodes[static_cast<std::size_t>(i)];
  const P to = GetParamDataType(field.FieldType());
  if (from == to && to != P::PlainArray) {
    reader_.LoadActionField(target_, field, i);
    return true;
  }
  // Handled here and not in ConvertStoredParam because the enum class comes from the field's
  // attribute, which that method does not see. For the same reason, array elements get no enum
  // conversion.
  if (from == P::PlainEnum && to == P::FsmEnum) {
    Info(field.Name() + std::string(texts::kConvertedToFsmEnum));
    const rt::Type* enumType = nullptr;
    if (const auto* attribute = field.GetCustomAttribute<ParamObjectTypeAttribute>()) enumType = attribute->ObjectType();
    if (enumType == nullptr) enumType = ReflectionUtil::GetGlobalType("System.Enum");
    const std::int32_t value = Convert::ReadInt(reader_.Bytes(), PositionOf(s_, i));
    field.SetValue(target_, rt::Box(std::static_pointer_cast<rt::Object>(std::make_shared<FsmEnum>("", enumType, value))));
    return true;
  }
  // A field that became an array takes only a stored array: any other entry's position
  // points into another kind's list, and the field is left to its default.
  if (to == P::PlainArray) return from == P::PlainArray && RecoverArray(field, i);
  // Null means that there is no conversion between the two codes, for example from PlainInt to
  // FsmFloat.
  std::shared_ptr<rt::Object> converted = ActionRecovery::ConvertStoredParam(reader_, from, to, i);
  if (converted == nullptr) return false;
  std::string_view text;
  // The text depends on the target alone, except for FsmOwnerRef, which can come from a plain game
  // object or from a variable. The default stands for FsmObject, the one remaining target that
  // ConvertStoredParam produces.
  switch (to) {
    case P::FsmString: text = texts::kConvertedToFsmString; break;
    case P::FsmInt: text = texts::kConvertedToFsmInt; break;
    case P::FsmFloat: text = texts::kConvertedToFsmFloat; break;
    case P::FsmBool: text = texts::kConvertedToFsmBool; break;
    case P::FsmGameObject: text = texts::kConvertedToFsmGameObject; break;
    case P::FsmOwnerRef:
      text = from == P::FsmGameObject ? texts::kConvertedVarToOwnerRef : texts::kConvertedToOwnerRef;
      break;
    case P::FsmVector2: text = texts::kConvertedToFsmVector2; break;
    case P::FsmVector3: text = texts::kConvertedToFsmVector3; break;
    case P::FsmRect: text = texts::kConvertedToFsmRect; break;
    case P::FsmQuaternion: text = texts::kConvertedToFsmQuaternion; break;
    case P::FsmColor: text = texts::kConvertedToFsmColor; break;
    case P::FsmMaterial: text = texts::kConvertedToFsmMaterial; break;
    case P::FsmTexture: text = texts::kConvertedToFsmTexture; break;
    default: text = texts::kConvertedToFsmObject; break;
  }
  Info(field.Name() + std::string(text));
  field.SetValue(target_, rt::Box(converted));
  return true;
}

// Builds the array with the field's present element type. It expects ParamCursor on the array's
// own entry, with the elements in the entries that follow.
bool Recovery::RecoverArray(const rt::FieldInfo& field, std::int32_t i) {
  const rt::Type* element = field.FieldType().GetElementType();
  if (element == nullptr) {
    ActionRebuild::LogError(context_, std::string(texts::kArrayWithoutElementType) + field.Name());
    return false;
  }
  const std::int32_t p = PositionOf(s_, i);
  const std::string& storedName = ActionParamData::At(s_.ArrayElementTypes, p, "ArrayElementTypes");
  const rt::Type* stored = ReflectionUtil::GetGlobalType(storedName);
  // Raising ends the recovery of the whole action, while the false returned for a missing element
  // type gives up only this field.
  if (stored == nullptr) throw rt::ArgumentException(std::string(texts::kStoredTypeMissing) + storedName);
  const std::int32_t count = ActionParamData::At(s_.ArrayLengths, p, "ArrayLengths");
  // Each element needs at least one entry after the array's own, so a damaged count is refused
  // before memory is taken for it. With 10 entries and the cursor at 6, at most 3 elements fit.
  if (count < 0 || count > s_.GetParamCount() - s_.ParamCursor - 1)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
  std::shared_ptr<rt::Array> array = rt::Array::CreateInstance(*element, count);
  if (stored == element) {
    for (std::int32_t e = 0; e < count; ++e) {
      // The cursor is stepped from where the last read left it, not computed from the element
      // number, because the reader works on the same cursor and an element may have nested
      // entries.
      ++s_.ParamCursor;
      reader_.LoadArrayElement(*array, *stored, e, s_.ParamCursor);
    }
  } else {
    const P from = GetParamDataType(*stored);
    const P to = GetParamDataType(*element);
    for (std::int32_t e = 0; e < count; ++e) {
      ++s_.ParamCursor;
      // One element that cannot be converted gives up the whole array. The field is assigned only
      // after the loop, so it never receives a half-filled array.
      if (!ConvertArrayElement(*array, from, to, e, s_.ParamCursor)) {
        ActionRebuild::LogError(context_, std::string(texts::kArrayElementNotConverted) + field.Name() + " (" +
                                              std::string(ParamDataTypeName(from)) + " -> " +
                                              std::string(ParamDataTypeName(to)) + ")");
        return false;
      }
      Info(std::string(texts::kArrayElementConverted) + field.Name() + " (" + stored->FullName() + " -> " +
           std::string(ParamDataTypeName(to)) + ")");
    }
  }
  field.SetValue(target_, rt::Box(std::static_pointer_cast<rt::Object>(array)));
  return true;
}

// The code `from` comes from the array's stored element type, not from the code list at entry `i`.
bool Recovery::ConvertArrayElement(rt::Array& array, P from, P to, std::int32_t e, std::int32_t i) {
  if (e >= array.Length()) {
    engine::Debug::LogError(std::string(texts::kElementIndexError) + std::to_string(e));
    return false;
  }
  if (i >= s_.GetParamCount()) {
    engine::Debug::LogError(std::string(texts::kEntryIndexError) + std::to_string(i));
    return false;
  }
  std::shared_ptr<rt::Object> value = ActionRecovery::ConvertStoredParam(reader_, from, to, i);
  if (value == nullptr) return false;
  array.SetValue(rt::Box(value), e);
  return true;
}

}  // namespace

// The action should be at its Reset values, since unfilled fields are left alone. An exception can
// leave it partly filled; CreateAction then tries to start over from a new instance and keeps the
// store from being rewritten.
void ActionRecovery::TryRecoverActionParams(ActionParamContext& context, StoredValueReader& reader,
                                            const rt::Type& type, FsmStateAction& action, std::int32_t index) {
  Recovery(context, reader, type, action).Run(index);
}

// Shared by single fields and array elements, so it takes codes and an entry index instead of a
// field. It returns a new object and changes neither the action nor the cursor; null means the
// pair of codes has no conversion.
std::shared_ptr<rt::Object> ActionRecovery::ConvertStoredParam(StoredValueReader& reader, P from, P to,
                                                              std::int32_t i) {
  const ActionParamData& s = reader.Store();
  const auto bytes = reader.Bytes();
  const std::int32_t p = PositionOf(s, i);
  switch (from) {
    case P::PlainString:
      if (to != P::FsmString) return nullptr;
      {
        const Fsm* fsm = reader.Machine();
        // The machine's DataVersion decides where the text is stored, so without a machine a
        // string cannot be read.
        if (fsm == nullptr) throw rt::NullReferenceException(std::string(texts::kNoMachine));
        // From DataVersion 2 on, a filled Texts list is indexed by the position. Otherwise the
        // position is an offset into the bytes, and the length comes from ParamByteCounts, which
        // is indexed by the entry itself.
        std::string text = fsm->DataVersion >= 2 && s.Texts.has_value() && !s.Texts->empty()
                               ? ActionParamData::At(s.Texts, p, "Texts")
                               : Convert::ReadText(bytes, p, ActionParamData::At(s.ParamByteCounts, i, "ParamByteCounts"));
        return NewVariable<FsmString>(std::optional<std::string>(std::move(text)));
      }
    case P::PlainInt: return to == P::FsmInt ? NewVariable<FsmInt>(Convert::ReadInt(bytes, p)) : nullptr;
    case P::PlainFloat: return to == P::FsmFloat ? NewVariable<FsmFloat>(Convert::ReadFloat(bytes, p)) : nullptr;
    case P::PlainBool: return to == P::FsmBool ? NewVariable<FsmBool>(Convert::ReadBool(bytes, p)) : nullptr;
    case P::PlainGameObject:
      if (to == P::FsmGameObject) return NewVariable<FsmGameObject>(StoredGameObject(s, p));
      if (to == P::FsmOwnerRef) {
        auto owner = std::make_shared<FsmOwnerRef>();
        owner->OwnerOption = 1;
        // The owner reference holds a variable and not a bare object, so the plain game object is
        // wrapped in a new one.
        auto gameObject = std::make_shared<FsmGameObject>();
        gameObject->Value = StoredGameObject(s, p);
        owner->GameObject = gameObject;
        return owner;
      }
      return nullptr;
    case P::FsmGameObject:
      if (to == P::FsmOwnerRef) {
        auto owner = std::make_shared<FsmOwnerRef>();
        owner->OwnerOption = 1;
        // The stored entry is a variable already, so it is taken from the store's list instead of
        // being wrapped in a new one.
        owner->GameObject = ActionParamData::At(s.GameObjectVars, p, "GameObjectVars");
        return owner;
      }
      return nullptr;
    case P::PlainVector2: return to == P::FsmVector2 ? NewVariable<FsmVector2>(Convert::ReadVector2(bytes, p)) : nullptr;
    case P::PlainVector3: return to == P::FsmVector3 ? NewVariable<FsmVector3>(Convert::ReadVector3(bytes, p)) : nullptr;
    case P::PlainRect: return to == P::FsmRect ? NewVariable<FsmRect>(Convert::ReadRect(bytes, p)) : nullptr;
    case P::PlainQuaternion:
      return to == P::FsmQuaternion ? NewVariable<FsmQuaternion>(Convert::ReadQuaternion(bytes, p)) : nullptr;
    case P::PlainColor: return to == P::FsmColor ? NewVariable<FsmColor>(Convert::ReadColor(bytes, p)) : nullptr;
    case P::EngineObject: {
      if (to != P::FsmMaterial && to != P::FsmTexture && to != P::FsmObject) return nullptr;
      // Material and texture fields accept only an object of their own class and otherwise become
      // empty; an FsmObject takes the stored object whatever its class.
      const engine::Ref<engine::Object>& object = ActionParamData::At(s.EngineObjects, p, "EngineObjects");
      if (to == P::FsmMaterial) return NewVariable<FsmMaterial>(IfOfKind(object, VariableType::Material));
      if (to == P::FsmTexture) return NewVariable<FsmTexture>(IfOfKind(object, VariableType::Texture));
      return NewVariable<FsmObject>(object);
    }
    default: return nullptr;
  }
}

}  // namespace ludomat
