/*
 * Turns viewport positions of legacy GUI elements into pixel rectangles on the screen or a
 * camera's area, y up. HitTest asks the subclass for its rectangle, and both subclasses start from
 * ScreenArea.
 */
#include "engine/gui/GUIElement.h"

#include <algorithm>

#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/scene/Transform.h"

namespace engine {

Rect GUIElement::ScreenArea(const Ref<Camera>& camera) {
  if (camera.exists()) return camera->pixelRect();
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool GUIElement::HitTest(const Vector3& screenPosition, const Ref<Camera>& camera) const {
  const Rect r = GetScreenRect(camera);
  return screenPosition.x >= r.xMin() && screenPosition.x < r.xMax() && screenPosition.y >= r.yMin() &&
         screenPosition.y < r.yMax();
}

// The scaled rectangle is centred on the position first, then the inset shifts and grows it. On an
// 800 wide area, position 0.5 and scale 0.25 give width 200 from x 300; an inset of x 10, width 20
// makes that x 310, width 220.
Rect GUITexture::GetScreenRect(const Ref<Camera>& camera) const {
  const Rect area = ScreenArea(camera);
  const Ref<Transform> t = transform();
  const Vector3 p = t->position();
  const Vector3 s = t->lossyScale();
  const float width = s.x * area.width;
  const float height = s.y * area.height;
  return {area.x + p.x * area.width - width * 0.5f + pixelInset_.x,
          area.y + p.y * area.height - height * 0.5f + pixelInset_.y, width + pixelInset_.width,
          height + pixelInset_.height};
}

Rect GUIText::GetScreenRect(const Ref<Camera>& camera) const {
  const Rect area = ScreenArea(camera);
  const Vector3 p = transform()->position();
  const auto lines = text::LayoutLines(text_, fontSize_, fontStyle_, 0.0f);
  float width = 0.0f;
  for (const auto& line : lines) width = std::max(width, line.width);
  const float lineHeight = text::LineHeight(fontSize_) * lineSpacing_;
  // Empty text still counts as one line high.
  const float height = lineHeight * static_cast<float>(std::max<std::size_t>(lines.size(), 1));
  // The anchor point in screen pixels; the rectangle hangs from it by the anchor.
  const float ax = area.x + p.x * area.width + pixelOffset_.x;
  const float ay = area.y + p.y * area.height + pixelOffset_.y;
  const int a = static_cast<int>(anchor_);
  const float column = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float row = static_cast<float>(a / 3) * 0.5f;     // 0 upper, 0.5 middle, 1 lower
  // Y points up, so an upper anchor (row 0) puts the bottom edge a full height below the anchor
  // point.
  return {ax - width * column, ay - height * (1.0f - row), width, height};
}

}  // namespace engine

namespace engine {

Color GUIText::color() const { return material_.exists() ? material_->color() : color_; }

void GUIText::setColor(const Color& value) {
  // Kept in step with the material, so the colour survives if the material goes away.
  color_ = value;
  if (material_.exists()) material_->setColor(value);
}

Ref<Material> GUIText::material() {
  if (!material_.exists()) {
    material_ = Material::Create("Font Material");
    material_->setColor(color_);
  }
  return material_;
}

}  // namespace engine
