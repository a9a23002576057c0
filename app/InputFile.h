#pragma once
// --input FILE: the runner's input script, a JSON file of frame-stamped input (keys,
// virtual buttons, key axes, the mouse and touches) that the runner queues on the
// engine's Input so that each frame sees exactly its own input. The form is described in
// docs/INPUT.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/player/Input.h"

namespace ludomat::app {

struct InputFile {
  // Ordered by frame, file order within a frame; each event's `frame` is the engine's
  // Time.frameCount of the runner frame named in the file (runner frame N is frame
  // count N - 1).
  std::vector<engine::InputEvent> events;

  // None with `error` set to "<file>:<line>: <what is wrong>" (the line of the entry at
  // fault, or of the JSON syntax error) when the text is not a valid input script.
  static std::optional<InputFile> Parse(std::string_view text, const std::string& fileName, std::string& error);
  // Reads and parses the file; an unreadable file is an error naming it.
  static std::optional<InputFile> Load(const std::string& path, std::string& error);
  // Queues every event on Input at its frame.
  void QueueAll() const;
};

}  // namespace ludomat::app
