#pragma once
// engine::Gizmos: the editor's scene-view drawing. Headless, it only records what was
// drawn, so that tests and tools can see it; nothing is rendered. The player never sends
// the gizmo messages itself (MonoBehaviour::OnDrawGizmos is an editor message).

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct GizmoIcon {
  Vector3 center;
  std::string name;
  bool allowScaling = true;
  Color color;
};

class Gizmos {
 public:
  static Color color();
  static void setColor(const Color& value);

  // An icon image (by file name) at a world position.
  static void DrawIcon(const Vector3& center, std::string_view name, bool allowScaling = true);

  // ---- the recording ----
  static const std::vector<GizmoIcon>& drawnIcons();
  static void ClearDrawn();
  // Colour back to white, recording emptied (every engine reset does this).
  static void Reset();
};

}  // namespace engine
