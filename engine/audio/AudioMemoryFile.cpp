/*
 * Lets libsndfile read and write a byte string as if it were a file. The callbacks get the
 * MemoryFile as their user pointer and share its position, which reads, writes and seeks move.
 */
#include "engine/audio/AudioMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::audio_detail {

namespace {

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = f->position;
  else if (whence == SEEK_END) base = static_cast<sf_count_t>(f->bytes.size());
  // Held at 0 from below but not limited above: a position past the end makes MemRead return 0 and
  // MemWrite grow the buffer.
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
  // Grows only when the write passes the end, so rewriting a header at the start keeps the sound
  // data behind it.
  if (f->bytes.size() < end) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->position, ptr, static_cast<std::size_t>(count));
  f->position += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

SF_VIRTUAL_IO& MemoryIo() {
  static SF_VIRTUAL_IO io{&MemLength, &MemSeek, &MemRead, &MemWrite, &MemTell};
  return io;
}

}  // namespace engine::audio_detail
