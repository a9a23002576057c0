// Machine copies and sub-machines: what a copy takes and what it owns, copies with an
// override set, state copies, sub-machines made through template controls (their IDs,
// host chain and lookup by name) and the depth-first destruction of sub-machines.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmTransition.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/ScriptableObject.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmTemplate.h"
#include "hosting/TemplateControl.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

// Builds machines, states and template controls by hand, copies or instantiates them, and compares
// pointers and values to find out what is shared and what is new. A copy starts out detached: its
// states still point to the source machine and its events are private objects until Init binds the
// states and swaps in the registered events. Sub-machines come from a template's machine through
// CreateSubFsm, which also writes the ID and the new machine back into the control. The
// destruction test goes through a static hook that has to be cleared afterwards.
std::shared_ptr<FsmFloat> Float(const std::string& name, float value, bool shown = false) {
  auto variable = std::make_shared<FsmFloat>(name);
  variable->Value = value;
  variable->ShowInInspector = shown;
  return variable;
}

class MachineCopyTest : public MachineTest {
 protected:
  void TearDown() override {
    // The hook is static and would outlive its test. It goes before the base teardown, so a
    // machine destroyed from here on cannot reach the recording lambda, whose target pointer is
    // null by then.
    Fsm::DestroyHook = nullptr;
    MachineTest::TearDown();
  }

  // A template asset holding a machine of that name.
  static engine::Ref<FsmTemplate> Template(const std::string& machineName) {
    // Every call makes a new asset with a new machine, so two templates never share one, even
    // under the same name.
    auto asset = engine::ScriptableObject::CreateInstance<FsmTemplate>();
    asset->fsm = std::make_shared<Fsm>();
    asset->fsm->Name = machineName;
    asset->fsm->DataVersion = 2;
    return asset;
  }
};

