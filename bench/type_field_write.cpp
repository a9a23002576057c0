// A field write through the type service (boxed value, checked target, type-erased
// accessor) against a direct member write, each beside a bare loop doing the same
// iteration work, so the service's cost reads as a ratio.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"

namespace {

namespace rt = engine::rt;

class Target final : public rt::Object {
 public:
  float value = 0.0f;
  engine::Vector3 position;
};

const rt::FieldInfo& ValueField() {
  static const rt::FieldInfo* field = [] {
    rt::TypeRegistry& reg = rt::TypeRegistry::Instance();
    reg.BeginModule("Bench", "Bench");
    reg.type<Target>("Bench", "Target").field("value", &Target::value).field("position", &Target::position);
    return reg.GetType("Bench.Target, Bench")->GetField("value");
  }();
  return *field;
}

// The loop, the changing value and the memory barrier of the loops below, without the
// write. Each loop makes its value from an integer count, so no floating-point chain
// runs from one iteration to the next.
void BM_BareLoop(benchmark::State& state) {
  auto target = std::make_shared<Target>();
  Target* t = target.get();
  std::int32_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(static_cast<float>(++n));
    benchmark::DoNotOptimize(t);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_BareLoop);

void BM_DirectMemberWrite(benchmark::State& state) {
  auto target = std::make_shared<Target>();
  Target* t = target.get();
  std::int32_t n = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(++n);
    benchmark::DoNotOptimize(t);
    t->value = x;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target->value);
}
BENCHMARK(BM_DirectMemberWrite);

// FieldInfo::SetValue: boxing the float, checking the target's class, unboxing into the field.
void BM_ServiceFieldWrite(benchmark::State& state) {
  const rt::FieldInfo& field = ValueField();
  auto target = std::make_shared<Target>();
  rt::Box boxed(target);
  std::int32_t n = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(++n);
    field.SetValue(boxed, rt::Box(x));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target->value);
}
BENCHMARK(BM_ServiceFieldWrite);

// The non-throwing form.
void BM_ServiceFieldTrySet(benchmark::State& state) {
  const rt::FieldInfo& field = ValueField();
  auto target = std::make_shared<Target>();
  rt::Box boxed(target);
  std::int32_t n = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(++n);
    benchmark::DoNotOptimize(field.TrySetValue(boxed, rt::Box(x)));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target->value);
}
BENCHMARK(BM_ServiceFieldTrySet);

// A value-type field (a Vector3, boxed inline) through the service.
void BM_ServiceStructFieldWrite(benchmark::State& state) {
  ValueField();
  const rt::FieldInfo& field = *rt::TypeRegistry::Instance().GetType("Bench.Target, Bench")->GetField("position");
  auto target = std::make_shared<Target>();
  rt::Box boxed(target);
  engine::Vector3 v;
  std::int32_t n = 0;
  for (auto _ : state) {
    v.x = static_cast<float>(++n);
    field.SetValue(boxed, rt::Box::From(v));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target->position);
}
BENCHMARK(BM_ServiceStructFieldWrite);

void BM_DirectStructMemberWrite(benchmark::State& state) {
  auto target = std::make_shared<Target>();
  Target* t = target.get();
  engine::Vector3 v;
  std::int32_t n = 0;
  for (auto _ : state) {
    v.x = static_cast<float>(++n);
    benchmark::DoNotOptimize(t);
    t->position = v;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(target->position);
}
BENCHMARK(BM_DirectStructMemberWrite);

}  // namespace
