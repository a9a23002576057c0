#pragma once
// What the object and component handlers share: taking the object out of its box with
// the handler's type check, nested values through their own handlers, the field-count
// reads, and arrays inside a handler's data (an int32 count, then the elements), whose
// count is checked against the bytes left before anything is allocated.

#include <cstdint>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7ComponentTypes.h"
#include "savekit/SK7EngineValueTypes.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7Writer.h"

namespace ludomat::savekit::handlers {

// The engine object in the box: none or a destroyed one is a missing object; another
// class a mismatch (derived classes pass only where `derivedToo`).
template <class T>
T& ObjectIn(const engine::rt::Box& value, const SK7Type& handler, bool derivedToo) {
  if (value.Kind() != engine::rt::BoxKind::Object)
    throw engine::rt::NullReferenceException("Object reference not set to an instance of an object");
  auto* object = dynamic_cast<T*>(value.AsObject().get());
  if (!object) throw engine::rt::InvalidCastException("Specified cast is not valid.");
  if (!derivedToo && &object->GetType() != &handler.handledType())
    throw engine::rt::InvalidCastException("Specified cast is not valid.");
  if (object->isDestroyed()) throw engine::rt::MissingReferenceException("The object has been destroyed");
  return *object;
}

// A value type's value in the box, of exactly the handled type.
template <class T>
const T& ValueIn(const engine::rt::Box& value, const SK7Type& handler) {
  if (value.IsNone()) throw engine::rt::NullReferenceException("Object reference not set to an instance of an object");
  if (value.GetType() != &handler.handledType() || value.ValuePtr() == nullptr)
    throw engine::rt::InvalidCastException("Specified cast is not valid.");
  return *static_cast<const T*>(value.ValuePtr());
}

// A nested value through its own handler.
template <class T>
void Put(SK7Writer& writer, const T& value) {
  writer.Write(engine::rt::Box::From(value));
}

template <class T>
T Take(SK7Reader& reader) {
  const engine::rt::Type& type = SK7Api::TypeOf<T>();
  return SK7Api::Unbox<T>(reader.Read(SK7TypeRegistry::Get(type), &type));
}

// The field count, then each field whose index is below it, in order; fields the count
// does not reach keep the target's values.
template <class... Fields>
void ReadFields(SK7Reader& reader, Fields&&... fields) {
  const std::uint8_t count = reader.ReadByte();
  std::uint8_t index = 0;
  ((index < count ? (fields(), ++index) : index), ...);
}

// An array: the count, then each element through `put`.
template <class T, class Put>
void WriteArray(SK7Writer& writer, const std::vector<T>& items, Put put) {
  writer.WriteInt32(static_cast<std::int32_t>(items.size()));
  for (const T& item : items) put(writer, item);
}

// An array whose elements take `elementSize` bytes each.
template <class T, class Take>
std::vector<T> ReadArray(SK7Reader& reader, std::size_t elementSize, Take take) {
  const std::int32_t n = reader.ReadCountOf(elementSize);
  std::vector<T> items;
  items.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) items.push_back(take(reader));
  return items;
}

// Arrays of the element types of SK7EngineValueTypes.h, in their elements' layout.
template <class T>
void WriteElements(SK7Writer& writer, const std::vector<T>& items) {
  WriteArray(writer, items, [](SK7Writer& w, const T& item) { WriteElement(w, item); });
}

template <class T>
std::vector<T> ReadElements(SK7Reader& reader) {
  return ReadArray<T>(reader, SizeOf(static_cast<const T*>(nullptr)), [](SK7Reader& r) {
    T item{};
    ReadElement(r, item);
    return item;
  });
}

// A component of type T on a new scene object, read into through the handler.
template <class T>
engine::rt::Box NewComponentRead(SK7Type& handler, SK7Reader& reader) {
  const engine::rt::Box box = engine::rt::Box::From(SK7NewObjectComponent<T>());
  handler.ReadIntoComponent(reader, box);
  return box;
}

}  // namespace ludomat::savekit::handlers
