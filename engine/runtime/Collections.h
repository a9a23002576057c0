#pragma once
// The runtime's untyped collections over boxed values: ArrayList (an ordered, growable
// list) and Hashtable (boxed keys to boxed values with the runtime's equality and hash
// codes). Both are class instances shared by identity, as in the runtime. Indexes out of
// range raise ArgumentOutOfRangeException; a none key raises ArgumentNullException.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"

namespace engine::rt {

class ArrayList final : public Object {
 public:
  ArrayList() = default;
  explicit ArrayList(std::vector<Box> items) : items_(std::move(items)) {}

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
  const Box& Get(std::int32_t index) const;
  void Set(std::int32_t index, Box value);
  // The index of the new element.
  std::int32_t Add(Box value);
  void Insert(std::int32_t index, Box value);
  void RemoveAt(std::int32_t index);
  void Clear() noexcept { items_.clear(); }
  const std::vector<Box>& Items() const noexcept { return items_; }

 private:
  void CheckIndex(std::int32_t index, std::int32_t limit) const;
  std::vector<Box> items_;
};

class Hashtable final : public Object {
 public:
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(map_.size()); }
  bool ContainsKey(const Box& key) const;
  // The value under the key; none when the key is not there.
  Box Get(const Box& key) const;
  // Adds or replaces.
  void Set(const Box& key, Box value);
  void Remove(const Box& key);
  void Clear() noexcept { map_.clear(); }

 private:
  static void CheckKey(const Box& key);
  std::unordered_map<Box, Box, BoxHash, BoxEqual> map_;
};

}  // namespace engine::rt
