#pragma once
// engine::InputManager: the project's table of virtual axes and buttons, which
// Input.GetAxis / GetAxisRaw / GetButton read by name. Each entry is one way to drive a
// name; several entries may share a name (GetAxis then gives the value of largest
// magnitude, GetButton holds while any of them is pressed).
//
// A key axis (KeyOrMouseButton) moves towards its pressed direction at `sensitivity`
// units a second and falls back to 0 at `gravity` units a second; with `snap` it jumps to
// 0 first when the opposite direction is pressed. GetAxis reads values whose magnitude is
// below `deadZone` as 0; GetAxisRaw gives -1, 0 or 1. A mouse-movement axis is the
// frame's mouse movement in pixels (`axis` 0 x, 1 y, 2 the scroll wheel) times its
// sensitivity. `invert` flips the sign. Joystick axes read 0: the stand-in has no
// joysticks.
//
// The default table (DefaultAxes):
//
//   name               buttons (negative / positive, alternatives)   gravity sensitivity dead zone snap
//   Horizontal         left / right, a / d                             3       3           0.001     yes
//   Vertical           down / up, s / w                                3       3           0.001     yes
//   Fire1              left ctrl, mouse 0                              1000    1000        0.001     no
//   Fire2              left alt, mouse 1                               1000    1000        0.001     no
//   Fire3              left shift, mouse 2                             1000    1000        0.001     no
//   Jump               space                                           1000    1000        0.001     no
//   Mouse X / Mouse Y  mouse movement x / y                            0       0.1         0         no
//   Mouse ScrollWheel  scroll wheel                                    0       0.1         0         no
//   Submit             return, keypad enter                            1000    1000        0.001     no
//   Cancel             escape                                          1000    1000        0.001     no

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/player/Input.h"

namespace engine {

enum class InputAxisType : int { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

struct InputAxis {
  std::string name;
  KeyCode negativeButton = KeyCode::None;
  KeyCode positiveButton = KeyCode::None;
  KeyCode altNegativeButton = KeyCode::None;
  KeyCode altPositiveButton = KeyCode::None;
  float gravity = 0.0f;
  float deadZone = 0.0f;
  float sensitivity = 1.0f;
  bool snap = false;
  bool invert = false;
  InputAxisType type = InputAxisType::KeyOrMouseButton;
  int axis = 0;
};

class InputManager {
 public:
  static std::span<const InputAxis> axes();
  // Replaces the table; every axis starts at 0. Input::Reset restores the defaults.
  static void setAxes(std::vector<InputAxis> axes);
  static std::vector<InputAxis> DefaultAxes();
  // The first entry of that name; none when the table has no such name.
  static const InputAxis* Find(std::string_view name);
};

}  // namespace engine
