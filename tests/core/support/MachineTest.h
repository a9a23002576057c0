#pragma once
// Support of the machine-core tests: machines hosted on the kit's host component
// (LudomatFSM), recording actions whose hooks write to a journal and run per-test
// behaviour, and a fixture with a clean engine, fresh kit statics and a type registry
// holding the kit's classes, the host component and these test classes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTransition.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatFSM.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {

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

  // A game object (active unless told otherwise) hosting the machine on a host component:
  // it wakes and is enabled inside this call when active. The host's wake-up switches
  // machine logging off (as in the player); tests of what machines log switch it on again.
  engine::Ref<LudomatFSM> Host(const std::shared_ptr<Fsm>& fsm, std::string objectName = "Object",
                               bool active = true);
  // Adds another host component of the machine to an existing object; the machine is in
  // place before the component wakes, and the object's other components are left alone.
  engine::Ref<LudomatFSM> AddHost(const engine::Ref<engine::GameObject>& gameObject, const std::shared_ptr<Fsm>& fsm);

  // One engine frame.
  static void Frame();
  // The registry's event of that name.
  static std::shared_ptr<FsmEvent> Ev(std::string_view name) { return FsmEvent::GetFsmEvent(name); }

  // Takes the journal so far and empties it.
  std::vector<std::string> Take();
  // The engine log's messages of one kind, without the notes the host component writes
  // at each wake-up in the player when it adds its forwarding components.
  std::vector<std::string> MachineMessages(engine::LogType type) const;

  std::vector<std::string> journal;
  std::shared_ptr<engine::RecordingLogSink> engineLog;
};

}  // namespace ludomat::testing
