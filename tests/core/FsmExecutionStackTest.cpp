// The execution stack: who is executing while machines work, and what it reports when
// nothing is.

#include <gtest/gtest.h>

#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

// Checks the stack of executing machines from two sides: by pushing and popping by hand, and by
// running hosted machines through a frame and reading the stack from inside their action hooks.
// The hooks copy what they see into locals, because the stack is only filled while a machine
// works. The expectations after the frame then compare those copies.
class FsmExecutionStackTest : public MachineTest {};

TEST_F(FsmExecutionStackTest, EmptyStackReportsNothingExecuting) {
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
  EXPECT_EQ(FsmCallStack::GetExecutingFsm(), nullptr);
  EXPECT_EQ(FsmCallStack::GetExecutingState(), nullptr);
  EXPECT_EQ(FsmCallStack::GetExecutingAction(), nullptr);
  EXPECT_EQ(FsmCallStack::GetExecutingStateName(), "[none]");
  FsmCallStack::Pop();  // harmless
  EXPECT_EQ(FsmCallStack::GetCount(), 0);
}

TEST_F(FsmExecutionStackTest, DeepStacksGrowAndKeepTheirMachines) {
  // Deeper than the storage made at start: the machines below stay where they were.
  std::vector<std::shared_ptr<Fsm>> machines;
  for (int i = 0; i < 600; ++i) {
    // Push gets a raw pointer, so this vector keeps the machines alive until they are popped.
    machines.push_back(NewFsm("m" + std::to_string(i)));
    FsmCallStack::Push(machines.back().get());
  }
  EXPECT_EQ(FsmCallStack::GetCount(), 600);
  EXPECT_EQ(FsmCallStack::GetMaxDepth(), 600);
  // Unwinds from the top, so machine 599 must show first and machine 0 last.
  for (int i = 599; i >= 0; --i) {
    ASSERT_EQ(FsmCallStack::GetExecutingFsm(), machines[static_cast<std::size_t>(i)].get());
    FsmCallStack::Pop();
  }
  EXPECT_EQ(FsmCallStack::GetExecutingFsm(), nullptr);
  // The depth is a peak: popping all 600 does not lower it.
  EXPECT_EQ(FsmCallStack::GetMaxDepth(), 600);
}

TEST_F(FsmExecutionStackTest, ExecutingActionIsTheStatesLastActivatedOne) {
  auto fsm = NewFsm();
  auto a = Act("a");
  auto b = Act("b");
  FsmStateAction* seen = nullptr;
  a->onUpdate = [&](RecordingAction&) { seen = FsmCallStack::GetExecutingAction(); };
  AddState(*fsm, "S1", {a, b});
  Host(fsm);
  Frame();
  // The hook belongs to a, yet b is reported: both were activated on entering S1, b last, before
  // a's update ran.
  EXPECT_EQ(seen, b.get());
  EXPECT_EQ(FsmCallStack::GetMaxDepth(), 1);
}

TEST_F(FsmExecutionStackTest, ReceiversArePushedOnTopOfTheirSender) {
  auto receiver = NewFsm("receiver");
  auto listen = Act("listen");
  std::vector<std::string> chain;
  listen->onEvent = [&](RecordingAction&, const std::shared_ptr<FsmEvent>&) {
    chain.push_back(FsmCallStack::Describe());
    chain.push_back(std::to_string(FsmCallStack::GetCount()));
    return false;
  };
  AddState(*receiver, "Listening", {listen});
  auto receiverHost = Host(receiver, "R");
  auto sender = NewFsm("sender");
  auto talk = Act("talk");
  auto target = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  target->fsmComponent = receiverHost;
  talk->onUpdate = [&](RecordingAction& self) { self.Fsm->Event(target, Ev("HELLO")); };
  AddState(*sender, "Talking", {talk});
  Host(sender, "S");
  Frame();
  // The count of 2 is the sender, still inside its update, with the receiver above it.
  EXPECT_EQ(chain, (std::vector<std::string>{"Executing machine: Ludomat.Fsm, state: Listening", "2"}));
}

}  // namespace
}  // namespace ludomat::testing
