/*
 * Holds a value of one selectable kind twice: in plain fields and in a typed variable object,
 * built on first need or bound from outside. GetValueFrom copies a variable into the fields and
 * ApplyValueTo copies the other way; both pick the field and the cast by type_, so the kind must
 * be set before either runs. Writing a boxed value fills the field, then the variable if there is
 * one; a value changed on the variable reaches the fields through UpdateValue. Several kinds share
 * one field, and const methods may build the variable or rewrite TypeName.
 */
#include "core/FsmVariable.h"

#include <string>

#include "core/CoreTexts.h"
#include "core/CoreTypeLookup.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace ludomat {

namespace rt = engine::rt;
using VT = ludomat::VariableType;

namespace {

// Ends the kind switches below for a number that is no listed kind; the message carries the raw
// number because such a value has no name.
[[noreturn]] void KindOutOfRange(VT kind) {
  throw rt::ArgumentOutOfRangeException(std::string(texts::kKindOutOfRange) +
                                        rt::FormatInt32(static_cast<std::int32_t>(kind)));
}

// The variable as the kind's class (a subclass counts), else an invalid cast.
template <class V, class N>
V& As(N* variable) {
  // A null pointer also fails this cast and throws, so GetValueFrom and ApplyValueTo test for null
  // before they come here.
  auto* typed = dynamic_cast<V*>(variable);
  if (typed == nullptr) detail::ThrowInvalidCast();
  return *typed;
}

// Exact unboxing of a value kind; none gives `noneValue`; another type is an invalid cast.
template <class T>
T UnboxOr(const rt::Box& value, const T& noneValue) {
  if (value.IsNone()) return noneValue;
  T out{};
  if (!value.TryGet(out)) detail::ThrowInvalidCast();
  return out;
}

// Filters without changing the source: the caller gets an empty reference for an object of another
// type, while the field the object came from still holds it.
engine::Ref<engine::Object> ObjectOfType(const engine::Ref<engine::Object>& object, const rt::Type* type) {
  return detail::IsInstanceOf(object.ptr(), type) ? object : engine::Ref<engine::Object>();
}

// The engine object in a box when it is an instance of `type` (none: any engine object).
engine::Ref<engine::Object> BoxedObject(const rt::Box& value, const rt::Type* type) {
  auto object = detail::AsEngineObject(value);
  if (!object) return {};
  if (type != nullptr && !detail::IsInstanceOf(object.get(), type)) return {};
  return engine::Ref<engine::Object>(std::move(object));
}

// The box kind is tested first, so AsObject is asked only of a box that holds an object.
bool IsArrayBox(const rt::Box& value) {
  return value.Kind() == rt::BoxKind::Object && dynamic_cast<const rt::Array*>(value.AsObject().get()) != nullptr;
}

// The base type may be null, so callers test the result before they call a method on it.
const rt::Type* EngineObjectTypeOrNull() { return detail::EngineObjectType(); }

}  // namespace

FsmVariable::FsmVariable() = default;
FsmVariable::~FsmVariable() = default;

// Copies the value of the current kind from the source's variable, not from its fields, so a
// change made directly on that variable comes along. Asking for the variable may build it in the
// source although the source is const. The variable itself is not shared, and the fields of other
// kinds keep their defaults.
FsmVariable::FsmVariable(const FsmVariable& source) : engine::rt::Object() {
  VariableName = source.VariableName;
  UseVariable = source.UseVariable;
  type_ = source.type_;
  const std::shared_ptr<NamedVariable> variable = source.NamedVar();
  // Name, use flag and kind are set before this call: reading an enumeration can already build
  // this holder's own variable, which takes all three.
  GetValueFrom(variable.get());
}

// Derives the kind from the type, then records the exact type where the kind alone does not tell
// it: enumerations, subclasses of the engine object and array elements. The kind is set first
// because setEnumType builds the variable from it.
FsmVariable::FsmVariable(const rt::Type* type) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  type_ = GetVariableType(type);
  const rt::Type* base = EngineObjectTypeOrNull();
  if (type->IsEnum()) {
    setEnumType(type);
  } else if (!type->IsArray()) {
    if (base != nullptr && type->IsSubclassOf(*base)) setObjectType(type);
  } else {
    const rt::Type* element = type->GetElementType();
    auto array = std::make_shared<FsmArray>(std::string_view());
    array->SetType(GetVariableType(element));
    // Only enumeration and engine object elements need their type recorded. IsAssignableFrom also
    // accepts the engine object base type itself as an element, where the test for a single object
    // above takes subclasses only.
    if (element->IsEnum() || (base != nullptr && base->IsAssignableFrom(*element))) array->setObjectType(element);
    arrayValue = std::move(array);
  }
}

