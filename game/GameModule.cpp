/*
 * Hands the registry straight to RegisterGameComponents, which adds the game's component classes.
 */
#include "game/GameModule.h"

#include "engine/runtime/TypeRegistry.h"
#include "game/GameComponents.h"

namespace ludomat::game {

void RegisterGameTypes(engine::rt::TypeRegistry& reg) { RegisterGameComponents(reg); }

}  // namespace ludomat::game
