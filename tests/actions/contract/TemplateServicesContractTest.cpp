// What the run-machine actions rely on in templates, template controls and sub-machines:
// a control read with its action names the template and holds the overrides; the host
// machine makes a sub-machine from it (a copy of the template's machine, hosted by the
// running machine and owned by its host component, with the control's id its index in
// the host's sub-machine list); the overrides carry the host's current values into it;
// the sub-machine's handler flags bring its messages to the host's object; the host and
// its sub-machines reach each other with event targets. One test per group of services.
// (The member each service maps to: ARCHITECTURE.md, "What actions call in the kit".)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEventTarget.h"
#include "core/FsmState.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "core/VariableOverride.h"
#include "engine/physics/BoxCollider.h"
#include "engine/player/ObjectMessages.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Resources.h"
#include "hosting/FsmTemplate.h"
#include "hosting/LudomatProxies.h"
#include "hosting/TemplateControl.h"
#include "tests/actions/contract/ContractProbes.h"

namespace ludomat::testing {
namespace {

using Lines = std::vector<std::string>;

// The template: a shown variable "speed" (1) and a hidden "local", a state Walk with a
// probe that goes to Pinged on PING.
const char* const kWalker = R"({"$type": "Ludomat.FsmTemplate",
  "fsm": {"Name": "Walker", "StartState": "Walk",
    "Variables": {"FloatVariables": [{"Name": "speed", "Value": 1, "ShowInInspector": true},
                                     {"Name": "local", "Value": 3}]},
    "States": [{"Name": "Walk", "Actions": [{"$type": "Ludomat.Tests.ContractProbe"}],
                "Transitions": [{"FsmEvent": "PING", "ToState": "Pinged"}]},
               {"Name": "Pinged"}]}})";

// The running machine on "Runner": two run actions of the template in state Run, the
// first overriding "speed" with the host's variable "hostSpeed" (5); PONG leads to Ponged.
const char* const kRunner = R"({"Name": "Host", "StartState": "Run",
  "Variables": {"FloatVariables": [{"Name": "hostSpeed", "Value": 5}]},
  "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "PONG", "ToState": "Ponged"}], "Actions": [
      {"$type": "Ludomat.Tests.RunProbe", "control": {"Template": {"$asset": "Walker"}, "VariableOverrides": [
        {"Variable": {"$type": "Ludomat.FsmFloat", "Name": "speed", "UseVariable": true},
         "FsmVar": {"Type": 0, "VariableName": "hostSpeed", "UseVariable": true}}]}},
      {"$type": "Ludomat.Tests.RunProbe", "control": {"Template": {"$asset": "Walker"}}}]},
    {"Name": "Ponged"}]})";

class TemplateServicesContractTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("ludomat-contract-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Walker.json") << kWalker;
    engine::Resources::setRoot(folder_.string());
  }
  void TearDown() override {
    ContractTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // The runner loaded; its machine and its two run actions.
  Fsm& LoadRunner() {
    LoadMachine(kRunner, "Runner");
    Fsm& host = MachineOf("Runner");
    const auto& actions = host.GetState("Run")->GetActions();
    first = std::dynamic_pointer_cast<RunProbe>(actions.at(0));
    second = std::dynamic_pointer_cast<RunProbe>(actions.at(1));
    return host;
  }
  static float Speed(const Fsm& fsm) { return fsm.Variables->FindFsmFloat("speed")->Value; }

  std::shared_ptr<RunProbe> first;
  std::shared_ptr<RunProbe> second;
  std::filesystem::path folder_;
};

