/*
 * Turns floating-point seconds into ticks and ticks back into milliseconds, refusing or clamping
 * at the ends of the 64-bit range.
 */
#include "engine/runtime/TextTimeSpan.h"

#include <cmath>
#include <limits>

namespace engine::rt {

bool TimeSpan::TryFromSeconds(double seconds, TimeSpan& out) {
  out.ticks = 0;
  if (std::isnan(seconds)) return false;
  // The later cast truncates, so the signed half does the rounding: 0.0625 s gives 62.5 + 0.5 = 63
  // ms, or 630,000 ticks.
  const double millis = seconds * 1000.0 + (seconds >= 0.0 ? 0.5 : -0.5);
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int64_t>::min() / TicksPerMillisecond);
  // Tested before the cast, because converting an out-of-range double to an integer is undefined;
  // infinities are refused here too.
  if (!(millis <= kMax) || !(millis >= kMin)) return false;
  out.ticks = static_cast<std::int64_t>(millis) * TicksPerMillisecond;
  return true;
}

double TimeSpan::TotalMilliseconds() const noexcept {
  constexpr double kMaxMillis = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
  const double total = static_cast<double>(ticks) * (1.0 / TicksPerMillisecond);
  if (total > kMaxMillis) return kMaxMillis;
  if (total < -kMaxMillis) return -kMaxMillis;
  return total;
}

}  // namespace engine::rt
