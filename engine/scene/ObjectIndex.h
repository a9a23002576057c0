#pragma once
// The engine's search indices: live objects by concrete class and game objects by tag,
// each bucket in creation (registration) order, so that whole-scene searches
// (FindObjectsOfType, FindGameObjectsWithTag, FindWithTag) visit only the objects that
// can match instead of every object of the engine. The registry keeps them up to date
// as objects are registered and removed; GameObject::setTag moves an object between
// tag buckets. Engine-internal.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

// Objects in ascending sequence order. A removed entry leaves a hole that a later
// compaction takes out, never while a visit is running.
class SeqBucket {
 public:
  struct Entry {
    std::uint64_t seq;
    Object* object;
  };

  void Add(std::uint64_t seq, Object* object);
  void Remove(std::uint64_t seq);
  bool Empty() const noexcept { return entries_.size() == holes_; }
  // Live entries (holes have a null object).
  const std::vector<Entry>& entries() const noexcept { return entries_; }
  // The first live object, or null.
  Object* First() const noexcept;
  void CompactIfSparse();
  void Clear() noexcept {
    entries_.clear();
    holes_ = 0;
  }

 private:
  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
};

class ObjectIndex {
 public:
  // Registration and removal of any object (by its concrete class).
  static void AddObject(Object& object, std::uint64_t seq);
  static void RemoveObject(Object& object, std::uint64_t seq);
  // Tags of game objects.
  static void AddTagged(std::string_view tag, Object& object, std::uint64_t seq);
  static void RemoveTagged(std::string_view tag, std::uint64_t seq);

  // The bucket of a tag; null when no registered object ever carried it.
  static const SeqBucket* Tagged(std::string_view tag);

  struct TypeBucket {
    std::type_index type;
    SeqBucket bucket;
  };
  // Every class bucket, in the order the classes were first seen.
  static const std::vector<std::unique_ptr<TypeBucket>>& TypeBuckets();

  // While a visit runs, removals leave holes and no bucket is compacted.
  struct VisitGuard {
    VisitGuard();
    ~VisitGuard();
    VisitGuard(const VisitGuard&) = delete;
    VisitGuard& operator=(const VisitGuard&) = delete;
  };
  static bool Visiting() noexcept;

  // Everything forgotten (Engine::Reset destroys every object).
  static void Clear();
};

}  // namespace engine
