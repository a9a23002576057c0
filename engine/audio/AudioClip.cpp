/*
 * Makes sound clips and gives access to their samples. The channels lie interleaved in one float
 * vector, so frame f of channel c is at f * channels_ + c, and the bounds checks rest on that
 * layout. LoadFile reads a whole file and hands its bytes to Decode, which runs them through
 * libsndfile and also serves AudioFileRequest. Decode leaves the name and the cloner to its
 * caller.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include <sndfile.h>

#include "engine/audio/AudioMemoryFile.h"

#include "engine/player/Debug.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

namespace {

// Longest sound read: ten minutes of 48 kHz stereo, in samples. Samples are read in chunks
// as they arrive, so a header that claims more than the file holds costs nothing.
constexpr std::size_t kMaxSamples = 48000ULL * 600 * 2;
constexpr sf_count_t kChunkFrames = 16384;

}  // namespace

Ref<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  clip->channels_ = std::clamp(channels, 1, kMaxChannels);
  clip->frequency_ = std::max(1, frequency);
  clip->data_.assign(static_cast<std::size_t>(std::max(1, lengthSamples)) * static_cast<std::size_t>(clip->channels_),
                     0.0f);
  clip->SetCloner(Object::ClonerFor<AudioClip>());
  ObjectRegistry::Add(clip);
  return Ref<AudioClip>(clip);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string bytes, std::string& error) {
  audio_detail::MemoryFile memory{std::move(bytes), 0};
  // libsndfile wants the format field to be zero when it opens a sound for reading, so the struct
  // is cleared first.
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&audio_detail::MemoryIo(), SFM_READ, &info, &memory);
  if (file == nullptr) {
    // There is no handle to ask after a failed open; for a null argument libsndfile reports that
    // last failure.
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1) {
    sf_close(file);
    error = "unsupported channel count or rate";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels_ = info.channels;
  clip->frequency_ = info.samplerate;
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
  for (;;) {
    const sf_count_t read = sf_readf_float(file, chunk.data(), kChunkFrames);
    if (read <= 0) break;
    clip->data_.insert(clip->data_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read) *
                                                                         static_cast<std::ptrdiff_t>(channels));
    // Checked after the append, so the vector passes the limit by at most one chunk before
    // decoding is given up.
    if (clip->data_.size() > kMaxSamples) {
      sf_close(file);
      error = "longer than ten minutes";
      return nullptr;
    }
    // A short chunk means the end of the sound; a length that is an exact multiple of kChunkFrames
    // ends at the zero read above instead.
    if (read < kChunkFrames) break;
  }
  sf_close(file);
  return clip;
}

Ref<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  // This text is reported only when the stream did not open; Decode replaces it on each of its
  // failures.
  std::string error = "cannot open the file";
  std::shared_ptr<AudioClip> clip;
  if (in) clip = Decode(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error);
  if (!clip) {
    Debug::LogError("Cannot load audio clip " + path + ": " + error);
    return {};
  }
  clip->setName(name);
  clip->SetCloner(Object::ClonerFor<AudioClip>());
  return Ref<AudioClip>(clip);
}

float AudioClip::length() const noexcept {
  return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
  if (offsetSamples < 0) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  // Counts samples, not frames: in a stereo clip of 100 frames, offset 90 gives start 180, so up
  // to 20 samples (10 frames) fit. Nothing is written when the data is longer.
  if (start + data.size() > data_.size()) return false;
  std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

// The size of the caller's vector sets how many samples are read; it is not resized here.
bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
  if (offsetSamples < 0) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  if (start + data.size() > data_.size()) return false;
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
  return true;
}

float AudioClip::Sample(int frame, int channel) const noexcept {
  if (frame < 0 || frame >= samples() || channel < 0) return 0.0f;
  // A channel past the last falls back to the last, so a mono clip gives its one channel for
  // channel 1 too.
  const int c = std::min(channel, channels_ - 1);
  return data_[static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
}

}  // namespace engine
