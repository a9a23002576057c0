#pragma once
// Packed allocation for objects made while data is prepared (a machine's actions and their
// parameters): inside an ArenaScope, MakeShared puts each object, with its reference
// count, at the end of a 64 KB chunk, so objects made one after the other lie side by side
// and a frame that walks them reads memory in order. Outside a scope, and for large
// objects, MakeShared is std::make_shared. A chunk is freed when the last object in it is
// gone (each object's control block holds a reference to its chunk); its memory is not
// reused before, which suits data that lives as long as its scene.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine::rt {

class ArenaChunk {
 public:
  static constexpr std::size_t kSize = 64 * 1024;
  // Objects above this size are made on the heap.
  static constexpr std::size_t kLargest = 2 * 1024;

  // Inside a scope: the chunk the next object of about `bytes` goes to (a new one when
  // the current one is full), retained for the caller. None outside a scope.
  static ArenaChunk* Reserve(std::size_t bytes);
  // Memory from this chunk; none when it does not fit (the caller uses the heap).
  void* Allocate(std::size_t bytes, std::size_t align) noexcept;
  bool Holds(const void* p) const noexcept {
    const auto* b = static_cast<const std::byte*>(p);
    return b >= data_ && b < data_ + kSize;
  }
  void Retain() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Frees the chunk with its last reference (out of line, so that callers holding two
  // references do not look to the compiler like a use after the free).
  void Release() noexcept;

 private:
  ArenaChunk() = default;
  std::atomic<int> refs_{1};
  std::size_t used_ = 0;
  alignas(std::max_align_t) std::byte data_[kSize];
};

// Objects made by MakeShared while a scope is open (on this thread) are packed. Scopes nest.
class ArenaScope {
 public:
  ArenaScope() noexcept;
  ~ArenaScope();
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;
  static bool Active() noexcept;
};

// The allocator of packed objects: memory from its chunk while it fits, else the heap.
template <class T>
class ArenaAllocator {
 public:
  using value_type = T;
  explicit ArenaAllocator(ArenaChunk* chunk) noexcept : chunk_(chunk) {}  // takes a reference
  ArenaAllocator(const ArenaAllocator& other) noexcept : chunk_(other.chunk_) { chunk_->Retain(); }
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& other) noexcept : chunk_(other.chunk()) {
    chunk_->Retain();
  }
  ArenaAllocator& operator=(const ArenaAllocator&) = delete;
  ~ArenaAllocator() { chunk_->Release(); }

  T* allocate(std::size_t n) {
    if (void* p = chunk_->Allocate(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept {
    if (!chunk_->Holds(p)) ::operator delete(p);
  }
  ArenaChunk* chunk() const noexcept { return chunk_; }
  template <class U>
  bool operator==(const ArenaAllocator<U>& other) const noexcept {
    return chunk_ == other.chunk();
  }

 private:
  ArenaChunk* chunk_;
};

// std::make_shared, packed inside an ArenaScope.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
  if constexpr (sizeof(T) <= ArenaChunk::kLargest) {
    // Room for the control block beside the object.
    if (ArenaChunk* chunk = ArenaChunk::Reserve(sizeof(T) + 64))
      return std::allocate_shared<T>(ArenaAllocator<T>(chunk), std::forward<Args>(args)...);
  }
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine::rt
