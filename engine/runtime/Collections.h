#pragma once
// The runtime's untyped collections over boxed values: ArrayList (an ordered, growable
// list) and Hashtable (boxed keys to boxed values with the runtime's equality and hash
// codes). Both are class instances shared by identity, as in the runtime.
//
// Items compare by the runtime's value equality (Box::Equals): numbers only when kind and
// value agree (an Int32 1, a Single 1 and a Byte 1 are three different items), texts by
// content, class instances by identity; none equals none.
//
// Errors are the runtime's: an index or range outside the list raises
// ArgumentOutOfRangeException (nothing changed), a none key ArgumentNullException, a sort
// over items without a common ordering InvalidOperationException.
//
// The hash table keeps its keys in insertion order (a replaced value keeps its key's
// place; a removed key that comes back goes to the end), so walks over it are
// deterministic.

#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <unordered_map>
#include <utility>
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
  void AddRange(std::span<const Box> values);
  // 0..Count; the items from the index move up.
  void Insert(std::int32_t index, Box value);
  void InsertRange(std::int32_t index, std::span<const Box> values);
  void RemoveAt(std::int32_t index);
  // Removes `count` items from `index` (both checked before anything changes).
  void RemoveRange(std::int32_t index, std::int32_t count);
  // Removes the first item equal to the value; false when there is none.
  bool Remove(const Box& value);
  bool Contains(const Box& value) const { return IndexOf(value) >= 0; }
  // The first item equal to the value; -1 when absent.
  std::int32_t IndexOf(const Box& value) const;
  void Clear() noexcept { items_.clear(); }
  void Reverse() noexcept;
  // Ascending by the items' default ordering (Comparer.Default): none first, numbers of one
  // kind by value, texts by the culture's order, bools false first, enumeration values of
  // one type by number. Items of different kinds, or of kinds without an ordering, raise
  // InvalidOperationException before anything moves.
  void Sort();
  // Exchanges two items (both indexes checked first).
  void Swap(std::int32_t a, std::int32_t b);
  const std::vector<Box>& Items() const noexcept { return items_; }

 private:
  void CheckIndex(std::int32_t index, std::int32_t limit) const;
  void CheckRange(std::int32_t index, std::int32_t count) const;
  std::vector<Box> items_;
};

// The default comparison of two boxed values (negative, 0, positive); raises
// InvalidOperationException for values that have no common ordering.
int CompareDefault(const Box& a, const Box& b);
// The culture-aware text order used for sorting: letters compare without case first,
// then lower case before upper case; other characters by code.
int CompareCultureText(std::string_view a, std::string_view b);

class Hashtable final : public Object {
 public:
  using Entry = std::pair<Box, Box>;

  Hashtable() = default;
  Hashtable(const Hashtable& other);
  Hashtable& operator=(const Hashtable&) = delete;

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(entries_.size()); }
  bool ContainsKey(const Box& key) const;
  // Whether some value equals the value.
  bool ContainsValue(const Box& value) const;
  // The value under the key; none when the key is not there.
  Box Get(const Box& key) const;
  // Adds or replaces.
  void Set(const Box& key, Box value);
  // Adds a new key; ArgumentException when the key is there already.
  void Add(const Box& key, Box value);
  void Remove(const Box& key);
  void Clear() noexcept;
  // Keys and values in insertion order.
  std::vector<Box> Keys() const;
  std::vector<Box> Values() const;
  const std::list<Entry>& Entries() const noexcept { return entries_; }

 private:
  static void CheckKey(const Box& key);
  std::list<Entry> entries_;
  std::unordered_map<Box, std::list<Entry>::iterator, BoxHash, BoxEqual> index_;
};

}  // namespace engine::rt
