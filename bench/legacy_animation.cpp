// The legacy Animation step of every frame: 100 animated objects, each playing a looping
// clip of three position curves, against a bare loop that evaluates the same curves at the
// same wrapped times and writes the position through an opaque transform pointer, so the
// step's cost (advancing the state, blending per property, gathering the pose) reads as a
// ratio of the curve work alone. The step allocates nothing once its lists have grown.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/Ratio.h"
#include "engine/animation/Animation.h"
#include "engine/math/AnimationCurve.h"
#include "engine/player/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::AnimationCurve;

constexpr int kObjects = 100;
constexpr float kStep = 1.0f / 60.0f;

struct World {
  std::vector<engine::Ref<engine::Animation>> animations;
  std::vector<engine::Transform*> transforms;
  AnimationCurve x = AnimationCurve::Linear(0, 0, 2, 4);
  AnimationCurve y = AnimationCurve::EaseInOut(0, 0, 2, 1);
  AnimationCurve z = AnimationCurve::Linear(0, -1, 2, 1);
};

World Build() {
  engine::Engine::Reset();
  World w;
  auto clip = engine::AnimationClip::Create("walk", 0.0f, engine::WrapMode::Loop);
  clip->SetCurve("", "Transform", "m_LocalPosition.x", w.x);
  clip->SetCurve("", "Transform", "m_LocalPosition.y", w.y);
  clip->SetCurve("", "Transform", "m_LocalPosition.z", w.z);
  for (int i = 0; i < kObjects; ++i) {
    auto go = engine::GameObject::Create("walker");
    auto animation = go->AddComponent<engine::Animation>();
    animation->AddClip(clip, "walk");
    animation->Play("walk");
    w.animations.push_back(animation);
    w.transforms.push_back(go->transformPtr());
  }
  return w;
}

// What a game would write by hand: the same evaluations and one position write each.
void BareStep(World& w, std::vector<float>& times) {
  for (int i = 0; i < kObjects; ++i) {
    times[i] += kStep;
    const float t = std::fmod(times[i], 2.0f);
    engine::Transform* transform = bench::Opaque(w.transforms[static_cast<std::size_t>(i)]);
    transform->setLocalPosition({w.x.Evaluate(t), w.y.Evaluate(t), w.z.Evaluate(t)});
  }
}

void BM_AnimationStep(benchmark::State& state) {
  World w = Build();
  for (auto& a : w.animations) a->Step(kStep);  // bound, lists grown
  long long allocations = 0;
  bench::LoopTimer timer;
  for (auto _ : state)
    allocations += bench::CountAllocations([&] {
      for (auto& a : w.animations) a->Step(kStep);
    });
  const double kit = timer.Stop(state) / kObjects;
  std::vector<float> times(kObjects, 0.0f);
  const double bare = bench::NanosPerCall([&] { BareStep(w, times); }) / kObjects;
  bench::ReportRatio(state, kit, bare);
  state.counters["allocations"] = static_cast<double>(allocations);
  engine::Engine::Reset();
}
BENCHMARK(BM_AnimationStep)->Unit(benchmark::kMicrosecond);

}  // namespace
