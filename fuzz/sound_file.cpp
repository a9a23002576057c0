// Fuzz harness over the sound-file reader of audio clips (AudioClip::Decode, libsndfile
// through memory): any bytes. Decoding either gives a clip whose samples fit its channel
// count, rate and length, or none with a reason.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::AudioClip::Decode(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!clip) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (clip->channels() < 1 || clip->channels() > 8 || clip->frequency() < 1 || clip->samples() < 0) std::abort();
  if (!(clip->length() >= 0.0f) || !std::isfinite(clip->length())) std::abort();
  if (clip->samples() > 0) (void)clip->Sample(clip->samples() - 1, clip->channels() - 1);
  return 0;
}
