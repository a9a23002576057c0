/*
 * Builds the default axis table with three local factories, for key pairs, buttons and mouse
 * movement; each fills only the fields its kind needs, and the rest keep the InputAxis defaults,
 * such as KeyCode::None for a button's negative keys.
 */
#include "engine/player/InputManager.h"

namespace engine {

std::vector<InputAxis> InputManager::DefaultAxes() {
  auto keys = [](const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    InputAxis a;
    a.name = name;
    a.negativeButton = neg;
    a.positiveButton = pos;
    a.altNegativeButton = altNeg;
    a.altPositiveButton = altPos;
    // At 3 units a second a held key needs a third of a second to go from 0 to 1.
    a.gravity = 3.0f;
    a.sensitivity = 3.0f;
    a.deadZone = 0.001f;
    a.snap = true;
    return a;
  };
  auto button = [](const char* name, KeyCode pos, KeyCode altPos) {
    InputAxis a;
    a.name = name;
    a.positiveButton = pos;
    a.altPositiveButton = altPos;
    // At 60 frames a second one step may be 1000 / 60, about 16.7, so the range from 0 to 1 is
    // crossed within a frame.
    a.gravity = 1000.0f;
    a.sensitivity = 1000.0f;
    a.deadZone = 0.001f;
    return a;
  };
  auto mouse = [](const char* name, int axis) {
    InputAxis a;
    a.name = name;
    a.sensitivity = 0.1f;
    a.type = InputAxisType::MouseMovement;
    a.axis = axis;
    return a;
  };
  return {
      keys("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D),
      keys("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W),
      button("Fire1", KeyCode::LeftControl, KeyCode::Mouse0),
      button("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1),
      button("Fire3", KeyCode::LeftShift, KeyCode::Mouse2),
      button("Jump", KeyCode::Space, KeyCode::None),
      mouse("Mouse X", 0),
      mouse("Mouse Y", 1),
      mouse("Mouse ScrollWheel", 2),
      button("Submit", KeyCode::Return, KeyCode::KeypadEnter),
      button("Cancel", KeyCode::Escape, KeyCode::None),
  };
}

}  // namespace engine
