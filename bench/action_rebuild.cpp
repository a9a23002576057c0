// Rebuilding states from their stored actions, as machines do when they initialise:
// 1,000 machines of 10 states, 5 actions of 8 fields each, stored in data versions 1 and 2.
// Counters give the time per rebuilt action and per loaded field.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/MachineTypes.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionParamData.h"
#include "hosting/ActionRebuild.h"
#include "hosting/KitModule.h"

namespace {

namespace rt = engine::rt;
using ludomat::ActionParamData;

// Eight stored fields: four typed variables (one of them named), two plain values, a text.
class StepAction final : public ludomat::FsmStateAction {
 public:
  ludomat::Var<ludomat::FsmFloat> speed = 2.5f;
  ludomat::Var<ludomat::FsmInt> count = 3;
  ludomat::Var<ludomat::FsmBool> loop = true;
  ludomat::Var<ludomat::FsmVector3> offset = engine::Vector3{1, 2, 3};
  ludomat::Var<ludomat::FsmString> tag = std::make_shared<ludomat::FsmString>("tag");
  float scale = 1.0f;
  std::int32_t layer = 4;
  std::string label = "step";
};

constexpr int kMachines = 1000;
constexpr int kStates = 10;
constexpr int kActions = 5;
constexpr int kFields = 8;

void Setup() {
  static const bool done = [] {
    ludomat::InstallKitModules();
    auto& reg = rt::TypeRegistry::Instance();
    if (reg.FindByCppType(typeid(ludomat::Fsm)) == nullptr) ludomat::RegisterMachineTypes(reg);
    reg.BeginModule("BenchRebuild", "BenchRebuild");
    reg.type<StepAction>("Ludomat.Actions", "StepAction")
        .base<ludomat::FsmStateAction>()
        .field("speed", &StepAction::speed)
        .field("count", &StepAction::count)
        .field("loop", &StepAction::loop)
        .field("offset", &StepAction::offset)
        .field("tag", &StepAction::tag)
        .field("scale", &StepAction::scale)
        .field("layer", &StepAction::layer)
        .field("label", &StepAction::label);
    return true;
  }();
  benchmark::DoNotOptimize(done);
}

struct Scene {
  std::vector<std::shared_ptr<ludomat::Fsm>> machines;
};

Scene MakeScene(std::int32_t dataVersion) {
  Scene scene;
  scene.machines.reserve(kMachines);
  for (int m = 0; m < kMachines; ++m) {
    auto fsm = std::make_shared<ludomat::Fsm>();
    fsm->DataVersion = dataVersion;
    fsm->Variables->StringVariables = {std::make_shared<ludomat::FsmString>("tag")};
    fsm->States.clear();
    for (int s = 0; s < kStates; ++s) {
      auto state = std::make_shared<ludomat::FsmState>(fsm.get());
      state->ActionData = std::make_shared<ActionParamData>();
      std::vector<std::shared_ptr<ludomat::FsmStateAction>> actions;
      for (int a = 0; a < kActions; ++a) actions.push_back(std::make_shared<StepAction>());
      state->ActionData->SaveActions(*state, actions);
      fsm->States.push_back(state);
    }
    scene.machines.push_back(fsm);
  }
  return scene;
}

void RebuildScene(benchmark::State& st) {
  Setup();
  const auto version = static_cast<std::int32_t>(st.range(0));
  Scene scene = MakeScene(version);
  for (auto _ : st) {
    for (const auto& fsm : scene.machines)
      for (const auto& state : fsm->States) benchmark::DoNotOptimize(ludomat::ActionRebuild::LoadActions(*state));
  }
  const double actions = static_cast<double>(kMachines) * kStates * kActions;
  st.counters["per_action"] =
      benchmark::Counter(actions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  st.counters["per_field"] =
      benchmark::Counter(actions * kFields, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RebuildScene)->Arg(1)->Arg(2)->ArgName("version")->Unit(benchmark::kMillisecond);

}  // namespace
