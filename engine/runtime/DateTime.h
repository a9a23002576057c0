#pragma once
// The class library's local date and time with its format texts (invariant culture):
// custom specifiers d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss,
// f to fffffff, F to FFFFFFF, t tt, z zz zzz, quoted literals ('...' and "..."), \c, and
// ':' '/' as themselves; a one-letter text is a standard format (d D t T g G f F s u).
// Anything else is copied.

#include <ctime>
#include <string>
#include <string_view>

namespace engine::rt {

struct DateTime {
  std::tm fields{};   // local calendar time
  int nanoseconds = 0;
  long utcOffsetSeconds = 0;

  static DateTime Now();
  std::string ToString(std::string_view format) const;
};

// The operating system's special folders.
struct Environment {
  // The user's pictures folder: XDG_PICTURES_DIR, else $HOME/Pictures; empty without a
  // home folder.
  static std::string UserPicturesFolder();
};

}  // namespace engine::rt
