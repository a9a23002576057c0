#pragma once
// The simple typed variables: one value field after the NamedVariable fields.
//
//   class          Value                     default        RawValue set accepts
//   FsmFloat       float                     0              a boxed Single
//   FsmInt         int32                     0              a boxed Int32
//   FsmBool        bool                      false          a boxed Boolean
//   FsmString      string or none            ""             a string or none
//   FsmVector2     Vector2                   (0, 0)         a boxed Vector2
//   FsmVector3     Vector3                   (0, 0, 0)      a boxed Vector3
//   FsmColor       Color                     (0, 0, 0, 1)   a boxed Color
//   FsmRect        Rect                      (0, 0, 0, 0)   a boxed Rect
//   FsmQuaternion  Quaternion                (0, 0, 0, 0)   a boxed Quaternion
//   FsmGameObject  GameObject handle         none           anything (not a game object: none)
//
// A raw value of another type raises InvalidCastException (none included, except where
// none is a value). SafeAssign takes an int into FsmFloat, a float (rounded down) into
// FsmInt and anything into FsmGameObject; the other classes do not provide it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/NamedVariable.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}

namespace ludomat {

class FsmFloat final : public NamedVariable {
 public:
  using RawType = float;
  float Value = 0.0f;

  FsmFloat() = default;
  explicit FsmFloat(std::string_view name) : NamedVariable(name) {}
  explicit FsmFloat(const FsmFloat* source);
  // The implicit conversion from a float: an unnamed variable holding it.
  static std::shared_ptr<FsmFloat> FromRaw(float value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Float; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  void SafeAssign(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = 0.0f; }
  std::string ToString() const override;
};

class FsmInt final : public NamedVariable {
 public:
  using RawType = std::int32_t;
  std::int32_t Value = 0;

  FsmInt() = default;
  explicit FsmInt(std::string_view name) : NamedVariable(name) {}
  explicit FsmInt(const FsmInt* source);
  static std::shared_ptr<FsmInt> FromRaw(std::int32_t value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Int; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  void SafeAssign(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = 0; }
  std::string ToString() const override;
};

class FsmBool final : public NamedVariable {
 public:
  using RawType = bool;
  bool Value = false;

  FsmBool() = default;
  explicit FsmBool(std::string_view name) : NamedVariable(name) {}
  explicit FsmBool(const FsmBool* source);
  static std::shared_ptr<FsmBool> FromRaw(bool value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Bool; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = false; }
  std::string ToString() const override;
};

// A text variable. Its value may be none, which differs from the empty text for the raw
// value and IsNullOrEmpty; elsewhere (the text form, ValueOrEmpty) none reads as empty.
class FsmString final : public NamedVariable {
 public:
  using RawType = std::optional<std::string>;
  std::optional<std::string> Value = std::string();

  FsmString() = default;
  explicit FsmString(std::string_view name) : NamedVariable(name) {}
  // A copy of no source holds the empty text.
  explicit FsmString(const FsmString* source);
  static std::shared_ptr<FsmString> FromRaw(std::optional<std::string> value);

  // The value, with none as the empty text.
  const std::string& ValueOrEmpty() const noexcept;
  // Null, none, or a value that is none or empty.
  static bool IsNullOrEmpty(const FsmString* variable) noexcept;
  template <class P>
    requires requires(const P& p) { p.get(); }
  static bool IsNullOrEmpty(const P& variable) noexcept {
    return IsNullOrEmpty(static_cast<const FsmString*>(variable.get()));
  }

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::String; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = std::string(); }
  std::string ToString() const override;
};

class FsmVector2 final : public NamedVariable {
 public:
  using RawType = engine::Vector2;
  engine::Vector2 Value;

  FsmVector2() = default;
  explicit FsmVector2(std::string_view name) : NamedVariable(name) {}
  explicit FsmVector2(const FsmVector2* source);
  static std::shared_ptr<FsmVector2> FromRaw(const engine::Vector2& value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Vector2; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = engine::Vector2(); }
  std::string ToString() const override;
};

class FsmVector3 final : public NamedVariable {
 public:
  using RawType = engine::Vector3;
  engine::Vector3 Value;

  FsmVector3() = default;
  explicit FsmVector3(std::string_view name) : NamedVariable(name) {}
  explicit FsmVector3(const FsmVector3* source);
  static std::shared_ptr<FsmVector3> FromRaw(const engine::Vector3& value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Vector3; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = engine::Vector3(); }
  std::string ToString() const override;
};

class FsmColor final : public NamedVariable {
 public:
  using RawType = engine::Color;
  engine::Color Value{0.0f, 0.0f, 0.0f, 1.0f};

  FsmColor() = default;
  explicit FsmColor(std::string_view name) : NamedVariable(name) {}
  // A copy of no source is black.
  explicit FsmColor(const FsmColor* source);
  static std::shared_ptr<FsmColor> FromRaw(const engine::Color& value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Color; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = engine::Color(0.0f, 0.0f, 0.0f, 1.0f); }
  std::string ToString() const override;
};

class FsmRect final : public NamedVariable {
 public:
  using RawType = engine::Rect;
  engine::Rect Value;

  FsmRect() = default;
  explicit FsmRect(std::string_view name) : NamedVariable(name) {}
  explicit FsmRect(const FsmRect* source);
  static std::shared_ptr<FsmRect> FromRaw(const engine::Rect& value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Rect; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = engine::Rect(); }
  std::string ToString() const override;
};

// Holds (0, 0, 0, 0) until set, not the identity. Its text form is that of its Euler
// angles in degrees.
class FsmQuaternion final : public NamedVariable {
 public:
  using RawType = engine::Quaternion;
  engine::Quaternion Value;

  FsmQuaternion() = default;
  explicit FsmQuaternion(std::string_view name) : NamedVariable(name) {}
  explicit FsmQuaternion(const FsmQuaternion* source);
  static std::shared_ptr<FsmQuaternion> FromRaw(const engine::Quaternion& value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::Quaternion; }
  engine::rt::Box RawValue() const override;
  void setRawValue(const engine::rt::Box& value) override;
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = engine::Quaternion(); }
  std::string ToString() const override;
};

class FsmGameObject final : public NamedVariable {
 public:
  using RawType = engine::Ref<engine::GameObject>;
  engine::Ref<engine::GameObject> Value;

  FsmGameObject() = default;
  explicit FsmGameObject(std::string_view name) : NamedVariable(name) {}
  explicit FsmGameObject(const FsmGameObject* source);
  static std::shared_ptr<FsmGameObject> FromRaw(engine::Ref<engine::GameObject> value);

  ludomat::VariableType VariableType() const override { return ludomat::VariableType::GameObject; }
  engine::rt::Box RawValue() const override;
  // A game object is taken; anything else (another class, a component) stores none.
  void setRawValue(const engine::rt::Box& value) override;
  void SafeAssign(const engine::rt::Box& value) override { setRawValue(value); }
  std::shared_ptr<NamedVariable> Clone() const override;
  void SetEmptyValue() override { Value = {}; }
  // The none text for no object or a destroyed one, else the object's name.
  std::string ToString() const override;
};

}  // namespace ludomat
