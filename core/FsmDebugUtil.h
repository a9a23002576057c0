#pragma once
// Debugging aids: debug texts to the engine log naming a machine or an engine object, and
// an assertion that raises an error. The runtime itself calls neither.

#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace ludomat {

class Fsm;

class FsmDebugUtil {
 public:
  // The text, then the machine's game object and name when it has a game object; the
  // frame number first when asked.
  static void Log(const Fsm& fsm, std::string_view text, bool frameCount = false);
  // The object's name, then the text.
  static void Log(const engine::Ref<engine::Object>& object, std::string_view text);
  static void Log(std::string_view text, bool frameCount = false);
};

class DebugAssert {
 public:
  // Raises an error when the condition is false.
  static void Assert(bool condition);
};

}  // namespace ludomat
