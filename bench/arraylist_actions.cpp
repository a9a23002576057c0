// Array-list actions over 10,000 items. ArrayListGetNext walks a list of boxed ints, one
// entry per item as a machine re-entering its state would run it (the proxy found once per
// pass, each item converted into the result holder); beside it, a loop over a
// std::vector<int> of the same values that hands each through a real indirect call.
// ArrayListSort sorts 10,000 boxed floats (from the same shuffled order every time);
// beside it, std::sort of a std::vector<float> of the same values through a comparison
// function the compiler cannot see through. Both sides include refilling the list.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "actions/ActionLibrary.h"
#include "addons/collections/ArrayListAccessActions.h"
#include "addons/collections/ArrayListOrderActions.h"
#include "addons/collections/CollectionsModule.h"
#include "bench/Ratio.h"
#include "core/Fsm.h"
#include "core/FsmLog.h"
#include "core/FsmVariableSet.h"
#include "engine/player/Engine.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace ludomat;
using namespace ludomat::collections;
namespace rt = engine::rt;

constexpr int kItems = 10000;

void RegisterAll(rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  RegisterCollectionTypes(reg);
}

void CleanWorld() {
  static const bool installed = [] {
    actions::InstallKitModulesWithActions();
    rt::TypeRegistry::InstallModules({&rt::RegisterEngineModule, &RegisterAll});
    return true;
  }();
  static_cast<void>(installed);
  engine::Engine::Reset();
  FsmLog::SetLoggingEnabled(false);
}

// A game object with a proxy, a machine for the action to run in, and the action.
template <class A>
struct Bench {
  std::shared_ptr<Fsm> fsm = std::make_shared<Fsm>();
  engine::Ref<engine::GameObject> holder = engine::GameObject::Create("Inventory");
  engine::Ref<LudomatArrayListProxy> proxy = holder->AddComponent<LudomatArrayListProxy>();
  std::shared_ptr<A> action = std::make_shared<A>();
  Bench() {
    fsm->Variables = std::make_shared<FsmVariableSet>();
    action->Reset();
    action->Fsm = fsm.get();
    action->gameObject->OwnerOption = 1;
    action->gameObject->GameObject = holder;
  }
};

std::vector<int> Shuffled() {
  std::vector<int> values(kItems);
  for (int i = 0; i < kItems; ++i) values[static_cast<std::size_t>(i)] = i;
  std::mt19937 random(42);
  std::shuffle(values.begin(), values.end(), random);
  return values;
}

int g_sink = 0;
void Deliver(int value) { g_sink = value; }
bool FloatLess(float a, float b) { return a < b; }

void BM_ArrayListGetNextOverTenThousand(benchmark::State& state) {
  CleanWorld();
  Bench<ArrayListGetNext> b;
  const std::vector<int> values = Shuffled();
  for (int v : values) b.proxy->GetArrayList()->Add(rt::Box(v));
  b.action->result = std::make_shared<FsmVariable>();
  b.action->result->setType(VariableType::Int);

  auto* deliver = bench::Opaque(&Deliver);
  const std::vector<int>* input = bench::Opaque(&values);
  const double baseline = bench::NanosPerCall([&] {
    for (std::size_t i = 0; i < input->size(); ++i) deliver((*input)[i]);
    deliver(-1);  // the entry that finds the end
  });

  bench::LoopTimer timer;
  for (auto _ : state) {
    for (int i = 0; i <= kItems; ++i) b.action->OnEnter();
    benchmark::DoNotOptimize(b.action->result->intValue);
  }
  bench::ReportRatio(state, timer.Stop(state) / kItems, baseline / kItems);
  CleanWorld();
}
BENCHMARK(BM_ArrayListGetNextOverTenThousand)->Unit(benchmark::kMicrosecond);

void BM_ArrayListSortTenThousand(benchmark::State& state) {
  CleanWorld();
  Bench<ArrayListSort> b;
  const std::vector<int> order = Shuffled();
  std::vector<rt::Box> boxes;
  std::vector<float> values;
  for (int v : order) {
    boxes.emplace_back(static_cast<float>(v));
    values.push_back(static_cast<float>(v));
  }

  auto* less = bench::Opaque(&FloatLess);
  const std::vector<float>* input = bench::Opaque(&values);
  const double baseline = bench::NanosPerCall([&] {
    std::vector<float> copy = *input;
    std::sort(copy.begin(), copy.end(), less);
    benchmark::DoNotOptimize(copy.data());
  });

  bench::LoopTimer timer;
  for (auto _ : state) {
    b.proxy->arrayList = std::make_shared<rt::ArrayList>(boxes);
    b.action->OnEnter();
    benchmark::DoNotOptimize(b.proxy->arrayList->Items().data());
  }
  bench::ReportRatio(state, timer.Stop(state) / kItems, baseline / kItems);
  CleanWorld();
}
BENCHMARK(BM_ArrayListSortTenThousand)->Unit(benchmark::kMicrosecond);

}  // namespace
