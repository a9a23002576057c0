#pragma once
// The four colour holders a colour tween or follow reaches, tested in this order: a
// GUITexture (its colour), a GUIText (its material's colour), a Renderer (its material's
// colour) and a Light (its colour). The holder is looked up again on every use.

#include <optional>

#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace ludomat::tween {

// The main colour of the first holder; none when the object has none of the four.
std::optional<engine::Color> KinetraReadMainColor(engine::GameObject& object);
// Writes the main colour of the first holder; false when there is none.
bool KinetraWriteMainColor(engine::GameObject& object, const engine::Color& color);

}  // namespace ludomat::tween
