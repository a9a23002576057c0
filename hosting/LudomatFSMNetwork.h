#pragma once
// The host component's legacy network state stream: a BitStream stand-in (a byte buffer
// that is either written or read) and the synchronisation of a variable set's
// network-synced variables over it, kind by kind in a fixed order (text, bool, float,
// int, quaternion, 3-vector, colour, 2-vector), each kind in array order, nothing naming
// them. Both sides must have the same synced variables in the same order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/Exceptions.h"

namespace engine {
struct Quaternion;
struct Vector3;
}  // namespace engine

namespace ludomat {

class FsmVariableSet;
class LudomatFSM;

// Reading past the end of a stream, or a text length the remaining bytes cannot hold.
class BitStreamError : public engine::rt::Exception {
 public:
  using engine::rt::Exception::Exception;
};

class BitStream {
 public:
  // A stream to write into.
  BitStream() = default;
  // A stream that reads the bytes.
  explicit BitStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), writing_(false) {}

  bool isWriting() const noexcept { return writing_; }
  bool isReading() const noexcept { return !writing_; }
  const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
  std::size_t remaining() const noexcept { return bytes_.size() - position_; }

  // Writes the value, or reads into it (little-endian; char as 16 bits, bool as one byte).
  void Serialize(std::int32_t& value);
  void Serialize(char16_t& value);
  void Serialize(bool& value);
  void Serialize(float& value, float maxDelta = 1e-05f);
  void Serialize(engine::Quaternion& value, float maxDelta = 1e-05f);
  void Serialize(engine::Vector3& value, float maxDelta = 1e-05f);

 private:
  void Bytes(void* data, std::size_t size);

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool writing_ = true;
};

// Writes the set's synced variables to the stream, or reads them from it into the set.
// A short or hostile stream raises BitStreamError; it never reads past the end.
void NetworkSyncVariables(BitStream& stream, FsmVariableSet& variables);
// The host's part of a network serialization: the global variables once between two
// late updates (the first host serialized after the last one), then its own machine's.
void SerializeNetworkView(LudomatFSM& host, BitStream& stream);

}  // namespace ludomat
