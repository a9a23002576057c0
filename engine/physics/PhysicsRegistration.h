#pragma once
// The registration of the physics types with the type service; the physics value and
// message classes let it reach their private fields (stored data, as the engine's).

namespace engine::rt {
class TypeRegistry;
void RegisterEnginePhysicsTypes(TypeRegistry& reg);
}  // namespace engine::rt
