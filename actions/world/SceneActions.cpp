/*
 * Lets a state machine look up, read, load, unload, merge and activate scenes through
 * SceneManager. Most actions turn a numeric reference option into a scene, do their work, write
 * the outputs and then send an event. Two kinds of data are shared across the process through
 * Data(): the scenes of the last notifications, stored by the sending actions and read by the
 * event data readers, and a registry of asynchronous loads, through which AllowSceneActivation
 * reaches an operation that LoadSceneAsynch started. A reader thus sees just what a sender active
 * at the time has stored, and a load can be reached by number just when its action gave one out.
 */
#include "actions/world/SceneActions.h"

#include <map>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "core/Fsm.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/player/Time.h"
#include "engine/player/YieldInstruction.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;

namespace {

// ---- process-wide data: the last notifications and the asynchronous load registry ----

struct SceneEventData {
  // The scene fields are filled by the notification actions, not by the scene manager. Until such
  // an action has received a notification they are default scenes, which count as empty.
  Scene lastLoaded;
  LoadSceneMode lastLoadMode = LoadSceneMode::Single;
  Scene lastUnloaded;
  Scene previousActive;
  Scene newActive;
  std::unique_ptr<std::map<int, std::shared_ptr<engine::AsyncOperation>>> registry;  // made when first needed
  // The last number given out. It is raised before use, so the first load gets 1, and neither 0
  // nor the -1 that stands for "no number" is given out while counting up from a reset.
  int counter = 0;
};

// Built at the first call, so it does not depend on the order in which globals are initialised.
// Callers get a reference and change the one shared object in place.
SceneEventData& Data() {
  static SceneEventData data;
  return data;
}

// Entries of operations that are done and that no action holds any more (the registry's
// own reference is the only one) can never be asked for again by the action that made
// them; they are dropped whenever a new entry is added, so the registry cannot grow
// without end when states exit before their loads complete.
void PruneRegistry() {
  // The registry is dereferenced without a test, so it must have been made before this call;
  // LoadSceneAsynch makes it just ahead.
  auto& registry = *Data().registry;
  // Both conditions are needed. A load whose state has exited has a count of 1 but is not done,
  // and must stay so that its number can still be used to let it activate; a done one with a count
  // of 2 still belongs to an action that will report it.
  std::erase_if(registry, [](const auto& entry) { return entry.second->isDone() && entry.second.use_count() == 1; });
}

// Gives null both for an unknown number and while there is no registry. The caller receives its
// own reference, so the operation survives even if its entry is erased while it is in use.
std::shared_ptr<engine::AsyncOperation> Registered(int number) {
  const auto& registry = Data().registry;
  if (!registry) return nullptr;
  const auto it = registry->find(number);
  return it == registry->end() ? nullptr : it->second;
}

// -1 means the action has no number. Erasing a number that is not in the map does nothing, so it
// does not matter if another action removed the entry first.
void Unregister(int number) {
  if (Data().registry && number != -1) Data().registry->erase(number);
}

// The scene of a game-object reference; false (an engine-log error) when it is missing.
bool SceneOfTarget(Fsm* fsm, const std::shared_ptr<FsmOwnerRef>& ref, Scene& out) {
  // The machine pointer must not be null here. On false the caller's scene is left as it was, so
  // the result has to be tested before the scene is used.
  const engine::Ref<engine::GameObject> go = fsm->GetOwnerDefaultTarget(ref.get());
  if (!go) {
    engine::Debug::LogError(texts::kSceneNoGameObject);
    return false;
  }
  out = go->scene();
  return true;
}

// The five-way reference: 0 active, 1 loaded at index, 2 name, 3 path (4, the game
// object, is the caller's). Other values keep `scene`.
void ResolveFiveWay(int option, const Var<FsmInt>& index, const Var<FsmString>& name, const Var<FsmString>& path,
                    Scene& scene) {
  // The index of option 1 counts among the loaded scenes and is not a build index. SceneManager
  // answers the lookups by name and path, and what it returns is stored without a check; callers
  // test it with IsEmpty.
  switch (option) {
    case 0: scene = SceneManager::GetActiveScene(); break;
    case 1: scene = SceneManager::GetSceneAt(ValueOf(index)); break;
    case 2: scene = SceneManager::GetSceneByName(TextOf(name)); break;
    case 3: scene = SceneManager::GetSceneByPath(TextOf(path)); break;
    default: break;
  }
}

// A scene equal to a default one stands for "not found". This is a separate question from
// IsValid(), which is asked of a scene that was found.
bool IsEmpty(const Scene& scene) { return scene == Scene(); }

// The root objects into an array output, or nothing (length 0) for an invalid scene.
void WriteRoots(FsmStateAction& action, const Var<FsmArray>& array, const Scene& scene, bool onlyValid) {
  // The test comes first so that the root list is not gathered when nobody wants it.
  if (!Given(array)) return;
  // The flag lets the caller choose: with it an invalid scene gives an empty list, without it the
  // scene is asked for its roots whatever its state.
  if (onlyValid && !scene.IsValid()) {
    array->Resize(0);
    return;
  }
  const auto roots = scene.GetRootGameObjects();
  // The array gets its final length before the loop, because Set writes to an index that has to
  // exist. Each element is boxed as a reference to the base type Object, not to GameObject.
  array->Resize(static_cast<std::int32_t>(roots.size()));
  for (std::size_t i = 0; i < roots.size(); ++i)
    array->Set(static_cast<std::int32_t>(i), engine::rt::Box::From(engine::Ref<engine::Object>(roots[i])));
  // A failed save is logged on the action and goes no further, so the caller still reaches its
  // events and its finish.
  try {
    array->SaveChanges();
  } catch (const engine::rt::Exception& e) {
    action.LogError(e.what());
  }
}

// The eight scene outputs of the event-data readers.
struct SceneOutputs {
  // The members are references to the action's own variables, so this is meant to live no longer
  // than the call it is passed to. It is filled by position: exchanging name with path, or
  // isLoaded with isDirty, would still compile and write the values to the wrong outputs.
  const Var<FsmString>& name;
  const Var<FsmString>& path;
  const Var<FsmBool>& isValid;
  const Var<FsmInt>& buildIndex;
  const Var<FsmBool>& isLoaded;
  const Var<FsmBool>& isDirty;
  const Var<FsmInt>& rootCount;
  const Var<FsmArray>& rootGameObjects;
};

// The values are asked of the scene at the time of this call, not at the time of the notification
// that stored it. An invalid scene gives an empty root list.
void WriteScene(FsmStateAction& action, const SceneOutputs& out, const Scene& scene) {
  SetResult(out.name, scene.name());
  SetResult(out.path, scene.path());
  SetResult(out.isValid, scene.IsValid());
  SetResult(out.buildIndex, scene.buildIndex());
  SetResult(out.isLoaded, scene.isLoaded());
  SetResult(out.isDirty, scene.isDirty());
  SetResult(out.rootCount, scene.rootCount());
  WriteRoots(action, out.rootGameObjects, scene, true);
}

// Only the value 1 selects the additive load. A mode that is not given, one that holds no value,
// and any other number, such as 2, give the single mode.
LoadSceneMode ModeOf(const Var<FsmEnum>& mode) {
  if (!Given(mode)) return LoadSceneMode::Single;
  const engine::rt::Box& v = mode->Value();
  return v.IsNone() || v.EnumValue() != 1 ? LoadSceneMode::Single : LoadSceneMode::Additive;
}

// A scene-manager subscription that reaches the action only while it is alive and its
// machine's owner exists. A host destroyed with its scene never runs its exit hooks: the
// subscription then removes itself at the next notification.
template <class A, class... Args>
void Subscribe(A* self, engine::MulticastDelegate<Args...>& notification, void (A::*method)(Args...)) {
  // The weak reference keeps the subscription from holding the action alive. It needs an action
  // that is owned by a shared pointer; for any other it would be empty, and the first notification
  // would remove the subscription.
  std::weak_ptr<engine::rt::Object> weak = self->weak_from_this();
  // The key is made from the action and the method, the same pair that the exit hooks hand to
  // Remove.
  const engine::SubscriberKey key = engine::SubscriberKey::Of(self, method);
  // The handler keeps the plain address of the notification to be able to remove itself, so the
  // notification has to outlive its subscriptions.
  auto* delegate = &notification;
  notification.Add(key, [weak, method, key, delegate](Args... args) {
    // The strong reference is held until the handler returns, so the action stays in memory even
    // if the event it sends leads to its removal.
    const auto strong = weak.lock();
    A* action = static_cast<A*>(strong.get());
    // The owner and the machine are tested along with the action, since the action object can
    // outlive both and its handler goes on to send events through them.
    if (action == nullptr || !action->Owner.exists() || action->Fsm == nullptr) {
      delegate->Remove(key);
      return;
    }
    (action->*method)(args...);
  });
}

// The mark is put on the topmost object, as the engine keeps whole hierarchies that start at a
// root. For an owner Gun under Enemy under Level, it is Level that is kept, with everything below
// it.
void MarkOwnerRoot(FsmStateAction& action) {
  if (!action.Owner.exists()) return;
  engine::Object::DontDestroyOnLoad(action.Owner->transform()->root()->gameObject());
}

}  // namespace

