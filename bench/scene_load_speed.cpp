// Scene-file load against the JSON parse of the same bytes: a generated scene of N game
// objects, each with one host component whose machine has 3 states of 7 library actions
// (readable form, a few stored fields each, variables by name, transitions, a global
// transition), as users write scene files. The loader's whole job is timed (parse, build,
// store the actions, wake the objects, whose states take the actions read from the file);
// the baseline is nlohmann's parse alone of the same text, called through a pointer the
// compiler cannot follow. The loader reads the file as the runner does; the parse is given
// the text. Counters:
//   load_MBps, parse_MBps, speed_ratio   loader and parse throughput, loader / parse
//   heap_per_object                      bytes the loaded scene keeps, per object
//   allocs_per_object                    allocations made by the load, per object
//   peak_ratio                           most heap held during the load / what it keeps

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "actions/ActionLibrary.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"

namespace {

void SetUp() {
  static const bool done = [] {
    ludomat::actions::InstallKitModulesWithActions();
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

// What the generated objects hold.
enum class Parts { Objects, Machines, Actions };

// One state of seven actions (none without Parts::Actions); `next` is the state its
// FINISHED leads to.
std::string State(const std::string& name, const std::string& next, int variant, Parts parts) {
  const std::string head = R"({"Name": ")" + name + R"(", "Transitions": [{"FsmEvent": "FINISHED", "ToState": ")" +
                           next + R"("}, {"FsmEvent": "ALERT", "ToState": "Chase"}])";
  if (parts != Parts::Actions) return head + "}";
  std::string s = head + R"(, "Actions": [
        {"$type": "Ludomat.Actions.SetFloatValue", "floatVariable": {"$var": "speed"}, "floatValue": )" +
                  std::to_string(variant + 1) + R"(.5},
        {"$type": "Ludomat.Actions.FloatAdd", "$name": "Count up", "floatVariable": {"$var": "timer"}, "amount": 1, "everyFrame": true, "perSecond": true},
        {"$type": "Ludomat.Actions.IntAdd", "intVariable": {"$var": "hits"}, "amount": )" +
                  std::to_string(variant + 1) + R"(},
        {"$type": "Ludomat.Actions.FloatCompare", "firstFloat": {"$var": "timer"}, "secondFloat": 3, "tolerance": 0.01, "greaterThanEvent": "ALERT", "everyFrame": true},
        {"$type": "Ludomat.Actions.BoolFlip", "boolVariable": {"$var": "alert"}},
        {"$type": "Ludomat.Actions.SetStringValue", "stringVariable": {"$var": "label"}, "stringValue": ")" +
                  name + R"("},
        {"$type": "Ludomat.Actions.Wait", "time": 0.5, "finishEvent": "FINISHED"}
      ]})";
  return s;
}

