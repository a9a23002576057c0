#pragma once
// What a GUI repaint drew: one item per drawing call (a style's background and content,
// or a texture), in call order. The rasteriser turns it into pixels; tests read it.

#include <string>
#include <vector>

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

// The engine's values.
enum class ScaleMode : int { StretchToFill = 0, ScaleAndCrop = 1, ScaleToFit = 2 };

enum class GUIDrawKind : int {
  Style = 0,    // a style's background (by its state) and the content inside its padding
  Texture = 1,  // GUI.DrawTexture
};

struct GUIDrawItem {
  GUIDrawKind kind = GUIDrawKind::Style;
  // The rectangle as the caller gave it, in the coordinates of its GUI group.
  Rect rect;
  // The rectangle in screen GUI pixels (groups applied, then the GUI matrix; the
  // bounding box when the matrix rotates).
  Rect screenRect;
  // The visible part of the screen (group clipping, screen pixels).
  Rect clipRect;
  GUIContent content;
  // Style items: the style and the state drawn.
  GUIStyle style;
  GUIStyleStateKind state = GUIStyleStateKind::Normal;
  // The background texture and text colour of that state.
  Ref<Texture2D> background;
  Color textColor = Color::black();
  // Texture items: the texture and how it fills the rectangle.
  Ref<Texture> image;
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  bool alphaBlend = true;
  float imageAspect = 0.0f;
  // Texture coordinates (x, y, width, height; 0..1, origin bottom-left) of the drawn part.
  Rect texCoords{0.0f, 0.0f, 1.0f, 1.0f};
  // GUI.color, and GUI.color times GUI.backgroundColor / GUI.contentColor (alpha halved
  // for disabled controls).
  Color color = Color::white();
  Color backgroundColor = Color::white();
  Color contentColor = Color::white();
  Matrix4x4 matrix = Matrix4x4::identity();
  int depth = 0;
  bool enabled = true;
  int controlId = 0;
};

class GUIDrawList {
 public:
  // The items of the last finished repaint.
  static const std::vector<GUIDrawItem>& LastFrame();
  // The items of the repaint running now (empty outside a repaint).
  static const std::vector<GUIDrawItem>& Current();
  // Number of repaints finished since the reset.
  static int repaintCount();

  // Repaint bookkeeping (the GUI event loop).
  static void BeginRepaint();
  static void Add(GUIDrawItem item);
  static void EndRepaint();
  static void Reset();
};

}  // namespace engine
