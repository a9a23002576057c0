// Scene files: what a scene builds (objects, hierarchy, components, machines, readable
// actions stored through the writer), the engine's wake-up order, all-or-nothing loading
// with errors naming file, object and field, and writing a scene back.

#include "hosting/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionDataJson.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatProxies.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using json = nlohmann::json;

// Runs scene documents through SceneFile and the scene manager and checks the objects, machines,
// wake-up journal, errors and written JSON that result. Two small classes make the effects
// visible: an action that counts how often it is built, and a behaviour that notes its wake-up
// messages in the fixture's journal. The fixture registers both under "Ludomat.Tests", which lets
// scene text name them. Most tests start from the shared kScene; the table of malformed scenes
// also checks that a refused load leaves nothing behind.
class SceneBeep final : public FsmStateAction {
 public:
  static inline int made = 0;
  // Only default construction is counted; the implicit copy constructor does not touch the
  // counter.
  SceneBeep() { ++made; }
  Var<FsmFloat> speed = 1.0f;
  std::string label = "beep";
  std::int32_t count = 0;
};

// Writes "<object> <message>" to a journal shared by the test.
class Probe final : public engine::MonoBehaviour {
 public:
  // Probes are created by the loader, not by the test, so the journal is reached through a static
  // pointer. While it is null, Note writes nothing.
  static inline std::vector<std::string>* journal = nullptr;
  std::int32_t level = 0;
  // Declared as the base engine::Object, so the scene can point it at a game object: kScene's
  // {"$ref": 1} is Root.
  engine::Ref<engine::Object> other;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }

 private:
  void Note(const char* what) {
    if (journal != nullptr) journal->push_back(gameObject()->name() + " " + what);
  }
};

class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The kit's own classes, such as FsmStateAction, are installed before the test classes below
    // name them as bases.
    InstallKitModulesWithHost();
    auto& reg = engine::rt::TypeRegistry::Instance();
    // The field names given here are the keys a scene may use for this action; any other key, such
    // as "x" in the malformed cases, is refused.
    reg.type<SceneBeep>("Ludomat.Tests", "SceneBeep")
        .base<FsmStateAction>()
        .field("speed", &SceneBeep::speed)
        .field("label", &SceneBeep::label)
        .field("count", &SceneBeep::count);
    reg.type<Probe>("Ludomat.Tests", "Probe")
        .base<engine::MonoBehaviour>()
        .field("level", &Probe::level)
        .field("other", &Probe::other);
    Probe::journal = &journal;
  }
  void TearDown() override {
    // Cleared before the base teardown, so a Probe that is still alive cannot write to a journal
    // that is about to be destroyed.
    Probe::journal = nullptr;
    EngineTest::TearDown();
    // The registry is shared by the whole process, so the classes registered in SetUp are dropped
    // here instead of reaching the next test.
    engine::rt::TypeRegistry::Reset();
  }

  static engine::Scene Active() { return engine::SceneManager::GetActiveScene(); }

  std::vector<std::string> journal;
};

// Two objects (the child listed first), a probe referring to the other object and a host
// whose machine lists one state's actions in readable form.
const char* const kScene = R"({
  "$type": "Scene", "name": "Test",
  "objects": [
    { "$id": 3, "name": "Child", "parent": 1, "position": [1, 2, 3], "euler": [0, 90, 0],
      "components": [ {"$type": "Ludomat.Tests.Probe", "$id": 4, "level": 2, "other": {"$ref": 1}} ] },
    { "$id": 1, "name": "Root", "tag": "Player", "layer": 5, "scale": [2, 2, 2],
      "components": [
        {"$type": "Ludomat.Tests.Probe", "enabled": false},
        {"$type": "Ludomat.LudomatFSM", "$id": 2,
         "fsm": { "Name": "Brain", "StartState": "A", "Events": ["GO"],
                  "Variables": {"FloatVariables": [{"Name": "fast", "Value": 9}]},
                  "States": [
                    {"Name": "A", "Transitions": [{"FsmEvent": "GO", "ToState": "B"}],
                     "Actions": [ {"$type": "Ludomat.Tests.SceneBeep", "$name": "First", "speed": {"$var": "fast"},
                                   "label": "hi", "count": 3},
                                  {"$type": "Ludomat.Tests.SceneBeep", "$enabled": false} ]},
                    {"Name": "B"} ] } } ] }
  ]
})";

