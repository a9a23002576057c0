#pragma once
// engine::rt::TimeSpan: the runtime's time interval in 100-nanosecond ticks, with the parts
// (whole days; hours of the day; minutes, seconds and milliseconds of the next larger unit)
// and totals (the whole interval in one unit) that time texts are composed from. Parts of
// a negative interval are negative or zero.

#include <cstdint>

namespace engine::rt {

struct TimeSpan {
  static constexpr std::int64_t TicksPerMillisecond = 10000;
  static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

  std::int64_t ticks = 0;

  // The interval of `seconds`, rounded to the nearest millisecond (halves away from zero).
  // False for a value that is not a number (ArgumentException in the runtime) or beyond the
  // tick range (OverflowException); `out` is then zero.
  static bool TryFromSeconds(double seconds, TimeSpan& out);

  std::int32_t Days() const noexcept { return static_cast<std::int32_t>(ticks / TicksPerDay); }
  std::int32_t Hours() const noexcept { return static_cast<std::int32_t>((ticks / TicksPerHour) % 24); }
  std::int32_t Minutes() const noexcept { return static_cast<std::int32_t>((ticks / TicksPerMinute) % 60); }
  std::int32_t Seconds() const noexcept { return static_cast<std::int32_t>((ticks / TicksPerSecond) % 60); }
  std::int32_t Milliseconds() const noexcept { return static_cast<std::int32_t>((ticks / TicksPerMillisecond) % 1000); }

  double TotalDays() const noexcept { return static_cast<double>(ticks) * (1.0 / TicksPerDay); }
  double TotalHours() const noexcept { return static_cast<double>(ticks) * (1.0 / TicksPerHour); }
  double TotalMinutes() const noexcept { return static_cast<double>(ticks) * (1.0 / TicksPerMinute); }
  double TotalSeconds() const noexcept { return static_cast<double>(ticks) * (1.0 / TicksPerSecond); }
  double TotalMilliseconds() const noexcept;
};

}  // namespace engine::rt
