// 1,000 concurrent move tweens, each on its own object, stepped frame by frame as the
// player runs them (Update messages, the tween's eased move and transform write, the late
// update), reported per tween per frame beside the hand-written loop a game would have:
// per object, the same ease curve called through a real indirect call and the same
// transform write. Also the heap allocations per frame in steady state (none: the plain
// path copies no table and builds no text).
//
// The same with 1,000 machines, each on its own object running a TweenMoveTo action in its
// state (the same curve and no look): the tween plus its machine's frame, per machine per
// frame, beside the same hand loop; the engine-only figure above is the tween alone.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Ratio.h"
#include "actions/ActionLibrary.h"
#include "core/FsmLog.h"
#include "engine/player/Engine.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"
#include "engine/player/Player.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"
#include "tween/KinetraEasing.h"
#include "tween/TweenModule.h"

namespace {

using engine::Vector3;
using engine::rt::Box;

constexpr int kTweens = 1000;
constexpr int kFrames = 600;
// Long enough that no tween completes while measured.
constexpr float kTime = 1.0e6f;

Vector3 Destination(int i) { return {static_cast<float>(i % 37), static_cast<float>(i % 11), 5.0f}; }

// The game's own loop: start, end and elapsed time per object, the curve through a
// pointer the compiler cannot follow, and the transform write.
double BaselineNanosPerFrame(const std::vector<engine::Ref<engine::Transform>>& transforms) {
  struct Move {
    engine::Transform* transform;
    Vector3 start, end;
    float elapsed = 0.0f;
  };
  std::vector<Move> moves;
  for (int i = 0; i < kTweens; ++i)
    moves.push_back({transforms[static_cast<std::size_t>(i)].get(), transforms[static_cast<std::size_t>(i)]->position(),
                     Destination(i)});
  const float dt = 1.0f / 30.0f;
  return bench::NanosPerCall([&] {
    const ludomat::tween::KinetraEasingDelegate ease = bench::Opaque(&ludomat::tween::KinetraEaseOutExpo);
    for (Move& m : moves) {
      const float p = m.elapsed / kTime;
      m.transform->setPosition({ease(m.start.x, m.end.x, p), ease(m.start.y, m.end.y, p), ease(m.start.z, m.end.z, p)});
      m.elapsed += dt;
    }
    benchmark::ClobberMemory();
  });
}

void BM_TweenMoveFrame(benchmark::State& state) {
  engine::Engine::Reset();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &ludomat::tween::RegisterTweenTypes});
  std::vector<engine::Ref<engine::Transform>> transforms;
  for (int i = 0; i < kTweens; ++i) {
    auto object = engine::GameObject::Create("Mover");
    transforms.push_back(object->transform());
    ludomat::tween::Kinetra::KinetraLaunch(
        object, ludomat::tween::KinetraArgs::Make({{"type", Box("move")},
                                                   {"method", Box("to")},
                                                   {"position", Box::From(Destination(i))},
                                                   {"time", Box(kTime)}}));
  }
  const double baseline = BaselineNanosPerFrame(transforms);
  // Warm-up: the tweens start and every per-frame list reaches its size.
  for (int i = 0; i < 3; ++i) engine::Player::Step();
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) allocations += bench::CountAllocations([] { engine::Player::Step(); });
    frames += kFrames;
  }
  const double kit = timer.Stop(state) / kFrames;
  bench::ReportRatio(state, kit / kTweens, baseline / kTweens);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  engine::Engine::Reset();
}
BENCHMARK(BM_TweenMoveFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

void RegisterWithTween(engine::rt::TypeRegistry& reg) {
  ludomat::actions::RegisterKitModuleWithActions(reg);
  ludomat::tween::RegisterTweenTypes(reg);
}

// A scene of kTweens objects, each with a machine whose state runs a TweenMoveTo.
std::string MachineScene() {
  std::string scene = R"({"$type": "Scene", "name": "Bench", "objects": [)";
  for (int i = 0; i < kTweens; ++i) {
    const Vector3 d = Destination(i);
    scene += std::string(i == 0 ? "" : ", ") + R"({"$id": )" + std::to_string(2 * i + 1) + R"(, "name": "Mover",
      "components": [{"$type": "Ludomat.LudomatFSM", "$id": )" + std::to_string(2 * i + 2) + R"(, "fsm": {
        "Name": "Walk", "StartState": "Walk", "States": [{"Name": "Walk", "Actions": [
          {"$type": "Ludomat.Actions.TweenMoveTo", "vectorPosition": [)" +
             std::to_string(d.x) + ", " + std::to_string(d.y) + ", " + std::to_string(d.z) + R"(],
           "time": 1e6, "easeType": "easeOutExpo", "orientToPath": false}]}]}}]})";
  }
  return scene + "]}";
}

void BM_TweenMoveToMachinesFrame(benchmark::State& state) {
  engine::Engine::Reset();
  ludomat::actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithTween});
  const auto objects =
      ludomat::SceneFile::LoadText(MachineScene(), "bench.scene.json", engine::SceneManager::GetActiveScene());
  ludomat::FsmLog::SetLoggingEnabled(false);
  std::vector<engine::Ref<engine::Transform>> transforms;
  for (const auto& object : objects) transforms.push_back(object->transform());
  // Warm-up: the machines start, enter their state and launch; the tweens start.
  for (int i = 0; i < 3; ++i) engine::Player::Step();
  const double baseline = BaselineNanosPerFrame(transforms);
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) allocations += bench::CountAllocations([] { engine::Player::Step(); });
    frames += kFrames;
  }
  const double kit = timer.Stop(state) / kFrames;
  bench::ReportRatio(state, kit / kTweens, baseline / kTweens);
  state.counters["tweens"] = benchmark::Counter(static_cast<double>(ludomat::tween::Kinetra::KinetraCount()));
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  engine::Engine::Reset();
}
BENCHMARK(BM_TweenMoveToMachinesFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
