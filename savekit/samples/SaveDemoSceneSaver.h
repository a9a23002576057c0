#pragma once
// SaveDemoSceneSaver: saves the prefab manager's scene objects and live instances, each
// with its UniqueIdTag's id and prefab name, its own active flag, its transform and its
// parent's id, when the application pauses or quits; loads them when it wakes (Awake),
// finding scene objects by id and making instances from their prefabs. The scene's
// UniqueIdTags and prefab manager must come before it in the scene file, so that they are
// awake when it loads.

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat::savekit::samples {

class SaveDemoSceneSaver final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoSceneSaver>(*this); }
  SaveDemoSceneSaver();
  void Awake() override { LoadAll(); }
  void OnApplicationPause(bool paused) override {
    if (paused) SaveAll();
  }
  void OnApplicationQuit() override { SaveAll(); }

  void SaveAll();
  void LoadAll();

  // One loaded object and the saved id of its parent (-1 for none).
  struct Loaded {
    engine::Ref<engine::GameObject> object;
    std::int32_t parentId = -1;
  };
  static void SaveObject(const engine::Ref<engine::GameObject>& object, std::size_t index, const std::string& file);
  static Loaded LoadObject(std::size_t index, const std::string& file);

  std::string sceneFile;
  std::string instanceFile;
};

}  // namespace ludomat::savekit::samples
