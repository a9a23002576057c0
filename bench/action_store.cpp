// The load path of stored actions: checked reads of byte data against plain copies of the
// same bytes, and storing a state's actions (the writer, for both data versions) and
// copying the store against a bare loop that appends as many entries to plain lists.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/MachineTypes.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionParamData.h"
#include "hosting/FsmByteConvert.h"
#include "hosting/KitModule.h"

namespace {

namespace rt = engine::rt;
using ludomat::ActionParamData;
using ludomat::FsmByteConvert;

// A typical small action: two typed variables, a plain value, a text and a short array.
class MoveAction final : public ludomat::FsmStateAction {
 public:
  // The initialisers give all five fields a value, so an action made with no further setup already
  // has something to store in each.
  ludomat::Var<ludomat::FsmFloat> speed = 2.5f;
  ludomat::Var<ludomat::FsmVector3> offset = engine::Vector3{1, 2, 3};
  bool everyFrame = true;
  std::string label = "move";
  std::vector<std::int32_t> layers = {1, 2, 3};
};

constexpr int kActions = 16;
// Must follow MoveAction: the array counts once as a field and once more per element, so three
// layers make 5 + 3 = 8. BM_StoreBare appends this many entries per action, so a new field or
// layer means raising it.
constexpr int kParamsPerAction = 8;  // five fields, three array elements

// The static initialiser runs once per process, however often the benchmark functions are entered,
// so MoveAction is not registered again on each run. Callers run it before they save any
// MoveAction.
void Setup() {
  static const bool done = [] {
    ludomat::InstallKitModules();
    auto& reg = rt::TypeRegistry::Instance();
    // The lookup skips this registration when installing the modules has already brought the
    // machine types in.
    if (reg.FindByCppType(typeid(ludomat::Fsm)) == nullptr) ludomat::RegisterMachineTypes(reg);
    reg.BeginModule("Bench", "Bench");
    reg.type<MoveAction>("Ludomat.Actions", "MoveAction")
        .base<ludomat::FsmStateAction>()
        .field("speed", &MoveAction::speed)
        .field("offset", &MoveAction::offset)
        .field("everyFrame", &MoveAction::everyFrame)
        .field("label", &MoveAction::label)
        .field("layers", &MoveAction::layers);
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

// Packs the floats 0 to count - 1 back to back, four bytes each as both readers assume; 1024 of
// them give 4096 bytes.
std::vector<std::uint8_t> FloatData(std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) {
    const auto packed = FsmByteConvert::FloatBytes(static_cast<float>(i));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
  }
  return bytes;
}

// --- byte reads ---------------------------------------------------------------------------

void BM_ReadFloatsBare(benchmark::State& state) {
  const auto bytes = FloatData(1024);
  for (auto _ : state) {
    float sum = 0;
    // Testing p + 4 keeps the last read inside the data: with 4096 bytes the final p is 4092. The
    // sum is 0 + 1 + ... + 1023 = 523776, which a float holds exactly.
    for (std::size_t p = 0; p + 4 <= bytes.size(); p += 4) {
      float v;
      // Copying the bytes avoids reading a float through a misaligned or wrongly typed pointer.
      std::memcpy(&v, bytes.data() + p, 4);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ReadFloatsBare);

void BM_ReadFloatsChecked(benchmark::State& state) {
  const auto bytes = FloatData(1024);
  for (auto _ : state) {
    float sum = 0;
    // The size is cast so that it compares as signed with the position handed to ReadFloat. The
    // steps match the bare loop, 1024 reads per pass.
    for (std::int32_t p = 0; p + 4 <= static_cast<std::int32_t>(bytes.size()); p += 4)
      sum += FsmByteConvert::ReadFloat(bytes, p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ReadFloatsChecked);

// --- storing and copying ------------------------------------------------------------------

// Appends the same number of per-action and per-parameter entries to plain lists.
void BM_StoreBare(benchmark::State& state) {
  for (auto _ : state) {
    // The lists are new in each pass, so growing them from empty is part of the measured cost.
    std::vector<std::string> names;
    std::vector<std::int32_t> positions;
    std::vector<std::int32_t> counts;
    std::vector<std::uint8_t> bytes;
    for (int a = 0; a < kActions; ++a) {
      names.emplace_back("Ludomat.Actions.MoveAction");
      for (int p = 0; p < kParamsPerAction; ++p) {
        // Taken before the insert, so it is the offset where this entry starts: action 1,
        // parameter 0 gets 8 * 4 = 32, and a whole pass ends at 512 bytes.
        positions.push_back(static_cast<std::int32_t>(bytes.size()));
        counts.push_back(4);
        bytes.insert(bytes.end(), 4, static_cast<std::uint8_t>(p));
      }
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_StoreBare);

void StoreActions(benchmark::State& state, std::int32_t dataVersion) {
  Setup();
  auto fsm = std::make_shared<ludomat::Fsm>();
  fsm->DataVersion = dataVersion;
  // The state is given a plain pointer, so the local fsm must stay alive while the state is in
  // use.
  auto fsmState = std::make_shared<ludomat::FsmState>(fsm.get());
  std::vector<std::shared_ptr<ludomat::FsmStateAction>> actions;
  for (int a = 0; a < kActions; ++a) actions.push_back(std::make_shared<MoveAction>());
  // One store serves all passes, so from the second pass on SaveActions works on a store that
  // already holds the previous result.
  ActionParamData store;
  for (auto _ : state) {
    store.SaveActions(*fsmState, actions);
    benchmark::DoNotOptimize(store.ParamCodes.data());
  }
  // One item is a whole action, not a parameter, so a pass counts 16 as in BM_StoreBare and the
  // rates compare directly.
  state.SetItemsProcessed(state.iterations() * kActions);
}

void BM_StoreActionsVersion1(benchmark::State& state) { StoreActions(state, 1); }
BENCHMARK(BM_StoreActionsVersion1);
void BM_StoreActionsVersion2(benchmark::State& state) { StoreActions(state, 2); }
BENCHMARK(BM_StoreActionsVersion2);

void BM_CopyStore(benchmark::State& state) {
  Setup();
  auto fsm = std::make_shared<ludomat::Fsm>();
  fsm->DataVersion = 2;
  auto fsmState = std::make_shared<ludomat::FsmState>(fsm.get());
  std::vector<std::shared_ptr<ludomat::FsmStateAction>> actions;
  for (int a = 0; a < kActions; ++a) actions.push_back(std::make_shared<MoveAction>());
  ActionParamData store;
  // Saved once before the loop, so only Copy is timed.
  store.SaveActions(*fsmState, actions);
  for (auto _ : state) benchmark::DoNotOptimize(store.Copy());
  state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_CopyStore);

}  // namespace