// Takes a snapshot of the variable without binding it: later changes to the variable do not show
// here. No variable is held yet when setObjectType runs, so the type is written to this holder
// alone.
FsmVariable::FsmVariable(const NamedVariable& variable) {
  type_ = variable.VariableType();
  setObjectType(variable.ObjectType());
  VariableName = variable.Name;
  GetValueFrom(&variable);
}

// --- kind and variable -------------------------------------------------------------------

void FsmVariable::setType(VT type) {
  // Setting the present kind again keeps the variable, including one bound from outside; any other
  // kind replaces it with a new one.
  if (type == type_) return;
  // Checked before the assignment, so a rejected number leaves the holder as it was.
  if (!IsKnownVariableType(type)) KindOutOfRange(type);
  type_ = type;
  // The new variable takes what the new kind's field holds; nothing is converted. A float of 2.5
  // does not become an int, but kinds that share a field see the same numbers: the Vector3 (1, 2,
  // 3) read as a Color is (1, 2, 3, 0).
  InitNamedVar();
}

// Builds a fresh variable of the current kind from the name, the use flag and the stored value,
// and replaces the held one. It is const because it fills caches that const readers need. The old
// variable stays in place until the new one is complete, so an exception on the way loses nothing.
void FsmVariable::InitNamedVar() const {
  std::shared_ptr<NamedVariable> made;
  switch (type_) {
    // The one kind without a variable: NamedVar then gives null, and callers have to expect that.
    case VT::Unknown:
      namedVar_.reset();
      namedVarType_ = nullptr;
      return;
    case VT::Float: {
      auto v = std::make_shared<FsmFloat>(VariableName);
      v->Value = floatValue;
      made = std::move(v);
      break;
    }
    case VT::Int: {
      auto v = std::make_shared<FsmInt>(VariableName);
      v->Value = intValue;
      made = std::move(v);
      break;
    }
    case VT::Bool: {
      auto v = std::make_shared<FsmBool>(VariableName);
      v->Value = boolValue;
      made = std::move(v);
      break;
    }
    case VT::String: {
      auto v = std::make_shared<FsmString>(VariableName);
      // The stored text is optional, so a missing string stays distinct from an empty one.
      v->Value = stringValue;
      made = std::move(v);
      break;
    }
    case VT::GameObject: {
      auto v = std::make_shared<FsmGameObject>(VariableName);
      v->Value = gameObjectValue();
      made = std::move(v);
      break;
    }
    case VT::Material: {
      auto v = std::make_shared<FsmMaterial>(VariableName);
      v->Value = materialValue();
      made = std::move(v);
      break;
    }
    case VT::Texture: {
      auto v = std::make_shared<FsmTexture>(VariableName);
      v->Value = textureValue();
      made = std::move(v);
      break;
    }
    case VT::Vector2: {
      auto v = std::make_shared<FsmVector2>(VariableName);
      v->Value = vector2Value();
      made = std::move(v);
      break;
    }
    case VT::Vector3: {
      auto v = std::make_shared<FsmVector3>(VariableName);
      v->Value = vector3Value();
      made = std::move(v);
      break;
    }
    case VT::Color: {
      auto v = std::make_shared<FsmColor>(VariableName);
      v->Value = colorValue();
      made = std::move(v);
      break;
    }
    case VT::Rect: {
      auto v = std::make_shared<FsmRect>(VariableName);
      v->Value = rectValue();
      made = std::move(v);
      break;
    }
    case VT::Quaternion: {
      auto v = std::make_shared<FsmQuaternion>(VariableName);
      v->Value = quaternionValue();
      made = std::move(v);
      break;
    }
    case VT::Object: {
      auto v = std::make_shared<FsmObject>(VariableName);
      // ObjectType may have to look up TypeName here, and it rewrites the name to the engine
      // object type when nothing is found.
      v->setObjectType(ObjectType());
      v->Value = objectReference;
      made = std::move(v);
      break;
    }
    case VT::Array: {
      // A holder without its array (none stored) works through an empty array of no kind.
      auto v = std::make_shared<FsmArray>(VariableName);
      // The variable is an FsmArray of its own, not arrayValue itself. Later changes to one reach
      // the other only through GetValueFrom or ApplyValueTo.
      if (arrayValue) {
        v->SetType(arrayValue->ElementType());
        v->setObjectType(arrayValue->ObjectType());
        v->CopyValues(arrayValue.get());
        v->SaveChanges();
      }
      made = std::move(v);
      break;
    }
    case VT::Enum: {
      auto v = std::make_shared<FsmEnum>(VariableName);
      // EnumType and EnumValue both fill their caches, so the value cache is set as well once the
      // variable has been built.
      v->setEnumType(EnumType());
      v->setValue(EnumValue());
      made = std::move(v);
      break;
    }
    default: KindOutOfRange(type_);
  }
  made->UseVariable = UseVariable;
  // The type is taken before the move, because made is empty afterwards.
  namedVarType_ = &made->GetType();
  namedVar_ = std::move(made);
}

