// The scene and level actions over a two-scene build list ("Menu" at index 0, "Level" at
// 1), each scene loaded from its scene-file text: the asynchronous load with its hold at
// 0.9, the loaded and safe-loaded events, the registry of operation numbers, and one
// table of the loads, unloads, merges, moves and readers with what each leaves behind.

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "actions/ActionTexts.h"
#include "actions/world/SceneActions.h"
#include "core/Fsm.h"
#include "core/FsmEnum.h"
#include "core/FsmLog.h"
#include "core/FsmState.h"
#include "core/SimpleVariables.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::SceneManager;
using Events = std::vector<std::string>;

// The serialised form of the additive load mode, for pasting after "loadMode": in an action's
// text. Value 1 keeps the scenes that are already loaded. Cases that leave the mode out get a
// single load, which replaces them.
constexpr const char* kAdditive = R"({"EnumName": "UnityEngine.SceneManagement.LoadSceneMode", "IntValue": 1})";

// A scene file: the named scene's objects.
std::string SceneText(const std::string& name, const std::string& objects) {
  // The objects are a comma-separated list without the enclosing brackets, which are added here.
  return R"({"$type": "Scene", "name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

// An object holding one machine.
std::string MachineObject(int id, const std::string& object, const std::string& fsm) {
  // The object takes the given id and its machine component the next one, so a following object
  // must start at id + 2: Loader at 1 uses 1 and 2, and Gate starts at 3.
  return R"({"$id": )" + std::to_string(id) + R"(, "name": ")" + object +
         R"(", "components": [{"$type": "Ludomat.LudomatFSM", "$id": )" + std::to_string(id + 1) +
         R"(, "fsm": )" + fsm + "}]}";
}

// Runs the scene actions against scenes that exist just as text. StartMenu sets the build list and
// a loader that looks up each requested scene in texts_, then brings Menu in. From there the
// actions issue loads and unloads of their own, which go through the same loader as frames
// advance. The tests read the outcome from the scene manager, the machine's variables and the
// recorded events.
class SceneActionsTest : public ActionTest {
 public:
  // For the checks of the case table.
  using ActionTest::EngineLog;
  using ActionTest::Frames;
  using ActionTest::MachineMessagesOf;
  using ActionTest::MachineOf;

 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    // Level has a single root object, which lets a test see by the name LevelRoot, or by the
    // number of roots, where the scene's content went.
    texts_["Level"] = SceneText("Level", R"({"$id": 1, "name": "LevelRoot"})");
  }

  // Menu holds `objects` and becomes the active scene, as a run's first scene does.
  void StartMenu(const std::string& objects) {
    // The text is stored before the load is requested, because the loader reads it from the map
    // when the request is carried out.
    texts_["Menu"] = SceneText("Menu", objects);
    // The position in this list is the build index, so Menu is 0 and Level is 1. A name such as
    // "Nowhere" that is not listed is what the failure cases ask for.
    SceneManager::SetBuildList({{"Menu", "menu.scene.json"}, {"Level", "level.scene.json"}});
    // The loader holds a pointer to the fixture, so the fixture has to outlive the loads made
    // through it.
    SceneManager::SetLoader([this](const engine::SceneLoadRequest& request, engine::Scene scene) {
      try {
        SceneFile::LoadText(texts_.at(request.name), request.path, scene);
      } catch (const std::exception& error) {
        // A broken scene text, or a name without an entry in the map, fails the test with the
        // reason. The exception does not travel on into the scene manager, which is told of the
        // failure by the false result.
        ADD_FAILURE() << "scene " << request.name << " failed to load: " << error.what();
        return false;
      }
      // Logging is switched on after each successful load, so it is on whichever scene came in
      // last. The checks on machine messages rely on it.
      FsmLog::SetLoggingEnabled(true);
      return true;
    });
    SceneManager::LoadScene(0);
    // LoadScene just queues the request. Processing it here means that Menu and its machines exist
    // when StartMenu returns, before the first frame.
    SceneManager::ProcessPendingLoads();
  }

  // Scene texts by scene name. StartMenu replaces the Menu entry on each call, while Level stays
  // as SetUp made it.
  std::map<std::string, std::string> texts_;
};

