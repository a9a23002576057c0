// Templates: the template asset among the resources, host components that run a private
// copy of a template's machine, template controls (overrides kept in step with the
// template, machines made with them, copies of controls), and template controls in the
// action store (writer, copy, JSON form and rebuild).

#include "hosting/TemplateControl.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "core/VariableOverride.h"
#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "hosting/ActionDataJson.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using json = nlohmann::json;

// Notes "<tag> <amount>" when entered.
class CopyProbe final : public FsmStateAction {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  Var<FsmFloat> amount = 0.0f;
  std::string tag;
  void OnEnter() override {
    if (journal != nullptr) journal->push_back(tag + " " + std::to_string(static_cast<int>(amount->Value)));
    Finish();
  }
};

// An action that names a template.
class RunTemplate final : public FsmStateAction {
 public:
  std::shared_ptr<TemplateControl> control;
};

// Names resources by their asset name, as scene files do.
class AssetNames final : public SceneRefWriter {
 public:
  json WriteRef(const engine::Object& object) override {
    return object.isAsset() ? json{{"$asset", object.name()}} : json();
  }
};

// A template with shown variables speed (1) and label ("walker"), a hidden variable (3),
// and one state whose probe notes the speed.
const char* const kWalker = R"({"$type": "Ludomat.FsmTemplate", "Category": "Movers",
  "fsm": {"Name": "Walker", "StartState": "Walk",
    "Variables": {"FloatVariables": [{"Name": "speed", "Value": 1, "ShowInInspector": true, "UseVariable": true},
                                     {"Name": "hidden", "Value": 3}],
                  "StringVariables": [{"Name": "label", "Value": "walker", "ShowInInspector": true}]},
    "States": [{"Name": "Walk", "Actions": [
      {"$type": "Ludomat.Tests.CopyProbe", "amount": {"$var": "speed"}, "tag": "walk"}]}]}})";

class TemplateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallKitModulesWithHost();
    auto& reg = engine::rt::TypeRegistry::Instance();
    reg.type<CopyProbe>("Ludomat.Tests", "CopyProbe")
        .base<FsmStateAction>()
        .field("amount", &CopyProbe::amount)
        .field("tag", &CopyProbe::tag);
    reg.type<RunTemplate>("Ludomat.Tests", "RunTemplate").base<FsmStateAction>().field("control", &RunTemplate::control);
    CopyProbe::journal = &journal;
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-template-test-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Walker.json") << kWalker;
    engine::Resources::setRoot(folder_.string());
  }
  void TearDown() override {
    CopyProbe::journal = nullptr;
    EngineTest::TearDown();
    engine::rt::TypeRegistry::Reset();
    std::filesystem::remove_all(folder_);
  }

  static engine::Ref<FsmTemplate> Walker() { return engine::Resources::Load<FsmTemplate>("Walker"); }
  static float FloatOf(const Fsm& fsm, const char* name) { return fsm.Variables->FindFsmFloat(name)->Value; }
  // The override of that name.
  static VariableOverride& Override(TemplateControl& control, const std::string& name) {
    for (const auto& item : control.VariableOverrides)
      if (item->Variable->Name == name) return *item;
    throw std::runtime_error("no override " + name);
  }
  static std::vector<std::string> OverrideNames(const TemplateControl& control) {
    std::vector<std::string> names;
    for (const auto& item : control.VariableOverrides) names.push_back(item->Variable->Name);
    return names;
  }
  // A host on a new object running its own machine with one float variable "speed".
  static engine::Ref<LudomatFSM> Host(float speed) {
    auto gameObject = engine::GameObject::Create("Runner");
    gameObject->SetActive(false);
    auto host = gameObject->AddComponent<LudomatFSM>();
    auto machine = std::make_shared<Fsm>();
    machine->Name = "Runner";
    machine->DataVersion = 2;
    auto variable = std::make_shared<FsmFloat>("speed");
    variable->Value = speed;
    machine->Variables->FloatVariables.push_back(variable);
    host->SetFsm(machine);
    gameObject->SetActive(true);
    return host;
  }

  std::vector<std::string> journal;
  std::filesystem::path folder_;
};

