#pragma once
// engine::rt::Array: the runtime's one-dimensional array: an element type and a fixed
// number of boxed elements, shared by identity like any class instance. A new array
// holds the element type's default value in every slot (zero for value types, none for
// reference types). Storing checks the element type as the runtime's Array.SetValue does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"

namespace engine::rt {

class Type;

class Array final : public Object {
  struct PassKey {};

 public:
  Array(PassKey, const Type& elementType, std::size_t length);

  // A new array; raises ArgumentOutOfRangeException for a negative length.
  static std::shared_ptr<Array> CreateInstance(const Type& elementType, std::int32_t length);
  // A new array holding `items`, which must fit the element type (else InvalidCastException).
  static std::shared_ptr<Array> FromItems(const Type& elementType, std::vector<Box> items);

  const Type& GetType() const override;  // the array type, "Element[]"
  const Type& GetElementType() const noexcept { return *element_; }
  std::int32_t Length() const noexcept { return static_cast<std::int32_t>(items_.size()); }

  // Raise IndexOutOfRangeException outside 0..Length-1; SetValue raises
  // InvalidCastException for a value the element type cannot hold. None stores the
  // element type's default value.
  Box GetValue(std::int32_t index) const;
  void SetValue(const Box& value, std::int32_t index);
  // The same checks, reported as false.
  bool TrySetValue(const Box& value, std::int32_t index);

  // The elements, for read access without checks.
  const std::vector<Box>& Items() const noexcept { return items_; }

 private:
  // Held strongly: an array may outlive a registry reset and still tell its type.
  std::shared_ptr<const Type> element_;
  std::vector<Box> items_;
};

}  // namespace engine::rt
