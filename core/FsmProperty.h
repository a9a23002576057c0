#pragma once
// FsmProperty: the parameter of the property actions. It names a target engine object
// (a literal object or an object variable) and a path of public members on the target's
// class ("transform.position.x": member names separated by full stops; a property is
// found before a field of the same name, names match exactly), and moves a value between
// that member and the one of its value variables that suits the member's type.
//
// The path is resolved lazily: on first use, and again whenever the target object (or the
// object type of the target variable) changes, the chain of member descriptions is looked
// up on the target's run-time class and kept; every get and set then walks the kept chain.
// Writing a member of a value inside the target ("position.x") writes the changed value
// back into its owner, one level up.
//
// A path with a segment that matches no member of the target's class is cleared (path,
// member type and value variables), so later gets and sets do nothing. A path used while
// there is no target class at all (no target object yet) is kept with its variables and
// resolved when a target appears: the designer's path is not lost to a late target.

#include <memory>
#include <string>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Object.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat {

class NamedVariable;
void RegisterParameterTypes(engine::rt::TypeRegistry& registry);

class FsmProperty : public engine::rt::Object {
 public:
  // Registered fields, in this order; TargetType, PropertyType and the resolution state
  // after setProperty are not stored (non-public fields).
  Var<FsmObject> TargetObject;
  std::string TargetTypeName;                       // full name of the target's class, refreshed by Init
  const engine::rt::Type* TargetType = nullptr;     // the class the path is resolved on
  std::string PropertyName;                         // the member path
  const engine::rt::Type* PropertyType = nullptr;   // the type of the path's last member
  Var<FsmBool> BoolParameter;
  Var<FsmFloat> FloatParameter;
  Var<FsmInt> IntParameter;
  Var<FsmGameObject> GameObjectParameter;
  Var<FsmString> StringParameter;
  Var<FsmVector2> Vector2Parameter;
  Var<FsmVector3> Vector3Parameter;
  Var<FsmRect> RectParameter;
  Var<FsmQuaternion> QuaternionParameter;
  Var<FsmObject> ObjectParameter;
  Var<FsmMaterial> MaterialParameter;
  Var<FsmTexture> TextureParameter;
  Var<FsmColor> ColorParameter;
  Var<FsmEnum> EnumParameter;
  Var<FsmArray> ArrayParameter;
  bool setProperty = false;  // set by the owning action (true: writing); never read here

 private:
  bool initialized_ = false;
  engine::Ref<engine::Object> cachedTarget_;
  // The resolved chain (an internal holder, none while unresolved).
  std::shared_ptr<engine::rt::Object> memberChain_;

 public:
  // A new target variable, empty names, fresh value variables.
  FsmProperty();
  // Copies the stored fields and the resolved types; the copy resolves its path on first use.
  explicit FsmProperty(const FsmProperty& source);
  FsmProperty& operator=(const FsmProperty&) = delete;
  ~FsmProperty() override;

  // Every value variable replaced by a fresh unnamed one (false, 0, 0, the empty text; a
  // game-object variable named with the empty text; the others made without arguments).
  void ResetParameters();
  // Sets the path, resets the value variables, prepares the object or array variable for
  // the member's type (when the target type is known) and resolves.
  void SetPropertyName(const std::string& path);
  // Resolves the target and the path (nothing when TargetObject is none).
  void Init();
  // Init unless the kept resolution still fits the target.
  void CheckForReinitialize();

  // Reads the member into the value variable of its kind.
  void GetValue();
  // Writes the value variable of the member's kind into the member.
  void SetValue();
  // The value variable the member's type selects (none when none fits); resolves first.
  std::shared_ptr<NamedVariable> GetVariable();
  // Makes the variable the value variable of its kind (none: ResetParameters).
  void SetVariable(const std::shared_ptr<NamedVariable>& variable);

  // Resolution state (inspection and tests).
  bool IsInitialized() const noexcept { return initialized_; }
  bool IsResolved() const noexcept { return memberChain_ != nullptr; }
  const engine::Ref<engine::Object>& CachedTarget() const noexcept { return cachedTarget_; }

 private:
  friend void RegisterParameterTypes(engine::rt::TypeRegistry& registry);
};

}  // namespace ludomat
