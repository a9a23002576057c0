#pragma once
// FsmVariable: an action parameter that holds a value of any variable kind, or refers to
// a machine variable of any kind. The designer picks the kind (Type); the value is kept
// in a few fields shared between kinds:
//
//   kind                                   held in           read as
//   Float / Int / Bool / String            the plain field   float / int / bool / text
//   Vector2, Vector3, Color, Rect,         vector4Value      Vector2(x, y), Vector3(x, y, z),
//   Quaternion                                               Color(x, y, z, w), Rect(x, y, z, w),
//                                                            Quaternion(x, y, z, w)
//   GameObject, Material, Texture, Object  objectReference   filtered by class (not Object)
//   Array                                  arrayValue        the holder's own array variable
//   Enum                                   intValue          an enumeration value of EnumType
//
// The holder always works through a variable object of its kind (NamedVar): the bound
// machine variable, or a private variable made from the stored value when none is bound.
// EnumType, EnumValue and ObjectType are caches of TypeName and intValue, rebuilt on first
// read after load. A holder follows a bound machine variable only when UpdateValue or
// ApplyValueTo runs; the value accessors and GetValue read the holder's own fields.
//
// An Array-kind holder without its array (arrayValue none) holds nothing: its value and
// real type are none, a boxed write stores nothing, and its private variable is an empty
// array of no kind.
//
// Errors: a variable of the wrong class (GetValueFrom, ApplyValueTo) and a wrongly typed
// boxed value (SetValue) raise InvalidCastException and change nothing; a kind code
// outside -1..14 raises ArgumentOutOfRangeException wherever the kind is dispatched on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Var.h"
#include "core/VariableType.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine
namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

class FsmArray;
class NamedVariable;
void RegisterParameterTypes(engine::rt::TypeRegistry& registry);

class FsmVariable : public engine::rt::Object {
 public:
  // Registered fields, in this order (the caches between UseVariable and Type are not
  // stored: registered as non-public fields NamedVar, NamedVarType, EnumType, EnumValue,
  // ObjectType; the kind is registered as Type).
  std::string VariableName;  // the machine variable referred to; also the private variable's name
  mutable std::string TypeName;  // full name of the enumeration (Enum) or object type (Object)
  bool UseVariable = false;

 private:
  mutable std::shared_ptr<NamedVariable> namedVar_;
  mutable const engine::rt::Type* namedVarType_ = nullptr;
  mutable const engine::rt::Type* enumType_ = nullptr;
  mutable engine::rt::Box enumValue_;
  mutable const engine::rt::Type* objectType_ = nullptr;
  ludomat::VariableType type_ = ludomat::VariableType::Unknown;

 public:
  float floatValue = 0.0f;
  std::int32_t intValue = 0;  // also the number of the Enum kind's value
  bool boolValue = false;
  std::optional<std::string> stringValue;
  engine::Vector4 vector4Value;
  engine::Ref<engine::Object> objectReference;
  Var<FsmArray> arrayValue;

  // Kind Unknown, every field at its default.
  FsmVariable();
  // Name, flag and kind of the source, then its value read from the source's bound or
  // private variable. The type name and the caches are not copied and nothing is bound.
  explicit FsmVariable(const FsmVariable& source);
  // Of the kind of a system type (GetVariableType); an enumeration sets EnumType, an
  // engine object class ObjectType, an array type a new array of its element kind.
  explicit FsmVariable(const engine::rt::Type* type);
  // Of the variable's kind, object type, name and current value; binds nothing.
  explicit FsmVariable(const NamedVariable& variable);
  FsmVariable& operator=(const FsmVariable&) = delete;
  ~FsmVariable() override;

  // --- kind -----------------------------------------------------------------------------
  ludomat::VariableType Type() const noexcept { return type_; }
  // A new kind drops any bound variable and makes a private one from the stored value.
  void setType(ludomat::VariableType type);
  // Uses a variable but names none.
  bool IsNone() const noexcept { return UseVariable && VariableName.empty(); }