TEST_F(SceneFileTest, ASceneBuildsItsObjectsComponentsAndMachines) {
  const auto objects = SceneFile::LoadText(kScene, "test.scene.json", Active());
  // The result follows the file's order, not the hierarchy: Child is listed first and is
  // objects[0], although Root is its parent.
  ASSERT_EQ(objects.size(), 2u);
  auto child = objects[0];
  auto root = objects[1];
  // Child names parent 1 before the object with that id has been listed, so parents can only be
  // linked once the ids of later objects are known.
  EXPECT_EQ(child->transform()->parent().ptr(), root->transformPtr());
  EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->transform()->localScale(), engine::Vector3(2, 2, 2));
  auto probe = child->GetComponent<Probe>();
  EXPECT_EQ(probe->level, 2);
  // The reference in the component also points forward, from Child's probe to Root, which is
  // listed after it.
  EXPECT_EQ(probe->other.ptr(), root.ptr());
  // This probe has no "$id" in the file, which is allowed as long as nothing refers to it. Its
  // "enabled": false must reach the component.
  EXPECT_FALSE(root->GetComponent<Probe>()->enabled());

  auto host = root->GetComponent<LudomatFSM>();
  ASSERT_TRUE(host.isSet());
  EXPECT_EQ(host->FsmName(), "Brain");
  EXPECT_EQ(host->FsmPtr()->DataVersion, 2);
  const FsmState& a = *host->FsmPtr()->GetState("A");
  // The file gives the actions in readable form only, yet the state ends up with a filled store,
  // with one entry per action in the lists below.
  ASSERT_TRUE(a.ActionData);
  EXPECT_EQ(a.ActionData->TypeNames, (std::vector<std::string>{"Ludomat.Tests.SceneBeep", "Ludomat.Tests.SceneBeep"}));
  EXPECT_EQ(a.ActionData->DisplayNames[0], "First");
  // The second flag comes from "$enabled": false; the first action has no such key and counts as
  // enabled.
  EXPECT_EQ(a.ActionData->EnabledFlags, (std::vector<bool>{true, false}));
  EXPECT_FALSE(host->FsmPtr()->Started);  // machines start at the first frame
  // The list holds the one host of the scene, so the host is registered by loading alone, before
  // its machine starts.
  EXPECT_EQ(FsmHost::FsmList().size(), 1u);
}

