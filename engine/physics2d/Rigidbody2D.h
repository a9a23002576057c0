#pragma once
// engine::Rigidbody2D: the 2D rigid-body component. A stand-in with the engine's name
// only, so that actions can look it up on a game object; it has no simulation yet.

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other) = default;
};

}  // namespace engine