TEST_F(TemplateTest, ATemplateLoadsFromTheResourcesWithItsMachineLinkedToIt) {
  auto walker = Walker();
  ASSERT_TRUE(walker.isSet());
  EXPECT_EQ(walker->Category.value_or(""), "Movers");
  ASSERT_NE(walker->fsm, nullptr);
  EXPECT_EQ(walker->fsm->Name, "Walker");
  EXPECT_EQ(walker->fsm->UsedInTemplate.ptr(), walker.ptr());
  const FsmState& walk = *walker->fsm->GetState("Walk");
  ASSERT_NE(walk.ActionData, nullptr);
  EXPECT_EQ(walk.ActionData->TypeNames, std::vector<std::string>{"Ludomat.Tests.CopyProbe"});
  EXPECT_EQ(Walker().ptr(), walker.ptr());  // loaded once
  // A template file that is not one is refused with its place.
  std::ofstream(folder_ / "Broken.json") << R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Nmae": "x"}})";
  EXPECT_FALSE(engine::Resources::Load<FsmTemplate>("Broken").isSet());
  // One that runs itself as a sub-machine cannot load (rather than load without end).
  std::ofstream(folder_ / "Self.json") << R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Self",
    "States": [{"Name": "S", "Actions": [{"$type": "Ludomat.Tests.RunTemplate", "control": {"Template": {"$asset": "Self"}}}]}]}})";
  try {
    engine::Resources::Load<FsmTemplate>("Self");
    ADD_FAILURE() << "loaded";
  } catch (const engine::ResourceCycleError& e) {
    EXPECT_NE(std::string(e.what()).find("Self.json -> Self.json"), std::string::npos) << e.what();
  }
  // The failed load left nothing behind: a fixed file loads.
  std::ofstream(folder_ / "Self.json", std::ios::trunc) << R"({"$type": "Ludomat.FsmTemplate", "fsm": {"Name": "Self"}})";
  EXPECT_TRUE(engine::Resources::Load<FsmTemplate>("Self").isSet());
}

TEST_F(TemplateTest, AHostRunsAPrivateCopyWithItsOwnNameSettingsAndValues) {
  const char* const scene = R"({"$type": "Scene", "name": "Walk", "objects": [
    {"$id": 1, "name": "Hero", "components": [
      {"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "Walker"},
       "fsm": {"Name": "Mine", "EnableDebugFlow": true, "EnableBreakpoints": false, "ShowStateLabel": false,
               "Variables": {"FloatVariables": [{"Name": "speed", "Value": 5}, {"Name": "hidden", "Value": 7}]}}}]}]})";
  const auto objects = SceneFile::LoadText(scene, "walk.scene.json", engine::SceneManager::GetActiveScene());
  auto host = objects.at(0)->GetComponent<LudomatFSM>();
  auto walker = Walker();
  ASSERT_TRUE(host->UsesTemplate());
  EXPECT_EQ(host->FsmTemplate().ptr(), walker.ptr());
  const Fsm& running = *host->FsmPtr();
  EXPECT_NE(&running, walker->fsm.get());
  EXPECT_EQ(running.Name, "Mine");
  EXPECT_TRUE(running.EnableDebugFlow);
  EXPECT_FALSE(running.EnableBreakpoints);
  EXPECT_FALSE(running.ShowStateLabel);
  EXPECT_FALSE(running.UsedInTemplate.isSet());
  EXPECT_EQ(FloatOf(running, "speed"), 5.0f);   // shown: the component's value
  EXPECT_EQ(FloatOf(running, "hidden"), 3.0f);  // not shown: the template's
  EXPECT_EQ(*running.Variables->FindFsmString("label")->Value, "walker");

  engine::Player::Step();
  EXPECT_EQ(journal, std::vector<std::string>{"walk 5"});
  EXPECT_EQ(FloatOf(*walker->fsm, "speed"), 1.0f);
  EXPECT_FALSE(walker->fsm->Started);
  EXPECT_EQ(walker->fsm->GetState("Walk")->Fsm, walker->fsm.get());

  // Saved back, the component still names its template.
  const json saved = SceneFile::Write(engine::SceneManager::GetActiveScene());
  EXPECT_EQ(saved["objects"][0]["components"][0]["fsmTemplate"], json({{"$asset", "Walker"}}));
}

