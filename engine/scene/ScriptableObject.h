#pragma once
// engine::ScriptableObject: an engine object that lives outside any scene (data
// assets). It gets Awake and OnEnable when created, OnDisable and OnDestroy when
// destroyed; scene loads never destroy it.

#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

class ScriptableObject : public Object {
 public:
  template <class T>
  static Ref<T> CreateInstance() {
    static_assert(std::is_base_of_v<ScriptableObject, T>, "CreateInstance needs a ScriptableObject class");
    auto object = std::make_shared<T>();
    object->SetCloner(Object::template ClonerFor<T>());
    Adopt(object);
    return Ref<T>(std::move(object));
  }
  // Registers an instance made elsewhere (the type service) and wakes it. Unset when it
  // is already registered.
  static Ref<ScriptableObject> CreateInstance(std::shared_ptr<ScriptableObject> instance);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  ScriptableObject() = default;
  ScriptableObject(const ScriptableObject& other) : Object(other) {}

  void EngineCreated() override;
  void DestroyObject() override;

 private:
  static bool Adopt(const std::shared_ptr<ScriptableObject>& object);
  bool enabled_ = false;
};

}  // namespace engine
