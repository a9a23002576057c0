#pragma once
// engine::Renderer: the component that draws its game object. The stand-in draws nothing;
// it has a shape in its object's local space (localBounds), whose box in the world
// (bounds) the cameras cull once per frame (RendererVisibility): a renderer is visible
// while an enabled camera that renders its object's layer has the box in its view volume.
// The base class's shape is a point at the object's position.
//
// Materials: `sharedMaterials` are the materials the renderer draws with, usually assets
// that many renderers share (a scene file's "sharedMaterials" key). `material` and
// `materials` are the renderer's own: the first read of `material` replaces the first
// shared material by a copy named "<name> (Instance)" that only this renderer uses (and
// `materials` does so for each element); later reads return the same copies. Assigning
// `material` or `materials` makes the given materials the renderer's own, assigning
// `sharedMaterial(s)` makes them shared again. A copy of the renderer shares the
// original's materials and makes its own copies on its first read.

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineRenderTypes(TypeRegistry& reg);
}  // namespace engine::rt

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

  // The first shared material (none without materials); setting it replaces element 0,
  // or adds it to an empty list.
  Ref<Material> sharedMaterial() const;
  void setSharedMaterial(Ref<Material> value);
  const std::vector<Ref<Material>>& sharedMaterials() const noexcept { return materials_; }
  void setSharedMaterials(std::vector<Ref<Material>> value);
  // The renderer's own first material (none without materials or when it is missing).
  Ref<Material> material();
  void setMaterial(Ref<Material> value);
  // The renderer's own materials (a copy of the list).
  std::vector<Ref<Material>> materials();
  void setMaterials(std::vector<Ref<Material>> value);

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
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  static std::vector<Renderer*>& Registry() noexcept;

  // Makes element i the renderer's own copy unless it is already.
  Ref<Material> OwnElement(std::size_t i);

  bool enabled_ = true;
  std::vector<Ref<Material>> materials_;
  // Per element of materials_: whether it is the renderer's own (not to be copied again).
  std::vector<bool> own_;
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

// A renderer that draws a sprite in its object's XY plane, tinted by its colour, unlit.
// Its shape is the sprite's rectangle around the pivot (the unit square centred on the
// object without a sprite).
class SpriteRenderer final : public Renderer {
 public:
  Ref<Sprite> sprite() const { return sprite_; }
  void setSprite(Ref<Sprite> value) { sprite_ = std::move(value); }
  Color color() const noexcept { return color_; }
  void setColor(const Color& value) noexcept { color_ = value; }
  bool flipX() const noexcept { return flipX_; }
  void setFlipX(bool value) noexcept { flipX_ = value; }
  bool flipY() const noexcept { return flipY_; }
  void setFlipY(bool value) noexcept { flipY_ = value; }

  Bounds localBounds() const override;

 private:
  friend void rt::RegisterEngineRenderTypes(rt::TypeRegistry& reg);
  Ref<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
