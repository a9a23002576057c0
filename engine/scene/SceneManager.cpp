#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct SceneInfo {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool loaded = true;
};

struct SceneState {
  std::vector<SceneInfo> scenes;
  int nextHandle = 1;
  int active = 0;
  int dontDestroyOnLoad = 0;
  std::vector<std::string> build;
  std::vector<SceneLoadRequest> pending;
  SceneManager::Loader loader;
  MulticastDelegate<Scene, LoadSceneMode> sceneLoaded;
  MulticastDelegate<Scene> sceneUnloaded;
  MulticastDelegate<Scene, Scene> activeSceneChanged;
};

// One loaded, active, empty scene.
SceneState Fresh() {
  SceneState s;
  SceneInfo untitled;
  untitled.handle = s.nextHandle++;
  untitled.name = "Untitled";
  s.scenes.push_back(untitled);
  s.active = untitled.handle;
  return s;
}

SceneState& S() {
  static SceneState state = Fresh();
  return state;
}

SceneInfo* Info(int handle) {
  for (auto& s : S().scenes)
    if (s.handle == handle) return &s;
  return nullptr;
}

int AddScene(std::string name, int buildIndex, std::string path = {}) {
  SceneInfo info;
  info.handle = S().nextHandle++;
  info.name = std::move(name);
  info.path = std::move(path);
  info.buildIndex = buildIndex;
  S().scenes.push_back(info);
  return info.handle;
}

// Each handler runs contained: an exception is logged and the next handler still runs.
auto Contained() {
  return [](auto&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException(std::current_exception());
    }
  };
}

int BuildIndexOf(std::string_view name) {
  const auto& build = S().build;
  for (std::size_t i = 0; i < build.size(); ++i)
    if (build[i] == name) return static_cast<int>(i);
  return -1;
}

void Load(const SceneLoadRequest& request) {
  SceneState& s = S();
  int handle = 0;
  if (request.mode == LoadSceneMode::Single) {
    std::vector<Ref<GameObject>> roots;
    for (const auto& info : s.scenes) {
      if (!info.loaded || info.handle == s.dontDestroyOnLoad) continue;
      for (auto& root : Scene(info.handle).GetRootGameObjects()) roots.push_back(root);
    }
    for (auto& root : roots) Object::DestroyImmediate(root);
    std::vector<int> unloaded;
    for (auto& info : s.scenes) {
      if (!info.loaded || info.handle == s.dontDestroyOnLoad) continue;
      info.loaded = false;
      unloaded.push_back(info.handle);
    }
    for (int h : unloaded) s.sceneUnloaded.InvokeEach(Contained(), Scene(h));
    s.scenes.erase(std::remove_if(s.scenes.begin(), s.scenes.end(), [](const SceneInfo& i) { return !i.loaded; }),
                   s.scenes.end());
    handle = AddScene(request.name, request.buildIndex);
    const Scene previous(s.active);
    s.active = handle;
    Time::MarkLevelLoaded();
    s.activeSceneChanged.InvokeEach(Contained(), previous, Scene(handle));
  } else {
    handle = AddScene(request.name, request.buildIndex);
  }
  bool ok = true;
  if (s.loader) {
    try {
      ok = s.loader(request, Scene(handle));
    } catch (const std::exception& e) {
      Debug::LogException(e);
      ok = false;
    }
  }
  if (!ok) Debug::LogError("Scene '" + request.name + "' couldn't be loaded.");
  Player::SendLevelWasLoaded(request.buildIndex);
  s.sceneLoaded.InvokeEach(Contained(), Scene(handle), request.mode);
}

}  // namespace

// ---- Scene ----

bool Scene::IsValid() const { return Info(handle_) != nullptr; }
std::string Scene::name() const {
  const SceneInfo* i = Info(handle_);
  return i ? i->name : std::string();
}
std::string Scene::path() const {
  const SceneInfo* i = Info(handle_);
  return i ? i->path : std::string();
}
int Scene::buildIndex() const {
  const SceneInfo* i = Info(handle_);
  return i ? i->buildIndex : -1;
}
bool Scene::isLoaded() const {
  const SceneInfo* i = Info(handle_);
  return i && i->loaded;
}
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
  std::vector<Ref<GameObject>> roots;
  if (handle_ == 0) return roots;
  ObjectRegistry::ForEach([&](Object& o) {
    auto* go = dynamic_cast<GameObject*>(&o);
    if (go && !go->isDestroyed() && !go->isAsset() && go->scene().handle() == handle_ && go->transformPtr() &&
        !go->transformPtr()->parentPtr())
      roots.push_back(RefTo(go));
    return true;
  });
  return roots;
}

