#pragma once
// Counts heap allocations made through operator new, so benchmarks can show that a path
// allocates nothing in steady state; between StartByteCount and StopByteCount also the
// bytes they hold (the net change, and its highest point), so a benchmark can weigh what a
// structure keeps and what a path needs on the way. Include it in exactly one source file
// of a program: it replaces the global allocation functions.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace bench {

inline std::atomic<long long> allocations{0};
// While bytes are counted: bytes allocated minus bytes freed since StartByteCount (as the
// allocator sized the blocks), and the highest that figure reached.
inline std::atomic<bool> bytesCounted{false};
inline std::atomic<long long> liveBytes{0};
inline std::atomic<long long> peakBytes{0};

inline void StartByteCount() {
  liveBytes.store(0);
  peakBytes.store(0);
  bytesCounted.store(true);
}
inline void StopByteCount() { bytesCounted.store(false); }

inline void Held(void* p) {
  if (!bytesCounted.load(std::memory_order_relaxed)) return;
  const long long now =
      liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
      static_cast<long long>(malloc_usable_size(p));
  long long peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

inline void Released(void* p) {
  if (p != nullptr && bytesCounted.load(std::memory_order_relaxed)) liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

// Allocations made while `work` runs.
template <class F>
long long CountAllocations(F&& work) {
  const long long before = allocations.load(std::memory_order_relaxed);
  work();
  return allocations.load(std::memory_order_relaxed) - before;
}

}  // namespace bench

// Not inlined, so the compiler never pairs a caller's new with the free inside delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    bench::Held(p);
    return p;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) bench::Held(p);
  return p;
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
[[gnu::noinline]] void operator delete(void* p) noexcept { bench::Released(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { bench::Released(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { bench::Released(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { bench::Released(p); }
