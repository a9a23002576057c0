// A composite format parsed once and formatted many times, the cache by format text, and
// the parts and totals of time spans.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/runtime/TextCompositeFormat.h"
#include "engine/runtime/TextTimeSpan.h"

namespace engine::rt {
namespace {

TEST(CompositeFormat, FormatsFromOneParseAndCachesByText) {
  // The cache is shared by the whole process, so the test measures growth from here and not an
  // absolute count.
  const std::size_t before = CompositeFormat::CachedCount();
  const auto format = CompositeFormat::Cached("{1}:{0,3}|{0,-3}|{{x}}");
  // A separate string with the same characters returns the same parsed object, so the key is the
  // text and not its address.
  EXPECT_EQ(CompositeFormat::Cached(std::string("{1}:{0,3}|{0,-3}|{{x}}")), format);
  EXPECT_EQ(CompositeFormat::CachedCount(), before + 1);

  std::string out;
  // Reserving more than the 13 characters of the result lets the pointer comparison below detect a
  // reallocation or a swapped buffer.
  out.reserve(64);
  const char* const kCapacityBefore = out.data();
  const auto arg = [](std::size_t i, std::string_view, std::string& into) { into += i == 0 ? "a" : "b"; };
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(format->TryFormat(2, arg, out));
    EXPECT_EQ(out, "b:  a|a  |{x}");
  }
  EXPECT_EQ(out.data(), kCapacityBefore);  // formatted in place, never reallocated

  std::string error;
  // With one argument, item {1} is out of range. The text left by the last run is cleared on
  // failure.
  EXPECT_FALSE(format->TryFormat(1, arg, out, &error));
  EXPECT_EQ(out, "");
  EXPECT_NE(error.find("Index (zero based)"), std::string::npos);
  // A malformed format still yields an object, and its error is reported when it is used.
  // parseError gives access to it without formatting.
  EXPECT_FALSE(CompositeFormat::Cached("{0} }")->TryFormat(1, arg, out, &error));
  EXPECT_EQ(error, "Input string was not in a correct format.");
  EXPECT_FALSE(CompositeFormat::Parse("{0")->parseError().empty());
}

TEST(TimeSpan, PartsAndTotalsOfSeconds) {
  TimeSpan span;
  // 3725.5 is 3600 + 2 * 60 + 5 + 0.5. The parts split that sum, while each total expresses the
  // whole span in one unit.
  ASSERT_TRUE(TimeSpan::TryFromSeconds(3725.5, span));
  EXPECT_EQ(span.Days(), 0);
  EXPECT_EQ(span.Hours(), 1);
  EXPECT_EQ(span.Minutes(), 2);
  EXPECT_EQ(span.Seconds(), 5);
  EXPECT_EQ(span.Milliseconds(), 500);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 3725.5);
  EXPECT_DOUBLE_EQ(span.TotalMinutes(), 3725.5 / 60);

  // 90061 is one day, one hour, one minute and one second; the remaining 0.4 milliseconds round to
  // 0.
  ASSERT_TRUE(TimeSpan::TryFromSeconds(90061.0004, span));  // rounds to the millisecond
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 1);
  EXPECT_EQ(span.Milliseconds(), 0);
  ASSERT_TRUE(TimeSpan::TryFromSeconds(-1.5, span));
  // Each part of a negative span carries the sign, so -1 second and -500 milliseconds add up to
  // -1.5.
  EXPECT_EQ(span.Seconds(), -1);
  EXPECT_EQ(span.Milliseconds(), -500);

  EXPECT_FALSE(TimeSpan::TryFromSeconds(std::nan(""), span));
  EXPECT_FALSE(TimeSpan::TryFromSeconds(1e300, span));
}

}  // namespace
}  // namespace engine::rt
