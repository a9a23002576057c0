#pragma once
// SaveDemoPrefabManager: the prefabs a randomized scene is made from, its fixed scene
// objects and the live instances made from the prefabs. The manager that wakes (Awake)
// last is the current one; the static members work on it and on the process-wide list
// of live instances.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat::savekit::samples {

class SaveDemoPrefabManager final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoPrefabManager>(*this); }
  void Awake() override;

  // The last prefab of that name, or none.
  static engine::Ref<engine::GameObject> FindPrefab(std::string_view name);
  // A new live instance of the named prefab, which must exist and carry a UniqueIdTag
  // (else rt::Exception).
  static engine::Ref<engine::GameObject> Instantiate(std::string_view name, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation);
  static engine::Ref<engine::GameObject> Instantiate(std::string_view name);
  // Takes the object out of the live instances (rt::Exception when it is not one), then
  // destroys the objects of its children the same way, then the object.
  static void Destroy(const engine::Ref<engine::GameObject>& object);

  static std::vector<engine::Ref<engine::GameObject>>& Instances();
  static const std::vector<engine::Ref<engine::GameObject>>& SceneObjects();
  static const std::vector<engine::Ref<engine::GameObject>>& Prefabs();
  static engine::Ref<SaveDemoPrefabManager> Current();

  std::vector<engine::Ref<engine::GameObject>> sceneObjects;
  std::vector<engine::Ref<engine::GameObject>> prefabs;
};

// The item of a list at an index the caller picked: outside the list is the runtime's
// IndexOutOfRangeException, as the samples' C# lists throw.
const engine::Ref<engine::GameObject>& ItemAt(const std::vector<engine::Ref<engine::GameObject>>& items,
                                              std::int32_t index);

}  // namespace ludomat::savekit::samples