// A readable action is built once: the state runs the action read from the file, with
// the values a rebuild from the state's store gives (a named variable is the machine's, an
// unnamed one the store's own entry, the stored name and flags), and the store, a save and
// a later rebuild are as they would be had the state's actions been made from the store.
TEST_F(SceneFileTest, ReadableActionsAreBuiltOnceAsTheirStoreRebuildsThem) {
  // The counter is static and keeps what earlier tests in the same process added, so it starts
  // from zero here.
  SceneBeep::made = 0;
  const auto objects = SceneFile::LoadText(kScene, "test.scene.json", Active());
  // kScene lists two SceneBeep actions, so two constructions mean none was built a second time.
  // This has to be checked before LoadActions below, which builds two more.
  EXPECT_EQ(SceneBeep::made, 2);
  Fsm& fsm = *objects[1]->GetComponent<LudomatFSM>()->FsmPtr();
  ASSERT_TRUE(fsm.Initialized);
  FsmState& a = *fsm.GetState("A");
  ASSERT_EQ(a.Actions.size(), 2u);
  // Builds a second set of actions from the state's store without replacing those in a.Actions,
  // which leaves both sets for comparison.
  const auto rebuilt = ActionRebuild::LoadActions(a);
  ASSERT_EQ(rebuilt.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The reference form of dynamic_cast throws std::bad_cast on a wrong class, so an action of
    // another type fails the test instead of being read as a SceneBeep.
    const auto& held = dynamic_cast<const SceneBeep&>(*a.Actions[i]);
    const auto& made = dynamic_cast<const SceneBeep&>(*rebuilt[i]);
    // This compares the variable objects, not only their values: held and rebuilt actions must
    // point to the same FsmFloat, so that a change made through one is seen by the other.
    EXPECT_EQ(held.speed.get(), made.speed.get());
    EXPECT_EQ(held.speed->Value, made.speed->Value);
    EXPECT_EQ(held.label, made.label);
    EXPECT_EQ(held.count, made.count);
    EXPECT_EQ(held.Name, made.Name);
    EXPECT_EQ(held.Enabled, made.Enabled);
    EXPECT_EQ(held.IsOpen, made.IsOpen);
    EXPECT_EQ(held.IsAutoNamed, made.IsAutoNamed);
  }
  const auto& first = dynamic_cast<const SceneBeep&>(*a.Actions[0]);
  // "speed": {"$var": "fast"} has to end at the machine's own variable, the one declared with the
  // value 9, and not at a copy with the same name.
  EXPECT_EQ(first.speed.get(), fsm.Variables->GetFsmFloat("fast").get());
  EXPECT_EQ(first.Name, "First");
  // The store keeps one float entry per action here: entry 0 belongs to "First", entry 1 to the
  // second action. That action gives no speed, so its variable is unnamed and stays the store's
  // own entry.
  EXPECT_EQ(dynamic_cast<const SceneBeep&>(*a.Actions[1]).speed.get(), a.ActionData->FloatVars->at(1).get());
  EXPECT_FALSE(a.Actions[1]->Enabled);
  // A save of the held actions writes what a save of rebuilt ones writes.
  SceneJsonWriter writer("compare");
  ActionParamData fromHeld;
  // Both saves go into fresh stores and through one writer, so any difference in the JSON can come
  // only from the actions.
  fromHeld.SaveActions(a, a.Actions);
  ActionParamData fromRebuilt;
  fromRebuilt.SaveActions(a, rebuilt);
  EXPECT_EQ(ActionDataJson::Write(fromHeld, writer), ActionDataJson::Write(fromRebuilt, writer));
}

// Two alike hosts: the actions read from the file are each bound to their own machine's
// variable, and the stores' alike named entries, which those actions held until then, end
// up shared.
TEST_F(SceneFileTest, AlikeNamedEntriesOfActionsReadFromTheFileAreShared) {
  // Both machines have the same name, state, variable and action, so their stores hold entries
  // that are alike while the machines themselves remain separate.
  const char* const scene = R"({
    "$type": "Scene", "name": "Twins",
    "objects": [
      { "$id": 1, "name": "One", "components": [ {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {
          "Name": "Brain", "StartState": "A", "Variables": {"FloatVariables": [{"Name": "fast", "Value": 9}]},
          "States": [ {"Name": "A", "Actions": [ {"$type": "Ludomat.Tests.SceneBeep", "speed": {"$var": "fast"}} ]} ] } } ] },
      { "$id": 3, "name": "Two", "components": [ {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {
          "Name": "Brain", "StartState": "A", "Variables": {"FloatVariables": [{"Name": "fast", "Value": 9}]},
          "States": [ {"Name": "A", "Actions": [ {"$type": "Ludomat.Tests.SceneBeep", "speed": {"$var": "fast"}} ]} ] } } ] }
    ]
  })";
  const auto objects = SceneFile::LoadText(scene, "twins.scene.json", Active());
  ASSERT_EQ(objects.size(), 2u);
  Fsm& one = *objects[0]->GetComponent<LudomatFSM>()->FsmPtr();
  Fsm& two = *objects[1]->GetComponent<LudomatFSM>()->FsmPtr();
  FsmState& a1 = *one.GetState("A");
  FsmState& a2 = *two.GetState("A");
  ASSERT_EQ(a1.GetActions().size(), 1u);
  ASSERT_EQ(a2.GetActions().size(), 1u);
  // Each action must follow its own machine. If both pointed at one "fast", setting the variable
  // in machine One would also change the speed in machine Two.
  EXPECT_EQ(dynamic_cast<const SceneBeep&>(*a1.Actions[0]).speed.get(), one.Variables->GetFsmFloat("fast").get());
  EXPECT_EQ(dynamic_cast<const SceneBeep&>(*a2.Actions[0]).speed.get(), two.Variables->GetFsmFloat("fast").get());
  // In contrast to the variables above, which belong to one machine each, the stores' entries for
  // "fast" must be one and the same.
  EXPECT_EQ(a1.ActionData->FloatVars->at(0), a2.ActionData->FloatVars->at(0));
  EXPECT_EQ(a1.ActionData->FloatVars->at(0)->Name, "fast");
}

