// Registry walks under load: launching and stopping 10,000 short tweens while 1,000 or
// 10,000 long ones are live, and stopping every live tween of a type scene-wide. Each reports the
// time per tween at both sizes; the per-tween figure stays flat as the registry grows
// (removal goes through the registry's indexes, the wake-up finds its table at the front),
// so the work grows linearly with the number of tweens. Beside each, a baseline that does
// the same bookkeeping by hand: a vector of live entries, appended and erased by swap.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenModule.h"

namespace {

namespace t = ludomat::tween;
using engine::rt::Box;

constexpr int kShort = 10000;
constexpr int kPool = 100;

void Setup() {
  engine::Engine::Reset();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &t::RegisterTweenTypes});
}

std::vector<engine::Ref<engine::GameObject>> LiveMoves(int count) {
  std::vector<engine::Ref<engine::GameObject>> objects;
  for (int i = 0; i < count; ++i) {
    auto object = engine::GameObject::Create("Live");
    t::Kinetra::KinetraMoveBy(object, engine::Vector3(1, 0, 0), 1.0e6f);
    objects.push_back(object);
  }
  engine::Player::Step();
  return objects;
}

// The hand-kept list: entries appended, found by id and erased by swapping with the last.
double BaselineNanosPerEntry(int live) {
  struct Entry {
    int id;
    void* target;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < live; ++i) entries.push_back({i, nullptr});
  int next = live;
  return bench::NanosPerCall([&] {
    const int id = next++;
    entries.push_back({id, bench::Opaque<void*>(nullptr)});
    // Found at the back, as the newest.
    for (std::size_t i = entries.size(); i-- > 0;)
      if (entries[i].id == id) {
        entries[i] = entries.back();
        entries.pop_back();
        break;
      }
    benchmark::ClobberMemory();
  });
}

void BM_LaunchDisposeChurn(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  const double baseline = BaselineNanosPerEntry(live);
  Setup();
  const auto liveObjects = LiveMoves(live);
  std::vector<engine::Ref<engine::GameObject>> pool;
  for (int i = 0; i < kPool; ++i) pool.push_back(engine::GameObject::Create("Short"));
  // Only the launches and the stops are timed: the frames between them, which also run
  // every live tween, are not.
  double kit = 0;
  for (auto _ : state) {
    for (int i = 0; i < kShort; i += kPool) {
      const double start = bench::ThreadNanos();
      for (int j = 0; j < kPool; ++j)
        t::Kinetra::KinetraValueTo(pool[static_cast<std::size_t>(j)],
                                   t::KinetraArgs::Make({{"from", Box(0.0f)}, {"to", Box(1.0f)}, {"time", Box(1.0f)},
                                                         {"onupdate", Box("None")}}));
      for (int j = 0; j < kPool; ++j) t::Kinetra::KinetraStop(pool[static_cast<std::size_t>(j)]);
      kit += bench::ThreadNanos() - start;
      engine::Player::Step();  // the stopped tweens are removed at the end of the frame
    }
  }
  bench::ReportRatio(state, kit / static_cast<double>(state.iterations()) / kShort, baseline);
  state.counters["registry_after"] = benchmark::Counter(t::KinetraRegistry::Count());
  engine::Engine::Reset();
}
BENCHMARK(BM_LaunchDisposeChurn)->ArgName("live")->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StopByTypeSceneWide(benchmark::State& state) {
  const int live = static_cast<int>(state.range(0));
  Setup();
  double kit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto objects = LiveMoves(live);
    state.ResumeTiming();
    const double start = bench::ThreadNanos();
    t::Kinetra::KinetraStopByType("move");
    kit += bench::ThreadNanos() - start;
    state.PauseTiming();
    engine::Player::Step();  // the disposed tweens go
    for (const auto& o : objects) engine::Object::DestroyImmediate(o.as<engine::Object>());
    state.ResumeTiming();
  }
  const double baseline = BaselineNanosPerEntry(live);
  bench::ReportRatio(state, kit / static_cast<double>(state.iterations()) / live, baseline);
  engine::Engine::Reset();
}
BENCHMARK(BM_StopByTypeSceneWide)->ArgName("live")->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
