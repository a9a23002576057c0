// The save kit's record store on files.
//
// - SaveTagsOneByOne/N: N int values saved one by one under N tags into one new file
//   store, each save a typed save (a record, the merge of the earlier records, one atomic
//   rewrite of the file). Every save rewrites the whole store, so the bytes written grow
//   with the square of N: the counter bytes_per_save gives the average. Beside it the
//   hand-written store a game might keep: the records by tag in memory, the whole file
//   written through the same atomic writer after every change.
// - LoadOneTag/indexed: one int loaded from a store of 10,000 records (the last tag, the
//   worst case of a scan), with (1) and without (0) the store's tag index. Beside it a
//   hand-written reader: the whole file read, records walked by their length fields.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/player/Application.h"
#include "engine/player/Engine.h"
#include "engine/runtime/AtomicFile.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Writer.h"

namespace {

namespace fs = std::filesystem;
using namespace ludomat::savekit;

std::string Folder() {
  static const std::string folder = [] {
    engine::Engine::Reset();
    const std::string path = engine::Application::persistentDataPath();
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

std::string Tag(int i) { return "tag" + std::to_string(i); }

// The hand-written store: tag to record bytes, written whole after every change.
struct HandStore {
  std::map<std::string, std::vector<std::uint8_t>> records;
  std::size_t written = 0;
  void Save(const std::string& path, const std::string& tag, std::int32_t value) {
    std::vector<std::uint8_t> record(4);
    std::memcpy(record.data(), &value, 4);
    records[tag] = std::move(record);
    std::vector<std::uint8_t> content;
    for (const auto& [t, bytes] : records) {
      content.push_back(static_cast<std::uint8_t>(t.size()));
      content.insert(content.end(), t.begin(), t.end());
      content.insert(content.end(), bytes.begin(), bytes.end());
    }
    written += content.size();
    engine::rt::WriteFileAtomically(path, content.data(), content.size());
  }
};

void SaveTagsOneByOne(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string name = "tags.sav";
  const std::string path = Folder() + "/" + name;
  std::size_t bytes = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    fs::remove(path);
    for (int i = 0; i < n; ++i) {
      SK7Api::Save<std::int32_t>(bench::Opaque(i), name + "?tag=" + Tag(i));
      bytes += fs::file_size(path);
    }
  }
  const double kit = timer.Stop(state) / n;
  std::size_t handBytes = 0;
  const double hand = bench::NanosPerCall(
      [&] {
        fs::remove(path + ".hand");
        HandStore store;
        for (int i = 0; i < n; ++i) store.Save(path + ".hand", Tag(i), bench::Opaque(i));
        handBytes = store.written;
      },
      0.2) / n;
  bench::ReportRatio(state, kit, hand);
  state.counters["bytes_per_save"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations() * n));
  state.counters["hand_bytes_per_save"] = benchmark::Counter(static_cast<double>(handBytes) / n);
}
BENCHMARK(SaveTagsOneByOne)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kRecords = 10000;

const std::string& BigStore() {
  static const std::string name = [] {
    const std::string file = "big.sav";
    auto writer = SK7Writer::Create(SK7Settings::CtorPath(file));
    for (int i = 0; i < kRecords; ++i) writer->WriteRecord(engine::rt::Box(std::int32_t{i}), Tag(i));
    writer->StoreWithoutMerge();
    return file;
  }();
  return name;
}

// Reads the file and walks the records to the tag: the int after its 5-byte type header.
std::int32_t HandLoad(const std::string& path, const std::string& tag) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t p = 0;
  while (p < bytes.size() && bytes[p] == 0x7E) {
    const std::size_t length = bytes[p + 1];
    std::int32_t l;
    std::memcpy(&l, &bytes[p + 2 + length], 4);
    const std::size_t header = p + 6 + length;
    if (length == tag.size() && std::memcmp(&bytes[p + 2], tag.data(), length) == 0) {
      std::int32_t v;
      std::memcpy(&v, &bytes[header + 5], 4);
      return v;
    }
    p = header + static_cast<std::size_t>(l);
  }
  return 0;
}

void LoadOneTag(benchmark::State& state) {
  Folder();
  const std::string name = BigStore();
  const std::string last = Tag(kRecords - 1);
  const auto settings = SK7Settings::CtorPath(name);
  SK7TagIndexCache::Remove(settings->Path.FullPath);
  if (state.range(0) != 0) SK7Reader(settings).BuildTagIndex();
  const std::string path = name + "?tag=" + last;
  std::int32_t sum = 0;
  bench::LoopTimer timer;
  for (auto _ : state) sum += SK7Api::Load<std::int32_t>(path);
  const double kit = timer.Stop(state);
  const std::string file = settings->Path.FullPath;
  const double hand = bench::NanosPerCall([&] { sum += HandLoad(file, bench::Opaque(&last)[0]); });
  benchmark::DoNotOptimize(sum);
  bench::ReportRatio(state, kit, hand);
}
BENCHMARK(LoadOneTag)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
