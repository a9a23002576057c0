#pragma once
// --send N:OBJECT[/MACHINE]:EVENT: at the start of runner frame N the runner sends EVENT
// by name to the machine MACHINE on the object named OBJECT (every machine of the object
// without a machine name) through its host component, as outside code does.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace ludomat::app {

struct OutsideSend {
  int frame = 0;
  std::string object;
  std::string machine;  // empty: every machine of the object
  std::string event;

  // The object name runs to the first '/' or ':', the event is everything after the
  // second ':'. None with `error` saying what is wrong.
  static std::optional<OutsideSend> Parse(std::string_view text, std::string& error);
  // Sends to every enabled host that matches, printing "[Send] frame N: O/M: EVENT" for
  // each; false when none matched.
  bool Send(std::FILE* out) const;
};

}  // namespace ludomat::app
