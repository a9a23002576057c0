#pragma once
// The engine's legacy screen-space GUI elements: components placed by their object's
// transform in viewport coordinates (position x, y in 0..1 over the screen, y up), drawn
// over the scene. The stand-in keeps their settings and computes the screen rectangle
// they cover; the rasteriser does not draw them.

#include <memory>
#include <string>

#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;

class GUIElement : public Behaviour {
 public:
  // The covered rectangle in screen pixels (origin bottom-left, y up), over the camera's
  // pixel rectangle when one is given, else over the whole screen.
  virtual Rect GetScreenRect(const Ref<Camera>& camera = {}) const = 0;
  // Whether the screen point (pixels, y up) lies in GetScreenRect: the left and bottom
  // edges belong to the element, the right and top edges do not, and a rectangle of no or
  // negative width or height holds no point. GUITexture and GUIText share this rule.
  bool HitTest(const Vector3& screenPosition, const Ref<Camera>& camera = {}) const;

 protected:
  GUIElement() = default;
  GUIElement(const GUIElement& other) = default;
  // The screen area the element is placed in.
  static Rect ScreenArea(const Ref<Camera>& camera);
};

// A texture at the transform's position, as large as the transform's x and y scale
// (fractions of the screen), grown by the pixel inset.
class GUITexture : public GUIElement {
 public:
  GUITexture() = default;
  GUITexture(const GUITexture& other) = default;

  const Ref<Texture>& texture() const noexcept { return texture_; }
  void setTexture(Ref<Texture> value) { texture_ = std::move(value); }
  Color color() const noexcept { return color_; }
  void setColor(const Color& value) noexcept { color_ = value; }
  // Pixels added to the scaled rectangle: x and y move its corner, width and height grow it.
  Rect pixelInset() const noexcept { return pixelInset_; }
  void setPixelInset(const Rect& value) noexcept { pixelInset_ = value; }
  RectOffset border() const noexcept { return border_; }
  void setBorder(const RectOffset& value) noexcept { border_ = value; }

  Rect GetScreenRect(const Ref<Camera>& camera = {}) const override;

 private:
  Ref<Texture> texture_;
  Color color_{0.5f, 0.5f, 0.5f, 0.5f};
  Rect pixelInset_;
  RectOffset border_;
};

// A line (or lines) of text anchored at the transform's position plus the pixel offset.
class GUIText : public GUIElement {
 public:
  GUIText() = default;
  GUIText(const GUIText& other) = default;

  const std::string& text() const noexcept { return text_; }
  void setText(std::string value) { text_ = std::move(value); }
  // The text's colour; once the material was read it is the material's colour.
  Color color() const;
  void setColor(const Color& value);
  // The material the text is drawn with: made on first read (named "Font Material",
  // holding the text's colour), then the same one.
  Ref<Material> material();
  void setMaterial(Ref<Material> value) { material_ = std::move(value); }
  Vector2 pixelOffset() const noexcept { return pixelOffset_; }
  void setPixelOffset(Vector2 value) noexcept { pixelOffset_ = value; }
  // 0 uses the font's default size.
  int fontSize() const noexcept { return fontSize_; }
  void setFontSize(int value) noexcept { fontSize_ = value < 0 ? 0 : value; }
  FontStyle fontStyle() const noexcept { return fontStyle_; }
  void setFontStyle(FontStyle value) noexcept { fontStyle_ = value; }
  // Which point of the text's rectangle sits at the anchor position.
  TextAnchor anchor() const noexcept { return anchor_; }
  void setAnchor(TextAnchor value) noexcept { anchor_ = value; }
  float lineSpacing() const noexcept { return lineSpacing_; }
  void setLineSpacing(float value) noexcept { lineSpacing_ = value; }

  Rect GetScreenRect(const Ref<Camera>& camera = {}) const override;

 private:
  std::string text_;
  Color color_ = Color::white();
  Ref<Material> material_;
  Vector2 pixelOffset_;
  int fontSize_ = 0;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
};

}  // namespace engine
