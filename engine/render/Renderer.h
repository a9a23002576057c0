#pragma once
// engine::Renderer: the component that draws its game object. The stand-in draws nothing;
// it has a shape in its object's local space (localBounds), whose box in the world
// (bounds) the cameras cull once per frame (RendererVisibility): a renderer is visible
// while an enabled camera that renders its object's layer has the box in its view volume.
// The base class's shape is a point at the object's position.

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);
  ~Renderer() override;

  bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool value);
  // Seen by a camera in the last culling pass, while enabled on an object active in the
  // hierarchy.
  bool isVisible() const noexcept { return seen_ && isLive(); }

  // The shape in the object's local space.
  virtual Bounds localBounds() const { return Bounds(); }
  // The world-space box around the shape as the object's transform places it.
  Bounds bounds() const;

  // ---- engine internals ----
  // The culling pass records here whether a camera sees the renderer; tests may set it
  // between frames. A copy starts unseen.
  void SetSeenByCamera(bool value) noexcept { seen_ = value; }
  // Every renderer that exists, in creation order.
  static const std::vector<Renderer*>& All() noexcept { return Registry(); }

 protected:
  bool EnabledFlag() const override { return enabled_; }

 private:
  friend class RendererVisibility;
  static std::vector<Renderer*>& Registry() noexcept;

  bool enabled_ = true;
  bool seen_ = false;
  // Visible as the last OnBecameVisible / OnBecameInvisible told its object.
  bool reportedVisible_ = false;
};

// A renderer whose shape is the unit cube centred on its object (the engine's default
// cube mesh).
class MeshRenderer final : public Renderer {
 public:
  Bounds localBounds() const override { return Bounds(Vector3(), Vector3(1.0f, 1.0f, 1.0f)); }
};

// A renderer whose shape is the unit square in its object's XY plane, centred on it.
class SpriteRenderer final : public Renderer {
 public:
  Bounds localBounds() const override { return Bounds(Vector3(), Vector3(1.0f, 1.0f, 0.0f)); }
};

}  // namespace engine
