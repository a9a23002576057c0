#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sndfile.h>

#include "engine/audio/AudioClip.h"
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

long FrameAt(double time) { return std::lround((time - S().start) * AudioSystem::kMixRate); }

void Grow(long frames) {
  const auto size = static_cast<std::size_t>(frames) * AudioSystem::kMixChannels;
  if (S().mix.size() < size) S().mix.resize(size, 0.0f);
}

void Step() {
  Object::ForEachObjectOfType<AudioSource>([](AudioSource& source) {
    if (!source.isLive()) return true;
    source.Sync();
    if (source.temporary() && !source.isPlaying() && source.owner() != nullptr)
      Object::Destroy(RefTo(static_cast<Object*>(source.owner())));
    return true;
  });
}

// libsndfile writing into memory.
struct MemoryFile {
  std::string bytes;
  sf_count_t position = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = f->position;
  else if (whence == SEEK_END) base = static_cast<sf_count_t>(f->bytes.size());
  f->position = std::max<sf_count_t>(0, base + offset);
  return f->position;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t available = std::max<sf_count_t>(0, static_cast<sf_count_t>(f->bytes.size()) - f->position);
  const sf_count_t n = std::min(count, available);
  if (n > 0) std::memcpy(ptr, f->bytes.data() + f->position, static_cast<std::size_t>(n));
  f->position += n;
  return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto end = static_cast<std::size_t>(f->position + count);
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, ptr, static_cast<std::size_t>(count));
  f->position += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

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
  Grow(frames);
  SF_INFO info{};
  info.samplerate = kMixRate;
  info.channels = kMixChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  MemoryFile memory;
  SF_VIRTUAL_IO io{&MemLength, &MemSeek, &MemRead, &MemWrite, &MemTell};
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  if (file == nullptr) {
    if (error != nullptr) *error = sf_strerror(nullptr);
    return false;
  }
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t written = sf_writef_float(file, S().mix.data(), frames);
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
  S() = State{};
  audio_detail::ResetListener();
  for (const char* extension : {".wav", ".ogg", ".flac"}) {
    Resources::SetLoader(extension, [](const std::string& file, const std::string& name) -> Ref<Object> {
      return Ref<Object>(AudioClip::LoadFile(file, name));
    });
  }
}

}  // namespace engine
