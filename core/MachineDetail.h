#pragma once
// Internal helpers of the machine core.

#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/Object.h"

namespace ludomat::detail {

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

}  // namespace ludomat::detail
