// One frame of 1,000 machines, each running 10 every-frame CallMethod actions that call
// Add(int, float) by name on a registered script component, with two boxed arguments
// read from the machine's int and float variables. Beside it, the hand-written loop a
// game would have: per machine, 10 calls of the same method as a real virtual call
// through a base pointer the compiler cannot see through, with inputs it cannot predict.
// Reports the time per call, the ratio to the baseline and the heap allocations per call.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "actions/core/ScriptControlActions.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "core/FsmObject.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "hosting/KitModule.h"

namespace {

using namespace ludomat;
using namespace ludomat::actions;

constexpr int kMachines = 1000;
constexpr int kActions = 10;

// The script the actions call into.
class Adder final : public engine::MonoBehaviour {
 public:
  float total = 0.0f;
  int calls = 0;
  void Add(int amount, float scale) {
    total += static_cast<float>(amount) * scale;
    ++calls;
  }
};

void RegisterBenchModules(engine::rt::TypeRegistry& reg) {
  RegisterKitModuleWithActions(reg);
  reg.type<Adder>("Ludomat.Bench", "Adder")
      .base<engine::MonoBehaviour>()
      .field("total", &Adder::total)
      .method("Add", &Adder::Add);
}

// The modules stay installed across engine resets.
void SetUpKit() {
  static const bool done = [] {
    InstallKitModules();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterBenchModules});
    return true;
  }();
  static_cast<void>(done);
}

// The machine's variables: the component called and the two arguments.
struct Vars {
  std::shared_ptr<FsmObject> adder = std::make_shared<FsmObject>("adder");
  std::shared_ptr<FsmInt> amount = std::make_shared<FsmInt>("amount");
  std::shared_ptr<FsmFloat> scale = std::make_shared<FsmFloat>("scale");
};

std::shared_ptr<FsmVariable> Argument(const std::shared_ptr<NamedVariable>& variable) {
  auto argument = std::make_shared<FsmVariable>();
  argument->UseVariable = true;
  argument->BindVariable(variable);
  return argument;
}

void AddActions(Fsm& fsm, FsmState& state, Vars& v, const engine::Ref<Adder>& adder) {
  v.adder->Value = adder;
  v.amount->Value = 2;
  v.scale->Value = 0.5f;
  fsm.Variables->ObjectVariables.push_back(v.adder);
  fsm.Variables->IntVariables.push_back(v.amount);
  fsm.Variables->FloatVariables.push_back(v.scale);
  state.Actions.clear();
  for (int a = 0; a < kActions; ++a) {
    auto call = std::make_shared<CallMethod>();
    call->Reset();
    call->behaviour = v.adder;
    call->methodName = std::string("Add");
    call->parameters = {Argument(v.amount), Argument(v.scale)};
    call->everyFrame = true;
    state.Actions.push_back(call);
  }
}

// ---- the baseline -------------------------------------------------------------------------

struct Plain {
  int amount = 2;
  float scale = 0.5f;
};

struct AdderBase {
  virtual ~AdderBase() = default;
  virtual void Add(int amount, float scale) = 0;
};
struct PlainAdder final : AdderBase {
  float total = 0.0f;
  int calls = 0;
  void Add(int amount, float scale) override {
    total += static_cast<float>(amount) * scale;
    ++calls;
  }
};

[[gnu::noinline]] std::unique_ptr<AdderBase> MakeAdder() { return std::make_unique<PlainAdder>(); }

struct HandMachine {
  Plain values;
  std::unique_ptr<AdderBase> adder = MakeAdder();
};

double BaselineNanosPerFrame() {
  std::vector<HandMachine> machines(kMachines);
  return bench::NanosPerCall([&] {
    for (HandMachine& machine : machines) {
      for (int a = 0; a < kActions; ++a) {
        int amount = machine.values.amount;
        float scale = machine.values.scale;
        benchmark::DoNotOptimize(amount);
        benchmark::DoNotOptimize(scale);
        bench::Opaque(machine.adder.get())->Add(amount, scale);
      }
    }
    benchmark::ClobberMemory();
  });
}

void BM_CallMethodTwoArgumentsFrame(benchmark::State& state) {
  SetUpKit();
  const double baseline = BaselineNanosPerFrame();
  bench::CleanWorld();
  std::vector<std::shared_ptr<Fsm>> machines;
  std::vector<engine::Ref<bench::Host>> hosts;
  std::vector<engine::Ref<Adder>> adders;
  std::vector<std::unique_ptr<Vars>> variables;
  for (int m = 0; m < kMachines; ++m) {
    auto fsm = bench::NewFsm("M" + std::to_string(m));
    auto running = bench::AddState(*fsm, "Running", 0);
    adders.push_back(engine::GameObject::Create("A" + std::to_string(m))->AddComponent<Adder>());
    variables.push_back(std::make_unique<Vars>());
    AddActions(*fsm, *running, *variables.back(), adders.back());
    hosts.push_back(bench::Run(fsm, "O" + std::to_string(m)));
    machines.push_back(fsm);
  }
  auto frame = [&] {
    for (const auto& fsm : machines) fsm->Update();
  };
  frame();  // warm-up
  const int callsBefore = adders.front()->calls;
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    allocations += bench::CountAllocations(frame);
    ++frames;
  }
  const double kit = timer.Stop(state);
  if (adders.front()->calls - callsBefore != kActions * frames) state.SkipWithError("the method was not called every frame");
  const double calls = static_cast<double>(kMachines) * kActions;
  bench::ReportRatio(state, kit / calls, baseline / calls);
  state.counters["frame_ms"] = benchmark::Counter(kit / 1e6);
  state.counters["baseline_frame_ms"] = benchmark::Counter(baseline / 1e6);
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / (static_cast<double>(frames) * calls));
  hosts.clear();
  adders.clear();
  machines.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_CallMethodTwoArgumentsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
