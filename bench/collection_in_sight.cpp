// ArrayListGetClosestGameObjectInSight every frame over a list of 1,000 objects, among 100
// walls on a masked layer that hide some of them, beside the same line casts and squared
// distances made directly over the same transforms (through an opaque function pointer,
// so the compiler cannot fold them), with the ratio printed (bench/Ratio.h).

#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "addons/collections/CollectionsModule.h"
#include "bench/Ratio.h"
#include "core/FsmLog.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"
#include "hosting/SceneFile.h"

namespace {

using engine::Transform;
using engine::Vector3;

constexpr int kItems = 1000;
constexpr int kWalls = 100;
constexpr int kWallLayer = 8;

void Register(engine::rt::TypeRegistry& reg) {
  ludomat::actions::RegisterKitModuleWithActions(reg);
  ludomat::collections::RegisterCollectionTypes(reg);
}

void CleanWorld() {
  static const bool installed = [] {
    ludomat::actions::InstallKitModulesWithActions();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &Register});
    return true;
  }();
  static_cast<void>(installed);
  engine::Engine::Reset();
}

// The eye at the origin with the list and the machine; the items on a 10 x 10 x 10 grid
// around it; thin walls on layer 8 between the eye and every tenth column.
std::string Scene() {
  std::string items, objects;
  for (int i = 0; i < kItems; ++i) {
    const int id = 10 + i;
    items += (i ? ", " : "") + std::string(R"({"$ref": )") + std::to_string(id) + "}";
    objects += R"(, {"$id": )" + std::to_string(id) + R"(, "name": "I", "position": [)" + std::to_string(i % 10 * 3 - 14) +
               ", " + std::to_string(i / 10 % 10 * 3 - 14) + ", " + std::to_string(i / 100 * 3 + 4) + "]}";
  }
  for (int w = 0; w < kWalls; ++w) {
    objects += R"(, {"$id": )" + std::to_string(2000 + w) + R"(, "name": "W", "layer": 8, "position": [)" +
               std::to_string(w % 10 * 3 - 14) + ", " + std::to_string(w / 10 * 3 - 14) +
               R"(, 2], "components": [{"$type": "UnityEngine.BoxCollider", "$id": )" + std::to_string(3000 + w) +
               R"(, "size": [0.5, 0.5, 0.1]}]})";
  }
  return R"({"$type": "Scene", "name": "Sight", "layers": {"8": "Walls"}, "objects": [
    {"$id": 1, "name": "Eye", "components": [
      {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "prefillKind": "GameObject", "prefillGameObjects": [)" +
         items + R"(]},
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Look",
        "Variables": {"GameObjectVariables": [{"Name": "closest"}], "IntVariables": [{"Name": "index"}]},
        "States": [{"Name": "Look", "Actions": [
          {"$type": "Ludomat.Actions.ArrayListGetClosestGameObjectInSight", "layerMask": [8],
           "closestGameObject": {"$var": "closest"}, "closestIndex": {"$var": "index"}}]}]}}]})" +
         objects + "]}";
}

// One item's share of the hand-made pass: in sight through the mask, then its squared
// distance.
float SightDistance(const Vector3& from, const Vector3& to, int mask) {
  engine::RaycastHit hit;
  if (engine::Physics::Linecast(from, to, hit, mask)) return std::numeric_limits<float>::infinity();
  return (to - from).sqrMagnitude();
}

void BM_ClosestInSightOfAThousand(benchmark::State& state) {
  CleanWorld();
  ludomat::SceneFile::LoadText(Scene(), "bench.scene.json", engine::SceneManager::GetActiveScene());
  ludomat::FsmLog::SetLoggingEnabled(false);
  engine::Player::Step();  // the machine starts and runs its first pass
  const auto host = engine::GameObject::Find("Eye")->GetComponent<ludomat::LudomatFSM>();

  std::vector<const Transform*> items;
  for (const auto& go : engine::Object::FindObjectsOfType<engine::GameObject>())
    if (go->name() == "I") items.push_back(go->transformPtr());
  const Transform* eye = bench::Opaque(engine::GameObject::Find("Eye")->transformPtr());
  const auto sight = bench::Opaque(&SightDistance);
  const int mask = bench::Opaque(1 << kWallLayer);
  const double baseline = bench::NanosPerCall([&] {
    const Vector3 from = eye->position();
    float best = std::numeric_limits<float>::infinity();
    const Transform* closest = nullptr;
    for (const Transform* t : items) {
      const float d = sight(from, t->position(), mask);
      if (d <= best && d != std::numeric_limits<float>::infinity()) {
        best = d;
        closest = t;
      }
    }
    benchmark::DoNotOptimize(closest);
    benchmark::DoNotOptimize(best);
  });
  bench::LoopTimer timer;
  for (auto _ : state) host.ptr()->Update();
  bench::ReportRatio(state, timer.Stop(state), baseline);
  CleanWorld();
}
BENCHMARK(BM_ClosestInSightOfAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

