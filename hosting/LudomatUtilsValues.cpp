// LudomatUtils: values between holders, machine variables and boxes; measuring values.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/CoreTypeLookup.h"
#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatUtils.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = VariableType;

// ---- kinds ----------------------------------------------------------------------------

const rt::Type* LudomatUtils::ValueTypeOfKind(VariableType kind) {
  // Callers compare the returned pointers by address, in the acceptance test of ApplyValueToFsmVar
  // and in ParseValueFromStringAsType. Each entry must therefore be the same descriptor that a box
  // of that type reports.
  switch (kind) {
    case VT::Float: return rt::CachedCppType<float>();
    case VT::Int: return rt::CachedCppType<std::int32_t>();
    case VT::Bool: return rt::CachedCppType<bool>();
    case VT::GameObject: return detail::GameObjectType();
    case VT::String: return rt::CachedCppType<std::string>();
    case VT::Vector2: return rt::CachedCppType<engine::Vector2>();
    case VT::Vector3: return rt::CachedCppType<engine::Vector3>();
    case VT::Color: return rt::CachedCppType<engine::Color>();
    case VT::Rect: return rt::CachedCppType<engine::Rect>();
    case VT::Material: return detail::MaterialType();
    // The texture kind stands for Texture2D, so the acceptance test refuses other texture classes.
    case VT::Texture: return rt::CachedCppType<engine::Texture2D>();
    case VT::Quaternion: return rt::CachedCppType<engine::Quaternion>();
    case VT::Object: return detail::EngineObjectType();
    case VT::Array: return rt::TypeRegistry::Instance().GetType("System.Array");
    case VT::Enum: return rt::TypeRegistry::Instance().GetType("System.Enum");
    case VT::Unknown: break;
  }
  return nullptr;
}

// Kind and name together identify a variable. A null set or the unknown kind gives null, so
// callers such as GetValueFromFsmVar need only test the result.
std::shared_ptr<NamedVariable> LudomatUtils::GetVariableOfKind(const FsmVariableSet* variables, VariableType kind,
                                                               std::string_view name) {
  if (variables == nullptr) return nullptr;
  switch (kind) {
    case VT::Float: return variables->GetFsmFloat(name);
    case VT::Int: return variables->GetFsmInt(name);
    case VT::Bool: return variables->GetFsmBool(name);
    case VT::GameObject: return variables->GetFsmGameObject(name);
    case VT::String: return variables->GetFsmString(name);
    case VT::Vector2: return variables->GetFsmVector2(name);
    case VT::Vector3: return variables->GetFsmVector3(name);
    case VT::Color: return variables->GetFsmColor(name);
    case VT::Rect: return variables->GetFsmRect(name);
    case VT::Material: return variables->GetFsmMaterial(name);
    case VT::Texture: return variables->GetFsmTexture(name);
    case VT::Quaternion: return variables->GetFsmQuaternion(name);
    case VT::Object: return variables->GetFsmObject(name);
    case VT::Array: return variables->GetFsmArray(name);
    case VT::Enum: return variables->GetFsmEnum(name);
    case VT::Unknown: break;
  }
  return nullptr;
}

// Boxing the enumeration value lets the runtime supply its name, so no separate table has to be
// kept in step with the kinds. The name goes into log messages and the unsupported marker.
std::string LudomatUtils::KindName(VariableType kind) { return rt::Box::From(kind).ToString(); }

