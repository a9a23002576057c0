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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/MulticastDelegate.h"
#include "engine/scene/Scene.h"

namespace engine {

class AsyncOperation;
class GameObject;

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

struct SceneLoadRequest {
  std::string name;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  // The build list's path of the scene (empty for a scene outside the list).
  std::string path;
};

// One entry of the build list: the scene's name and its path (the file the loader reads,
// as the build list gives it).
struct BuildScene {
  std::string name;
  std::string path;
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
  // The build list with paths. A scene may then be named by its name, by its path or by
  // its path without the file extension (everything from the first '.' of the file name).
  static void SetBuildList(std::vector<BuildScene> scenes);
  static const std::vector<BuildScene>& buildList();
  static int sceneCountInBuildSettings();
  // The build index a name or path stands for; -1 when the list has none.
  static int BuildIndexOf(std::string_view nameOrPath);
  // Whether a load by that name or build index would be accepted: in the build list (an
  // empty list accepts any name and no index).
  static bool CanLoad(std::string_view nameOrPath);
  static bool CanLoad(int buildIndex);
  // The loaded scene with that path (as the build list gives it); the empty scene if none.
  static Scene GetSceneByPath(std::string_view path);

  // False (an error in the log, nothing recorded) for a scene the build list does not hold.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static const std::vector<SceneLoadRequest>& pendingLoads();

  // Asynchronous loads: the operation advances at the start of each later frame by one
  // step of 0.3 (kAsyncLoadSteps steps, one per frame) and holds at exactly 0.9; at the
  // start of the frame in which it reached 0.9, or of any later frame, it is carried
  // out if allowSceneActivation is true, and is then done (progress 1). Requests are
  // carried out in the order they were made: one held at 0.9 keeps the later ones
  // (synchronous loads and unloads too) waiting behind it. A refused request gives no
  // operation (an error in the log).
  static constexpr int kAsyncLoadSteps = 3;
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  // Unloads: accepted for a loaded scene that is not the DontDestroyOnLoad scene and not
  // the last loaded one; carried out at the start of the next frame, in request order
  // with the loads (its objects destroyed at once, OnDisable and OnDestroy, then
  // sceneUnloaded; an active scene passes that role to the first remaining scene,
  // activeSceneChanged). False, or no operation, when refused (nothing changes). The
  // asynchronous form is done, with progress 1, once the unload was carried out.
  static bool UnloadScene(Scene scene);
  static bool UnloadScene(std::string_view nameOrPath);
  static bool UnloadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view nameOrPath);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

  // Moves every root object of `source` into `destination` and unloads `source`
  // (sceneUnloaded; when it was active, `destination` becomes active). At once; both
  // scenes must be loaded, different and not the DontDestroyOnLoad scene. False with an
  // error in the log, and nothing changed, when refused.
  static bool MergeScenes(Scene source, Scene destination);
  // Moves a root object (with its children) into a loaded scene, at once. False with an
  // error in the log for a missing object, a child object or a scene not loaded.
  static bool MoveGameObjectToScene(const Ref<GameObject>& gameObject, Scene scene);

  // Carries out the recorded requests in order (see LoadSceneAsync for the waiting ones).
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
