#pragma once
// The save kit: its components, the save-data actions and the start-up initializer.

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::savekit {

// Registers this layer's types into the kit module; called after the action library.
void RegisterSaveKitTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::savekit
