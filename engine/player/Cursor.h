#pragma once
// engine::Cursor: the mouse cursor's lock state, visibility and custom image. Headless:
// the values are only kept (and read by the GUI and the runner).

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"

namespace engine {

class Texture2D;

enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };
enum class CursorMode : int { Auto = 0, ForceSoftware = 1 };

class Cursor {
 public:
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode value);
  static bool visible();
  static void setVisible(bool value);
  static void SetCursor(const Ref<Texture2D>& texture, Vector2 hotspot, CursorMode mode);
  static Ref<Texture2D> texture();
  static Vector2 hotspot();

  // Unlocked and visible, no custom image.
  static void Reset();
};

}  // namespace engine