// Two machines share the work: Loader starts the load with activation held back, and Gate later
// releases it through the operation number. Loader's state has a transition for DONE but none for
// PENDING, so it stays in place while the load waits.
TEST_F(SceneActionsTest, AnAsynchronousLoadWaitsAtNineTenthsForItsActivation) {
  // Gate names the operation with the literal 1, so this load has to be the first one registered.
  // The check on op below confirms the number.
  StartMenu(MachineObject(1, "Loader", R"({"Name": "Loader", "StartState": "Load",
      "Variables": {"IntVariables": [{"Name": "op"}], "FloatVariables": [{"Name": "p"}],
                    "BoolVariables": [{"Name": "pending"}, {"Name": "done"}]},
      "States": [
        {"Name": "Load", "Transitions": [{"FsmEvent": "DONE", "ToState": "Loaded"}],
         "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
                     {"$type": "Ludomat.Actions.LoadSceneAsynch", "referenceOption": 1, "sceneName": "Level",
                      "loadMode": )" + std::string(kAdditive) + R"(, "allowSceneActivation": false,
                      "operationNumber": {"$var": "op"}, "progress": {"$var": "p"}, "isDone": {"$var": "done"},
                      "pendingActivation": {"$var": "pending"}, "doneEvent": "DONE",
                      "pendingActivationEvent": "PENDING"}]},
        {"Name": "Loaded"}]})") + "," + MachineObject(3, "Gate", R"({"Name": "Gate", "StartState": "Idle",
      "States": [{"Name": "Idle", "Transitions": [{"FsmEvent": "GO", "ToState": "Allow"}]},
                 {"Name": "Allow", "Actions": [{"$type": "Ludomat.Actions.AllowSceneActivation",
                   "operationNumber": 1, "allowSceneActivation": true, "failureEvent": "FAIL"}]}]})"));
  Fsm& loader = MachineOf("Loader");
  std::vector<float> progress;
  // Six frames are enough to climb to 0.9 in steps of 0.3 and then stay there for two more, which
  // shows that the load is held and not just slow.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    progress.push_back(loader.GetFsmFloat("p")->Value);
  }
  EXPECT_THAT(progress, ::testing::ElementsAre(0.0f, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f));
  // Three of the six frames end at 0.9, yet the event is expected a single time.
  EXPECT_EQ(RecordEvents::NamesFor("Loader"), Events{"PENDING"}) << "once per entry";
  EXPECT_TRUE(loader.GetFsmBool("pending")->Value);
  EXPECT_EQ(loader.GetFsmInt("op")->Value, 1);
  // While activation is held, Level does not count as a scene: Menu is still the only one.
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  // The event moves Gate into Allow, whose action permits the activation. One more frame is then
  // enough for Loader to see the load finish and leave its state.
  MachineOf("Gate").Event("GO");
  Frames(1);
  EXPECT_EQ(ActiveState("Loader"), "Loaded");
  // DONE is recorded although it is the event that takes the machine out of the recording state.
  EXPECT_EQ(RecordEvents::NamesFor("Loader"), (Events{"PENDING", "DONE"}));
  EXPECT_TRUE(loader.GetFsmBool("done")->Value);
  EXPECT_EQ(loader.GetFsmFloat("p")->Value, 1.0f);
  EXPECT_TRUE(SceneManager::GetSceneByName("Level").isLoaded());
  // The load is complete and the action that held it has left its state, so nothing keeps the
  // entry in the registry.
  EXPECT_EQ(actions::RegisteredSceneLoadCount(), 0);
}

