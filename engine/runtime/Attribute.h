#pragma once
// engine::rt::Attribute: base of every attribute class (the runtime's System.Attribute).
// Attributes are metadata attached to types and members at registration; they are
// immutable once attached and read through Type::GetCustomAttributes and
// MemberInfo::GetCustomAttributes.

#include "engine/runtime/Object.h"

namespace engine::rt {

class Attribute : public Object {
 public:
  ~Attribute() override = default;

 protected:
  Attribute() = default;
};

}  // namespace engine::rt
