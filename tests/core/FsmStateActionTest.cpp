// The action base's services: finishing, target objects, coroutines run through the host
// with the machine on the execution stack.

#include <gtest/gtest.h>

#include "core/FsmExecutionStack.h"
#include "core/FsmOwnerRef.h"
#include "engine/player/IEnumerator.h"
#include "engine/player/YieldInstruction.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

class FsmStateActionTest : public MachineTest {};

TEST_F(FsmStateActionTest, SetFinishedClearsActiveOnlyWhenTrue) {
  RecordingAction action;
  action.Active = true;
  action.SetFinished(false);
  EXPECT_TRUE(action.Active);
  action.SetFinished(true);
  EXPECT_FALSE(action.Active);
  EXPECT_TRUE(action.Finished);
  EXPECT_TRUE(action.Enabled);
  EXPECT_TRUE(action.IsOpen);
  EXPECT_EQ(action.ErrorCheck(), "");
  EXPECT_EQ(action.AutoName(), "");
}

// The frame passes skip the hooks a class does not override: a state whose actions have
// no late hook runs no late pass, yet its finished check still sends FINISHED.
class UpdateOnly : public FsmStateAction {
 public:
  int updates = 0;
  void OnUpdate() override {
    if (++updates == 2) Finish();
  }
};
class GuiAndEvents final : public UpdateOnly {
 public:
  bool Event(const std::shared_ptr<FsmEvent>&) override { return false; }
  void OnGUI() override {}
};

TEST_F(FsmStateActionTest, OverriddenHooksAreFoundPerClassAndPassesSkipTheOthers) {
  EXPECT_EQ(FsmStateAction().OverriddenHooks(), 0u);
  EXPECT_EQ(UpdateOnly().OverriddenHooks(), FsmStateAction::kUpdateHook);
  EXPECT_EQ(GuiAndEvents().OverriddenHooks(),
            FsmStateAction::kUpdateHook | FsmStateAction::kEventHook | FsmStateAction::kGUIHook);
  EXPECT_EQ(RecordingAction().OverriddenHooks(), FsmStateAction::kEventHook | FsmStateAction::kFixedUpdateHook |
                                                     FsmStateAction::kUpdateHook | FsmStateAction::kLateUpdateHook);

  auto fsm = NewFsm();
  auto counter = std::make_shared<UpdateOnly>();
  auto s1 = AddState(*fsm, "S1", {counter});
  AddState(*fsm, "S2", {Act("b")});
  AddTransition(*fsm, s1.get(), "FINISHED", "S2");
  Host(fsm);
  Take();
  Frame();
  EXPECT_EQ(fsm->ActiveStateName, "S1");
  Frame();  // the second update finishes it; the late pass has no hook to run but checks
  EXPECT_EQ(counter->updates, 2);
  EXPECT_EQ(fsm->ActiveStateName, "S2");
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.Enter", "b.LateUpdate"}));
}

// The passes keep their own array of the active actions with their hook masks; a change
// of the public active list from outside the state (the type service can write it) is
// followed: an action added there gets its hooks, one taken out gets none.
class Ticker final : public FsmStateAction {
 public:
  int updates = 0;
  void OnUpdate() override { ++updates; }
};

TEST_F(FsmStateActionTest, PassesFollowTheActiveListChangedFromOutside) {
  auto fsm = NewFsm();
  auto ticker = std::make_shared<Ticker>();
  auto added = Act("b");
  auto s1 = AddState(*fsm, "S1", {ticker});
  Host(fsm);
  Frame();
  EXPECT_EQ(ticker->updates, 1);
  Take();

  s1->ActiveActions.push_back(added);  // a late hook the list had none of
  EXPECT_NE(s1->ActiveHooks() & FsmStateAction::kLateUpdateHook, 0u);
  Frame();
  EXPECT_EQ(ticker->updates, 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b.LateUpdate"}));

  s1->ActiveActions.erase(s1->ActiveActions.begin());
  Frame();
  EXPECT_EQ(ticker->updates, 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.Update", "b.LateUpdate"}));

  s1->ActiveActions.clear();  // nothing left: the finished check sends FINISHED
  EXPECT_EQ(s1->ActiveHooks(), 0u);
  Frame();
  EXPECT_TRUE(s1->Finished);
  EXPECT_TRUE(Take().empty());
}

TEST_F(FsmStateActionTest, OwnerDefaultTargetResolvesOwnerOrVariable) {
  auto fsm = NewFsm();
  auto host = Host(fsm, "Owner");
  auto other = engine::GameObject::Create("Other");
  FsmOwnerRef ref;
  EXPECT_EQ(fsm->GetOwnerDefaultTarget(nullptr), nullptr);
  EXPECT_EQ(fsm->GetOwnerDefaultTarget(&ref), host->gameObject());
  ref.GameObject->Value = other;
  for (int option : {1, 2}) {
    ref.OwnerOption = option;
    EXPECT_EQ(fsm->GetOwnerDefaultTarget(&ref), other) << option;
  }
  // A sub-machine shares its host machine's owner, and so its game object.
  Fsm sub;
  sub.Host = fsm.get();
  sub.Owner = fsm->Owner;
  ref.OwnerOption = 0;
  EXPECT_EQ(sub.GetOwnerDefaultTarget(&ref), host->gameObject());
}

engine::IEnumeratorTask Steps(std::vector<Fsm*>* seen) {
  seen->push_back(FsmCallStack::GetExecutingFsm());
  co_yield nullptr;
  seen->push_back(FsmCallStack::GetExecutingFsm());
}

TEST_F(FsmStateActionTest, CoroutineStepsRunWithTheMachineOnTheStack) {
  std::vector<Fsm*> seen;
  std::shared_ptr<engine::Coroutine> coroutine;
  auto fsm = NewFsm();
  auto a = Act("a");
  a->onEnter = [&](RecordingAction& self) { coroutine = self.StartCoroutine(Steps(&seen)); };
  AddState(*fsm, "S1", {a});
  Host(fsm);
  Frame();  // the first step runs inside StartCoroutine, the second after the next update
  Frame();
  EXPECT_EQ(seen, (std::vector<Fsm*>{fsm.get(), fsm.get()}));
  ASSERT_NE(coroutine, nullptr);
  EXPECT_TRUE(coroutine->isDone());
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  // Without a host there is nothing to run it on.
  RecordingAction loose;
  EXPECT_EQ(loose.StartCoroutine(Steps(&seen)), nullptr);
}

}  // namespace
}  // namespace ludomat::testing
