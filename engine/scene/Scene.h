#pragma once
// engine::Scene: a value naming one scene known to the SceneManager (its handle).
// The default value names no scene (IsValid false). A scene that was unloaded is no longer
// valid or loaded but keeps its name, path and build index.

#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class GameObject;

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  int handle() const noexcept { return handle_; }
  bool IsValid() const;
  std::string name() const;
  std::string path() const;
  // -1 for a scene that is not in the build list.
  int buildIndex() const;
  bool isLoaded() const;
  // Whether the scene has unsaved changes; a playing scene never has.
  bool isDirty() const { return false; }
  int rootCount() const;
  // The scene's root objects in creation order.
  std::vector<Ref<GameObject>> GetRootGameObjects() const;

  bool operator==(const Scene& other) const noexcept { return handle_ == other.handle_; }

 private:
  int handle_ = 0;
};

}  // namespace engine
