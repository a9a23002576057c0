/*
 * Keeps one process-wide list of live graphics, in construction order, and finds a graphic's
 * canvas by climbing the transform chain until an object has an enabled one.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

std::vector<Graphic*>& Graphic::Registry() noexcept {
  static std::vector<Graphic*> graphics;
  return graphics;
}

Graphic::Graphic() { Registry().push_back(this); }

// A copy has to add itself too: a defaulted copy constructor would leave it out of the list.
Graphic::Graphic(const Graphic& other) : Behaviour(other), color_(other.color_), rect_(other.rect_) {
  Registry().push_back(this);
}

Graphic::~Graphic() {
  auto& graphics = Registry();
  graphics.erase(std::remove(graphics.begin(), graphics.end(), this), graphics.end());
}

Ref<Canvas> Graphic::canvas() const {
  const GameObject* object = owner();
  for (const Transform* t = object != nullptr ? object->transformPtr() : nullptr; t != nullptr;) {
    if (auto found = t->gameObject()->GetComponent<Canvas>(); found.exists() && found->enabled()) return found;
    const auto parent = t->parent();
    t = parent.exists() ? parent.ptr() : nullptr;
  }
  return Ref<Canvas>();
}

}  // namespace engine
