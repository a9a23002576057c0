#pragma once
// Scene and level actions: load, unload, merge, create and activate scenes, move objects
// between scenes, read a scene's properties, and turn the scene manager's notifications
// (scene loaded, scene unloaded, active scene changed) into machine events. The level
// actions are the older name- and index-based form of the same loads.
//
// Loads requested by these actions are carried out by the engine at the start of the
// next frame (asynchronous ones over several frames), so a machine's own scene is never
// destroyed inside its own hook. The process-wide data (the last notification of each
// kind and the registry of asynchronous loads by operation number) start empty with every
// engine reset.

#include <memory>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class AsyncOperation;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using EventPtr = std::shared_ptr<FsmEvent>;

// ---- readers of a scene -------------------------------------------------------------------

// The scene lookup of the readers: 0 the active scene, 1 the loaded scene at an index, 2
// by name, 3 by path, 4 the scene of a game object (a missing object is an engine-log
// error, and the action does nothing further in that call).
class GetSceneActionBase : public FsmStateAction {
 public:
  int referenceOption = 0;
  Var<FsmInt> sceneIndex;
  Var<FsmString> sceneName;
  Var<FsmString> scenePath;
  std::shared_ptr<FsmOwnerRef> sceneGameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> sceneFound;
  EventPtr foundEvent;
  EventPtr notFoundEvent;

  void Reset() override;

 protected:
  // Resolves the scene and reports found / not found (the found event is the reader's to
  // send). False when the game-object lookup failed: the caller stops there.
  bool FindScene();
  // Writes the scene-found output; sends the not-found event when not found.
  void ReportFound();

  engine::Scene scene_;
  bool found_ = false;
};

// A reader: lookup on entry, then its work, repeated every frame where it has the flag
// (on the scene resolved at entry).
class SceneReaderAction : public GetSceneActionBase {
 public:
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  virtual bool EveryFrameFlag() const { return false; }
  // The reader's own outputs, then the found event.
  virtual void WriteOutputs() = 0;

 private:
  void DoWork();
};

class GetSceneBuildIndex final : public SceneReaderAction {
 public:
  Var<FsmInt> buildIndex;
  void Reset() override;

 protected:
  void WriteOutputs() override;
};

class GetSceneName final : public SceneReaderAction {
 public:
  Var<FsmString> name;
  void Reset() override;

 protected:
  void WriteOutputs() override;
};

class GetScenePath final : public SceneReaderAction {
 public:
  Var<FsmString> path;
  void Reset() override;

 protected:
  void WriteOutputs() override;
};

class GetSceneIsValid final : public SceneReaderAction {
 public:
  Var<FsmBool> isValid;
  EventPtr validEvent;
  EventPtr invalidEvent;
  void Reset() override;

 protected:
  void WriteOutputs() override;
};

// The dirty and not-dirty events are declared but never sent.
class GetSceneIsDirty final : public SceneReaderAction {
 public:
  Var<FsmBool> isDirty;
  EventPtr dirtyEvent;
  EventPtr notDirtyEvent;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameFlag() const override { return everyFrame; }
  void WriteOutputs() override;
};

// The loaded and not-loaded events are declared but never sent.
class GetSceneIsLoaded final : public SceneReaderAction {
 public:
  Var<FsmBool> isLoaded;
  EventPtr loadedEvent;
  EventPtr notLoadedEvent;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameFlag() const override { return everyFrame; }
  void WriteOutputs() override;
};

class GetSceneRootCount final : public SceneReaderAction {
 public:
  Var<FsmInt> rootCount;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameFlag() const override { return everyFrame; }
  void WriteOutputs() override;
};

class GetSceneRootGameObjects final : public SceneReaderAction {
 public:
  Var<FsmArray> rootGameObjects;
  bool everyFrame = false;
  void Reset() override;

 protected:
  bool EveryFrameFlag() const override { return everyFrame; }
  void WriteOutputs() override;
};

// Every given output; the root objects only of a valid scene (else the array is emptied).
// The every-frame flag only keeps the action from finishing: it has no update.
class GetSceneProperties final : public GetSceneActionBase {
 public:
  Var<FsmString> name;
  Var<FsmString> path;
  Var<FsmInt> buildIndex;
  Var<FsmBool> isValid;
  Var<FsmBool> isLoaded;
  Var<FsmBool> isDirty;
  Var<FsmInt> rootCount;
  Var<FsmArray> rootGameObjects;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
};

// ---- the last scene notifications ----------------------------------------------------------

