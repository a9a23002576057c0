#include "engine/player/Engine.h"

namespace engine {

void Engine::Reset() {}

}  // namespace engine
