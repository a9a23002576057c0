#pragma once
// Whether a physics query reports trigger colliders: as Physics::queriesHitTriggers
// says, never, or always. The engine's values.

namespace engine {

enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace engine
