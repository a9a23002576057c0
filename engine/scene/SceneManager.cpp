/*
 * Keeps the table of scenes and carries out requests to load and unload them. Public calls check a
 * request against the build list or the table and queue it; ProcessPendingLoads later takes
 * requests from the front and runs them through Load or UnloadNow, while creating, merging and
 * activating scenes act at once. Scenes are passed around as integer handles, looked up in one
 * shared state whenever their data is needed. An unloaded scene is first marked, then announced to
 * the handlers, and then moved to a short list of retired scenes, so its name can still be read.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Handles start at 1, so 0 stands for no scene. An entry with loaded false remains in the table
// just while the unload handlers run, until RemoveUnloaded takes it out.
struct SceneInfo {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool loaded = true;
};

// A recorded request, carried out at the start of a later frame.
struct Pending {
  enum class Kind { Load, AsyncLoad, Unload } kind = Kind::Load;
  SceneLoadRequest request;
  int unloadHandle = 0;
  std::shared_ptr<AsyncOperation> operation;  // the asynchronous forms
  int steps = 0;                              // load steps taken so far
};

// The build and buildList vectors run in parallel: an index into one names the same scene in the
// other. The dontDestroyOnLoad handle is 0 until that scene is first asked for.
struct SceneState {
  std::vector<SceneInfo> scenes;
  int nextHandle = 1;
  int active = 0;
  int dontDestroyOnLoad = 0;
  std::vector<std::string> build;
  std::vector<BuildScene> buildList;
  std::vector<Pending> queue;
  std::vector<SceneLoadRequest> pending;  // the load requests of the queue, for pendingLoads()
  // Scenes unloaded lately, newest last: a scene value keeps its name, path and build
  // index after the unload (it is no longer valid or loaded).
  std::vector<SceneInfo> retired;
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

// Built on first use, so callers do not depend on the order in which static objects are
// initialized.
SceneState& S() {
  static SceneState state = Fresh();
  return state;
}

// The pointer leads into the scenes vector: adding or removing a scene can invalidate it, so look
// it up again after code that may do either.
SceneInfo* Info(int handle) {
  for (auto& s : S().scenes)
    if (s.handle == handle) return &s;
  return nullptr;
}

// Bounds the memory spent on old scenes; once a scene drops off this list, its name and path read
// as empty and its build index as -1.
constexpr std::size_t kRetiredKept = 64;

// A loaded scene, or one unloaded lately.
const SceneInfo* Known(int handle) {
  if (const SceneInfo* info = Info(handle)) return info;
  for (const auto& s : S().retired)
    if (s.handle == handle) return &s;
  return nullptr;
}

// Removes the scenes that are no longer loaded, keeping what they were called.
void RemoveUnloaded() {
  auto& s = S();
  for (auto& info : s.scenes)
    if (!info.loaded) s.retired.push_back(info);
  // Drops the oldest entries from the front: with 70 retired scenes the first 6 go and 64 remain.
  if (s.retired.size() > kRetiredKept)
    s.retired.erase(s.retired.begin(), s.retired.end() - static_cast<std::ptrdiff_t>(kRetiredKept));
  std::erase_if(s.scenes, [](const SceneInfo& i) { return !i.loaded; });
}

// Adds the scene as loaded but does not make it active or call any handler; that is left to the
// callers. Handles count upwards and are not reused before a Reset, so an old Scene value cannot
// come to name a newer scene in the meantime.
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

// The path without its file extension: everything from the first '.' of the file name.
std::string_view WithoutExtension(std::string_view path) {
  // The search for the dot starts after the last slash, so dots in folder names do not count:
  // "v1.2/cave.scene.json" becomes "v1.2/cave".
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = path.find('.', start);
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

// A scene answers to its name, its full path and its path without extension. For the path
// "levels/cave.scene", both that text and "levels/cave" match, but "cave" matches only if it is
// the name. Empty text matches nothing.
bool NamesScene(std::string_view text, std::string_view name, std::string_view path) {
  return !text.empty() && (text == name || (!path.empty() && (text == path || text == WithoutExtension(path))));
}

// The count leaves out the DontDestroyOnLoad scene, so that scene does not make the last ordinary
// one unloadable.
bool IsUnloadable(const SceneInfo* info) {
  return info != nullptr && info->loaded && info->handle != S().dontDestroyOnLoad && SceneManager::sceneCount() > 1;
}

// Must follow each change to the queued loads, since pendingLoads hands out this copy. Unloads are
// left out, which is why QueueUnload does not call it.
void RebuildPendingView() {
  auto& view = S().pending;
  view.clear();
  for (const auto& p : S().queue)
    if (p.kind != Pending::Kind::Unload) view.push_back(p.request);
}

// Destroys the scene's objects and removes it; the active role passes to the first
// remaining scene.
void UnloadNow(int handle) {
  SceneState& s = S();
  SceneInfo* info = Info(handle);
  if (info == nullptr || !info->loaded) return;
  // The roots are gathered into a list of their own before the first is destroyed, so the registry
  // is not being walked while objects go away.
  for (auto& root : Scene(handle).GetRootGameObjects()) Object::DestroyImmediate(root);
  // Looked up again, because the earlier pointer would dangle if the table changed during the
  // destruction.
  info = Info(handle);
  if (info == nullptr) return;
  // Marked before the handlers run, so they see isLoaded false while the entry, and with it the
  // name, is still in the table.
  info->loaded = false;
  s.sceneUnloaded.InvokeEach(Contained(), Scene(handle));
  RemoveUnloaded();
  // Tested after the handlers, which may have picked another active scene. The DontDestroyOnLoad
  // scene is passed over; with no other scene left the active handle becomes 0.
  if (s.active == handle) {
    s.active = 0;
    for (const auto& i : s.scenes) {
      if (i.loaded && i.handle != s.dontDestroyOnLoad) {
        s.active = i.handle;
        break;
      }
    }
    s.activeSceneChanged.InvokeEach(Contained(), Scene(handle), Scene(s.active));
  }
}

// The request for a scene named by name or path: its name, path and build index from the
// build list. False (with the error logged) when the build list does not hold it.
bool RequestByName(std::string_view name, LoadSceneMode mode, SceneLoadRequest& out) {
  const int index = SceneManager::BuildIndexOf(name);
  // With an empty build list any name is accepted, with build index -1, and the loader decides
  // what it means.
  if (!S().build.empty() && index < 0) {
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                    "has not been loaded.");
    return false;
  }
  out = {std::string(name), index, mode, {}};
  // A scene asked for by path is passed on under the name in the build list, so "levels/cave" and
  // "cave" lead to the same request.
  if (index >= 0 && static_cast<std::size_t>(index) < S().buildList.size()) {
    out.name = S().buildList[static_cast<std::size_t>(index)].name;
    out.path = S().buildList[static_cast<std::size_t>(index)].path;
  }
  return true;
}

// With three scenes in the build list, 2 is accepted and 3 or -1 is refused. With an empty list
// any index is accepted and the request has an empty name.
bool RequestByIndex(int buildIndex, LoadSceneMode mode, SceneLoadRequest& out) {
  const auto& build = S().build;
  if (!build.empty() && (buildIndex < 0 || buildIndex >= static_cast<int>(build.size()))) {
    Debug::LogError("Cannot load scene: Invalid scene name (empty string) and invalid build index " +
                    std::to_string(buildIndex));
    return false;
  }
  out = {build.empty() ? std::string() : build[static_cast<std::size_t>(buildIndex)], buildIndex, mode, {}};
  if (buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < S().buildList.size())
    out.path = S().buildList[static_cast<std::size_t>(buildIndex)].path;
  return true;
}

// The caller and the queue entry share the operation, so progress set by ProcessPendingLoads is
// seen by the caller.
std::shared_ptr<AsyncOperation> QueueAsyncLoad(SceneLoadRequest request) {
  auto operation = std::make_shared<AsyncOperation>();
  Pending p;
  p.kind = Pending::Kind::AsyncLoad;
  p.request = std::move(request);
  p.operation = operation;
  S().queue.push_back(std::move(p));
  RebuildPendingView();
  return operation;
}

// Queues the unload of a scene; the operation when asked for one. Refused: false / none.
bool QueueUnload(const Scene& scene, std::shared_ptr<AsyncOperation>* operation) {
  SceneInfo* info = Info(scene.handle());
  if (!IsUnloadable(info)) {
    Debug::LogError(info == nullptr || !info->loaded ? std::string("Unloading the scene failed: the scene is not loaded.")
                                                      : "Unloading the last loaded scene " + info->name +
                                                            " is not supported.");
    return false;
  }
  Pending p;
  p.kind = Pending::Kind::Unload;
  p.unloadHandle = scene.handle();
  // Created after the refusal test, so a refused request leaves the caller's pointer as it was.
  if (operation != nullptr) {
    *operation = std::make_shared<AsyncOperation>();
    p.operation = *operation;
  }
  S().queue.push_back(std::move(p));
  return true;
}

Scene LoadedSceneNamed(std::string_view nameOrPath) {
  for (const auto& s : S().scenes)
    if (s.loaded && s.handle != S().dontDestroyOnLoad && NamesScene(nameOrPath, s.name, s.path)) return Scene(s.handle);
  return Scene();
}

// The order matters: a Single load removes the old scenes, adds and activates the new one and then
// fills it, so the loader already finds the new scene active. An Additive load leaves the active
// scene alone.
void Load(const SceneLoadRequest& request) {
  SceneState& s = S();
  int handle = 0;
  if (request.mode == LoadSceneMode::Single) {
    // Roots of all the scenes to be replaced are collected before any is destroyed. Objects in the
    // DontDestroyOnLoad scene are not collected and so survive.
    std::vector<Ref<GameObject>> roots;
    for (const auto& info : s.scenes) {
      if (!info.loaded || info.handle == s.dontDestroyOnLoad) continue;
      for (auto& root : Scene(info.handle).GetRootGameObjects()) roots.push_back(root);
    }
    for (auto& root : roots) Object::DestroyImmediate(root);
    // All old scenes are marked before the first handler runs, so no handler finds another of them
    // still loaded. Handles are kept instead of pointers because a handler may add scenes and move
    // the table.
    std::vector<int> unloaded;
    for (auto& info : s.scenes) {
      if (!info.loaded || info.handle == s.dontDestroyOnLoad) continue;
      info.loaded = false;
      unloaded.push_back(info.handle);
    }
    for (int h : unloaded) s.sceneUnloaded.InvokeEach(Contained(), Scene(h));
    RemoveUnloaded();
    handle = AddScene(request.name, request.buildIndex, request.path);
    // The previous scene is retired by now, but its handle still gives its name to the handlers.
    const Scene previous(s.active);
    s.active = handle;
    Time::MarkLevelLoaded();
    s.activeSceneChanged.InvokeEach(Contained(), previous, Scene(handle));
  } else {
    handle = AddScene(request.name, request.buildIndex, request.path);
  }
  bool ok = true;
  // Without a loader the scene stays empty and counts as loaded. A loader that returns false or
  // throws a standard exception leads to an error in the log; the scene stays in the table and the
  // notifications below still follow.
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
// Reads retired scenes too, unlike IsValid and isLoaded, which look in the table alone.
std::string Scene::name() const {
  const SceneInfo* i = Known(handle_);
  return i ? i->name : std::string();
}
std::string Scene::path() const {
  const SceneInfo* i = Known(handle_);
  return i ? i->path : std::string();
}
int Scene::buildIndex() const {
  const SceneInfo* i = Known(handle_);
  return i ? i->buildIndex : -1;
}
bool Scene::isLoaded() const {
  const SceneInfo* i = Info(handle_);
  return i && i->loaded;
}
int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
  std::vector<Ref<GameObject>> roots;
  // Handle 0 names no scene, so the registry need not be searched.
  if (handle_ == 0) return roots;
  ObjectRegistry::ForEach([&](Object& o) {
    auto* go = dynamic_cast<GameObject*>(&o);
    // Leaves out destroyed objects, prefabs, objects of other scenes and those with a parent. The
    // list is built anew on each call, at the cost of a walk over the registry.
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
  // Choosing the scene that is already active succeeds without calling the handlers.
  if (scene.handle() == S().active) return true;
  const Scene previous(S().active);
  // Set before the handlers run, so GetActiveScene already gives them the new scene.
  S().active = scene.handle();
  S().activeSceneChanged.InvokeEach(Contained(), previous, scene);
  return true;
}

int SceneManager::sceneCount() {
  int n = 0;
  for (const auto& s : S().scenes) n += s.loaded && s.handle != S().dontDestroyOnLoad ? 1 : 0;
  return n;
}

// Counts the same scenes as sceneCount: with "A", DontDestroyOnLoad and "B" in the table, index 1
// gives "B". An index out of range gives the scene that is not valid.
Scene SceneManager::GetSceneAt(int index) {
  int n = 0;
  for (const auto& s : S().scenes) {
    if (!s.loaded || s.handle == S().dontDestroyOnLoad) continue;
    if (n++ == index) return Scene(s.handle);
  }
  return Scene();
}

Scene SceneManager::GetSceneByName(std::string_view name) { return LoadedSceneNamed(name); }

Scene SceneManager::GetSceneByPath(std::string_view path) {
  for (const auto& s : S().scenes)
    if (s.loaded && !s.path.empty() && s.path == path) return Scene(s.handle);
  return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (const auto& s : S().scenes)
    if (s.loaded && s.buildIndex == buildIndex && buildIndex >= 0) return Scene(s.handle);
  return Scene();
}

// Takes effect at once, without the queue, the loader or the sceneLoaded handlers, and the active
// scene stays as it is.
Scene SceneManager::CreateScene(std::string_view name) {
  if (GetSceneByName(name).IsValid()) {
    Debug::LogError("A scene named '" + std::string(name) + "' is already loaded.");
    return Scene();
  }
  return Scene(AddScene(std::string(name), BuildIndexOf(name)));
}

void SceneManager::SetSceneInfo(Scene scene, std::string_view name, int buildIndex, std::string_view path) {
  // Changes scenes in the table only; a retired or unknown handle is ignored.
  if (SceneInfo* info = Info(scene.handle())) {
    info->name = std::string(name);
    info->buildIndex = buildIndex;
    info->path = std::string(path);
  }
}

void SceneManager::SetBuildScenes(std::vector<std::string> names) {
  std::vector<BuildScene> list;
  for (auto& n : names) list.push_back({n, {}});
  SetBuildList(std::move(list));
}
const std::vector<std::string>& SceneManager::buildScenes() { return S().build; }

void SceneManager::SetBuildList(std::vector<BuildScene> scenes) {
  S().build.clear();
  // Names are copied out before the list is moved from, which keeps both vectors the same length
  // and order.
  for (const auto& b : scenes) S().build.push_back(b.name);
  S().buildList = std::move(scenes);
}
const std::vector<BuildScene>& SceneManager::buildList() { return S().buildList; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

// The first match wins when several entries share a name.
int SceneManager::BuildIndexOf(std::string_view nameOrPath) {
  const auto& list = S().buildList;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (NamesScene(nameOrPath, list[i].name, list[i].path)) return static_cast<int>(i);
  return -1;
}

bool SceneManager::CanLoad(std::string_view nameOrPath) {
  // Follows RequestByName: without a build list any name that is not empty will do.
  return S().build.empty() ? !nameOrPath.empty() : BuildIndexOf(nameOrPath) >= 0;
}
bool SceneManager::CanLoad(int buildIndex) {
  return buildIndex >= 0 && buildIndex < sceneCountInBuildSettings();
}

// True means the request was accepted and queued, not that the scene is loaded: the current scene
// keeps running until ProcessPendingLoads reaches the entry. The default kind of a queue entry is
// Load.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  SceneLoadRequest request;
  if (!RequestByName(name, mode, request)) return false;
  Pending p;
  p.request = std::move(request);
  S().queue.push_back(std::move(p));
  RebuildPendingView();
  return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  SceneLoadRequest request;
  if (!RequestByIndex(buildIndex, mode, request)) return false;
  Pending p;
  p.request = std::move(request);
  S().queue.push_back(std::move(p));
  RebuildPendingView();
  return true;
}

// Null means the request was refused and the error logged.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  SceneLoadRequest request;
  if (!RequestByName(name, mode, request)) return nullptr;
  return QueueAsyncLoad(std::move(request));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  SceneLoadRequest request;
  if (!RequestByIndex(buildIndex, mode, request)) return nullptr;
  return QueueAsyncLoad(std::move(request));
}

// As with LoadScene, true means queued. The scene stays loaded until its turn comes.
bool SceneManager::UnloadScene(Scene scene) { return QueueUnload(scene, nullptr); }
bool SceneManager::UnloadScene(std::string_view nameOrPath) { return QueueUnload(LoadedSceneNamed(nameOrPath), nullptr); }
bool SceneManager::UnloadScene(int buildIndex) { return QueueUnload(GetSceneByBuildIndex(buildIndex), nullptr); }

// The operation stays null when QueueUnload refuses the scene.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  std::shared_ptr<AsyncOperation> operation;
  QueueUnload(scene, &operation);
  return operation;
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view nameOrPath) {
  return UnloadSceneAsync(LoadedSceneNamed(nameOrPath));
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
  return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

// Works at once rather than through the queue. The objects of the source move to the destination
// alive, after which the emptied source is unloaded like any other scene.
bool SceneManager::MergeScenes(Scene source, Scene destination) {
  SceneState& s = S();
  const SceneInfo* from = Info(source.handle());
  const SceneInfo* to = Info(destination.handle());
  std::string refusal;
  if (from == nullptr || !from->loaded || to == nullptr || !to->loaded)
    refusal = "MergeScenes needs two loaded scenes.";
  else if (source == destination)
    refusal = "MergeScenes cannot merge a scene into itself.";
  else if (source.handle() == s.dontDestroyOnLoad || destination.handle() == s.dontDestroyOnLoad)
    refusal = "MergeScenes cannot merge the DontDestroyOnLoad scene.";
  if (!refusal.empty()) {
    Debug::LogError(refusal);
    return false;
  }
  for (auto& root : source.GetRootGameObjects()) root->SetSceneRecursive(destination.handle());
  const int handle = source.handle();
  // Fetched by handle once more instead of through the pointer used for the checks above.
  Info(handle)->loaded = false;
  s.sceneUnloaded.InvokeEach(Contained(), source);
  RemoveUnloaded();
  // The active role goes to the destination, where the objects now are, not to the first remaining
  // scene as in UnloadNow.
  if (s.active == handle) {
    s.active = destination.handle();
    s.activeSceneChanged.InvokeEach(Contained(), source, destination);
  }
  return true;
}

bool SceneManager::MoveGameObjectToScene(const Ref<GameObject>& gameObject, Scene scene) {
  const SceneInfo* info = Info(scene.handle());
  if (!gameObject.exists()) {
    Debug::LogError("MoveGameObjectToScene needs a game object.");
    return false;
  }
  // A child belongs to its parent's hierarchy; moving it alone would leave parent and child in
  // different scenes.
  if (gameObject->transformPtr() != nullptr && gameObject->transformPtr()->parentPtr() != nullptr) {
    Debug::LogError("MoveGameObjectToScene only moves root game objects.", gameObject);
    return false;
  }
  if (info == nullptr || !info->loaded) {
    Debug::LogError("MoveGameObjectToScene needs a loaded scene.", gameObject);
    return false;
  }
  gameObject->SetSceneRecursive(scene.handle());
  return true;
}

const std::vector<SceneLoadRequest>& SceneManager::pendingLoads() { return S().pending; }

void SceneManager::ProcessPendingLoads() {
  auto& queue = S().queue;
  // All queued asynchronous loads advance one step per call, even those waiting behind another
  // request. Before the last step, one step gives 0.3 and two give 0.6.
  for (auto& p : queue) {
    if (p.kind != Pending::Kind::AsyncLoad || p.steps >= kAsyncLoadSteps) continue;
    ++p.steps;
    // Exactly 0.9 at the last step: the hold value callers compare with.
    p.operation->SetProgress(p.steps == kAsyncLoadSteps ? 0.9f : 0.3f * static_cast<float>(p.steps));
  }
  // One request at a time: each may queue more (a scene's Awake loading another), which
  // wait for the next frame.
  std::size_t count = queue.size();
  while (count > 0 && !queue.empty()) {
    Pending& front = queue.front();
    // Requests run strictly in order, so an asynchronous load that is not ready, or whose
    // activation is held back, also stops those behind it. With a plain load, an unfinished
    // asynchronous load and an unload queued, just the first runs.
    if (front.kind == Pending::Kind::AsyncLoad &&
        (front.steps < kAsyncLoadSteps || !front.operation->allowSceneActivation()))
      break;
    // Moved out and erased before it runs, since the code it calls may add to the queue and so
    // invalidate references into it.
    Pending p = std::move(front);
    queue.erase(queue.begin());
    --count;
    RebuildPendingView();
    if (p.kind == Pending::Kind::Unload)
      UnloadNow(p.unloadHandle);
    else
      Load(p.request);
    // Marked as done after the work, so the sceneLoaded and sceneUnloaded handlers run before the
    // operation completes.
    if (p.operation) {
      p.operation->SetProgress(1.0f);
      p.operation->SetDone();
    }
  }
}

void SceneManager::SetLoader(Loader loader) { S().loader = std::move(loader); }

MulticastDelegate<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return S().sceneLoaded; }
MulticastDelegate<Scene>& SceneManager::sceneUnloaded() { return S().sceneUnloaded; }
MulticastDelegate<Scene, Scene>& SceneManager::activeSceneChanged() { return S().activeSceneChanged; }

// Created on first use. It is left out of sceneCount and GetSceneAt and cannot be made active
// through SetActiveScene.
Scene SceneManager::DontDestroyOnLoadScene() {
  if (S().dontDestroyOnLoad == 0) S().dontDestroyOnLoad = AddScene("DontDestroyOnLoad", -1);
  return Scene(S().dontDestroyOnLoad);
}

// Also drops the handlers, the loader, the build list and the queue, but destroys no objects.
// Handles start again at 1, so a Scene value kept from before can name a new scene.
void SceneManager::Reset() { S() = Fresh(); }

// ---- Object::DontDestroyOnLoad ----

void Object::DontDestroyOnLoad(const Ref<Object>& target) {
  if (!target.exists()) return;
  GameObject* go = dynamic_cast<GameObject*>(target.ptr());
  if (!go) {
    // A component stands for the game object that owns it.
    if (auto* c = dynamic_cast<Component*>(target.ptr())) go = c->owner();
  }
  if (!go) return;  // other objects are not part of any scene: loads never destroy them
  if (go->transformPtr() && go->transformPtr()->parentPtr()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.",
                      RefTo(go));
    return;
  }
  // Asking for the scene creates it if needed; the whole hierarchy moves there, out of reach of
  // Single loads.
  go->SetSceneRecursive(SceneManager::DontDestroyOnLoadScene().handle());
}

}  // namespace engine
