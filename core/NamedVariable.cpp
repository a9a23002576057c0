/*
 * Gives typed variables their shared behaviour: copying name and flags, testing the kind, the text
 * form and ordering by name. Value access and cloning throw here, so a class that leaves one out
 * fails at the call.
 */
#include "core/NamedVariable.h"

#include <string>

#include "core/CoreTexts.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"

namespace ludomat {

namespace rt = engine::rt;

NamedVariable::NamedVariable(std::string_view name) : UseVariable(!name.empty()), Name(name) {}

NamedVariable::NamedVariable(const NamedVariable* source) {
  // Derived copy constructors pass a null source through here, then test it again before reading
  // their own value.
  if (source == nullptr) return;
  UseVariable = source->UseVariable;
  Name = source->Name;
  ShowInInspector = source->ShowInInspector;
  Tooltip = source->Tooltip;
  NetworkSync = source->NetworkSync;
}

VariableType NamedVariable::VariableType() const {
  throw rt::InvalidOperationException(std::string(texts::kVariableTypeNotImplemented) + GetType().FullName());
}

rt::Box NamedVariable::RawValue() const { throw rt::NotImplementedException(texts::kNotImplemented); }
void NamedVariable::setRawValue(const rt::Box&) { throw rt::NotImplementedException(texts::kNotImplemented); }
void NamedVariable::SafeAssign(const rt::Box&) { throw rt::NotImplementedException(texts::kNotImplemented); }
std::shared_ptr<NamedVariable> NamedVariable::Clone() const { throw rt::NotImplementedException(texts::kNotImplemented); }

// Testing Unknown first skips TypeConstraint(), which throws on a plain base object. The object
// type is ignored here.
bool NamedVariable::TestTypeConstraint(ludomat::VariableType type, const rt::Type*) const {
  return type == ludomat::VariableType::Unknown || type == TypeConstraint();
}

std::string NamedVariable::ToString() const { return Name.empty() ? std::string(texts::kNoneText) : Name; }

// A result of 0 means equal names or a non-variable argument.
int NamedVariable::CompareTo(const rt::Object* other) const {
  const auto* variable = dynamic_cast<const NamedVariable*>(other);
  if (variable == nullptr) return 0;
  return rt::CompareOrdinal(Name, variable->Name);
}

}  // namespace ludomat
