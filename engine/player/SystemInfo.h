#pragma once
// Facts about the device the game runs on. The stand-in is an iPad; the identifier is a
// random one made once per installation and kept in the preferences store file (see
// PlayerPrefs), never derived from the machine, a network address or the user.

#include <string>

namespace engine {

enum class DeviceType : int { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class SystemInfo {
 public:
  static std::string deviceUniqueIdentifier();
  static std::string deviceModel() { return "iPad"; }
  static std::string deviceName() { return "iPad"; }
  static DeviceType deviceType() { return DeviceType::Handheld; }
  static std::string operatingSystem() { return "iPhone OS 9.3"; }
};

}  // namespace engine
