#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <sndfile.h>

#include "engine/player/Debug.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

namespace {

// Longest sound file read (frames, about an hour at 48 kHz), so a damaged header cannot
// ask for unbounded memory.
constexpr sf_count_t kMaxFrames = 48000LL * 3600;
constexpr int kMaxChannels = 8;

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

Ref<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    Debug::LogError("Cannot load audio clip " + path + ": " + sf_strerror(nullptr));
    return {};
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.frames < 0 ||
      info.frames > kMaxFrames) {
    sf_close(file);
    Debug::LogError("Cannot load audio clip " + path + ": unsupported channel count, rate or length");
    return {};
  }
  auto clip = std::make_shared<AudioClip>();
  clip->setName(name);
  clip->channels_ = info.channels;
  clip->frequency_ = info.samplerate;
  clip->data_.assign(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels), 0.0f);
  const sf_count_t read = sf_readf_float(file, clip->data_.data(), info.frames);
  sf_close(file);
  clip->data_.resize(static_cast<std::size_t>(std::max<sf_count_t>(0, read)) * static_cast<std::size_t>(info.channels));
  clip->SetCloner(Object::ClonerFor<AudioClip>());
  return Ref<AudioClip>(clip);
}

float AudioClip::length() const noexcept {
  return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
  if (offsetSamples < 0) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  if (start + data.size() > data_.size()) return false;
  std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
  if (offsetSamples < 0) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
  if (start + data.size() > data_.size()) return false;
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
  return true;
}

float AudioClip::Sample(int frame, int channel) const noexcept {
  if (frame < 0 || frame >= samples() || channel < 0) return 0.0f;
  const int c = std::min(channel, channels_ - 1);
  return data_[static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
}

}  // namespace engine