// Watch reacts to SAFE but has no transition for LOADED, so the machine is still there to receive
// the second event. The subscribing action is listed before the load, so that it is in place when
// the scene arrives.
TEST_F(SceneActionsTest, LoadedAndSafeLoadedEventsArriveInDifferentFrames) {
  StartMenu(MachineObject(1, "Watcher", R"({"Name": "Watcher", "StartState": "Watch",
      "Variables": {"EnumVariables": [{"Name": "mode", "EnumName": "UnityEngine.SceneManagement.LoadSceneMode"}],
                    "StringVariables": [{"Name": "loaded"}]},
      "States": [
        {"Name": "Watch", "Transitions": [{"FsmEvent": "SAFE", "ToState": "Read"}],
         "Actions": [{"$type": "Ludomat.Tests.RecordEvents"},
                     {"$type": "Ludomat.Actions.SendSceneLoadedEvent", "loadedEvent": "LOADED", "safeLoadedEvent": "SAFE"},
                     {"$type": "Ludomat.Actions.LoadScene", "referenceOption": 1, "sceneName": "Level",
                      "loadMode": )" + std::string(kAdditive) + R"(}]},
        {"Name": "Read", "Actions": [{"$type": "Ludomat.Actions.GetSceneLoadedEventData",
                                      "loadMode": {"$var": "mode"}, "name": {"$var": "loaded"}}]}]})"));
  Frames(4);
  // The names alone would not show the gap between the events, so the frame of each is collected
  // as well.
  std::vector<std::pair<std::string, int>> seen;
  for (const auto& e : RecordEvents::Recorded())
    if (e.fsm == "Watcher") seen.emplace_back(e.event, e.frame);
  // A fatal check, since the lines below index both elements.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, "LOADED");
  EXPECT_EQ(seen[1].first, "SAFE");
  EXPECT_EQ(seen[1].second, seen[0].second + 1);
  EXPECT_EQ(ActiveState("Watcher"), "Read");
  // Read is entered after the load is over, and its action still gets the mode (1, additive) and
  // the name of the scene that was loaded.
  EXPECT_EQ(MachineOf("Watcher").GetFsmEnum("mode")->IntValue, 1);
  EXPECT_EQ(MachineOf("Watcher").GetFsmString("loaded")->Value, "Level");
}

// Leaving the state does not cancel the load. Its entry stays after completion and is cleared when
// the next load registers.
TEST_F(SceneActionsTest, TheRegistryDropsCompletedOperationsThatNoActionHolds) {
  StartMenu(MachineObject(1, "Loader", R"({"Name": "Loader", "StartState": "Load",
      "Variables": {"IntVariables": [{"Name": "op"}]},
      "States": [
        {"Name": "Load", "Transitions": [{"FsmEvent": "AWAY", "ToState": "Away"}],
         "Actions": [{"$type": "Ludomat.Actions.LoadSceneAsynch", "referenceOption": 1, "sceneName": "Level",
                      "loadMode": )" + std::string(kAdditive) + R"(, "allowSceneActivation": true,
                      "operationNumber": {"$var": "op"}}]},
        {"Name": "Away", "Transitions": [{"FsmEvent": "BACK", "ToState": "Load"}]}]})"));
  Frames(1);
  // After one frame the load has only begun, so the action lets go of an operation that is still
  // running. The four frames that follow let it complete without a holder.
  MachineOf("Loader").Event("AWAY");  // the state exits before its load completes
  Frames(4);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // The finished operation is still listed here, as no later load has been registered yet.
  EXPECT_EQ(actions::RegisteredSceneLoadCount(), 1);
  // Going back to Load starts a second operation. It gets number 2, and the count stays at 1
  // because the old entry goes as the new one comes: 1 - 1 + 1 = 1.
  MachineOf("Loader").Event("BACK");
  EXPECT_EQ(MachineOf("Loader").GetFsmInt("op")->Value, 2) << "consecutive numbers";
  EXPECT_EQ(actions::RegisteredSceneLoadCount(), 1) << "the completed, unheld entry is gone";
}

// One row of a table. The action text may hold several actions separated by commas, and the events
// must match in full and in order, so an empty list states that nothing was sent.
struct Case {
  const char* name;
  std::string action;
  Events events;
  // What the case leaves behind, checked after the frames.
  std::function<void(SceneActionsTest&)> check = [](SceneActionsTest&) {};
  // When true, Level is loaded next to Menu before the first frame, so the action finds two
  // scenes.
  bool preloadLevel = false;
  int frames = 2;
};

