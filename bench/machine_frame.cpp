// One frame of 1,000 machines with 10 every-frame no-op actions each (one Update and one
// LateUpdate per machine), beside a bare vector of objects with virtual update hooks
// doing the same calls. Reports the time per action hook and the heap allocations per
// frame, which must be zero in steady state.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"

namespace {

constexpr int kMachines = 1000;
constexpr int kActions = 10;
constexpr double kHooksPerFrame = 2.0 * kMachines * kActions;

void BM_MachineFrame(benchmark::State& state) {
  bench::CleanWorld();
  std::vector<std::shared_ptr<ludomat::Fsm>> machines;
  std::vector<engine::Ref<bench::Host>> hosts;
  for (int i = 0; i < kMachines; ++i) {
    auto fsm = bench::NewFsm("M" + std::to_string(i));
    bench::AddState(*fsm, "Running", kActions);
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
  for (auto _ : state) {
    allocations += bench::CountAllocations(frame);
    ++frames;
  }
  state.counters["per_hook"] =
      benchmark::Counter(kHooksPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  hosts.clear();
  machines.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_MachineFrame)->Unit(benchmark::kMicrosecond);

// The same number of objects and hook calls as plain C++.
struct Behaviour {
  virtual ~Behaviour() = default;
  virtual void Update() {}
  virtual void LateUpdate() {}
};
struct NoOpBehaviour final : Behaviour {
  int calls = 0;
  void Update() override { ++calls; }
  void LateUpdate() override { ++calls; }
};

void BM_BaselineVirtualFrame(benchmark::State& state) {
  std::vector<std::unique_ptr<Behaviour>> objects;
  for (int i = 0; i < kMachines * kActions; ++i) objects.push_back(std::make_unique<NoOpBehaviour>());
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    allocations += bench::CountAllocations([&] {
      for (int m = 0; m < kMachines; ++m) {
        for (int a = 0; a < kActions; ++a) objects[static_cast<std::size_t>(m * kActions + a)]->Update();
        for (int a = 0; a < kActions; ++a) objects[static_cast<std::size_t>(m * kActions + a)]->LateUpdate();
      }
    });
    benchmark::ClobberMemory();
    ++frames;
  }
  state.counters["per_hook"] =
      benchmark::Counter(kHooksPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_BaselineVirtualFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
