#pragma once
// The runner's engine log on stdout: every entry as "[Kind] text", and an error, assert
// or exception raised while a machine runs an action's hook with its place in front,
// "<object>/<machine>: <state>: action <n> <Type>: text". The same placed line in the
// same visit of its state prints once; when the state is left (seen at the end of the
// frame) or the run ends, "... (repeated N times)" follows for the lines it held back.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/player/Debug.h"

namespace engine::rt {
class Object;
}

namespace ludomat {
class FsmState;
}

namespace ludomat::app {

class PlacedLogSink final : public engine::ILogSink {
 public:
  explicit PlacedLogSink(std::FILE* out) : out_(out) {}
  void Write(const engine::LogEntry& entry) override;
  // Ends the repeats whose state visit is over; every repeat with `all` (the run ends).
  void EndRepeats(bool all);

 private:
  struct Repeat {
    std::weak_ptr<engine::rt::Object> state;
    std::uint32_t visit = 0;
    int count = 0;
  };
  bool VisitGoesOn(const Repeat& repeat) const;
  void PrintRepeat(const std::string& line, const Repeat& repeat);

  std::FILE* out_;
  std::map<std::string, Repeat> repeats_;
};

// The place of an entry written now: "<object>/<machine>: <state>: action <n> <Type>", the
// executing machine's or that of the machine hosted by the entry's context; empty when no
// machine's state is running. `state` is that state.
std::string PlaceOfEntry(const engine::LogEntry& entry, FsmState*& state);

}  // namespace ludomat::app
