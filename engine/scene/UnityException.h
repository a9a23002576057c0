#pragma once
// The engine's own error class (an undefined tag, for example).

#include <string>

#include "engine/runtime/Exceptions.h"

namespace engine {

class UnityException : public rt::SystemException {
 public:
  explicit UnityException(const std::string& message) : rt::SystemException(message) {}
  const char* typeName() const noexcept override { return "UnityException"; }
};

}  // namespace engine
