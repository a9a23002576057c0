// A property-path get and set through a two-member chain ("position.x" on a transform:
// a property of the component, then a field of the vector it returns, written back),
// once per simulated frame, beside the direct member access doing the same work, so the
// cost of the reflective path reads as a ratio.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/FsmProperty.h"
#include "engine/math/Vector3.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/KitModule.h"

namespace {

using engine::Vector3;

struct Scene {
  engine::Ref<engine::GameObject> cube;
  engine::Ref<engine::Transform> transform;
  std::shared_ptr<ludomat::FsmProperty> path;
  Scene() {
    ludomat::InstallKitModules();
    cube = engine::GameObject::Create("Cube");
    transform = cube->transform();
    path = std::make_shared<ludomat::FsmProperty>();
    path->TargetObject->Value = transform;
    path->PropertyName = "position.x";
    path->Init();
  }
};

Scene& S() {
  static Scene scene;
  return scene;
}

void BM_PathGet(benchmark::State& state) {
  auto& property = *S().path;
  for (auto _ : state) {
    property.GetValue();
    benchmark::DoNotOptimize(property.FloatParameter->Value);
  }
}
BENCHMARK(BM_PathGet);

void BM_DirectGet(benchmark::State& state) {
  auto& property = *S().path;
  const auto& transform = S().transform;
  for (auto _ : state) {
    property.FloatParameter->Value = transform->position().x;
    benchmark::DoNotOptimize(property.FloatParameter->Value);
  }
}
BENCHMARK(BM_DirectGet);

void BM_PathSet(benchmark::State& state) {
  auto& property = *S().path;
  float x = 0.0f;
  for (auto _ : state) {
    property.FloatParameter->Value = x;
    property.SetValue();
    x += 1.0f;
  }
  benchmark::DoNotOptimize(S().transform->position());
}
BENCHMARK(BM_PathSet);

void BM_DirectSet(benchmark::State& state) {
  auto& property = *S().path;
  const auto& transform = S().transform;
  float x = 0.0f;
  for (auto _ : state) {
    property.FloatParameter->Value = x;
    Vector3 position = transform->position();
    position.x = property.FloatParameter->Value;
    transform->setPosition(position);
    x += 1.0f;
  }
  benchmark::DoNotOptimize(transform->position());
}
BENCHMARK(BM_DirectSet);

// The loop with the same variable traffic and no member access.
void BM_BareLoop(benchmark::State& state) {
  auto& property = *S().path;
  float x = 0.0f;
  for (auto _ : state) {
    property.FloatParameter->Value = x;
    benchmark::DoNotOptimize(property.FloatParameter->Value);
    x += 1.0f;
  }
}
BENCHMARK(BM_BareLoop);

}  // namespace
