#pragma once
// engine::MasterServerEvent: what the master server reported to a registering host or a
// client asking for the host list.

#include <cstdint>

namespace engine {

enum class MasterServerEvent : std::int32_t {
  RegistrationFailedGameName = 0,
  RegistrationFailedGameType = 1,
  RegistrationFailedNoServer = 2,
  RegistrationSucceeded = 3,
  HostListReceived = 4,
};

}  // namespace engine
