#pragma once
// engine::AudioSource: the audio-source component. A stand-in with the engine's name
// only, so that actions can look it up on a game object; it plays nothing yet.

#include "engine/scene/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other) = default;
};

}  // namespace engine
