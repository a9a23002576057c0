/*
 * Moves the network-synced variables of a variable set through a byte buffer, with the same code
 * path for writing and reading, so that the two sides cannot drift apart in order.
 * SerializeNetworkView decides which sets go into the stream, NetworkSyncVariables walks a set
 * kind by kind, and the Serialize overloads reduce every value to BitStream::Bytes. The stream
 * holds bare values without names or kinds, so a reader depends on having the same synced
 * variables as the writer.
 */
#include "hosting/LudomatFSMNetwork.h"

#include <cstring>
#include <string>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Text.h"
#include "hosting/LudomatFSM.h"

namespace ludomat {

// Writing appends at the end and leaves position_ at 0; reading copies from position_ and moves it
// on. The size check before the copy keeps position_ at or below the buffer's size, so remaining()
// cannot wrap around.
void BitStream::Bytes(void* data, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(data);
  if (writing_) {
    bytes_.insert(bytes_.end(), p, p + size);
    return;
  }
  if (size > remaining())
    throw BitStreamError("the network stream ends " + std::to_string(size - remaining()) + " bytes early");
  std::memcpy(p, bytes_.data() + position_, size);
  position_ += size;
}

void BitStream::Serialize(std::int32_t& value) { Bytes(&value, sizeof value); }
void BitStream::Serialize(char16_t& value) { Bytes(&value, sizeof value); }

// Goes through a whole byte because a bool must not be filled with raw stream bytes: any non-zero
// byte reads as true.
void BitStream::Serialize(bool& value) {
  std::uint8_t byte = value ? 1 : 0;
  Bytes(&byte, 1);
  value = byte != 0;
}

// The stand-in keeps floats exact; the precision argument only matters to a lossy stream.
void BitStream::Serialize(float& value, float) { Bytes(&value, sizeof value); }

void BitStream::Serialize(engine::Quaternion& value, float maxDelta) {
  Serialize(value.x, maxDelta);
  Serialize(value.y, maxDelta);
  Serialize(value.z, maxDelta);
  Serialize(value.w, maxDelta);
}

void BitStream::Serialize(engine::Vector3& value, float maxDelta) {
  Serialize(value.x, maxDelta);
  Serialize(value.y, maxDelta);
  Serialize(value.z, maxDelta);
}

namespace {

// Null entries and variables without NetworkSync take no space in the stream, so the flag has to
// agree on both sides.
template <class V, class F>
void EachSynced(const std::vector<std::shared_ptr<V>>& list, F&& f) {
  for (const auto& variable : list)
    if (variable && variable->NetworkSync) f(*variable);
}

}  // namespace

void NetworkSyncVariables(BitStream& stream, FsmVariableSet& variables) {
  const bool writing = stream.isWriting();
  EachSynced(variables.StringVariables, [&](FsmString& v) {
    if (writing) {
      std::u16string text = engine::rt::ToUtf16(v.ValueOrEmpty());
      // The length counts UTF-16 units, not bytes, and goes first: "ab" takes 4 + 2 * 2 = 8 bytes.
      std::int32_t length = static_cast<std::int32_t>(text.size());
      stream.Serialize(length);
      for (char16_t& c : text) stream.Serialize(c);
      return;
    }
    std::int32_t length = 0;
    // With 7 bytes left after the length, 7 / 2 = 3 units is the most that is accepted; a length
    // of 4 throws.
    stream.Serialize(length);
    // Bounded by what the stream still holds: a hostile length allocates nothing.
    if (length < 0 || static_cast<std::size_t>(length) > stream.remaining() / sizeof(char16_t))
      throw BitStreamError("the network stream gives a text of " + std::to_string(length) +
                           " characters but holds only " + std::to_string(stream.remaining()) + " bytes");
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    for (char16_t& c : text) stream.Serialize(c);
    // Assigned after the whole text was read, so a stream that ends early leaves this variable at
    // its old value; variables read before it keep their new ones.
    v.Value = engine::rt::FromUtf16(text);
  });
  EachSynced(variables.BoolVariables, [&](FsmBool& v) {
    // Serialize takes a reference it may write to, so a local stands between the stream and the
    // variable; the same pattern serves the kinds below.
    bool value = writing ? v.Value : false;
    stream.Serialize(value);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.FloatVariables, [&](FsmFloat& v) {
    float value = writing ? v.Value : 0.0f;
    stream.Serialize(value);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.IntVariables, [&](FsmInt& v) {
    std::int32_t value = writing ? v.Value : 0;
    stream.Serialize(value);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.QuaternionVariables, [&](FsmQuaternion& v) {
    engine::Quaternion value = writing ? v.Value : engine::Quaternion::identity();
    stream.Serialize(value);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.Vector3Variables, [&](FsmVector3& v) {
    engine::Vector3 value = writing ? v.Value : engine::Vector3();
    stream.Serialize(value);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.ColorVariables, [&](FsmColor& v) {
    engine::Color value = writing ? v.Value : engine::Color();
    // BitStream has no overload for colours or 2-vectors, so they go as single floats: 16 bytes
    // here, 8 for a 2-vector.
    stream.Serialize(value.r);
    stream.Serialize(value.g);
    stream.Serialize(value.b);
    stream.Serialize(value.a);
    if (!writing) v.Value = value;
  });
  EachSynced(variables.Vector2Variables, [&](FsmVector2& v) {
    engine::Vector2 value = writing ? v.Value : engine::Vector2();
    stream.Serialize(value.x);
    stream.Serialize(value.y);
    if (!writing) v.Value = value;
  });
}

void LudomatFSM::OnSerializeNetworkView(BitStream& stream) { SerializeNetworkView(*this, stream); }

void SerializeNetworkView(LudomatFSM& host, BitStream& stream) {
  if (!FsmVariableSet::GlobalsSyncedThisFrame) {
    // The flag is process-wide and set before the work: of two hosts serialized in a row, the
    // first sends the globals and its own variables, the second just its own. Nothing in the
    // stream marks the globals, so the reader's flag must stand as the writer's did.
    FsmVariableSet::GlobalsSyncedThisFrame = true;
    if (FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables()) NetworkSyncVariables(stream, *globals);
  }
  if (host.FsmPtr() != nullptr && host.FsmPtr()->Variables) NetworkSyncVariables(stream, *host.FsmPtr()->Variables);
}

}  // namespace ludomat
