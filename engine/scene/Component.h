#pragma once
// engine::Component: something attached to a game object. The engine drives its life:
// woken when its game object first becomes active, live (enabled and on an active
// object) between OnEnable and OnDisable, destroyed with or apart from its object.
// The GetComponent family below is defined in GameObject.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  // The object this component is attached to (unset once it was removed).
  Ref<GameObject> gameObject() const;
  Ref<Transform> transform() const;
  // The game object's name.
  const std::string& name() const override;
  void setName(std::string name) override;
  const std::string& tag() const;
  void setTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const;

  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  Ref<T> GetComponentInParent() const;

  // Engine state, for the player and tests.
  bool hasAwoken() const noexcept { return awoken_; }
  // Enabled and on an object active in the hierarchy, OnEnable delivered.
  bool isLive() const noexcept { return live_; }
  // The attached game object without checks (null once removed).
  GameObject* owner() const noexcept { return owner_; }

 protected:
  Component() = default;
  // A copy is attached to nothing and has not woken.
  Component(const Component& other) : Object(other) {}

  // Engine lifecycle hooks; MonoBehaviour turns them into script messages.
  virtual void EngineAwake() {}
  virtual void EngineEnable() {}
  virtual void EngineDisable() {}
  virtual void EngineDestroy() {}
  // The game object is (now) inactive in the hierarchy, or the component is going away.
  virtual void EngineDeactivated() {}
  // Behaviours report their enabled flag; other components are always enabled.
  virtual bool EnabledFlag() const { return true; }

  // Brings the component's state in line with its object's activity and its enabled
  // flag: Awake once the object is active, then OnEnable or OnDisable as it becomes or
  // stops being live. Re-entrant: a message may change the state again.
  void RefreshState();

  void DestroyObject() override;
  void ReleaseForReset() override;
  bool IsFindable() const override;

 private:
  friend class GameObject;

  GameObject* owner_ = nullptr;
  bool awoken_ = false;
  bool live_ = false;
};

}  // namespace engine
