#pragma once
// Scenes: which are loaded, which is active, scene loading and its notifications.
//
// LoadScene only records the request; the player carries it out at the start of its
// next frame (ProcessPendingLoads). A single-mode load destroys the objects of every
// loaded scene except the "DontDestroyOnLoad" one (OnDisable, OnDestroy), unloads those
// scenes (sceneUnloaded), makes the new scene active (activeSceneChanged; the previous
// scene it names is already unloaded, so invalid, as in the engine), lets the scene
// loader fill it (its objects wake), sends OnLevelWasLoaded to every live
// behaviour, then sceneLoaded. An additive load only adds the scene.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/MulticastDelegate.h"
#include "engine/scene/Scene.h"

namespace engine {

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

struct SceneLoadRequest {
  std::string name;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
};

class SceneManager {
 public:
  // Fills `scene` (already created and, for single mode, active) with its objects.
  // Returns false when the scene cannot be loaded; the error is logged and the scene
  // stays empty.
  using Loader = std::function<bool(const SceneLoadRequest& request, Scene scene)>;

  static Scene GetActiveScene();
  // False (nothing changes) for a scene that is not loaded.
  static bool SetActiveScene(Scene scene);
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(std::string_view name);
  static Scene GetSceneByBuildIndex(int buildIndex);
  // A new empty loaded scene (not active). A name already loaded gives an invalid scene
  // and an error.
  static Scene CreateScene(std::string_view name);
  // Renames the initial scene and sets its build index (a runner that loads the first
  // scene itself).
  static void SetSceneInfo(Scene scene, std::string_view name, int buildIndex, std::string_view path = {});

  // The build list: names by build index. Empty: any name may be requested and gets
  // build index -1; otherwise names outside the list are refused with an error.
  static void SetBuildScenes(std::vector<std::string> names);
  static const std::vector<std::string>& buildScenes();

  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static const std::vector<SceneLoadRequest>& pendingLoads();
  // Carries out the recorded requests in order.
  static void ProcessPendingLoads();
  // Without a loader every scene loads empty.
  static void SetLoader(Loader loader);

  static MulticastDelegate<Scene, LoadSceneMode>& sceneLoaded();
  static MulticastDelegate<Scene>& sceneUnloaded();
  static MulticastDelegate<Scene, Scene>& activeSceneChanged();

  // The scene that DontDestroyOnLoad moves objects to (made on first use).
  static Scene DontDestroyOnLoadScene();

  // One loaded, active, empty scene named "Untitled" (build index -1); no subscribers,
  // loader, build list or requests.
  static void Reset();
};

}  // namespace engine