TEST_F(TemplateServicesContractTest, TheHostMachineMakesSubMachinesFromTheControlsOfItsActions) {
  const TemplateControl fresh;
  EXPECT_FALSE(fresh.Template.isSet());
  EXPECT_TRUE(fresh.VariableOverrides.empty());

  Fsm& host = LoadRunner();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->control && first->control->Template.exists()) << "read with its action, template and all";
  ASSERT_EQ(first->control->VariableOverrides.size(), 1u);
  // Made in the awake pass, in action order: hosted by the running machine, owned by its
  // host component, listed with the control's id as the index.
  ASSERT_EQ(host.GetSubFsmList().size(), 2u);
  const std::shared_ptr<Fsm> sub = first->runMachine;
  EXPECT_EQ(host.GetSubFsmList()[0], sub);
  EXPECT_EQ(host.GetSubFsmList()[1], second->runMachine);
  EXPECT_EQ(first->control->ID, 0);
  EXPECT_EQ(second->control->ID, 1);
  EXPECT_EQ(first->control->RunMachine, sub);
  EXPECT_EQ(sub->GetHost(), &host);
  EXPECT_EQ(sub->Owner.existing(), &HostOf("Runner"));
  EXPECT_TRUE(sub->GetGameObject() == engine::GameObject::Find("Runner"));
  // A copy of the template's machine, initialised: its actions are rebuilt.
  const auto walker = engine::Resources::Load<FsmTemplate>("Walker");
  EXPECT_NE(sub.get(), walker->fsm.get());
  EXPECT_EQ(sub->Name, "Walker");
  ASSERT_EQ(sub->GetState("Walk")->GetActions().size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<ContractProbe>(sub->GetState("Walk")->GetActions()[0]), nullptr);

  // Entered: the run action refreshed and applied the overrides, then started it.
  Frames(1);
  EXPECT_EQ(sub->ActiveStateName, "Walk");
  EXPECT_TRUE(sub->GetState("Walk")->GetActions()[0]->Owner == engine::GameObject::Find("Runner"));
  EXPECT_EQ(Speed(*sub), 5.0f);
  EXPECT_EQ(Speed(*second->runMachine), 1.0f) << "no override: the template's value";
  EXPECT_EQ(Speed(*walker->fsm), 1.0f) << "the template is not changed";
}

TEST_F(TemplateServicesContractTest, OverridesReadTheHostsCurrentValuesAndWriteTheSubMachinesOwnVariable) {
  Fsm& host = LoadRunner();
  Frames(1);
  TemplateControl& control = *first->control;
  const Fsm& sub = *first->runMachine;
  VariableOverride& speed = *control.VariableOverrides[0];
  host.Variables->FindFsmFloat("hostSpeed")->Value = 8.0f;
  control.UpdateValues();
  EXPECT_EQ(speed.FsmVar->GetValue().AsSingle(), 8.0f) << "the value of the variable it names";
  EXPECT_EQ(Speed(sub), 5.0f) << "nothing applied yet";
  control.ApplyOverrides(*first->runMachine);
  EXPECT_EQ(Speed(sub), 8.0f);
  EXPECT_EQ(speed.Variable, sub.Variables->FindFsmFloat("speed")) << "the variable it was applied to";

  // A machine without the name: nothing is written and the override names no variable.
  // Only the machine's own variables are searched, so a global of that name stays as it
  // is (the control's own description also looks among the globals; the override it
  // applies through does not).
  auto global = std::make_shared<FsmFloat>("speed");
  FsmVariableSet::GetGlobalVariables()->FloatVariables.push_back(global);
  Fsm bare;
  control.ApplyOverrides(bare);
  EXPECT_EQ(speed.Variable, nullptr);
  EXPECT_EQ(global->Value, 0.0f);
}

TEST_F(TemplateServicesContractTest, SubMachinesGetTheirMessagesThroughTheHostAndReachItWithEvents) {
  ContractProbe::preprocess = [](Fsm& fsm) { fsm.SetHandleTriggerEnter(true); };
  Fsm& host = LoadRunner();
  // The sub-machines' flag reached the host machine, whose object got the component.
  EXPECT_TRUE(first->runMachine->HandleTriggerEnter);
  EXPECT_TRUE(host.HandleTriggerEnter);
  const auto runner = engine::GameObject::Find("Runner");
  EXPECT_TRUE(runner->GetComponent<LudomatTriggerEnterProxy>().isSet());
  Frames(1);
  ContractProbe::Take();
  auto zone = engine::GameObject::Create("Zone")->AddComponent<engine::BoxCollider>();
  engine::ObjectMessages::SendToAll(*runner.ptr(), [&](engine::MonoBehaviour& b) { b.OnTriggerEnter(zone); });
  EXPECT_EQ(ContractProbe::Take(), (Lines{"Walker:TriggerEnter", "Walker:TriggerEnter"}))
      << "each sub-machine on the stack, as its own host's machine would be";
  EXPECT_EQ(first->runMachine->TriggerName, "Zone");

  // Every sub-machine (kind 6) from the host; the host machine (kind 5) from a sub-machine.
  host.Event(std::make_shared<FsmEventTarget>(EventTargetKind::SubFsms), "PING");
  EXPECT_EQ(first->runMachine->ActiveStateName, "Pinged");
  EXPECT_EQ(second->runMachine->ActiveStateName, "Pinged");
  EXPECT_EQ(ActiveState("Runner"), "Run");
  first->runMachine->Event(std::make_shared<FsmEventTarget>(EventTargetKind::HostFsm), "PONG");
  EXPECT_EQ(ActiveState("Runner"), "Ponged");
  EXPECT_TRUE(first->runMachine->Finished) << "stopped when its host state was left";
}

}  // namespace
}  // namespace ludomat::testing
