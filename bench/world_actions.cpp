// The world actions on their every-frame paths, each beside a bare loop doing the same
// work by hand (through an opaque function pointer, so the compiler cannot fold it), with
// the ratio printed as a counter:
//
// - 5,000 machines, each on the leaf of a chain five objects deep, running GetPosition
//   and SetPosition (world space) every frame, against reading and writing the same world
//   positions directly;
// - FindClosest every frame over 10,000 tagged objects (among 10,000 untagged ones),
//   against a loop over the same transforms;
// - what the fixed-update handling that Rotate and Translate switch on costs a machine
//   that never works in the fixed update: 1,000 machines with an every-frame Rotate, whole
//   frames with the fixed-update forwarding components in place and with them removed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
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

// Nanoseconds per iteration of a timed loop, kept so that the action's run can print
// its ratio to its baseline (baselines are registered first and run first).
struct Timer {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double PerIteration(const benchmark::State& state) const {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / static_cast<double>(state.iterations());
  }
};

void ReportRatio(benchmark::State& state, double ns, double baselineNs) {
  if (baselineNs > 0.0) state.counters["ratio_to_bare"] = ns / baselineNs;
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

double bareMoveNs = 0.0;

// Opaque to the optimiser: the bare loop moves each leaf through this pointer.
Vector3 (*volatile readPosition)(const Transform&) = [](const Transform& t) { return t.position(); };
void (*volatile writePosition)(Transform&, const Vector3&) = [](Transform& t, const Vector3& p) { t.setPosition(p); };

void BM_GetSetPosition_Bare(benchmark::State& state) {
  CleanWorld();
  Load(MoverScene());
  std::vector<Transform*> leaves;
  for (const auto& host : engine::Object::FindObjectsOfType<ludomat::LudomatFSM>())
    leaves.push_back(host->gameObject()->transformPtr());
  const auto read = readPosition;
  const auto write = writePosition;
  Timer timer;
  for (auto _ : state) {
    for (Transform* leaf : leaves) write(*leaf, read(*leaf));
  }
  bareMoveNs = timer.PerIteration(state);
  CleanWorld();
}
BENCHMARK(BM_GetSetPosition_Bare)->Unit(benchmark::kMicrosecond);

void BM_GetSetPosition_Actions(benchmark::State& state) {
  CleanWorld();
  Load(MoverScene());
  const auto hosts = Hosts();
  Timer timer;
  for (auto _ : state) {
    for (const auto& host : hosts) host.ptr()->Update();
  }
  ReportRatio(state, timer.PerIteration(state), bareMoveNs);
  CleanWorld();
}
BENCHMARK(BM_GetSetPosition_Actions)->Unit(benchmark::kMicrosecond);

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

double bareClosestNs = 0.0;

float (*volatile sqrDistance)(const Vector3&, const Vector3&) = [](const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude();
};

void BM_FindClosest_Bare(benchmark::State& state) {
  CleanWorld();
  Load(TaggedScene());
  std::vector<Transform*> tagged;
  for (const auto& go : engine::GameObject::FindGameObjectsWithTag("Enemy")) tagged.push_back(go->transformPtr());
  const Transform* hunter = engine::GameObject::Find("Hunter")->transformPtr();
  const auto distance = sqrDistance;
  Timer timer;
  for (auto _ : state) {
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
  }
  bareClosestNs = timer.PerIteration(state);
  CleanWorld();
}
BENCHMARK(BM_FindClosest_Bare)->Unit(benchmark::kMicrosecond);

void BM_FindClosest_Action(benchmark::State& state) {
  CleanWorld();
  Load(TaggedScene());
  const auto hosts = Hosts();
  Timer timer;
  for (auto _ : state) hosts.front().ptr()->Update();
  ReportRatio(state, timer.PerIteration(state), bareClosestNs);
  CleanWorld();
}
BENCHMARK(BM_FindClosest_Action)->Unit(benchmark::kMicrosecond);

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

double withoutFixedNs = 0.0;

// Whole frames (about 1.7 fixed steps each at 30 frames a second).
void RunRotatorFrames(benchmark::State& state, bool removeForwarding) {
  CleanWorld();
  Load(RotatorScene());
  if (removeForwarding)
    for (const auto& proxy : engine::Object::FindObjectsOfType<ludomat::LudomatFixedUpdateProxy>())
      engine::Object::DestroyImmediate(proxy.as<engine::Object>());
  engine::Player::Step();  // the machines start
  Timer timer;
  for (auto _ : state) engine::Player::Step();
  const double ns = timer.PerIteration(state);
  if (removeForwarding)
    withoutFixedNs = ns;
  else
    ReportRatio(state, ns, withoutFixedNs);
  state.counters["per_machine_ns"] = ns / kRotators;
  CleanWorld();
}

void BM_RotateFrames_WithoutFixedForwarding(benchmark::State& state) { RunRotatorFrames(state, true); }
BENCHMARK(BM_RotateFrames_WithoutFixedForwarding)->Unit(benchmark::kMicrosecond);

void BM_RotateFrames_WithFixedForwarding(benchmark::State& state) { RunRotatorFrames(state, false); }
BENCHMARK(BM_RotateFrames_WithFixedForwarding)->Unit(benchmark::kMicrosecond);

}  // namespace
