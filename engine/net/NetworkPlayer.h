#pragma once
// engine::NetworkPlayer: one peer of the legacy network (the server is index 0), as a
// value: its index in the connection table and the address it connects from.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/net/NetRegistration.h"

namespace engine {

struct NetworkPlayer {
  NetworkPlayer() = default;
  NetworkPlayer(std::int32_t index, std::string ipAddress, std::int32_t port)
      : index_(index), ipAddress_(std::move(ipAddress)), port_(port) {}

  const std::string& ipAddress() const noexcept { return ipAddress_; }
  std::int32_t port() const noexcept { return port_; }
  // The text form is the index.
  std::string ToString() const { return std::to_string(index_); }

  // Players are the same peer when their indices are.
  friend bool operator==(const NetworkPlayer& a, const NetworkPlayer& b) noexcept { return a.index_ == b.index_; }

 private:
  friend void rt::RegisterEngineNetTypes(rt::TypeRegistry&);

  std::int32_t index_ = 0;
  std::string ipAddress_;
  std::int32_t port_ = 0;
};

}  // namespace engine
