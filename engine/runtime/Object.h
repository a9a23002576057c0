#pragma once
// Root of every class instance the runtime can reflect on (the scripting runtime's
// `object` for reference types): engine objects, kit objects and actions derive from it.
// Instances are held by std::shared_ptr; a boxed instance (rt::Box) shares it.

#include <cstdint>
#include <memory>
#include <string>

namespace engine::rt {

class Type;

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  // A copy is a new instance: it gets its own hash code.
  Object(const Object&) noexcept : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) noexcept { return *this; }
  virtual ~Object() = default;

  // The registered type of this instance's run-time class, found by the C++ dynamic type
  // in the type registry. An instance of a class that was never registered reports
  // System.Object. Classes whose run-time type is not their C++ class (arrays) override it.
  virtual const Type& GetType() const;

  // The runtime's equality, hash code and text form. Classes compare by identity unless
  // they override Equals (and then GetHashCode with it); the text form is the full name
  // of the run-time type.
  virtual bool Equals(const Object& other) const { return this == &other; }
  virtual std::int32_t GetHashCode() const;
  virtual std::string ToString() const;

 private:
  // Identity hash code, drawn from a process-wide sequence on first use so that hash
  // tables of objects iterate in the same order on every run.
  mutable std::int32_t hashCode_ = 0;
};

}  // namespace engine::rt
