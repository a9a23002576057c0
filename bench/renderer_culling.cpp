// The cameras' culling pass of every frame: 1,000 mesh renderers on a grid (a third of
// them in view) seen by two cameras, against a bare loop that tests the same world boxes
// against the same precomputed view planes through an opaque call, so the pass's cost
// (transforms to world boxes, the flags, the change list) reads as a ratio of the box
// tests alone. The pass allocates nothing once its lists have grown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/player/Engine.h"
#include "engine/player/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererVisibility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;
using engine::Vector4;

constexpr int kSide = 10;  // 10 x 10 x 10 renderers
constexpr int kRenderers = kSide * kSide * kSide;

std::vector<engine::Ref<engine::Camera>> BuildWorld() {
  engine::Engine::Reset();
  engine::Screen::SetResolution(800, 600, false);
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y)
      for (int z = 0; z < kSide; ++z) {
        auto go = engine::GameObject::Create("r");
        go->transform()->setPosition(Vector3(static_cast<float>(x - kSide / 2), static_cast<float>(y - kSide / 2),
                                             static_cast<float>(z)) *
                                     3.0f);
        go->transform()->setEulerAngles({0.0f, static_cast<float>((x * 7 + z * 13) % 90), 0.0f});
        go->AddComponent<engine::MeshRenderer>();
      }
  std::vector<engine::Ref<engine::Camera>> cameras;
  for (const float turn : {0.0f, 180.0f}) {
    auto camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->transform()->setEulerAngles({0.0f, turn, 0.0f});
    camera->setFarClipPlane(60.0f);
    cameras.push_back(camera);
  }
  return cameras;
}

struct Planes {
  Vector4 p[6];
};

Planes PlanesOf(const engine::Camera& camera) {
  const engine::Matrix4x4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  return {{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool BoxInPlanes(const Planes& planes, const engine::Bounds& box) {
  const Vector3 lo = box.min(), hi = box.max();
  for (const Vector4& q : planes.p)
    if (q.x * (q.x >= 0 ? hi.x : lo.x) + q.y * (q.y >= 0 ? hi.y : lo.y) + q.z * (q.z >= 0 ? hi.z : lo.z) + q.w < 0)
      return false;
  return true;
}
// Called through a pointer the compiler cannot see through.
bool (*volatile boxTest)(const Planes&, const engine::Bounds&) = &BoxInPlanes;

// The baseline's inputs: the world boxes and the cameras' planes, computed once.
struct BareWorld {
  std::vector<engine::Bounds> boxes;
  std::vector<Planes> volumes;
};

BareWorld BareWorldOf(const std::vector<engine::Ref<engine::Camera>>& cameras) {
  BareWorld world;
  for (const engine::Renderer* renderer : engine::Renderer::All()) world.boxes.push_back(renderer->bounds());
  for (const auto& camera : cameras) world.volumes.push_back(PlanesOf(*camera.ptr()));
  return world;
}

int BareLoop(const BareWorld& world) {
  int seen = 0;
  for (const auto& box : world.boxes)
    for (const Planes& planes : world.volumes)
      if (boxTest(planes, box)) {
        ++seen;
        break;
      }
  return seen;
}

// Seconds per run of `work`, over `runs` runs.
template <class F>
double SecondsPerRun(int runs, F&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_BareBoxPlaneLoop(benchmark::State& state) {
  const BareWorld world = BareWorldOf(BuildWorld());
  for (auto _ : state) benchmark::DoNotOptimize(BareLoop(world));
  state.counters["per_renderer"] =
      benchmark::Counter(kRenderers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Engine::Reset();
}
BENCHMARK(BM_BareBoxPlaneLoop)->Unit(benchmark::kMicrosecond);

void BM_CullingPass(benchmark::State& state) {
  const BareWorld world = BareWorldOf(BuildWorld());
  engine::RendererVisibility::Update();  // lists grown, first messages sent
  long long allocations = 0;
  for (auto _ : state) allocations += bench::CountAllocations([] { engine::RendererVisibility::Update(); });
  state.counters["per_renderer"] =
      benchmark::Counter(kRenderers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
  // The pass over the bare loop, timed side by side here.
  const double bare = SecondsPerRun(200, [&] { benchmark::DoNotOptimize(BareLoop(world)); });
  const double pass = SecondsPerRun(200, [] { engine::RendererVisibility::Update(); });
  state.counters["ratio_to_bare"] = pass / bare;
  engine::Engine::Reset();
}
BENCHMARK(BM_CullingPass)->Unit(benchmark::kMicrosecond);

}  // namespace
