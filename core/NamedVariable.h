#pragma once
// NamedVariable: the base of every typed variable and action parameter. A parameter
// either holds a literal value (UseVariable false) or names a machine variable through
// which the value is read and written. One that uses a variable but names none is "none":
// not given.

#include <memory>
#include <string>
#include <string_view>

#include "core/VariableType.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"

namespace engine::rt {
class Type;
}

namespace ludomat {

class NamedVariable : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  bool UseVariable = false;
  std::string Name;
  std::string Tooltip;
  bool ShowInInspector = false;
  bool NetworkSync = false;

  NamedVariable() = default;
  // UseVariable is set exactly when the name is not empty.
  explicit NamedVariable(std::string_view name);
  // Copies name, tooltip and flags of the source; no source leaves the defaults.
  explicit NamedVariable(const NamedVariable* source);
  NamedVariable(const NamedVariable&) = default;
  NamedVariable& operator=(const NamedVariable&) = default;
  ~NamedVariable() override = default;

  // Uses a variable but names none: the parameter counts as not given.
  bool IsNone() const noexcept { return UseVariable && Name.empty(); }
  // Uses a variable and names one.
  bool UsesVariable() const noexcept { return UseVariable && !Name.empty(); }
  static bool IsNullOrNone(const NamedVariable* variable) noexcept { return variable == nullptr || variable->IsNone(); }
  template <class P>
    requires requires(const P& p) { p.get(); }
  static bool IsNullOrNone(const P& variable) noexcept {
    return IsNullOrNone(static_cast<const NamedVariable*>(variable.get()));
  }

  // The variable's kind. The base raises InvalidOperationException naming the class.
  virtual ludomat::VariableType VariableType() const;
  // Object type of object, array and enum variables; none elsewhere (a set is ignored).
  virtual const engine::rt::Type* ObjectType() const { return nullptr; }
  virtual void setObjectType(const engine::rt::Type*) {}
  // The kind a value given to this variable must have (the element kind for arrays).
  virtual ludomat::VariableType TypeConstraint() const { return VariableType(); }
  // The value as a boxed value. Setting raises InvalidCastException for a value of
  // another type. The base raises NotImplementedException.
  virtual engine::rt::Box RawValue() const;
  virtual void setRawValue(const engine::rt::Box& value);
  // Whether a variable of kind `type` (and object type `objectType`) may be given here:
  // Unknown always; otherwise the kind must equal TypeConstraint().
  virtual bool TestTypeConstraint(ludomat::VariableType type, const engine::rt::Type* objectType = nullptr) const;
  // Takes a value loosely (an int into a float variable); values it cannot take leave the
  // variable unchanged. The base raises NotImplementedException.
  virtual void SafeAssign(const engine::rt::Box& value);
  // A new variable of the same class with the same name, flags and value.
  virtual std::shared_ptr<NamedVariable> Clone() const;
  // The kind's empty value: the value a new variable of the class holds (0, false, the
  // empty text, zero vectors, no object, no items). The base has no value to clear.
  virtual void SetEmptyValue() {}
  // A parameter that uses a variable but names none reads as its kind's empty value,
  // whatever value was stored with it: the loaders of action parameters call this on
  // every variable they hand to an action.
  void EmptyIfNone() {
    if (IsNone()) SetEmptyValue();
  }

  // The name, or the none text when the name is empty.
  std::string ToString() const override;
  // Ordinal comparison of names; 0 when `other` is not a variable.
  int CompareTo(const engine::rt::Object* other) const;
};

}  // namespace ludomat