// Runs rows one after another in a single test, each on a newly built Menu. Menu's roots are
// Object, which holds the machine, and Parent; Child sits below Parent.
class SceneActionTableTest : public SceneActionsTest {
 protected:
  void Run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // RecordEvents is the first action, so the row's own action has index 1, which the checks on
      // Finished use. The variable child points at the object with id 4, and gone is left without
      // an object for the rows about missing references.
      StartMenu(MachineObject(1, "Object", R"({"Name": "Test", "StartState": "Test",
          "Variables": {"StringVariables": [{"Name": "s"}], "IntVariables": [{"Name": "i"}],
                        "BoolVariables": [{"Name": "b"}],
                        "GameObjectVariables": [{"Name": "child", "Value": {"$ref": 4}}, {"Name": "gone"}]},
          "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" +
                                                 c.action + "]}]}") +
                R"(, {"$id": 3, "name": "Parent"}, {"$id": 4, "name": "Child", "parent": 3})");
      if (c.preloadLevel) {
        // This runs before the machine's first frame, so no action of the row has subscribed yet
        // and the preload cannot show up among its events.
        SceneManager::LoadScene("Level", engine::LoadSceneMode::Additive);
        SceneManager::ProcessPendingLoads();
      }
      Frames(c.frames);
      // The events are compared before the row's check runs, because a check may advance more
      // frames and so add to the record.
      EXPECT_EQ(RecordEvents::NamesFor("Test"), c.events);
      c.check(*this);
      // The restart comes last, since the check still reads the row's machine and scenes. It keeps
      // scenes, subscriptions and recorded events of one row out of the next.
      Restart();
      InstallKitModulesWithTestActions();
    }
  }
  static int Count() { return SceneManager::sceneCount(); }
  static std::string Active() { return SceneManager::GetActiveScene().name(); }
};