namespace {

// A missing machine and a machine without variables both become a null set, which
// GetVariableOfKind accepts.
const FsmVariableSet* VariablesOf(const Fsm* fsm) { return fsm != nullptr ? fsm->Variables.get() : nullptr; }

// The current value of a machine variable, boxed (an array gives its item array itself).
rt::Box BoxVariable(const NamedVariable& variable) {
  // Arrays and enums are recognised first because they have typed accessors of their own; the
  // other variables go through RawValue. A caller that changes the returned array changes the
  // variable's items too.
  if (const auto* array = dynamic_cast<const FsmArray*>(&variable))
    return rt::Box(std::shared_ptr<rt::Object>(array->Values()));
  if (const auto* enumVariable = dynamic_cast<const FsmEnum*>(&variable)) return enumVariable->Value();
  return variable.RawValue();
}

// Where a refused write happened: " (state: S, machine: M, object: O)".
std::string Where(const Fsm& fsm) {
  // The machine is taken by reference, so callers must have ruled out a null one before they build
  // an error text.
  return std::string(texts::kApplyInState) + fsm.ActiveStateName + std::string(texts::kApplyInFsm) + fsm.Name +
         std::string(texts::kApplyOnOwner) + fsm.GetOwnerName() + std::string(texts::kApplyWhereEnd);
}

// Keeps the log texts usable when a value or a kind has no type.
std::string TypeName(const rt::Type* type) { return type != nullptr ? type->Name() : std::string("null"); }

bool IsType(const rt::Type* type, const rt::Type* wanted) { return type != nullptr && type == wanted; }

// Compares by full name, for classes that have no C++ type to compare with.
bool IsNamed(const rt::Type* type, std::string_view fullName) { return type != nullptr && type->FullName() == fullName; }

constexpr std::string_view kProceduralMaterial = "UnityEngine.ProceduralMaterial";

// The value as an engine object; InvalidCastException for anything else.
engine::Ref<engine::Object> EngineObjectOf(const rt::Box& value) {
  // AsEngineObject signals a value that is not an engine object by null, which becomes an
  // exception here so that no empty reference is written in place of a wrong value.
  std::shared_ptr<engine::Object> object = detail::AsEngineObject(value);
  if (!object) throw rt::InvalidCastException("Specified cast is not valid.");
  return engine::Ref<engine::Object>(std::move(object));
}

// The variable of the holder's kind and name set to its kind's empty value.
void ResetVariable(const FsmVariableSet* variables, const FsmVariable& holder) {
  const std::string& name = holder.VariableName;
  // The getter is chosen by the holder's kind, since an empty value has no type to choose by.
  switch (holder.Type()) {
    case VT::Bool: variables->GetFsmBool(name)->Value = false; break;
    // The empty colour is opaque black, so alpha is 1 and not 0.
    case VT::Color: variables->GetFsmColor(name)->Value = engine::Color(0.0f, 0.0f, 0.0f, 1.0f); break;
    case VT::Int: variables->GetFsmInt(name)->Value = 0; break;
    case VT::Float: variables->GetFsmFloat(name)->Value = 0.0f; break;
    case VT::GameObject: variables->GetFsmGameObject(name)->Value.reset(); break;
    case VT::Material: variables->GetFsmMaterial(name)->Value.reset(); break;
    case VT::Texture: variables->GetFsmTexture(name)->Value.reset(); break;
    case VT::Object: variables->GetFsmObject(name)->Value.reset(); break;
    // The neutral rotation is the identity. A quaternion of four zeros would not be a rotation.
    case VT::Quaternion: variables->GetFsmQuaternion(name)->Value = engine::Quaternion::identity(); break;
    case VT::Rect: variables->GetFsmRect(name)->Value = engine::Rect(); break;
    case VT::String: variables->GetFsmString(name)->Value = std::string(); break;
    case VT::Vector2: variables->GetFsmVector2(name)->Value = engine::Vector2(); break;
    case VT::Vector3: variables->GetFsmVector3(name)->Value = engine::Vector3(); break;
    // Enums and arrays reset themselves, because their empty value depends on more than the kind,
    // such as the enumeration type.
    case VT::Enum: variables->GetFsmEnum(name)->ResetValue(); break;
    case VT::Array: variables->GetFsmArray(name)->Reset(); break;
    case VT::Unknown: break;
  }
}

}  // namespace

// ---- holders and machine variables ----------------------------------------------------

void LudomatUtils::RefreshFsmVar(const Fsm* fsm, FsmVariable* holder) {
  // A holder that does not use a variable has its own value, which must not be overwritten.
  if (fsm == nullptr || holder == nullptr || !holder->UseVariable) return;
  const std::shared_ptr<NamedVariable> variable =
      GetVariableOfKind(VariablesOf(fsm), holder->Type(), holder->VariableName);
  // If the variable is not found, the holder keeps the value it had.
  if (variable) holder->GetValueFrom(variable.get());
}

// Reads the variable directly and does not go through the holder's stored copy, so no
// RefreshFsmVar call is needed first.
rt::Box LudomatUtils::GetValueFromFsmVar(const Fsm* fsm, const FsmVariable* holder) {
  if (fsm == nullptr || holder == nullptr) return {};
  if (holder->UseVariable) {
    const std::shared_ptr<NamedVariable> variable =
        GetVariableOfKind(VariablesOf(fsm), holder->Type(), holder->VariableName);
    // A missing variable gives a none box. The holder's own value is not used as a substitute.
    return variable ? BoxVariable(*variable) : rt::Box();
  }
  return holder->GetValue();
}

