#pragma once
// engine::Light: the light component. A stand-in with the engine's name only, so that
// actions can look it up on a game object; it lights nothing yet.

#include "engine/scene/Behaviour.h"

namespace engine {

class Light : public Behaviour {
 public:
  Light() = default;
  Light(const Light& other) = default;
};

}  // namespace engine
