/*
 * Keeps raw, non-owning object pointers in buckets sorted by sequence number, one bucket per
 * concrete class and one per tag. Adding usually appends; removing nulls the entry in place and
 * counts a hole. Holes are squeezed out once there are enough of them, but not during a visit:
 * such buckets are noted and handled when the last VisitGuard ends. Objects must be removed before
 * they are freed.
 */
#include "engine/scene/ObjectIndex.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/Object.h"

namespace engine {
namespace {

// The transparent hash lets the tag map be searched with a string_view, without building a string.
struct TagHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct IndexState {
  // Held by unique_ptr so that a bucket's address survives growth of this vector; typeLookup and
  // sparse store those addresses.
  std::vector<std::unique_ptr<ObjectIndex::TypeBucket>> types;
  std::unordered_map<std::type_index, ObjectIndex::TypeBucket*> typeLookup;
  std::unordered_map<std::string, SeqBucket, TagHash, std::equal_to<>> tags;
  // Buckets that gained holes while a visit ran, compacted when the last visit ends.
  std::vector<SeqBucket*> sparse;
  // Nesting depth of the running visits, not a flag, so an inner visit ending does not release the
  // outer one.
  int visiting = 0;
};

IndexState& S() {
  static IndexState state;
  return state;
}

// Visits hold positions into the entries, and erasing would shift them. The check against the last
// noted bucket only saves repeats in a row.
void Compact(SeqBucket& bucket) {
  IndexState& s = S();
  if (s.visiting > 0) {
    if (s.sparse.empty() || s.sparse.back() != &bucket) s.sparse.push_back(&bucket);
  } else {
    bucket.CompactIfSparse();
  }
}

}  // namespace

// ---- SeqBucket ----

void SeqBucket::Add(std::uint64_t seq, Object* object) {
  // New objects have the highest sequence and take this quick path. An older object that enters a
  // bucket late is inserted in order: 5 goes between 3 and 9.
  if (entries_.empty() || entries_.back().seq < seq) {
    entries_.push_back({seq, object});
    return;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), seq,
                             [](const Entry& e, std::uint64_t s) { return e.seq < s; });
  if (it != entries_.end() && it->seq == seq) {
    // The same sequence may return to its own hole, which then stops counting as one.
    if (!it->object) --holes_;
    it->object = object;
    return;
  }
  entries_.insert(it, {seq, object});
}

void SeqBucket::Remove(std::uint64_t seq) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), seq,
                             [](const Entry& e, std::uint64_t s) { return e.seq < s; });
  // A missing or already emptied entry is left alone, so holes_ stays equal to the number of null
  // entries.
  if (it == entries_.end() || it->seq != seq || !it->object) return;
  it->object = nullptr;
  ++holes_;
}

Object* SeqBucket::First() const noexcept {
  for (const Entry& e : entries_)
    if (e.object) return e.object;
  return nullptr;
}

void SeqBucket::CompactIfSparse() {
  // With 100 entries this needs 58 holes; a bucket with fewer than 16 entries is not compacted.
  if (holes_ * 2 < entries_.size() + 16) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.object; }),
                 entries_.end());
  holes_ = 0;
}

// ---- ObjectIndex ----

void ObjectIndex::AddObject(Object& object, std::uint64_t seq) {
  IndexState& s = S();
  // typeid on a reference yields the dynamic type, so the object must be fully constructed here
  // and, in RemoveObject, not yet in its destructor.
  const std::type_index type(typeid(object));
  auto it = s.typeLookup.find(type);
  TypeBucket* bucket = nullptr;
  if (it == s.typeLookup.end()) {
    s.types.push_back(std::make_unique<TypeBucket>(TypeBucket{type, {}}));
    bucket = s.types.back().get();
    s.typeLookup.emplace(type, bucket);
  } else {
    bucket = it->second;
  }
  bucket->bucket.Add(seq, &object);
}

void ObjectIndex::RemoveObject(Object& object, std::uint64_t seq) {
  IndexState& s = S();
  auto it = s.typeLookup.find(std::type_index(typeid(object)));
  if (it == s.typeLookup.end()) return;
  it->second->bucket.Remove(seq);
  Compact(it->second->bucket);
}

void ObjectIndex::AddTagged(std::string_view tag, Object& object, std::uint64_t seq) {
  IndexState& s = S();
  auto it = s.tags.find(tag);
  if (it == s.tags.end()) it = s.tags.emplace(std::string(tag), SeqBucket{}).first;
  it->second.Add(seq, &object);
}

void ObjectIndex::RemoveTagged(std::string_view tag, std::uint64_t seq) {
  IndexState& s = S();
  auto it = s.tags.find(tag);
  if (it == s.tags.end()) return;
  it->second.Remove(seq);
  Compact(it->second);
}

// A known tag may still give a bucket with nothing but holes, so callers must skip null objects.
const SeqBucket* ObjectIndex::Tagged(std::string_view tag) {
  IndexState& s = S();
  auto it = s.tags.find(tag);
  return it == s.tags.end() ? nullptr : &it->second;
}

const std::vector<std::unique_ptr<ObjectIndex::TypeBucket>>& ObjectIndex::TypeBuckets() { return S().types; }

ObjectIndex::VisitGuard::VisitGuard() { ++S().visiting; }

ObjectIndex::VisitGuard::~VisitGuard() {
  IndexState& s = S();
  if (--s.visiting > 0) return;
  // Buckets are never freed while the index lives, so the pointers are valid; one
  // listed twice is compacted once (the second call finds no holes).
  for (SeqBucket* bucket : s.sparse) bucket->CompactIfSparse();
  s.sparse.clear();
}

bool ObjectIndex::Visiting() noexcept { return S().visiting > 0; }

void ObjectIndex::Clear() {
  IndexState& s = S();
  // Buckets are emptied but kept, which leaves the pointers in typeLookup usable.
  for (auto& type : s.types) type->bucket.Clear();
  for (auto& [tag, bucket] : s.tags) bucket.Clear();
  s.sparse.clear();
}

}  // namespace engine