// Builds the variable on the first call and returns the same one until the kind changes or another
// is bound. The result is null only for the Unknown kind.
std::shared_ptr<NamedVariable> FsmVariable::NamedVar() const {
  if (!namedVar_) InitNamedVar();
  return namedVar_;
}

// Binds the given variable itself, shared with its other owners, and takes over its kind, object
// type, name, use flag and value. Null unbinds: the kind, the use flag and the stored value stay,
// the name is cleared, and the closing UpdateValue builds a new unnamed variable from the fields.
void FsmVariable::setNamedVar(const std::shared_ptr<NamedVariable>& variable) {
  if (variable) {
    const VT kind = variable->VariableType();
    if (kind != type_) type_ = kind;
    // The holder takes the variable's object type as its own; no variable's type changes.
    const rt::Type* objectType = variable->ObjectType();
    // Written directly instead of through setObjectType, which would also pass the new type to the
    // previous variable, still held at this point.
    objectType_ = objectType != nullptr ? objectType : EngineObjectTypeOrNull();
    TypeName = objectType_ != nullptr ? objectType_->FullName() : std::string();
    namedVar_ = variable;
    namedVarType_ = &variable->GetType();
    VariableName = variable->Name;
    UseVariable = variable->UseVariable;
  } else {
    namedVar_.reset();
    namedVarType_ = nullptr;
    VariableName.clear();
  }
  // Has to come last: it reads through namedVar_ and casts by type_, so an old kind would end in
  // an invalid cast.
  UpdateValue();
}

// Null keeps the present kind and leaves the holder with an empty name.
void FsmVariable::BindVariable(const std::shared_ptr<NamedVariable>& variable) {
  if (variable) type_ = variable->VariableType();
  VariableName = variable ? variable->Name : std::string();
  setNamedVar(variable);
}

// Cached apart from the variable, but the first call may build the variable to learn its type. For
// the Unknown kind the result is null and nothing is cached, so each call asks again.
const rt::Type* FsmVariable::NamedVarType() const {
  if (namedVarType_ == nullptr) {
    const std::shared_ptr<NamedVariable> variable = NamedVar();
    namedVarType_ = variable ? &variable->GetType() : nullptr;
  }
  return namedVarType_;
}

// --- enumeration and object types --------------------------------------------------------

const rt::Type* FsmVariable::EnumType() const {
  // A cached type wins over TypeName, so assigning TypeName alone has no effect once the type has
  // been resolved.
  if (enumType_ != nullptr) return enumType_;
  const rt::Type* type = detail::GlobalType(TypeName);
  if (type != nullptr && !type->IsAbstract() && type->IsEnum()) {
    enumType_ = type;
  } else {
    enumType_ = detail::PlaceholderEnumType();
    // The name follows the placeholder, so TypeName and the cached type agree after a name that
    // was not found or is no concrete enumeration.
    if (enumType_ != nullptr) TypeName = enumType_->FullName();
  }
  return enumType_;
}

