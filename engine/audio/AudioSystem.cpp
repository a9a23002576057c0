/*
 * Drives the audio sources and records what they play. A player hook runs Step, which syncs the
 * live sources; while recording, their advances come back into Mix, which adds the samples to one
 * interleaved float buffer. WriteRecording encodes that buffer as a 16-bit WAV. Buffer, start time
 * and hook handle sit in one static State, which Reset replaces.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <sndfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMemoryFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/runtime/AtomicFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace audio_detail {
void ResetListener();
}

namespace {

// The longest mix recorded (frames): ten minutes; later sound is not recorded.
constexpr long kMaxMixFrames = static_cast<long>(AudioSystem::kMixRate) * 600;

struct State {
  int stepHook = 0;
  bool recording = false;
  double start = 0.0;
  std::vector<float> mix;
};

State& S() {
  static State state;
  return state;
}

// Frame 0 is the start of the recording: a time 0.5 s after it gives half of kMixRate, an earlier
// time a negative frame.
long FrameAt(double time) { return std::lround((time - S().start) * AudioSystem::kMixRate); }

void Grow(long frames) {
  const auto size = static_cast<std::size_t>(frames) * AudioSystem::kMixChannels;
  if (S().mix.size() < size) S().mix.resize(size, 0.0f);
}

void Step() {
  Object::ForEachObjectOfType<AudioSource>([](AudioSource& source) {
    if (!source.isLive()) return true;
    source.Sync();
    // Only sources made by PlayClipAtPoint are cleared away here, together with the object that
    // holds them.
    if (source.temporary() && !source.isPlaying() && source.owner() != nullptr)
      Object::Destroy(RefTo(static_cast<Object*>(source.owner())));
    return true;
  });
}

}  // namespace

void AudioSystem::BeginRecording() {
  S().recording = true;
  S().start = Time::timeAsDouble();
  S().mix.clear();
  EnsureStep();
}

bool AudioSystem::recording() { return S().recording; }

void AudioSystem::Mix(double time, float left, float right) {
  const long frame = FrameAt(time);
  // Drops the part of an advance that lies before the recording began, and sound past the longest
  // mix.
  if (frame < 0 || frame >= kMaxMixFrames) return;
  Grow(frame + 1);
  auto& mix = S().mix;
  mix[static_cast<std::size_t>(frame) * kMixChannels] += left;
  mix[static_cast<std::size_t>(frame) * kMixChannels + 1] += right;
}

const std::vector<float>& AudioSystem::recorded() { return S().mix; }

bool AudioSystem::WriteRecording(const std::string& path, std::string* error) {
  // Sound still playing is mixed up to now.
  Step();
  const long frames = std::clamp(FrameAt(Time::timeAsDouble()), 0L, kMaxMixFrames);
  // Pads the mix with silence up to now if the last sound ended earlier.
  Grow(frames);
  SF_INFO info{};
  info.samplerate = kMixRate;
  info.channels = kMixChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  audio_detail::MemoryFile memory;
  SNDFILE* file = sf_open_virtual(&audio_detail::MemoryIo(), SFM_WRITE, &info, &memory);
  if (file == nullptr) {
    if (error != nullptr) *error = sf_strerror(nullptr);
    return false;
  }
  // Mix sums voices without a limit; with clipping on, libsndfile holds values beyond full scale
  // at the limit instead of letting them wrap in 16 bits.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_writef_float(file, S().mix.data(), frames);
  // Closing completes the file's header, so memory.bytes is ready to be written only after this.
  sf_close(file);
  if (written != frames) {
    if (error != nullptr) *error = "the sound could not be encoded";
    return false;
  }
  return rt::WriteFileAtomically(path, memory.bytes, error);
}

void AudioSystem::EnsureStep() {
  if (S().stepHook == 0) S().stepHook = Player::AddHook(PlayerPhase::Animation, [] { Step(); });
}

void AudioSystem::Reset() {
  // This puts stepHook back to 0, so the next EnsureStep adds the hook again.
  S() = State{};
  audio_detail::ResetListener();
  for (const char* extension : {".wav", ".ogg", ".flac"}) {
    Resources::SetLoader(extension, [](const std::string& file, const std::string& name) -> Ref<Object> {
      return Ref<Object>(AudioClip::LoadFile(file, name));
    });
  }
}

}  // namespace engine