TEST_F(SceneFileTest, ObjectsWakeInSceneOrderAfterEverythingWasRead) {
  // The returned objects are not needed; the journal filled by the probes during the load is the
  // evidence.
  SceneFile::LoadText(kScene, "test.scene.json", Active());
  // The child is listed first but wakes with its parent, which is activated after it:
  // the disabled probe on Root wakes yet is not enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"Root Awake", "Child Awake", "Child OnEnable"}));
}

TEST_F(SceneFileTest, MalformedScenesAreRefusedWithTheirPlaceAndLeaveNothing) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;  // part of the message
  };
  // The text is pasted between the brackets of "objects", so one argument may hold several objects
  // separated by commas, as the duplicate id and parent cycle cases do.
  auto withObject = [](const std::string& object) {
    return R"({"$type": "Scene", "name": "Bad", "objects": [)" + object + "]}";
  };
  // Places the component at objects[0] "Obj", components[0], which is why the expected messages
  // contain those indices and names.
  auto withComponent = [&](const std::string& component) {
    return withObject(R"({"$id": 1, "name": "Obj", "components": [)" + component + "]}");
  };
  // Goes one level deeper: the state becomes States[0] of a machine in that component, so a bad
  // action is reported at States[0] "S".Actions[0].
  auto withState = [&](const std::string& state) {
    return withComponent(R"({"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "M", "States": [)" + state + "]}}");
  };
  // Each text should contain one mistake, since the expected fragment must come from that mistake
  // and not from an earlier one. Misspellings such as "Nmae" are the point of their rows. The
  // value 1e39 is a valid double but lies beyond the largest float, about 3.4e38, and 1.5 is
  // refused because Probe::level is an integer.
  const Case cases[] = {
      {"not JSON", "{\"objects\": [", "bad.json"},
      {"not an object", "[]", "a scene file is a JSON object"},
      {"missing objects", R"({"$type": "Scene"})", "missing key \"objects\""},
      {"unknown scene key", R"({"objects": [], "extra": 1})", "unknown key \"extra\""},
      {"unknown object key", withObject(R"({"name": "Obj", "colour": 1})"), "objects[0] \"Obj\": unknown key \"colour\""},
      {"wrong name type", withObject(R"({"name": 5})"), "objects[0].name"},
      {"wrong active type", withObject(R"({"name": "Obj", "active": "yes"})"), "objects[0] \"Obj\".active"},
      {"layer out of range", withObject(R"({"name": "Obj", "layer": 32})"), "\"Obj\".layer"},
      {"undefined tag", withObject(R"({"name": "Obj", "tag": "Nope"})"), "\"Obj\".tag"},
      {"short position", withObject(R"({"name": "Obj", "position": [1, 2]})"), "\"Obj\".position"},
      {"non-finite text float", withObject(R"({"name": "Obj", "position": [1, "Inf", 0]})"), "\"Obj\".position"},
      {"float out of range", withObject(R"({"name": "Obj", "scale": [1e39, 1, 1]})"), "\"Obj\".scale"},
      {"rotation and euler", withObject(R"({"name": "Obj", "rotation": [0,0,0,1], "euler": [0,0,0]})"), "either"},
      {"duplicate id", withObject(R"({"$id": 1, "name": "A"}, {"$id": 1, "name": "B"})"), "used twice"},
      {"dangling parent", withObject(R"({"$id": 1, "name": "Obj", "parent": 9})"), "\"Obj\".parent: no game object"},
      {"parent cycle", withObject(R"({"$id": 1, "name": "A", "parent": 2}, {"$id": 2, "name": "B", "parent": 1})"),
       "cycle"},
      {"component without type", withComponent(R"({"level": 1})"), "components[0]: missing \"$type\""},
      {"unknown component type", withComponent(R"({"$type": "Ludomat.Nothing"})"), "unknown type \"Ludomat.Nothing\""},
      {"not a component", withComponent(R"({"$type": "Ludomat.Fsm"})"), "is not a component"},
      {"transform listed", withComponent(R"({"$type": "UnityEngine.Transform"})"), "transform"},
      {"unknown field", withComponent(R"({"$type": "Ludomat.Tests.Probe", "speed": 1})"),
       "components[0] Ludomat.Tests.Probe: unknown key \"speed\""},
      {"wrong field type", withComponent(R"({"$type": "Ludomat.Tests.Probe", "level": 1.5})"), ".level"},
      {"dangling reference", withComponent(R"({"$type": "Ludomat.Tests.Probe", "other": {"$ref": 77}})"), ".other"},
      {"enabled on no behaviour", withComponent(R"({"$type": "UnityEngine.BoxCollider", "enabled": true})"),
       "no enabled flag"},
      {"both action forms", withState(R"({"Name": "S", "ActionData": {}, "Actions": []})"), "not both"},
      {"unknown action type", withState(R"({"Name": "S", "Actions": [{"$type": "Ludomat.Tests.Missing"}]})"),
       "States[0] \"S\".Actions[0]"},
      {"not an action", withState(R"({"Name": "S", "Actions": [{"$type": "Ludomat.Tests.Probe"}]})"),
       "not an action class"},
      {"unknown action field", withState(R"({"Name": "S", "Actions": [{"$type": "Ludomat.Tests.SceneBeep", "x": 1}]})"),
       "unknown key \"x\""},
      {"non-finite int field",
       withState(R"({"Name": "S", "Actions": [{"$type": "Ludomat.Tests.SceneBeep", "count": "NaN"}]})"), ".count"},
      {"wrong action flag", withState(R"({"Name": "S", "Actions": [{"$type": "Ludomat.Tests.SceneBeep", "$enabled": 1}]})"),
       "$enabled"},
      {"unknown machine key", withComponent(R"({"$type": "Ludomat.LudomatFSM", "fsm": {"Nmae": "M"}})"),
       "fsm: unknown key \"Nmae\""},
      {"bad store", withState(R"({"Name": "S", "ActionData": {"TypeNames": 3}})"), "ActionData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted anew for each case, so the check below measures what this load alone added to the
    // scene.
    const int before = Active().rootCount();
    try {
      SceneFile::LoadText(c.text, "bad.json", Active());
      // ADD_FAILURE records the error and lets the loop go on, so one scene that loads by mistake
      // does not hide the remaining cases.
      ADD_FAILURE() << "loaded";
    } catch (const SceneJsonError& e) {
      const std::string message = e.what();
      // The file name is required in each message, on top of the case's own fragment.
      EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // Several cases fail only at a component or an action, when the object around it has already
    // been read; even then no root may remain in the scene.
    EXPECT_EQ(Active().rootCount(), before);
    // An empty journal shows that no probe woke before the error was found, and the empty host
    // list below that no machine stayed registered.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(FsmHost::FsmList().empty());
  }
}

TEST_F(SceneFileTest, LoadSaveLoadGivesTheSameStores) {
  SceneFile::LoadText(kScene, "test.scene.json", Active());
  const json first = SceneFile::Write(Active());
  engine::Scene second = engine::SceneManager::CreateScene("Second");
  // The written document is loaded into a second scene, so the original stays in place for the
  // comparison.
  const auto copies = SceneFile::LoadText(first.dump(), "saved.json", second);
  ASSERT_EQ(copies.size(), 2u);
  json again = SceneFile::Write(second);
  // The two scenes have different names, "Second" for the copy, and that is the one difference
  // allowed between the documents.
  again["name"] = first["name"];
  EXPECT_EQ(again, first);
  // The stores themselves, through their own JSON form.
  auto original = engine::GameObject::Find("/Root");
  ASSERT_TRUE(original.isSet());
  SceneJsonWriter writer("compare");
  // The writer puts Root first although kScene lists Child first, so copies[0] is the object with
  // the machine.
  const auto& copyState = *copies[0]->GetComponent<LudomatFSM>()->FsmPtr()->GetState("A");
  const auto& state = *original->GetComponent<LudomatFSM>()->FsmPtr()->GetState("A");
  EXPECT_EQ(ActionDataJson::Write(*copyState.ActionData, writer), ActionDataJson::Write(*state.ActionData, writer));
  // Stored form: no readable actions are written.
  EXPECT_FALSE(first["objects"][0]["components"][1]["fsm"]["States"][0].contains("Actions"));
}

// Forwarding components are scene components: a host's hidden ones are saved under their
// classes and come back hidden; a GUI forwarding component may be placed by hand.
TEST_F(SceneFileTest, ForwardingComponentsSaveAndLoadUnderTheirClasses) {
  // The mouse component is not listed; the machine's "MOUSE DOWN" event is what makes the host add
  // it. The GUI component is listed and points at its host by id.
  const char* const scene = R"({"$type": "Scene", "name": "Test", "objects": [
    {"$id": 1, "name": "Button", "components": [
      {"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "B", "StartState": "S", "Events": ["MOUSE DOWN"],
                                                 "States": [{"Name": "S"}]}},
      {"$type": "Ludomat.LudomatOnGUIProxy", "$id": 3, "host": {"$ref": 2}}]}]})";
  const auto objects = SceneFile::LoadText(scene, "test.scene.json", Active());
  ASSERT_EQ(objects.size(), 1u);
  auto mouse = objects[0]->GetComponent<LudomatMouseEventsProxy>();
  // Checked before saving, since the rest of the test is about a component that the host added by
  // itself.
  ASSERT_TRUE(mouse.exists());
  const json saved = SceneFile::Write(Active());
  std::vector<std::string> types;
  for (const json& component : saved["objects"][0]["components"]) types.push_back(component["$type"]);
  // The order matters: listed components come first in file order, and the one the host added
  // follows them.
  EXPECT_EQ(types, (std::vector<std::string>{"Ludomat.LudomatFSM", "Ludomat.LudomatOnGUIProxy",
                                             "Ludomat.LudomatMouseEventsProxy"}));
  // The double braces build the object {"$ref": 2}, the id under which the machine host was
  // declared.
  EXPECT_EQ(saved["objects"][0]["components"][1]["host"], json({{"$ref", 2}}));

  engine::Scene second = engine::SceneManager::CreateScene("Second");
  const auto copies = SceneFile::LoadText(saved.dump(), "saved.json", second);
  ASSERT_EQ(copies.size(), 1u);
  // The saved text holds both causes for this component, its own entry and the "MOUSE DOWN" event,
  // so the host has to accept the loaded one instead of adding another.
  EXPECT_EQ(copies[0]->GetComponents<LudomatMouseEventsProxy>().size(), 1u) << "not added a second time";
  auto reloaded = copies[0]->GetComponent<LudomatMouseEventsProxy>();
  EXPECT_EQ(reloaded->hideFlags(), engine::HideFlags::HideInInspector);
  auto gui = copies[0]->GetComponent<LudomatOnGUIProxy>();
  ASSERT_TRUE(gui.exists());
  // Only the component the host created is hidden; the one placed by hand must stay visible after
  // the round trip.
  EXPECT_EQ(gui->hideFlags(), engine::HideFlags::None);
  EXPECT_EQ(gui->host.ptr(), copies[0]->GetComponent<LudomatFSM>().ptr());
}