// Null and empty arrays mean the same: the array variable is reset. For a holder of another kind
// an empty array writes nothing and still counts as success, while a filled one is logged and
// refused.
bool LudomatUtils::ApplyArrayToFsmVar(const Fsm* fsm, const FsmVariable* holder,
                                      const std::shared_ptr<rt::Array>& values) {
  if (fsm == nullptr || holder == nullptr) return false;
  const FsmVariableSet* variables = VariablesOf(fsm);
  if (!values || values->Length() == 0) {
    if (holder->Type() == VT::Array && variables != nullptr) variables->GetFsmArray(holder->VariableName)->Reset();
    return true;
  }
  if (holder->Type() == VT::Array) {
    if (variables != nullptr) variables->GetFsmArray(holder->VariableName)->setValues(values);
    return true;
  }
  engine::Debug::LogError(std::string(texts::kApplyArrayLead) + KindName(holder->Type()) + Where(*fsm));
  return false;
}

// The holder only supplies the kind and the name; the write goes to the machine variable, whatever
// the holder's use flag says.
bool LudomatUtils::ApplyValueToFsmVar(const Fsm* fsm, const FsmVariable* holder, const rt::Box& value) {
  if (fsm == nullptr || holder == nullptr) return false;
  const FsmVariableSet* variables = VariablesOf(fsm);
  if (variables == nullptr) return false;
  const VariableType kind = holder->Type();
  // This comes before the type checks because a none box has no type to compare.
  if (value.IsNone()) {
    ResetVariable(variables, *holder);
    return true;
  }

  // Acceptance: the value's type must be the kind's, except for the object and enum
  // kinds and for the types converted below.
  const rt::Type* expected = ValueTypeOfKind(kind);
  const rt::Type* valueType = value.GetType();
  const rt::BoxKind boxKind = value.Kind();
  // These types pass although they differ from the type of the kind, since the write below casts
  // them: a Double reaches a float variable and a Byte reaches an int variable.
  const bool converted = boxKind == rt::BoxKind::Double || boxKind == rt::BoxKind::Int64 ||
                         boxKind == rt::BoxKind::Byte || IsNamed(valueType, kProceduralMaterial);
  // A text offered to an int holder, for example, stops here. The error names both types and the
  // place, and no variable is touched.
  if (valueType != expected && kind != VT::Object && kind != VT::Enum && !converted) {
    engine::Debug::LogError(std::string(texts::kApplyMismatchLead) + TypeName(expected) +
                            std::string(texts::kApplyMismatchGot) + TypeName(valueType) + Where(*fsm));
    return false;
  }

  // Writing: the value's type chooses the variable, first match.
  const std::string& name = holder->VariableName;
  if (boxKind == rt::BoxKind::Boolean) {
    variables->GetFsmBool(name)->Value = value.AsBoolean();
  } else if (IsType(valueType, rt::CachedCppType<engine::Color>())) {
    variables->GetFsmColor(name)->Value = value.Get<engine::Color>();
  } else if (boxKind == rt::BoxKind::Int32 || boxKind == rt::BoxKind::Byte) {
    variables->GetFsmInt(name)->Value = static_cast<std::int32_t>(value.RawSigned());
  } else if (boxKind == rt::BoxKind::Int64) {
    const std::int64_t number = value.AsInt64();
    // The holder's kind decides between the two number variables, because an Int64 fits neither
    // exactly.
    if (kind == VT::Int) {
      // The range is tested before the cast, which would otherwise change the number silently:
      // 3000000000 raises the exception instead of turning negative.
      if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        throw rt::OverflowException("Value was either too large or too small for an Int32.");
      variables->GetFsmInt(name)->Value = static_cast<std::int32_t>(number);
    } else if (kind == VT::Float) {
      variables->GetFsmFloat(name)->Value = static_cast<float>(number);
    }
  } else if (boxKind == rt::BoxKind::Single) {
    variables->GetFsmFloat(name)->Value = value.AsSingle();
  } else if (boxKind == rt::BoxKind::Double) {
    // The double is narrowed to float, so digits beyond float precision are lost.
    variables->GetFsmFloat(name)->Value = static_cast<float>(value.AsDouble());
  } else if (IsType(valueType, detail::GameObjectType())) {
    variables->GetFsmGameObject(name)->Value = engine::Ref<engine::GameObject>::From(value.AsObject());
  } else if (IsType(valueType, detail::MaterialType()) || IsNamed(valueType, kProceduralMaterial)) {
    // The reference is stored through EngineObjectOf, which raises InvalidCastException if the box
    // does not hold an engine object.
    variables->GetFsmMaterial(name)->Value = EngineObjectOf(value);
  } else if (IsType(valueType, detail::EngineObjectType()) || kind == VT::Object) {
    // For the object kind this takes whatever the branches above have left, since acceptance let
    // every type through. A value that is not an engine object then fails in EngineObjectOf.
    variables->GetFsmObject(name)->Value = EngineObjectOf(value);
  } else if (IsType(valueType, rt::CachedCppType<engine::Quaternion>())) {
    variables->GetFsmQuaternion(name)->Value = value.Get<engine::Quaternion>();
  } else if (IsType(valueType, rt::CachedCppType<engine::Rect>())) {
    variables->GetFsmRect(name)->Value = value.Get<engine::Rect>();
  } else if (boxKind == rt::BoxKind::String) {
    variables->GetFsmString(name)->Value = value.AsString();
  } else if (IsType(valueType, rt::CachedCppType<engine::Texture2D>())) {
    variables->GetFsmTexture(name)->Value = EngineObjectOf(value);
  } else if (IsType(valueType, rt::CachedCppType<engine::Vector2>())) {
    variables->GetFsmVector2(name)->Value = value.Get<engine::Vector2>();
  } else if (IsType(valueType, rt::CachedCppType<engine::Vector3>())) {
    variables->GetFsmVector3(name)->Value = value.Get<engine::Vector3>();
  } else if (valueType != nullptr && valueType->IsEnum()) {
    // Enumerations are tested after the fixed types because each has a type of its own, so there
    // is no single descriptor to compare with.
    variables->GetFsmEnum(name)->setValue(value);
  } else {
    // An accepted type without a branch is only logged, and the call still returns true.
    engine::Debug::LogWarning(std::string(texts::kApplyUnsupportedType) + TypeName(valueType));
  }
  return true;
}

