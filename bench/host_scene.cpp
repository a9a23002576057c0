// The host component and scene files: the per-frame cost of 1,000 idle hosts (the host's
// Update and LateUpdate, each with its two flag tests and one call), and the load time of
// a large generated scene per readable action (build, store through the writer, wake).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMachines.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"

namespace {

constexpr int kHosts = 1000;

// Overrides no hook, so the generated scene's load time holds no work of the action's own. Its
// three fields are the targets for the values in the scene text.
class Tick final : public ludomat::FsmStateAction {
 public:
  ludomat::Var<ludomat::FsmFloat> rate = 1.0f;
  std::int32_t steps = 0;
  bool everyFrame = false;
};

void RegisterBenchModules(engine::rt::TypeRegistry& reg) {
  ludomat::RegisterKitModule(reg);
  ludomat::RegisterLudomatFSMType(reg);
  // Namespace and name join to "Ludomat.Bench.Tick", the "$type" that GeneratedScene writes, and
  // the field names match its keys; a rename here has to be made there too.
  reg.type<Tick>("Ludomat.Bench", "Tick")
      .base<ludomat::FsmStateAction>()
      .field("rate", &Tick::rate)
      .field("steps", &Tick::steps)
      .field("everyFrame", &Tick::everyFrame);
}

// The modules stay installed across engine resets.
void SetUpKit() {
  // A function-local static runs its initialiser once, so the second benchmark to call this finds
  // the modules installed and adds nothing.
  static const bool done = [] {
    ludomat::InstallKitModules();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterBenchModules});
    return true;
  }();
  static_cast<void>(done);
}

void BM_IdleHostsFrame(benchmark::State& state) {
  SetUpKit();
  bench::CleanWorld();
  std::vector<engine::Ref<ludomat::LudomatFSM>> hosts;
  for (int i = 0; i < kHosts; ++i) {
    auto fsm = bench::NewFsm("M" + std::to_string(i));
    bench::AddState(*fsm, "Idle", 0);
    auto gameObject = engine::GameObject::Create("O" + std::to_string(i));
    // Kept inactive until SetFsm has run, so the host already has its machine when the object is
    // activated.
    gameObject->SetActive(false);
    auto host = gameObject->AddComponent<ludomat::LudomatFSM>();
    host->SetFsm(fsm);
    gameObject->SetActive(true);
    // Called by hand, like Update and LateUpdate below: no player step runs here, so the loop
    // times just those two calls per host.
    host->Start();
    hosts.push_back(host);
  }
  for (auto _ : state) {
    for (const auto& host : hosts) {
      host.ptr()->Update();
      host.ptr()->LateUpdate();
    }
  }
  // Rate and invert together give time / (iterations x 1000): a 50 us frame reads as 50 ns per
  // host.
  state.counters["per_host"] =
      benchmark::Counter(kHosts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  hosts.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_IdleHostsFrame)->Unit(benchmark::kMicrosecond);

// A scene of `objects` hosts, each with 4 states of 5 readable actions.
std::string GeneratedScene(int objects) {
  std::string text = R"({"$type": "Scene", "name": "Big", "objects": [)";
  for (int o = 0; o < objects; ++o) {
    if (o > 0) text += ",";
    text += R"({"$id": )" + std::to_string(o + 1) + R"(, "name": "O)" + std::to_string(o) +
            R"(", "components": [{"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "M", "StartState": "S0",
              "Variables": {"FloatVariables": [{"Name": "speed", "Value": 2}]}, "States": [)";
    for (int s = 0; s < 4; ++s) {
      if (s > 0) text += ",";
      text += R"({"Name": "S)" + std::to_string(s) + R"(", "Actions": [)";
      for (int a = 0; a < 5; ++a) {
        if (a > 0) text += ",";
        // Even indexes (0, 2, 4) bind rate to the machine's "speed" variable, odd ones (1, 3) give
        // a literal, so each state loads three of one form and two of the other.
        text += a % 2 == 0 ? R"({"$type": "Ludomat.Bench.Tick", "rate": {"$var": "speed"}, "steps": 3})"
                           : R"({"$type": "Ludomat.Bench.Tick", "rate": 0.5, "everyFrame": true})";
      }
      text += "]}";
    }
    // Closes, in order, States, fsm, the component, components and the object.
    text += "]}}]}";
  }
  return text + "]}";
}

void BM_SceneLoadPerAction(benchmark::State& state) {
  SetUpKit();
  const int objects = static_cast<int>(state.range(0));
  const std::string text = GeneratedScene(objects);
  bench::CleanWorld();
  for (auto _ : state) {
    ludomat::SceneFile::LoadText(text, "big.scene.json", engine::SceneManager::GetActiveScene());
    // Teardown stays out of the measured time, and the next load starts from an empty world.
    state.PauseTiming();
    bench::CleanWorld();
    state.ResumeTiming();
  }
  // 20 is 4 states x 5 actions from GeneratedScene and must change with its loops. With 100
  // objects that is 2,000 actions, so a 10 ms load reads as 5 us per action.
  state.counters["per_action"] = benchmark::Counter(
      objects * 20.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneLoadPerAction)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