TEST_F(SceneFileTest, TheSceneManagerLoadsFilesAndRefusesBrokenOnes) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("ludomat_scenes_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary that ends with the statement, so the file is flushed and closed
  // before a load reads it.
  std::ofstream(dir / "Good.scene.json") << kScene;
  std::ofstream(dir / "Broken.scene.json") << R"({"objects": [{"name": "X", "components": [{"$type": "Nope"}]}]})";
  // Maps a scene name to a path, for example "Good" to Good.scene.json in dir. It holds dir by
  // reference, so loads through it must happen before the test returns.
  InstallSceneFileLoader([&dir](const engine::SceneLoadRequest& request) {
    return (dir / (request.name + ".scene.json")).string();
  });
  std::vector<std::string> loaded;
  // Each entry records the scene's name and the journal's size at the moment of the event, which
  // shows whether the objects had already woken.
  engine::SceneManager::sceneLoaded().Add(engine::SubscriberKey::Tagged(&loaded), [&](engine::Scene scene, engine::LoadSceneMode) {
    loaded.push_back(scene.name() + " " + std::to_string(journal.size()));
  });
  // ProcessPendingLoads follows each LoadScene, and results are read only after it.
  engine::SceneManager::LoadScene("Broken");
  engine::SceneManager::ProcessPendingLoads();
  EXPECT_NE(LastSceneLoadError().find("Broken.scene.json"), std::string::npos) << LastSceneLoadError();
  // A refused file still becomes the active scene, but an empty one; the reason is kept in
  // LastSceneLoadError.
  EXPECT_EQ(Active().rootCount(), 0);
  engine::SceneManager::LoadScene("Good");
  engine::SceneManager::ProcessPendingLoads();
  // A load that succeeds clears the error the previous one left.
  EXPECT_EQ(LastSceneLoadError(), "");
  // kScene has two objects but one root, since Child hangs below Root.
  EXPECT_EQ(Active().rootCount(), 1);
  // sceneLoaded comes after the objects woke (three journal lines by then).
  EXPECT_EQ(loaded, (std::vector<std::string>{"Broken 0", "Good 3"}));

  // A prefab through the resources: an asset hierarchy whose components get no messages.
  std::ofstream(dir / "Thing.prefab.json") << R"({"$type": "Scene", "objects": [
    {"$id": 1, "name": "Thing", "components": [{"$type": "Ludomat.Tests.Probe"}]},
    {"$id": 2, "name": "Part", "parent": 1, "components": [{"$type": "Ludomat.Tests.Probe"}]}]})";
  std::ofstream(dir / "Orphan.prefab.json") << kScene;  // its first object has a parent
  // From here on, resource names are looked up in dir, so "Thing" finds Thing.prefab.json.
  engine::Resources::setRoot(dir.string());
  // Removes the three lines of the "Good" scene; otherwise the check that a prefab's probes stay
  // silent would fail.
  journal.clear();
  auto prefab = engine::Resources::Load<engine::GameObject>("Thing");
  ASSERT_TRUE(prefab.isSet());
  EXPECT_EQ(prefab->name(), "Thing");
  EXPECT_EQ(prefab->transform()->childCount(), 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(prefab->isAsset());
  // A prefab is a template and not part of a scene, so it is not active in the hierarchy although
  // its file does not switch it off.
  EXPECT_FALSE(prefab->activeInHierarchy());
  // A prefab that cannot be used gives an empty reference here, not an exception.
  EXPECT_FALSE(engine::Resources::Load<engine::GameObject>("Orphan").isSet());
  std::filesystem::remove_all(dir);
}

