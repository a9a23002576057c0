#pragma once
// The boxed form of every collection shape a record can hold: the shape, the element
// type (and key type of a dictionary), the array lengths, and the elements in stored
// order (arrays row-major with the last index fastest, lists, sets and queues in
// enumeration order from the head, stacks from the bottom to the top, a dictionary's
// values beside its keys). The typed operations convert their containers to and from it;
// the read-all puts it, as an object, under each collection record's tag.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/Box.h"
#include "engine/runtime/Object.h"

namespace engine::rt {
class Type;
}

namespace ludomat::savekit {

// Record collection codes.
enum class SK7Shape : std::uint8_t {
  Single = 124,
  Array = 81,  // one, two or three dimensions
  Dictionary = 82,
  List = 83,
  HashSet = 84,
  Queue = 85,
  Stack = 86,
};

inline constexpr std::uint8_t kRecordMarker = 126;
inline constexpr std::uint8_t kTerminator = 123;
inline constexpr std::uint8_t kTypeHashMarker = 255;
inline constexpr std::uint8_t kCipherMarker = 127;
inline constexpr std::uint8_t kScramblerMarker = 121;

struct SK7Collection {
  SK7Shape shape = SK7Shape::List;
  const engine::rt::Type* elementType = nullptr;  // dictionary: the value type
  const engine::rt::Type* keyType = nullptr;      // dictionary only
  std::vector<std::int32_t> lengths;               // arrays: one length per dimension
  std::vector<engine::rt::Box> items;              // dictionary: the values
  std::vector<engine::rt::Box> keys;               // dictionary: the keys, beside the values

  std::int32_t Rank() const { return static_cast<std::int32_t>(lengths.size()); }
  std::size_t Count() const { return items.size(); }
};

// A collection as a runtime object, as the read-all keeps it.
class SK7BoxedCollection final : public engine::rt::Object {
 public:
  explicit SK7BoxedCollection(SK7Collection collection) : collection_(std::move(collection)) {}
  const SK7Collection& collection() const { return collection_; }
  SK7Collection& collection() { return collection_; }

 private:
  SK7Collection collection_;
};

}  // namespace ludomat::savekit
