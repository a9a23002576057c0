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
#include "savekit/SK7Api.h"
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

  // Typed loads. A missing tag logs one error and gives the zero value (a value type with
  // every component 0) or an empty collection; a value of another type or shape raises
  // InvalidCastException, and so does a null held where a value type is asked for.
  template <class T>
  T Load(const std::string& tag) const {
    if (!TagExists(tag)) {
      LoadBoxed(tag);
      return T{};
    }
    const engine::rt::Box value = LoadBoxed(tag);
    if (value.IsNone() && SK7Api::TypeOf<T>().IsValueType())
      throw engine::rt::InvalidCastException("Specified cast is not valid.");
    return SK7Api::Unbox<T>(value);
  }
  template <class T>
  std::vector<T> LoadArray(const std::string& tag) const { return Elements<T>(tag, SK7Shape::Array); }
  template <class T>
  std::vector<T> LoadList(const std::string& tag) const { return Elements<T>(tag, SK7Shape::List); }
  template <class T>
  std::set<T> LoadHashSet(const std::string& tag) const {
    const std::vector<T> items = Elements<T>(tag, SK7Shape::HashSet);
    return std::set<T>(items.begin(), items.end());
  }
  template <class T>
  std::deque<T> LoadQueue(const std::string& tag) const {
    const std::vector<T> items = Elements<T>(tag, SK7Shape::Queue);
    return std::deque<T>(items.begin(), items.end());
  }
  template <class T>
  std::stack<T> LoadStack(const std::string& tag) const {
    std::stack<T> out;
    for (T& item : Elements<T>(tag, SK7Shape::Stack)) out.push(std::move(item));
    return out;
  }
  template <class K, class V>
  std::map<K, V> LoadDictionary(const std::string& tag) const {
    std::map<K, V> out;
    if (const SK7Collection* c = LoadCollection(tag, SK7Shape::Dictionary))
      for (std::size_t i = 0; i < c->items.size() && i < c->keys.size(); ++i)
        out.emplace(SK7Api::Unbox<K>(c->keys[i]), SK7Api::Unbox<V>(c->items[i]));
    return out;
  }
  const std::vector<std::pair<std::string, engine::rt::Box>>& values() const { return values_; }

 private:
  template <class T>
  std::vector<T> Elements(const std::string& tag, SK7Shape shape) const {
    std::vector<T> out;
    if (const SK7Collection* c = LoadCollection(tag, shape))
      for (const auto& item : c->items) out.push_back(SK7Api::Unbox<T>(item));
    return out;
  }

  std::vector<std::pair<std::string, engine::rt::Box>> values_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace ludomat::savekit
