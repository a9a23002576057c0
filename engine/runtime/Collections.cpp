#include "engine/runtime/Collections.h"

#include <string>
#include <utility>

#include "engine/runtime/Exceptions.h"

namespace engine::rt {

void ArrayList::CheckIndex(std::int32_t index, std::int32_t limit) const {
  if (index < 0 || index >= limit)
    throw ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the "
                                      "collection. Parameter name: index");
}

const Box& ArrayList::Get(std::int32_t index) const {
  CheckIndex(index, Count());
  return items_[static_cast<std::size_t>(index)];
}

void ArrayList::Set(std::int32_t index, Box value) {
  CheckIndex(index, Count());
  items_[static_cast<std::size_t>(index)] = std::move(value);
}

std::int32_t ArrayList::Add(Box value) {
  items_.push_back(std::move(value));
  return Count() - 1;
}

void ArrayList::Insert(std::int32_t index, Box value) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(value));
}

void ArrayList::RemoveAt(std::int32_t index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void Hashtable::CheckKey(const Box& key) {
  if (key.IsNone()) throw ArgumentNullException("Key cannot be null. Parameter name: key");
}

bool Hashtable::ContainsKey(const Box& key) const {
  CheckKey(key);
  return map_.contains(key);
}

Box Hashtable::Get(const Box& key) const {
  CheckKey(key);
  const auto it = map_.find(key);
  return it == map_.end() ? Box() : it->second;
}

void Hashtable::Set(const Box& key, Box value) {
  CheckKey(key);
  map_.insert_or_assign(key, std::move(value));
}

void Hashtable::Remove(const Box& key) {
  CheckKey(key);
  map_.erase(key);
}

}  // namespace engine::rt
