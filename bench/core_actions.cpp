// One frame of 1,000 machines, each running 10 every-frame actions of the computing
// families: float and int operators, float and int adds, a clamp, a set, a Vector3 add, a
// quaternion slerp, a float ease and a FloatCompare, all on the machine's own variables.
// Beside it, the hand-written loop a game would have: per machine, 10 objects whose
// update is a real virtual call the compiler cannot see through, doing the same
// arithmetic on plain values (the same engine maths, the same ease function through a
// pointer). Reports the time per action update, the ratio to the baseline and the heap
// allocations per frame (zero in steady state).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ActionLibrary.h"
#include "actions/core/LogicActions.h"
#include "actions/core/MathActions.h"
#include "actions/core/QuaternionActions.h"
#include "actions/core/VectorActions.h"
#include "actions/foundation/EaseFsmAction.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMachines.h"
#include "bench/Ratio.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/player/Time.h"

namespace {

using namespace ludomat;
using namespace ludomat::actions;

constexpr int kMachines = 1000;
// Has to equal both the length of the list built in AddActions and the number of kinds in Make,
// since the per-update times divide by it. A frame is 1000 * 10 = 10,000 updates.
constexpr int kActions = 10;

// A float ease as the ease actions run it: the eased value into the variable every frame.
// The duration is long enough that the run never ends during the benchmark.
class FloatEase final : public EaseFsmAction {
 public:
  Var<FsmFloat> variable;
  void OnEnter() override {
    EaseFsmAction::OnEnter();
    // The base class enters first, then the single channel is set up, and only then is index 0 of
    // the start and end values filled.
    SetChannels(1);
    startValues[0] = 0.0f;
    endValues[0] = 10.0f;
    remainingDelay = -1.0f;  // no delay
  }
  void OnUpdate() override {
    EaseFsmAction::OnUpdate();
    // The base update runs first, so this copies the value of the current frame, and nothing is
    // written once running is false.
    if (running) variable->Value = easedValues[0];
  }
};

// The machine's variables.
struct Vars {
  // Shared pointers let several actions refer to the same variable object: what one writes,
  // another reads.
  std::shared_ptr<FsmFloat> a = std::make_shared<FsmFloat>("a"), b = std::make_shared<FsmFloat>("b"),
                            sum = std::make_shared<FsmFloat>("sum"), eased = std::make_shared<FsmFloat>("eased");
  std::shared_ptr<FsmInt> i = std::make_shared<FsmInt>("i"), product = std::make_shared<FsmInt>("product");
  std::shared_ptr<FsmVector3> position = std::make_shared<FsmVector3>("position");
  std::shared_ptr<FsmQuaternion> from = std::make_shared<FsmQuaternion>("from"), to = std::make_shared<FsmQuaternion>("to"),
                                 turned = std::make_shared<FsmQuaternion>("turned");
};

// Sets the start values and wires the ten actions to one Vars. They feed each other: the operator
// writes sum from a and b, SetFloatValue carries sum back into b, and FloatAdd and FloatClamp both
// change a. Each of them has to run every frame, or the frame would do less work than the
// baseline.
void AddActions(FsmState& state, Vars& v) {
  v.a->Value = 1.5f;
  v.b->Value = 2.0f;
  v.from->Value = engine::Quaternion::identity();
  v.to->Value = engine::Quaternion::Euler(0, 90, 0);
  auto op = std::make_shared<FloatOperator>();
  op->firstFloat = v.a;
  op->secondFloat = v.b;
  op->result = v.sum;
  op->everyFrame = true;
  auto iop = std::make_shared<IntOperator>();
  iop->firstInt = v.i;
  iop->secondInt = 3;
  iop->operation = MathOperation::Multiply;
  iop->result = v.product;
  iop->everyFrame = true;
  auto add = std::make_shared<FloatAdd>();
  add->floatVariable = v.a;
  add->amount = 0.5f;
  add->everyFrame = true;
  add->perSecond = true;
  auto iadd = std::make_shared<IntAdd>();
  iadd->intVariable = v.i;
  iadd->amount = 1;
  iadd->everyFrame = true;
  auto clamp = std::make_shared<FloatClamp>();
  clamp->floatVariable = v.a;
  clamp->minimum = 0.0f;
  clamp->maximum = 100.0f;
  clamp->everyFrame = true;
  auto set = std::make_shared<SetFloatValue>();
  set->floatVariable = v.b;
  // Bound to the variable itself, not to its present number, so b follows each new sum.
  set->floatValue = v.sum;
  set->everyFrame = true;
  auto vadd = std::make_shared<Vector3Add>();
  vadd->vectorVariable = v.position;
  vadd->addVector = engine::Vector3(0.1f, 0, 0);
  vadd->everyFrame = true;
  auto slerp = std::make_shared<QuaternionSlerp>();
  slerp->from = v.from;
  slerp->to = v.to;
  // Neither end changes, so the result is the same each frame: a quarter of the 90 degree turn,
  // 22.5 degrees about y.
  slerp->amount = 0.25f;
  slerp->storedResult = v.turned;
  slerp->everyFrame = true;
  auto ease = std::make_shared<FloatEase>();
  ease->Reset();
  // Assigned after Reset, so the long duration stands whatever Reset writes. EaseOne divides by
  // the same 1e9.
  ease->time = 1e9f;
  ease->variable = v.eased;
  auto compare = std::make_shared<FloatCompare>();
  compare->firstFloat = v.a;
  compare->secondFloat = v.b;
  compare->everyFrame = true;
  // Same order as the cases in Make. Order matters to the values: the operator reads b before
  // SetFloatValue replaces it.
  state.Actions = {op, iop, add, iadd, clamp, set, vadd, slerp, ease, compare};
}

// ---- the baseline -------------------------------------------------------------------------

struct Plain {
  // Start values repeat those in AddActions, so both sides begin from the same numbers; a change
  // there belongs here too.
  float a = 1.5f, b = 2.0f, sum = 0, eased = 0, runningTime = 0;
  int i = 0, product = 0;
  engine::Vector3 position;
  engine::Quaternion from = engine::Quaternion::identity(), to = engine::Quaternion::Euler(0, 90, 0), turned;
  EaseFunction ease = Ease::ForType(21);
  int lastOrder = 0;
};

struct Behaviour {
  // Needed because the objects are deleted through unique_ptr<Behaviour>.
  virtual ~Behaviour() = default;
  virtual void Update(Plain& p) = 0;
};
// In the first frame sum is 1.5 + 2 = 3.5; Set then copies 3.5 into b, so the next frame adds a to
// 3.5.
struct FloatOp final : Behaviour { void Update(Plain& p) override { p.sum = p.a + p.b; } };
// Runs before IntAddOne, so it uses the count of the previous frame: product is 0 in the first
// frame and 3 in the second.
struct IntOp final : Behaviour { void Update(Plain& p) override { p.product = p.i * 3; } };
struct FloatAddPerSecond final : Behaviour {
  void Update(Plain& p) override { p.a += 0.5f * engine::Time::deltaTime(); }
};
struct IntAddOne final : Behaviour { void Update(Plain& p) override { p.i += 1; } };
struct Clamp final : Behaviour { void Update(Plain& p) override { p.a = engine::Mathf::Clamp(p.a, 0.0f, 100.0f); } };
struct Set final : Behaviour { void Update(Plain& p) override { p.b = p.sum; } };
struct VectorAddOne final : Behaviour { void Update(Plain& p) override { p.position = p.position + engine::Vector3(0.1f, 0, 0); } };
struct Slerp final : Behaviour {
  void Update(Plain& p) override { p.turned = engine::Quaternion::Slerp(p.from, p.to, 0.25f); }
};
struct EaseOne final : Behaviour {
  void Update(Plain& p) override {
    // Time is added before the ease is evaluated, so the first frame already eases at one
    // deltaTime.
    p.runningTime += engine::Time::deltaTime();
    p.eased = p.ease(0.0f, 10.0f, p.runningTime / 1e9f);
  }
};
struct Compare final : Behaviour {
  // Gives 1 for less, 2 for greater and 0 otherwise. Storing it gives the comparison a result that
  // has to be written.
  void Update(Plain& p) override { p.lastOrder = p.a < p.b ? 1 : (p.a > p.b ? 2 : 0); }
};

// Kept out of line so that callers see only a Behaviour pointer and not the concrete type. Kinds 0
// to 8 have their own case; 9, like any other number, gives Compare.
[[gnu::noinline]] std::unique_ptr<Behaviour> Make(int kind) {
  switch (kind) {
    case 0: return std::make_unique<FloatOp>();
    case 1: return std::make_unique<IntOp>();
    case 2: return std::make_unique<FloatAddPerSecond>();
    case 3: return std::make_unique<IntAddOne>();
    case 4: return std::make_unique<Clamp>();
    case 5: return std::make_unique<Set>();
    case 6: return std::make_unique<VectorAddOne>();
    case 7: return std::make_unique<Slerp>();
    case 8: return std::make_unique<EaseOne>();
    default: return std::make_unique<Compare>();
  }
}

struct HandMachine {
  Plain values;
  std::vector<std::unique_ptr<Behaviour>> behaviours;
};

// Returns the time for one pass over all 1000 machines, not for one update. Building the machines
// happens before the timed call.
double BaselineNanosPerFrame() {
  std::vector<HandMachine> machines(kMachines);
  for (auto& machine : machines)
    for (int a = 0; a < kActions; ++a) machine.behaviours.push_back(Make(bench::Opaque(a)));
  return bench::NanosPerCall([&] {
    for (HandMachine& machine : machines) {
      // Passing the pointer through Opaque hides the object's type at the call, so the virtual
      // dispatch stays real.
      for (auto& behaviour : machine.behaviours) bench::Opaque(behaviour.get())->Update(machine.values);
    }
    // Makes the compiler treat the values in memory as observed, so the writes of a pass cannot be
    // dropped.
    benchmark::ClobberMemory();
  });
}

void BM_CoreActionsFrame(benchmark::State& state) {
  // Measured before the kit's machines exist, and its own machines are freed on return, so the two
  // sets are never alive together.
  const double baseline = BaselineNanosPerFrame();
  bench::CleanWorld();
  std::vector<std::shared_ptr<Fsm>> machines;
  std::vector<engine::Ref<bench::Host>> hosts;
  std::vector<std::unique_ptr<Vars>> variables;
  for (int m = 0; m < kMachines; ++m) {
    auto fsm = bench::NewFsm("M" + std::to_string(m));
    auto running = bench::AddState(*fsm, "Running", 0);
    variables.push_back(std::make_unique<Vars>());
    AddActions(*running, *variables.back());
    // The actions are in the state before the machine is started. The host reference is kept for
    // the whole measurement.
    hosts.push_back(bench::Run(fsm, "O" + std::to_string(m)));
    machines.push_back(fsm);
  }
  // Calls Update on each machine directly, which leaves the engine's other frame work out of the
  // timing.
  auto frame = [&] {
    for (const auto& fsm : machines) fsm->Update();
  };
  // Runs outside the timer and the allocation count, so one-time work of a first update does not
  // show in the steady figures.
  frame();  // warm-up
  long long allocations = 0;
  long long frames = 0;
  bench::LoopTimer timer;
  for (auto _ : state) {
    allocations += bench::CountAllocations(frame);
    ++frames;
  }
  const double kit = timer.Stop(state);
  // Turns frame times into times per update: a frame of 1,000,000 ns is 100 ns per update and
  // shows as 1 in frame_ms.
  const double updates = static_cast<double>(kMachines) * kActions;
  bench::ReportRatio(state, kit / updates, baseline / updates);
  state.counters["frame_ms"] = benchmark::Counter(kit / 1e6);
  state.counters["baseline_frame_ms"] = benchmark::Counter(baseline / 1e6);
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  // The benchmark's own references go first, and the world is reset after that.
  hosts.clear();
  machines.clear();
  bench::CleanWorld();
}
BENCHMARK(BM_CoreActionsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