// A changed type drops the old value, since its number belongs to another enumeration; the next
// read starts from 0. Setting the same type keeps the value. Null selects the placeholder type.
void FsmVariable::setEnumType(const rt::Type* type) {
  if (type != enumType_) {
    enumType_ = type != nullptr ? type : detail::PlaceholderEnumType();
    setObjectType(enumType_);
    enumValue_ = rt::Box();
    intValue = 0;
  }
  // Done after the fields are reset, because NamedVar may build the variable from them. An array
  // takes the enumeration as the type of its elements; variables of other kinds are left alone
  // here.
  const std::shared_ptr<NamedVariable> variable = NamedVar();
  if (auto* e = dynamic_cast<FsmEnum*>(variable.get())) e->setEnumType(enumType_);
  else if (auto* a = dynamic_cast<FsmArray*>(variable.get())) a->setObjectType(enumType_);
}

// The boxed value is made from intValue when first read and then cached: with intValue 2 and no
// cached value, the result is the type's value for 2.
rt::Box FsmVariable::EnumValue() const {
  if (enumValue_.IsNone()) {
    const rt::Type* type = EnumType();
    if (type != nullptr) enumValue_ = type->ToEnumValue(intValue);
  }
  return enumValue_;
}

void FsmVariable::setEnumValue(const rt::Box& value) {
  // No value means the value 0 of the present enumeration; the type stays.
  if (value.IsNone()) {
    const rt::Type* type = EnumType();
    enumValue_ = type != nullptr ? rt::Box::Enum(*type, 0) : rt::Box();
    return;
  }
  if (value.Kind() != rt::BoxKind::Enum) detail::ThrowInvalidCast();
  // The type goes first because a change of type clears enumValue_ and intValue. For the value 3
  // of a new enumeration, intValue becomes 0 here and 3 below; in the reverse order the 3 would be
  // lost.
  setEnumType(value.GetType());
  enumValue_ = value;
  intValue = value.EnumValue();
}

// Resolves TypeName once and caches the result. A name that is not found falls back to the engine
// object type, and TypeName is rewritten to match.
const rt::Type* FsmVariable::ObjectType() const {
  if (objectType_ != nullptr) return objectType_;
  objectType_ = detail::GlobalType(TypeName);
  if (objectType_ == nullptr) {
    objectType_ = EngineObjectTypeOrNull();
    if (objectType_ != nullptr) TypeName = objectType_->FullName();
  }
  return objectType_;
}

void FsmVariable::setObjectType(const rt::Type* type) {
  objectType_ = type != nullptr ? type : EngineObjectTypeOrNull();
  TypeName = objectType_ != nullptr ? objectType_->FullName() : std::string();
  // Passes the type on only to a variable that exists; unlike setEnumType, it does not build one.
  if (namedVar_) namedVar_->setObjectType(objectType_);
}

// Fixed kinds map to one type each. Object and Enum depend on the type resolved from TypeName, and
// Array on the stored array, so an array holder with none stored gives null.
const rt::Type* FsmVariable::RealType() const {
  const auto& core = rt::TypeRegistry::Instance().Core();
  switch (type_) {
    case VT::Unknown: return nullptr;
    case VT::Float: return core.Single;
    case VT::Int: return core.Int32;
    case VT::Bool: return core.Boolean;
    case VT::GameObject: return detail::GameObjectType();
    case VT::String: return core.String;
    case VT::Vector2: return rt::CachedCppType<engine::Vector2>();
    case VT::Vector3: return rt::CachedCppType<engine::Vector3>();
    case VT::Color: return rt::CachedCppType<engine::Color>();
    case VT::Rect: return rt::CachedCppType<engine::Rect>();
    case VT::Material: return detail::MaterialType();
    case VT::Texture: return detail::TextureType();
    case VT::Quaternion: return rt::CachedCppType<engine::Quaternion>();
    case VT::Object: return ObjectType();
    case VT::Array: return arrayValue ? arrayValue->RealType() : nullptr;
    case VT::Enum: return EnumType();
  }
  KindOutOfRange(type_);
}

