#include "core/VariableOverride.h"

#include <string>

#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"

namespace ludomat {

VariableOverride::VariableOverride() = default;
VariableOverride::~VariableOverride() = default;

VariableOverride::VariableOverride(const std::shared_ptr<NamedVariable>& variable)
    : Variable(variable),
      FsmVar(variable ? std::make_shared<FsmVariable>(*variable) : std::make_shared<FsmVariable>()) {}

VariableOverride::VariableOverride(const VariableOverride& source)
    : engine::rt::Object(),
      Variable(source.Variable ? std::make_shared<NamedVariable>(source.Variable->Name) : nullptr),
      FsmVar(source.FsmVar ? std::make_shared<FsmVariable>(*source.FsmVar) : nullptr),
      OverrideFlag(source.OverrideFlag) {}

void VariableOverride::ApplyTo(const FsmVariableSet* variables) {
  // The set's own variables only: a template override never reaches a global variable of
  // the same name.
  const std::string name = Variable ? Variable->Name : std::string();
  Variable = variables != nullptr ? variables->FindOwnVariable(name) : nullptr;
  // An override kept after the template's variable changed kind holds a value of the old
  // kind: it writes nothing rather than fail on a variable of another class.
  if (FsmVar && Variable && Variable->VariableType() == FsmVar->Type()) FsmVar->ApplyValueTo(Variable.get());
}

}  // namespace ludomat
