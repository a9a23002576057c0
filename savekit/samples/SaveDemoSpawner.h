#pragma once
// SaveDemoSpawner: two GUI buttons (OnGUI) spawn copies of a prefab at random places and
// delete them all with their file; when the application quits (OnApplicationQuit) the
// copies' transforms are saved, and when the spawner wakes (Awake) they are loaded again
// into new copies, so the scene comes back as it was before the first frame runs.

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"

namespace ludomat::savekit::samples {

class SaveDemoSpawner final : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Object> CloneInstance() const override { return std::make_shared<SaveDemoSpawner>(*this); }
  SaveDemoSpawner();
  void Awake() override { StartUp(); }
  void OnApplicationQuit() override { SaveAll(); }
  void OnGUI() override;

  void StartUp();
  void LoadAll();
  void Spawn();
  void SaveAll();
  // The second button: the file goes, and every spawned object with it.
  void DeleteAll();

  engine::Ref<engine::GameObject> prefab;
  std::string fileName;
  std::int32_t buttonColumn = 0;
  std::vector<engine::Ref<engine::GameObject>> spawned;
};

}  // namespace ludomat::savekit::samples