// The scene's name is read without building the document: only the top-level key counts,
// wherever it stands; a file without one (or not JSON) gives the empty name.
TEST_F(SceneFileTest, SceneNameIsTheTopLevelNameOnly) {
  const auto dir = std::filesystem::temp_directory_path() / ("ludomat-name-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The second row puts the name after objects that have names of their own. The third has a
  // top-level name that is a number, which counts as no name, and the nested one must not take its
  // place.
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {R"({"$type": "Scene", "name": "Main", "objects": []})", "Main"},
      {R"({"objects": [{"name": "Inner", "components": [{"name": "x"}]}], "name": "Last"})", "Last"},
      {R"({"meta": {"name": "Nested"}, "name": 3, "objects": []})", ""},
      {R"({"objects": [{"name": "Inner"}]})", ""},
      {R"([{"name": "InArray"}])", ""},
      {R"({"name": )", ""},
      {"not json", ""},
  };
  for (const auto& c : cases) {
    const auto path = (dir / "s.scene.json").string();
    // Opening the stream truncates the file, so each case replaces the text of the one before it
    // at the same path.
    std::ofstream(path) << c.text;
    EXPECT_EQ(SceneFile::ReadSceneName(path), c.name) << c.text;
  }
  // A file that does not exist is treated like one without a name and raises no error.
  EXPECT_EQ(SceneFile::ReadSceneName((dir / "missing.scene.json").string()), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ludomat::testing
