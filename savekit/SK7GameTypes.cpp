/*
 * Stores audio clips as a counted list of fields and rebuilds them, and passes sprites on to the
 * kit's shared sprite functions. Write and Read of a clip must keep the same field order, because
 * the data carries no field names.
 */
#include "savekit/SK7GameTypes.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "savekit/SK7HandlerKit.h"
#include "savekit/SK7ObjectTypes.h"
#include "savekit/SK7Stream.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

using engine::rt::Box;
using namespace handlers;

// --- audio clip -------------------------------------------------------------------------

SK7AudioClipType::SK7AudioClipType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::AudioClip>>()) {
  legacyCode_ = 25;
}

void SK7AudioClipType::Write(const Box& value, SK7Writer& writer) {
  const auto& clip = ObjectIn<engine::AudioClip>(value, *this, false);
  writer.WriteByte(5);
  // Both factors are widened before multiplying, so the product is not worked out in int, where a
  // long clip could overflow.
  std::vector<float> samples(static_cast<std::size_t>(clip.samples()) * static_cast<std::size_t>(clip.channels()));
  clip.GetData(samples, 0);
  writer.WriteString(clip.name());
  writer.WriteInt32(clip.samples());
  writer.WriteInt32(clip.channels());
  writer.WriteInt32(clip.frequency());
  WriteArray(writer, samples, [](SK7Writer& w, float f) { w.WriteFloat(f); });
}

// Reads as many leading fields as the count names. Below 5 there are no samples, so the result is
// an empty box.
Box SK7AudioClipType::Read(SK7Reader& reader) {
  const std::uint8_t count = reader.ReadByte();
  std::string name;
  std::int32_t samples = 0, channels = 0, frequency = 0;
  if (count > 0) name = reader.ReadString();
  if (count > 1) samples = reader.ReadInt32();
  if (count > 2) channels = reader.ReadInt32();
  if (count > 3) frequency = reader.ReadInt32();
  if (count < 5) return {};
  // The clip holds samples x channels floats, which its data must supply: a count the
  // store cannot hold is damage, found before the clip is made.
  const std::int64_t length = std::max<std::int64_t>(1, samples);
  // Zero or negative counts are raised to 1, so the product stays positive. For example, 44100
  // samples in 2 channels need 44100 * 2 * 4 = 352800 bytes.
  const std::int64_t width = std::clamp<std::int64_t>(channels, 1, engine::AudioClip::kMaxChannels);
  if (length * width * 4 > reader.stream().Inner().Remaining()) throw SK7Exception(std::string(texts::kAudioClipTooLong));
  const std::vector<float> data = ReadArray<float>(reader, 4, [](SK7Reader& r) { return r.ReadFloat(); });
  const engine::Ref<engine::AudioClip> clip = engine::AudioClip::Create(std::move(name), samples, channels, frequency);
  // The clip already exists here, so it is destroyed before the exception leaves; otherwise it
  // would stay behind without an owner.
  if (!clip->SetData(data, 0)) {
    engine::Object::DestroyImmediate(clip);
    throw SK7Exception(std::string(texts::kAudioClipTooLong));
  }
  return Box::From(clip);
}

// --- sprite -----------------------------------------------------------------------------

SK7SpriteType::SK7SpriteType() : SK7Type(SK7Api::TypeOf<engine::Ref<engine::Sprite>>()) { legacyCode_ = 31; }

void SK7SpriteType::Write(const Box& value, SK7Writer& writer) { WriteSprite(value, *this, writer); }

Box SK7SpriteType::Read(SK7Reader& reader) { return Box::From(ReadSprite(reader)); }

}  // namespace ludomat::savekit
