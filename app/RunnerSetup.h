#pragma once
// The runner's start-up: the program's type modules (engine, kit with the host
// component and the example actions), the kit's loaders and the GUI event loop.

namespace ludomat::app {

// Resets the engine, installs the modules and the kit's hooks; call once before
// anything else (it removes the engine's log sinks).
void SetUpRunner();

}  // namespace ludomat::app
