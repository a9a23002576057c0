#pragma once
// engine::iOS::Device: facts of the iOS device. The stand-in is an iPad Air 2 on
// "9.3"; the input queue (tests, the runner's input script) may name another generation.

#include <optional>
#include <string>
#include <string_view>

namespace engine::iOS {

// The engine's device generations and their numbers.
enum class DeviceGeneration : int {
  Unknown = 0, iPhone = 1, iPhone3G = 2, iPhone3GS = 3, iPodTouch1Gen = 4, iPodTouch2Gen = 5, iPodTouch3Gen = 6,
  iPad1Gen = 7, iPhone4 = 8, iPodTouch4Gen = 9, iPad2Gen = 10, iPhone4S = 11, iPad3Gen = 12, iPhone5 = 13,
  iPodTouch5Gen = 14, iPadMini1Gen = 15, iPad4Gen = 16, iPhone5C = 17, iPhone5S = 18, iPadAir1 = 19,
  iPadMini2Gen = 20, iPhone6 = 21, iPhone6Plus = 22, iPadMini3Gen = 23, iPadAir2 = 24, iPhone6S = 25,
  iPhone6SPlus = 26, iPadPro1Gen = 27, iPadMini4Gen = 28,
  iPhoneUnknown = 10001, iPadUnknown = 10002, iPodTouchUnknown = 10003,
};

// The member name ("iPadAir2"); the number as text for a value without one.
std::string DeviceGenerationName(DeviceGeneration value);
// By member name, exactly.
std::optional<DeviceGeneration> DeviceGenerationFromName(std::string_view name);

class Device {
 public:
  static DeviceGeneration generation();
  static void setGeneration(DeviceGeneration value);
  static std::string systemVersion() { return "9.3"; }
  static void Reset();
};

}  // namespace engine::iOS