// Counts done loads that have not been pruned yet as well. Before the first numbered load there is
// no registry and the count is 0.
int RegisteredSceneLoadCount() { return Data().registry ? static_cast<int>(Data().registry->size()) : 0; }

// ---- GetSceneActionBase -------------------------------------------------------------------

void GetSceneActionBase::Reset() {
  // Option 0, the active scene, is the default, so an action that is not set up further works on
  // the scene that is active when it is entered.
  referenceOption = 0;
  sceneIndex = 0;
  sceneName = std::string();
  scenePath = std::string();
  sceneGameObject = std::make_shared<FsmOwnerRef>();
  sceneFound = NoneVar<FsmBool>();
  foundEvent.reset();
  notFoundEvent.reset();
}

// The result does not say whether a scene was found. False means that the game object of option 4
// is missing; a lookup that found nothing still returns true, with found_ false. Callers have to
// look at both.
bool GetSceneActionBase::FindScene() {
  if (referenceOption == 4) {
    // A missing game object skips ReportFound, so neither the sceneFound output nor the not-found
    // event follows; the logged error is the only sign.
    if (!SceneOfTarget(Fsm, sceneGameObject, scene_)) return false;
  } else {
    ResolveFiveWay(referenceOption, sceneIndex, sceneName, scenePath, scene_);
  }
  ReportFound();
  return true;
}

void GetSceneActionBase::ReportFound() {
  // Reports the not-found event alone. The found event is left to the callers, which send it once
  // their outputs are written, so that the state it leads to reads fresh values.
  found_ = !IsEmpty(scene_);
  SetResult(sceneFound, found_);
  if (!found_) SendIfSet(*this, notFoundEvent);
}

// The scene is looked up once, on entry. Repeated runs read the same scene again: with option 0, a
// change of the active scene during the state is not followed.
void SceneReaderAction::OnEnter() {
  if (!FindScene()) return;
  // The repeat flag is asked through a method because some readers have an everyFrame field and
  // others, such as the name and path readers, do not.
  EveryFrame::Enter(*this, EveryFrameFlag(), [this] { DoWork(); });
}

void SceneReaderAction::OnUpdate() { DoWork(); }

// The outputs are written before the event. A repeating reader sends the found event at each run,
// not just at the first; without a scene, nothing is written or sent.
void SceneReaderAction::DoWork() {
  if (!found_) return;
  WriteOutputs();
  SendIfSet(*this, foundEvent);
}

void GetSceneBuildIndex::Reset() {
  SceneReaderAction::Reset();
  buildIndex = NoneVar<FsmInt>();
}
// This and the other WriteOutputs methods run from DoWork after its found_ test, so they can read
// scene_ without testing it again.
void GetSceneBuildIndex::WriteOutputs() { SetResult(buildIndex, scene_.buildIndex()); }

void GetSceneName::Reset() {
  SceneReaderAction::Reset();
  name = NoneVar<FsmString>();
}
void GetSceneName::WriteOutputs() { SetResult(name, scene_.name()); }

void GetScenePath::Reset() {
  SceneReaderAction::Reset();
  path = NoneVar<FsmString>();
}
void GetScenePath::WriteOutputs() { SetResult(path, scene_.path()); }

void GetSceneIsValid::Reset() {
  SceneReaderAction::Reset();
  isValid = NoneVar<FsmBool>();
  validEvent.reset();
  invalidEvent.reset();
}
// Sends the valid or invalid event from within the output step, so it goes out ahead of the found
// event that DoWork sends afterwards.
void GetSceneIsValid::WriteOutputs() { SendOutcome(*this, scene_.IsValid(), validEvent, invalidEvent, isValid); }

void GetSceneIsDirty::Reset() {
  SceneReaderAction::Reset();
  isDirty = NoneVar<FsmBool>();
  dirtyEvent.reset();
  notDirtyEvent.reset();
  everyFrame = false;
}
void GetSceneIsDirty::WriteOutputs() { SetResult(isDirty, scene_.isDirty()); }

void GetSceneIsLoaded::Reset() {
  SceneReaderAction::Reset();
  isLoaded = NoneVar<FsmBool>();
  loadedEvent.reset();
  notLoadedEvent.reset();
  everyFrame = false;
}
void GetSceneIsLoaded::WriteOutputs() { SetResult(isLoaded, scene_.isLoaded()); }

void GetSceneRootCount::Reset() {
  SceneReaderAction::Reset();
  rootCount = NoneVar<FsmInt>();
  everyFrame = false;
}
void GetSceneRootCount::WriteOutputs() { SetResult(rootCount, scene_.rootCount()); }

void GetSceneRootGameObjects::Reset() {
  SceneReaderAction::Reset();
  rootGameObjects = NoneVar<FsmArray>();
  everyFrame = false;
}
// Passes false for the validity check, unlike the other readers of root objects: a scene that was
// found is asked for its roots even if it is not valid.
void GetSceneRootGameObjects::WriteOutputs() { WriteRoots(*this, rootGameObjects, scene_, false); }

// This action builds on the lookup base directly and not on the shared reader, so it repeats the
// found test and the found event in its own OnEnter.
void GetSceneProperties::Reset() {
  GetSceneActionBase::Reset();
  name = NoneVar<FsmString>();
  path = NoneVar<FsmString>();
  buildIndex = NoneVar<FsmInt>();
  isValid = NoneVar<FsmBool>();
  isLoaded = NoneVar<FsmBool>();
  isDirty = NoneVar<FsmBool>();
  rootCount = NoneVar<FsmInt>();
  rootGameObjects = NoneVar<FsmArray>();
  everyFrame = false;
}

void GetSceneProperties::OnEnter() {
  if (!FindScene()) return;
  // When nothing was found, FindScene has already sent the not-found event. The outputs then keep
  // their values, and the step after this block still runs.
  if (found_) {
    SetResult(name, scene_.name());
    SetResult(buildIndex, scene_.buildIndex());
    SetResult(path, scene_.path());
    SetResult(isValid, scene_.IsValid());
    SetResult(isDirty, scene_.isDirty());
    SetResult(isLoaded, scene_.isLoaded());
    SetResult(rootCount, scene_.rootCount());
    WriteRoots(*this, rootGameObjects, scene_, true);
    SendIfSet(*this, foundEvent);
  }
  EveryFrame::FinishUnless(*this, everyFrame);
}