std::string Scene(int objects, Parts parts = Parts::Actions) {
  std::string text = R"({"$type": "Scene", "name": "Crowd", "objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) text += ",\n";
    const std::string id = std::to_string(2 * i + 1);
    text += R"({"$id": )" + id + R"(, "name": "Enemy )" + std::to_string(i) +
            R"(", "tag": "Untagged", "layer": 0, "active": true, "parent": null,
  "position": [)" + std::to_string(i % 100) + R"(, 0, )" + std::to_string(i / 100) +
            R"(], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1])";
    if (parts == Parts::Objects) {
      text += "}";
      continue;
    }
    text += R"(,
  "components": [{"$type": "Ludomat.LudomatFSM", "$id": )" + std::to_string(2 * i + 2) + R"(,
    "fsm": {"Name": "Brain", "StartState": "Idle", "Events": ["ALERT", "CALM"],
      "Variables": {
        "FloatVariables": [{"Name": "speed", "Value": 2.5}, {"Name": "timer", "Value": 0}],
        "IntVariables": [{"Name": "hits", "Value": 0}],
        "BoolVariables": [{"Name": "alert", "Value": false}],
        "StringVariables": [{"Name": "label", "Value": "enemy"}]},
      "GlobalTransitions": [{"FsmEvent": "CALM", "ToState": "Idle"}],
      "States": [)" + State("Idle", "Patrol", 0, parts) + ",\n" + State("Patrol", "Idle", 1, parts) + ",\n" +
            State("Chase", "Patrol", 2, parts) + "]}}]}";
  }
  return text + "]}\n";
}

// The baseline: the parse alone, behind a pointer.
void ParseOnly(const std::string& text) { benchmark::DoNotOptimize(nlohmann::json::parse(text)); }
void (*volatile parse)(const std::string&) = &ParseOnly;

std::string TempScenePath() {
  return (std::filesystem::temp_directory_path() /
          ("ludomat_bench_crowd_" + std::to_string(::getpid()) + ".scene.json"))
      .string();
}

// The load as the runner does it: the file read, then loaded.
void LoadScene(const std::string& path) { ludomat::SceneFile::Load(path, engine::SceneManager::GetActiveScene()); }

void BM_SceneLoad(benchmark::State& state) {
  SetUp();
  const int objects = static_cast<int>(state.range(0));
  const std::string text = Scene(objects);
  const std::string& input = *bench::Opaque(&text);
  const std::string path = TempScenePath();
  std::ofstream(path, std::ios::binary) << text;
  bench::CleanWorld();
  // A first load fills the process-wide caches (layouts, events), which later loads share.
  LoadScene(path);
  bench::CleanWorld();

  // What one load keeps, allocates and needs at its peak.
  bench::StartByteCount();
  const long long allocations = bench::CountAllocations([&] { LoadScene(path); });
  bench::StopByteCount();
  const long long settled = bench::liveBytes.load();
  const long long peak = bench::peakBytes.load();
  bench::CleanWorld();

  double loadNanos = 0;
  for (auto _ : state) {
    const double start = bench::ThreadNanos();
    LoadScene(path);
    loadNanos += bench::ThreadNanos() - start;
    state.PauseTiming();
    bench::CleanWorld();
    state.ResumeTiming();
  }
  loadNanos /= static_cast<double>(state.iterations());
  const double parseNanos = bench::NanosPerCall([&] { parse(input); }, 0.5);
  std::filesystem::remove(path);

  const double megabytes = static_cast<double>(text.size()) / 1e6;
  state.counters["MB"] = megabytes;
  state.counters["load_MBps"] = megabytes / (loadNanos * 1e-9);
  state.counters["parse_MBps"] = megabytes / (parseNanos * 1e-9);
  state.counters["speed_ratio"] = parseNanos / loadNanos;
  state.counters["heap_per_object"] = static_cast<double>(settled) / objects;
  state.counters["allocs_per_object"] = static_cast<double>(allocations) / objects;
  state.counters["peak_ratio"] = settled > 0 ? static_cast<double>(peak) / static_cast<double>(settled) : 0.0;
  bench::ReportRatio(state, loadNanos / objects, parseNanos / objects);
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Arg(10000)->ArgName("objects")->Unit(benchmark::kMillisecond)->Iterations(3);

// What a loaded object costs, part by part: heap kept per object by bare game objects, by
// objects with a host component whose machine has its variables, events and 3 states with
// transitions but no actions, and by the full objects (21 actions). The differences are
// what the machine and the actions cost.
void BM_SceneHeapByPart(benchmark::State& state) {
  SetUp();
  constexpr int kObjects = 1000;
  const auto parts = static_cast<Parts>(state.range(0));
  const std::string path = TempScenePath();
  std::ofstream(path, std::ios::binary) << Scene(kObjects, parts);
  bench::CleanWorld();
  LoadScene(path);
  bench::CleanWorld();
  long long settled = 0;
  for (auto _ : state) {
    bench::StartByteCount();
    LoadScene(path);
    bench::StopByteCount();
    settled = bench::liveBytes.load();
    state.PauseTiming();
    bench::CleanWorld();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.counters["heap_per_object"] = static_cast<double>(settled) / kObjects;
}
BENCHMARK(BM_SceneHeapByPart)->DenseRange(0, 2)->ArgName("parts")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