// A host that names a template and has no machine of its own keeps its template: from a
// scene file or added at run time, it runs the template's machine, still uses the
// template, and a save names the template again, so the saved scene runs the same.
TEST_F(TemplateTest, AHostWithATemplateAndNoMachineKeepsItsTemplate) {
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "scene file" : "added at run time");
    journal.clear();
    engine::Ref<LudomatFSM> host;
    if (fromFile) {
      const char* const scene = R"({"$type": "Scene", "name": "Walk", "objects": [
        {"$id": 1, "name": "Hero", "components": [{"$type": "Ludomat.LudomatFSM", "fsmTemplate": {"$asset": "Walker"}}]}]})";
      host = SceneFile::LoadText(scene, "walk.scene.json", engine::SceneManager::GetActiveScene())
                 .at(0)
                 ->GetComponent<LudomatFSM>();
    } else {
      auto gameObject = engine::GameObject::Create("Hero");
      gameObject->SetActive(false);
      host = gameObject->AddComponent<LudomatFSM>();
      host->fsmTemplate = Walker();
      gameObject->SetActive(true);
    }
    ASSERT_TRUE(host.exists());
    EXPECT_TRUE(host->UsesTemplate());
    EXPECT_EQ(host->FsmTemplate().ptr(), Walker().ptr());
    ASSERT_NE(host->FsmPtr(), nullptr);
    EXPECT_NE(host->FsmPtr()->GetState("Walk"), nullptr);
    engine::Player::Step();
    EXPECT_EQ(journal, std::vector<std::string>{"walk 1"});

    const json saved = SceneFile::Write(engine::SceneManager::GetActiveScene());
    EXPECT_EQ(saved["objects"][0]["components"][0]["fsmTemplate"], json({{"$asset", "Walker"}}));
    engine::Object::DestroyImmediate(host->gameObject());
    journal.clear();
    auto again = SceneFile::LoadText(saved.dump(), "saved.scene.json", engine::SceneManager::GetActiveScene())
                     .at(0)
                     ->GetComponent<LudomatFSM>();
    EXPECT_TRUE(again->UsesTemplate());
    engine::Player::Step();
    EXPECT_EQ(journal, std::vector<std::string>{"walk 1"});
    engine::Object::DestroyImmediate(again->gameObject());
  }
}

TEST_F(TemplateTest, SettingATemplateResetsTheMachineToTheTemplatesVariables) {
  auto host = Host(5.0f);
  host->SetFsmTemplate(Walker());
  const Fsm& running = *host->FsmPtr();
  EXPECT_EQ(running.Name, "Runner");
  EXPECT_EQ(FloatOf(running, "speed"), 1.0f);
  EXPECT_EQ(FloatOf(running, "hidden"), 3.0f);
  ASSERT_NE(running.GetState("Walk"), nullptr);
  EXPECT_EQ(running.GetState("Walk")->Fsm, &running);
  // No template: a fresh machine of that name; Reset forgets the template.
  host->SetFsmTemplate(nullptr);
  EXPECT_EQ(host->FsmPtr()->Name, "Runner");
  EXPECT_EQ(host->FsmPtr()->GetState("Walk"), nullptr);
  host->SetFsmTemplate(Walker());
  host->Reset();
  EXPECT_FALSE(host->UsesTemplate());
}

TEST_F(TemplateTest, AHostWhoseTemplateHasNoMachineRunsItsOwn) {
  auto empty = engine::ScriptableObject::CreateInstance<FsmTemplate>();
  empty->setName("Empty");
  auto gameObject = engine::GameObject::Create("Runner");
  gameObject->SetActive(false);
  auto host = gameObject->AddComponent<LudomatFSM>();
  host->fsmTemplate = empty;
  auto log = engine::Debug::Record();
  gameObject->SetActive(true);
  ASSERT_NE(host->FsmPtr(), nullptr);
  EXPECT_TRUE(host->UsesTemplate()) << "the template stays named";
  EXPECT_EQ(log->messages(engine::LogType::Error).size(), 1u);
  engine::Player::Step();  // runs without error
  EXPECT_TRUE(log->messages(engine::LogType::Exception).empty());
}