TEST_F(MachineCopyTest, ACopyTakesTheSettingsAndOwnsNewStatesEventsTransitionsAndVariables) {
  auto source = NewFsm("Walker");
  source->Description = "walks";
  source->AuxTextA = "a";
  source->AuxTextB = "b";
  source->ShowStateLabel = false;
  source->MaxLoopCount = 7;
  source->RestartOnEnable = false;
  source->EnableDebugFlow = true;
  source->EnableBreakpoints = false;
  auto idle = AddState(*source, "Idle");
  AddState(*source, "Run");
  AddTransition(*source, idle.get(), "GO", "Run");
  AddTransition(*source, nullptr, "RESET", "Idle");
  idle->ActionData = std::make_shared<ActionParamData>();
  // The first argument is a count, not a key: this makes a list of one variable, which the checks
  // below read at index 0.
  idle->ActionData->FloatVars.emplace(1, Float("", 2.5f));
  source->Events = {Ev("GO")};
  source->ExtraEvents = {Ev("EXTRA")};
  source->Variables->FloatVariables.push_back(Float("speed", 2.0f));
  auto host = Host(source);
  // What a copy leaves at a new machine's defaults.
  source->ManualUpdate = true;
  source->KeepDelayedEventsOnStateExit = true;
  source->HandleFixedUpdate = true;
  source->UsedInTemplate = engine::Ref<engine::Object>(Template("T"));
  // The frame starts the source, so that the copy is taken from a running machine and its unset
  // Started, Initialized and ActiveState mean something.
  Frame();
  ASSERT_TRUE(source->Started);

  auto copy = std::make_shared<Fsm>(*source);
  // The owner is shared, not copied: both machines belong to the same host component.
  EXPECT_EQ(copy->Owner.ptr(), source->Owner.ptr());
  EXPECT_EQ(copy->DataVersion, 2);
  EXPECT_EQ(copy->Name, "Walker");
  EXPECT_EQ(copy->Description, "walks");
  EXPECT_EQ(copy->StartState, "Idle");
  EXPECT_EQ(copy->AuxTextA, "a");
  EXPECT_EQ(copy->AuxTextB, "b");
  EXPECT_FALSE(copy->ShowStateLabel);
  EXPECT_EQ(copy->MaxLoopCount, 7);
  EXPECT_FALSE(copy->RestartOnEnable);
  EXPECT_TRUE(copy->EnableDebugFlow);
  EXPECT_FALSE(copy->EnableBreakpoints);
  EXPECT_FALSE(copy->ManualUpdate);
  EXPECT_FALSE(copy->KeepDelayedEventsOnStateExit);
  EXPECT_FALSE(copy->Preprocessed);
  EXPECT_FALSE(copy->HandleFixedUpdate);
  EXPECT_FALSE(copy->UsedInTemplate.isSet());
  EXPECT_FALSE(copy->Started);
  EXPECT_FALSE(copy->Initialized);
  EXPECT_EQ(copy->ActiveState, nullptr);

  ASSERT_EQ(copy->States.size(), 2u);
  const FsmState& idleCopy = *copy->States[0];
  EXPECT_NE(&idleCopy, idle.get());
  EXPECT_EQ(idleCopy.Name, "Idle");
  EXPECT_EQ(idleCopy.Fsm, source.get());  // until the copy prepares its data
  ASSERT_EQ(idleCopy.Transitions.size(), 1u);
  EXPECT_NE(idleCopy.Transitions[0], idle->Transitions[0]);
  // The transition object is new, but it refers to the same event as the source's transition, so a
  // copied transition answers the same event even before Init.
  EXPECT_EQ(idleCopy.Transitions[0]->FsmEvent, idle->Transitions[0]->FsmEvent);
  EXPECT_EQ(idleCopy.Transitions[0]->ToState, "Run");
  ASSERT_NE(idleCopy.ActionData, nullptr);
  EXPECT_NE(idleCopy.ActionData, idle->ActionData);
  // The copy reaches down into the action data: the variable inside the store is a new object too,
  // with the value 2.5 carried over.
  EXPECT_NE(idleCopy.ActionData->FloatVars->at(0), idle->ActionData->FloatVars->at(0));
  EXPECT_EQ(idleCopy.ActionData->FloatVars->at(0)->Value, 2.5f);

  // Events of its own until its data is prepared (the source declared RESET for its
  // global transition when it prepared its data).
  ASSERT_EQ(copy->Events.size(), 2u);
  // Ev gives the registered event, so a differing pointer with an equal name shows that the list
  // holds private copies. The transitions differ here, as they keep the registered event.
  EXPECT_NE(copy->Events[0], Ev("GO"));
  EXPECT_EQ(copy->Events[0]->Name(), "GO");
  EXPECT_EQ(copy->Events[1]->Name(), "RESET");
  ASSERT_EQ(copy->ExtraEvents.size(), 1u);
  EXPECT_NE(copy->ExtraEvents[0], Ev("EXTRA"));
  ASSERT_EQ(copy->GlobalTransitions.size(), 1u);
  EXPECT_NE(copy->GlobalTransitions[0], source->GlobalTransitions[0]);
  EXPECT_EQ(copy->GlobalTransitions[0]->FsmEvent, Ev("RESET"));

  // The variables are independent in both directions.
  ASSERT_NE(copy->Variables, source->Variables);
  auto speedCopy = copy->Variables->FindFsmFloat("speed");
  ASSERT_NE(speedCopy, nullptr);
  EXPECT_EQ(speedCopy->Value, 2.0f);
  // Writing 5.0 to the copy leaves the source at 2.0, and writing 3.0 to the source afterwards
  // leaves the copy at 5.0.
  speedCopy->Value = 5.0f;
  EXPECT_EQ(source->Variables->FindFsmFloat("speed")->Value, 2.0f);
  source->Variables->FindFsmFloat("speed")->Value = 3.0f;
  EXPECT_EQ(speedCopy->Value, 5.0f);

  // Initialised, it binds its states and takes the registered events; the source runs on.
  copy->Init(copy->Owner);
  EXPECT_EQ(copy->States[0]->Fsm, copy.get());
  EXPECT_EQ(copy->Events[0], Ev("GO"));
  EXPECT_EQ(copy->ExtraEvents[0], Ev("EXTRA"));
  EXPECT_EQ(idle->Fsm, source.get());
  EXPECT_EQ(source->ActiveState, idle);
}