VT FsmVariable::GetVariableType(const rt::Type* type) {
  if (type == nullptr) throw rt::NullReferenceException("Object reference not set to an instance of an object.");
  const auto& core = rt::TypeRegistry::Instance().Core();
  // These comparisons are by identity and come before the engine object test, which would also
  // accept materials, textures and game objects and call them Object. A type derived from the
  // texture type matches none of them and therefore becomes Object.
  if (type == detail::MaterialType()) return VT::Material;
  if (type == detail::TextureType()) return VT::Texture;
  if (type == core.Single) return VT::Float;
  if (type == core.Int32) return VT::Int;
  if (type == core.Boolean) return VT::Bool;
  if (type == core.String) return VT::String;
  if (type == detail::GameObjectType()) return VT::GameObject;
  if (type == rt::CachedCppType<engine::Vector2>()) return VT::Vector2;
  if (type == rt::CachedCppType<engine::Vector3>()) return VT::Vector3;
  if (type == rt::CachedCppType<engine::Rect>()) return VT::Rect;
  if (type == rt::CachedCppType<engine::Quaternion>()) return VT::Quaternion;
  if (type == rt::CachedCppType<engine::Color>()) return VT::Color;
  if (const rt::Type* base = EngineObjectTypeOrNull(); base != nullptr && base->IsAssignableFrom(*type))
    return VT::Object;
  if (type->IsEnum()) return VT::Enum;
  if (type->IsArray()) return VT::Array;
  return VT::Unknown;
}

// --- value accessors ---------------------------------------------------------------------

engine::Vector2 FsmVariable::vector2Value() const { return {vector4Value.x, vector4Value.y}; }
// All vector-like kinds share vector4Value, and unused parts are zeroed so that no leftovers show
// after a change of kind: setting (5, 6) over the colour (1, 0, 0, 1) leaves (5, 6, 0, 0).
void FsmVariable::setVector2Value(const engine::Vector2& v) { vector4Value = engine::Vector4(v.x, v.y, 0.0f, 0.0f); }
engine::Vector3 FsmVariable::vector3Value() const { return {vector4Value.x, vector4Value.y, vector4Value.z}; }
void FsmVariable::setVector3Value(const engine::Vector3& v) { vector4Value = engine::Vector4(v.x, v.y, v.z, 0.0f); }
engine::Color FsmVariable::colorValue() const {
  return {vector4Value.x, vector4Value.y, vector4Value.z, vector4Value.w};
}
void FsmVariable::setColorValue(const engine::Color& c) { vector4Value = engine::Vector4(c.r, c.g, c.b, c.a); }
engine::Rect FsmVariable::rectValue() const { return {vector4Value.x, vector4Value.y, vector4Value.z, vector4Value.w}; }
// Width and height travel in z and w, so they are sizes there, not a far corner.
void FsmVariable::setRectValue(const engine::Rect& r) { vector4Value = engine::Vector4(r.x, r.y, r.width, r.height); }
engine::Quaternion FsmVariable::quaternionValue() const {
  return {vector4Value.x, vector4Value.y, vector4Value.z, vector4Value.w};
}
void FsmVariable::setQuaternionValue(const engine::Quaternion& q) {
  vector4Value = engine::Vector4(q.x, q.y, q.z, q.w);
}

engine::Ref<engine::GameObject> FsmVariable::gameObjectValue() const {
  return engine::Ref<engine::GameObject>::From(objectReference.root());
}
// An object of another type reads as none but stays in objectReference, so a holder switched back
// to the Object kind still has it.
engine::Ref<engine::Object> FsmVariable::materialValue() const {
  return ObjectOfType(objectReference, detail::MaterialType());
}
engine::Ref<engine::Object> FsmVariable::textureValue() const {
  return ObjectOfType(objectReference, detail::TextureType());
}

// --- boxed values ------------------------------------------------------------------------

rt::Box FsmVariable::GetValue() const {
  // The result comes from the fields, yet the variable is built first; for an enumeration that
  // step also fills enumValue_, which is returned as it stands. A change made on the variable
  // shows only after UpdateValue.
  if (!namedVar_) InitNamedVar();
  switch (type_) {
    case VT::Unknown: return {};
    case VT::Float: return rt::Box(floatValue);
    case VT::Int: return rt::Box(intValue);
    case VT::Bool: return rt::Box(boolValue);
    case VT::String: return stringValue ? rt::Box(*stringValue) : rt::Box();
    case VT::Vector2: return rt::Box::From(vector2Value());
    case VT::Vector3: return rt::Box::From(vector3Value());
    case VT::Color: return rt::Box::From(colorValue());
    case VT::Rect: return rt::Box::From(rectValue());
    case VT::Quaternion: return rt::Box::From(quaternionValue());
    case VT::GameObject: return rt::Box::From(gameObjectValue());
    case VT::Material: return rt::Box::From(materialValue());
    case VT::Texture: return rt::Box::From(textureValue());
    case VT::Object: return rt::Box::From(objectReference);
    case VT::Array: return arrayValue ? rt::Box(std::shared_ptr<rt::Object>(arrayValue->Values())) : rt::Box();
    // As cached: none after an enumeration-type change until the value is read or set.
    case VT::Enum: return enumValue_;
  }
  KindOutOfRange(type_);
}

