#include "hosting/StoredValueReader.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "core/Fsm.h"
#include "core/FsmAnimationCurve.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmProperty.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/SimpleVariables.h"
#include "core/VariableOverride.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/ParamDataType.h"
#include "hosting/RebuildTexts.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/TemplateControl.h"

namespace ludomat {

namespace rt = engine::rt;
using P = ParamDataType;
using Convert = FsmByteConvert;

namespace {

const Fsm& NeedFsm(const Fsm* fsm) {
  if (fsm == nullptr) throw rt::NullReferenceException(std::string(texts::kNoMachine));
  return *fsm;
}

const FsmVariableSet& NeedVariables(const Fsm* fsm) {
  const Fsm& machine = NeedFsm(fsm);
  if (machine.Variables == nullptr) throw rt::NullReferenceException(std::string(texts::kNoMachine));
  return *machine.Variables;
}

template <class T>
rt::Box BoxOf(std::shared_ptr<T> object) {
  return object != nullptr ? rt::Box(std::static_pointer_cast<rt::Object>(std::move(object))) : rt::Box();
}

// A variable held by a record, replaced by the machine's variable of its name when it has
// one. Records may leave a variable out (a call's object parameter after its reset): it
// stays out.
template <class V, class Getter>
void Resolve(Var<V>& variable, const Fsm* fsm, Getter get) {
  if (variable == nullptr) return;
  if (!variable->Name.empty()) variable = (NeedVariables(fsm).*get)(variable->Name);
  else variable->EmptyIfNone();
}

// A loaded variable that uses a variable but names none reads as its kind's empty value.
void EmptyIfNone(const rt::Box& value) {
  if (value.Kind() != rt::BoxKind::Object) return;
  if (auto* variable = dynamic_cast<NamedVariable*>(value.AsObject().get())) variable->EmptyIfNone();
}

#define LUDOMAT_RESOLVE(record, member, getter) Resolve((record).member, fsm, &FsmVariableSet::getter)

void ResolveCallParams(FunctionCallParams& c, const Fsm* fsm) {
  LUDOMAT_RESOLVE(c, BoolParameter, GetFsmBool);
  LUDOMAT_RESOLVE(c, FloatParameter, GetFsmFloat);
  LUDOMAT_RESOLVE(c, GameObjectParameter, GetFsmGameObject);
  LUDOMAT_RESOLVE(c, IntParameter, GetFsmInt);
  LUDOMAT_RESOLVE(c, MaterialParameter, GetFsmMaterial);
  LUDOMAT_RESOLVE(c, ObjectParameter, GetFsmObject);
  LUDOMAT_RESOLVE(c, QuaternionParameter, GetFsmQuaternion);
  LUDOMAT_RESOLVE(c, RectParameter, GetFsmRect);
  LUDOMAT_RESOLVE(c, StringParameter, GetFsmString);
  LUDOMAT_RESOLVE(c, TextureParameter, GetFsmTexture);
  LUDOMAT_RESOLVE(c, Vector2Parameter, GetFsmVector2);
  LUDOMAT_RESOLVE(c, Vector3Parameter, GetFsmVector3);
  // The colour parameter is bound like the others.
  LUDOMAT_RESOLVE(c, ColorParameter, GetFsmColor);
  LUDOMAT_RESOLVE(c, EnumParameter, GetFsmEnum);
  LUDOMAT_RESOLVE(c, ArrayParameter, GetFsmArray);
}

void ResolveProperty(FsmProperty& p, const Fsm* fsm) {
  LUDOMAT_RESOLVE(p, TargetObject, GetFsmObject);
  LUDOMAT_RESOLVE(p, BoolParameter, GetFsmBool);
  LUDOMAT_RESOLVE(p, FloatParameter, GetFsmFloat);
  LUDOMAT_RESOLVE(p, GameObjectParameter, GetFsmGameObject);
  LUDOMAT_RESOLVE(p, IntParameter, GetFsmInt);
  LUDOMAT_RESOLVE(p, MaterialParameter, GetFsmMaterial);
  LUDOMAT_RESOLVE(p, ObjectParameter, GetFsmObject);
  LUDOMAT_RESOLVE(p, QuaternionParameter, GetFsmQuaternion);
  LUDOMAT_RESOLVE(p, RectParameter, GetFsmRect);
  LUDOMAT_RESOLVE(p, StringParameter, GetFsmString);
  LUDOMAT_RESOLVE(p, TextureParameter, GetFsmTexture);
  LUDOMAT_RESOLVE(p, ColorParameter, GetFsmColor);
  LUDOMAT_RESOLVE(p, Vector2Parameter, GetFsmVector2);
  LUDOMAT_RESOLVE(p, Vector3Parameter, GetFsmVector3);
  LUDOMAT_RESOLVE(p, EnumParameter, GetFsmEnum);
  LUDOMAT_RESOLVE(p, ArrayParameter, GetFsmArray);
}

void ResolveEventTarget(FsmEventTarget& t, const Fsm* fsm) {
  LUDOMAT_RESOLVE(t, excludeSelf, GetFsmBool);
  if (t.gameObject != nullptr) LUDOMAT_RESOLVE(*t.gameObject, GameObject, GetFsmGameObject);
  LUDOMAT_RESOLVE(t, fsmName, GetFsmString);
  LUDOMAT_RESOLVE(t, sendToChildren, GetFsmBool);
}

#undef LUDOMAT_RESOLVE

// Each override's target becomes the template machine's variable of its name (when the
// target names one), and its value holder, when the holder's variable names one, is bound
// to the running machine's variable of the holder's name.
void ResolveTemplateControl(TemplateControl& control, const Fsm* fsm) {
  const Fsm* templateMachine = control.Template.exists() ? control.Template.ptr()->fsm.get() : nullptr;
  for (const auto& item : control.VariableOverrides) {
    if (item == nullptr) continue;
    if (templateMachine != nullptr && templateMachine->Variables != nullptr && item->Variable != nullptr &&
        item->Variable->UsesVariable())
      item->Variable = templateMachine->Variables->FindVariable(item->Variable->Name);
    if (item->FsmVar == nullptr) continue;
    const std::shared_ptr<NamedVariable> held = item->FsmVar->NamedVar();
    if (held != nullptr && held->UsesVariable())
      item->FsmVar->setNamedVar(NeedVariables(fsm).FindVariable(item->FsmVar->VariableName));
  }
}

// The list entry at p, or none when the list does not reach p (the versioned kinds).
template <class T>
std::shared_ptr<T> EntryIfPresent(const ActionParamData::Vars<T>& list, std::int32_t p) {
  if (!list.has_value() || p >= static_cast<std::int32_t>(list->size())) return nullptr;
  return ActionParamData::At(list, p, "variables");
}

}  // namespace

StoredValueReader::StoredValueReader(ActionParamData& store, const Fsm* fsm) : store_(store), fsm_(fsm) {
  if (store_.BytesCache.has_value()) bytes_ = std::span<const std::uint8_t>(*store_.BytesCache);
}

namespace {
std::int32_t EndOfEntry(const ActionParamData& s, std::int32_t i, std::int32_t end, int depth) {
  if (depth > StoredValueReader::kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
  const P code = ActionParamData::At(s.ParamCodes, i, "ParamCodes");
  std::int64_t count = 0;
  if (code == P::PlainArray || code == P::NestedObject) {
    const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
    count = code == P::PlainArray ? ActionParamData::At(s.ArrayLengths, p, "ArrayLengths")
                                  : ActionParamData::At(s.ClassFieldCounts, p, "ClassFieldCounts");
  }
  if (count < 0 || count > static_cast<std::int64_t>(end) - i - 1)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
  std::int32_t next = i + 1;
  for (std::int64_t n = 0; n < count; ++n) {
    if (next >= end) throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
    next = EndOfEntry(s, next, end, depth + 1);
  }
  return next;
}
}  // namespace

std::int32_t StoredValueReader::EntryEnd(const ActionParamData& store, std::int32_t index, std::int32_t end) {
  return EndOfEntry(store, index, end, 0);
}

void StoredValueReader::CheckCount(std::int64_t count) const {
  const std::int64_t remaining = static_cast<std::int64_t>(store_.ParamPositions.size()) - store_.ParamCursor - 1;
  if (count < 0 || count > remaining)
    throw rt::ArgumentOutOfRangeException(std::string(texts::kStoredCountError) + std::to_string(count));
}

void StoredValueReader::LoadActionField(rt::Box& target, const rt::FieldInfo& field, std::int32_t index) {
  rt::Box value;
  if (!Read(field.FieldType(), index, Target::Field, value)) return;
  EmptyIfNone(value);
  field.SetValue(target, value);
}

void StoredValueReader::LoadArrayElement(rt::Array& array, const rt::Type& elementType, std::int32_t element,
                                         std::int32_t index) {
  if (element < 0 || element >= array.Length() || index < 0 || index >= store_.GetParamCount()) return;
  rt::Box value;
  if (!Read(elementType, index, Target::Element, value)) return;
  EmptyIfNone(value);
  array.SetValue(value, element);
}

bool StoredValueReader::Read(const rt::Type& type, std::int32_t i, Target target, rt::Box& out) {
  ActionParamData& s = store_;
  const Fsm* fsm = fsm_;
  const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
  const auto byteCount = [&] { return ActionParamData::At(s.ParamByteCounts, i, "ParamByteCounts"); };
  const auto version = [&] { return NeedFsm(fsm).DataVersion; };
  const auto textFromStore = [&]() -> std::string {
    if (version() >= 2 && s.Texts.has_value() && !s.Texts->empty()) return ActionParamData::At(s.Texts, p, "Texts");
    return Convert::ReadText(bytes_, p, byteCount());
  };

  // Versioned kinds: byte form below data version 2, else the kind's list.
  const auto versioned = [&](auto& list, auto unpack, auto get) {
    using V = typename std::remove_reference_t<decltype(list)>::value_type::value_type::element_type;
    std::shared_ptr<V> result;
    if (version() < 2) {
      result = unpack(fsm, bytes_, p, byteCount());
    } else if (std::shared_ptr<V> entry = EntryIfPresent(list, p)) {
      result = entry->Name.empty() ? entry : (NeedVariables(fsm).*get)(entry->Name);
    } else {
      result = std::make_shared<V>();
    }
    out = BoxOf(std::move(result));
    return true;
  };
  // Listed kinds: the entry itself, a new variable for none, the machine's for a name.
  const auto listed = [&](auto& list, auto get, const char* name) {
    using V = typename std::remove_reference_t<decltype(list)>::value_type::value_type::element_type;
    std::shared_ptr<V> entry = ActionParamData::At(list, p, name);
    if (entry == nullptr) entry = std::make_shared<V>();
    out = BoxOf(entry->Name.empty() ? entry : (NeedVariables(fsm).*get)(entry->Name));
    return true;
  };
  // Material and texture variables are plain object entries: a copy of their own kind.
  const auto objectCopy = [&](auto kind, auto get) {
    using V = decltype(kind);
    std::shared_ptr<FsmObject> entry = ActionParamData::At(s.ObjectVars, p, "ObjectVars");
    if (entry == nullptr) {
      out = BoxOf(std::make_shared<V>());
    } else if (entry->Name.empty()) {
      auto copy = std::make_shared<V>();
      static_cast<FsmObject&>(*copy) = *entry;
      out = BoxOf(copy);
    } else {
      out = BoxOf((NeedVariables(fsm).*get)(entry->Name));
    }
    return true;
  };

  if (const auto exact = ExactParamDataType(type)) {
    switch (*exact) {
      case P::FsmGameObject: return listed(s.GameObjectVars, &FsmVariableSet::GetFsmGameObject, "GameObjectVars");
      case P::FsmEvent: {
        const std::string name = textFromStore();
        out = name.empty() ? rt::Box() : BoxOf(FsmEvent::GetFsmEvent(name));
        return true;
      }
      case P::FsmFloat:
        if (fsm == nullptr) {
          engine::Debug::LogError(texts::kFloatWithoutFsm);
          out = BoxOf(std::make_shared<FsmFloat>());
          return true;
        }
        if (fsm->DataVersion < 2 && s.ParamByteCounts.empty()) {
          engine::Debug::LogError(std::string(texts::kNoByteCounts) + std::to_string(fsm->DataVersion));
          out = BoxOf(std::make_shared<FsmFloat>());
          return true;
        }
        return versioned(s.FloatVars, &Convert::UnpackFsmFloat, &FsmVariableSet::GetFsmFloat);
      case P::FsmInt: return versioned(s.IntVars, &Convert::UnpackFsmInt, &FsmVariableSet::GetFsmInt);
      case P::FsmBool: return versioned(s.BoolVars, &Convert::UnpackFsmBool, &FsmVariableSet::GetFsmBool);
      case P::FsmVector2: return versioned(s.Vector2Vars, &Convert::UnpackFsmVector2, &FsmVariableSet::GetFsmVector2);
      case P::FsmVector3: return versioned(s.Vector3Vars, &Convert::UnpackFsmVector3, &FsmVariableSet::GetFsmVector3);
      case P::FsmRect: return versioned(s.RectVars, &Convert::UnpackFsmRect, &FsmVariableSet::GetFsmRect);
      case P::FsmQuaternion:
        return versioned(s.QuaternionVars, &Convert::UnpackFsmQuaternion, &FsmVariableSet::GetFsmQuaternion);
      case P::FsmColor: return versioned(s.ColorVars, &Convert::UnpackFsmColor, &FsmVariableSet::GetFsmColor);
      case P::FsmObject: return listed(s.ObjectVars, &FsmVariableSet::GetFsmObject, "ObjectVars");
      case P::FsmMaterial: return objectCopy(FsmMaterial(), &FsmVariableSet::GetFsmMaterial);
      case P::FsmTexture: return objectCopy(FsmTexture(), &FsmVariableSet::GetFsmTexture);
      case P::FsmString: return listed(s.StringVars, &FsmVariableSet::GetFsmString, "StringVars");
      case P::FsmArray: return listed(s.ArrayVars, &FsmVariableSet::GetFsmArray, "ArrayVars");
      case P::FsmEnum: return listed(s.EnumVars, &FsmVariableSet::GetFsmEnum, "EnumVars");
      case P::FsmAnimationCurve: {
        std::shared_ptr<FsmAnimationCurve> entry = ActionParamData::At(s.Curves, p, "Curves");
        out = BoxOf(entry != nullptr ? entry : std::make_shared<FsmAnimationCurve>());
        return true;
      }
      case P::FsmOwnerRef: {
        std::shared_ptr<FsmOwnerRef> entry = ActionParamData::At(s.OwnerRefs, p, "OwnerRefs");
        if (entry == nullptr) {
          entry = std::make_shared<FsmOwnerRef>();
        } else if (entry->OwnerOption != 0) {
          Resolve(entry->GameObject, fsm, &FsmVariableSet::GetFsmGameObject);
        } else if (entry->GameObject != nullptr) {
          entry->GameObject->EmptyIfNone();
        }
        out = BoxOf(entry);
        return true;
      }
      case P::FsmEventTarget: {
        std::shared_ptr<FsmEventTarget> entry = ActionParamData::At(s.EventTargets, p, "EventTargets");
        if (entry == nullptr) {
          entry = std::make_shared<FsmEventTarget>();
          entry->ResetParameters();
        } else {
          ResolveEventTarget(*entry, fsm);
        }
        out = BoxOf(entry);
        return true;
      }
      case P::GuiLayoutOptionParam: {
        std::shared_ptr<GuiLayoutOptionParam> entry = ActionParamData::At(s.LayoutOptions, p, "LayoutOptions");
        if (entry == nullptr) {
          entry = std::make_shared<GuiLayoutOptionParam>();
        } else {
          Resolve(entry->FloatParam, fsm, &FsmVariableSet::GetFsmFloat);
          Resolve(entry->BoolParam, fsm, &FsmVariableSet::GetFsmBool);
        }
        out = BoxOf(entry);
        return true;
      }
      case P::FunctionCallParams: {
        std::shared_ptr<FunctionCallParams> entry = ActionParamData::At(s.CallParams, p, "CallParams");
        if (entry == nullptr) entry = std::make_shared<FunctionCallParams>();
        else ResolveCallParams(*entry, fsm);
        out = BoxOf(entry);
        return true;
      }
      case P::FsmProperty: {
        std::shared_ptr<FsmProperty> entry = ActionParamData::At(s.PropertyPaths, p, "PropertyPaths");
        if (entry == nullptr) entry = std::make_shared<FsmProperty>();
        else ResolveProperty(*entry, fsm);
        out = BoxOf(entry);
        return true;
      }
      case P::FsmVariable: {
        std::shared_ptr<FsmVariable> entry = ActionParamData::At(s.AnyVars, p, "AnyVars");
        if (entry == nullptr) entry = std::make_shared<FsmVariable>();
        else if (!entry->VariableName.empty()) entry->setNamedVar(NeedVariables(fsm).FindVariable(entry->VariableName));
        // A holder naming none holds its kind's empty value.
        else if (entry->IsNone() && entry->Type() != VariableType::Unknown) entry->SetValue(rt::Box());
        out = BoxOf(entry);
        return true;
      }
      case P::TemplateControl: {
        // The stored control itself; a missing entry gives none.
        std::shared_ptr<TemplateControl> entry = ActionParamData::At(s.TemplateControls, p, "TemplateControls");
        if (entry != nullptr) ResolveTemplateControl(*entry, fsm);
        out = BoxOf(entry);
        return true;
      }
      case P::PlainFloat: out = rt::Box(Convert::ReadFloat(bytes_, p)); return true;
      case P::PlainInt: out = rt::Box(Convert::ReadInt(bytes_, p)); return true;
      case P::PlainBool: out = rt::Box(Convert::ReadBool(bytes_, p)); return true;
      case P::PlainColor: out = rt::Box::From(Convert::ReadColor(bytes_, p)); return true;
      case P::PlainVector2: out = rt::Box::From(Convert::ReadVector2(bytes_, p)); return true;
      case P::PlainVector3: out = rt::Box::From(Convert::ReadVector3(bytes_, p)); return true;
      case P::PlainVector4: out = rt::Box::From(Convert::ReadVector4(bytes_, p)); return true;
      case P::PlainRect: out = rt::Box::From(Convert::ReadRect(bytes_, p)); return true;
      case P::PlainString: out = rt::Box(textFromStore()); return true;
      default: break;  // the general rules (a plain quaternion among them)
    }
  }
  return ReadGeneral(type, i, target, out);
}

bool StoredValueReader::ReadGeneral(const rt::Type& type, std::int32_t i, Target target, rt::Box& out) {
  ActionParamData& s = store_;
  const std::int32_t p = ActionParamData::At(s.ParamPositions, i, "ParamPositions");
  const bool field = target == Target::Field;

  if (type.IsEnum()) {
    out = Convert::MakeEnumValue(type, Convert::ReadInt(bytes_, p));
    return true;
  }
  if (const rt::Type* objectVar = ParamKindType(P::FsmObject); objectVar != nullptr && type.IsSubclassOf(*objectVar)) {
    std::shared_ptr<FsmObject> entry = ActionParamData::At(s.ObjectVars, p, "ObjectVars");
    if (entry == nullptr && !field) return false;
    out = BoxOf(entry);
    return true;
  }
  if (IsEngineObjectType(type)) {
    const engine::Ref<engine::Object>& entry = ActionParamData::At(s.EngineObjects, p, "EngineObjects");
    if (entry.root() == nullptr) {
      if (!field) return false;
      out = rt::Box();
      return true;
    }
    // An object of exactly the base class stands for a reference the scene could not keep.
    const engine::Object& object = *entry.root();
    if (field && typeid(object) == typeid(engine::Object)) return false;
    out = rt::Box(std::static_pointer_cast<rt::Object>(entry.root()));
    return true;
  }
  if (type.IsArray()) {
    if (!field) {
      // The element's own entries are passed over, so that what follows reads its own.
      engine::Debug::LogError(texts::kNestedArrayElement);
      s.ParamCursor = EntryEnd(s, i, s.GetParamCount()) - 1;
      return false;
    }
    const std::string& elementName = ActionParamData::At(s.ArrayElementTypes, p, "ArrayElementTypes");
    const rt::Type* element = ReflectionUtil::GetGlobalType(elementName);
    if (element == nullptr) throw rt::ArgumentException(std::string(texts::kStoredTypeMissing) + elementName);
    const std::int32_t length = ActionParamData::At(s.ArrayLengths, p, "ArrayLengths");
    CheckCount(length);
    if (depth_ >= kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
    std::shared_ptr<rt::Array> array = rt::Array::CreateInstance(*element, length);
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    for (std::int32_t e = 0; e < length; ++e) {
      ++s.ParamCursor;
      LoadArrayElement(*array, *element, e, s.ParamCursor);
    }
    out = rt::Box(std::static_pointer_cast<rt::Object>(array));
    return true;
  }
  if (!type.IsInterface() && !type.IsValueType()) {
    const std::string& className = ActionParamData::At(s.ClassTypeNames, p, "ClassTypeNames");
    const rt::Type* classType = ReflectionUtil::GetGlobalType(className);
    if (classType == nullptr) throw rt::ArgumentException(std::string(texts::kStoredTypeMissing) + className);
    // Only a class that fits the field is made: scene data names no other class.
    if (!type.IsAssignableFrom(*classType) || classType->IsAbstract() || !classType->HasDefaultConstructor())
      throw rt::ArgumentException(std::string(texts::kStoredTypeNotAssignable) + className);
    const std::int32_t count = ActionParamData::At(s.ClassFieldCounts, p, "ClassFieldCounts");
    CheckCount(count);
    if (depth_ >= kMaxDepth) throw rt::InvalidOperationException(std::string(texts::kNestingTooDeep));
    rt::Box instance = classType->CreateInstance();
    ++depth_;
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    for (std::int32_t round = 0; round < count; ++round) {
      ++s.ParamCursor;
      const std::int32_t entry = s.ParamCursor;
      const std::string& name = ActionParamData::At(s.ParamNames, entry, "ParamNames");
      if (const rt::FieldInfo* g = classType->GetField(name, rt::kPublicInstance)) LoadActionField(instance, *g, entry);
      // The sub-field's nested entries are passed over whether it was read or not (its
      // name may match no field any more), so the next sub-field reads its own entry.
      s.ParamCursor = EntryEnd(s, entry, s.GetParamCount()) - 1;
    }
    out = instance;
    return true;
  }
  if (field) {
    engine::Debug::LogError(std::string(texts::kUnreadableFieldType) + type.FullName());
    out = rt::Box();
    return true;
  }
  out = rt::Box();
  return true;
}

}  // namespace ludomat
