/*
 * Keeps a component's awake and live state in step with its game object, and takes it apart on
 * destruction. Name, tag and transform come from the owner through a raw pointer that is null
 * while unattached, so their accessors test it first. RefreshState sends the wake, enable and
 * disable hooks, and destruction goes through it too.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Static, because tag returns a reference that must outlive the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

Ref<GameObject> Component::gameObject() const { return RefTo(owner_); }

Ref<Transform> Component::transform() const { return owner_ ? RefTo(owner_->transformPtr()) : Ref<Transform>(); }

const std::string& Component::name() const { return owner_ ? owner_->name() : storedName(); }

void Component::setName(std::string name) {
  if (owner_)
    owner_->setName(std::move(name));
  else
    Object::setName(std::move(name));
}

const std::string& Component::tag() const { return owner_ ? owner_->tag() : EmptyText(); }

void Component::setTag(std::string_view tag) {
  if (owner_) owner_->setTag(tag);
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

void Component::RefreshState() {
  if (isDestroyed() || !owner_) return;
  // Both tests are lambdas so that they are evaluated anew after each hook, which may have
  // destroyed or deactivated the component.
  auto gone = [this] { return !owner_ || isDestroying() || owner_->isDestroying(); };
  auto active = [&] { return !gone() && owner_->activeInHierarchy(); };
  if (!awoken_ && active()) {
    // Set before the hook, so a nested RefreshState does not wake it twice; live_ below follows
    // the same rule.
    awoken_ = true;
    EngineAwake();
    if (isDestroyed() || !owner_) return;
  }
  const bool shouldLive = awoken_ && active() && EnabledFlag();
  if (shouldLive != live_) {
    live_ = shouldLive;
    if (shouldLive)
      EngineEnable();
    else
      EngineDisable();
  }
  if (!isDestroyed() && !active()) EngineDeactivated();
}

void Component::DestroyObject() {
  // The owner's list may hold the last shared pointer, and erasing it would free this object
  // halfway through.
  auto keep = shared_from_this();
  // Makes the component count as inactive, which is what leads RefreshState to disable it.
  setDestroying();
  RefreshState();  // OnDisable when live; coroutines stop
  if (awoken_) EngineDestroy();
  if (owner_) {
    auto& list = owner_->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == this) {
        list.erase(it);
        break;
      }
    }
    owner_ = nullptr;
  }
  live_ = false;
  MarkDestroyed();
}

void Component::ReleaseForReset() {
  owner_ = nullptr;
  live_ = false;
}

bool Component::IsFindable() const {
  return !isAsset() && owner_ != nullptr && !owner_->isAsset() && owner_->activeInHierarchy();
}

}  // namespace engine
