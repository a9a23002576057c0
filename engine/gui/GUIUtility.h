#pragma once
// engine::GUIUtility: control ids, the hot (mouse-captured) and keyboard controls and
// coordinate conversion between the screen and the current GUI group.
//
// Control ids count up from 1 in call order inside each GUI event, so that a control
// has the same id in the Layout, input and Repaint events of a frame as long as the
// calls before it stay the same.

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Exceptions.h"

namespace engine {

enum class FocusType : int { Native = 0, Keyboard = 1, Passive = 2 };

// Thrown by GUIUtility::ExitGUI to leave the GUI code of the current event.
class ExitGUIException : public rt::Exception {
 public:
  ExitGUIException() : rt::Exception("ExitGUI") {}
  const char* typeName() const noexcept override { return "ExitGUIException"; }
};

class GUIUtility {
 public:
  static int GetControlID(FocusType focus);
  static int GetControlID(FocusType focus, const Rect& position);
  static int GetControlID(int hint, FocusType focus);
  static int GetControlID(int hint, FocusType focus, const Rect& position);

  static int hotControl();
  static void setHotControl(int value);
  static int keyboardControl();
  static void setKeyboardControl(int value);

  // Screen GUI pixels (top-left origin) to the current group's coordinates and back.
  static Vector2 ScreenToGUIPoint(Vector2 screenPoint);
  static Vector2 GUIToScreenPoint(Vector2 guiPoint);
  static Rect GUIToScreenRect(const Rect& guiRect);
  static Rect ScreenToGUIRect(const Rect& screenRect);

  // Multiply GUI.matrix by a rotation (degrees, around z) or a scale about a point of
  // the current group: the new matrix is pivot * op * -pivot * the old matrix.
  static void RotateAroundPivot(float angle, Vector2 pivotPoint);
  static void ScaleAroundPivot(Vector2 scale, Vector2 pivotPoint);

  [[noreturn]] static void ExitGUI();

  static std::string systemCopyBuffer();
  static void setSystemCopyBuffer(std::string value);
};

}  // namespace engine
