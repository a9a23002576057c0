#pragma once
// FsmObject: a variable holding any engine object, with the object type it is meant for
// (TypeName, resolved to ObjectType on first read). FsmMaterial and FsmTexture are object
// variables that read their value as a material or a texture.

#include <memory>
#include <string>
#include <string_view>

#include "core/NamedVariable.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace ludomat {

class FsmObject : public NamedVariable {
 public:
  using RawType = engine::Ref<engine::Object>;
  // Registered fields after the base ones, in this order. TypeName is the full name of
  // the object type; empty means the engine's base object type.
  mutable std::string TypeName;
  engine::Ref<engine::Object> Value;

  // TypeName and ObjectType stay unset.
  FsmObject() = default;
  // TypeName and ObjectType are the engine's base object type.
  explicit FsmObject(std::string_view name);
  // Copies the value and the object type.
  FsmObject(const FsmObject& source) = default;
  FsmObject& operator=(const FsmObject&) = default;
  // An unnamed variable holding the object, its type unset.
  static std::shared_ptr<FsmObject> FromRaw(engine::Ref<engine::Object> value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Object; }
  // The object type, resolved from TypeName on first read (none while the name does not
  // resolve; an empty name first becomes the engine's base object type).
  const engine::rt::Type* ObjectType() const override;
  // Sets the type (none: the engine's base object type) and its name; a value that does
  // not fit the new type is cleared.
  void setObjectType(const engine::rt::Type* type) override;
  engine::rt::Box RawValue() const override;
  // An engine object or none; anything else raises InvalidCastException.
  void setRawValue(const engine::rt::Box& value) override;
  bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const override;
  std::shared_ptr<NamedVariable> Clone() const override;
  // No object; the object type stays.
  void SetEmptyValue() override { Value = {}; }
  // The none text for no object or a destroyed one, else the object's own text.
  std::string ToString() const override;

 private:
  mutable const engine::rt::Type* objectType_ = nullptr;
};

// An object variable for materials. Value stores any object without a test; ValueAsMaterial
// reads it only when it is a material (or a subclass).
class FsmMaterial final : public FsmObject {
 public:
  using RawType = void;  // no implicit conversion

  FsmMaterial() = default;
  explicit FsmMaterial(std::string_view name) : FsmObject(name) {}
  FsmMaterial(const FsmMaterial& source) = default;
  FsmMaterial& operator=(const FsmMaterial&) = default;

  engine::Ref<engine::Object> ValueAsMaterial() const;

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Material; }
  bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const override;
  std::shared_ptr<NamedVariable> Clone() const override;
};

// An object variable for textures, like FsmMaterial.
class FsmTexture final : public FsmObject {
 public:
  using RawType = void;  // no implicit conversion

  FsmTexture() = default;
  explicit FsmTexture(std::string_view name) : FsmObject(name) {}
  FsmTexture(const FsmTexture& source) = default;
  FsmTexture& operator=(const FsmTexture&) = default;

  engine::Ref<engine::Object> ValueAsTexture() const;

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Texture; }
  bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const override;
  std::shared_ptr<NamedVariable> Clone() const override;
};

}  // namespace ludomat
