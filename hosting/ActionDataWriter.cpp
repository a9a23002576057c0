// The writer of the action-parameter store: a state's action objects back into the lists.
// One per-action record per action, one parameter per stored field; arrays and nested
// objects are followed by their elements and fields (depth first). The order in which
// lists are appended, and the cursor, follow the layout the rebuild reads.

#include <memory>
#include <string>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/HostingTexts.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace rt = engine::rt;
using P = ParamDataType;
using Convert = FsmByteConvert;

namespace {

// The object in a boxed value as class T; none when the value is none.
template <class T>
std::shared_ptr<T> As(const rt::Box& value) {
  if (value.Kind() != rt::BoxKind::Object) return nullptr;
  return std::dynamic_pointer_cast<T>(value.AsObject());
}

template <class T>
std::size_t Count(const OptionalList<T>& list) {
  return list.has_value() ? list->size() : 0;
}

std::int32_t ToIndex(std::size_t n) { return static_cast<std::int32_t>(n); }

// The machine's data version; typed variables, texts and events cannot be stored without it.
std::int32_t DataVersionOf(const Fsm* fsm) {
  if (fsm == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  return fsm->DataVersion;
}

}  // namespace

void ActionParamData::SaveActions(const FsmState& state, const std::vector<std::shared_ptr<FsmStateAction>>& actions) {
  ClearActionData();
  for (const auto& action : actions) SaveAction(state.Fsm, action);
}

void ActionParamData::SaveAction(const Fsm* fsm, const std::shared_ptr<FsmStateAction>& action) {
  if (action == nullptr) return;
  const rt::Type& type = action->GetType();
  TypeNames.push_back(type.FullName());
  DisplayNames.push_back(action->IsAutoNamed ? std::string(texts::kAutoNamePlaceholder) : action->Name);
  EnabledFlags.push_back(action->Enabled);
  OpenFlags.push_back(action->IsOpen);
  FirstParam.push_back(ParamCursor);
  LayoutHashes.push_back(GetActionTypeHashCode(type));
  const rt::Box target(std::static_pointer_cast<rt::Object>(action));
  for (const rt::FieldInfo* field : GetFields(type)) {
    ParamNames.push_back(field->Name());
    SaveActionField(fsm, field->FieldType(), field->GetValue(target));
    ++ParamCursor;
  }
}

void ActionParamData::AddByteData(const std::vector<std::uint8_t>* bytes) {
  ParamPositions.push_back(ToIndex(Bytes.size()));
  ParamByteCounts.push_back(bytes != nullptr ? ToIndex(bytes->size()) : 0);
  if (bytes != nullptr) Bytes.insert(Bytes.end(), bytes->begin(), bytes->end());
}

void ActionParamData::AddText(const std::optional<std::string>& text) {
  if (!Texts.has_value()) Texts.emplace();
  ParamPositions.push_back(ToIndex(Texts->size()));
  ParamByteCounts.push_back(0);
  Texts->push_back(text.value_or(std::string()));
}

namespace {

// Stores one field value and, for arrays and nested objects, what follows it.
class FieldWriter {
 public:
  FieldWriter(ActionParamData& store, const Fsm* fsm) : store_(store), fsm_(fsm) {}
  void Field(const rt::Type& fieldType, const rt::Box& value);

 private:
  void Nested(const rt::Type& type, const rt::Box& value);

