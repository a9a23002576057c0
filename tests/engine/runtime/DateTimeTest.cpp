// Date and time texts by format: custom specifiers, literals and the standard letters.

#include <gtest/gtest.h>

#include "engine/runtime/DateTime.h"

namespace {

TEST(DateTimeTest, FormatsByTheRuntimesSpecifiers) {
  engine::rt::DateTime d;
  // The fields follow the C library's tm: years count from 1900, months from 0 and weekdays from
  // Sunday as 0.
  d.fields.tm_year = 2026 - 1900;
  d.fields.tm_mon = 2;  // March
  d.fields.tm_mday = 7;
  d.fields.tm_wday = 6;  // Saturday
  d.fields.tm_hour = 14;
  d.fields.tm_min = 5;
  d.fields.tm_sec = 9;
  // This is 120 milliseconds: "fff" prints 120, while "FFF" drops the trailing zero and prints 12.
  d.nanoseconds = 120000000;
  // The offset is -19800 seconds. Its sign is printed once, before both hours and minutes, as
  // -05:30.
  d.utcOffsetSeconds = -(5 * 3600 + 30 * 60);
  struct Case {
    const char* format;
    const char* text;
  };
  for (const Case& c : {Case{"MM/dd/yyyy HH:mm", "03/07/2026 14:05"}, Case{"d/M/yy h:m:s tt", "7/3/26 2:5:9 PM"},
                        Case{"dddd, MMMM d", "Saturday, March 7"}, Case{"ddd MMM", "Sat Mar"},
                        Case{"HH:mm:ss.fff", "14:05:09.120"}, Case{"ss.FFF", "09.12"}, Case{"zzz", "-05:30"},
                        Case{"'at' HH\\h \"sharp\"", "at 14h sharp"}, Case{"T", "14:05:09"},
                        Case{"s", "2026-03-07T14:05:09"}, Case{"", "03/07/2026 14:05:09"}}) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(d.ToString(c.format), c.text);
  }
}

}  // namespace
