/*
 * Holds the display's values in one static state that setters overwrite and getters read back. No
 * setter notifies other code, and apart from the size and refresh rate the values are stored
 * unchecked.
 */
#include "engine/player/Screen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
  int width = 1024;
  int height = 768;
  float dpi = 132.0f;
  bool fullScreen = true;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  int refreshRate = 60;
  std::vector<Resolution> modes{{640, 480, 60}, {800, 600, 60}, {1024, 768, 60}};
};

ScreenState& S() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::setDpi(float value) { S().dpi = value; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::setFullScreen(bool value) { S().fullScreen = value; }
ScreenOrientation Screen::orientation() { return S().orientation; }
// Leaves width and height alone; turning to portrait does not swap them.
void Screen::setOrientation(ScreenOrientation value) { S().orientation = value; }
int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::setSleepTimeout(int value) { S().sleepTimeout = value; }
// The size is not compared with the mode list, so one that resolutions() lacks is accepted.
void Screen::SetResolution(int width, int height, bool fullscreen) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
  S().fullScreen = fullscreen;
}
void Screen::SetResolution(int width, int height, bool fullscreen, int preferredRefreshRate) {
  SetResolution(width, height, fullscreen);
  // A request for 120 stores 60 and one for 30 stores 30; zero or less keeps the current rate.
  if (preferredRefreshRate > 0) S().refreshRate = std::min(preferredRefreshRate, 60);
}
Resolution Screen::currentResolution() { return {S().width, S().height, S().refreshRate}; }
// Refers to the stored list, so setResolutions changes what a kept reference shows.
const std::vector<Resolution>& Screen::resolutions() { return S().modes; }
void Screen::setResolutions(std::vector<Resolution> modes) { S().modes = std::move(modes); }
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