// ---- SceneManager ----

Scene SceneManager::GetActiveScene() { return Scene(S().active); }

bool SceneManager::SetActiveScene(Scene scene) {
  SceneInfo* info = Info(scene.handle());
  if (!info || !info->loaded || scene.handle() == S().dontDestroyOnLoad) return false;
  if (scene.handle() == S().active) return true;
  const Scene previous(S().active);
  S().active = scene.handle();
  S().activeSceneChanged.InvokeEach(Contained(), previous, scene);
  return true;
}

int SceneManager::sceneCount() {
  int n = 0;
  for (const auto& s : S().scenes) n += s.loaded && s.handle != S().dontDestroyOnLoad ? 1 : 0;
  return n;
}

Scene SceneManager::GetSceneAt(int index) {
  int n = 0;
  for (const auto& s : S().scenes) {
    if (!s.loaded || s.handle == S().dontDestroyOnLoad) continue;
    if (n++ == index) return Scene(s.handle);
  }
  return Scene();
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (const auto& s : S().scenes)
    if (s.loaded && s.name == name && s.handle != S().dontDestroyOnLoad) return Scene(s.handle);
  return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (const auto& s : S().scenes)
    if (s.loaded && s.buildIndex == buildIndex && buildIndex >= 0) return Scene(s.handle);
  return Scene();
}

Scene SceneManager::CreateScene(std::string_view name) {
  if (GetSceneByName(name).IsValid()) {
    Debug::LogError("A scene named '" + std::string(name) + "' is already loaded.");
    return Scene();
  }
  return Scene(AddScene(std::string(name), BuildIndexOf(name)));
}

void SceneManager::SetSceneInfo(Scene scene, std::string_view name, int buildIndex, std::string_view path) {
  if (SceneInfo* info = Info(scene.handle())) {
    info->name = std::string(name);
    info->buildIndex = buildIndex;
    info->path = std::string(path);
  }
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) { S().build = std::move(names); }
const std::vector<std::string>& SceneManager::buildScenes() { return S().build; }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = BuildIndexOf(name);
  if (!S().build.empty() && index < 0) {
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                    "has not been loaded.");
    return;
  }
  S().pending.push_back({std::string(name), index, mode});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const auto& build = S().build;
  if (!build.empty() && (buildIndex < 0 || buildIndex >= static_cast<int>(build.size()))) {
    Debug::LogError("Cannot load scene: Invalid scene name (empty string) and invalid build index " +
                    std::to_string(buildIndex));
    return;
  }
  std::string name = build.empty() ? std::string() : build[static_cast<std::size_t>(buildIndex)];
  S().pending.push_back({std::move(name), buildIndex, mode});
}

const std::vector<SceneLoadRequest>& SceneManager::pendingLoads() { return S().pending; }

void SceneManager::ProcessPendingLoads() {
  auto& pending = S().pending;
  while (!pending.empty()) {
    SceneLoadRequest request = std::move(pending.front());
    pending.erase(pending.begin());
    Load(request);
  }
}

void SceneManager::SetLoader(Loader loader) { S().loader = std::move(loader); }

MulticastDelegate<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return S().sceneLoaded; }
MulticastDelegate<Scene>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }
MulticastDelegate<Scene, Scene>& SceneManager::activeSceneChanged() { return S().activeSceneChanged; }

Scene SceneManager::DontDestroyOnLoadScene() {
  if (S().dontDestroyOnLoad == 0) S().dontDestroyOnLoad = AddScene("DontDestroyOnLoad", -1);
  return Scene(S().dontDestroyOnLoad);
}

void SceneManager::Reset() { S() = Fresh(); }

// ---- Object::DontDestroyOnLoad ----

void Object::DontDestroyOnLoad(const Ref<Object>& target) {
  if (!target.exists()) return;
  GameObject* go = dynamic_cast<GameObject*>(target.ptr());
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(target.ptr())) go = c->owner();
  }
  if (!go) return;  // other objects are not part of any scene: loads never destroy them
  if (go->transformPtr() && go->transformPtr()->parentPtr()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.",
                      RefTo(go));
    return;
  }
  go->SetSceneRecursive(SceneManager::DontDestroyOnLoadScene().handle());
}

}  // namespace engine
