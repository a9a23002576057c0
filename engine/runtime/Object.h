#pragma once
// Root of every class instance the runtime can reflect on (the scripting runtime's
// `object` for reference types): engine objects, kit objects and actions derive from it.

#include <memory>

namespace engine::rt {

class Type;

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // The registered type of this instance's run-time class.
  virtual const Type& GetType() const;
};

}  // namespace engine::rt
