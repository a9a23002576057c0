#pragma once
// Side-by-side figures: a benchmark times the kit's path with Google Benchmark and its
// hand-written baseline by hand in the same run, then reports both per unit of work and
// their ratio as counters ("kit_ns", "baseline_ns", "ratio"), so every run prints how far
// the kit is from the code a game would write itself.
//
// Baselines must do the same work and let the compiler see through nothing: Opaque hides
// a pointer or value from the optimiser, so a virtual call through it stays a real
// indirect call.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

// The value, which the optimiser can no longer reason about.
template <class T>
inline T Opaque(T value) {
  asm volatile("" : "+r"(value));
  return value;
}

// Nanoseconds per call of `work`, repeated for at least `seconds` (after one warm-up call).
template <class F>
double NanosPerCall(F&& work, double seconds = 0.3) {
  using Clock = std::chrono::steady_clock;
  work();
  long long calls = 0;
  const auto start = Clock::now();
  auto now = start;
  do {
    for (int i = 0; i < 16; ++i) work();
    calls += 16;
    now = Clock::now();
  } while (std::chrono::duration<double>(now - start).count() < seconds);
  return std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(calls);
}

// Times the benchmark loop: construct before `for (auto _ : state)`, call Stop after it.
class LoopTimer {
 public:
  LoopTimer() : start_(std::chrono::steady_clock::now()) {}
  // Nanoseconds per iteration of the loop.
  double Stop(const benchmark::State& state) const {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start_).count();
    return state.iterations() > 0 ? ns / static_cast<double>(state.iterations()) : 0.0;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Reports kit and baseline nanoseconds per unit of work and their ratio.
inline void ReportRatio(benchmark::State& state, double kitNanosPerUnit, double baselineNanosPerUnit) {
  state.counters["kit_ns"] = benchmark::Counter(kitNanosPerUnit);
  state.counters["baseline_ns"] = benchmark::Counter(baselineNanosPerUnit);
  state.counters["ratio"] = benchmark::Counter(baselineNanosPerUnit > 0 ? kitNanosPerUnit / baselineNanosPerUnit : 0.0);
}

}  // namespace bench