// ---- event data readers -------------------------------------------------------------------

void GetSceneLoadedEventData::Reset() {
  // The outputs start as variables that count as not given, so until they are linked the reader
  // has nothing to fill.
  loadMode = NoneVar<FsmEnum>();
  name = NoneVar<FsmString>();
  path = NoneVar<FsmString>();
  isValid = NoneVar<FsmBool>();
  buildIndex = NoneVar<FsmInt>();
  isLoaded = NoneVar<FsmBool>();
  isDirty = NoneVar<FsmBool>();
  rootCount = NoneVar<FsmInt>();
  rootGameObjects = NoneVar<FsmArray>();
}

// Reads what SendSceneLoadedEvent stored last. Before the first stored load it writes the values
// of a default scene and the single mode.
void GetSceneLoadedEventData::OnEnter() {
  // An enum variable takes its value boxed, so this output is set through setValue and has its own
  // test for being given.
  if (Given(loadMode)) loadMode->setValue(engine::rt::Box::From(Data().lastLoadMode));
  // The outputs in the braces must keep the order of SceneOutputs, where isValid stands before
  // buildIndex.
  WriteScene(*this, {name, path, isValid, buildIndex, isLoaded, isDirty, rootCount, rootGameObjects},
             Data().lastLoaded);
  Finish();
}

void GetSceneUnloadedEventData::Reset() {
  name = NoneVar<FsmString>();
  path = NoneVar<FsmString>();
  buildIndex = NoneVar<FsmInt>();
  isValid = NoneVar<FsmBool>();
  isLoaded = NoneVar<FsmBool>();
  isDirty = NoneVar<FsmBool>();
  rootCount = NoneVar<FsmInt>();
  rootGameObjects = NoneVar<FsmArray>();
  everyFrame = false;
}

void GetSceneUnloadedEventData::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void GetSceneUnloadedEventData::OnUpdate() { DoWork(); }
// The stored scene is fetched again at each run, so a repeating reader moves on to a newer unload
// as soon as SendSceneUnloadedEvent has stored it.
void GetSceneUnloadedEventData::DoWork() {
  WriteScene(*this, {name, path, isValid, buildIndex, isLoaded, isDirty, rootCount, rootGameObjects},
             Data().lastUnloaded);
}

void GetSceneActivateChangedEventData::Reset() {
  // NoneVar is called inside the loop, once per output. A single variable made beforehand and
  // assigned to all of them would be shared, and a write to one output would show in the others.
  for (auto* v : {&newName, &newPath, &previousName, &previousPath}) *v = NoneVar<FsmString>();
  for (auto* v : {&newIsValid, &newIsLoaded, &newIsDirty, &previousIsValid, &previousIsLoaded, &previousIsDirty})
    *v = NoneVar<FsmBool>();
  for (auto* v : {&newBuildIndex, &newRootCount, &previousBuildIndex, &previousRootCount}) *v = NoneVar<FsmInt>();
  newRootGameObjects = NoneVar<FsmArray>();
  previousRootGameObjects = NoneVar<FsmArray>();
}

// Both scenes come from the same stored notification. The new one is written first, so a variable
// linked to both sides ends up with the value of the previous scene.
void GetSceneActivateChangedEventData::OnEnter() {
  WriteScene(*this,
             {newName, newPath, newIsValid, newBuildIndex, newIsLoaded, newIsDirty, newRootCount, newRootGameObjects},
             Data().newActive);
  WriteScene(*this,
             {previousName, previousPath, previousIsValid, previousBuildIndex, previousIsLoaded, previousIsDirty,
              previousRootCount, previousRootGameObjects},
             Data().previousActive);
  Finish();
}

// ---- notifications ------------------------------------------------------------------------

void SendSceneLoadedEvent::Reset() {
  loadedEvent.reset();
  safeLoadedEvent.reset();
}

void SendSceneLoadedEvent::OnEnter() {
  // -1 means that no load is waiting to be reported. It is set anew on each entry, so a frame
  // number left over from an earlier stay cannot trigger the safe event. The action does not
  // finish here; it waits for the notification.
  loadedFrame_ = -1;
  Subscribe(this, SceneManager::sceneLoaded(), &SendSceneLoadedEvent::OnSceneLoaded);
}

// The scene and mode are stored ahead of the event, so that a state entered through it can read
// them with GetSceneLoadedEventData.
void SendSceneLoadedEvent::OnSceneLoaded(Scene scene, LoadSceneMode mode) {
  Data().lastLoaded = scene;
  Data().lastLoadMode = mode;
  SendIfSet(*this, loadedEvent);
  loadedFrame_ = engine::Time::frameCount();
  // Without a safe event there is nothing left to wait for. With one, the action stays active
  // until OnUpdate sees a later frame.
  if (!safeLoadedEvent) Finish();
}

void SendSceneLoadedEvent::OnUpdate() {
  // The safe event waits for a frame after the one of the load. A load reported in frame 120 is
  // held back by an update in frame 120, since 120 >= 120, and sent by the update in frame 121.
  if (loadedFrame_ < 0 || loadedFrame_ >= engine::Time::frameCount()) return;
  // Cleared before the event is sent, so one load gives one safe event.
  loadedFrame_ = -1;
  SendIfSet(*this, safeLoadedEvent);
  Finish();
}

// Takes the handler off when the state ends. If the owner is destroyed and this hook does not run,
// the check inside the subscription does the same at the next notification.
void SendSceneLoadedEvent::OnExit() {
  SceneManager::sceneLoaded().Remove(this, &SendSceneLoadedEvent::OnSceneLoaded);
}

void SendSceneUnloadedEvent::Reset() { unloadedEvent.reset(); }

// Finishes at once, yet goes on listening: the subscription is tied to OnExit and not to Finish,
// so an unload that happens while the state is still active is reported.
void SendSceneUnloadedEvent::OnEnter() {
  Subscribe(this, SceneManager::sceneUnloaded(), &SendSceneUnloadedEvent::OnSceneUnloaded);
  Finish();
}

void SendSceneUnloadedEvent::OnSceneUnloaded(Scene scene) {
  // Each unload that reaches this action also writes the name of the scene to the engine log.
  engine::Debug::Log(scene.name());
  // Stored before the event, for GetSceneUnloadedEventData in the state that follows.
  Data().lastUnloaded = scene;
  SendIfSet(*this, unloadedEvent);
  Finish();
}

void SendSceneUnloadedEvent::OnExit() {
  SceneManager::sceneUnloaded().Remove(this, &SendSceneUnloadedEvent::OnSceneUnloaded);
}

void SendActiveSceneChangedEvent::Reset() { changedEvent.reset(); }

// Works like the unload action: it finishes on entry, and the subscription lasts until the state
// exits.
void SendActiveSceneChangedEvent::OnEnter() {
  Subscribe(this, SceneManager::activeSceneChanged(), &SendActiveSceneChangedEvent::OnActiveSceneChanged);
  Finish();
}

void SendActiveSceneChangedEvent::OnActiveSceneChanged(Scene previous, Scene next) {
  // Both scenes are stored as a pair before the event, so GetSceneActivateChangedEventData does
  // not mix the scenes of two different changes.
  Data().previousActive = previous;
  Data().newActive = next;
  SendIfSet(*this, changedEvent);
  Finish();
}

void SendActiveSceneChangedEvent::OnExit() {
  SceneManager::activeSceneChanged().Remove(this, &SendActiveSceneChangedEvent::OnActiveSceneChanged);
}

// ---- loads and unloads --------------------------------------------------------------------

