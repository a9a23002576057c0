#pragma once
// Side-by-side figures: a benchmark times the kit's path with Google Benchmark and its
// hand-written baseline by hand in the same run, then reports both per unit of work and
// their ratio as counters ("kit_ns", "baseline_ns", "ratio"), so every run prints how far
// the kit is from the code a game would write itself. Both sides count this thread's
// processor time.
//
// Baselines must do the same work and let the compiler see through nothing: Opaque hides
// a pointer or value from the optimiser, so a virtual call through it stays a real
// indirect call.

#include <benchmark/benchmark.h>

#include <time.h>

namespace bench {

// This thread's processor time in nanoseconds: on a shared machine, time the thread
// spends descheduled counts for neither side.
inline double ThreadNanos() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The value, which the optimiser can no longer reason about.
template <class T>
inline T Opaque(T value) {
  asm volatile("" : "+r"(value));
  return value;
}

// Nanoseconds per call of `work`, repeated for at least `seconds` (after one warm-up call).
template <class F>
double NanosPerCall(F&& work, double seconds = 0.3) {
  work();
  // Batches that double while they are short, so reading the clock costs nothing.
  long long calls = 0;
  long long batch = 1;
  const double start = ThreadNanos();
  double now = start;
  do {
    for (long long i = 0; i < batch; ++i) work();
    calls += batch;
    now = ThreadNanos();
    if (now - start < seconds * 1e8) batch *= 2;
  } while (now - start < seconds * 1e9);
  return (now - start) / static_cast<double>(calls);
}

// Times the benchmark loop: construct before `for (auto _ : state)`, call Stop after it.
class LoopTimer {
 public:
  LoopTimer() : start_(ThreadNanos()) {}
  // Processor nanoseconds per iteration of the loop.
  double Stop(const benchmark::State& state) const {
    const double ns = ThreadNanos() - start_;
    return state.iterations() > 0 ? ns / static_cast<double>(state.iterations()) : 0.0;
  }

 private:
  double start_;
};

// Reports kit and baseline nanoseconds per unit of work and their ratio.
inline void ReportRatio(benchmark::State& state, double kitNanosPerUnit, double baselineNanosPerUnit) {
  state.counters["kit_ns"] = benchmark::Counter(kitNanosPerUnit);
  state.counters["baseline_ns"] = benchmark::Counter(baselineNanosPerUnit);
  state.counters["ratio"] = benchmark::Counter(baselineNanosPerUnit > 0 ? kitNanosPerUnit / baselineNanosPerUnit : 0.0);
}

}  // namespace bench
