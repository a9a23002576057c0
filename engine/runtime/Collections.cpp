/*
 * Implements a growable list and an insertion-ordered hash table over boxed values, with the
 * comparison that sorts the list. List operations check their indexes before touching the items,
 * so a rejected call leaves the list as it was. The table keeps its entries in a linked list,
 * which fixes the walking order, and a hash index that maps each key to its list node. Both
 * structures must change together, since the index holds iterators into the list.
 */
#include "engine/runtime/Collections.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/runtime/Exceptions.h"

namespace engine::rt {

namespace {

constexpr const char* kIndexMessage =
    "Index was out of range. Must be non-negative and less than the size of the collection. Parameter name: index";
constexpr const char* kRangeMessage =
    "Offset and length were out of bounds for the array or count is greater than the number of elements from index "
    "to the end of the source collection.";
constexpr const char* kNegativeMessage = "Non-negative number required.";
constexpr const char* kCompareMessage = "Failed to compare two elements in the array.";

// The kinds that order among themselves.
bool IsOrdered(const Box& b) {
  const BoxKind k = b.Kind();
  return b.IsPrimitive() || k == BoxKind::String || k == BoxKind::Enum;
}

// Needs only operator<, and avoids subtraction, which could overflow or wrap for unsigned values.
template <class T>
int Sign(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Floats order NaN first, as the runtime's CompareTo does.
template <class F>
int CompareFloat(F a, F b) {
  if (a < b) return -1;
  if (a > b) return 1;
  if (a == b) return 0;
  // Reached only when at least one side is NaN, as every ordinary pair has returned by now. NaN
  // against 1.0 gives -1 and two NaNs give 0, which keeps the ordering consistent enough for
  // std::sort.
  const bool an = a != a, bn = b != b;
  return an == bn ? 0 : (an ? -1 : 1);
}

}  // namespace

// Runs two passes: the first ignores case, the second only breaks ties. "apple" sorts before
// "Banana" although 'B' has the smaller code, and "ab" sorts before "Ab".
int CompareCultureText(std::string_view a, std::string_view b) {
  // The cast to unsigned char is required, because std::tolower is undefined for negative char
  // values other than EOF.
  const auto fold = [](char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter comes first: "ab" before "ABC", whatever
  // the case.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Same letters: lower case first at the first difference.
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
  }
  return 0;
}

int CompareDefault(const Box& a, const Box& b) {
  // None is settled before the kinds are compared, so it can sit beside values of any kind and
  // sorts ahead of them.
  if (a.IsNone()) return b.IsNone() ? 0 : -1;
  if (b.IsNone()) return 1;
  // Kinds must match exactly, so an Int32 and an Int64 do not compare. Enumeration values must
  // also share their type, as their numbers mean nothing across types.
  if (a.Kind() != b.Kind() || !IsOrdered(a) || (a.Kind() == BoxKind::Enum && a.GetType() != b.GetType()))
    throw InvalidOperationException(kCompareMessage);
  switch (a.Kind()) {
    case BoxKind::Boolean: return Sign(a.AsBoolean(), b.AsBoolean());
    case BoxKind::Char: return Sign(a.AsChar(), b.AsChar());
    case BoxKind::Single: return CompareFloat(a.AsSingle(), b.AsSingle());
    case BoxKind::Double: return CompareFloat(a.AsDouble(), b.AsDouble());
    case BoxKind::String: return CompareCultureText(a.AsString(), b.AsString());
    case BoxKind::Enum: return Sign(a.EnumValue(), b.EnumValue());
    case BoxKind::Byte:
    case BoxKind::UInt16:
    case BoxKind::UInt32:
    case BoxKind::UInt64: return Sign(a.RawUnsigned(), b.RawUnsigned());
    default: return Sign(a.RawSigned(), b.RawSigned());
  }
}

// ---- ArrayList ----------------------------------------------------------------------------

void ArrayList::CheckIndex(std::int32_t index, std::int32_t limit) const {
  // The limit is exclusive: reads pass Count(), while inserts pass Count() + 1 so that the end
  // position is allowed.
  if (index < 0 || index >= limit) throw ArgumentOutOfRangeException(kIndexMessage);
}

void ArrayList::CheckRange(std::int32_t index, std::int32_t count) const {
  if (index < 0 || count < 0) throw ArgumentOutOfRangeException(kNegativeMessage);
  // Subtracting avoids the overflow that index + count could cause. With 3 items, index 3 and
  // count 0 pass (0 < 0 is false), but index 4 and count 0 fail (-1 < 0).
  if (Count() - index < count) throw ArgumentException(kRangeMessage);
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

void ArrayList::AddRange(std::span<const Box> values) {
  // Copied first: the values may be this list's own items.
  std::vector<Box> copy(values.begin(), values.end());
  items_.insert(items_.end(), std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
}

void ArrayList::Insert(std::int32_t index, Box value) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, std::move(value));
}

void ArrayList::InsertRange(std::int32_t index, std::span<const Box> values) {
  CheckIndex(index, Count() + 1);
  // The values may be a view of this list's own items, which the insert would shift or reallocate
  // while reading them.
  std::vector<Box> copy(values.begin(), values.end());
  items_.insert(items_.begin() + index, std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
}

void ArrayList::RemoveAt(std::int32_t index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

void ArrayList::RemoveRange(std::int32_t index, std::int32_t count) {
  CheckRange(index, count);
  items_.erase(items_.begin() + index, items_.begin() + index + count);
}

// A linear search by Box::Equals, so searching for none finds the first none item.
std::int32_t ArrayList::IndexOf(const Box& value) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Equals(value)) return static_cast<std::int32_t>(i);
  return -1;
}

bool ArrayList::Remove(const Box& value) {
  const std::int32_t index = IndexOf(value);
  if (index < 0) return false;
  items_.erase(items_.begin() + index);
  return true;
}

void ArrayList::Reverse() noexcept { std::reverse(items_.begin(), items_.end()); }

void ArrayList::Sort() {
  // One pass tells whether every item orders with the first one that is not none.
  const Box* first = nullptr;
  for (const Box& item : items_) {
    if (item.IsNone()) continue;
    if (first == nullptr) {
      first = &item;
      // Checked here because a lone item is never compared with another; without this, a list
      // holding one unorderable object would sort without an error.
      if (!IsOrdered(item)) throw InvalidOperationException(kCompareMessage);
    } else {
      (void)CompareDefault(*first, item);
    }
  }
  // The pass above makes this comparison unable to raise: items that match the first one in kind
  // and enumeration type also match each other. An exception from inside std::sort could leave the
  // items partly moved.
  std::sort(items_.begin(), items_.end(), [](const Box& a, const Box& b) { return CompareDefault(a, b) < 0; });
}

void ArrayList::Swap(std::int32_t a, std::int32_t b) {
  // Both indexes are checked even when they are equal, and before either item moves.
  CheckIndex(a, Count());
  CheckIndex(b, Count());
  std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
}

// ---- Hashtable ----------------------------------------------------------------------------

Hashtable::Hashtable(const Hashtable& other) : Object() {
  // Entries are added again one by one because a copied index would hold iterators into the other
  // table's list. Walking the entries in order also preserves the insertion order.
  for (const Entry& e : other.entries_) Set(e.first, e.second);
}

void Hashtable::CheckKey(const Box& key) {
  if (key.IsNone()) throw ArgumentNullException("Key cannot be null. Parameter name: key");
}

bool Hashtable::ContainsKey(const Box& key) const {
  CheckKey(key);
  return index_.contains(key);
}

bool Hashtable::ContainsValue(const Box& value) const {
  // Values have no index, so this scans every entry until one matches.
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.second.Equals(value); });
}

