#pragma once
// The registration of the 2D physics types with the type service; the 2D components and
// value classes let it reach their private fields (stored data, as the engine's).

namespace engine::rt {
class TypeRegistry;
void RegisterEnginePhysics2DTypes(TypeRegistry& reg);
}  // namespace engine::rt
