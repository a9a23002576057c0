/*
 * Holds the current device generation in one static value and translates generations to and from
 * names by scanning a single table. A read first lets Input apply what is queued, while the setter
 * and Reset write the value directly.
 */
#include "engine/player/iOSDevice.h"

#include <array>
#include <utility>

#include "engine/player/Input.h"

namespace engine::iOS {
namespace {

// Makes the text from the enumerator itself, so the two halves of a row cannot disagree. An
// enumerator without a row here is printed as a number.
#define G(n) std::pair<std::string_view, DeviceGeneration>{#n, DeviceGeneration::n}
constexpr std::array kNames = {
    G(Unknown), G(iPhone), G(iPhone3G), G(iPhone3GS), G(iPodTouch1Gen), G(iPodTouch2Gen), G(iPodTouch3Gen),
    G(iPad1Gen), G(iPhone4), G(iPodTouch4Gen), G(iPad2Gen), G(iPhone4S), G(iPad3Gen), G(iPhone5),
    G(iPodTouch5Gen), G(iPadMini1Gen), G(iPad4Gen), G(iPhone5C), G(iPhone5S), G(iPadAir1), G(iPadMini2Gen),
    G(iPhone6), G(iPhone6Plus), G(iPadMini3Gen), G(iPadAir2), G(iPhone6S), G(iPhone6SPlus), G(iPadPro1Gen),
    G(iPadMini4Gen), G(iPhoneUnknown), G(iPadUnknown), G(iPodTouchUnknown),
};
#undef G

DeviceGeneration& Current() {
  static DeviceGeneration g = DeviceGeneration::iPadAir2;
  return g;
}

}  // namespace

std::string DeviceGenerationName(DeviceGeneration value) {
  for (const auto& [name, v] : kNames)
    if (v == value) return std::string(name);
  // A value of 99 gives "99", which DeviceGenerationFromName does not turn back into a value.
  return std::to_string(static_cast<int>(value));
}

std::optional<DeviceGeneration> DeviceGenerationFromName(std::string_view name) {
  for (const auto& [n, v] : kNames)
    if (n == name) return v;
  return std::nullopt;
}

DeviceGeneration Device::generation() {
  Input::Sync();  // a generation queued for this frame applies before it is read
  return Current();
}
void Device::setGeneration(DeviceGeneration value) { Current() = value; }
void Device::Reset() { Current() = DeviceGeneration::iPadAir2; }

}  // namespace engine::iOS
