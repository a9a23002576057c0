#pragma once
// The save kit's process-wide state (defaults, initialised flag, folder cache, handler
// registry, tag-index cache) belongs to one run: an engine reset puts it back to the
// start. Every holder of such state calls EnsureKitResetHook when it is first used.

namespace ludomat::savekit {

void EnsureKitResetHook();
// Everything back to the state of a new run.
void ResetKitState();

}  // namespace ludomat::savekit