// ---- measures -------------------------------------------------------------------------

namespace {

// The volume of the renderer's bounds, read through the type service: a renderer class
// without a bounds property has no extent.
float RendererVolume(const engine::Ref<engine::GameObject>& gameObject) {
  const engine::Ref<engine::Renderer> renderer = gameObject->GetComponent<engine::Renderer>();
  // An object without a renderer has no extent and measures 0.
  if (!renderer) return 0.0f;
  // The property reader takes its target as a box, so the renderer is wrapped as a general engine
  // object first.
  const rt::Box target = rt::Box::From(engine::Ref<engine::Object>(renderer));
  const rt::Type& type = renderer->GetType();
  const rt::PropertyInfo* bounds = type.GetProperty("bounds");
  if (bounds == nullptr) return 0.0f;
  engine::Bounds box;
  // TryGet guards against a property of the same name that holds another type, which also counts
  // as no extent.
  if (!bounds->GetValue(target).TryGet(box)) return 0.0f;
  const engine::Vector3 size = box.size();
  // A size of (2, 3, 4) gives 24. A renderer that is flat in one direction gives 0.
  return size.x * size.y * size.z;
}

// Lengths below about 0.00001 count as zero, and the test is made on the square so that no root is
// needed for it. A vector (3, 4) has the square 25 and gives 25 with the flag or 5 without.
float VectorMeasure(float squaredLength, bool useSquaredLength) {
  if (squaredLength < 9.9999994e-11f) return 0.0f;
  return useSquaredLength ? squaredLength : std::sqrt(squaredLength);
}

}  // namespace

// Apart from none, which measures 0, the box must hold the type that belongs to the kind, because
// the accessors are picked by kind alone. Kinds without a measure, such as bools and colours, give
// 0.
float LudomatUtils::GetFloatFromObject(const rt::Box& value, VariableType kind, bool useSquaredLength) {
  if (value.IsNone()) return 0.0f;
  switch (kind) {
    case VT::Float: return value.AsSingle();
    case VT::Int: return static_cast<float>(value.AsInt32());
    case VT::GameObject: {
      // A box that holds no object is passed on as a null pointer, so it fails the isSet test
      // below and raises the cast exception.
      const auto gameObject = engine::Ref<engine::GameObject>::From(value.Kind() == rt::BoxKind::Object
                                                                        ? value.AsObject()
                                                                        : std::shared_ptr<rt::Object>());
      if (!gameObject.isSet()) throw rt::InvalidCastException("Specified cast is not valid.");
      // A reference that is set but no longer leads to a live object measures 0 and does not raise
      // an exception.
      return gameObject ? RendererVolume(gameObject) : 0.0f;
    }
    // The text is parsed as a number here; its length plays no part in this form.
    case VT::String: return rt::ParseSingle(value.AsString());
    case VT::Vector2: return VectorMeasure(value.Get<engine::Vector2>().sqrMagnitude(), useSquaredLength);
    case VT::Vector3: return VectorMeasure(value.Get<engine::Vector3>().sqrMagnitude(), useSquaredLength);
    case VT::Rect: {
      const auto rect = value.Get<engine::Rect>();
      // A rectangle is measured by its area: width 3 and height 2 give 6.
      return rect.width * rect.height;
    }
    default: return 0.0f;
  }
}

}  // namespace ludomat