void LoadScene::Reset() {
  // 0 stands for the build index and 1 for the name; OnEnter treats any value other than 1 as the
  // index.
  referenceOption = 0;
  sceneName = std::string();
  sceneIndex = 0;
  loadMode = NoneVar<FsmEnum>();
  success = NoneVar<FsmBool>();
  successEvent.reset();
  failureEvent.reset();
}

void LoadScene::OnEnter() {
  // The active scene is fetched first because a request for that very scene is not passed on. With
  // build index 2 active, a request for 2 leaves ok false and ends in the failure event, in
  // additive mode too.
  const Scene active = SceneManager::GetActiveScene();
  bool ok = false;
  if (referenceOption == 1) {
    const std::string name = TextOf(sceneName);
    // A request the scene manager refuses (a scene outside the build list) is a failure.
    if (active.name() != name) ok = SceneManager::LoadScene(name, ModeOf(loadMode));
  } else {
    const int index = ValueOf(sceneIndex);
    if (active.buildIndex() != index) ok = SceneManager::LoadScene(index, ModeOf(loadMode));
  }
  // An accepted request counts as success. The outcome is written and sent before the finish.
  SendOutcome(*this, ok, successEvent, failureEvent, success);
  Finish();
}

void LoadSceneAsynch::Reset() {
  referenceOption = 0;
  sceneName = std::string();
  sceneIndex = 0;
  loadMode = NoneVar<FsmEnum>();
  // Held back by default: the load gets ready but does not activate until this variable, or an
  // AllowSceneActivation action with the load's number, permits it.
  allowSceneActivation = false;
  operationPriority = NoneVar<FsmInt>();
  operationNumber = NoneVar<FsmInt>();
  progress = NoneVar<FsmFloat>();
  isDone = NoneVar<FsmBool>();
  pendingActivation = NoneVar<FsmBool>();
  doneEvent.reset();
  pendingActivationEvent.reset();
  sceneNotFoundEvent.reset();
}

namespace {
// Writes to an output that is there, given or not (the unconditional writes).
template <class V, class T>
void WriteAlways(const Var<V>& output, T value) {
  // Tests only that the variable object exists. This differs from a Given() test, which also turns
  // away a variable that is there but marked as none.
  if (output) output->Value = std::move(value);
}
}  // namespace

void LoadSceneAsynch::OnEnter() {
  // Clears what an earlier stay may have left, before the new load starts, so that old results are
  // not taken for those of this load.
  pendingActivationSent_ = false;
  WriteAlways(pendingActivation, false);
  WriteAlways(isDone, false);
  WriteAlways(progress, 0.0f);
  const Scene active = SceneManager::GetActiveScene();
  // As in LoadScene, a request for the scene that is already active starts nothing. operation_
  // then stays empty, and the action reports it through the same event as a scene that could not
  // be found.
  if (referenceOption == 1) {
    const std::string name = TextOf(sceneName);
    if (active.name() != name) operation_ = SceneManager::LoadSceneAsync(name, ModeOf(loadMode));
  } else {
    const int index = ValueOf(sceneIndex);
    if (active.buildIndex() != index) operation_ = SceneManager::LoadSceneAsync(index, ModeOf(loadMode));
  }
  if (!operation_) {
    SendIfSet(*this, sceneNotFoundEvent);
    Finish();
    return;
  }
  if (Given(operationPriority)) operation_->setPriority(ValueOf(operationPriority));
  // Set right after the start, so that the load does not activate on the engine's default before
  // the action has had its say.
  operation_->setAllowSceneActivation(ValueOf(allowSceneActivation));
  // A number is given out only when there is an output to receive it. Without one, no other action
  // can refer to the load and the registry is left alone.
  if (Given(operationNumber)) {
    auto& data = Data();
    if (!data.registry) data.registry = std::make_unique<std::map<int, std::shared_ptr<engine::AsyncOperation>>>();
    // Runs after the registry is sure to exist and before the new entry is added, so it only looks
    // at older loads.
    PruneRegistry();
    // Numbers go up and are not taken from removed entries, so an old number held in some variable
    // does not point to a later load. Two numbered loads after a reset get 1 and 2.
    number_ = ++data.counter;
    operationNumber->Value = number_;
    (*data.registry)[number_] = operation_;
  }
}

void LoadSceneAsynch::OnUpdate() {
  // Nothing to follow when the load was refused on entry or has been reported as done.
  if (!operation_) return;
  if (operation_->isDone()) {
    // The final progress is read while the operation is still held. The entry and the reference
    // are then given up before the event, so an AllowSceneActivation that runs in the next state
    // with this number finds nothing and sends its failure event.
    WriteAlways(isDone, true);
    WriteAlways(progress, operation_->progress());
    Unregister(number_);
    number_ = -1;
    operation_.reset();
    SendIfSet(*this, doneEvent);
    Finish();
    return;
  }
  WriteAlways(progress, operation_->progress());
  // Passes on a change from held to allowed only. Turning the variable back to false has no
  // effect, and for the same reason this step does not undo a permission that came from
  // AllowSceneActivation.
  if (!operation_->allowSceneActivation() && ValueOf(allowSceneActivation)) operation_->setAllowSceneActivation(true);
  // A load that may not activate waits at a progress of 0.9, so this is the point where it is
  // ready and held. The comparison is exact and relies on the operation reporting that very float;
  // the flag limits the event to once per entry.
  if (operation_->progress() == 0.9f && !operation_->allowSceneActivation() && !pendingActivationSent_) {
    pendingActivationSent_ = true;
    SetResult(pendingActivation, true);
    SendIfSet(*this, pendingActivationEvent);
  }
}

// Lets go of the operation without cancelling it. A numbered load stays in the registry, so a
// later state can still permit its activation.
void LoadSceneAsynch::OnExit() { operation_.reset(); }

// Permission is granted by default, so linking the number of a load is enough to let it activate.
void AllowSceneActivation::Reset() {
  operationNumber = NoneVar<FsmInt>();
  allowSceneActivation = true;
  everyFrame = false;
  progress = NoneVar<FsmFloat>();
  isDone = NoneVar<FsmBool>();
  doneEvent.reset();
  failureEvent.reset();
}

void AllowSceneActivation::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWork(); }); }
void AllowSceneActivation::OnUpdate() { DoWork(); }

void AllowSceneActivation::DoWork() {
  // The number and the permission must both be given; if either is not, this is treated like an
  // unknown number. The local reference keeps the operation alive for the rest of the method.
  const auto operation = Given(operationNumber) && Given(allowSceneActivation) ? Registered(ValueOf(operationNumber))
                                                                                  : nullptr;
  // An unknown number ends the action even when it repeats. This also happens when the loading
  // action has reported its load as done and removed the entry.
  if (!operation) {
    SendIfSet(*this, failureEvent);
    Finish();
    return;
  }
  SetResult(progress, operation->progress());
  if (Given(isDone)) {
    isDone->Value = operation->isDone();
    if (operation->isDone()) {
      // The entry is dropped as soon as the load is seen to be done, so its number is free of any
      // operation by the time the event goes out.
      Unregister(ValueOf(operationNumber));
      SendIfSet(*this, doneEvent);
      Finish();
      return;
    }
  }
  // Sets the permission in either direction at each run, so a repeating action with a false
  // variable holds the load back again, which the update of LoadSceneAsynch does not do.
  operation->setAllowSceneActivation(ValueOf(allowSceneActivation));
}

