// The world actions on their every-frame paths, each beside a bare loop doing the same
// work by hand (through opaque function pointers, so the compiler cannot fold it), with
// the ratio printed (bench/Ratio.h):
//
// - 5,000 machines, each on the leaf of a chain five objects deep, running GetPosition
//   and SetPosition (world space) every frame, against reading and writing the same world
//   positions directly;
// - FindClosest every frame over 10,000 tagged objects (among 10,000 untagged ones),
//   against a loop over the same transforms;
// - what the fixed-update handling that Rotate and Translate switch on costs a machine
//   that never works in the fixed update: 1,000 machines with an every-frame Rotate, whole
//   frames with the fixed-update forwarding components in place, beside the same frames
//   with them removed.

#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "bench/Ratio.h"
#include "core/FsmLog.h"
#include "engine/math/Vector3.h"
#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"
#include "hosting/LudomatProxies.h"
#include "hosting/SceneFile.h"

namespace {

using engine::Transform;
using engine::Vector3;

constexpr int kMovers = 5000;
constexpr int kDepth = 5;
constexpr int kTagged = 10000;
constexpr int kRotators = 1000;

void CleanWorld() {
  static const bool installed = [] {
    ludomat::actions::InstallKitModulesWithActions();
    return true;
  }();
  static_cast<void>(installed);
  engine::Engine::Reset();
}

void Load(const std::string& text) {
  ludomat::SceneFile::LoadText(text, "bench.scene.json", engine::SceneManager::GetActiveScene());
  ludomat::FsmLog::SetLoggingEnabled(false);
}

std::vector<engine::Ref<ludomat::LudomatFSM>> Hosts() {
  std::vector<engine::Ref<ludomat::LudomatFSM>> hosts = engine::Object::FindObjectsOfType<ludomat::LudomatFSM>();
  for (auto& host : hosts) host->Start();
  return hosts;
}

// ---- GetPosition / SetPosition on objects five levels deep --------------------------------

// Chains of five objects; a machine on each leaf reads its world position and writes it
// back every frame.
std::string MoverScene() {
  std::string text = R"({"$type": "Scene", "name": "Movers", "objects": [)";
  int id = 1;
  for (int m = 0; m < kMovers; ++m) {
    for (int level = 0; level < kDepth; ++level) {
      if (id > 1) text += ",";
      text += R"({"$id": )" + std::to_string(id) + R"(, "name": "L)" + std::to_string(level) + R"(", "position": [1, 2, 3],
                  "euler": [0, 30, 0])";
      if (level > 0) text += R"(, "parent": )" + std::to_string(id - 1);
      if (level == kDepth - 1)
        text += R"(, "components": [{"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "M", "StartState": "Go",
                  "Variables": {"Vector3Variables": [{"Name": "p"}]},
                  "States": [{"Name": "Go", "Actions": [
                    {"$type": "Ludomat.Actions.GetPosition", "vector": {"$var": "p"}, "everyFrame": true},
                    {"$type": "Ludomat.Actions.SetPosition", "vector": {"$var": "p"}, "space": "World", "everyFrame": true}]}]}}])";
      text += "}";
      ++id;
    }
  }
  return text + "]}";
}

// Opaque to the optimiser: the bare loop moves each leaf through these pointers.
Vector3 ReadPosition(const Transform& t) { return t.position(); }
void WritePosition(Transform& t, const Vector3& p) { t.setPosition(p); }

void BM_GetSetPositionFiveDeep(benchmark::State& state) {
  CleanWorld();
  Load(MoverScene());
  const auto hosts = Hosts();
  std::vector<Transform*> leaves;
  for (const auto& host : hosts) leaves.push_back(host->gameObject()->transformPtr());
  const auto read = bench::Opaque(&ReadPosition);
  const auto write = bench::Opaque(&WritePosition);
  const double baseline = bench::NanosPerCall([&] {
    for (Transform* leaf : leaves) write(*leaf, read(*leaf));
  });
  bench::LoopTimer timer;
  for (auto _ : state) {
    for (const auto& host : hosts) host.ptr()->Update();
  }
  bench::ReportRatio(state, timer.Stop(state) / kMovers, baseline / kMovers);
  CleanWorld();
}
BENCHMARK(BM_GetSetPositionFiveDeep)->Unit(benchmark::kMicrosecond);

