#pragma once
// VariableOverride: a variable of a machine template paired with a value holder. The
// template control keeps one per variable the template shows to the designer and writes
// the designer's value into the matching variable of every machine made from the template.

#include <memory>

#include "engine/runtime/Object.h"

namespace ludomat {

class FsmVariable;
class FsmVariableSet;
class NamedVariable;

class VariableOverride : public engine::rt::Object {
 public:
  // Registered fields, in this order.
  // The template variable overridden; after ApplyTo, the variable of the set it was
  // applied to (none when that set had no such name).
  std::shared_ptr<NamedVariable> Variable;
  std::shared_ptr<FsmVariable> FsmVar;  // the override value
  bool OverrideFlag = false;            // kept and copied; nothing at run time reads it

  // No variable and no holder.
  VariableOverride();
  // Variable := the variable; FsmVar := a holder of its kind, object type, name and value.
  explicit VariableOverride(const std::shared_ptr<NamedVariable>& variable);
  // Variable := a plain variable carrying only the source variable's name; FsmVar := a
  // copy of the source's holder. The source must have a variable and a holder.
  explicit VariableOverride(const VariableOverride& source);
  VariableOverride& operator=(const VariableOverride&) = delete;
  ~VariableOverride() override;

  // Variable := the set's own variable of that name (any kind; none when missing; the
  // global variables are never searched, so an override cannot write a global), then the
  // holder's value is written into it when the variable is of the holder's kind.
  void ApplyTo(const FsmVariableSet* variables);
};

}  // namespace ludomat
