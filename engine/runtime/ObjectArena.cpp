#include "engine/runtime/ObjectArena.h"

namespace engine::rt {

// The chunk being filled on this thread and the open scopes. The chunk stays current
// between scopes, so many small loads share chunks; the thread's reference to it is
// dropped when the thread ends.
struct ArenaFilling {
  ArenaChunk* chunk = nullptr;
  int scopes = 0;
  ~ArenaFilling() {
    if (chunk != nullptr) chunk->Release();
  }
};

namespace {
thread_local ArenaFilling filling;
}

ArenaChunk* ArenaChunk::Reserve(std::size_t bytes) {
  if (filling.scopes == 0) return nullptr;
  if (filling.chunk == nullptr || filling.chunk->used_ + bytes > kSize) {
    if (filling.chunk != nullptr) filling.chunk->Release();
    filling.chunk = new ArenaChunk();
  }
  filling.chunk->Retain();
  return filling.chunk;
}

void ArenaChunk::Release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* ArenaChunk::Allocate(std::size_t bytes, std::size_t align) noexcept {
  const std::size_t start = (used_ + align - 1) & ~(align - 1);
  if (align > alignof(std::max_align_t) || start > kSize || bytes > kSize - start) return nullptr;
  used_ = start + bytes;
  return data_ + start;
}

ArenaScope::ArenaScope() noexcept { ++filling.scopes; }
ArenaScope::~ArenaScope() { --filling.scopes; }
bool ArenaScope::Active() noexcept { return filling.scopes > 0; }

}  // namespace engine::rt