// ---- FindClosest over 10,000 tagged objects ------------------------------------------------

std::string TaggedScene() {
  std::string text = R"({"$type": "Scene", "name": "Tagged", "tags": ["Enemy"], "objects": [
    {"$id": 1, "name": "Hunter", "components": [{"$type": "Ludomat.LudomatFSM", "fsm": {"Name": "M", "StartState": "Seek",
      "Variables": {"GameObjectVariables": [{"Name": "closest"}], "FloatVariables": [{"Name": "distance"}]},
      "States": [{"Name": "Seek", "Actions": [
        {"$type": "Ludomat.Actions.FindClosest", "withTag": "Enemy", "storeObject": {"$var": "closest"},
         "storeDistance": {"$var": "distance"}, "everyFrame": true}]}]}}]})";
  for (int i = 0; i < 2 * kTagged; ++i) {
    text += R"(, {"$id": )" + std::to_string(i + 2) + R"(, "name": "E", "position": [)" + std::to_string(i % 97) + ", " +
            std::to_string(i % 13) + ", " + std::to_string(i / 97) + "]";
    if (i % 2 == 0) text += R"(, "tag": "Enemy")";
    text += "}";
  }
  return text + "]}";
}

float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

void BM_FindClosestOfTenThousandTagged(benchmark::State& state) {
  CleanWorld();
  Load(TaggedScene());
  const auto hosts = Hosts();
  std::vector<Transform*> tagged;
  for (const auto& go : engine::GameObject::FindGameObjectsWithTag("Enemy")) tagged.push_back(go->transformPtr());
  const Transform* hunter = bench::Opaque(engine::GameObject::Find("Hunter")->transformPtr());
  const auto distance = bench::Opaque(&SqrDistance);
  const double baseline = bench::NanosPerCall([&] {
    const Vector3 from = hunter->position();
    float best = std::numeric_limits<float>::infinity();
    const Transform* closest = nullptr;
    for (const Transform* t : tagged) {
      const float d = distance(t->position(), from);
      if (d < best) {
        best = d;
        closest = t;
      }
    }
    benchmark::DoNotOptimize(closest);
    benchmark::DoNotOptimize(best);
  });
  bench::LoopTimer timer;
  for (auto _ : state) hosts.front().ptr()->Update();
  bench::ReportRatio(state, timer.Stop(state), baseline);
  CleanWorld();
}
BENCHMARK(BM_FindClosestOfTenThousandTagged)->Unit(benchmark::kMicrosecond);

// ---- the fixed-update handling that Rotate switches on ---------------------------------------

std::string RotatorScene() {
  std::string text = R"({"$type": "Scene", "name": "Rotators", "objects": [)";
  for (int i = 0; i < kRotators; ++i) {
    if (i > 0) text += ",";
    text += R"({"$id": )" + std::to_string(i + 1) + R"(, "name": "R", "components": [{"$type": "Ludomat.LudomatFSM",
      "fsm": {"Name": "M", "StartState": "Spin", "States": [{"Name": "Spin", "Actions": [
        {"$type": "Ludomat.Actions.Rotate", "y": 1}]}]}}]})";
  }
  return text + "]}";
}

// Whole frames (about 1.7 fixed steps each at 30 frames a second) with the forwarding
// components in place, beside the same frames once they are removed (the baseline).
void BM_RotateFramesWithFixedForwarding(benchmark::State& state) {
  CleanWorld();
  Load(RotatorScene());
  engine::Player::Step();  // the machines start
  bench::LoopTimer timer;
  for (auto _ : state) engine::Player::Step();
  const double kit = timer.Stop(state);
  for (const auto& proxy : engine::Object::FindObjectsOfType<ludomat::LudomatFixedUpdateProxy>())
    engine::Object::DestroyImmediate(proxy.as<engine::Object>());
  const double baseline = bench::NanosPerCall([] { engine::Player::Step(); });
  bench::ReportRatio(state, kit / kRotators, baseline / kRotators);
  state.counters["fixed_cost_ns_per_machine_frame"] = (kit - baseline) / kRotators;
  CleanWorld();
}
BENCHMARK(BM_RotateFramesWithFixedForwarding)->Unit(benchmark::kMicrosecond);

}  // namespace
