// One fixed step of 1,000 bodies resting on a floor (a 10 x 10 x 10 stack of boxes in
// columns, so every body touches another or the floor), each body's object carrying a
// behaviour that hears its collision messages: the engine's step (pose synchronisation,
// the Bullet step, transforms written back, the contact diff and the messages) beside
// Bullet's own step of the same bodies built by hand, with nothing around it.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;

constexpr int kSide = 10;
constexpr float kStep = 0.02f;

class Listener : public engine::MonoBehaviour {
 public:
  int heard = 0;
  void OnCollisionStay(const std::shared_ptr<engine::Collision>&) override { ++heard; }
};

Vector3 Place(int x, int y, int z) {
  return Vector3(static_cast<float>(x) * 1.5f, 0.5f + static_cast<float>(y) * 1.0f, static_cast<float>(z) * 1.5f);
}

void BuildEngineWorld() {
  engine::Engine::Reset();
  auto floor = engine::GameObject::Create("Floor");
  floor->transform()->setPosition({7, -0.5f, 7});
  floor->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y)
      for (int z = 0; z < kSide; ++z) {
        auto go = engine::GameObject::Create("Box");
        go->transform()->setPosition(Place(x, y, z));
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<Listener>();
      }
  // Settle first: the benchmark measures resting contacts, not the first fall.
  for (int i = 0; i < 50; ++i) engine::PhysicsWorld::Default().Step(kStep);
}

// Bullet alone: the same floor and boxes, no engine around them (the engine's bodies get
// inertia from their compound shape and per-body gravity; the figures differ by what the
// engine adds around the step).
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(7, -0.5f, 7));
    bodies.push_back(std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape));
    bodies.back()->setWorldTransform(t);
    world.addRigidBody(bodies.back().get());
    btVector3 inertia;
    boxShape.calculateLocalInertia(1.0f, inertia);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y)
        for (int z = 0; z < kSide; ++z) {
          const Vector3 p = Place(x, y, z);
          t.setOrigin(btVector3(p.x, p.y, p.z));
          bodies.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia));
          bodies.back()->setWorldTransform(t);
          // The engine's sleep threshold (0.005 energy per unit mass), as the engine's bodies.
          bodies.back()->setSleepingThresholds(0.1f, 0.1f);
          world.addRigidBody(bodies.back().get());
        }
    for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 0, kStep);
  }
  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  BuildEngineWorld();
  BareWorld bare;
  btDiscreteDynamicsWorld* bareWorld = bench::Opaque(&bare.world);
  const double baseline = bench::NanosPerCall([&] { bareWorld->stepSimulation(kStep, 0, kStep); });
  engine::PhysicsWorld& world = engine::PhysicsWorld::Default();
  bench::LoopTimer timer;
  for (auto _ : state) world.Step(kStep);
  bench::ReportRatio(state, timer.Stop(state), baseline);
  engine::Engine::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