class GetSceneLoadedEventData final : public FsmStateAction {
 public:
  Var<FsmEnum> loadMode;
  Var<FsmString> name;
  Var<FsmString> path;
  Var<FsmBool> isValid;
  Var<FsmInt> buildIndex;
  Var<FsmBool> isLoaded;
  Var<FsmBool> isDirty;
  Var<FsmInt> rootCount;
  Var<FsmArray> rootGameObjects;
  void Reset() override;
  void OnEnter() override;
};

class GetSceneUnloadedEventData final : public FsmStateAction {
 public:
  Var<FsmString> name;
  Var<FsmString> path;
  Var<FsmInt> buildIndex;
  Var<FsmBool> isValid;
  Var<FsmBool> isLoaded;
  Var<FsmBool> isDirty;
  Var<FsmInt> rootCount;
  Var<FsmArray> rootGameObjects;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

class GetSceneActivateChangedEventData final : public FsmStateAction {
 public:
  Var<FsmString> newName;
  Var<FsmString> newPath;
  Var<FsmBool> newIsValid;
  Var<FsmInt> newBuildIndex;
  Var<FsmBool> newIsLoaded;
  Var<FsmBool> newIsDirty;
  Var<FsmInt> newRootCount;
  Var<FsmArray> newRootGameObjects;
  Var<FsmString> previousName;
  Var<FsmString> previousPath;
  Var<FsmBool> previousIsValid;
  Var<FsmInt> previousBuildIndex;
  Var<FsmBool> previousIsLoaded;
  Var<FsmBool> previousIsDirty;
  Var<FsmInt> previousRootCount;
  Var<FsmArray> previousRootGameObjects;
  void Reset() override;
  void OnEnter() override;
};

// ---- notifications ------------------------------------------------------------------------

// Subscribed from entry to exit. The loaded event in the handler; the safe loaded event at
// the first update of a later frame (then the action finishes; with no safe loaded event
// it finishes in the handler).
class SendSceneLoadedEvent final : public FsmStateAction {
 public:
  EventPtr loadedEvent;
  EventPtr safeLoadedEvent;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  int loadedFrame_ = -1;
};

// Finishes on entry and stays subscribed until the state exits.
class SendSceneUnloadedEvent final : public FsmStateAction {
 public:
  EventPtr unloadedEvent;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnSceneUnloaded(engine::Scene scene);
};

class SendActiveSceneChangedEvent final : public FsmStateAction {
 public:
  EventPtr changedEvent;
  void Reset() override;
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnActiveSceneChanged(engine::Scene previous, engine::Scene next);
};

// ---- loads and unloads --------------------------------------------------------------------

// By build index (0) or name (1); loading the active scene again is refused.
class LoadScene final : public FsmStateAction {
 public:
  int referenceOption = 0;
  Var<FsmString> sceneName;
  Var<FsmInt> sceneIndex;
  Var<FsmEnum> loadMode;
  Var<FsmBool> success;
  EventPtr successEvent;
  EventPtr failureEvent;
  void Reset() override;
  void OnEnter() override;
};

class LoadSceneAsynch final : public FsmStateAction {
 public:
  int referenceOption = 0;
  Var<FsmString> sceneName;
  Var<FsmInt> sceneIndex;
  Var<FsmEnum> loadMode;
  Var<FsmBool> allowSceneActivation;
  Var<FsmInt> operationPriority;
  Var<FsmInt> operationNumber;
  Var<FsmFloat> progress;
  Var<FsmBool> isDone;
  Var<FsmBool> pendingActivation;
  EventPtr doneEvent;
  EventPtr pendingActivationEvent;
  EventPtr sceneNotFoundEvent;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  std::shared_ptr<engine::AsyncOperation> operation_;
  int number_ = -1;
  bool pendingActivationSent_ = false;
};

// Works on a registered asynchronous load by its number; completion is seen only with the
// is-done output.
class AllowSceneActivation final : public FsmStateAction {
 public:
  Var<FsmInt> operationNumber;
  Var<FsmBool> allowSceneActivation;
  bool everyFrame = false;
  Var<FsmFloat> progress;
  Var<FsmBool> isDone;
  EventPtr doneEvent;
  EventPtr failureEvent;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWork();
};

// 0 the active scene, 1 by build index, 2 the loaded scene at an index, 3 by name, 4 by
// path, 5 the scene of a game object.
class UnloadScene final : public FsmStateAction {
 public:
  int referenceOption = 1;
  Var<FsmString> sceneName;
  Var<FsmInt> sceneBuildIndex;
  Var<FsmInt> sceneIndex;
  Var<FsmString> scenePath;
  std::shared_ptr<FsmOwnerRef> sceneGameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> unloaded;
  EventPtr unloadedEvent;
  EventPtr failureEvent;
  void Reset() override;
  void OnEnter() override;
};

// The scene-not-found event is declared but never sent; a refused unload waits forever.
class UnloadSceneAsynch final : public FsmStateAction {
 public:
  int referenceOption = 1;
  Var<FsmString> sceneName;
  Var<FsmInt> sceneBuildIndex;
  Var<FsmInt> sceneIndex;
  Var<FsmString> scenePath;
  std::shared_ptr<FsmOwnerRef> sceneGameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmInt> operationPriority;
  Var<FsmFloat> progress;
  Var<FsmBool> isDone;
  EventPtr doneEvent;
  EventPtr sceneNotFoundEvent;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;

