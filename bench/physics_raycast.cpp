// One raycast into a world of 1,000 colliders (boxes, spheres and capsules on a grid,
// some turned) against a bare loop of ray / axis-aligned box tests over the same
// colliders' bounds, so the world's cost reads as a ratio of touching every box. The
// raycast is measured with the lazy pose check before it (the default) and without.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;

constexpr int kSide = 10;  // 10 x 10 x 10 colliders

std::vector<engine::Bounds> BuildWorld() {
  engine::Engine::Reset();
  std::vector<engine::Bounds> bounds;
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      for (int z = 0; z < kSide; ++z) {
        auto go = engine::GameObject::Create("c");
        go->transform()->setPosition(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * 3.0f);
        go->transform()->setEulerAngles({0.0f, static_cast<float>((x * 7 + z * 13) % 90), 0.0f});
        engine::Ref<engine::Collider> c;
        switch ((x + y + z) % 3) {
          case 0: c = go->AddComponent<engine::BoxCollider>(); break;
          case 1: c = go->AddComponent<engine::SphereCollider>(); break;
          default: c = go->AddComponent<engine::CapsuleCollider>(); break;
        }
        bounds.push_back(c->bounds());
      }
    }
  }
  return bounds;
}

// A ray across the grid's diagonal, slightly different each iteration.
engine::Ray RayFor(std::size_t i) {
  const float jitter = static_cast<float>(i % 16) * 0.01f;
  return engine::Ray(Vector3(-5.0f, 1.0f + jitter, -5.0f), Vector3(1.0f, 0.3f, 1.0f));
}

void BM_BareRayAabbLoop(benchmark::State& state) {
  const auto bounds = BuildWorld();
  std::size_t i = 0;
  for (auto _ : state) {
    const engine::Ray ray = RayFor(i++);
    const Vector3 d = ray.direction();
    const Vector3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    float nearest = engine::Mathf::Infinity;
    for (const auto& b : bounds) {
      float entry = 0.0f;
      if (engine::physics_detail::RayHitsAabb(ray.origin(), inv, b.min(), b.max(), nearest, entry)) nearest = entry;
    }
    benchmark::DoNotOptimize(nearest);
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_BareRayAabbLoop);

void BM_PhysicsRaycast(benchmark::State& state) {
  BuildWorld();
  engine::Physics::setAutoSyncTransforms(state.range(0) != 0);
  engine::Physics::SyncTransforms();
  std::size_t i = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast(RayFor(i++), hit));
    benchmark::DoNotOptimize(hit.distance());
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_PhysicsRaycast)->ArgName("autoSync")->Arg(1)->Arg(0);

}  // namespace
