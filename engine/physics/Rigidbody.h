#pragma once
// engine::Rigidbody: the 3D rigid-body component. A stand-in with the engine's name only,
// so that actions can look it up on a game object; it has no simulation yet.

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
};

}  // namespace engine
