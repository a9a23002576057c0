// SaveAll of a machine's variables into one new file store.
//
// - SaveAllVariables/N: the SaveAll action over a machine of N variables (ints, floats,
//   texts and vectors in turn), each under its own name. Its records go into the store
//   with one commit. Beside it, as counters, the separate saves of the same values (one
//   typed save per variable, each rewriting the whole store: the bytes written grow with
//   the square of N) and the bytes each way writes. The baseline is a hand-written store:
//   the same values framed in memory and written once through the same atomic writer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "core/Fsm.h"
#include "core/FsmLog.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/player/Application.h"
#include "engine/player/Engine.h"
#include "engine/runtime/AtomicFile.h"
#include "savekit/SK7Api.h"
#include "savekit/actions/SaveKitSaveActions.h"

namespace {

namespace fs = std::filesystem;
using namespace ludomat::savekit;

std::string Folder() {
  static const std::string folder = [] {
    engine::Engine::Reset();
    ludomat::FsmLog::SetLoggingEnabled(false);
    const std::string path = engine::Application::persistentDataPath();
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// N variables of four kinds in turn.
std::shared_ptr<ludomat::FsmVariableSet> Variables(int n) {
  auto set = std::make_shared<ludomat::FsmVariableSet>();
  for (int i = 0; i < n; ++i) {
    const std::string name = "v" + std::to_string(i);
    switch (i % 4) {
      case 0: set->IntVariables.push_back(std::make_shared<ludomat::FsmInt>(name)); set->IntVariables.back()->Value = i; break;
      case 1: set->FloatVariables.push_back(std::make_shared<ludomat::FsmFloat>(name)); break;
      case 2:
        set->StringVariables.push_back(std::make_shared<ludomat::FsmString>(name));
        set->StringVariables.back()->Value = "text " + name;
        break;
      default: set->Vector3Variables.push_back(std::make_shared<ludomat::FsmVector3>(name)); break;
    }
  }
  return set;
}

// The hand-written store: each value framed by its tag and its bytes, written once.
std::size_t HandSave(const std::string& path, const std::vector<SK7NamedValue>& values) {
  std::vector<std::uint8_t> content;
  for (const SK7NamedValue& v : values) {
    content.push_back(static_cast<std::uint8_t>(v.tag.size()));
    content.insert(content.end(), v.tag.begin(), v.tag.end());
    const std::string text = v.value.ToString();
    content.push_back(static_cast<std::uint8_t>(text.size()));
    content.insert(content.end(), text.begin(), text.end());
  }
  engine::rt::WriteFileAtomically(path, content.data(), content.size());
  return content.size();
}

void SaveAllVariables(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string name = "all.sk7";
  const std::string path = Folder() + "/" + name;
  ludomat::Fsm machine;
  machine.Variables = Variables(n);
  SaveAll action;
  action.Fsm = &machine;
  action.saveGlobals->Value = false;
  action.path->Value = name;

  std::size_t bytes = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    fs::remove(path);
    action.OnEnter();
    bytes += fs::file_size(path);
  }
  const double kit = timer.Stop(state);
  if (!action.Finished) state.SkipWithError("SaveAll did not finish");

  // The same values saved one by one, as separate saves would.
  std::vector<SK7NamedValue> values;
  CollectSavedValues(*machine.Variables, values);
  std::size_t separateBytes = 0;
  const double separate = bench::NanosPerCall(
      [&] {
        fs::remove(path);
        separateBytes = 0;
        for (const SK7NamedValue& v : values) {
          const SK7SettingsPtr settings = SK7Settings::Create();
          SaveValuesOneByOne({v}, name, *settings);
          separateBytes += fs::file_size(path);
        }
      },
      0.2);
  std::size_t handBytes = 0;
  const double hand = bench::NanosPerCall([&] { handBytes = HandSave(path + ".hand", *bench::Opaque(&values)); }, 0.2);
  bench::ReportRatio(state, kit, hand);
  state.counters["bytes_written"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
  state.counters["separate_ms"] = benchmark::Counter(separate / 1e6);
  state.counters["separate_bytes_written"] = benchmark::Counter(static_cast<double>(separateBytes));
  state.counters["hand_bytes"] = benchmark::Counter(static_cast<double>(handBytes));
}
BENCHMARK(SaveAllVariables)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
