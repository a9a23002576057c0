// The engine's audio types under the engine's full names.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"

namespace engine::rt {

// Names in quotes are the keys given to the registry and do not depend on the C++ names: renaming
// clip_ would leave "clip" as it is.
void RegisterEngineAudioTypes(TypeRegistry& reg) {
  // The properties of a clip each name one accessor and no setter.
  reg.type<AudioClip>("UnityEngine", "AudioClip")
      .base<engine::Object>()
      .property("length", &AudioClip::length)
      .property("samples", &AudioClip::samples)
      .property("channels", &AudioClip::channels)
      .property("frequency", &AudioClip::frequency);
  // Fields are given as pointers to data members, so this function needs access to them.
  reg.type<AudioSource>("UnityEngine", "AudioSource")
      .base<Behaviour>()
      .field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("pitch", &AudioSource::pitch_)
      .field("loop", &AudioSource::loop_)
      .field("mute", &AudioSource::mute_)
      .field("playOnAwake", &AudioSource::playOnAwake_)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause);
}

}  // namespace engine::rt
