/*
 * Describes six parameter record classes to the type service, so that their fields can be reached
 * by name. Each chain opens a class under the shared namespace and then binds one text name to one
 * member pointer per call. The chains are independent of each other and hold no state here; what
 * persists is whatever the registry keeps. A field added to one of these classes needs its own
 * entry at the matching place in the chain, since the entries follow declaration order.
 */
#include "core/ParameterTypes.h"

#include <typeinfo>

#include "core/FsmAnimationCurve.h"
#include "core/FsmProperty.h"
#include "core/FsmVariable.h"
#include "core/FunctionCallParams.h"
#include "core/GuiLayoutOptionParam.h"
#include "core/NamedVariable.h"
#include "core/VariableOverride.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ludomat {

namespace {
// The namespace half of each registered name: with "FsmProperty" it gives Ludomat.FsmProperty. It
// is a text of its own, so renaming the C++ namespace does not change it.
constexpr const char* kNs = "Ludomat";
}

// The text names are separate from the C++ member names: namedVar_ is entered as "NamedVar" and
// type_ as "Type". Renaming a member therefore means changing only the pointer, while changing the
// text changes the name that the type service knows. The nonPublic() mark applies to the field
// just before it, so it has to move together with that field when entries are reordered.
void RegisterParameterTypes(engine::rt::TypeRegistry& reg) {
  // The caches of TypeName and intValue, and the variable worked through, are rebuilt
  // after load: not stored.
  reg.type<FsmVariable>(kNs, "FsmVariable")
      .field("VariableName", &FsmVariable::VariableName)
      .field("TypeName", &FsmVariable::TypeName)
      .field("UseVariable", &FsmVariable::UseVariable)
      .field("NamedVar", &FsmVariable::namedVar_).nonPublic()
      .field("NamedVarType", &FsmVariable::namedVarType_).nonPublic()
      .field("EnumType", &FsmVariable::enumType_).nonPublic()
      .field("EnumValue", &FsmVariable::enumValue_).nonPublic()
      .field("ObjectType", &FsmVariable::objectType_).nonPublic()
      .field("Type", &FsmVariable::type_)
      .field("floatValue", &FsmVariable::floatValue)
      .field("intValue", &FsmVariable::intValue)
      .field("boolValue", &FsmVariable::boolValue)
      .field("stringValue", &FsmVariable::stringValue)
      .field("vector4Value", &FsmVariable::vector4Value)
      .field("objectReference", &FsmVariable::objectReference)
      .field("arrayValue", &FsmVariable::arrayValue);

  // All three fields are public entries; FsmVar carries the replacement value as a record of its
  // own, and OverrideFlag is stored beside it.
  reg.type<VariableOverride>(kNs, "VariableOverride")
      .field("Variable", &VariableOverride::Variable)
      .field("FsmVar", &VariableOverride::FsmVar)
      .field("OverrideFlag", &VariableOverride::OverrideFlag);

  // One slot is entered for each parameter kind, whichever kind ParameterType names.
  // ObjectParameter stands between the game object and the string here, whereas FsmProperty below
  // has it after the quaternion, so the two lists cannot be copied over each other.
  reg.type<FunctionCallParams>(kNs, "FunctionCallParams")
      .field("FunctionName", &FunctionCallParams::FunctionName)
      .field("ParameterType", &FunctionCallParams::ParameterType)
      .field("BoolParameter", &FunctionCallParams::BoolParameter)
      .field("FloatParameter", &FunctionCallParams::FloatParameter)
      .field("IntParameter", &FunctionCallParams::IntParameter)
      .field("GameObjectParameter", &FunctionCallParams::GameObjectParameter)
      .field("ObjectParameter", &FunctionCallParams::ObjectParameter)
      .field("StringParameter", &FunctionCallParams::StringParameter)
      .field("Vector2Parameter", &FunctionCallParams::Vector2Parameter)
      .field("Vector3Parameter", &FunctionCallParams::Vector3Parameter)
      .field("RectParameter", &FunctionCallParams::RectParameter)
      .field("QuaternionParameter", &FunctionCallParams::QuaternionParameter)
      .field("MaterialParameter", &FunctionCallParams::MaterialParameter)
      .field("TextureParameter", &FunctionCallParams::TextureParameter)
      .field("ColorParameter", &FunctionCallParams::ColorParameter)
      .field("EnumParameter", &FunctionCallParams::EnumParameter)
      .field("ArrayParameter", &FunctionCallParams::ArrayParameter);

  // Both the float and the bool slot are entered, whatever Option holds.
  reg.type<GuiLayoutOptionParam>(kNs, "GuiLayoutOptionParam")
      .field("Option", &GuiLayoutOptionParam::Option)
      .field("FloatParam", &GuiLayoutOptionParam::FloatParam)
      .field("BoolParam", &GuiLayoutOptionParam::BoolParam);

  // The curve is the record's only field, so its entry fits on the line that opens the class.
  reg.type<FsmAnimationCurve>(kNs, "FsmAnimationCurve").field("curve", &FsmAnimationCurve::curve);

  // The resolved types and the resolution state are rebuilt from the live target.
  reg.type<FsmProperty>(kNs, "FsmProperty")
      .field("TargetObject", &FsmProperty::TargetObject)
      .field("TargetTypeName", &FsmProperty::TargetTypeName)
      .field("TargetType", &FsmProperty::TargetType).nonPublic()
      .field("PropertyName", &FsmProperty::PropertyName)
      .field("PropertyType", &FsmProperty::PropertyType).nonPublic()
      .field("BoolParameter", &FsmProperty::BoolParameter)
      .field("FloatParameter", &FsmProperty::FloatParameter)
      .field("IntParameter", &FsmProperty::IntParameter)
      .field("GameObjectParameter", &FsmProperty::GameObjectParameter)
      .field("StringParameter", &FsmProperty::StringParameter)
      .field("Vector2Parameter", &FsmProperty::Vector2Parameter)
      .field("Vector3Parameter", &FsmProperty::Vector3Parameter)
      .field("RectParameter", &FsmProperty::RectParameter)
      .field("QuaternionParameter", &FsmProperty::QuaternionParameter)
      .field("ObjectParameter", &FsmProperty::ObjectParameter)
      .field("MaterialParameter", &FsmProperty::MaterialParameter)
      .field("TextureParameter", &FsmProperty::TextureParameter)
      .field("ColorParameter", &FsmProperty::ColorParameter)
      .field("EnumParameter", &FsmProperty::EnumParameter)
      .field("ArrayParameter", &FsmProperty::ArrayParameter)
      .field("setProperty", &FsmProperty::setProperty)
      .field("initialized", &FsmProperty::initialized_).nonPublic()
      .field("cachedTarget", &FsmProperty::cachedTarget_).nonPublic()
      .field("memberChain", &FsmProperty::memberChain_).nonPublic();
}

}  // namespace ludomat
