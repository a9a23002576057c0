#include "core/FsmTime.h"

#include <cstdint>
#include <cstdio>

#include "core/CoreTexts.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/Text.h"

namespace ludomat {

float FsmClock::RealtimeSinceStartup() {
  const float now = engine::Time::realtimeSinceStartup();
  if (!started_) {
    base_ = now;
    return 0.0f;
  }
  if (now < base_) base_ = 0.0f;
  return engine::Time::realtimeSinceStartup() - base_;
}

void FsmClock::UpdateFrameTime() {
  const float now = engine::Time::realtimeSinceStartup();
  const int frame = engine::Time::frameCount();
  if (frame == lastFrame_) base_ += now - lastRealtime_;
  lastFrame_ = frame;
  lastRealtime_ = engine::Time::realtimeSinceStartup();
}

void FsmClock::DebugPrint() {
  engine::Debug::Log(std::string(texts::kClockFrame) + engine::rt::FormatInt32(lastFrame_));
  engine::Debug::Log(std::string(texts::kClockBase) + engine::rt::FormatSingle(base_));
  engine::Debug::Log(std::string(texts::kClockTime) + engine::rt::FormatSingle(RealtimeSinceStartup()));
}

std::string FsmClock::FormatTime(float seconds) {
  // Ticks of 100 ns, multiplied in single precision as the runtime does, then taken as
  // a time of day after midnight.
  // A time no calendar date-time can hold has a defined text too: not a number and
  // negative times read as midnight, times past the last date-time as its time of day.
  constexpr std::int64_t kMaxTicks = 3155378975999999999LL;  // the last tick of year 9999
  const float scaled = seconds * 10000000.0f;
  std::int64_t ticks = 0;
  if (!(scaled > 0.0f)) ticks = 0;
  else if (scaled >= static_cast<float>(kMaxTicks)) ticks = kMaxTicks;
  else ticks = static_cast<std::int64_t>(scaled);
  constexpr std::int64_t kTicksPerDay = 864000000000LL;
  ticks %= kTicksPerDay;
  const auto hours = static_cast<int>(ticks / 36000000000LL);
  const auto minutes = static_cast<int>(ticks / 600000000LL % 60);
  const auto secs = static_cast<int>(ticks / 10000000LL % 60);
  const auto hundredths = static_cast<int>(ticks / 100000LL % 100);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%02d", hours, minutes, secs, hundredths);
  return buffer;
}

void FsmClock::ResetStatics() noexcept {
  started_ = false;
  base_ = 0.0f;
  lastRealtime_ = 0.0f;
  lastFrame_ = 0;
}

}  // namespace ludomat
