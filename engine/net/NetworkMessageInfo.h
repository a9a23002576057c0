#pragma once
// engine::NetworkMessageInfo: what the legacy network tells a receiver about a message:
// when it was sent, by whom, and the identifier of the network view it is for.

#include <cstdint>

#include "engine/net/NetRegistration.h"
#include "engine/net/NetworkPlayer.h"

namespace engine {

// Identifies a network view across the peers; 0 is unassigned.
struct NetworkViewID {
  NetworkViewID() = default;
  explicit NetworkViewID(std::int32_t id) : id_(id) {}

  static NetworkViewID unassigned() noexcept { return NetworkViewID(); }
  std::int32_t id() const noexcept { return id_; }

  friend bool operator==(const NetworkViewID& a, const NetworkViewID& b) noexcept { return a.id_ == b.id_; }

 private:
  friend void rt::RegisterEngineNetTypes(rt::TypeRegistry&);

  std::int32_t id_ = 0;
};

struct NetworkMessageInfo {
  NetworkMessageInfo() = default;
  NetworkMessageInfo(double timestamp, const NetworkPlayer& sender, const NetworkViewID& viewID)
      : timeStamp_(timestamp), sender_(sender), viewID_(viewID) {}

  // Network time at which the message was sent, in seconds.
  double timestamp() const noexcept { return timeStamp_; }
  const NetworkPlayer& sender() const noexcept { return sender_; }
  const NetworkViewID& viewID() const noexcept { return viewID_; }

 private:
  friend void rt::RegisterEngineNetTypes(rt::TypeRegistry&);

  double timeStamp_ = 0.0;
  NetworkPlayer sender_;
  NetworkViewID viewID_;
};

}  // namespace engine
