/*
 * Keeps an enumeration variable in two forms, a type name with a number and a resolved type with a
 * boxed value, and derives the second from the first on demand. Reads go through EnumType, which
 * resolves again whenever the held type is unusable, so even const calls may rewrite the type and
 * its name. Setting a different type discards the value, so the type goes first and the value
 * after.
 */
#include "core/FsmEnum.h"

#include <string>

#include "core/CoreTypeLookup.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat {

namespace rt = engine::rt;

namespace {
const rt::Type* EnumBaseType() { return rt::TypeRegistry::Instance().Core().Enum; }
bool IsUsableEnum(const rt::Type* type) { return type != nullptr && type->IsEnum() && !type->IsAbstract(); }
}  // namespace

FsmEnum::FsmEnum(std::string_view name) : NamedVariable(name) {
  enumType_ = EnumBaseType();
  EnumName = enumType_ != nullptr ? enumType_->FullName() : std::string("System.Enum");
}

FsmEnum::FsmEnum(std::string_view name, const rt::Type* enumType, std::int32_t value) : NamedVariable(name) {
  setEnumType(enumType);
  setValue(EnumType()->ToEnumValue(value));
}

FsmEnum::FsmEnum(const FsmEnum& source) : NamedVariable(source) {
  setEnumType(source.EnumType());
  setValue(source.Value());
}

std::shared_ptr<FsmEnum> FsmEnum::FromRaw(rt::Box value) {
  auto variable = std::make_shared<FsmEnum>();
  variable->setValue(value);
  return variable;
}

bool FsmEnum::HeldTypeValid() const { return IsUsableEnum(enumType_); }

// On fallback the placeholder's name replaces EnumName, so the name that failed to resolve is not
// kept.
void FsmEnum::InitEnumType() const {
  enumType_ = detail::GlobalType(EnumName);
  if (!IsUsableEnum(enumType_)) {
    enumType_ = detail::PlaceholderEnumType();
    if (enumType_ != nullptr) EnumName = enumType_->FullName();
  }
}

const rt::Type* FsmEnum::EnumType() const {
  if (!HeldTypeValid()) InitEnumType();
  return enumType_;
}

void FsmEnum::setEnumType(const rt::Type* type) {
  if (!HeldTypeValid()) InitEnumType();
  // Setting the type already held keeps the current value instead of resetting it to 0.
  if (type == enumType_) return;
  enumType_ = type != nullptr ? type : detail::PlaceholderEnumType();
  EnumName = enumType_ != nullptr ? enumType_->FullName() : std::string();
  InitEnumType();
  setValue(rt::Box::Enum(*enumType_, 0));
}

const rt::Box& FsmEnum::Value() const {
  // A cached value hides later direct writes to IntValue until ResetValue is called.
  if (value_.IsNone()) value_ = EnumType()->ToEnumValue(IntValue);
  return value_;
}

void FsmEnum::setValue(const rt::Box& value) {
  value_ = value;
  IntValue = detail::ConvertToInt32(value);
}

void FsmEnum::ResetValue() { value_ = EnumType()->ToEnumValue(IntValue); }

void FsmEnum::setRawValue(const rt::Box& value) {
  // Tested before anything is stored, so a rejected value leaves the variable unchanged.
  if (!value.IsNone() && value.Kind() != rt::BoxKind::Enum) detail::ThrowInvalidCast();
  setValue(value);
}

bool FsmEnum::TestTypeConstraint(ludomat::VariableType type, const rt::Type* objectType) const {
  if (type == ludomat::VariableType::Unknown) return true;
  if (type != TypeConstraint()) return false;
  // Looks at the held type directly, since EnumType would first swap the abstract base for the
  // placeholder and this match with any objectType would be lost.
  if (enumType_ != nullptr && enumType_ == EnumBaseType()) return true;
  if (objectType == EnumType()) return true;
  return objectType == nullptr;
}

std::shared_ptr<NamedVariable> FsmEnum::Clone() const { return std::make_shared<FsmEnum>(*this); }

std::string FsmEnum::ToString() const { return Value().ToString(); }

}  // namespace ludomat
