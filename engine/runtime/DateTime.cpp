/*
 * Takes the local time from the system clock and renders it as text from a format pattern, with
 * fixed English names whatever the process locale. A one-letter standard format is first expanded
 * to a custom pattern, which is then consumed one run of equal characters at a time. Rendering
 * only reads the stored fields, so a value filled by hand works too, provided its weekday and
 * month are in range, since they index the name tables. The pictures folder lookup is separate and
 * depends only on environment variables.
 */
#include "engine/runtime/DateTime.h"

#include <chrono>
#include <cstdlib>

namespace engine::rt {
namespace {

// Indexed by tm_wday, where 0 is Sunday; kMonths is indexed by tm_mon, where 0 is January.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Width counts digits only and never cuts: (7, 2) gives "07", (-7, 2) gives "-07" and (2024, 3)
// gives "2024".
std::string Padded(long value, std::size_t width) {
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return value < 0 ? "-" + s : s;
}

// An empty result means the letter is no standard format; ToString then treats it as a custom
// specifier.
std::string_view Standard(char c) {
  switch (c) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    default: return {};
  }
}

}  // namespace

DateTime DateTime::Now() {
  // Read once, so that the calendar fields and the fraction belong to the same instant.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  DateTime d;
  localtime_r(&t, &d.fields);
  d.nanoseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1000000000);
  d.utcOffsetSeconds = d.fields.tm_gmtoff;
  return d;
}

std::string DateTime::ToString(std::string_view format) const {
  if (format.empty()) format = "G";
  // "d" becomes the short date here, while "M" has no standard form and goes on to the loop,
  // giving "3" in March.
  if (format.size() == 1 && !Standard(format[0]).empty()) format = Standard(format[0]);
  std::string out;
  const std::tm& f = fields;
  // No increment here: quotes and backslashes move i themselves and continue, the other cases
  // advance by the run length n.
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    std::size_t n = 1;
    while (i + n < format.size() && format[i + n] == c) ++n;
    switch (c) {
      case 'd':
        if (n <= 2) out += Padded(f.tm_mday, n);
        else out += n == 3 ? std::string(kDays[f.tm_wday]).substr(0, 3) : kDays[f.tm_wday];
        break;
      case 'M':
        if (n <= 2) out += Padded(f.tm_mon + 1, n);
        else out += n == 3 ? std::string(kMonths[f.tm_mon]).substr(0, 3) : kMonths[f.tm_mon];
        break;
      case 'y': {
        const long year = f.tm_year + 1900L;
        // For 2005, "y" gives "5", "yy" gives "05" and "yyy" or longer gives "2005".
        out += n <= 2 ? Padded(year % 100, n) : Padded(year, n);
        break;
      }
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      case 'h': out += Padded(f.tm_hour % 12 == 0 ? 12 : f.tm_hour % 12, n > 2 ? 2 : n); break;
      case 'H': out += Padded(f.tm_hour, n > 2 ? 2 : n); break;
      case 'm': out += Padded(f.tm_min, n > 2 ? 2 : n); break;
      case 's': out += Padded(f.tm_sec, n > 2 ? 2 : n); break;
      case 'f':
      case 'F': {
        const std::size_t digits = n > 7 ? 7 : n;
        // Counts 100 ns units as seven digits, then cuts without rounding: 45000000 ns is
        // "0450000", so "ff" gives "04".
        std::string frac = Padded(nanoseconds / 100, 7).substr(0, digits);
        if (c == 'F') {
          while (!frac.empty() && frac.back() == '0') frac.pop_back();
          // With nothing left of the fraction, the point already written goes too: "ss.FFF" at 7 s
          // and 0 ns gives "07".
          if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += frac;
        break;
      }
      case 't': out += n == 1 ? std::string(1, f.tm_hour < 12 ? 'A' : 'P') : (f.tm_hour < 12 ? "AM" : "PM"); break;
      case 'z': {
        // An offset of -12600 s is -210 minutes: "z" gives "-3", "zz" "-03" and "zzz" "-03:30".
        const long minutes = utcOffsetSeconds / 60;
        const long abs = minutes < 0 ? -minutes : minutes;
        out += minutes < 0 ? '-' : '+';
        out += Padded(abs / 60, n == 1 ? 1 : 2);
        if (n >= 3) out += ":" + Padded(abs % 60, 2);
        break;
      }
      case '\'':
      case '"': {
        std::size_t j = i + 1;
        while (j < format.size() && format[j] != c) out += format[j++];
        // Steps past the closing quote; an unclosed literal runs to the end of the format.
        i = j < format.size() ? j + 1 : j;
        continue;
      }
      case '\\':
        // A backslash at the very end adds nothing, and i then passes the size, which ends the
        // loop.
        if (i + 1 < format.size()) out += format[i + 1];
        i += 2;
        continue;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::string Environment::UserPicturesFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && *xdg != '\0') return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/Pictures";
  return {};
}

}  // namespace engine::rt