namespace {

// The six-way reference of the unloads: the scene, a build index or a name to unload by.
// Nothing for an unknown option; MissingObject for a missing game object (its error
// logged), where the action does nothing further.
struct UnloadTarget {
  // Tells which of the members below counts: scene, buildIndex or name is meaningful just when the
  // tag names it, and the last two tags use none of them.
  enum class By { Scene, BuildIndex, Name, Nothing, MissingObject } by = By::Nothing;
  Scene scene;
  int buildIndex = -1;
  std::string name;
};

UnloadTarget ResolveSixWay(Fsm* fsm, int option, const Var<FsmString>& name, const Var<FsmInt>& buildIndex,
                           const Var<FsmInt>& index, const Var<FsmString>& path,
                           const std::shared_ptr<FsmOwnerRef>& gameObject) {
  // Starts as Nothing, so an option without a case comes back as that.
  UnloadTarget t;
  // The numbers differ from the five-way reference, because a build index is added as 1 and moves
  // the rest up: 3 is the path there but the name here. An option value cannot be carried over
  // from one kind of action to the other.
  switch (option) {
    case 0: t.by = UnloadTarget::By::Scene; t.scene = SceneManager::GetActiveScene(); break;
    case 1: t.by = UnloadTarget::By::BuildIndex; t.buildIndex = ValueOf(buildIndex); break;
    case 2: t.by = UnloadTarget::By::Scene; t.scene = SceneManager::GetSceneAt(ValueOf(index)); break;
    case 3: t.by = UnloadTarget::By::Name; t.name = TextOf(name); break;
    case 4: t.by = UnloadTarget::By::Scene; t.scene = SceneManager::GetSceneByPath(TextOf(path)); break;
    case 5:
      // The call fills the scene and decides the tag in one step; when it fails, the scene stays a
      // default one and the tag says not to use it.
      t.by = SceneOfTarget(fsm, gameObject, t.scene) ? UnloadTarget::By::Scene : UnloadTarget::By::MissingObject;
      break;
    default: break;
  }
  return t;
}

}  // namespace

void UnloadScene::Reset() {
  // The default refers to the scene with build index 0, not to the active scene.
  referenceOption = 1;
  sceneName = std::string();
  sceneBuildIndex = 0;
  sceneIndex = 0;
  scenePath = std::string();
  sceneGameObject = std::make_shared<FsmOwnerRef>();
  unloaded = NoneVar<FsmBool>();
  unloadedEvent.reset();
  failureEvent.reset();
}

void UnloadScene::OnEnter() {
  // Resolving is kept apart from unloading so that both unload actions read the options in the
  // same way.
  const UnloadTarget t =
      ResolveSixWay(Fsm, referenceOption, sceneName, sceneBuildIndex, sceneIndex, scenePath, sceneGameObject);
  bool ok = false;
  switch (t.by) {
    case UnloadTarget::By::Scene: ok = SceneManager::UnloadScene(t.scene); break;
    case UnloadTarget::By::BuildIndex: ok = SceneManager::UnloadScene(t.buildIndex); break;
    // The explicit string view selects the unload by name among the overloads for a scene, a build
    // index and a name.
    case UnloadTarget::By::Name: ok = SceneManager::UnloadScene(std::string_view(t.name)); break;
    // An unknown option leaves ok false and so ends in the failure event, as a refused unload
    // does.
    case UnloadTarget::By::Nothing: break;
    // Leaves without an outcome and without a finish; the error was logged while the target was
    // being resolved.
    case UnloadTarget::By::MissingObject: return;
  }
  SendOutcome(*this, ok, unloadedEvent, failureEvent, unloaded);
  Finish();
}

void UnloadSceneAsynch::Reset() {
  referenceOption = 1;
  sceneName = std::string();
  sceneBuildIndex = 0;
  sceneIndex = 0;
  scenePath = std::string();
  sceneGameObject = std::make_shared<FsmOwnerRef>();
  operationPriority = NoneVar<FsmInt>();
  progress = NoneVar<FsmFloat>();
  isDone = NoneVar<FsmBool>();
  doneEvent.reset();
  sceneNotFoundEvent.reset();
}

void UnloadSceneAsynch::OnEnter() {
  // The outputs are cleared before anything is resolved, so they do not show the end of an earlier
  // unload while this one runs.
  WriteAlways(isDone, false);
  WriteAlways(progress, 0.0f);
  const UnloadTarget t =
      ResolveSixWay(Fsm, referenceOption, sceneName, sceneBuildIndex, sceneIndex, scenePath, sceneGameObject);
  switch (t.by) {
    case UnloadTarget::By::Scene: operation_ = SceneManager::UnloadSceneAsync(t.scene); break;
    case UnloadTarget::By::BuildIndex: operation_ = SceneManager::UnloadSceneAsync(t.buildIndex); break;
    case UnloadTarget::By::Name: operation_ = SceneManager::UnloadSceneAsync(std::string_view(t.name)); break;
    case UnloadTarget::By::Nothing:
    case UnloadTarget::By::MissingObject: break;
  }
  // The operation is tested first, since there may be none to give a priority to.
  if (operation_ && Given(operationPriority)) operation_->setPriority(ValueOf(operationPriority));
}

void UnloadSceneAsynch::OnUpdate() {
  // Without an operation there is nothing to follow, either because none was started or because
  // its end has been reported.
  if (!operation_) return;
  if (operation_->isDone()) {
    // The outputs get their final values while the operation is still held; it is let go before
    // the event, so the end is reported once.
    WriteAlways(isDone, true);
    WriteAlways(progress, operation_->progress());
    operation_.reset();
    SendIfSet(*this, doneEvent);
    Finish();
    return;
  }
  WriteAlways(progress, operation_->progress());
}

// Drops this action's reference only; no call is made that would stop the unload.
void UnloadSceneAsynch::OnExit() { operation_.reset(); }

void MergeScenes::Reset() {
  // By default the first loaded scene goes into the active one. While just one scene is loaded
  // these are the same scene, and OnEnter answers with an error and the failure event.
  sourceReferenceOption = 1;
  sourceIndex = 0;
  sourceName = std::string();
  sourcePath = std::string();
  sourceGameObject = std::make_shared<FsmOwnerRef>();
  destinationReferenceOption = 0;
  destinationIndex = 0;
  destinationName = std::string();
  destinationPath = std::string();
  destinationGameObject = std::make_shared<FsmOwnerRef>();
  success = NoneVar<FsmBool>();
  successEvent.reset();
  failureEvent.reset();
}

void MergeScenes::OnEnter() {
  // Source and destination are resolved separately, each with its own option. The results stay in
  // members, and an option without a case leaves the member as it was.
  ResolveFiveWay(sourceReferenceOption, sourceIndex, sourceName, sourcePath, source_);
  ResolveFiveWay(destinationReferenceOption, destinationIndex, destinationName, destinationPath, destination_);
  sourceFound_ = !IsEmpty(source_);
  destinationFound_ = !IsEmpty(destination_);
  bool merged = false;
  // The merge is tried only with two scenes that exist and differ. Two equal scenes are logged as
  // an error; a scene that was not found has no log entry here, and both cases end in the failure
  // event.
  if (sourceFound_ && destinationFound_) {
    if (source_ == destination_)
      LogError(texts::kMergeScenesSameScene);
    else
      merged = SceneManager::MergeScenes(source_, destination_);
  }
  // A refused merge reports failure, like a scene that was not found.
  if (success) success->Value = merged;
  // The event follows the write to the success output, so the next state reads the outcome of this
  // merge.
  SendIfSet(*this, merged ? successEvent : failureEvent);
  Finish();
}

void MoveGameObjectToScene::Reset() {
  // The base resets the reference to the destination scene; the object to move has its own
  // reference, set here.
  GetSceneActionBase::Reset();
  gameObject = std::make_shared<FsmOwnerRef>();
  findRootIfNecessary = false;
  success = NoneVar<FsmBool>();
  successEvent.reset();
  failureEvent.reset();
}

