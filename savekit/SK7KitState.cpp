/*
 * Ties the kit's process-wide state to the engine's reset by one hook that clears each holder.
 */
#include "savekit/SK7KitState.h"

#include "engine/player/Engine.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Settings.h"
#include "savekit/SK7Stream.h"
#include "savekit/SK7Type.h"
#include "savekit/autosave/SK7SceneAutoSave.h"

namespace ludomat::savekit {

void EnsureKitResetHook() {
  // The static's initialiser runs once, so later calls add no second hook.
  static const bool installed = [] {
    engine::Engine::AddResetHook(&ResetKitState);
    return true;
  }();
  (void)installed;
}

void ResetKitState() {
  SK7Platform::Reset();
  SK7Api::ResetInitialized();
  SK7TypeRegistry::Reset();
  SK7TagIndexCache::Clear();
  SK7SceneAutoSave::ResetInstance();
}

}  // namespace ludomat::savekit
