// Events that take a transition (one exit and one enter hook each, in a machine that
// toggles between two states): sent from outside any machine by event and by name, sent
// by the machine to itself (switching at its switch step) and to another machine by each
// target kind (switching it at once); and a frame of machines that send themselves a
// delayed event every frame and run a GUI pass. Beside them, the hand-written baseline:
// look the event up in the active state's transition table, call the exit hook, switch,
// call the enter hook, with the hooks real virtual calls the compiler cannot see through
// (and, by name, a hash lookup of the name first). Each reports its ratio to the baseline
// and the heap allocations per event or frame.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <unordered_map>

#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "core/DelayedEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmOwnerRef.h"

namespace {

using ludomat::EventTargetKind;
using ludomat::Fsm;
using ludomat::FsmEvent;
using ludomat::FsmEventTarget;

// An action with an enter and an exit hook that count.
class Hooks final : public ludomat::FsmStateAction {
 public:
  long long calls = 0;
  void OnEnter() override { ++calls; }
  void OnExit() override { ++calls; }
};

// Two states that switch to each other on TOGGLE, one counting action each.
std::shared_ptr<Fsm> Toggler(const std::string& name) {
  auto fsm = bench::NewFsm(name);
  auto a = bench::AddState(*fsm, "A", 0);
  auto b = bench::AddState(*fsm, "B", 0);
  a->Actions.push_back(std::make_shared<Hooks>());
  b->Actions.push_back(std::make_shared<Hooks>());
  bench::AddTransition(*a, "TOGGLE", "B");
  bench::AddTransition(*b, "TOGGLE", "A");
  return fsm;
}

// ---- the hand-written baseline ----------------------------------------------------------

struct Behaviour {
  virtual ~Behaviour() = default;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
};
struct CountBehaviour final : Behaviour {
  long long calls = 0;
  void Enter() override { ++calls; }
  void Exit() override { ++calls; }
};
struct OtherBehaviour final : Behaviour {
  long long calls = 0;
  void Enter() override { calls += 2; }
  void Exit() override { calls += 2; }
};
[[gnu::noinline]] std::unique_ptr<Behaviour> MakeBehaviour(int kind) {
  if (kind == 1) return std::make_unique<OtherBehaviour>();
  return std::make_unique<CountBehaviour>();
}

struct HandState {
  Behaviour* action = nullptr;
  // (event id, target state) pairs, tried in order.
  std::array<std::pair<int, int>, 4> transitions{};
  int transitionCount = 0;
};
struct HandMachine {
  std::array<HandState, 2> states;
  int active = 0;
  std::array<std::unique_ptr<Behaviour>, 2> owned;
  HandMachine() {
    for (int s = 0; s < 2; ++s) {
      owned[s] = MakeBehaviour(bench::Opaque(0));
      states[s].action = owned[s].get();
      states[s].transitions[0] = {bench::Opaque(7), 1 - s};
      states[s].transitionCount = 1;
    }
  }
  [[gnu::noinline]] void Send(int event) {
    const HandState& state = states[static_cast<std::size_t>(active)];
    for (int i = 0; i < state.transitionCount; ++i) {
      if (state.transitions[static_cast<std::size_t>(i)].first != event) continue;
      bench::Opaque(state.action)->Exit();
      active = state.transitions[static_cast<std::size_t>(i)].second;
      bench::Opaque(states[static_cast<std::size_t>(active)].action)->Enter();
      return;
    }
  }
};

double BaselineNanosPerEvent() {
  HandMachine machine;
  const int toggle = bench::Opaque(7);
  return bench::NanosPerCall([&] { machine.Send(toggle); });
}

double BaselineNanosPerEventByName() {
  HandMachine machine;
  std::unordered_map<std::string_view, int> ids;
  int next = 100;
  for (const char* name : {"FINISHED", "GO", "BACK", "HIT", "MISS", "START", "STOP"}) ids.emplace(name, next++);
  ids.emplace("TOGGLE", 7);
  const std::string_view name = bench::Opaque(static_cast<const char*>("TOGGLE"));
  return bench::NanosPerCall([&] {
    const auto found = ids.find(std::string_view(bench::Opaque(name.data()), name.size()));
    if (found != ids.end()) machine.Send(found->second);
  });
}

void Report(benchmark::State& state, double kit, double baseline, long long allocations) {
  bench::ReportRatio(state, kit, baseline);
  state.counters["allocs_per_event"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Runs `send` under the benchmark loop; fails the benchmark when the receiver does not
// toggle.
template <class Send>
void RunSends(benchmark::State& state, const Fsm& receiver, Send send, double baseline) {
  send();
  const std::string before = receiver.ActiveStateName;
  send();
  if (receiver.ActiveStateName == before) state.SkipWithError("the receiver did not switch");
  long long allocations = 0;
  bench::LoopTimer timer;
  for (auto _ : state) allocations += bench::CountAllocations(send);
  Report(state, timer.Stop(state), baseline, allocations);
}

// ---- benchmarks ---------------------------------------------------------------------------

// From outside any machine (outside code through the host): the switch happens in the send.
void BM_EventFromOutside(benchmark::State& state) {
  const double baseline = BaselineNanosPerEvent();
  bench::CleanWorld();
  auto fsm = Toggler("Receiver");
  auto host = bench::Run(fsm, "Object");
  const auto toggle = FsmEvent::GetFsmEvent("TOGGLE");
  RunSends(state, *fsm, [&] { fsm->Event(toggle); }, baseline);
  bench::CleanWorld();
}
BENCHMARK(BM_EventFromOutside);

void BM_EventByNameFromOutside(benchmark::State& state) {
  const double baseline = BaselineNanosPerEventByName();
  bench::CleanWorld();
  auto fsm = Toggler("Receiver");
  auto host = bench::Run(fsm, "Object");
  // The registry holds its built-in events and a few of the game's.
  for (const char* name : {"GO", "BACK", "HIT", "MISS", "START", "STOP"}) FsmEvent::GetFsmEvent(name);
  const std::string_view name = bench::Opaque(static_cast<const char*>("TOGGLE"));
  RunSends(state, *fsm, [&] { fsm->Event(name); }, baseline);
  bench::CleanWorld();
}
BENCHMARK(BM_EventByNameFromOutside);

// As inside one of the machine's own hooks: the switch waits for the switch step.
void BM_SelfSentEvent(benchmark::State& state) {
  const double baseline = BaselineNanosPerEvent();
  bench::CleanWorld();
  auto fsm = Toggler("Self");
  auto host = bench::Run(fsm, "Object");
  const auto toggle = FsmEvent::GetFsmEvent("TOGGLE");
  ludomat::FsmCallStack::Scope executing(fsm.get());
  RunSends(state, *fsm,
           [&] {
             fsm->Event(toggle);
             fsm->UpdateStateChanges();
           },
           baseline);
  bench::CleanWorld();
}
BENCHMARK(BM_SelfSentEvent);

void BM_SendToOtherMachine(benchmark::State& state) {
  const double baseline = BaselineNanosPerEvent();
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
  RunSends(state, *receiver, [&] { from->Event(target, toggle); }, baseline);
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

// ---- a steady frame with delayed sends and the GUI pass -------------------------------------

constexpr int kSenders = 1000;

// Sends its machine PING after no delay every frame (delivered in the next update step,
// where no transition takes it) and has a GUI hook.
class Pinger final : public ludomat::FsmStateAction {
 public:
  std::shared_ptr<FsmEvent> ping;
  long long calls = 0;
  void OnUpdate() override { Fsm->DelayedEvent(ping, 0.0f); }
  void OnGUI() override { ++calls; }
};

// The same by hand: per machine a queue of delayed events (reused storage), counted down
// and delivered through a virtual event hook, and a virtual GUI hook.
struct HandReceiver {
  virtual ~HandReceiver() = default;
  virtual void OnEvent(int event) = 0;
  virtual void OnGUI() = 0;
};
struct CountReceiver final : HandReceiver {
  long long calls = 0;
  void OnEvent(int event) override { calls += event; }
  void OnGUI() override { ++calls; }
};
struct HandDelayed {
  int event;
  float timer;
};
struct HandSender {
  HandReceiver* receiver = nullptr;
  std::vector<HandDelayed> pending;
};

double BaselineNanosPerDelayedFrame() {
  std::vector<std::unique_ptr<CountReceiver>> owned;
  std::vector<HandSender> senders(kSenders);
  for (auto& sender : senders) {
    owned.push_back(std::make_unique<CountReceiver>());
    sender.receiver = owned.back().get();
    sender.pending.reserve(4);
  }
  const float delta = bench::Opaque(1.0f / 30.0f);
  return bench::NanosPerCall([&] {
    for (HandSender& sender : senders) {
      HandReceiver* receiver = bench::Opaque(static_cast<HandReceiver*>(sender.receiver));
      std::size_t kept = 0;
      for (HandDelayed& delayed : sender.pending) {
        delayed.timer -= delta;
        if (delayed.timer < 0.0f) receiver->OnEvent(delayed.event);
        else sender.pending[kept++] = delayed;
      }
      sender.pending.resize(kept);
      sender.pending.push_back({1, 0.0f});
    }
    for (HandSender& sender : senders) bench::Opaque(static_cast<HandReceiver*>(sender.receiver))->OnGUI();
    benchmark::ClobberMemory();
  });
}

void BM_DelayedSendsAndGuiFrame(benchmark::State& state) {
  const double baseline = BaselineNanosPerDelayedFrame();
  bench::CleanWorld();
  std::vector<std::shared_ptr<Fsm>> machines;
  std::vector<engine::Ref<bench::Host>> hosts;
  const auto ping = FsmEvent::GetFsmEvent("PING");
  for (int i = 0; i < kSenders; ++i) {
    auto fsm = bench::NewFsm("M" + std::to_string(i));
    auto running = bench::AddState(*fsm, "Running", 0);
    auto pinger = std::make_shared<Pinger>();
    pinger->ping = ping;
    running->Actions.push_back(pinger);
    hosts.push_back(bench::Run(fsm, "O" + std::to_string(i)));
    machines.push_back(fsm);
  }
  auto frame = [&] {
    for (const auto& fsm : machines) {
      fsm->Update();
      fsm->LateUpdate();
    }
    for (const auto& fsm : machines) fsm->OnGUI();
  };
  for (int i = 0; i < 3; ++i) frame();  // warm-up: lists and pools reach their size
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    allocations += bench::CountAllocations(frame);
    ++frames;
  }
  bench::ReportRatio(state, timer.Stop(state) / kSenders, baseline / kSenders);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  hosts.clear();
  machines.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_DelayedSendsAndGuiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
