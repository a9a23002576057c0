#pragma once
// engine::AudioSource: plays an AudioClip: its own clip (Play, PlayDelayed, Pause, UnPause,
// Stop) and any number of one-shot voices (PlayOneShot) beside it. Playback follows the
// scaled game clock: a source brings itself up to Time.time whenever it is asked or
// changed and once per frame, advancing by the elapsed time times its pitch, so a 1 s clip
// started at a frame's time has ended when Time.time is 1 s later. isPlaying counts the
// source's clip (also while it waits out a delay) and its one-shot voices until the last
// ends. While AudioListener.pause is set nothing advances. When the mix is recorded
// (AudioSystem), every advance adds its samples, times volume, voice scale and
// AudioListener.volume, and nothing while muted.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {

namespace rt {
class TypeRegistry;
void RegisterEngineAudioTypes(TypeRegistry& reg);
}  // namespace rt

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  const Ref<AudioClip>& clip() const noexcept { return clip_; }
  // Changing the clip stops the source's own clip.
  void setClip(const Ref<AudioClip>& value);
  float volume() const noexcept { return volume_; }
  // Clamped to 0..1.
  void setVolume(float value);
  float pitch() const noexcept { return pitch_; }
  // Negative pitches are taken as 0 (the source holds still).
  void setPitch(float value);
  bool loop() const noexcept { return loop_; }
  void setLoop(bool value);
  bool mute() const noexcept { return mute_; }
  void setMute(bool value);
  bool playOnAwake() const noexcept { return playOnAwake_; }
  void setPlayOnAwake(bool value) noexcept { playOnAwake_ = value; }
  // Seconds into the own clip.
  float time();
  void setTime(float value);
  bool isPlaying();

  // Starts the own clip from its beginning (a paused source resumes where it was).
  void Play();
  void PlayDelayed(float delay);
  void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  // Stops the own clip and every one-shot voice.
  void Stop();

  // A new object at `position` playing the clip once at `volume`; it is destroyed when the
  // sound has ended.
  static void PlayClipAtPoint(const Ref<AudioClip>& clip, const Vector3& position, float volume = 1.0f);

  // ---- engine internals ----
  // Advances playback to the current Time.time.
  void Sync();
  // Made by PlayClipAtPoint: destroyed once silent.
  bool temporary() const noexcept { return temporary_; }

 protected:
  void EngineEnable() override;
  void EngineDisable() override;

 private:
  friend void rt::RegisterEngineAudioTypes(rt::TypeRegistry& reg);

  struct Voice {
    Ref<AudioClip> clip;
    double position = 0.0;
    float scale = 1.0f;
  };
  // Advances one voice by `seconds` of game time, mixing from output time `at`; false once
  // it has ended.
  bool Advance(const Ref<AudioClip>& clip, double& position, float scale, bool loops, double at, double seconds);

  Ref<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  bool paused_ = false;
  bool temporary_ = false;
  double position_ = 0.0;
  double delay_ = 0.0;
  std::vector<Voice> voices_;
  double syncedAt_ = 0.0;
};

// The listener's global settings.
class AudioListener {
 public:
  // Scales everything heard; clamped to 0..1.
  static float volume();
  static void setVolume(float value);
  // Holds every source where it is.
  static bool pause();
  static void setPause(bool value);
};

}  // namespace engine
