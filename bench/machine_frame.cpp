// One frame of N machines (1,000 and 10,000) with 10 every-frame actions each, as the host
// drives them (Update, then LateUpdate, per machine): each action's update hook adds one
// to a counter, and it has no other hook, like the library's every-frame actions. Beside
// it, the hand-written loop a game would have: per machine, a list of objects whose update
// is a real virtual call the compiler cannot see through, doing the same increment.
// Reports the time per update hook and per frame, the ratio to the baseline, and the heap
// allocations per frame (zero in steady state).

#include <benchmark/benchmark.h>

#include <ranges>

#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "engine/runtime/ObjectArena.h"

namespace {

constexpr int kActions = 10;

// The kit's every-frame action: an update hook and nothing else.
class Count final : public ludomat::FsmStateAction {
 public:
  long long calls = 0;
  void OnUpdate() override { ++calls; }
};

// The baseline's objects: two classes, picked by an opaque value, so the call is virtual.
struct Behaviour {
  virtual ~Behaviour() = default;
  virtual void Update() = 0;
};
struct CountBehaviour final : Behaviour {
  long long calls = 0;
  void Update() override { ++calls; }
};
struct OtherBehaviour final : Behaviour {
  long long calls = 0;
  void Update() override { calls += 2; }
};

[[gnu::noinline]] std::unique_ptr<Behaviour> MakeBehaviour(int kind) {
  if (kind == 1) return std::make_unique<OtherBehaviour>();
  return std::make_unique<CountBehaviour>();
}

struct HandMachine {
  std::vector<Behaviour*> behaviours;
};

// The hand-written frame: every machine's objects, one virtual update each.
double BaselineNanosPerFrame(int machineCount) {
  std::vector<std::unique_ptr<Behaviour>> owned;
  std::vector<HandMachine> machines(static_cast<std::size_t>(machineCount));
  for (auto& machine : machines) {
    for (int a = 0; a < kActions; ++a) {
      owned.push_back(MakeBehaviour(bench::Opaque(0)));
      machine.behaviours.push_back(owned.back().get());
    }
  }
  return bench::NanosPerCall([&] {
    for (HandMachine& machine : machines) {
      for (Behaviour* behaviour : machine.behaviours) bench::Opaque(behaviour)->Update();
    }
    benchmark::ClobberMemory();
  });
}

void BM_MachineFrame(benchmark::State& state) {
  const int machineCount = static_cast<int>(state.range(0));
  const double baseline = BaselineNanosPerFrame(machineCount);
  bench::CleanWorld();
  std::vector<std::shared_ptr<ludomat::Fsm>> machines;
  std::vector<engine::Ref<bench::Host>> hosts;
  // As the loader does, each machine's actions are made packed, in the order they run.
  for (const engine::rt::ArenaScope packed; const int i : std::views::iota(0, machineCount)) {
    auto fsm = bench::NewFsm("M" + std::to_string(i));
    auto running = bench::AddState(*fsm, "Running", 0);
    // The loader knows each state's action count, as here.
    running->Actions.reserve(kActions);
    for (int a = 0; a < kActions; ++a) running->Actions.push_back(engine::rt::MakeShared<Count>());
    hosts.push_back(bench::Run(fsm, "O" + std::to_string(i)));
    machines.push_back(fsm);
  }
  auto frame = [&] {
    for (const auto& fsm : machines) {
      fsm->Update();
      fsm->LateUpdate();
    }
  };
  frame();  // warm-up: the scratch lists reach their size
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    allocations += bench::CountAllocations(frame);
    ++frames;
  }
  const double kit = timer.Stop(state);
  const double hooks = static_cast<double>(machineCount) * kActions;
  bench::ReportRatio(state, kit / hooks, baseline / hooks);
  state.counters["frame_ms"] = benchmark::Counter(kit / 1e6);
  state.counters["baseline_frame_ms"] = benchmark::Counter(baseline / 1e6);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  hosts.clear();
  machines.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_MachineFrame)->ArgName("machines")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