// Stores by the holder's kind, whatever the box contains. Numbers, flags and vectors of another
// type throw an invalid cast before the field is touched, while strings, objects and enumerations
// of the wrong type count as none.
void FsmVariable::SetValue(const rt::Box& value) {
  switch (type_) {
    case VT::Unknown: {
      const rt::Type* type = value.GetType();
      // Without a kind there is no field to write to, so the call is logged as an error and
      // changes nothing.
      engine::Debug::LogError(std::string(texts::kHolderUnknownKind) +
                              (type != nullptr ? type->FullName() : std::string(texts::kHolderNoneValue)));
      return;
    }
    case VT::Float: floatValue = UnboxOr<float>(value, 0.0f); break;
    case VT::Int: intValue = UnboxOr<std::int32_t>(value, 0); break;
    case VT::Bool: boolValue = UnboxOr<bool>(value, false); break;
    case VT::GameObject: objectReference = BoxedObject(value, detail::GameObjectType()); break;
    case VT::String:
      stringValue = value.Kind() == rt::BoxKind::String ? std::optional<std::string>(value.AsString()) : std::nullopt;
      break;
    case VT::Vector2: setVector2Value(UnboxOr(value, engine::Vector2())); break;
    case VT::Vector3: setVector3Value(UnboxOr(value, engine::Vector3())); break;
    // None gives opaque white here, and the identity rotation for a quaternion, not all zeros.
    case VT::Color: setColorValue(UnboxOr(value, engine::Color(1.0f, 1.0f, 1.0f, 1.0f))); break;
    case VT::Rect: setRectValue(UnboxOr(value, engine::Rect())); break;
    case VT::Quaternion: setQuaternionValue(UnboxOr(value, engine::Quaternion::identity())); break;
    case VT::Material: objectReference = BoxedObject(value, detail::MaterialType()); break;
    case VT::Texture: objectReference = BoxedObject(value, detail::TextureType()); break;
    case VT::Object: objectReference = BoxedObject(value, nullptr); break;
    case VT::Array:
      // A box that holds no array, or a holder without a stored array, leaves the items as they
      // are. Otherwise the items are copied into a new array of the general object type, so the
      // caller's array is not shared.
      if (IsArrayBox(value) && arrayValue) {
        const auto& items = static_cast<const rt::Array&>(*value.AsObject()).Items();
        arrayValue->setValues(rt::Array::FromItems(*rt::TypeRegistry::Instance().Core().Object,
                                                   std::vector<rt::Box>(items.begin(), items.end())));
        arrayValue->SaveChanges();
      }
      break;
    case VT::Enum: setEnumValue(value.Kind() == rt::BoxKind::Enum ? value : rt::Box()); break;
    default: KindOutOfRange(type_);
  }
  // With no variable yet this does nothing; one built later starts from the field just written.
  ApplyValueTo(namedVar_.get());
}

// Pulls the variable's value into the fields. If no variable exists, it is first built from those
// same fields.
void FsmVariable::UpdateValue() {
  const std::shared_ptr<NamedVariable> variable = NamedVar();
  GetValueFrom(variable.get());
}

