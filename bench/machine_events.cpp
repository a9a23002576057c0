// Events: (b) an event a machine sends itself, taking a transition at its next switch
// step, and (c) an event sent to another machine by each target kind, switching that
// machine at once; each per event, beside a direct function call per event. Every
// receiving state toggles between two states, so each event takes a transition and
// runs one exit and one enter hook. Also reports heap allocations per event.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmOwnerRef.h"

namespace {

using ludomat::EventTargetKind;
using ludomat::Fsm;
using ludomat::FsmEvent;
using ludomat::FsmEventTarget;

// Two states that switch to each other on TOGGLE, one no-op action each.
std::shared_ptr<Fsm> Toggler(const std::string& name) {
  auto fsm = bench::NewFsm(name);
  auto a = bench::AddState(*fsm, "A", 1);
  auto b = bench::AddState(*fsm, "B", 1);
  bench::AddTransition(*a, "TOGGLE", "B");
  bench::AddTransition(*b, "TOGGLE", "A");
  return fsm;
}

void Report(benchmark::State& state, long long allocations) {
  state.counters["allocs_per_event"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_SelfSentEvent(benchmark::State& state) {
  bench::CleanWorld();
  auto fsm = Toggler("Self");
  auto host = bench::Run(fsm, "Object");
  const auto toggle = FsmEvent::GetFsmEvent("TOGGLE");
  // As inside one of the machine's own hooks: the switch waits for the switch step.
  ludomat::FsmCallStack::Scope executing(fsm.get());
  auto send = [&] {
    fsm->Event(toggle);
    fsm->UpdateStateChanges();
  };
  send();
  long long allocations = 0;
  for (auto _ : state) allocations += bench::CountAllocations(send);
  Report(state, allocations);
  bench::CleanWorld();
}
BENCHMARK(BM_SelfSentEvent);

void BM_SendToOtherMachine(benchmark::State& state) {
  bench::CleanWorld();
  const auto kind = static_cast<EventTargetKind>(state.range(0));
  auto sender = bench::NewFsm("Sender");
  bench::AddState(*sender, "Sending", 1);
  auto receiver = Toggler("Receiver");
  auto target = std::make_shared<FsmEventTarget>(kind);
  Fsm* from = sender.get();
  engine::Ref<bench::Host> senderHost;
  engine::Ref<bench::Host> receiverHost;
  if (kind == EventTargetKind::SubFsms || kind == EventTargetKind::HostFsm) {
    // Down to a sub-machine of the sender, or up from a sub-machine to its host machine;
    // the sub-machine has no host component of its own.
    const bool down = kind == EventTargetKind::SubFsms;
    const std::shared_ptr<Fsm>& hostMachine = down ? sender : receiver;
    const std::shared_ptr<Fsm>& subMachine = down ? receiver : sender;
    senderHost = bench::Run(hostMachine, "Host");
    subMachine->Host = hostMachine.get();
    hostMachine->SubFsmList.push_back(subMachine);
    subMachine->Init(hostMachine->Owner);
    subMachine->OnEnable();
    subMachine->Start();
  } else {
    senderHost = bench::Run(sender, "Sender");
    receiverHost = bench::Run(receiver, "Receiver");
    target->fsmComponent = receiverHost;
    auto ref = std::make_shared<ludomat::FsmOwnerRef>();
    ref->OwnerOption = 1;
    ref->GameObject->Value = receiverHost->gameObject();
    target->gameObject = ref;
    target->fsmName->Value = "Receiver";
  }
  const auto toggle = FsmEvent::GetFsmEvent("TOGGLE");
  ludomat::FsmCallStack::Scope executing(from);
  auto send = [&] { from->Event(target, toggle); };
  send();
  const std::string before = receiver->ActiveStateName;
  send();
  if (receiver->ActiveStateName == before) state.SkipWithError("the receiver did not switch");
  long long allocations = 0;
  for (auto _ : state) allocations += bench::CountAllocations(send);
  Report(state, allocations);
  bench::CleanWorld();
}
BENCHMARK(BM_SendToOtherMachine)
    ->ArgName("kind")
    ->Arg(static_cast<int>(EventTargetKind::GameObject))
    ->Arg(static_cast<int>(EventTargetKind::GameObjectFsm))
    ->Arg(static_cast<int>(EventTargetKind::FsmComponent))
    ->Arg(static_cast<int>(EventTargetKind::BroadcastAll))
    ->Arg(static_cast<int>(EventTargetKind::HostFsm))
    ->Arg(static_cast<int>(EventTargetKind::SubFsms));

// The same work as a plain call: hand an event to a handler that toggles a state.
struct Toggle {
  int state = 0;
  [[gnu::noinline]] void OnEvent(int event) { state ^= event; }
};

void BM_BaselineDirectCall(benchmark::State& state) {
  Toggle toggle;
  for (auto _ : state) {
    toggle.OnEvent(1);
    benchmark::DoNotOptimize(toggle.state);
  }
}
BENCHMARK(BM_BaselineDirectCall);

}  // namespace
