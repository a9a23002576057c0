#pragma once
// The GUI layer's shared state (GUI, GUIUtility, GUILayout, the event loop).
// Layer-internal.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUISkin.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine::gui_detail {

struct Clip {
  // Offset of the group's origin and the visible rectangle, both before the GUI matrix.
  Vector2 offset;
  Rect visible;
  // Scroll views: the rectangle of the view (before the matrix) for the wheel.
  bool scrollView = false;
};

struct WindowFrame {
  int id = 0;
  Rect rect;
  bool dragged = false;
};

struct GuiState {
  Ref<GUISkin> skin;
  std::shared_ptr<GUISkin> builtinSkin;
  Color color = Color::white();
  Color backgroundColor = Color::white();
  Color contentColor = Color::white();
  Matrix4x4 matrix = Matrix4x4::identity();
  Matrix4x4 inverseMatrix = Matrix4x4::identity();
  int depth = 0;
  bool enabled = true;
  bool changed = false;
  std::string tooltip;
  std::string nextControlName;
  std::string pendingFocusName;
  std::map<int, std::string> controlNames;  // this event's named controls
  std::map<int, std::string> lastControlNames;
  std::string focusedName;
  std::vector<Clip> clips;
  std::vector<WindowFrame> windows;
  int nextControlId = 1;
  int hotControl = 0;
  int keyboardControl = 0;
  std::string copyBuffer;
};

GuiState& State();
const GUISkin& Skin();
// Screen size in GUI pixels.
Rect ScreenRect();
// The current group's offset and visible area.
const Clip& CurrentClip();
// A rectangle of the current group in absolute (pre-matrix) GUI coordinates.
Rect ToAbsolute(const Rect& r);
// The matrix applied to an absolute rectangle (bounding box).
Rect ToScreen(const Rect& absolute);

}  // namespace engine::gui_detail
