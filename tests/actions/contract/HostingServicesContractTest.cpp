// What the action library relies on in loading and hosting, checked against the kit:
// actions rebuilt from the store with every parameter object present and named
// parameters bound to the machine's own variables, the host component's operations, and
// the type lookup by name. One test per group of services.
// (The member each service maps to: ARCHITECTURE.md, "What actions call in the kit".)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/core/EventSendingActions.h"
#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "hosting/LudomatFSM.h"
#include "hosting/ReflectionUtil.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

class HostingServicesContractTest : public ActionTest {};

TEST_F(HostingServicesContractTest, LoadedActionsHaveEveryParameterObjectAndShareNamedVariables) {
  ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A",
    "Variables": {"FloatVariables": [{"Name": "wait", "Value": 2}]},
    "States": [{"Name": "A", "Actions": [
      {"$type": "Ludomat.Actions.SendEventToFsm", "eventName": "HIT", "delay": {"$var": "wait"}}]}]})",
                          "Box"));
  Fsm& fsm = MachineOf("Box");
  const auto& actions = fsm.GetState("A")->GetActions();
  ASSERT_EQ(actions.size(), 1u);
  auto* send = dynamic_cast<actions::SendEventToFsm*>(actions[0].get());
  ASSERT_NE(send, nullptr) << "made by its type name";
  EXPECT_NE(send->gameObject, nullptr);
  EXPECT_NE(send->fsmName, nullptr);
  ASSERT_NE(send->eventName, nullptr);
  EXPECT_EQ(send->eventName->ValueOrEmpty(), "HIT");
  EXPECT_EQ(send->delay.shared(), fsm.Variables->GetFsmFloat("wait")) << "the machine's own variable object";
}

TEST_F(HostingServicesContractTest, HostComponentOperations) {
  ASSERT_TRUE(LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["GO"],
    "Variables": {"IntVariables": [{"Name": "lives", "Value": 3}]},
    "GlobalTransitions": [{"FsmEvent": "RESET", "ToState": "A"}],
    "States": [{"Name": "A", "Transitions": [{"FsmEvent": "GO", "ToState": "B"}]}, {"Name": "B"}]})",
                          "Box"));
  LudomatFSM& host = HostOf("Box");
  const auto machine = host.Fsm();
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->Owner.existing(), &host) << "reading the machine binds its owner";
  EXPECT_EQ(host.FsmName(), "M");
  host.setFsmName("Renamed");
  EXPECT_EQ(machine->Name, "Renamed");
  host.setFsmDescription("about");
  EXPECT_EQ(machine->Description, "about");
  EXPECT_EQ(host.FsmVariables(), machine->Variables.get());
  EXPECT_EQ(host.FsmStates().size(), 2u);
  EXPECT_EQ(host.FsmGlobalTransitions().size(), 1u);
  Frames(1);
  EXPECT_EQ(host.ActiveStateName(), "A");
  host.SendEventByNameC("");
  EXPECT_EQ(host.ActiveStateName(), "A") << "an empty name sends nothing";
  host.SendEventByNameC("GO");
  EXPECT_EQ(host.ActiveStateName(), "B");
  LudomatFSM::BroadcastEventByName("RESET");
  EXPECT_EQ(host.ActiveStateName(), "A") << "every enabled host's machine processes it";
}

TEST_F(HostingServicesContractTest, GlobalTypeLookupByName) {
  EXPECT_EQ(ReflectionUtil::GetGlobalType(""), nullptr);
  EXPECT_EQ(ReflectionUtil::GetGlobalType("No.Such.Type"), nullptr);
  const auto* type = ReflectionUtil::GetGlobalType("Ludomat.Actions.SendEvent");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->FullName(), "Ludomat.Actions.SendEvent");
  EXPECT_EQ(ReflectionUtil::GetGlobalType("Ludomat.Actions.SendEvent"), type) << "the same type every time";
  // The forms the script and component actions pass: module-qualified, and a bare
  // engine class name.
  EXPECT_EQ(ReflectionUtil::GetGlobalType("Ludomat.Actions.SendEvent, Ludomat"), type);
  const auto* collider = ReflectionUtil::GetGlobalType("BoxCollider");
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->FullName(), "UnityEngine.BoxCollider");
}

}  // namespace
}  // namespace ludomat::testing