TEST_F(TemplateTest, AControlMakesSubMachinesWithTheCurrentOverrideValues) {
  auto host = Host(0.0f);
  Fsm& root = *host->FsmPtr();
  TemplateControl control;
  control.SetTemplate(Walker());
  EXPECT_EQ(OverrideNames(control), (std::vector<std::string>{"speed", "label"}));
  Override(control, "speed").FsmVar->SetValue(engine::rt::Box(9.0f));
  Override(control, "label").FsmVar->SetValue(engine::rt::Box(std::string("runner")));

  auto first = root.CreateSubFsm(control);
  EXPECT_EQ(control.ID, 0);
  EXPECT_EQ(first->GetHost(), &root);
  EXPECT_EQ(FloatOf(*first, "speed"), 9.0f);
  EXPECT_EQ(*first->Variables->FindFsmString("label")->Value, "runner");
  EXPECT_EQ(FloatOf(*first, "hidden"), 3.0f);
  EXPECT_EQ(first->GetGameObject().ptr(), host->gameObject().ptr());
  // The run-machine actions start the sub-machine themselves.
  first->OnEnable();
  first->Start();
  EXPECT_EQ(journal, std::vector<std::string>{"walk 9"});

  Override(control, "speed").FsmVar->SetValue(engine::rt::Box(4.0f));
  auto second = root.CreateSubFsm(control);
  EXPECT_EQ(control.ID, 1);
  EXPECT_EQ(control.RunMachine, second);
  EXPECT_EQ(FloatOf(*second, "speed"), 4.0f);
  EXPECT_EQ(FloatOf(*first, "speed"), 9.0f);
  // Each override now refers to the last machine's variable; the template is unchanged.
  EXPECT_EQ(Override(control, "speed").Variable, second->Variables->FindFsmFloat("speed"));
  EXPECT_EQ(FloatOf(*Walker()->fsm, "speed"), 1.0f);
  // The values the run-machine actions refresh from the holders before they start one.
  control.UpdateValues();
  control.ApplyOverrides(*first);
  EXPECT_EQ(FloatOf(*first, "speed"), 4.0f);
}

TEST_F(TemplateTest, OverridesFollowTheTemplatesShownVariables) {
  auto walker = Walker();
  FsmVariableSet& variables = *walker->fsm->Variables;
  TemplateControl control;
  control.SetTemplate(walker);
  auto& speed = Override(control, "speed");
  speed.FsmVar->SetValue(engine::rt::Box(9.0f));

  // Another shown variable joins at its place; the existing override keeps its value.
  variables.FindFsmFloat("hidden")->ShowInInspector = true;
  control.UpdateOverrides();
  EXPECT_EQ(OverrideNames(control), (std::vector<std::string>{"speed", "hidden", "label"}));
  EXPECT_EQ(&Override(control, "speed"), &speed);
  EXPECT_EQ(speed.FsmVar->floatValue, 9.0f);

  // A variable that changed kind keeps its old override, which writes nothing into the
  // new variable; a variable no longer shown loses its override.
  variables.StringVariables.clear();
  auto label = std::make_shared<FsmInt>("label");
  label->Value = 6;
  label->ShowInInspector = true;
  variables.IntVariables.push_back(label);
  variables.FindFsmFloat("hidden")->ShowInInspector = false;
  control.UpdateOverrides();
  EXPECT_EQ(OverrideNames(control), (std::vector<std::string>{"speed", "label"}));
  EXPECT_EQ(Override(control, "label").FsmVar->Type(), VariableType::String);
  auto made = control.InstantiateFsm();
  EXPECT_EQ(made->Variables->FindFsmInt("label")->Value, 6);
  EXPECT_EQ(FloatOf(*made, "speed"), 9.0f);

  // Nothing shown: no overrides, and a plain copy; no template: no overrides either.
  for (const auto& variable : variables.GetAllNamedVariables()) variable->ShowInInspector = false;
  control.UpdateOverrides();
  EXPECT_TRUE(control.VariableOverrides.empty());
  EXPECT_EQ(FloatOf(*control.InstantiateFsm(), "speed"), 1.0f);
  control.SetTemplate(walker);
  control.SetTemplate(nullptr);
  EXPECT_TRUE(control.VariableOverrides.empty());
  EXPECT_THROW(control.InstantiateFsm(), engine::rt::NullReferenceException);
}

TEST_F(TemplateTest, ACopiedControlHasNewOverridesButNoMachine) {
  auto host = Host(0.0f);
  TemplateControl control;
  control.SetTemplate(Walker());
  Override(control, "speed").FsmVar->SetValue(engine::rt::Box(9.0f));
  host->FsmPtr()->CreateSubFsm(control);
  host->FsmPtr()->CreateSubFsm(control);

  TemplateControl copy(control);
  EXPECT_EQ(copy.Template.ptr(), control.Template.ptr());
  EXPECT_EQ(OverrideNames(copy), OverrideNames(control));
  EXPECT_NE(copy.VariableOverrides[0], control.VariableOverrides[0]);
  EXPECT_EQ(Override(copy, "speed").FsmVar->floatValue, 9.0f);
  EXPECT_EQ(copy.RunMachine, nullptr);
  EXPECT_EQ(copy.ID, 0);
}

