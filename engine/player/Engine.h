#pragma once
// Whole-engine operations: resetting every static service so that each test or run
// starts from a clean engine.

namespace engine {

class Engine {
 public:
  // Destroys every engine object at once and resets time, input, screen, application,
  // resources, scene notifications and the debug log sinks to their start values.
  static void Reset();
};

}  // namespace engine
