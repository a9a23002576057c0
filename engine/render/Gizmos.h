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

// A recorded gizmo shape: spheres by radius, cubes by size, lines and rays by their end.
struct GizmoShape {
  enum class Kind { Sphere, WireSphere, Cube, WireCube, Line };
  Kind kind = Kind::Sphere;
  Vector3 center;  // a line's start
  Vector3 size;    // a cube's size; a line's end
  float radius = 0.0f;
  Color color;
};

class Gizmos {
 public:
  static Color color();
  static void setColor(const Color& value);

  // An icon image (by file name) at a world position.
  static void DrawIcon(const Vector3& center, std::string_view name, bool allowScaling = true);

  static void DrawSphere(const Vector3& center, float radius);
  static void DrawWireSphere(const Vector3& center, float radius);
  static void DrawCube(const Vector3& center, const Vector3& size);
  static void DrawWireCube(const Vector3& center, const Vector3& size);
  static void DrawLine(const Vector3& from, const Vector3& to);
  static void DrawRay(const Vector3& from, const Vector3& direction);

  // ---- the recording ----
  static const std::vector<GizmoIcon>& drawnIcons();
  static const std::vector<GizmoShape>& drawnShapes();
  static void ClearDrawn();
  // Colour back to white, recording emptied (every engine reset does this).
  static void Reset();
};

}  // namespace engine
