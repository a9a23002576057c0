#pragma once
// CachedComponentAction<T>: the base of the actions that work on one engine component of
// a target game object. It remembers the last target and that target's component of type
// T, so an action that runs every frame on the same object looks the component up once;
// a target without the component is reported as a warning in the machine log, at every
// lookup (the cache stays empty, so the next call looks up and warns again).
//
// Derived actions resolve their owner reference, call UpdateCache with the object and,
// when it returns true, work on the component through the typed accessor of its type.
// Whether they then finish does not depend on the result.
//
// Missing objects follow the engine's equality: an empty handle and a destroyed object
// both count as missing, so a component destroyed since it was cached is looked up again.

#include <string>

#include "actions/ActionTexts.h"
#include "core/FsmStateAction.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIElement.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClassName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

template <class T>
class CachedComponentAction : public FsmStateAction {
 public:
  using ComponentType = T;

 protected:
  // The object whose component is cached, and that component (empty when none was found).
  engine::Ref<engine::GameObject> cachedGameObject;
  engine::Ref<T> cachedComponent;

  // Makes sure the cache holds the target's component of type T; true when there is one.
  // A missing target returns false and leaves the cache as it is.
  bool UpdateCache(const engine::Ref<engine::GameObject>& target) {
    if (!target.exists()) return false;
    if (!cachedComponent.exists() || !(cachedGameObject == target)) {
      cachedComponent = FetchComponent(*target);
      cachedGameObject = target;
      if (!cachedComponent.exists()) {
        LogWarning(std::string(texts::kMissingComponentLead) + engine::ClassNameOf(typeid(T)) +
                   std::string(texts::kMissingComponentOn) + target->name());
      }
    }
    return cachedComponent.exists();
  }

  // The lookup itself (the engine's GetComponent); tests count lookups through it.
  virtual engine::Ref<T> FetchComponent(const engine::GameObject& target) { return target.GetComponent<T>(); }

  // The cached component as the named engine type; empty when it is missing or of
  // another type.
  engine::Ref<engine::Rigidbody> GetRigidbody() const { return As<engine::Rigidbody>(); }
  engine::Ref<engine::Rigidbody2D> GetRigidbody2D() const { return As<engine::Rigidbody2D>(); }
  engine::Ref<engine::Renderer> GetRenderer() const { return As<engine::Renderer>(); }
  engine::Ref<engine::Animation> GetAnimation() const { return As<engine::Animation>(); }
  engine::Ref<engine::AudioSource> GetAudioSource() const { return As<engine::AudioSource>(); }
  engine::Ref<engine::Camera> GetCamera() const { return As<engine::Camera>(); }
  engine::Ref<engine::GUIText> GetGuiText() const { return As<engine::GUIText>(); }
  engine::Ref<engine::GUITexture> GetGuiTexture() const { return As<engine::GUITexture>(); }
  engine::Ref<engine::Light> GetLight() const { return As<engine::Light>(); }

 private:
  template <class U>
  engine::Ref<U> As() const {
    return cachedComponent.exists() ? cachedComponent.template as<U>() : engine::Ref<U>();
  }
};

// Registers the base over each engine component type that actions use, as abstract
// classes under their generic names ("CachedComponentAction`1[UnityEngine.Light]").
void RegisterCachedComponentActionTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