  // --- the variable worked through ------------------------------------------------------
  // The bound or private variable, made when none is held; none for the Unknown kind.
  std::shared_ptr<NamedVariable> NamedVar() const;
  // Binds the variable (none unbinds, keeping kind, flag and value) and reads its value.
  void setNamedVar(const std::shared_ptr<NamedVariable>& variable);
  // Kind and name from the variable (the empty name for none), then setNamedVar.
  void BindVariable(const std::shared_ptr<NamedVariable>& variable);
  // The run-time class of NamedVar (made when missing).
  const engine::rt::Type* NamedVarType() const;
  // Makes the private variable from the stored value (none for Unknown).
  void InitNamedVar() const;

  // --- enumeration and object types -----------------------------------------------------
  // Resolved from TypeName; a missing, abstract or non-enumeration type gives the
  // placeholder enumeration (and its name in TypeName).
  const engine::rt::Type* EnumType() const;
  void setEnumType(const engine::rt::Type* type);
  // The cached value, else the value of EnumType numbered intValue.
  engine::rt::Box EnumValue() const;
  // An enumeration value (its type becomes EnumType); none: the zero value of EnumType,
  // intValue unchanged.
  void setEnumValue(const engine::rt::Box& value);
  // Resolved from TypeName; one that does not resolve gives the engine's base object type.
  const engine::rt::Type* ObjectType() const;
  void setObjectType(const engine::rt::Type* type);
  // The system type of the kind (Object: ObjectType; Enum: EnumType; Array: the array's).
  const engine::rt::Type* RealType() const;

  // --- value accessors: the stored fields only ------------------------------------------
  engine::Vector2 vector2Value() const;
  void setVector2Value(const engine::Vector2& value);
  engine::Vector3 vector3Value() const;
  void setVector3Value(const engine::Vector3& value);
  engine::Color colorValue() const;
  void setColorValue(const engine::Color& value);
  engine::Rect rectValue() const;
  void setRectValue(const engine::Rect& value);
  engine::Quaternion quaternionValue() const;
  void setQuaternionValue(const engine::Quaternion& value);
  // objectReference when it is exactly a game object / a material / a texture, else none.
  engine::Ref<engine::GameObject> gameObjectValue() const;
  void setGameObjectValue(const engine::Ref<engine::Object>& value) { objectReference = value; }
  engine::Ref<engine::Object> materialValue() const;
  void setMaterialValue(const engine::Ref<engine::Object>& value) { objectReference = value; }
  engine::Ref<engine::Object> textureValue() const;
  void setTextureValue(const engine::Ref<engine::Object>& value) { objectReference = value; }

  // --- values as boxes and between variables --------------------------------------------
  // The stored value boxed (makes the private variable first when none is held).
  engine::rt::Box GetValue() const;
  // Stores a boxed value by kind (none gives the kind's default), then writes it into the
  // held variable. The Unknown kind logs an engine error and changes nothing.
  void SetValue(const engine::rt::Box& value);
  // Reads the value back from NamedVar.
  void UpdateValue();
  // Copies the variable's value into the holder; nothing for none or the Unknown kind.
  void GetValueFrom(const NamedVariable* variable);
  // Copies the holder's value into the variable's value field; nothing for none.
  void ApplyValueTo(NamedVariable* variable) const;

  // --- texts ----------------------------------------------------------------------------
  // The none text without a name; else the name, a separator and NamedVar's text.
  std::string DebugString() const;
  // NamedVar's text; the none text for the Unknown kind.
  std::string ToString() const override;
  // Two engine-log entries: the kind's name and the UseVariable flag.
  void DebugLog() const;

  // The kind of a system type: Material 9, Texture 10, float 0, int 1, bool 2, string 4,
  // GameObject 3, Vector2 5, Vector3 6, Rect 8, Quaternion 11, Color 7, any engine object
  // class 12, an enumeration 14, an array 13, anything else Unknown.
  static ludomat::VariableType GetVariableType(const engine::rt::Type* type);

 private:
  friend void RegisterParameterTypes(engine::rt::TypeRegistry& registry);
};

}  // namespace ludomat
