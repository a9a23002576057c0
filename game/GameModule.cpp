#include "game/GameModule.h"

#include "engine/runtime/TypeRegistry.h"

namespace ludomat::game {

void RegisterGameTypes(engine::rt::TypeRegistry& reg) { (void)reg; }

}  // namespace ludomat::game
