#pragma once
// Internal helpers of the machine core.

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/Object.h"

namespace ludomat::detail {

// Ordinal equality of two names, compared in line: the names the hot paths compare
// (state and event names) are short, where a library compare costs more than the loop.
inline bool SameName(std::string_view a, std::string_view b) noexcept {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The shared owner of a kit object given by address; none when it is not shared-owned.
template <class T>
std::shared_ptr<T> SharedOf(T* object) {
  if (object == nullptr) return nullptr;
  std::shared_ptr<engine::rt::Object> shared = object->weak_from_this().lock();
  if (!shared) return nullptr;
  return std::shared_ptr<T>(std::move(shared), object);
}

// A scratch list borrowed from a per-type pool and given back when it goes out of scope.
// Nested borrowers (re-entrant sends) each get their own list; the lists keep their
// storage, so the sends that copy a list before walking it do not allocate in steady
// state.
template <class T>
class ScratchList {
 public:
  ScratchList() {
    auto& pool = Pool();
    if (!pool.empty()) {
      items_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~ScratchList() {
    items_.clear();
    Pool().push_back(std::move(items_));
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  std::vector<T>& operator*() noexcept { return items_; }
  std::vector<T>* operator->() noexcept { return &items_; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    static std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> items_;
};

// An allocator that keeps the blocks of one size it gets back and hands them out again,
// so objects made and dropped every frame (delayed events and their event data, through
// std::allocate_shared) cost no heap allocation in steady state. Main thread only, as the
// kit is; the kept blocks live for the run.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do

  T* allocate(std::size_t n) {
    std::vector<void*>& free = FreeBlocks();
    if (n == 1 && !free.empty()) {
      void* block = free.back();
      free.pop_back();
      return static_cast<T*>(block);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* block, std::size_t n) noexcept {
    if (n == 1) {
      try {
        FreeBlocks().push_back(block);
        return;
      } catch (...) {
      }
    }
    std::allocator<T>().deallocate(block, n);
  }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static std::vector<void*>& FreeBlocks() {
    // Never destroyed: blocks come back until the end of the run.
    static auto* blocks = new std::vector<void*>();
    return *blocks;
  }
};

}  // namespace ludomat::detail
