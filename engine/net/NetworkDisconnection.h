#pragma once
// engine::NetworkDisconnection: why the connection to the server ended.

#include <cstdint>

namespace engine {

enum class NetworkDisconnection : std::int32_t {
  LostConnection = 11,
  Disconnected = 19,
};

}  // namespace engine
