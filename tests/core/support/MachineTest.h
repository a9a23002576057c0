#pragma once
// Support of the machine-core tests: a test host that drives one machine as the kit's
// host component will, recording actions whose hooks write to a journal and run
// per-test behaviour, and a fixture with a clean engine, fresh kit statics and a type
// registry holding the kit's classes and these test classes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {

// Hosts one machine: initialises it when it wakes, joins the enabled-host list and
// enables the machine, starts it once, updates it (unless finished or set to manual
// update), late-updates it (unless finished), fixed-updates it while its fixed-update
// flag is set and it is active, and stops it when disabled.
class TestFsmHost : public FsmHost {
 public:
  // The machine the next host made takes over (before it wakes).
  static inline std::shared_ptr<ludomat::Fsm> nextFsm;

  TestFsmHost() { fsm = std::move(nextFsm); }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// An action whose hooks append "<name>.<hook>" to a journal and then run the behaviour a
// test gave them.
class RecordingAction : public FsmStateAction {
 public:
  using Hook = std::function<void(RecordingAction&)>;

  std::vector<std::string>* journal = nullptr;
  bool recordInit = false;
  Hook onPreprocess, onAwake, onEnter, onUpdate, onFixedUpdate, onLateUpdate, onExit;
  // Answers the event hook; unset answers false.
  std::function<bool(RecordingAction&, const std::shared_ptr<FsmEvent>&)> onEvent;

  void Init(FsmState* state) override;
  void OnPreprocess() override;
  void Awake() override;
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;
  void OnExit() override;

 private:
  void Note(std::string_view hook);
};

class MachineTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A machine of the current data version with the given name and no states yet (the
  // default empty slot removed).
  std::shared_ptr<Fsm> NewFsm(std::string name = "FSM");
  // A state appended to the machine; the first one added becomes the start state.
  std::shared_ptr<FsmState> AddState(Fsm& fsm, std::string name,
                                     std::vector<std::shared_ptr<FsmStateAction>> actions = {});
  // A transition of the state (or a global one with `state` none) on the named event.
  std::shared_ptr<FsmTransition> AddTransition(Fsm& fsm, FsmState* state, std::string_view eventName,
                                               std::string toState);
  // A recording action writing to the fixture's journal.
  std::shared_ptr<RecordingAction> Act(std::string name);

  // A game object (active unless told otherwise) hosting the machine: it wakes and is
  // enabled inside this call when active.
  engine::Ref<TestFsmHost> Host(const std::shared_ptr<Fsm>& fsm, std::string objectName = "Object",
                                bool active = true);
  // Adds another host of the machine to an existing object.
  engine::Ref<TestFsmHost> AddHost(const engine::Ref<engine::GameObject>& gameObject, const std::shared_ptr<Fsm>& fsm);

  // One engine frame.
  static void Frame();
  // The registry's event of that name.
  static std::shared_ptr<FsmEvent> Ev(std::string_view name) { return FsmEvent::GetFsmEvent(name); }

  // Takes the journal so far and empties it.
  std::vector<std::string> Take();

  std::vector<std::string> journal;
  std::shared_ptr<engine::RecordingLogSink> engineLog;
};

}  // namespace ludomat::testing
