#pragma once
// libsndfile over bytes in memory: the virtual-file callbacks that read sound files from a
// buffer and write encoded sound into one.

#include <cstdint>
#include <string>

#include <sndfile.h>

namespace engine::audio_detail {

struct MemoryFile {
  std::string bytes;
  sf_count_t position = 0;
};

// The callbacks over a MemoryFile (the user pointer).
SF_VIRTUAL_IO& MemoryIo();

}  // namespace engine::audio_detail
