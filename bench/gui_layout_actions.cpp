// A frame of 300 GUI controls placed by automatic layout: one machine whose state holds
// 100 rows of a horizontal group with a button, a label and a toggle (GUI-layout actions),
// run by the on-screen GUI component through the engine's GUI events. Each frame gets two
// input events (mouse moves), so the controls run in 2 x (layout + input) + layout +
// repaint = 6 passes. Beside it, the hand-written baseline: a behaviour whose OnGUI makes
// the same layout calls through a list of controls, each a real virtual call the compiler
// cannot see through. Reports the time per control and frame, the ratio, and the heap
// allocations per control and frame of both (the engine's layout and draw list allocate
// in every pass; the difference is the kit's).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/presentation/GuiLayoutActions.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Input.h"
#include "engine/player/Player.h"
#include "engine/scene/MonoBehaviour.h"
#include "hosting/LudomatGUI.h"

namespace {

constexpr int kRows = 100;
constexpr int kControls = kRows * 3;

// ---- the baseline -------------------------------------------------------------------------

struct Control {
  virtual ~Control() = default;
  virtual void Draw() = 0;
};
struct BeginRow final : Control {
  void Draw() override { engine::GUILayout::BeginHorizontal(); }
};
struct EndRow final : Control {
  void Draw() override { engine::GUILayout::EndHorizontal(); }
};
struct Button final : Control {
  std::string text;
  bool pressed = false;
  void Draw() override { pressed = engine::GUILayout::Button(engine::GUIContent(text)); }
};
struct Label final : Control {
  std::string text;
  void Draw() override { engine::GUILayout::Label(engine::GUIContent(text)); }
};
struct Toggle final : Control {
  std::string text;
  bool on = false;
  void Draw() override { on = engine::GUILayout::Toggle(on, engine::GUIContent(text)); }
};

[[gnu::noinline]] std::shared_ptr<Control> MakeControl(int kind, int row) {
  const std::string n = std::to_string(row);
  switch (kind) {
    case 0: return std::make_shared<BeginRow>();
    case 1: { auto c = std::make_shared<Button>(); c->text = "Button " + n; return c; }
    case 2: { auto c = std::make_shared<Label>(); c->text = "Label " + n; return c; }
    case 3: { auto c = std::make_shared<Toggle>(); c->text = "Toggle " + n; return c; }
    default: return std::make_shared<EndRow>();
  }
}

class HandGui final : public engine::MonoBehaviour {
 public:
  std::vector<std::shared_ptr<Control>> controls;
  void OnGUI() override {
    for (const auto& control : controls) bench::Opaque(control.get())->Draw();
  }
};

// ---- the kit ------------------------------------------------------------------------------

void AddKitRow(ludomat::FsmState& state, int row) {
  using namespace ludomat::actions;
  const std::string n = std::to_string(row);
  state.Actions.push_back(std::make_shared<GUILayoutBeginHorizontal>());
  auto button = std::make_shared<GUILayoutButton>();
  button->text = "Button " + n;
  state.Actions.push_back(button);
  auto label = std::make_shared<GUILayoutLabel>();
  label->text = "Label " + n;
  state.Actions.push_back(label);
  auto toggle = std::make_shared<GUILayoutToggle>();
  toggle->text = "Toggle " + n;
  toggle->storeButtonState = false;
  state.Actions.push_back(toggle);
  state.Actions.push_back(std::make_shared<GUILayoutEndHorizontal>());
}

// One frame: two mouse moves, then the player's step (its GUI phase runs the passes).
void Frame(int& tick) {
  ++tick;
  engine::Input::QueueMouseMove(static_cast<float>(100 + tick % 7), 300.0f);
  engine::Input::QueueMouseMove(static_cast<float>(120 + tick % 5), 320.0f);
  engine::Player::Step();
}

double BaselineNanosPerFrame(long long& allocationsPerFrame) {
  bench::CleanWorld();
  engine::GuiSystem::Install();
  auto gameObject = engine::GameObject::Create("Hand");
  auto gui = gameObject->AddComponent<HandGui>();
  for (int row = 0; row < kRows; ++row)
    for (int kind = 0; kind < 5; ++kind) gui->controls.push_back(MakeControl(bench::Opaque(kind), row));
  int tick = 0;
  for (int i = 0; i < 3; ++i) Frame(tick);
  allocationsPerFrame = bench::CountAllocations([&] { Frame(tick); });
  const double ns = bench::NanosPerCall([&] { Frame(tick); });
  bench::CleanWorld();
  return ns;
}

void BM_GuiLayoutFrame(benchmark::State& state) {
  long long baselineAllocations = 0;
  const double baseline = BaselineNanosPerFrame(baselineAllocations);
  bench::CleanWorld();
  engine::GuiSystem::Install();
  engine::GameObject::Create("GUI")->AddComponent<ludomat::LudomatGUI>();
  auto fsm = bench::NewFsm("Form");
  auto form = bench::AddState(*fsm, "Form", 0);
  for (int row = 0; row < kRows; ++row) AddKitRow(*form, row);
  auto host = bench::Run(fsm, "Panel");
  int tick = 0;
  for (int i = 0; i < 3; ++i) Frame(tick);  // warm-up: lists and options reach their size
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    allocations += bench::CountAllocations([&] { Frame(tick); });
    ++frames;
  }
  const double kit = timer.Stop(state);
  bench::ReportRatio(state, kit / kControls, baseline / kControls);
  state.counters["frame_us"] = benchmark::Counter(kit / 1e3);
  state.counters["baseline_frame_us"] = benchmark::Counter(baseline / 1e3);
  const double perFrame = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["allocs_per_control"] = benchmark::Counter(perFrame / kControls);
  state.counters["baseline_allocs_per_control"] =
      benchmark::Counter(static_cast<double>(baselineAllocations) / kControls);
  host = {};
  fsm.reset();
  bench::CleanWorld();
}
BENCHMARK(BM_GuiLayoutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
