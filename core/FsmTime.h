#pragma once
// FsmClock: the kit's real-time clock. It stands at 0 until the first machine update and
// then counts the engine's real time from the last reading taken before it; state entries
// and log entries are stamped with it.

#include <string>

namespace ludomat {

class FsmClock {
 public:
  // Set at the start of every machine update; never cleared (but by ResetStatics).
  static bool Started() noexcept { return started_; }
  static void MarkStarted() noexcept { started_ = true; }
  // Engine real time that readings subtract.
  static float Base() noexcept { return base_; }
  static float LastRealtime() noexcept { return lastRealtime_; }
  static int LastFrame() noexcept { return lastFrame_; }

  // The kit clock reading: 0 before the first machine update (each such reading moves
  // the base to the engine's real time); afterwards the engine's real time minus the
  // base, the base falling back to 0 when the engine clock went back below it.
  static float RealtimeSinceStartup();
  // Per-frame bookkeeping that holds the clock still between two calls in one frame; the
  // running game never calls it.
  static void UpdateFrameTime();
  // Three engine log messages: the last frame, the base and the current reading.
  static void DebugPrint();
  // The seconds as a time of day, "HH:mm:ss.ff" (hundredths truncated).
  static std::string FormatTime(float seconds);

  static void ResetStatics() noexcept;

 private:
  static inline bool started_ = false;
  static inline float base_ = 0.0f;
  static inline float lastRealtime_ = 0.0f;
  static inline int lastFrame_ = 0;
};

}  // namespace ludomat
