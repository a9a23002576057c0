#pragma once
// engine::AudioClip: a sound as samples: a number of sample frames, a channel count and a
// frequency (frames per second); length = frames / frequency. Clips load from sound files
// in the resources folder (".wav", ".ogg", ".flac", through libsndfile) or are made in code.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class AudioClip : public Object {
 public:
  // The most channels a clip has; more are taken as this many.
  static constexpr int kMaxChannels = 8;

  AudioClip() = default;
  AudioClip(const AudioClip& other) = default;

  // A silent clip owned by the engine; counts below 1 are taken as 1.
  static Ref<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip of a sound file; none (the reason in the engine log) when it cannot be read.
  static Ref<AudioClip> LoadFile(const std::string& path, const std::string& name);
  // A clip (not registered with the engine) of a sound file's bytes; none with the reason
  // in `error` when they are not a readable sound.
  static std::shared_ptr<AudioClip> Decode(std::string bytes, std::string& error);

  float length() const noexcept;
  // Sample frames.
  int samples() const noexcept { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
  int channels() const noexcept { return channels_; }
  int frequency() const noexcept { return frequency_; }

  // Interleaved samples from frame `offsetSamples` on; false when they do not fit.
  bool SetData(const std::vector<float>& data, int offsetSamples);
  bool GetData(std::vector<float>& data, int offsetSamples) const;
  // The sample of a channel at a frame (0 outside the clip).
  float Sample(int frame, int channel) const noexcept;

 private:
  // A file request fills the clip it handed out once the file is decoded.
  friend class AudioFileRequest;

  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
};

}  // namespace engine