TEST_F(TemplateTest, ControlsRoundTripThroughTheStoreAndRebuildWithTheirVariablesBound) {
  auto host = Host(7.0f);
  Fsm& machine = *host->FsmPtr();
  auto run = std::make_shared<RunTemplate>();
  run->control = std::make_shared<TemplateControl>();
  run->control->SetTemplate(Walker());
  Override(*run->control, "label").FsmVar->SetValue(engine::rt::Box(std::string("stored")));
  // The speed override follows the running machine's variable of its name.
  Override(*run->control, "speed").FsmVar->UseVariable = true;
  auto state = std::make_shared<FsmState>(&machine);
  state->Name = "Run";
  auto store = std::make_shared<ActionParamData>();
  store->SaveActions(*state, {run, std::make_shared<RunTemplate>()});
  EXPECT_EQ(store->ParamCodes, (std::vector<ParamDataType>{ParamDataType::TemplateControl, ParamDataType::TemplateControl}));
  ASSERT_TRUE(store->TemplateControls.has_value());
  EXPECT_EQ(store->TemplateControls->at(0), run->control);
  EXPECT_EQ(store->TemplateControls->at(1), nullptr);

  // A store copy holds copies of the controls; missing entries stay missing.
  auto copied = store->Copy();
  EXPECT_NE(copied->TemplateControls->at(0), run->control);
  EXPECT_EQ(copied->TemplateControls->at(0)->Template.ptr(), Walker().ptr());
  EXPECT_EQ(copied->TemplateControls->at(1), nullptr);

  // The JSON form names the template as an asset and reads back the same.
  AssetNames names;
  const SceneJsonWriter writer("store", &names);
  const json written = ActionDataJson::Write(*store, writer);
  EXPECT_EQ(written["TemplateControls"][0]["Template"], json({{"$asset", "Walker"}}));
  EXPECT_TRUE(written["TemplateControls"][1].is_null());
  EXPECT_FALSE(written["TemplateControls"][0].contains("RunMachine"));
  auto read = ActionDataJson::Read(written, SceneJsonReader("store"));
  EXPECT_EQ(ActionDataJson::Write(*read, writer), written);

  // Rebuilt: the stored control itself, its overrides bound as the rebuild binds them.
  state->ActionData = read;
  state->LoadActions();
  ASSERT_EQ(state->Actions.size(), 2u);
  auto rebuilt = std::dynamic_pointer_cast<RunTemplate>(state->Actions[0]);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->control, read->TemplateControls->at(0));
  EXPECT_EQ(std::dynamic_pointer_cast<RunTemplate>(state->Actions[1])->control, nullptr);
  TemplateControl& control = *rebuilt->control;
  // Targets that use a variable become the template's variable of their name; the others
  // stay as read.
  EXPECT_EQ(Override(control, "speed").Variable, Walker()->fsm->Variables->FindFsmFloat("speed"));
  EXPECT_NE(Override(control, "label").Variable, Walker()->fsm->Variables->FindFsmString("label"));
  EXPECT_EQ(Override(control, "speed").FsmVar->NamedVar(), machine.Variables->FindFsmFloat("speed"));
  EXPECT_EQ(Override(control, "label").FsmVar->stringValue.value_or(""), "stored");

  auto sub = machine.CreateSubFsm(control);
  control.UpdateValues();
  control.ApplyOverrides(*sub);
  EXPECT_EQ(FloatOf(*sub, "speed"), 7.0f);
  EXPECT_EQ(*sub->Variables->FindFsmString("label")->Value, "stored");
}

TEST_F(TemplateTest, InstantiatingAHostGivesTheCopyAMachineOfItsOwn) {
  auto host = Host(5.0f);
  host->FsmPtr()->ManualUpdate = true;
  auto copy = engine::Object::Instantiate(host->gameObject()).as<engine::GameObject>();
  auto copyHost = copy->GetComponent<LudomatFSM>();
  ASSERT_TRUE(copyHost.isSet());
  ASSERT_NE(copyHost->FsmPtr(), nullptr);
  EXPECT_NE(copyHost->FsmPtr(), host->FsmPtr());
  EXPECT_EQ(copyHost->FsmPtr()->Owner.ptr(), copyHost.ptr());
  EXPECT_TRUE(copyHost->FsmPtr()->ManualUpdate);
  EXPECT_EQ(FloatOf(*copyHost->FsmPtr(), "speed"), 5.0f);
  copyHost->FsmPtr()->Variables->FindFsmFloat("speed")->Value = 1.0f;
  EXPECT_EQ(FloatOf(*host->FsmPtr(), "speed"), 5.0f);
  EXPECT_EQ(host->FsmPtr()->Owner.ptr(), host.ptr());
}

}  // namespace
}  // namespace ludomat::testing
