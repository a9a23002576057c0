/*
 * Works on the shared GuiState: it numbers controls, ties pending names and focus requests to
 * those numbers, and converts between screen and group coordinates. Going to the screen adds the
 * group offset and then applies the matrix; coming back undoes these in reverse order, so matrix
 * and inverseMatrix must stay a matching pair. The pivot helpers change the matrix through
 * GUI::setMatrix.
 */
#include "engine/gui/GUIUtility.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIState.h"
#include "engine/math/Quaternion.h"

namespace engine {

using gui_detail::State;

int GUIUtility::GetControlID(FocusType focus) { return GetControlID(0, focus); }
int GUIUtility::GetControlID(FocusType focus, const Rect&) { return GetControlID(0, focus); }
int GUIUtility::GetControlID(int hint, FocusType focus, const Rect&) { return GetControlID(hint, focus); }

// The hint plays no part, so an id depends on call order alone.
int GUIUtility::GetControlID(int, FocusType focus) {
  auto& s = State();
  const int id = s.nextControlId++;
  // A pending name goes to the next control that asks for an id and is then cleared, so it cannot
  // leak to a later one.
  if (!s.nextControlName.empty()) {
    s.controlNames[id] = s.nextControlName;
    // A focus request waits until a keyboard control with that name asks for an id; other focus
    // types leave it pending.
    if (focus == FocusType::Keyboard && s.pendingFocusName == s.nextControlName) {
      s.keyboardControl = id;
      s.pendingFocusName.clear();
    }
    s.nextControlName.clear();
  }
  return id;
}

int GUIUtility::hotControl() { return State().hotControl; }
void GUIUtility::setHotControl(int value) { State().hotControl = value; }
int GUIUtility::keyboardControl() { return State().keyboardControl; }
void GUIUtility::setKeyboardControl(int value) { State().keyboardControl = value; }

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screenPoint) {
  const auto& s = State();
  // With an offset of (10, 20) and a scale of 2, group point (5, 5) is screen (30, 50); here the
  // inverse gives (15, 25) and the offset brings back (5, 5).
  const Vector3 p = s.inverseMatrix.MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  const Vector2 off = gui_detail::CurrentClip().offset;
  return {p.x - off.x, p.y - off.y};
}

Vector2 GUIUtility::GUIToScreenPoint(Vector2 guiPoint) {
  const Vector2 off = gui_detail::CurrentClip().offset;
  const Vector3 p = State().matrix.MultiplyPoint3x4(Vector3(guiPoint.x + off.x, guiPoint.y + off.y, 0.0f));
  return {p.x, p.y};
}

Rect GUIUtility::GUIToScreenRect(const Rect& guiRect) { return gui_detail::ToScreen(gui_detail::ToAbsolute(guiRect)); }

Rect GUIUtility::ScreenToGUIRect(const Rect& screenRect) {
  const Vector2 a = ScreenToGUIPoint(screenRect.min());
  const Vector2 b = ScreenToGUIPoint(screenRect.max());
  // A mirroring matrix can swap the corners, so they are sorted again to keep width and height
  // from going negative.
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

namespace {

// The old matrix is rightmost, so points pass through it first and are then transformed about the
// pivot. Starting from identity, a scale of 2 about x = 100 takes 150 to 50, 100 and finally 200.
void AroundPivot(const Matrix4x4& op, Vector2 pivotPoint) {
  const Matrix4x4 kept = GUI::matrix();
  const Vector2 off = gui_detail::CurrentClip().offset;
  const Vector3 pivot(pivotPoint.x + off.x, pivotPoint.y + off.y, 0.0f);
  GUI::setMatrix(Matrix4x4::Translate(pivot) * op * Matrix4x4::Translate(-pivot) * kept);
}

}  // namespace

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivotPoint) {
  AroundPivot(Matrix4x4::Rotate(Quaternion::Euler(0.0f, 0.0f, angle)), pivotPoint);
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint) {
  // A z scale of 1 leaves depth alone; 0 would make the matrix impossible to invert.
  AroundPivot(Matrix4x4::Scale(Vector3(scale.x, scale.y, 1.0f)), pivotPoint);
}

void GUIUtility::ExitGUI() { throw ExitGUIException(); }

// The text lives in the GUI state, not in the operating system's clipboard.
std::string GUIUtility::systemCopyBuffer() { return State().copyBuffer; }
void GUIUtility::setSystemCopyBuffer(std::string value) { State().copyBuffer = std::move(value); }

}  // namespace engine
