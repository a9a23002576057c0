#pragma once
// The game's own scene components.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::game {

// Registers this layer's types into the kit module; called after the action library.
void RegisterGameTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::game