void MoveGameObjectToScene::OnEnter() {
  // A missing scene object (its error logged) ends the work of this call; no finish.
  if (!FindScene()) return;
  // A scene that was not found has already been reported by FindScene through its not-found event,
  // so the failure event is not sent on top of it.
  if (!found_) {
    Finish();
    return;
  }
  engine::Ref<engine::GameObject> go = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // Replaces the object by the top of its hierarchy. For Enemy under Level this moves Level with
  // everything in it; without the flag Enemy itself is kept, fails the next test and is reported
  // as a failure.
  if (go && ValueOf(findRootIfNecessary)) go = go->transform()->root()->gameObject();
  // Only an object without a parent can be moved to another scene. A missing object falls into the
  // same branch as a child, with the same error and the failure event.
  if (go && go->transform()->parent() == nullptr) {
    const bool moved = SceneManager::MoveGameObjectToScene(go, scene_);
    SendOutcome(*this, moved, successEvent, failureEvent, success);
  } else {
    LogError(texts::kMoveGameObjectNotRoot);
    SendOutcome(*this, false, successEvent, failureEvent, success);
  }
  // Concerns the scene and not the move, so it is sent after a failed move as well, following the
  // success or failure event.
  SendIfSet(*this, foundEvent);
  Finish();
}

void SetActiveScene::Reset() {
  // Option 1 is a loaded scene by its position. The values 1 to 4 mean the same as in the five-way
  // reference.
  referenceOption = 1;
  sceneName = std::string();
  sceneBuildIndex = 0;
  sceneIndex = 0;
  scenePath = std::string();
  sceneGameObject = std::make_shared<FsmOwnerRef>();
  success = NoneVar<FsmBool>();
  successEvent.reset();
  sceneFound = NoneVar<FsmBool>();
  notActivatedEvent.reset();
  sceneNotFoundEvent.reset();
}

void SetActiveScene::OnEnter() {
  switch (referenceOption) {
    case 1: scene_ = SceneManager::GetSceneAt(ValueOf(sceneIndex)); break;
    case 2: scene_ = SceneManager::GetSceneByName(TextOf(sceneName)); break;
    case 3: scene_ = SceneManager::GetSceneByPath(TextOf(scenePath)); break;
    case 4:
      // A missing game object leaves the action here, with the error logged and the outputs
      // untouched.
      if (!SceneOfTarget(Fsm, sceneGameObject, scene_)) return;
      break;
    default: break;
  }
  if (IsEmpty(scene_)) {
    found_ = false;
    SendIfSet(*this, sceneNotFoundEvent);
  } else {
    success_ = SceneManager::SetActiveScene(scene_);
    // Found and activated are kept apart: a scene can exist and still be refused as the active
    // one, in which case sceneFound is true and success false.
    found_ = true;
  }
  // The outputs are written ahead of the success event, so the state it leads to can read them.
  SetResult(success, success_);
  SetResult(sceneFound, found_);
  if (success_) SendIfSet(*this, successEvent);
}

void CreateScene::Reset() { sceneName = std::string(); }

// The new scene is not stored by this action. A later one can refer to it through the name option.
void CreateScene::OnEnter() {
  SceneManager::CreateScene(TextOf(sceneName));
  Finish();
}

void GetSceneCount::Reset() {
  sceneCount = NoneVar<FsmInt>();
  everyFrame = false;
}
void GetSceneCount::OnEnter() {
  // Counts the scenes that are currently open, which also bounds the index that the "loaded at
  // index" options take: with a count of 2, these are 0 and 1.
  EveryFrame::Enter(*this, everyFrame, [this] { SetResult(sceneCount, SceneManager::sceneCount()); });
}
void GetSceneCount::OnUpdate() { SetResult(sceneCount, SceneManager::sceneCount()); }

void GetSceneCountInBuildSettings::Reset() { sceneCount = NoneVar<FsmInt>(); }
// Counts the scenes in the build list, loaded or not, which is the range of the build index
// options rather than of the loaded index.
void GetSceneCountInBuildSettings::OnEnter() {
  SetResult(sceneCount, SceneManager::sceneCountInBuildSettings());
  Finish();
}

// ---- level actions ------------------------------------------------------------------------

void LoadLevel::Reset() {
  levelName = std::string();
  additive = false;
  asynchronous = false;
  loadedEvent.reset();
  dontDestroyOnLoad = false;
  failedEvent.reset();
}

void LoadLevel::OnEnter() {
  const std::string name = TextOf(levelName);
  // Asked before anything else is done, so a level that cannot be loaded leaves the owner unmarked
  // and no load started.
  if (!engine::Application::CanStreamedLevelBeLoaded(name)) {
    SendIfSet(*this, failedEvent);
    Finish();
    return;
  }
  // Has to come before the load: in single mode the objects of the old scene are removed, and with
  // them an owner that is not marked, so it could no longer send its event once an asynchronous
  // load is done.
  if (ValueOf(dontDestroyOnLoad)) MarkOwnerRoot(*this);
  const LoadSceneMode mode = additive ? LoadSceneMode::Additive : LoadSceneMode::Single;
  if (asynchronous) {
    operation_ = SceneManager::LoadSceneAsync(name, mode);
    engine::Debug::Log(std::string(additive ? texts::kLoadLevelAsyncAdditive : texts::kLoadLevelAsync) + name);
    // The asynchronous way neither sends nor finishes here; OnUpdate does both when the operation
    // is done.
    return;
  }
  SceneManager::LoadScene(name, mode);
  engine::Debug::Log(std::string(additive ? texts::kLoadLevelAdditive : texts::kLoadLevel) + name);
  // The two logs are different: the line before goes to the engine log with the level's name, this
  // one to the action's own log.
  Log(texts::kLoadLevelRequested);
  // Sent straight after the request, without the wait for completion that the asynchronous way
  // has.
  SendIfSet(*this, loadedEvent);
  Finish();
}

void LoadLevel::OnUpdate() {
  // Covers both the time before the load is done and the case in which no asynchronous load was
  // started.
  if (!operation_ || !operation_->isDone()) return;
  // Released before the event, so a further update does not report the same load again.
  operation_.reset();
  SendIfSet(*this, loadedEvent);
  Finish();
}

void LoadLevelNum::Reset() {
  levelIndex = 0;
  additive = false;
  loadedEvent.reset();
  dontDestroyOnLoad = false;
  failedEvent.reset();
}

void LoadLevelNum::OnEnter() {
  // The index is read once, so the check and the load are sure to use the same value even if the
  // variable changes in between.
  const int index = ValueOf(levelIndex);
  if (engine::Application::CanStreamedLevelBeLoaded(index)) {
    // Marked after the check and before the load, as in LoadLevel: a refused index leaves the
    // owner as it was, and an accepted one must not remove it.
    if (ValueOf(dontDestroyOnLoad)) MarkOwnerRoot(*this);
    SceneManager::LoadScene(index, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    SendIfSet(*this, loadedEvent);
  } else {
    SendIfSet(*this, failedEvent);
  }
  Finish();
}

// Loads the active scene again by its name. It goes to the scene manager directly, because the
// LoadScene action turns down a request for the active scene.
void RestartLevel::OnEnter() {
  SceneManager::LoadScene(SceneManager::GetActiveScene().name(), LoadSceneMode::Single);
  Finish();
}

void DontDestroyOnLoad::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }

