#pragma once
// engine::AudioSystem: the audio stand-in's services: the per-frame step that brings every
// live source up to the clock (and removes finished temporary sources), the listener's
// settings, the sound-file loaders of the resources, and the recording of the mix: while a
// recording runs, every source adds what it plays to one stereo buffer on the game clock
// (time 0 is the start of the recording), which can be written as a 16-bit WAV file.

#include <string>
#include <vector>

namespace engine {

class AudioSystem {
 public:
  // Frames per second and channels of the recorded mix.
  static constexpr int kMixRate = 44100;
  static constexpr int kMixChannels = 2;

  // Starts a recording at the current Time.time (an earlier one is dropped).
  static void BeginRecording();
  static bool recording();
  // Adds a stereo sample pair at a game time (seconds on Time.time's clock).
  static void Mix(double time, float left, float right);
  // The recording's samples, interleaved; its length covers the time run so far.
  static const std::vector<float>& recorded();
  // Writes the recording (up to the current Time.time) as a WAV file; false with a reason.
  static bool WriteRecording(const std::string& path, std::string* error = nullptr);

  // Installs the per-frame step (once per reset; sources call it when they start).
  static void EnsureStep();
  // Listener settings, no recording, the sound-file loaders (Engine::Reset).
  static void Reset();
};

}  // namespace engine
