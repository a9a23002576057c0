#pragma once
// FsmEnum: a variable holding a member of a designer-chosen enumeration. IntValue with
// EnumName is what is stored; the enumeration type and the value are rebuilt from them.
// A missing, abstract or non-enumeration type falls back to the placeholder enumeration.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/NamedVariable.h"
#include "engine/runtime/Box.h"

namespace ludomat {

class FsmEnum final : public NamedVariable {
 public:
  using RawType = engine::rt::Box;  // an enumeration value
  // Registered fields after the base ones, in this order.
  mutable std::string EnumName;
  std::int32_t IntValue = 0;

  FsmEnum() = default;
  // EnumName and EnumType are the base of all enumerations (abstract, so the first
  // EnumType read gives the placeholder).
  explicit FsmEnum(std::string_view name);
  // Of the given enumeration type, holding the member with that number.
  FsmEnum(std::string_view name, const engine::rt::Type* enumType, std::int32_t value);
  // Copies the type and the value (both resolved on the source).
  FsmEnum(const FsmEnum& source);
  FsmEnum& operator=(const FsmEnum&) = default;
  // An unnamed variable holding the value; its type resolves to the placeholder.
  static std::shared_ptr<FsmEnum> FromRaw(engine::rt::Box value);

  // The enumeration type, never invalid after a read.
  const engine::rt::Type* EnumType() const;
  // A new type (none: the placeholder), resolved again from its name; the value becomes
  // the member numbered 0.
  void setEnumType(const engine::rt::Type* type);
  // Resolves the type from EnumName, falling back to the placeholder.
  void InitEnumType() const;

  // The value, rebuilt from IntValue when none is cached (a number that names no member
  // still gives an enumeration value of that number).
  const engine::rt::Box& Value() const;
  // Caches the value and sets IntValue from it (0 for none); the type is not changed.
  void setValue(const engine::rt::Box& value);
  // Rebuilds the cached value from IntValue.
  void ResetValue();

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Enum; }
  const engine::rt::Type* ObjectType() const override { return EnumType(); }
  void setObjectType(const engine::rt::Type* type) override { setEnumType(type); }
  engine::rt::Box RawValue() const override { return Value(); }
  // An enumeration value or none; anything else raises InvalidCastException.
  void setRawValue(const engine::rt::Box& value) override;
  bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const override;
  std::shared_ptr<NamedVariable> Clone() const override;
  // The member numbered 0 of its type.
  void SetEmptyValue() override {
    IntValue = 0;
    value_ = {};
  }
  // The member's name, or the number when no member has it.
  std::string ToString() const override;

 private:
  bool HeldTypeValid() const;

  mutable engine::rt::Box value_;
  mutable const engine::rt::Type* enumType_ = nullptr;
};

}  // namespace ludomat
