// The JSON codec on a document of about 1 MB (records of texts with escapes and
// non-ASCII characters, ints, floats, bools, nulls and nested lists), read and written,
// each beside nlohmann's parse and dump of the same text. Figures are MB/s of the
// document's text for both, and the ratio of their times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "addons/data/JsonCodec.h"
#include "bench/Ratio.h"

namespace {

using ludomat::data::JsonCodec;

// The document, written by hand so its shape does not depend on either writer.
const std::string& Document() {
  static const std::string text = [] {
    std::mt19937 random(45);
    std::string s = "{\"records\":[";
    for (int i = 0; s.size() < (1u << 20); ++i) {
      if (i > 0) s += ',';
      s += "{\"id\":" + std::to_string(i) + ",\"name\":\"item \\\"" + std::to_string(random() % 10000) +
           "\\\" caf\\u00e9 \xC3\xA9t\xC3\xA9\",\"score\":" + std::to_string(random() % 1000) + "." +
           std::to_string(random() % 100) + ",\"active\":" + (random() % 2 ? "true" : "false") +
           ",\"parent\":null,\"tags\":[\"a\",\"bc\",\"def\"],\"pos\":[" + std::to_string(random() % 100) + ".5,-" +
           std::to_string(random() % 100) + ".25,0]}";
    }
    return s + "]}";
  }();
  return text;
}

double MegabytesPerSecond(double nanosPerDocument) { return static_cast<double>(Document().size()) / nanosPerDocument * 1e3; }

void Report(benchmark::State& state, double kitNs, double nlohmannNs) {
  bench::ReportRatio(state, kitNs, nlohmannNs);
  state.counters["kit_MBps"] = benchmark::Counter(MegabytesPerSecond(kitNs));
  state.counters["nlohmann_MBps"] = benchmark::Counter(MegabytesPerSecond(nlohmannNs));
}

void BM_JsonDecode1MB(benchmark::State& state) {
  const std::string& text = *bench::Opaque(&Document());
  bench::LoopTimer timer;
  for (auto _ : state) benchmark::DoNotOptimize(JsonCodec::Decode(text));
  const double kitNs = timer.Stop(state);
  double nlohmannNs = 1e300;
  for (int round = 0; round < 3; ++round)
    nlohmannNs = std::min(nlohmannNs, bench::NanosPerCall([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); }));
  Report(state, kitNs, nlohmannNs);
}
BENCHMARK(BM_JsonDecode1MB)->Unit(benchmark::kMillisecond);

void BM_JsonEncode1MB(benchmark::State& state) {
  const engine::rt::Box value = JsonCodec::Decode(Document());
  const nlohmann::json tree = nlohmann::json::parse(Document());
  bench::LoopTimer timer;
  for (auto _ : state) benchmark::DoNotOptimize(JsonCodec::Encode(*bench::Opaque(&value)));
  const double kitNs = timer.Stop(state);
  double nlohmannNs = 1e300;
  for (int round = 0; round < 3; ++round)
    nlohmannNs = std::min(nlohmannNs, bench::NanosPerCall([&] { benchmark::DoNotOptimize(bench::Opaque(&tree)->dump()); }));
  Report(state, kitNs, nlohmannNs);
}
BENCHMARK(BM_JsonEncode1MB)->Unit(benchmark::kMillisecond);

}  // namespace
