#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/math/Matrix4x4.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

std::vector<Renderer*>& Renderer::Registry() noexcept {
  static std::vector<Renderer*> renderers;
  return renderers;
}

Renderer::Renderer() { Registry().push_back(this); }

Renderer::Renderer(const Renderer& other) : Component(other), enabled_(other.enabled_) { Registry().push_back(this); }

Renderer::~Renderer() {
  auto& renderers = Registry();
  renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

void Renderer::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshState();
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const GameObject* object = owner();
  if (object == nullptr || object->transformPtr() == nullptr) return local;
  const Matrix4x4 toWorld = object->transformPtr()->localToWorldMatrix();
  const Vector3 lo = local.min(), hi = local.max();
  Bounds world(toWorld.MultiplyPoint3x4(lo), Vector3());
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point((corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z);
    world.Encapsulate(toWorld.MultiplyPoint3x4(point));
  }
  return world;
}

}  // namespace engine
