// A typed variable lookup by name on a machine's set of 200 variables, with the fallback
// to the global variables, beside a direct read through a pointer resolved once (what
// the rebuild gives an action) and a bare loop comparing the same names, so the cost of
// a by-name lookup at run time reads as a ratio.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "core/SimpleVariables.h"

namespace {

using ludomat::FsmFloat;
using ludomat::FsmVariableSet;
using ludomat::LudomatGlobals;

constexpr int kVariables = 200;

std::vector<std::shared_ptr<FsmFloat>> MakeFloats(const std::string& prefix) {
  std::vector<std::shared_ptr<FsmFloat>> list;
  for (int i = 0; i < kVariables; ++i) {
    auto v = std::make_shared<FsmFloat>(prefix + std::to_string(i));
    v->Value = static_cast<float>(i);
    list.push_back(std::move(v));
  }
  return list;
}

// A machine set of 200 float variables and 200 global ones.
struct Sets {
  FsmVariableSet machine;
  Sets() {
    machine.FloatVariables = MakeFloats("speed");
    LudomatGlobals::Instance()->Variables->FloatVariables = MakeFloats("global");
  }
};

Sets& S() {
  static Sets sets;
  return sets;
}

// The found variable's value is read in every loop, so all do the same final work.
void Lookup(benchmark::State& state, const char* name) {
  const FsmVariableSet& set = S().machine;
  const std::string key = name;
  for (auto _ : state) {
    auto v = set.GetFsmFloat(key);
    benchmark::DoNotOptimize(v->Value);
  }
}

void BM_LookupFirstOwn(benchmark::State& state) { Lookup(state, "speed0"); }
BENCHMARK(BM_LookupFirstOwn);
void BM_LookupLastOwn(benchmark::State& state) { Lookup(state, "speed199"); }
BENCHMARK(BM_LookupLastOwn);
// Not in the machine's set: all 200 of it, then the globals down to their last.
void BM_LookupLastGlobal(benchmark::State& state) { Lookup(state, "global199"); }
BENCHMARK(BM_LookupLastGlobal);
// Found nowhere: both sets scanned, then a new unattached variable is made.
void BM_LookupMissing(benchmark::State& state) { Lookup(state, "missing"); }
BENCHMARK(BM_LookupMissing);

// Baseline of the lookups: the same name comparisons over a plain list of texts.
void BM_BareNameScan(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < kVariables; ++i) names.push_back("speed" + std::to_string(i));
  const std::string key = "speed199";
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == key) {
        found = i;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_BareNameScan);

// What an action does after the rebuild: its parameter holds the variable itself.
void BM_DirectPointerRead(benchmark::State& state) {
  FsmFloat* v = S().machine.FloatVariables.back().get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(v->Value);
  }
}
BENCHMARK(BM_DirectPointerRead);

}  // namespace