// The number in referenceOption has its own meaning in each action: a scene is given by name with
// 1 in LoadScene but with 3 in UnloadScene. In the refused load of Menu the scene is in the build
// list, so the failure comes from its being active already; "Nowhere" covers the other cause.
TEST_F(SceneActionTableTest, LoadsAndUnloads) {
  // Rows that unload Level need it preloaded. The row for an index that is not loaded leaves the
  // preload out, so build index 1 is valid there and yet has no loaded scene. The row with the
  // unknown option does preload, which lets its count of 2 show that nothing was unloaded.
  Run({
      {"additive load by index",
       R"({"$type": "Ludomat.Actions.LoadScene", "sceneIndex": 1, "loadMode": )" + std::string(kAdditive) +
           R"(, "successEvent": "OK", "failureEvent": "FAIL"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Count(), 2); EXPECT_EQ(Active(), "Menu"); }},
      {"loading the active scene by name is refused",
       R"({"$type": "Ludomat.Actions.LoadScene", "referenceOption": 1, "sceneName": "Menu",
           "successEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}, [](auto&) { EXPECT_EQ(Count(), 1); }},
      {"single load replaces the scenes: the machine's own scene goes at the next frame start",
       R"({"$type": "Ludomat.Actions.LoadScene", "referenceOption": 1, "sceneName": "Level", "successEvent": "OK"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Active(), "Level"); EXPECT_FALSE(engine::GameObject::Find("Object")); }},
      {"a scene outside the build list is a failure",
       R"({"$type": "Ludomat.Actions.LoadScene", "referenceOption": 1, "sceneName": "Nowhere",
           "successEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}},
      {"a subscription of a machine destroyed by the load goes with it",
       R"({"$type": "Ludomat.Actions.SendSceneLoadedEvent", "loadedEvent": "LOADED"},
          {"$type": "Ludomat.Actions.LoadScene", "referenceOption": 1, "sceneName": "Level"})",
       {}, [](auto&) {
         // The load is a single one, so the machine goes with Menu before LOADED can reach it.
         // That is why the row expects no event.
         EXPECT_EQ(Active(), "Level");
         // With the machine gone its handler must be gone too, or a later load would call into a
         // destroyed object.
         EXPECT_EQ(SceneManager::sceneLoaded().Count(), 0u);
       }},
      {"an asynchronous load of an unknown scene sends scene not found",
       R"({"$type": "Ludomat.Actions.LoadSceneAsynch", "referenceOption": 1, "sceneName": "Nowhere",
           "sceneNotFoundEvent": "MISSING"})",
       {"MISSING"}},
      {"activation of an operation number nobody registered fails",
       R"({"$type": "Ludomat.Actions.AllowSceneActivation", "operationNumber": 7, "allowSceneActivation": true,
           "failureEvent": "FAIL"})",
       {"FAIL"}},
      {"unload by name",
       R"({"$type": "Ludomat.Actions.UnloadScene", "referenceOption": 3, "sceneName": "Level",
           "unloadedEvent": "OK", "failureEvent": "FAIL"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Count(), 1); EXPECT_FALSE(engine::GameObject::Find("LevelRoot")); }, true},
      {"unload of a build index that is not loaded fails",
       R"({"$type": "Ludomat.Actions.UnloadScene", "sceneBuildIndex": 1, "unloadedEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}},
      {"unload with an unknown option fails",
       R"({"$type": "Ludomat.Actions.UnloadScene", "referenceOption": 9, "unloadedEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}, [](auto&) { EXPECT_EQ(Count(), 2); }, true},
      {"unload by a missing scene object: the error, and no event, no result and no finish",
       R"({"$type": "Ludomat.Actions.UnloadScene", "referenceOption": 5,
           "sceneGameObject": {"OwnerOption": 1, "GameObject": {"$var": "gone"}}, "unloaded": {"$var": "b"},
           "unloadedEvent": "OK", "failureEvent": "FAIL"})",
       {}, [](auto& t) {
         // Here the scene is to be found through an object, and the variable gone holds none. The
         // action reports this to the engine's log and not through its failure event.
         EXPECT_THAT(t.EngineLog(), ::testing::Contains(::testing::HasSubstr(std::string(texts::kSceneNoGameObject))));
         // Index 1 is the unload action, as RecordEvents takes index 0. It is expected to remain
         // unfinished after the error.
         EXPECT_FALSE(t.MachineOf("Object").GetState("Test")->Actions.at(1)->Finished);
         EXPECT_EQ(Count(), 2);
       }, true},
      {"asynchronous unload of the loaded scene at index 1",
       R"({"$type": "Ludomat.Actions.UnloadSceneAsynch", "referenceOption": 2, "sceneIndex": 1, "doneEvent": "DONE"})",
       {"DONE"}, [](auto&) { EXPECT_EQ(Count(), 1); }, true},
      {"level load: the loaded event comes with the request, the scene at the next frame",
       R"({"$type": "Ludomat.Actions.LoadLevel", "levelName": "Level", "additive": true, "loadedEvent": "OK",
           "failedEvent": "FAIL"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Count(), 2); }},
      {"level load of a scene outside the build list fails",
       R"({"$type": "Ludomat.Actions.LoadLevel", "levelName": "Nowhere", "loadedEvent": "OK", "failedEvent": "FAIL"})",
       {"FAIL"}},
      {"asynchronous level load waits for its operation",
       R"({"$type": "Ludomat.Actions.LoadLevel", "levelName": "Level", "additive": true, "asynchronous": true,
           "loadedEvent": "OK"})",
       {}, [](auto& t) {
         // After the two frames of Run the load is still under way, hence the empty event list
         // above. Two more frames bring it to its end, and the event follows.
         t.Frames(2);
         EXPECT_EQ(RecordEvents::NamesFor("Test"), Events{"OK"});
       }},
      {"level load by number, keeping the owner",
       R"({"$type": "Ludomat.Actions.LoadLevelNum", "levelIndex": 1, "loadedEvent": "OK", "dontDestroyOnLoad": true})",
       {"OK"}, [](auto&) {
         // The load replaces Menu, but the owner survives it because it now lives in the separate
         // scene for kept objects and not in Level.
         EXPECT_EQ(Active(), "Level");
         EXPECT_EQ(engine::GameObject::Find("Object")->scene(), SceneManager::DontDestroyOnLoadScene());
       }},
  });
}