TEST_F(MachineCopyTest, AnOverrideSetReachesOnlyShownVariablesOfTheSameNameAndKind) {
  auto source = NewFsm("Walker");
  // The three floats cover the cases: "speed" is shown and overridden, "hidden" is overridden but
  // not shown, and "other" is shown but has no override.
  source->Variables->FloatVariables = {Float("speed", 1.0f, true), Float("hidden", 1.0f), Float("other", 1.0f, true)};
  auto label = std::make_shared<FsmString>("label");
  label->Value = "walker";
  label->ShowInInspector = true;
  source->Variables->StringVariables = {label};

  FsmVariableSet overrides;
  overrides.FloatVariables = {Float("speed", 9.0f), Float("hidden", 9.0f), Float("missing", 9.0f)};
  // The same name as the shown string but another kind, so it must not replace or change the
  // label.
  auto labelAsInt = std::make_shared<FsmInt>("label");
  labelAsInt->Value = 4;
  overrides.IntVariables = {labelAsInt};

  // Of the overrides only "speed" passes, going from 1.0 to 9.0. "hidden" keeps 1.0 because it is
  // not shown, and "missing" is not added, since overrides change existing variables and never
  // create new ones.
  Fsm copy(*source, &overrides);
  EXPECT_EQ(copy.Variables->FindFsmFloat("speed")->Value, 9.0f);
  EXPECT_EQ(copy.Variables->FindFsmFloat("hidden")->Value, 1.0f);
  EXPECT_EQ(copy.Variables->FindFsmFloat("other")->Value, 1.0f);
  EXPECT_EQ(copy.Variables->FindOwnVariable("missing"), nullptr);
  EXPECT_EQ(*copy.Variables->FindFsmString("label")->Value, "walker");
  EXPECT_EQ(source->Variables->FindFsmFloat("speed")->Value, 1.0f);
}

TEST_F(MachineCopyTest, AStateCopyTakesItsDataButNeitherItsActionsNorItsRunTimeState) {
  auto machine = NewFsm();
  auto state = AddState(*machine, "Idle", {Act("a")});
  state->Description = "waits";
  state->ColorIndex = 3;
  state->Position = engine::Rect(1, 2, 3, 4);
  state->IsBreakpoint = true;
  state->IsSequence = true;
  state->AuxFlag = true;
  // These three are set to values other than zero so that the zeros in the copy prove a reset and
  // not just an untouched source.
  state->StateTime = 2.0f;
  state->LoopCount = 4;
  state->MaxLoopCountReached = 4;
  AddTransition(*machine, state.get(), "GO", "Idle");

  FsmState copy(*state);
  // The copy still names the source's machine. Whoever puts it into another machine has to bind it
  // there, as Init does for the states of a machine copy.
  EXPECT_EQ(copy.Fsm, machine.get());
  EXPECT_EQ(copy.Name, "Idle");
  EXPECT_EQ(copy.Description, "waits");
  EXPECT_EQ(copy.ColorIndex, 3);
  EXPECT_EQ(copy.Position, engine::Rect(1, 2, 3, 4));
  EXPECT_TRUE(copy.IsBreakpoint);
  EXPECT_TRUE(copy.IsSequence);
  EXPECT_TRUE(copy.AuxFlag);
  ASSERT_EQ(copy.Transitions.size(), 1u);
  EXPECT_NE(copy.Transitions[0], state->Transitions[0]);
  // The source has one live action, yet the copy's list is empty: actions are not carried over by
  // the state copy itself.
  EXPECT_TRUE(copy.Actions.empty());
  EXPECT_EQ(copy.ActionData, nullptr);  // the source has no store
  EXPECT_EQ(copy.StateTime, 0.0f);
  EXPECT_EQ(copy.LoopCount, 0);
  EXPECT_EQ(copy.MaxLoopCountReached, 0);
}

