/*
 * Stores the enabled flag, then has RefreshState bring the component's live state into line with
 * it.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Behaviour::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshState();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner() && owner()->activeInHierarchy(); }

}  // namespace engine
