#include "engine/render/Gizmos.h"

#include <memory>

#include "engine/player/Engine.h"

namespace engine {
namespace {

struct GizmoState {
  Color color = Color::white();
  std::vector<GizmoIcon> icons;
};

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

const std::vector<GizmoIcon>& Gizmos::drawnIcons() { return G().icons; }
void Gizmos::ClearDrawn() { G().icons.clear(); }
void Gizmos::Reset() { G() = GizmoState{}; }

}  // namespace engine
