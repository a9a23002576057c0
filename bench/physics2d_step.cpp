// One fixed step of the 2D world with 1,000 boxes resting on a floor (sleeping switched
// off, so every body and contact is simulated each step): the engine's step (pose
// synchronisation, Box2D's step, poses written back, the contact diff and a Stay message
// per contact to a receiver on each box) beside Box2D's own step of the same bodies in a
// world of its own. Also printed: the heap allocations per engine step.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Ratio.h"
#include "engine/physics2d/Colliders2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace {

constexpr int kBodies = 1000;
constexpr float kStep = 0.02f;

class StayCounter final : public engine::MonoBehaviour {
 public:
  long long stays = 0;
  void OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>&) override { ++stays; }
};

void BuildEngineWorld() {
  engine::Engine::Reset();
  auto floor = engine::GameObject::Create("Floor");
  floor->transform()->setPosition({kBodies * 0.5f, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->setSize({kBodies + 2.0f, 1.0f});
  for (int i = 0; i < kBodies; ++i) {
    auto box = engine::GameObject::Create("Box");
    box->transform()->setPosition({static_cast<float>(i) + 0.5f, 0.25f, 0});
    box->AddComponent<engine::BoxCollider2D>()->setSize({0.5f, 0.5f});
    box->AddComponent<engine::Rigidbody2D>();
    box->AddComponent<StayCounter>();
  }
  engine::PhysicsWorld2D::Sync();
  static_cast<b2World*>(engine::PhysicsWorld2D::world())->SetAllowSleeping(false);
  for (int i = 0; i < 50; ++i) engine::PhysicsWorld2D::Step(kStep);
}

// The same bodies, fixtures and settings straight in Box2D.
std::unique_ptr<b2World> BuildBox2dWorld() {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  world->SetAllowSleeping(false);
  b2BodyDef groundDef;
  groundDef.position.Set(kBodies * 0.5f, -0.5f);
  b2PolygonShape groundShape;
  groundShape.SetAsBox((kBodies + 2.0f) * 0.5f, 0.5f);
  world->CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f);
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i) + 0.5f, 0.25f);
    def.angularDamping = 0.05f;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.25f, 0.25f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
  }
  for (int i = 0; i < 50; ++i) world->Step(kStep, 8, 3);
  return world;
}

void BM_Box2dStepAlone(benchmark::State& state) {
  auto world = BuildBox2dWorld();
  b2World* w = bench::Opaque(world.get());
  for (auto _ : state) w->Step(kStep, 8, 3);
  benchmark::DoNotOptimize(w->GetContactCount());
}
BENCHMARK(BM_Box2dStepAlone)->Unit(benchmark::kMicrosecond);

void BM_EngineFixedStep2D(benchmark::State& state) {
  auto baselineWorld = BuildBox2dWorld();
  b2World* raw = bench::Opaque(baselineWorld.get());
  const double baseline = bench::NanosPerCall([&] { raw->Step(kStep, 8, 3); });
  BuildEngineWorld();
  const long long allocations = bench::CountAllocations([] {
    for (int i = 0; i < 10; ++i) engine::PhysicsWorld2D::Step(kStep);
  });
  bench::LoopTimer timer;
  for (auto _ : state) engine::PhysicsWorld2D::Step(bench::Opaque(kStep));
  bench::ReportRatio(state, timer.Stop(state), baseline);
  state.counters["contacts"] = static_cast<double>(engine::PhysicsWorld2D::touchingCount());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / 10.0;
  engine::Engine::Reset();
}
BENCHMARK(BM_EngineFixedStep2D)->Unit(benchmark::kMicrosecond);

}  // namespace
