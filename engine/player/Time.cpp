/*
 * Keeps the simulated time in one static Clock that moves only when its methods are called.
 * BeginFrame adds the frame's interval, then BeginFixedStep is called until it returns false, each
 * success moving fixedTime on by one step. EndFixedSteps leaves the fixed mode and EndFrame counts
 * the frame. Between a successful BeginFixedStep and EndFixedSteps, deltaTime and time answer with
 * the fixed values.
 */
#include "engine/player/Time.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

struct Clock {
  // Sums are kept in double so that many small intervals lose little precision; the float getters
  // narrow only the result.
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  double deltaTime = 0;
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;
  double levelLoadTime = 0;
  int captureFramerate = 0;
  int frameCount = 0;
  bool inFixedStep = false;
};

Clock& C() {
  // Mathf's smoothing helpers without an explicit delta time read the frame's.
  static Clock clock = [] {
    Mathf::SetDeltaTimeSource(&Time::deltaTime);
    return Clock{};
  }();
  return clock;
}

// Accumulated sums drift from exact multiples and float settings (0.1f) are not the
// decimal they were written as; a fixed step within a microsecond of the frame's time
// is due.
constexpr double kFixedTolerance = 1e-6;

}  // namespace

float Time::deltaTime() { return static_cast<float>(C().inFixedStep ? C().fixedDeltaTime : C().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(C().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(C().time - C().levelLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtime); }
float Time::timeScale() { return static_cast<float>(C().timeScale); }
// The comparison is also false for NaN, which is therefore stored as 0.
void Time::setTimeScale(float value) { C().timeScale = value > 0 ? value : 0.0; }
float Time::fixedDeltaTime() { return static_cast<float>(C().fixedDeltaTime); }
void Time::setFixedDeltaTime(float value) {
  if (value > 0) C().fixedDeltaTime = value;
}
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
bool Time::inFixedTimeStep() { return C().inFixedStep; }
float Time::maximumDeltaTime() { return static_cast<float>(C().maximumDeltaTime); }
void Time::setMaximumDeltaTime(float value) {
  if (value > 0) C().maximumDeltaTime = value;
}
int Time::captureFramerate() { return C().captureFramerate; }
void Time::setCaptureFramerate(int value) { C().captureFramerate = std::max(0, value); }
int Time::frameCount() { return C().frameCount; }

void Time::Reset() {
  C() = Clock{};
  Mathf::SetDeltaTimeSource(&Time::deltaTime);
}

double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime : C().time; }
double Time::realtimeAsDouble() { return C().realtime; }
void Time::AdvanceRealtime(double seconds) {
  if (seconds > 0) C().realtime += seconds;
}

void Time::BeginFrame(double unscaledInterval) {
  Clock& c = C();
  double dt = c.captureFramerate > 0 ? 1.0 / c.captureFramerate : unscaledInterval;
  // With the default cap, an interval of 0.5 s becomes 1/3 s; at a timeScale of 0.5, time then
  // gains about 0.167 while unscaledTime and realtime gain 0.333.
  dt = std::min(dt, c.maximumDeltaTime);
  c.unscaledDeltaTime = dt;
  c.deltaTime = dt * c.timeScale;
  c.unscaledTime += dt;
  c.realtime += dt;
  c.time += c.deltaTime;
}

bool Time::BeginFixedStep() {
  Clock& c = C();
  // With steps of 0.02 and a frame time of 0.05, the steps to 0.02 and 0.04 run and the one to
  // 0.06 is refused; the remaining 0.01 counts towards the next frame.
  if (c.fixedTime + c.fixedDeltaTime > c.time + kFixedTolerance) return false;
  c.fixedTime += c.fixedDeltaTime;
  c.inFixedStep = true;
  return true;
}

// Needed after the loop, because the call to BeginFixedStep that returns false leaves the flag set
// by the step before.
void Time::EndFixedSteps() { C().inFixedStep = false; }

void Time::EndFrame() { ++C().frameCount; }

void Time::MarkLevelLoaded() { C().levelLoadTime = C().time; }

}  // namespace engine
