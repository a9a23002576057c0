/*
 * Tracks every living renderer and manages the materials each one draws with. Constructors and the
 * destructor keep the registry that culling and drawing walk. materials_ and own_ run in parallel:
 * the shared setters mark elements as shared, and reading material() or materials() swaps a shared
 * element for a private copy through OwnElement. bounds() turns the virtual localBounds() into a
 * world box for culling.
 */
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

// own_ starts all false, so the copy does not treat the original's private materials as its own.
// The copy must register itself, as the default constructor does not run.
Renderer::Renderer(const Renderer& other)
    : Component(other), enabled_(other.enabled_), materials_(other.materials_), own_(other.materials_.size(), false) {
  Registry().push_back(this);
}

// Without this, the registry would keep a dangling pointer; remove and erase preserve creation
// order.
Renderer::~Renderer() {
  auto& renderers = Registry();
  renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

void Renderer::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshState();
}

Ref<Material> Renderer::sharedMaterial() const { return materials_.empty() ? Ref<Material>() : materials_.front(); }

void Renderer::setSharedMaterial(Ref<Material> value) {
  if (materials_.empty()) {
    materials_.push_back(std::move(value));
    own_.assign(1, false);
    return;
  }
  materials_.front() = std::move(value);
  own_.resize(materials_.size(), false);
  own_.front() = false;
}

void Renderer::setSharedMaterials(std::vector<Ref<Material>> value) {
  materials_ = std::move(value);
  own_.assign(materials_.size(), false);
}

Ref<Material> Renderer::OwnElement(std::size_t i) {
  own_.resize(materials_.size(), false);
  // A missing material is returned as it is and stays unowned, so one assigned later can still be
  // copied.
  if (own_[i] || !materials_[i].exists()) return materials_[i];
  Ref<Material> copy = Material::CreateCopy(*materials_[i]);
  copy->setName(materials_[i]->name() + " (Instance)");
  materials_[i] = copy;
  own_[i] = true;
  return copy;
}

Ref<Material> Renderer::material() { return materials_.empty() ? Ref<Material>() : OwnElement(0); }

void Renderer::setMaterial(Ref<Material> value) {
  setSharedMaterial(std::move(value));
  // setSharedMaterial has just ensured at least one element, so front() is valid even if the list
  // was empty.
  own_.front() = true;
}

std::vector<Ref<Material>> Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) OwnElement(i);
  return materials_;
}

void Renderer::setMaterials(std::vector<Ref<Material>> value) {
  materials_ = std::move(value);
  own_.assign(materials_.size(), true);
}

Bounds SpriteRenderer::localBounds() const {
  if (!sprite_.exists() || !sprite_->texture().exists()) return Bounds(Vector3(), Vector3(1.0f, 1.0f, 0.0f));
  const Vector2 size = sprite_->worldSize();
  const Vector2 pivot = sprite_->pivot();
  // The centre is offset from the pivot: pivot (0, 0) and size 2 by 1 give centre (1, 0.5).
  return Bounds(Vector3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

Bounds Renderer::bounds() const {
  const Bounds local = localBounds();
  const GameObject* object = owner();
  if (object == nullptr || object->transformPtr() == nullptr) return local;
  const Matrix4x4 toWorld = object->transformPtr()->localToWorldMatrix();
  const Vector3 lo = local.min(), hi = local.max();
  // Starts at a real corner with zero size; a default box would wrongly pull in the world origin.
  Bounds world(toWorld.MultiplyPoint3x4(lo), Vector3());
  for (int corner = 1; corner < 8; ++corner) {
    // Each bit picks one axis: corner 5 (binary 101) is hi.x, lo.y, hi.z. All eight are needed
    // because rotation can make any of them extreme.
    const Vector3 point((corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y,
                        (corner & 4) != 0 ? hi.z : lo.z);
    world.Encapsulate(toWorld.MultiplyPoint3x4(point));
  }
  return world;
}

}  // namespace engine