Box Hashtable::Get(const Box& key) const {
  CheckKey(key);
  const auto it = index_.find(key);
  // A missing key and a key stored with none give the same result; ContainsKey tells them apart.
  return it == index_.end() ? Box() : it->second->second;
}

void Hashtable::Set(const Box& key, Box value) {
  CheckKey(key);
  const auto it = index_.find(key);
  if (it != index_.end()) {
    // Only the value changes; the entry keeps its node, its place in the order and its original
    // key.
    it->second->second = std::move(value);
    return;
  }
  entries_.emplace_back(key, std::move(value));
  // Points at the entry just appended. List iterators stay valid while other entries come and go,
  // which lets the index keep them.
  index_.emplace(key, std::prev(entries_.end()));
}

void Hashtable::Add(const Box& key, Box value) {
  CheckKey(key);
  // Tested before calling Set, which would otherwise replace the existing value silently.
  if (index_.contains(key))
    throw ArgumentException("Item has already been added. Key in dictionary: '" + key.ToString() + "'");
  Set(key, std::move(value));
}

void Hashtable::Remove(const Box& key) {
  CheckKey(key);
  const auto it = index_.find(key);
  if (it == index_.end()) return;
  // The list node goes first, while the index entry still holds its iterator. The index is then
  // erased by iterator and not by key, because the caller's key may be a reference into the node
  // just destroyed.
  entries_.erase(it->second);
  index_.erase(it);
}

void Hashtable::Clear() noexcept {
  index_.clear();
  entries_.clear();
}

// Returns a copy, so the table can be changed while a caller walks the result.
std::vector<Box> Hashtable::Keys() const {
  std::vector<Box> keys;
  keys.reserve(entries_.size());
  for (const Entry& e : entries_) keys.push_back(e.first);
  return keys;
}

std::vector<Box> Hashtable::Values() const {
  std::vector<Box> values;
  values.reserve(entries_.size());
  for (const Entry& e : entries_) values.push_back(e.second);
  return values;
}

}  // namespace engine::rt
