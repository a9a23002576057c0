#pragma once
// The tween engine (its component and bridge) and the tween actions.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// Registers this layer's types into the kit module; called after the action library.
void RegisterTweenTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
