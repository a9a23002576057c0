/*
 * Remembers byte positions of records by tag, with one index per store kept in a process-wide map
 * under the store's full path. The preference and file streams remove their path's index when they
 * store, since new content makes old positions wrong. Indexes are shared pointers: one that a
 * caller still holds outlives its removal from the map, but later lookups no longer return it.
 */
#include "savekit/SK7TagIndex.h"

#include "engine/runtime/Exceptions.h"
#include "savekit/SK7KitState.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

std::unordered_map<std::string, SK7TagIndexPtr>& Cache() {
  static std::unordered_map<std::string, SK7TagIndexPtr> cache;
  // All access to the map passes through here, so the reset hook is ensured before any use.
  EnsureKitResetHook();
  return cache;
}

}  // namespace

void SK7TagIndex::Add(const std::string& tag, std::int64_t recordStart, std::int64_t headerStart,
                      std::int64_t nextStart) {
  Set(tag, recordStart, headerStart, nextStart, false);
}

void SK7TagIndex::Set(const std::string& tag, std::int64_t recordStart, std::int64_t headerStart,
                      std::int64_t nextStart, bool isEmpty) {
  // A tag that is already present is overwritten, so the last entry set for it counts.
  entries_[tag] = SK7RecordEntry{tag, recordStart, headerStart, nextStart, isEmpty};
}

SK7RecordEntry SK7TagIndex::TryGet(const std::string& tag) const {
  const auto it = entries_.find(tag);
  return it == entries_.end() ? SK7RecordEntry::Empty() : it->second;
}

void SK7TagIndex::Remove(const std::string& tag) { entries_.erase(tag); }

void SK7TagIndex::Rename(const std::string& oldTag, const std::string& newTag) {
  const auto it = entries_.find(oldTag);
  if (it == entries_.end()) throw engine::rt::ArgumentException("The given key '" + oldTag + "' was not present.");
  // Copied before the erase, which invalidates the iterator. An entry already under the new tag is
  // replaced.
  SK7RecordEntry entry = it->second;
  entries_.erase(it);
  entries_[newTag] = entry;
}

std::string SK7TagIndex::ToText() const {
  std::string out;
  for (const auto& [tag, e] : entries_) {
    out += texts::kIndexEntry;
    out += tag;
    out += texts::kIndexRecord;
    out += std::to_string(e.RecordStart);
    out += texts::kIndexHeader;
    out += std::to_string(e.HeaderStart);
    out += texts::kIndexNext;
    out += std::to_string(e.NextStart);
    out += '\n';
  }
  return out;
}

SK7TagIndexPtr SK7TagIndexCache::Create(const std::string& fullPath) {
  auto index = std::make_shared<SK7TagIndex>();
  // Replaces any index the path had.
  Cache()[fullPath] = index;
  return index;
}

SK7TagIndexPtr SK7TagIndexCache::GetOrCreate(const std::string& fullPath) {
  auto it = Cache().find(fullPath);
  return it != Cache().end() ? it->second : Create(fullPath);
}

// Null means that no index is cached, whereas GetOrCreate would add an empty one.
SK7TagIndexPtr SK7TagIndexCache::Get(const std::string& fullPath) {
  auto it = Cache().find(fullPath);
  return it != Cache().end() ? it->second : nullptr;
}

void SK7TagIndexCache::Remove(const std::string& fullPath) { Cache().erase(fullPath); }

std::string SK7TagIndexCache::ToText() {
  std::string out;
  for (const auto& [path, index] : Cache()) out += path + ":\n" + index->ToText();
  return out;
}

void SK7TagIndexCache::Clear() { Cache().clear(); }

}  // namespace ludomat::savekit
