/*
 * Records gizmo draws in one lazily created state instead of rendering them. The state holds a
 * current colour and two lists, one for icons and one for shapes. Each draw call appends an entry
 * stamped with the colour current at that moment, so a later setColor does not touch what is
 * already recorded. Callers read the lists back by reference until ClearDrawn or Reset empties
 * them.
 */
#include "engine/render/Gizmos.h"

#include <memory>

#include "engine/player/Engine.h"

namespace engine {
namespace {

struct GizmoState {
  Color color = Color::white();
  std::vector<GizmoIcon> icons;
  std::vector<GizmoShape> shapes;
};

// The initialiser runs once, on first use, so a single reset hook is registered however often the
// engine resets.
GizmoState& G() {
  static std::unique_ptr<GizmoState> state = [] {
    Engine::AddResetHook([] { Gizmos::Reset(); });
    return std::make_unique<GizmoState>();
  }();
  return *state;
}

}  // namespace

Color Gizmos::color() { return G().color; }
void Gizmos::setColor(const Color& value) { G().color = value; }

void Gizmos::DrawIcon(const Vector3& center, std::string_view name, bool allowScaling) {
  G().icons.push_back({center, std::string(name), allowScaling, G().color});
}

namespace {
void Record(GizmoShape::Kind kind, const Vector3& center, const Vector3& size, float radius) {
  G().shapes.push_back({kind, center, size, radius, G().color});
}
}  // namespace

void Gizmos::DrawSphere(const Vector3& center, float radius) { Record(GizmoShape::Kind::Sphere, center, {}, radius); }
void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
  Record(GizmoShape::Kind::WireSphere, center, {}, radius);
}
void Gizmos::DrawCube(const Vector3& center, const Vector3& size) { Record(GizmoShape::Kind::Cube, center, size, 0.0f); }
void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
  Record(GizmoShape::Kind::WireCube, center, size, 0.0f);
}
void Gizmos::DrawLine(const Vector3& from, const Vector3& to) { Record(GizmoShape::Kind::Line, from, to, 0.0f); }
// From (1, 0, 0) with direction (0, 2, 0) the recorded end is (1, 2, 0).
void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) { DrawLine(from, from + direction); }

const std::vector<GizmoIcon>& Gizmos::drawnIcons() { return G().icons; }
const std::vector<GizmoShape>& Gizmos::drawnShapes() { return G().shapes; }
// The current colour survives this call, unlike in Reset.
void Gizmos::ClearDrawn() {
  G().icons.clear();
  G().shapes.clear();
}
void Gizmos::Reset() { G() = GizmoState{}; }

}  // namespace engine