// Rows that name Level as source or destination preload it, except where the point is that it is
// not found. With the destination left out, a merge goes into the active scene, so option 0 for
// the source names that same scene and has to fail.
TEST_F(SceneActionTableTest, MergesMovesAndReaders) {
  // Moving works on root objects. Child is therefore refused by itself, but with
  // findRootIfNecessary its root Parent is moved. A successful move sends its success event before
  // the found event. In the merge row, three roots are left: Object and Parent from Menu, and
  // LevelRoot.
  Run({
      {"merge the scene named Level into the active scene",
       R"({"$type": "Ludomat.Actions.MergeScenes", "sourceReferenceOption": 2, "sourceName": "Level",
           "successEvent": "OK", "failureEvent": "FAIL"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Count(), 1); EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3); }, true},
      {"merging a scene into itself is an error and a failure",
       R"({"$type": "Ludomat.Actions.MergeScenes", "sourceReferenceOption": 0, "successEvent": "OK",
           "failureEvent": "FAIL"})",
       {"FAIL"}, [](auto& t) {
         // The reason is written to the machine's messages in addition to the failure event.
         EXPECT_THAT(t.MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("same scene")));
       }},
      {"merge with a source that is not found",
       R"({"$type": "Ludomat.Actions.MergeScenes", "sourceReferenceOption": 2, "sourceName": "Level",
           "successEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}},
      {"move the owner to the scene named Level",
       R"({"$type": "Ludomat.Actions.MoveGameObjectToScene", "referenceOption": 2, "sceneName": "Level",
           "successEvent": "OK", "failureEvent": "FAIL", "foundEvent": "FOUND"})",
       {"OK", "FOUND"},
       [](auto&) { EXPECT_EQ(engine::GameObject::Find("Object")->scene().name(), "Level"); }, true},
      {"a child object does not move",
       R"({"$type": "Ludomat.Actions.MoveGameObjectToScene", "referenceOption": 2, "sceneName": "Level",
           "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "child"}}, "successEvent": "OK", "failureEvent": "FAIL"})",
       {"FAIL"}, [](auto& t) {
         EXPECT_THAT(t.MachineMessagesOf("Object"), ::testing::Contains(::testing::HasSubstr("root")));
         // After the refusal Child is still in the scene it started in.
         EXPECT_EQ(engine::GameObject::Find("Child")->scene().name(), "Menu");
       }, true},
      {"a child with find root moves its root",
       R"({"$type": "Ludomat.Actions.MoveGameObjectToScene", "referenceOption": 2, "sceneName": "Level",
           "gameObject": {"OwnerOption": 1, "GameObject": {"$var": "child"}}, "findRootIfNecessary": true, "successEvent": "OK"})",
       {"OK"}, [](auto&) { EXPECT_EQ(engine::GameObject::Find("Parent")->scene().name(), "Level"); }, true},
      {"a move with a missing scene object does nothing further and does not finish",
       R"({"$type": "Ludomat.Actions.MoveGameObjectToScene", "referenceOption": 4,
           "sceneGameObject": {"OwnerOption": 1, "GameObject": {"$var": "gone"}}, "successEvent": "OK",
           "failureEvent": "FAIL", "foundEvent": "FOUND"})",
       {}, [](auto& t) {
         EXPECT_THAT(t.EngineLog(), ::testing::Contains(::testing::HasSubstr(std::string(texts::kSceneNoGameObject))));
         // As with the unload by a missing object, the action stops at the error: none of its
         // three events is sent and it is left unfinished.
         EXPECT_FALSE(t.MachineOf("Object").GetState("Test")->Actions.at(1)->Finished);
         EXPECT_EQ(engine::GameObject::Find("Object")->scene().name(), "Menu");
       }},
      {"set the active scene by name",
       R"({"$type": "Ludomat.Actions.SetActiveScene", "referenceOption": 2, "sceneName": "Level",
           "successEvent": "OK", "sceneNotFoundEvent": "MISSING"})",
       {"OK"}, [](auto&) { EXPECT_EQ(Active(), "Level"); }, true},
      {"the active-scene notification and its data",
       R"({"$type": "Ludomat.Actions.SendActiveSceneChangedEvent", "changedEvent": "CHANGED"},
          {"$type": "Ludomat.Actions.SetActiveScene", "referenceOption": 2, "sceneName": "Level"},
          {"$type": "Ludomat.Actions.GetSceneActivateChangedEventData", "newName": {"$var": "s"},
           "previousBuildIndex": {"$var": "i"}})",
       {"CHANGED"}, [](auto& t) {
         // The three actions depend on their order: the first subscribes, the second changes the
         // active scene, and the third reads the data of that change.
         EXPECT_EQ(t.MachineOf("Object").GetFsmString("s")->Value, "Level");
         // The previous scene is Menu, which has build index 0.
         EXPECT_EQ(t.MachineOf("Object").GetFsmInt("i")->Value, 0);
       }, true},
      {"the unloaded notification, the scene's name in the engine log, and its data every frame",
       R"({"$type": "Ludomat.Actions.SendSceneUnloadedEvent", "unloadedEvent": "UNLOADED"},
          {"$type": "Ludomat.Actions.UnloadScene", "referenceOption": 3, "sceneName": "Level"},
          {"$type": "Ludomat.Actions.GetSceneUnloadedEventData", "name": {"$var": "s"}, "isValid": {"$var": "b"},
           "everyFrame": true})",
       {"UNLOADED"}, [](auto& t) {
         // The name can still be read after the scene itself is gone. The reader runs every frame,
         // so it does not matter in which of the two frames the unload is reported.
         EXPECT_EQ(t.MachineOf("Object").GetFsmString("s")->Value, "Level");
         // The whole log line has to match here, prefix included, unlike the substring checks of
         // the other rows.
         EXPECT_THAT(t.EngineLog(), ::testing::Contains("[Log] Level"));
       }, true},
      {"set the active scene: not found",
       R"({"$type": "Ludomat.Actions.SetActiveScene", "referenceOption": 3, "scenePath": "nowhere.scene.json",
           "successEvent": "OK", "sceneNotFoundEvent": "MISSING"})",
       {"MISSING"}},
      {"create a scene, then count the loaded ones",
       R"({"$type": "Ludomat.Actions.CreateScene", "sceneName": "Extra"},
          {"$type": "Ludomat.Actions.GetSceneCount", "sceneCount": {"$var": "i"}})",
       {}, [](auto& t) { EXPECT_EQ(t.MachineOf("Object").GetFsmInt("i")->Value, 2); }},
      {"name of the scene at a path",
       R"({"$type": "Ludomat.Actions.GetSceneName", "referenceOption": 3, "scenePath": "level.scene.json",
           "name": {"$var": "s"}, "foundEvent": "FOUND", "notFoundEvent": "MISSING"})",
       {"FOUND"}, [](auto& t) { EXPECT_EQ(t.MachineOf("Object").GetFsmString("s")->Value, "Level"); }, true},
      {"a reader with every frame sends found each frame",
       R"({"$type": "Ludomat.Actions.GetSceneRootCount", "rootCount": {"$var": "i"}, "everyFrame": true,
           "foundEvent": "FOUND"})",
       {"FOUND", "FOUND", "FOUND"}, [](auto& t) { EXPECT_EQ(t.MachineOf("Object").GetFsmInt("i")->Value, 2); }},
      {"a reader by game object with no object logs an error and sends nothing",
       R"({"$type": "Ludomat.Actions.GetSceneBuildIndex", "referenceOption": 4,
           "sceneGameObject": {"OwnerOption": 1, "GameObject": null}, "foundEvent": "FOUND", "notFoundEvent": "MISSING"})",
       {}, [](auto& t) { EXPECT_THAT(t.EngineLog(), ::testing::Contains(::testing::HasSubstr("game object"))); }},
      {"a name that no loaded scene has is not found",
       R"({"$type": "Ludomat.Actions.GetSceneIsLoaded", "referenceOption": 2, "sceneName": "Level",
           "foundEvent": "FOUND", "notFoundEvent": "MISSING"})",
       {"MISSING"}},
  });
}

}  // namespace
}  // namespace ludomat::testing