 private:
  std::shared_ptr<engine::AsyncOperation> operation_;
};

// Source into destination, each found by options 0 to 3 of the five-way reference. The
// same scene on both sides is an error and counts as a failure.
class MergeScenes final : public FsmStateAction {
 public:
  int sourceReferenceOption = 1;
  Var<FsmInt> sourceIndex;
  Var<FsmString> sourceName;
  Var<FsmString> sourcePath;
  std::shared_ptr<FsmOwnerRef> sourceGameObject = std::make_shared<FsmOwnerRef>();
  int destinationReferenceOption = 0;
  Var<FsmInt> destinationIndex;
  Var<FsmString> destinationName;
  Var<FsmString> destinationPath;
  std::shared_ptr<FsmOwnerRef> destinationGameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> success;
  EventPtr successEvent;
  EventPtr failureEvent;
  void Reset() override;
  void OnEnter() override;

 private:
  engine::Scene source_;
  bool sourceFound_ = false;
  engine::Scene destination_;
  bool destinationFound_ = false;
};

class MoveGameObjectToScene final : public GetSceneActionBase {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> findRootIfNecessary;
  Var<FsmBool> success;
  EventPtr successEvent;
  EventPtr failureEvent;
  void Reset() override;
  void OnEnter() override;
};

// Option 1 index, 2 name, 3 path, 4 game object; it stays active until its state exits.
class SetActiveScene final : public FsmStateAction {
 public:
  int referenceOption = 1;
  Var<FsmString> sceneName;
  Var<FsmInt> sceneBuildIndex;
  Var<FsmInt> sceneIndex;
  Var<FsmString> scenePath;
  std::shared_ptr<FsmOwnerRef> sceneGameObject = std::make_shared<FsmOwnerRef>();
  Var<FsmBool> success;
  EventPtr successEvent;
  Var<FsmBool> sceneFound;
  EventPtr notActivatedEvent;
  EventPtr sceneNotFoundEvent;
  void Reset() override;
  void OnEnter() override;

 private:
  engine::Scene scene_;
  bool found_ = false;
  bool success_ = false;
};

class CreateScene final : public FsmStateAction {
 public:
  Var<FsmString> sceneName;
  void Reset() override;
  void OnEnter() override;
};

class GetSceneCount final : public FsmStateAction {
 public:
  Var<FsmInt> sceneCount;
  bool everyFrame = false;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
};

class GetSceneCountInBuildSettings final : public FsmStateAction {
 public:
  Var<FsmInt> sceneCount;
  void Reset() override;
  void OnEnter() override;
};

// ---- level actions ------------------------------------------------------------------------

// The loaded event of a synchronous load is sent right after the load is requested (the
// scene arrives at the start of the next frame); an asynchronous one waits for the
// operation.
class LoadLevel final : public FsmStateAction {
 public:
  Var<FsmString> levelName = std::string();
  bool additive = false;
  bool asynchronous = false;
  EventPtr loadedEvent;
  Var<FsmBool> dontDestroyOnLoad = false;
  EventPtr failedEvent;
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<engine::AsyncOperation> operation_;
};

class LoadLevelNum final : public FsmStateAction {
 public:
  Var<FsmInt> levelIndex;
  bool additive = false;
  EventPtr loadedEvent;
  Var<FsmBool> dontDestroyOnLoad = false;
  EventPtr failedEvent;
  void Reset() override;
  void OnEnter() override;
};

class RestartLevel final : public FsmStateAction {
 public:
  void OnEnter() override;
};

// Marks the root of the machine's owner (the game-object parameter is not read).
class DontDestroyOnLoad final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();
  void Reset() override;
  void OnEnter() override;
};

// The registered asynchronous loads still held (for tests of the registry's pruning).
int RegisteredSceneLoadCount();

// Registers the family's actions (Ludomat.Actions.LoadScene ...).
void RegisterSceneActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
