#pragma once
// Every record of one store in memory, tag to boxed value, in the order the tags were
// first met (a later record of a tag replaces the value and keeps the place). A single
// value is held as its handler read it; a collection as an SK7BoxedCollection of boxed
// elements (every array record as a one-dimensional array: the record does not tell the
// rank).

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/Box.h"
#include "savekit/SK7Collection.h"

namespace ludomat::savekit {

class SK7Data {
 public:
  void Set(const std::string& tag, engine::rt::Box value);
  bool TagExists(const std::string& tag) const { return positions_.count(tag) != 0; }
  std::vector<std::string> GetTags() const;
  // The value under the tag; none (and one error in the engine log) when it is missing.
  engine::rt::Box LoadBoxed(const std::string& tag) const;
  // The collection under the tag; `found` false (logged) when missing. A value that is
  // not a collection of that shape raises InvalidCastException.
  const SK7Collection* LoadCollection(const std::string& tag, SK7Shape shape) const;
  std::size_t Count() const { return values_.size(); }
  const std::vector<std::pair<std::string, engine::rt::Box>>& values() const { return values_; }

 private:
  std::vector<std::pair<std::string, engine::rt::Box>> values_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace ludomat::savekit