TEST_F(MachineCopyTest, SubMachinesGetTheirIndexesAsIdsAndFormTheHostChain) {
  auto root = NewFsm("Root");
  AddState(*root, "Idle");
  auto host = Host(root);
  TemplateControl walkers;
  walkers.Template = Template("Walker");
  TemplateControl jumpers;
  jumpers.Template = Template("Jumper");

  // The ID is the new machine's position in its host's list, so the same control holds 0 after
  // this call and 1 after the next. The first machine lives on in the root's list when RunMachine
  // moves to the second.
  auto first = root->CreateSubFsm(walkers);
  EXPECT_EQ(walkers.ID, 0);
  auto second = root->CreateSubFsm(walkers);
  EXPECT_EQ(walkers.ID, 1);
  EXPECT_EQ(walkers.RunMachine, second);
  // Numbering starts again under each host: this is the first sub-machine of the second walker, so
  // its ID is 0 although the root already has two.
  auto inner = second->CreateSubFsm(jumpers);
  EXPECT_EQ(jumpers.ID, 0);

  EXPECT_EQ(root->GetSubFsmList(), (std::vector<std::shared_ptr<Fsm>>{first, second}));
  EXPECT_NE(first, second);
  for (const auto& sub : {first, second, inner}) {
    EXPECT_TRUE(sub->IsSubFsm());
    // No frame has run since hosting, so it is CreateSubFsm itself that initialises the new
    // machine.
    EXPECT_TRUE(sub->Initialized);
    EXPECT_EQ(sub->Owner.ptr(), host.ptr());
    EXPECT_EQ(sub->GetRootFsm(), root.get());
  }
  // GetHost goes up one level, to the walker, while the root lookups follow the chain to its top.
  EXPECT_EQ(inner->GetHost(), second.get());
  EXPECT_EQ(Fsm::FindRootFsm(inner.get()), root.get());
  EXPECT_FALSE(root->IsSubFsm());
  EXPECT_EQ(root->GetRootFsm(), root.get());
  // Two sub-machines share the name: the one made first is found.
  EXPECT_EQ(root->GetSubFsm("Walker"), first.get());
  // The jumper exists, but one level further down: the lookup searches a machine's direct
  // sub-machines and does not descend.
  EXPECT_EQ(root->GetSubFsm("Jumper"), nullptr);
  // A handler flag a sub-machine needs reaches the machines above it.
  inner->SetHandleFixedUpdate(true);
  EXPECT_TRUE(second->HandleFixedUpdate);
  EXPECT_TRUE(root->HandleFixedUpdate);
}

TEST_F(MachineCopyTest, AControlWithoutATemplateOrMachineMakesNoSubMachine) {
  auto root = NewFsm("Root");
  TemplateControl empty;
  EXPECT_THROW(root->CreateSubFsm(empty), engine::rt::NullReferenceException);
  TemplateControl machineless;
  machineless.Template = engine::ScriptableObject::CreateInstance<FsmTemplate>();
  EXPECT_THROW(root->CreateSubFsm(machineless), engine::rt::NullReferenceException);
  // Both calls throw before the host's list changes, so a failed creation leaves no half-made
  // entry behind.
  EXPECT_TRUE(root->GetSubFsmList().empty());
  EXPECT_EQ(machineless.RunMachine, nullptr);
}

TEST_F(MachineCopyTest, DestroyingAMachineDestroysItsSubMachinesDepthFirst) {
  // The hook's lambda captures nothing, so it reaches the local vector through this static
  // pointer.
  static std::vector<std::string>* destroyed = nullptr;
  std::vector<std::string> order;
  destroyed = &order;
  Fsm::DestroyHook = [](Fsm* fsm) { destroyed->push_back(fsm->Name); };

  auto root = NewFsm("Root");
  TemplateControl control;
  // One control can serve for several machines, because the template is read when CreateSubFsm is
  // called and the hosts keep the machines.
  control.Template = Template("A");
  auto a = root->CreateSubFsm(control);
  control.Template = Template("A1");
  a->CreateSubFsm(control);
  control.Template = Template("B");
  root->CreateSubFsm(control);

  root->OnDestroy();
  // The root starts with A, which first destroys its own A1 and then reports itself. B has no
  // sub-machines and follows in creation order, and the root comes last, after everything below
  // it.
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A", "B", "Root"}));
  EXPECT_TRUE(root->GetSubFsmList().empty());
  EXPECT_TRUE(a->GetSubFsmList().empty());
  // The vector dies with this test, so the static pointer must not keep its address.
  destroyed = nullptr;
}

}  // namespace
}  // namespace ludomat::testing
