#pragma once
// The position record of one record in a store, an index from tag to such records, and
// the process-wide cache of indexes by a store's full path.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ludomat::savekit {

struct SK7RecordEntry {
  std::string tag;
  std::int64_t RecordStart = 0;  // the record's marker byte
  std::int64_t HeaderStart = 0;  // just after its length field
  std::int64_t NextStart = 0;    // where the next record begins
  bool IsEmpty = false;          // the empty entry: "no record"

  static SK7RecordEntry Empty() { return {{}, 0, 0, 0, true}; }
};

class SK7TagIndex {
 public:
  void Add(const std::string& tag, std::int64_t recordStart, std::int64_t headerStart, std::int64_t nextStart);
  void Set(const std::string& tag, std::int64_t recordStart, std::int64_t headerStart, std::int64_t nextStart,
           bool isEmpty);
  // The entry of the tag, or the empty entry.
  SK7RecordEntry TryGet(const std::string& tag) const;
  void Remove(const std::string& tag);
  // The old tag's entry under the new tag (its own tag field keeps the old text);
  // raises KeyNotFound-style ArgumentException when the old tag has no entry.
  void Rename(const std::string& oldTag, const std::string& newTag);
  std::string ToText() const;
  std::size_t Count() const { return entries_.size(); }

 private:
  std::map<std::string, SK7RecordEntry, std::less<>> entries_;
};

using SK7TagIndexPtr = std::shared_ptr<SK7TagIndex>;

// Process-wide: store full path (compared as exact text) to its index.
class SK7TagIndexCache {
 public:
  static SK7TagIndexPtr Create(const std::string& fullPath);
  static SK7TagIndexPtr GetOrCreate(const std::string& fullPath);
  static SK7TagIndexPtr Get(const std::string& fullPath);
  static void Remove(const std::string& fullPath);
  static std::string ToText();
  static void Clear();
};

}  // namespace ludomat::savekit
