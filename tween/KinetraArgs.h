#pragma once
// The tween argument table: named arguments (text keys, boxed values) describing one
// tween, with the runtime hash table's rules: Add refuses a key that is present, Set adds
// or replaces; entries enumerate in insertion order. Tables are shared by identity (the
// caller that built one, the registry and the tween component hold the same table).
//
// Also the operations that make tables: from name/value pairs, the cleaning that every
// launch and follow operation does first, and the generated tween id.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Object.h"

namespace ludomat::tween {

class KinetraArgs final : public engine::rt::Object {
 public:
  struct Entry {
    std::string key;
    engine::rt::Box value;
  };

  KinetraArgs() = default;
  explicit KinetraArgs(std::size_t capacity) { entries_.reserve(capacity); }

  // A new table of these entries, set in order (a repeated key replaces).
  static std::shared_ptr<KinetraArgs> Make(std::initializer_list<std::pair<std::string_view, engine::rt::Box>> entries);

  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(entries_.size()); }
  bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }
  // The value under the key; null when the key is absent.
  const engine::rt::Box* Find(std::string_view key) const noexcept;
  engine::rt::Box* Find(std::string_view key) noexcept;
  // The value, or none when absent.
  engine::rt::Box Get(std::string_view key) const;
  // Adds the entry; false (and nothing added) when the key is present.
  bool Add(std::string key, engine::rt::Box value);
  // Adds or replaces.
  void Set(std::string_view key, engine::rt::Box value);
  // False when the key was absent.
  bool Remove(std::string_view key);
  void Clear() noexcept { entries_.clear(); }
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

  // The value under the key unboxed exactly as T; false when absent or of another kind.
  template <class T>
  bool TryGet(std::string_view key, T& out) const {
    const engine::rt::Box* box = Find(key);
    return box != nullptr && box->TryGet(out);
  }

 private:
  std::vector<Entry> entries_;
};

using ArgsPtr = std::shared_ptr<KinetraArgs>;

// A table of alternating keys (texts) and values. An odd count, or a key that is not a
// text, logs an engine error and gives none; a repeated key logs the duplicate-key error
// and gives none.
ArgsPtr KinetraArgsFromPairs(const std::vector<engine::rt::Box>& pairs);

// Converts the table's Int32 and Double values to Single in place and returns a new
// table of the same entries with lower-cased keys. Two keys that are equal when
// lower-cased log the duplicate-key error and give none (the caller's numbers are
// converted all the same). A none table gives none.
ArgsPtr KinetraCleanArgs(const ArgsPtr& args);

// A new id of 15 characters drawn from a 61-character alphabet. The ids come from a
// sequence of their own (not the engine's random state, which games seed and draw from),
// started afresh at every engine reset so runs repeat.
std::string KinetraGenerateId();
inline constexpr std::string_view kIdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678";
static_assert(kIdAlphabet.size() == 61);
inline constexpr std::size_t kIdLength = 15;

}  // namespace ludomat::tween
