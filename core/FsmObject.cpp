/*
 * Keeps an object variable's declared type in two forms, a serializable name and a resolved type
 * pointer, and checks values against it. The named constructor and setObjectType write both forms
 * together; a default-made variable starts with neither, and ObjectType fills them in on demand.
 * Only setObjectType compares the value with the declared type, so writing Value directly or
 * through setRawValue can store an object of another type.
 */
#include "core/FsmObject.h"

#include <string>

#include "core/CoreTexts.h"
#include "core/CoreTypeLookup.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Type.h"
#include "engine/scene/Object.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {
constexpr const char* kEngineObjectTypeName = "UnityEngine.Object";
}

FsmObject::FsmObject(std::string_view name) : NamedVariable(name) {
  objectType_ = detail::EngineObjectType();
  TypeName = objectType_ != nullptr ? objectType_->FullName() : std::string(kEngineObjectTypeName);
}

std::shared_ptr<FsmObject> FsmObject::FromRaw(engine::Ref<engine::Object> value) {
  auto variable = std::make_shared<FsmObject>();
  variable->Value = std::move(value);
  return variable;
}

const rt::Type* FsmObject::ObjectType() const {
  if (objectType_ != nullptr) return objectType_;
  if (TypeName.empty()) {
    const rt::Type* base = detail::EngineObjectType();
    TypeName = base != nullptr ? base->FullName() : std::string(kEngineObjectTypeName);
  }
  // A failed lookup leaves the pointer null, so the next call tries the name again.
  objectType_ = detail::GlobalType(TypeName);
  return objectType_;
}

// The value is tested before the name is written, and it is dropped rather than converted.
void FsmObject::setObjectType(const rt::Type* type) {
  objectType_ = type != nullptr ? type : detail::EngineObjectType();
  // A destroyed object still counts as present here.
  if (Value.isSet() && objectType_ != nullptr) {
    const rt::Type& valueType = Value.ptr()->GetType();
    const bool fits = valueType.IsAssignableFrom(*objectType_) || valueType.IsSubclassOf(*objectType_);
    if (!fits) Value.reset();
  }
  TypeName = objectType_ != nullptr ? objectType_->FullName() : std::string();
}

rt::Box FsmObject::RawValue() const { return rt::Box::From(Value); }

void FsmObject::setRawValue(const rt::Box& value) {
  // Handled before the cast, where an empty result counts as a wrong type and raises.
  if (value.IsNone()) {
    Value.reset();
    return;
  }
  auto object = detail::AsEngineObject(value);
  // Raised before the assignment, so a rejected box leaves the old value in place.
  if (!object) detail::ThrowInvalidCast();
  Value = engine::Ref<engine::Object>(std::move(object));
}

// The cheap answers come first, so the type name is resolved only for a specific requested type.
// With own type Texture2D, a request for Texture passes; with own type Texture, a request for
// Texture2D fails.
bool FsmObject::TestTypeConstraint(ludomat::VariableType type, const rt::Type* objectType) const {
  if (type == ludomat::VariableType::Unknown) return true;
  if (type != TypeConstraint()) return false;
  if (objectType == nullptr) return true;
  if (objectType == detail::EngineObjectType()) return true;
  const rt::Type* own = ObjectType();
  if (own == objectType) return true;
  return objectType->IsAssignableFrom(own);
}

std::shared_ptr<NamedVariable> FsmObject::Clone() const { return std::make_shared<FsmObject>(*this); }

std::string FsmObject::ToString() const {
  return Value.exists() ? Value.ptr()->ToString() : std::string(texts::kNoneText);
}

// --- FsmMaterial, FsmTexture -------------------------------------------------------------

engine::Ref<engine::Object> FsmMaterial::ValueAsMaterial() const {
  // A mismatch gives an empty reference and leaves Value untouched.
  return detail::IsInstanceOf(Value.ptr(), detail::MaterialType()) ? Value : engine::Ref<engine::Object>();
}

// The object type is ignored; only the kind decides, so a request for Object fails.
bool FsmMaterial::TestTypeConstraint(ludomat::VariableType type, const rt::Type*) const {
  return type == ludomat::VariableType::Unknown || type == ludomat::VariableType::Material;
}

std::shared_ptr<NamedVariable> FsmMaterial::Clone() const { return std::make_shared<FsmMaterial>(*this); }

engine::Ref<engine::Object> FsmTexture::ValueAsTexture() const {
  return detail::IsInstanceOf(Value.ptr(), detail::TextureType()) ? Value : engine::Ref<engine::Object>();
}

bool FsmTexture::TestTypeConstraint(ludomat::VariableType type, const rt::Type*) const {
  return type == ludomat::VariableType::Unknown || type == ludomat::VariableType::Texture;
}

// Each subclass overrides this, because the inherited version would produce a plain FsmObject.
std::shared_ptr<NamedVariable> FsmTexture::Clone() const { return std::make_shared<FsmTexture>(*this); }

}  // namespace ludomat