void DontDestroyOnLoad::OnEnter() {
  MarkOwnerRoot(*this);
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterSceneActions(engine::rt::TypeRegistry& reg) {
  // The process-wide data starts empty with every engine reset.
  static const int resetHook = engine::Engine::AddResetHook([] { Data() = SceneEventData{}; });
  (void)resetHook;

  // The attribute objects are made once and shared. Fields that the actions write carry the store
  // hint, so a new output needs it as well as its line in the list.
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto scene = ActionCategoryAttribute(ActionCategory::Scene);
  const auto level = ActionCategoryAttribute(ActionCategory::Level);
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  // Registered as abstract, so it serves as a base and not as an action of its own. Its reference
  // fields are listed here once, and the derived actions below add only their own.
  reg.type<GetSceneActionBase>(ns, "GetSceneActionBase")
      .base<FsmStateAction>()
      .abstract()
      .attributes(scene)
      .field("referenceOption", &GetSceneActionBase::referenceOption)
      .field("sceneIndex", &GetSceneActionBase::sceneIndex)
      .field("sceneName", &GetSceneActionBase::sceneName)
      .field("scenePath", &GetSceneActionBase::scenePath)
      .field("sceneGameObject", &GetSceneActionBase::sceneGameObject)
      .field("sceneFound", &GetSceneActionBase::sceneFound, store)
      .field("foundEvent", &GetSceneActionBase::foundEvent)
      .field("notFoundEvent", &GetSceneActionBase::notFoundEvent);

  // In C++ this reader derives from the shared reader class, but the registry is told the lookup
  // base, which holds the registered fields. The same goes for the readers that follow.
  reg.type<GetSceneBuildIndex>(ns, "GetSceneBuildIndex")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("buildIndex", &GetSceneBuildIndex::buildIndex, store);
  reg.type<GetSceneName>(ns, "GetSceneName")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("name", &GetSceneName::name, store);
  reg.type<GetScenePath>(ns, "GetScenePath")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("path", &GetScenePath::path, store);
  reg.type<GetSceneIsValid>(ns, "GetSceneIsValid")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("isValid", &GetSceneIsValid::isValid, store)
      .field("validEvent", &GetSceneIsValid::validEvent)
      .field("invalidEvent", &GetSceneIsValid::invalidEvent);
  reg.type<GetSceneIsDirty>(ns, "GetSceneIsDirty")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("isDirty", &GetSceneIsDirty::isDirty, store)
      .field("dirtyEvent", &GetSceneIsDirty::dirtyEvent)
      .field("notDirtyEvent", &GetSceneIsDirty::notDirtyEvent)
      .field("everyFrame", &GetSceneIsDirty::everyFrame);
  reg.type<GetSceneIsLoaded>(ns, "GetSceneIsLoaded")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("isLoaded", &GetSceneIsLoaded::isLoaded, store)
      .field("loadedEvent", &GetSceneIsLoaded::loadedEvent)
      .field("notLoadedEvent", &GetSceneIsLoaded::notLoadedEvent)
      .field("everyFrame", &GetSceneIsLoaded::everyFrame);
  reg.type<GetSceneRootCount>(ns, "GetSceneRootCount")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("rootCount", &GetSceneRootCount::rootCount, store)
      .field("everyFrame", &GetSceneRootCount::everyFrame);
  reg.type<GetSceneRootGameObjects>(ns, "GetSceneRootGameObjects")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("rootGameObjects", &GetSceneRootGameObjects::rootGameObjects, store)
      .field("everyFrame", &GetSceneRootGameObjects::everyFrame);
  // Lists its outputs in full because it does not use the single-value readers above; a value
  // added to one of them does not appear here by itself.
  reg.type<GetSceneProperties>(ns, "GetSceneProperties")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("name", &GetSceneProperties::name, store)
      .field("path", &GetSceneProperties::path, store)
      .field("buildIndex", &GetSceneProperties::buildIndex, store)
      .field("isValid", &GetSceneProperties::isValid, store)
      .field("isLoaded", &GetSceneProperties::isLoaded, store)
      .field("isDirty", &GetSceneProperties::isDirty, store)
      .field("rootCount", &GetSceneProperties::rootCount, store)
      .field("rootGameObjects", &GetSceneProperties::rootGameObjects, store)
      .field("everyFrame", &GetSceneProperties::everyFrame);

  reg.type<GetSceneLoadedEventData>(ns, "GetSceneLoadedEventData")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("loadMode", &GetSceneLoadedEventData::loadMode, store)
      .field("name", &GetSceneLoadedEventData::name, store)
      .field("path", &GetSceneLoadedEventData::path, store)
      .field("isValid", &GetSceneLoadedEventData::isValid, store)
      .field("buildIndex", &GetSceneLoadedEventData::buildIndex, store)
      .field("isLoaded", &GetSceneLoadedEventData::isLoaded, store)
      .field("isDirty", &GetSceneLoadedEventData::isDirty, store)
      .field("rootCount", &GetSceneLoadedEventData::rootCount, store)
      .field("rootGameObjects", &GetSceneLoadedEventData::rootGameObjects, store);
  reg.type<GetSceneUnloadedEventData>(ns, "GetSceneUnloadedEventData")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("name", &GetSceneUnloadedEventData::name, store)
      .field("path", &GetSceneUnloadedEventData::path, store)
      .field("buildIndex", &GetSceneUnloadedEventData::buildIndex, store)
      .field("isValid", &GetSceneUnloadedEventData::isValid, store)
      .field("isLoaded", &GetSceneUnloadedEventData::isLoaded, store)
      .field("isDirty", &GetSceneUnloadedEventData::isDirty, store)
      .field("rootCount", &GetSceneUnloadedEventData::rootCount, store)
      .field("rootGameObjects", &GetSceneUnloadedEventData::rootGameObjects, store)
      .field("everyFrame", &GetSceneUnloadedEventData::everyFrame);
  using Changed = GetSceneActivateChangedEventData;
  // The alias only shortens the member pointers; the registered name is the full one. The new and
  // previous halves list the same eight outputs in the same order.
  reg.type<Changed>(ns, "GetSceneActivateChangedEventData")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("newName", &Changed::newName, store)
      .field("newPath", &Changed::newPath, store)
      .field("newIsValid", &Changed::newIsValid, store)
      .field("newBuildIndex", &Changed::newBuildIndex, store)
      .field("newIsLoaded", &Changed::newIsLoaded, store)
      .field("newIsDirty", &Changed::newIsDirty, store)
      .field("newRootCount", &Changed::newRootCount, store)
      .field("newRootGameObjects", &Changed::newRootGameObjects, store)
      .field("previousName", &Changed::previousName, store)
      .field("previousPath", &Changed::previousPath, store)
      .field("previousIsValid", &Changed::previousIsValid, store)
      .field("previousBuildIndex", &Changed::previousBuildIndex, store)
      .field("previousIsLoaded", &Changed::previousIsLoaded, store)
      .field("previousIsDirty", &Changed::previousIsDirty, store)
      .field("previousRootCount", &Changed::previousRootCount, store)
      .field("previousRootGameObjects", &Changed::previousRootGameObjects, store);

  // The three notification actions have events only. The scene data they store is reached through
  // the event data readers registered above.
  reg.type<SendSceneLoadedEvent>(ns, "SendSceneLoadedEvent")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("loadedEvent", &SendSceneLoadedEvent::loadedEvent)
      .field("safeLoadedEvent", &SendSceneLoadedEvent::safeLoadedEvent);
  reg.type<SendSceneUnloadedEvent>(ns, "SendSceneUnloadedEvent")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("unloadedEvent", &SendSceneUnloadedEvent::unloadedEvent);
  reg.type<SendActiveSceneChangedEvent>(ns, "SendActiveSceneChangedEvent")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("changedEvent", &SendActiveSceneChangedEvent::changedEvent);

  reg.type<LoadScene>(ns, "LoadScene")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("referenceOption", &LoadScene::referenceOption)
      .field("sceneName", &LoadScene::sceneName)
      .field("sceneIndex", &LoadScene::sceneIndex)
      .field("loadMode", &LoadScene::loadMode)
      .field("success", &LoadScene::success, store)
      .field("successEvent", &LoadScene::successEvent)
      .field("failureEvent", &LoadScene::failureEvent);
  // Here the operation number is an output and carries the store hint.
  reg.type<LoadSceneAsynch>(ns, "LoadSceneAsynch")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("referenceOption", &LoadSceneAsynch::referenceOption)
      .field("sceneName", &LoadSceneAsynch::sceneName)
      .field("sceneIndex", &LoadSceneAsynch::sceneIndex)
      .field("loadMode", &LoadSceneAsynch::loadMode)
      .field("allowSceneActivation", &LoadSceneAsynch::allowSceneActivation)
      .field("operationPriority", &LoadSceneAsynch::operationPriority)
      .field("operationNumber", &LoadSceneAsynch::operationNumber, store)
      .field("progress", &LoadSceneAsynch::progress, store)
      .field("isDone", &LoadSceneAsynch::isDone, store)
      .field("pendingActivation", &LoadSceneAsynch::pendingActivation, store)
      .field("doneEvent", &LoadSceneAsynch::doneEvent)
      .field("pendingActivationEvent", &LoadSceneAsynch::pendingActivationEvent)
      .field("sceneNotFoundEvent", &LoadSceneAsynch::sceneNotFoundEvent);
  // The operation number is an input in this action, so it has no store hint, although it is the
  // value that LoadSceneAsynch wrote. The progress and done outputs have the hint as before.
  reg.type<AllowSceneActivation>(ns, "AllowSceneActivation")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("operationNumber", &AllowSceneActivation::operationNumber)
      .field("allowSceneActivation", &AllowSceneActivation::allowSceneActivation)
      .field("everyFrame", &AllowSceneActivation::everyFrame)
      .field("progress", &AllowSceneActivation::progress, store)
      .field("isDone", &AllowSceneActivation::isDone, store)
      .field("doneEvent", &AllowSceneActivation::doneEvent)
      .field("failureEvent", &AllowSceneActivation::failureEvent);
  // The two unload actions offer the build index and the loaded index side by side, as their
  // six-way reference tells them apart.
  reg.type<UnloadScene>(ns, "UnloadScene")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("referenceOption", &UnloadScene::referenceOption)
      .field("sceneName", &UnloadScene::sceneName)
      .field("sceneBuildIndex", &UnloadScene::sceneBuildIndex)
      .field("sceneIndex", &UnloadScene::sceneIndex)
      .field("scenePath", &UnloadScene::scenePath)
      .field("sceneGameObject", &UnloadScene::sceneGameObject)
      .field("unloaded", &UnloadScene::unloaded, store)
      .field("unloadedEvent", &UnloadScene::unloadedEvent)
      .field("failureEvent", &UnloadScene::failureEvent);
  reg.type<UnloadSceneAsynch>(ns, "UnloadSceneAsynch")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("referenceOption", &UnloadSceneAsynch::referenceOption)
      .field("sceneName", &UnloadSceneAsynch::sceneName)
      .field("sceneBuildIndex", &UnloadSceneAsynch::sceneBuildIndex)
      .field("sceneIndex", &UnloadSceneAsynch::sceneIndex)
      .field("scenePath", &UnloadSceneAsynch::scenePath)
      .field("sceneGameObject", &UnloadSceneAsynch::sceneGameObject)
      .field("operationPriority", &UnloadSceneAsynch::operationPriority)
      .field("progress", &UnloadSceneAsynch::progress, store)
      .field("isDone", &UnloadSceneAsynch::isDone, store)
      .field("doneEvent", &UnloadSceneAsynch::doneEvent)
      .field("sceneNotFoundEvent", &UnloadSceneAsynch::sceneNotFoundEvent);
  reg.type<MergeScenes>(ns, "MergeScenes")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("sourceReferenceOption", &MergeScenes::sourceReferenceOption)
      .field("sourceIndex", &MergeScenes::sourceIndex)
      .field("sourceName", &MergeScenes::sourceName)
      .field("sourcePath", &MergeScenes::sourcePath)
      .field("sourceGameObject", &MergeScenes::sourceGameObject)
      .field("destinationReferenceOption", &MergeScenes::destinationReferenceOption)
      .field("destinationIndex", &MergeScenes::destinationIndex)
      .field("destinationName", &MergeScenes::destinationName)
      .field("destinationPath", &MergeScenes::destinationPath)
      .field("destinationGameObject", &MergeScenes::destinationGameObject)
      .field("success", &MergeScenes::success, store)
      .field("successEvent", &MergeScenes::successEvent)
      .field("failureEvent", &MergeScenes::failureEvent);
  // Takes the scene reference from the lookup base, so the fields listed here concern the object
  // and the outcome of the move.
  reg.type<MoveGameObjectToScene>(ns, "MoveGameObjectToScene")
      .base<GetSceneActionBase>()
      .attributes(scene)
      .field("gameObject", &MoveGameObjectToScene::gameObject)
      .field("findRootIfNecessary", &MoveGameObjectToScene::findRootIfNecessary)
      .field("success", &MoveGameObjectToScene::success, store)
      .field("successEvent", &MoveGameObjectToScene::successEvent)
      .field("failureEvent", &MoveGameObjectToScene::failureEvent);
  reg.type<SetActiveScene>(ns, "SetActiveScene")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("referenceOption", &SetActiveScene::referenceOption)
      .field("sceneName", &SetActiveScene::sceneName)
      .field("sceneBuildIndex", &SetActiveScene::sceneBuildIndex)
      .field("sceneIndex", &SetActiveScene::sceneIndex)
      .field("scenePath", &SetActiveScene::scenePath)
      .field("sceneGameObject", &SetActiveScene::sceneGameObject)
      .field("success", &SetActiveScene::success, store)
      .field("successEvent", &SetActiveScene::successEvent)
      .field("sceneFound", &SetActiveScene::sceneFound, store)
      .field("notActivatedEvent", &SetActiveScene::notActivatedEvent)
      .field("sceneNotFoundEvent", &SetActiveScene::sceneNotFoundEvent);
  reg.type<CreateScene>(ns, "CreateScene")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("sceneName", &CreateScene::sceneName);
  reg.type<GetSceneCount>(ns, "GetSceneCount")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("sceneCount", &GetSceneCount::sceneCount, store)
      .field("everyFrame", &GetSceneCount::everyFrame);
  reg.type<GetSceneCountInBuildSettings>(ns, "GetSceneCountInBuildSettings")
      .base<FsmStateAction>()
      .attributes(scene)
      .field("sceneCount", &GetSceneCountInBuildSettings::sceneCount, store);

  // From here on the actions belong to the Level category instead of Scene.
  reg.type<LoadLevel>(ns, "LoadLevel")
      .base<FsmStateAction>()
      .attributes(level)
      .field("levelName", &LoadLevel::levelName)
      .field("additive", &LoadLevel::additive)
      .field("asynchronous", &LoadLevel::asynchronous)
      .field("loadedEvent", &LoadLevel::loadedEvent)
      .field("dontDestroyOnLoad", &LoadLevel::dontDestroyOnLoad)
      .field("failedEvent", &LoadLevel::failedEvent);
  reg.type<LoadLevelNum>(ns, "LoadLevelNum")
      .base<FsmStateAction>()
      .attributes(level)
      .field("levelIndex", &LoadLevelNum::levelIndex)
      .field("additive", &LoadLevelNum::additive)
      .field("loadedEvent", &LoadLevelNum::loadedEvent)
      .field("dontDestroyOnLoad", &LoadLevelNum::dontDestroyOnLoad)
      .field("failedEvent", &LoadLevelNum::failedEvent);
  // Has no fields: what it loads follows from the scene that is active when it is entered.
  reg.type<RestartLevel>(ns, "RestartLevel").base<FsmStateAction>().attributes(level);
  reg.type<DontDestroyOnLoad>(ns, "DontDestroyOnLoad")
      .base<FsmStateAction>()
      .attributes(level)
      .field("gameObject", &DontDestroyOnLoad::gameObject);
}

}  // namespace ludomat::actions
