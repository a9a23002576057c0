#pragma once
// Whole-engine operations: resetting every static service so that each test or run
// starts from a clean engine.

#include <functional>

namespace engine {

class Engine {
 public:
  // Destroys every engine object at once (no OnDisable or OnDestroy messages; handles
  // to them report them missing), drops all coroutines, player hooks and behaviour
  // lists, and resets time, screen, application, resources, tags, scenes and their
  // notifications and the debug log sinks to their start values. Then runs the reset
  // hooks.
  static void Reset();

  // Code that resets the static state of a layer built on the engine; it runs at the end
  // of every Reset, in the order added, and stays installed until removed. Returns an id
  // for RemoveResetHook.
  static int AddResetHook(std::function<void()> hook);
  static bool RemoveResetHook(int id);
};

}  // namespace engine
