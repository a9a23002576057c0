#pragma once
// engine::Renderer: the component that draws its game object. The stand-in draws nothing
// itself; it keeps the enabled flag and whether a camera saw it in the last rendered
// frame, which the engine's culling would report.

#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other) : Component(other), enabled_(other.enabled_) {}

  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool value);
  // Seen by a camera, while enabled on an object active in the hierarchy.
  bool isVisible() const noexcept { return seen_ && isLive(); }

  // ---- engine internals ----
  // Nothing in the stand-in culls against cameras yet: tests and scene tools say here
  // whether a camera sees the renderer. A copy starts unseen.
  void SetSeenByCamera(bool value) noexcept { seen_ = value; }

 protected:
  bool EnabledFlag() const override { return enabled_; }

 private:
  bool enabled_ = true;
  bool seen_ = false;
};

}  // namespace engine
