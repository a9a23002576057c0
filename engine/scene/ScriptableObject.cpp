/*
 * Runs the life cycle of objects that belong to no scene: registration, Awake and OnEnable, later
 * OnDisable and OnDestroy.
 */
#include "engine/scene/ScriptableObject.h"

#include "engine/player/Player.h"
#include "engine/scene/ObjectRegistry.h"

namespace engine {

bool ScriptableObject::Adopt(const std::shared_ptr<ScriptableObject>& object) {
  if (!object || object->isDestroyed() || object->isRegistered()) return false;
  ObjectRegistry::Add(object);
  object->EngineCreated();
  return true;
}

Ref<ScriptableObject> ScriptableObject::CreateInstance(std::shared_ptr<ScriptableObject> instance) {
  if (!Adopt(instance)) return {};
  return Ref<ScriptableObject>(std::move(instance));
}

void ScriptableObject::EngineCreated() {
  Player::Call(this, [this] { Awake(); });
  // Awake may destroy the object, which must then not be enabled.
  if (isDestroyed() || isDestroying()) return;
  enabled_ = true;
  Player::Call(this, [this] { OnEnable(); });
}

void ScriptableObject::DestroyObject() {
  // Keeps the object alive if a callback drops the last outside reference.
  auto keep = shared_from_this();
  setDestroying();
  if (enabled_) {
    // Cleared before the call, so OnDisable runs once per OnEnable.
    enabled_ = false;
    Player::Call(this, [this] { OnDisable(); });
  }
  Player::Call(this, [this] { OnDestroy(); });
  MarkDestroyed();
}

}  // namespace engine
