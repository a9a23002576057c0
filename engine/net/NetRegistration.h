#pragma once
// The registration of the legacy networking's value types with the type service; the
// value classes let it reach their private fields (stored data, as the engine's).

namespace engine::rt {
class TypeRegistry;
void RegisterEngineNetTypes(TypeRegistry& reg);
}  // namespace engine::rt
