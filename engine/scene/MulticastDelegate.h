#pragma once
// A multicast callback with the runtime's delegate rules: adding the same subscriber
// twice gives two calls; removing takes away the last subscription of exactly that
// subscriber, so "remove, then add" always leaves one subscription. A subscriber is a
// target object plus a method (or any tag the caller picks).

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The identity of a subscription: the target and a method identity.
struct SubscriberKey {
  const void* target = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method{};

  // A member function of the target.
  template <class C, class M>
  static SubscriberKey Of(const C* target, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "method pointer too large");
    SubscriberKey key;
    key.target = target;
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }
  // A target with a caller-chosen tag.
  static SubscriberKey Tagged(const void* target, std::size_t tag = 0) {
    SubscriberKey key;
    key.target = target;
    std::memcpy(key.method.data(), &tag, sizeof(tag));
    return key;
  }
  bool operator==(const SubscriberKey& other) const = default;
};

template <class... Args>
class MulticastDelegate {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(const SubscriberKey& key, Handler handler) { entries_.push_back({key, std::move(handler)}); }
  // `delegate += target.Method`.
  template <class C>
  void Add(C* target, void (C::*method)(Args...)) {
    Add(SubscriberKey::Of(target, method), [target, method](Args... args) { (target->*method)(args...); });
  }
  // `delegate -= ...`: removes the last subscription with this key; false when none.
  bool Remove(const SubscriberKey& key) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].key == key) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* target, void (C::*method)(Args...)) {
    return Remove(SubscriberKey::Of(target, method));
  }

  // Calls every subscription present when the call starts, in subscription order
  // (changes made by a handler apply from the next call on). Each handler is called
  // through `invoke`, which the caller uses to contain a handler's exception.
  template <class Invoke>
  void InvokeEach(Invoke&& invoke, Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const auto& e : snapshot) invoke([&] { e.handler(args...); });
  }
  void Invoke(Args... args) const {
    InvokeEach([](auto&& call) { call(); }, args...);
  }

  std::size_t Count() const noexcept { return entries_.size(); }
  std::size_t Count(const SubscriberKey& key) const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.key == key ? 1 : 0;
    return n;
  }
  void Clear() noexcept { entries_.clear(); }

 private:
  struct Entry {
    SubscriberKey key;
    Handler handler;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
