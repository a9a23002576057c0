/*
 * Describes the core classes to the type service by chaining names and member pointers onto
 * builders, and clears the core's shared static state. Registration runs from the enumerations
 * through the common variable base and the typed variables to the containers and globals that hold
 * them, then hands the same registry on for the parameter types. Members entered as fields are
 * stored data, while those entered as properties go through a getter and setter.
 */
#include "core/CoreTypes.h"

#include "core/CoreTexts.h"

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "core/ParameterTypes.h"
#include "core/SimpleVariables.h"
#include "core/VariableType.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace ludomat {

namespace {
constexpr const char* kNs = "Ludomat";

// The value field of a simple variable, after the NamedVariable fields it inherits.
template <class V>
void RegisterSimple(engine::rt::TypeRegistry& reg, const char* name) {
  // The builder's type depends on V, so the template keyword is needed for base to be parsed as a
  // member template. V must have a member called Value.
  reg.type<V>(kNs, name).template base<NamedVariable>().field("Value", &V::Value);
}
}  // namespace

void RegisterCoreTypes(engine::rt::TypeRegistry& reg) {
  using VT = VariableType;
  // The numbers come from the C++ enumerators, so reordering these lines changes no value; the
  // quoted names are separate text and do not follow a rename in C++.
  reg.type<VariableType>(kNs, "VariableType")
      .value("Unknown", VT::Unknown)
      .value("Float", VT::Float)
      .value("Int", VT::Int)
      .value("Bool", VT::Bool)
      .value("GameObject", VT::GameObject)
      .value("String", VT::String)
      .value("Vector2", VT::Vector2)
      .value("Vector3", VT::Vector3)
      .value("Color", VT::Color)
      .value("Rect", VT::Rect)
      .value("Material", VT::Material)
      .value("Texture", VT::Texture)
      .value("Quaternion", VT::Quaternion)
      .value("Object", VT::Object)
      .value("Array", VT::Array)
      .value("Enum", VT::Enum);
  // Namespace and name come from the shared text constants, not from kNs. PlaceholderEnumType
  // finds this entry by its C++ type, so changing those texts does not affect that lookup.
  reg.type<EnumPlaceholder>(texts::kPlaceholderEnumNamespace, texts::kPlaceholderEnumName)
      .value(texts::kPlaceholderEnumMember, EnumPlaceholder::None);

  // Entered ahead of the variable types that name it as their base. They list just their own
  // members and take these five from here, so a field added here reaches all of them.
  reg.type<NamedVariable>(kNs, "NamedVariable")
      .field("UseVariable", &NamedVariable::UseVariable)
      .field("Name", &NamedVariable::Name)
      .field("Tooltip", &NamedVariable::Tooltip)
      .field("ShowInInspector", &NamedVariable::ShowInInspector)
      .field("NetworkSync", &NamedVariable::NetworkSync);

  // These ten add a single Value field to the base. A variable type with further state needs its
  // own chain, as the ones below have, because the helper would leave the extra members
  // unregistered.
  RegisterSimple<FsmFloat>(reg, "FsmFloat");
  RegisterSimple<FsmInt>(reg, "FsmInt");
  RegisterSimple<FsmBool>(reg, "FsmBool");
  RegisterSimple<FsmString>(reg, "FsmString");
  RegisterSimple<FsmVector2>(reg, "FsmVector2");
  RegisterSimple<FsmVector3>(reg, "FsmVector3");
  RegisterSimple<FsmColor>(reg, "FsmColor");
  RegisterSimple<FsmRect>(reg, "FsmRect");
  RegisterSimple<FsmQuaternion>(reg, "FsmQuaternion");
  RegisterSimple<FsmGameObject>(reg, "FsmGameObject");

  // The resolved object type is a cache of TypeName: a property, not stored.
  reg.type<FsmObject>(kNs, "FsmObject")
      .base<NamedVariable>()
      .field("TypeName", &FsmObject::TypeName)
      .field("Value", &FsmObject::Value)
      .property("ObjectType", &FsmObject::ObjectType, &FsmObject::setObjectType);
  // Material and texture variables add no fields: TypeName, Value and the ObjectType property come
  // from FsmObject, which is entered just before them.
  reg.type<FsmMaterial>(kNs, "FsmMaterial").base<FsmObject>();
  reg.type<FsmTexture>(kNs, "FsmTexture").base<FsmObject>();

  // The registered names differ from some members, such as ElementType for elementType_. The
  // element data is spread over separate lists, so a new list needs a field here to be stored with
  // the array.
  reg.type<FsmArray>(kNs, "FsmArray")
      .base<NamedVariable>()
      .field("ElementType", &FsmArray::elementType_)
      .field("ObjectTypeName", &FsmArray::objectTypeName_)
      .field("floatValues", &FsmArray::floatValues)
      .field("intValues", &FsmArray::intValues)
      .field("boolValues", &FsmArray::boolValues)
      .field("stringValues", &FsmArray::stringValues)
      .field("vector4Values", &FsmArray::vector4Values)
      .field("objectReferences", &FsmArray::objectReferences)
      .property("ObjectType", &FsmArray::ObjectType, &FsmArray::setObjectType);

  // The enumeration type and the value are rebuilt from EnumName and IntValue.
  reg.type<FsmEnum>(kNs, "FsmEnum")
      .base<NamedVariable>()
      .field("EnumName", &FsmEnum::EnumName)
      .field("IntValue", &FsmEnum::IntValue)
      .property("EnumType", &FsmEnum::EnumType, &FsmEnum::setEnumType)
      .property("Value", &FsmEnum::Value, &FsmEnum::setValue);

  // One list per variable kind. A new kind needs its list here as well as its own type entry
  // above. The static GlobalsSyncedThisFrame mark is not registered, so it stays out of stored
  // data.
  reg.type<FsmVariableSet>(kNs, "FsmVariableSet")
      .field("FloatVariables", &FsmVariableSet::FloatVariables)
      .field("IntVariables", &FsmVariableSet::IntVariables)
      .field("BoolVariables", &FsmVariableSet::BoolVariables)
      .field("StringVariables", &FsmVariableSet::StringVariables)
      .field("Vector2Variables", &FsmVariableSet::Vector2Variables)
      .field("Vector3Variables", &FsmVariableSet::Vector3Variables)
      .field("ColorVariables", &FsmVariableSet::ColorVariables)
      .field("RectVariables", &FsmVariableSet::RectVariables)
      .field("QuaternionVariables", &FsmVariableSet::QuaternionVariables)
      .field("GameObjectVariables", &FsmVariableSet::GameObjectVariables)
      .field("ObjectVariables", &FsmVariableSet::ObjectVariables)
      .field("MaterialVariables", &FsmVariableSet::MaterialVariables)
      .field("TextureVariables", &FsmVariableSet::TextureVariables)
      .field("ArrayVariables", &FsmVariableSet::ArrayVariables)
      .field("EnumVariables", &FsmVariableSet::EnumVariables)
      .field("Categories", &FsmVariableSet::Categories)
      .field("CategoryIDs", &FsmVariableSet::CategoryIDs);

  // Events are made through the registry only (scene data names them by text).
  reg.type<FsmEvent>(kNs, "FsmEvent")
      .field("Name", &FsmEvent::name_)
      .field("IsSystemEvent", &FsmEvent::isSystemEvent_)
      .field("IsGlobal", &FsmEvent::isGlobal_)
      .field("Path", &FsmEvent::path_);

  reg.type<LudomatGlobals>(kNs, "LudomatGlobals")
      .base<engine::ScriptableObject>()
      .field("Variables", &LudomatGlobals::Variables)
      .field("Events", &LudomatGlobals::Events);

  RegisterParameterTypes(reg);
}

// Machines match events to transitions by pointer, not by name. One initialised before this call
// may keep event objects that later lookups by name no longer return, so build machines after the
// reset. The static debugger and event data state of Fsm is not touched here; Fsm::ResetStatics
// handles it.
void ResetCoreStatics() {
  FsmEvent::ResetRegistry();
  LudomatGlobals::ResetStatics();
  FsmVariableSet::GlobalsSyncedThisFrame = false;
}

}  // namespace ludomat
