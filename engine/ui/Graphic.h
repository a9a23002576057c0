#pragma once
// The UI components: a Canvas in screen space, drawn over the main camera's view and
// under the immediate-mode GUI, and its graphics (Graphic and the two kinds that draw:
// Image and Text). A graphic draws while it is enabled on an object active in the
// hierarchy with an enabled Canvas on itself or an ancestor. Its `rect` is its place on
// the screen in GUI pixels (origin at the top-left, y down), as scene files give it:
//   {"$type": "UnityEngine.UI.Image", "rect": [8, 8, 64, 32], "color": [1, 1, 1, 1],
//    "sprite": {"$asset": "button"}}
//   {"$type": "UnityEngine.UI.Text", "rect": [8, 48, 120, 20], "text": "Score", "fontSize": 14}
// Canvases draw in ascending sortingOrder (then creation order), the graphics of one
// canvas in creation order. An image stretches its sprite's rectangle over its rect,
// tinted by its colour (a plain rectangle of its colour without a sprite); a text draws
// in its colour with the GUI font, aligned by `alignment`, wrapped to the rect's width.

#include <string>
#include <vector>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"

namespace engine::rt {
class TypeRegistry;
void RegisterEngineUiTypes(TypeRegistry& reg);
}  // namespace engine::rt

namespace engine {

// The engine's values; only the overlay is drawn.
enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas() = default;
  Canvas(const Canvas& other) = default;
  RenderMode renderMode() const noexcept { return renderMode_; }
  void setRenderMode(RenderMode value) noexcept { renderMode_ = value; }
  int sortingOrder() const noexcept { return sortingOrder_; }
  void setSortingOrder(int value) noexcept { sortingOrder_ = value; }
  // The camera a canvas in camera space draws through (kept only: the overlay is drawn).
  Ref<Camera> worldCamera() const { return worldCamera_; }
  void setWorldCamera(Ref<Camera> value) { worldCamera_ = std::move(value); }

 private:
  friend void rt::RegisterEngineUiTypes(rt::TypeRegistry& reg);
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<Camera> worldCamera_;
};

class Graphic : public Behaviour {
 public:
  Graphic();
  Graphic(const Graphic& other);
  ~Graphic() override;

  Color color() const noexcept { return color_; }
  void setColor(const Color& value) noexcept { color_ = value; }
  Rect rect() const noexcept { return rect_; }
  void setRect(const Rect& value) noexcept { rect_ = value; }
  // The enabled canvas on the object or its nearest ancestor that has one (unset when none).
  Ref<Canvas> canvas() const;

  // ---- engine internals ----
  // Every graphic that exists, in creation order.
  static const std::vector<Graphic*>& All() noexcept { return Registry(); }

 private:
  friend void rt::RegisterEngineUiTypes(rt::TypeRegistry& reg);
  static std::vector<Graphic*>& Registry() noexcept;
  Color color_ = Color::white();
  Rect rect_{0.0f, 0.0f, 100.0f, 100.0f};
};

class Image final : public Graphic {
 public:
  Ref<Sprite> sprite() const { return sprite_; }
  void setSprite(Ref<Sprite> value) { sprite_ = std::move(value); }

 private:
  friend void rt::RegisterEngineUiTypes(rt::TypeRegistry& reg);
  Ref<Sprite> sprite_;
};

class Text final : public Graphic {
 public:
  const std::string& text() const noexcept { return text_; }
  void setText(std::string value) { text_ = std::move(value); }
  int fontSize() const noexcept { return fontSize_; }
  void setFontSize(int value) noexcept { fontSize_ = value < 1 ? 1 : value; }
  TextAnchor alignment() const noexcept { return alignment_; }
  void setAlignment(TextAnchor value) noexcept { alignment_ = value; }

 private:
  friend void rt::RegisterEngineUiTypes(rt::TypeRegistry& reg);
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
