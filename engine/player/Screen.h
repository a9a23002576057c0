#pragma once
// The screen the game draws on. Headless: the values are whatever was set, by default a
// 1024 x 768 landscape iPad screen.

#include <vector>

namespace engine {

// The engine's orientation numbers.
enum class ScreenOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
  Landscape = 3,
};

// A screen mode: size in pixels and refresh rate in hertz.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void setDpi(float value);
  static bool fullScreen();
  static void setFullScreen(bool value);
  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation value);
  // Seconds before the screen dims; -1 never, -2 the system setting (the default).
  static int sleepTimeout();
  static void setSleepTimeout(int value);
  // Sizes below 1 are stored as 1.
  static void SetResolution(int width, int height, bool fullscreen = true);
  // The same with a preferred refresh rate (0: keep the current one; the display runs at
  // 60 Hz at most).
  static void SetResolution(int width, int height, bool fullscreen, int preferredRefreshRate);
  // The current mode: the screen's size at the display's refresh rate (60 Hz).
  static Resolution currentResolution();
  // The modes the display offers, smallest first. The headless display offers the
  // landscape modes 640 x 480, 800 x 600 and 1024 x 768 at 60 Hz until a host sets its
  // own list (an empty list: a display that reports none).
  static const std::vector<Resolution>& resolutions();
  static void setResolutions(std::vector<Resolution> modes);

  static void Reset();
};

// The engine's sleep-timeout constants.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

}  // namespace engine