// Reads the value only; name, use flag and kind are the caller's task. Null or the Unknown kind
// leaves the fields alone, and a variable of another kind than type_ throws an invalid cast.
void FsmVariable::GetValueFrom(const NamedVariable* variable) {
  if (variable == nullptr || type_ == VT::Unknown) return;
  switch (type_) {
    case VT::Float: floatValue = As<const FsmFloat>(variable).Value; return;
    case VT::Int: intValue = As<const FsmInt>(variable).Value; return;
    case VT::Bool: boolValue = As<const FsmBool>(variable).Value; return;
    case VT::String: stringValue = As<const FsmString>(variable).Value; return;
    case VT::GameObject: objectReference = As<const FsmGameObject>(variable).Value; return;
    case VT::Vector2: setVector2Value(As<const FsmVector2>(variable).Value); return;
    case VT::Vector3: setVector3Value(As<const FsmVector3>(variable).Value); return;
    case VT::Color: setColorValue(As<const FsmColor>(variable).Value); return;
    case VT::Rect: setRectValue(As<const FsmRect>(variable).Value); return;
    case VT::Quaternion: setQuaternionValue(As<const FsmQuaternion>(variable).Value); return;
    case VT::Material: objectReference = As<const FsmMaterial>(variable).ValueAsMaterial(); return;
    case VT::Texture: objectReference = As<const FsmTexture>(variable).ValueAsTexture(); return;
    case VT::Object: objectReference = As<const FsmObject>(variable).Value; return;
    // A new array each time, so later edits to the variable's array do not change the holder's
    // copy.
    case VT::Array: arrayValue = std::make_shared<FsmArray>(As<const FsmArray>(variable)); return;
    // Goes through setEnumValue so that the enumeration type, the boxed value and intValue change
    // together.
    case VT::Enum: setEnumValue(As<const FsmEnum>(variable).Value()); return;
    default: KindOutOfRange(type_);
  }
}

// The counterpart of GetValueFrom: it writes the value into the variable and leaves its name and
// use flag alone.
void FsmVariable::ApplyValueTo(NamedVariable* variable) const {
  if (variable == nullptr) return;
  switch (type_) {
    case VT::Unknown: return;
    case VT::Float: As<FsmFloat>(variable).Value = floatValue; return;
    case VT::Int: As<FsmInt>(variable).Value = intValue; return;
    case VT::Bool: As<FsmBool>(variable).Value = boolValue; return;
    case VT::String: As<FsmString>(variable).Value = stringValue; return;
    case VT::GameObject: As<FsmGameObject>(variable).Value = gameObjectValue(); return;
    case VT::Vector2: As<FsmVector2>(variable).Value = vector2Value(); return;
    case VT::Vector3: As<FsmVector3>(variable).Value = vector3Value(); return;
    case VT::Color: As<FsmColor>(variable).Value = colorValue(); return;
    case VT::Rect: As<FsmRect>(variable).Value = rectValue(); return;
    case VT::Quaternion: As<FsmQuaternion>(variable).Value = quaternionValue(); return;
    case VT::Material: As<FsmMaterial>(variable).Value = materialValue(); return;
    case VT::Texture: As<FsmTexture>(variable).Value = textureValue(); return;
    case VT::Object: As<FsmObject>(variable).Value = objectReference; return;
    case VT::Array: {
      auto& array = As<FsmArray>(variable);
      // Without a stored array the variable keeps the items it has.
      if (arrayValue) array.CopyValues(arrayValue.get());
      return;
    }
    case VT::Enum: {
      auto& e = As<FsmEnum>(variable);
      e.setValue(EnumValue());
      return;
    }
  }
  // Every listed kind returns inside the switch, so only an unlisted number gets here.
  KindOutOfRange(type_);
}

// --- texts -------------------------------------------------------------------------------

std::string FsmVariable::DebugString() const {
  // A holder without a name reads as none even when it has a value.
  if (VariableName.empty()) return std::string(texts::kNoneText);
  const std::shared_ptr<NamedVariable> variable = NamedVar();
  return VariableName + texts::kHolderDebugSeparator + (variable ? variable->ToString() : std::string(texts::kNoneText));
}

std::string FsmVariable::ToString() const {
  if (type_ == VT::Unknown) return std::string(texts::kNoneText);
  // Not null here: only the Unknown kind has no variable, and it has returned above. The text
  // comes from the variable, so it shows changes the fields have not taken over yet.
  return NamedVar()->ToString();
}

void FsmVariable::DebugLog() const {
  const rt::Type* kinds = rt::CachedCppType<VT>();
  const auto code = static_cast<std::int32_t>(type_);
  engine::Debug::Log(std::string(texts::kHolderDebugLogType) +
                     (kinds != nullptr ? kinds->EnumToString(code) : rt::FormatInt32(code)));
  engine::Debug::Log(std::string(texts::kHolderDebugLogUseVariable) + rt::FormatBool(UseVariable));
}

}  // namespace ludomat
