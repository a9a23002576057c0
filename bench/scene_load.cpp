// Loading large scenes: one object with N box colliders, and a parent chain N deep, read
// by the scene-file loader (the colliders up to the first ray query, which builds them
// into the physics world's query tree; the ray passes beside them). The baseline builds
// the same objects by hand through the engine (create, add the colliders, set each
// parent) behind an indirect call. Counters give the loader's time per object and its
// ratio to the baseline; when loading is linear they stay flat from 1,000 to 20,000
// objects but for the memory caches. Times are the thread's processor time, which a busy
// machine does not inflate.

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Setup() {
  static const bool done = [] {
    ludomat::InstallKitModulesWithHost();
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

std::string CollidersScene(int n) {
  std::string text = R"({"$type": "Scene", "objects": [{"name": "Boxes", "components": [)";
  for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"$type": "UnityEngine.BoxCollider"})";
  return text + "]}]}";
}

std::string ChainScene(int n) {
  std::string text = R"({"$type": "Scene", "objects": [)";
  for (int i = 1; i <= n; ++i) {
    text += std::string(i > 1 ? "," : "") + R"({"$id": )" + std::to_string(i) + R"(, "name": "n)" + std::to_string(i) +
            "\"";
    if (i > 1) text += R"(, "parent": )" + std::to_string(i - 1);
    text += "}";
  }
  return text + "]}";
}

// The baselines, called through pointers the compiler cannot follow.
void HandColliders(int n, std::vector<engine::Ref<engine::GameObject>>& out) {
  auto go = engine::GameObject::Create("Boxes");
  for (int i = 0; i < n; ++i) go->AddComponent<engine::BoxCollider>();
  out.push_back(go);
}

void HandChain(int n, std::vector<engine::Ref<engine::GameObject>>& out) {
  engine::Ref<engine::GameObject> parent;
  for (int i = 1; i <= n; ++i) {
    auto go = engine::GameObject::Create("n" + std::to_string(i));
    if (parent.isSet()) go->transformPtr()->SetParent(parent->transform(), false);
    out.push_back(go);
    parent = go;
  }
}

using Hand = void (*)(int, std::vector<engine::Ref<engine::GameObject>>&);
Hand volatile collidersByHand = &HandColliders;
Hand volatile chainByHand = &HandChain;

void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& objects) {
  // The roots take their children with them.
  for (auto& go : objects)
    if (go.exists() && go->transformPtr()->parentPtr() == nullptr) engine::Object::DestroyImmediate(go.as<engine::Object>());
  objects.clear();
}

void Compare(benchmark::State& state, const std::string& text, Hand hand, bool query) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  double loading = 0;
  double byHand = 0;
  std::vector<engine::Ref<engine::GameObject>> objects;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    objects = ludomat::SceneFile::LoadText(text, "bench.json", engine::SceneManager::GetActiveScene());
    if (query) benchmark::DoNotOptimize(engine::Physics::Raycast({3, 5, 0}, {0, -1, 0}));
    const double t1 = ThreadSeconds();
    state.PauseTiming();
    DestroyAll(objects);
    const double t2 = ThreadSeconds();
    hand(n, objects);
    if (query) benchmark::DoNotOptimize(engine::Physics::Raycast({3, 5, 0}, {0, -1, 0}));
    const double t3 = ThreadSeconds();
    DestroyAll(objects);
    state.ResumeTiming();
    loading += t1 - t0;
    byHand += t3 - t2;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["us_per_object"] = loading / iterations / n * 1e6;
  state.counters["ratio_to_hand"] = byHand > 0 ? loading / byHand : 0;
}

void LoadColliders(benchmark::State& state) {
  Compare(state, CollidersScene(static_cast<int>(state.range(0))), collidersByHand, true);
}
BENCHMARK(LoadColliders)->Arg(1000)->Arg(10000)->Arg(20000)->ArgName("colliders")->Unit(benchmark::kMillisecond);

void LoadChain(benchmark::State& state) {
  Compare(state, ChainScene(static_cast<int>(state.range(0))), chainByHand, false);
}
BENCHMARK(LoadChain)->Arg(1000)->Arg(10000)->Arg(20000)->ArgName("depth")->Unit(benchmark::kMillisecond);

}  // namespace
