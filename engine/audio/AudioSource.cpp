/*
 * Plays clips by bookkeeping against the game clock. Sync turns the time since its last call into
 * progress and passes it to Advance, for the own clip and for each one-shot voice; Advance moves
 * the position and, while a recording runs, sends samples to AudioSystem::Mix. The playback
 * controls call Sync before they change anything, so time already gone is played under the old
 * settings. Listener volume and pause are one global state for all sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A sound counts as ended within this much of its length: sums of frame times are not
// exact (the player's own tolerance for due times).
constexpr double kEndTolerance = 1e-6;

struct ListenerState {
  float volume = 1.0f;
  bool pause = false;
};

ListenerState& Listener() {
  static ListenerState state;
  return state;
}

}  // namespace

float AudioListener::volume() { return Listener().volume; }
void AudioListener::setVolume(float value) { Listener().volume = std::clamp(value, 0.0f, 1.0f); }
bool AudioListener::pause() { return Listener().pause; }
void AudioListener::setPause(bool value) { Listener().pause = value; }

namespace audio_detail {
void ResetListener() { Listener() = {}; }
}  // namespace audio_detail

// Copies the settings but no playback state: the copy is not playing, has no voices and is not
// marked temporary.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

void AudioSource::setClip(const Ref<AudioClip>& value) {
  Sync();
  if (clip_ == value && clip_.isSet() == value.isSet()) return;
  clip_ = value;
  playing_ = false;
  position_ = 0.0;
  delay_ = 0.0;
}

void AudioSource::setVolume(float value) {
  Sync();
  volume_ = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::setPitch(float value) {
  Sync();
  pitch_ = std::max(0.0f, value);
}

void AudioSource::setLoop(bool value) {
  Sync();
  loop_ = value;
}

void AudioSource::setMute(bool value) {
  Sync();
  mute_ = value;
}

float AudioSource::time() {
  Sync();
  return static_cast<float>(position_);
}

void AudioSource::setTime(float value) {
  Sync();
  position_ = std::max(0.0f, value);
}

bool AudioSource::isPlaying() {
  Sync();
  return !paused_ && (playing_ || !voices_.empty());
}

void AudioSource::Play() {
  AudioSystem::EnsureStep();
  Sync();
  if (paused_ && playing_) {
    paused_ = false;
    return;
  }
  paused_ = false;
  playing_ = clip_.exists();
  position_ = 0.0;
  delay_ = 0.0;
}

void AudioSource::PlayDelayed(float delay) {
  Play();
  // Set after Play, because Play clears the delay when it starts the clip afresh.
  if (playing_) delay_ = std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
  if (!clip.exists()) return;
  AudioSystem::EnsureStep();
  Sync();
  voices_.push_back({clip, 0.0, volumeScale});
}

void AudioSource::Pause() {
  Sync();
  paused_ = true;
}

void AudioSource::UnPause() {
  // Sync has run while paused_ was still set, so the paused stretch is dropped instead of played.
  Sync();
  paused_ = false;
}

void AudioSource::Stop() {
  Sync();
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
  delay_ = 0.0;
  voices_.clear();
}

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume) {
  if (!clip.exists()) return;
  Ref<GameObject> go = GameObject::Create("One shot audio");
  go->transformPtr()->setPosition(position);
  Ref<AudioSource> source = go->AddComponent<AudioSource>();
  source->temporary_ = true;
  // Assigned after AddComponent, so an enable during that call finds no clip to start.
  source->clip_ = clip;
  source->volume_ = std::clamp(volume, 0.0f, 1.0f);
  source->Play();
}

void AudioSource::EngineEnable() {
  // Starts the source's clock at now; otherwise the time before enabling would count as played.
  syncedAt_ = Time::timeAsDouble();
  AudioSystem::EnsureStep();
  if (playOnAwake_ && clip_.exists()) Play();
}

void AudioSource::EngineDisable() { Stop(); }

void AudioSource::Sync() {
  const double now = Time::timeAsDouble();
  const double from = syncedAt_;
  // Moved on even when the pause check below returns, so paused time is not caught up later.
  syncedAt_ = now;
  const double elapsed = now - from;
  if (!(elapsed > 0.0) || AudioListener::pause() || paused_) return;
  if (playing_) {
    double at = from;
    double rest = elapsed;
    if (delay_ > 0.0) {
      const double waited = std::min(delay_, rest);
      delay_ -= waited;
      // A rounding residue would fail the delay_ == 0.0 test below and hold the clip back for
      // another step.
      if (delay_ <= kEndTolerance) delay_ = 0.0;
      rest -= waited;
      // With a delay of 0.2 s and 0.5 s elapsed, the clip plays for 0.3 s, mixed from 0.2 s after
      // the last sync.
      at += waited;
    }
    if (rest > 0.0 && delay_ == 0.0 && !Advance(clip_, position_, 1.0f, loop_, at, rest)) {
      playing_ = false;
      position_ = 0.0;
    }
  }
  // Voices ignore the own clip's delay and get the whole elapsed time; those that have ended are
  // removed.
  std::erase_if(voices_, [&](Voice& v) { return !Advance(v.clip, v.position, v.scale, false, from, elapsed); });
}

bool AudioSource::Advance(const Ref<AudioClip>& clip, double& position, float scale, bool loops, double at,
                          double seconds) {
  if (!clip.exists()) return false;
  const double length = clip->length();
  if (length <= 0.0) return false;
  const double start = position;
  const double end = start + seconds * pitch_;
  const bool ended = !loops && end >= length - kEndTolerance;
  if (AudioSystem::recording() && !mute_ && pitch_ > 0.0f) {
    const float gain = volume_ * scale * AudioListener::volume();
    // Only the part before the clip's end is mixed: from 0.9 s in a 1 s clip at pitch 2, a step of
    // 0.2 s is heard for 0.1 / 2 = 0.05 s.
    const double heard = ended ? std::min(seconds, (length - start) / pitch_) : seconds;
    const double rate = AudioSystem::kMixRate;
    const long frames = static_cast<long>(std::floor(heard * rate));
    const double frequency = clip->frequency();
    for (long j = 0; j < frames; ++j) {
      // Clip time is scaled by the pitch, while the output time passed to Mix is not. Wrapping
      // each sample lets one step cross the end of a looping clip several times.
      double p = start + static_cast<double>(j) / rate * pitch_;
      if (loops) p = std::fmod(p, length);
      const int frame = static_cast<int>(p * frequency);
      const float left = clip->Sample(frame, 0) * gain;
      const float right = clip->Sample(frame, clip->channels() > 1 ? 1 : 0) * gain;
      AudioSystem::Mix(at + static_cast<double>(j) / rate, left, right);
    }
  }
  position = loops ? std::fmod(end, length) : end;
  return !ended;
}

}  // namespace engine
