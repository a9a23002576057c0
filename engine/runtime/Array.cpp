/*
 * Implements a runtime-typed array whose items are boxed values of one element type. Values coming
 * in through FromItems, SetValue and TrySetValue go through ConvertForAssign against that type,
 * and the converted box is what gets stored. The length is fixed by the creating call.
 */
#include "engine/runtime/Array.h"

#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"

namespace engine::rt {

namespace {
// Shares ownership of the type, so an array keeps its element type alive. The type must already be
// owned by a shared_ptr.
std::shared_ptr<const Type> Hold(const Type& type) {
  return std::static_pointer_cast<const Type>(type.shared_from_this());
}
}  // namespace

Array::Array(PassKey, const Type& elementType, std::size_t length)
    : element_(Hold(elementType)), items_(length, elementType.DefaultValue()) {}

std::shared_ptr<Array> Array::CreateInstance(const Type& elementType, std::int32_t length) {
  // Checked before the cast to size_t, which would turn -1 into an enormous length.
  if (length < 0) throw ArgumentOutOfRangeException("Non-negative number required. (Parameter 'length')");
  return std::make_shared<Array>(PassKey{}, elementType, static_cast<std::size_t>(length));
}

std::shared_ptr<Array> Array::FromItems(const Type& elementType, std::vector<Box> items) {
  auto array = std::make_shared<Array>(PassKey{}, elementType, 0);
  for (Box& item : items) {
    Box stored;
    if (!ConvertForAssign(elementType, item, stored))
      throw InvalidCastException("Object cannot be stored in an array of this type.");
    item = std::move(stored);
  }
  // Handed over only after each item has converted, so a failure never yields a half-filled array.
  array->items_ = std::move(items);
  return array;
}

const Type& Array::GetType() const { return element_->MakeArrayType(); }

Box Array::GetValue(std::int32_t index) const {
  if (index < 0 || index >= Length()) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  return items_[static_cast<std::size_t>(index)];
}

void Array::SetValue(const Box& value, std::int32_t index) {
  if (index < 0 || index >= Length()) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  Box stored;
  if (!ConvertForAssign(*element_, value, stored))
    throw InvalidCastException("Object cannot be stored in an array of this type.");
  items_[static_cast<std::size_t>(index)] = std::move(stored);
}

// Reports a bad index or an unsuitable value as false where SetValue throws; the old item then
// stays in place.
bool Array::TrySetValue(const Box& value, std::int32_t index) {
  if (index < 0 || index >= Length()) return false;
  Box stored;
  if (!ConvertForAssign(*element_, value, stored)) return false;
  items_[static_cast<std::size_t>(index)] = std::move(stored);
  return true;
}

}  // namespace engine::rt
