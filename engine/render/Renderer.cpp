#include "engine/render/Renderer.h"

namespace engine {

void Renderer::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshState();
}

}  // namespace engine