  ActionParamData& store_;
  const Fsm* fsm_;
  // Objects (and, for values that were missing, classes) being stored as nested objects
  // further up, so that a class that holds itself does not recurse without end.
  std::vector<const void*> chain_;
};

void FieldWriter::Field(const rt::Type& fieldType, const rt::Box& value) {
  ActionParamData& s = store_;
  const Fsm* fsm = fsm_;
  // The list rule: the value (or a missing entry) appended to the kind's list.
  const auto intoList = [&](P code, auto& list) {
    using Item = typename std::remove_reference_t<decltype(list)>::value_type::value_type::element_type;
    s.ParamCodes.push_back(code);
    if (!list.has_value()) list.emplace();
    s.ParamPositions.push_back(ToIndex(list->size()));
    s.ParamByteCounts.push_back(0);
    list->push_back(As<Item>(value));
  };
  const auto intoBytes = [&](P code, const std::vector<std::uint8_t>& bytes) {
    s.ParamCodes.push_back(code);
    s.AddByteData(&bytes);
  };
  // Typed variables: the byte form for data versions below 2, else their list.
  const auto versioned = [&](P code, auto& list, auto pack) {
    using Item = typename std::remove_reference_t<decltype(list)>::value_type::value_type::element_type;
    if (DataVersionOf(fsm) < 2) {
      const std::shared_ptr<Item> variable = As<Item>(value);
      intoBytes(code, pack(variable.get()));
    } else {
      intoList(code, list);
    }
  };

  // Engine objects: the base class itself counts here, unlike in the classification.
  if (IsEngineObjectType(fieldType)) {
    s.ParamCodes.push_back(ExactParamDataType(fieldType) == P::PlainGameObject ? P::PlainGameObject : P::EngineObject);
    if (!s.EngineObjects.has_value()) s.EngineObjects.emplace();
    s.ParamPositions.push_back(ToIndex(s.EngineObjects->size()));
    s.ParamByteCounts.push_back(0);
    s.EngineObjects->push_back(value.Kind() == rt::BoxKind::Object ? engine::Ref<engine::Object>::From(value.AsObject())
                                                                 : engine::Ref<engine::Object>());
    return;
  }

  if (const auto exact = ExactParamDataType(fieldType)) {
    switch (*exact) {
      case P::FsmAnimationCurve: return intoList(P::FsmAnimationCurve, s.Curves);
      case P::FunctionCallParams: return intoList(P::FunctionCallParams, s.CallParams);
      case P::TemplateControl: return intoList(P::TemplateControl, s.TemplateControls);
      case P::FsmVariable: return intoList(P::FsmVariable, s.AnyVars);
      case P::FsmProperty: return intoList(P::FsmProperty, s.PropertyPaths);
      case P::FsmEventTarget: return intoList(P::FsmEventTarget, s.EventTargets);
      case P::GuiLayoutOptionParam: return intoList(P::GuiLayoutOptionParam, s.LayoutOptions);
      case P::FsmGameObject: return intoList(P::FsmGameObject, s.GameObjectVars);
      case P::FsmOwnerRef: return intoList(P::FsmOwnerRef, s.OwnerRefs);
      case P::FsmString: return intoList(P::FsmString, s.StringVars);
      case P::PlainFloat: return intoBytes(P::PlainFloat, Convert::FloatBytes(value.Get<float>()));
      case P::PlainInt: return intoBytes(P::PlainInt, Convert::IntBytes(value.Get<std::int32_t>()));
      case P::PlainBool: return intoBytes(P::PlainBool, Convert::BoolBytes(value.Get<bool>()));
      case P::PlainColor: return intoBytes(P::PlainColor, Convert::ColorBytes(value.Get<engine::Color>()));
      case P::PlainVector2: return intoBytes(P::PlainVector2, Convert::Vector2Bytes(value.Get<engine::Vector2>()));
      case P::PlainVector3: return intoBytes(P::PlainVector3, Convert::Vector3Bytes(value.Get<engine::Vector3>()));
      case P::PlainVector4: return intoBytes(P::PlainVector4, Convert::Vector4Bytes(value.Get<engine::Vector4>()));
      case P::PlainRect: return intoBytes(P::PlainRect, Convert::RectBytes(value.Get<engine::Rect>()));
      case P::FsmFloat: return versioned(P::FsmFloat, s.FloatVars, &Convert::PackFsmFloat);
      case P::FsmInt: return versioned(P::FsmInt, s.IntVars, &Convert::PackFsmInt);
      case P::FsmBool: return versioned(P::FsmBool, s.BoolVars, &Convert::PackFsmBool);
      case P::FsmVector2: return versioned(P::FsmVector2, s.Vector2Vars, &Convert::PackFsmVector2);
      case P::FsmVector3: return versioned(P::FsmVector3, s.Vector3Vars, &Convert::PackFsmVector3);
      case P::FsmRect: return versioned(P::FsmRect, s.RectVars, &Convert::PackFsmRect);
      case P::FsmQuaternion: return versioned(P::FsmQuaternion, s.QuaternionVars, &Convert::PackFsmQuaternion);
      case P::FsmColor: return versioned(P::FsmColor, s.ColorVars, &Convert::PackFsmColor);
      case P::FsmEvent: {
        const std::shared_ptr<FsmEvent> fsmEvent = As<FsmEvent>(value);
        if (DataVersionOf(fsm) < 2) {
          s.ParamCodes.push_back(P::FsmEvent);
          const auto bytes = Convert::EventBytes(fsmEvent.get());
          return s.AddByteData(bytes.has_value() ? &*bytes : nullptr);
        }
        s.ParamCodes.push_back(P::FsmEvent);
        return s.AddText(fsmEvent != nullptr ? std::optional<std::string>(fsmEvent->Name()) : std::nullopt);
      }
      case P::PlainString: {
        std::optional<std::string> text;
        if (value.Kind() == rt::BoxKind::String) text = value.AsString();
        if (DataVersionOf(fsm) < 2) return intoBytes(P::PlainString, Convert::TextBytes(text));
        s.ParamCodes.push_back(P::PlainString);
        return s.AddText(text);
      }
      case P::FsmObject: return intoList(P::FsmObject, s.ObjectVars);
      case P::FsmArray: return intoList(P::FsmArray, s.ArrayVars);
      case P::FsmEnum: return intoList(P::FsmEnum, s.EnumVars);
      case P::FsmMaterial: return intoList(P::FsmMaterial, s.ObjectVars);
      case P::FsmTexture: return intoList(P::FsmTexture, s.ObjectVars);
      default:
        // Types the classification knows but the writer has no rule for (a plain
        // quaternion among them) take the general rules below.
        break;
    }
  }

  if (fieldType.IsArray()) {
    s.ParamCodes.push_back(P::PlainArray);
    const rt::Type& element = *fieldType.GetElementType();
    std::shared_ptr<rt::Array> array = As<rt::Array>(value);
    if (array == nullptr) array = rt::Array::CreateInstance(element, 0);
    if (!s.ArrayLengths.has_value()) s.ArrayLengths.emplace();
    if (!s.ArrayElementTypes.has_value()) s.ArrayElementTypes.emplace();
    s.ParamPositions.push_back(ToIndex(s.ArrayLengths->size()));
    s.ParamByteCounts.push_back(0);
    s.ArrayLengths->push_back(array->Length());
    s.ArrayElementTypes->push_back(element.FullName());
    // Elements are stored by the declared element type, not by their own classes.
    for (std::int32_t i = 0; i < array->Length(); ++i) {
      ++s.ParamCursor;
      s.ParamNames.emplace_back();
      Field(element, array->GetValue(i));
    }
    return;
  }

  if (fieldType.IsEnum()) {
    s.ParamCodes.push_back(P::PlainEnum);
    s.AddByteData(Convert::IntBytes(value.Kind() == rt::BoxKind::Enum ? value.EnumValue() : 0));
    return;
  }

  if (!fieldType.IsInterface() && !fieldType.IsValueType()) {
    s.ParamCodes.push_back(P::NestedObject);
    Nested(fieldType, value);
    return;
  }

  // Other value types and interfaces: the store has no form for them.
  s.ParamCodes.push_back(P::Unhandled);
  if (!value.IsNone()) engine::Debug::LogError(std::string(texts::kUnhandledFieldType) + fieldType.FullName());
  s.ParamPositions.push_back(ToIndex(s.Bytes.size()));
  s.ParamByteCounts.push_back(0);
}

void FieldWriter::Nested(const rt::Type& type, const rt::Box& value) {
  ActionParamData& s = store_;
  if (!s.ClassFieldCounts.has_value()) s.ClassFieldCounts.emplace();
  if (!s.ClassTypeNames.has_value()) s.ClassTypeNames.emplace();
  s.ParamPositions.push_back(ToIndex(s.ClassFieldCounts->size()));
  s.ClassTypeNames->push_back(type.FullName());
  s.ParamByteCounts.push_back(0);

  // A missing value is stored as a default instance's fields. Three cases store no fields
  // at all, where following the fields would never end or could not start: an object
  // already being stored further up (an object that holds itself), a missing value of a
  // class already being stored further up (a class with a field of its own class, whose
  // default instances would nest without end), and a missing value of a class that
  // cannot be created. The reader then makes a default instance, or reports the class.
  rt::Box instance = value;
  const void* key = nullptr;
  bool cut = false;
  if (value.Kind() == rt::BoxKind::Object) {
    key = value.AsObject().get();
    for (const void* k : chain_) cut = cut || k == key;
  } else {
    key = &type;
    for (const void* k : chain_) cut = cut || k == key;
    if (!cut && !type.IsAbstract() && type.HasDefaultConstructor()) instance = type.CreateInstance();
    cut = cut || instance.Kind() != rt::BoxKind::Object;
  }
  const auto& fields = ActionParamData::GetFields(type);
  if (cut) {
    s.ClassFieldCounts->push_back(0);
    return;
  }
  s.ClassFieldCounts->push_back(ToIndex(fields.size()));

  // Both the object and its class mark the chain: a missing value of the class further
  // down is cut as well.
  chain_.push_back(key);
  chain_.push_back(&type);
  struct Pop {
    std::vector<const void*>& chain;
    ~Pop() { chain.resize(chain.size() - 2); }
  } pop{chain_};
  for (const rt::FieldInfo* field : fields) {
    ++s.ParamCursor;
    s.ParamNames.push_back(field->Name());
    Field(field->FieldType(), field->GetValue(instance));
  }
}

// The writer's rules, without values: where a field of that type ends up.
void CollectUnstorable(const rt::Type& type, const std::string& path, std::vector<const rt::Type*>& classes,
                       std::vector<std::string>& out) {
  if (IsEngineObjectType(type)) return;
  if (const auto exact = ExactParamDataType(type)) {
    switch (*exact) {
      case P::PlainQuaternion:
      case P::PlainColor32:
      case P::PlainBounds: break;  // value types without a rule
      default: return;
    }
  }
  if (type.IsArray()) return CollectUnstorable(*type.GetElementType(), path + "[]", classes, out);
  if (type.IsEnum()) return;
  if (!type.IsInterface() && !type.IsValueType()) {
    for (const rt::Type* c : classes)
      if (c == &type) return;
    classes.push_back(&type);
    for (const rt::FieldInfo* field : ActionParamData::GetFields(type))
      CollectUnstorable(field->FieldType(), path.empty() ? field->Name() : path + "." + field->Name(), classes, out);
    classes.pop_back();
    return;
  }
  out.push_back(path + " (" + type.FullName() + ")");
}

}  // namespace

std::vector<std::string> ActionParamData::UnstorableFields(const rt::Type& type) {
  std::vector<std::string> out;
  std::vector<const rt::Type*> classes;
  CollectUnstorable(type, std::string(), classes, out);
  return out;
}

void ActionParamData::SaveActionField(const Fsm* fsm, const rt::Type& fieldType, const rt::Box& value) {
  FieldWriter(*this, fsm).Field(fieldType, value);
}

}  // namespace ludomat
