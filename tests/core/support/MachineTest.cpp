/*
 * Builds small state machines for tests, runs them in a real engine frame loop and records what
 * happens. A test makes a machine, adds states, transitions and recording actions, then hosts it
 * on a game object and steps frames. Each action hook appends to the fixture's one journal and
 * then runs the test's callback, and taking the journal between steps gives the calls of just that
 * step. Engine messages go to a separate log that lasts from set-up to tear-down.
 */
#include "tests/core/support/MachineTest.h"

#include "core/CoreTypes.h"
#include "core/MachineTypes.h"
#include "core/VariableWarning.h"
#include "engine/player/Player.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/MonoBehaviour.h"
#include "hosting/HostingTexts.h"
#include "tests/core/CoreTest.h"

namespace ludomat::testing {

// ---- RecordingAction --------------------------------------------------------------------

void RecordingAction::Note(std::string_view hook) {
  // Without a journal the action still runs its callbacks but records nothing. An action "a" being
  // entered gives "a.Enter".
  if (journal != nullptr) journal->push_back(Name + "." + std::string(hook));
}

void RecordingAction::Init(FsmState* state) {
  FsmStateAction::Init(state);
  // Recorded on request only, so that other tests need not list the Init calls in their expected
  // journals.
  if (recordInit) Note("Init");
}

void RecordingAction::OnPreprocess() {
  // As in the other hooks, the note is written before the callback, so whatever the callback sets
  // off is recorded after it.
  Note("Preprocess");
  if (onPreprocess) onPreprocess(*this);
}

void RecordingAction::Awake() {
  Note("Awake");
  if (onAwake) onAwake(*this);
}

bool RecordingAction::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  // A null event is recorded with nothing after the colon and is still passed on to the callback.
  Note("Event:" + (fsmEvent ? fsmEvent->Name() : std::string()));
  return onEvent ? onEvent(*this, fsmEvent) : false;
}

void RecordingAction::OnEnter() {
  Note("Enter");
  if (onEnter) onEnter(*this);
}

void RecordingAction::OnUpdate() {
  Note("Update");
  if (onUpdate) onUpdate(*this);
}

void RecordingAction::OnFixedUpdate() {
  Note("FixedUpdate");
  if (onFixedUpdate) onFixedUpdate(*this);
}

void RecordingAction::OnLateUpdate() {
  Note("LateUpdate");
  if (onLateUpdate) onLateUpdate(*this);
}

void RecordingAction::OnExit() {
  Note("Exit");
  if (onExit) onExit(*this);
}

// ---- fixture ----------------------------------------------------------------------------

namespace {

// Looks each class up by its C++ type before adding it, so one registered earlier is not
// registered twice. The order matters: Behaviour has to be known before MonoBehaviour names it as
// its base.
void RegisterMachineTestModule(engine::rt::TypeRegistry& reg) {
  RegisterCoreTestModule(reg);
  // Engine classes the engine module does not register yet.
  if (reg.FindByCppType(typeid(engine::Behaviour)) == nullptr)
    reg.type<engine::Behaviour>("UnityEngine", "Behaviour").base<engine::Component>();
  if (reg.FindByCppType(typeid(engine::MonoBehaviour)) == nullptr)
    reg.type<engine::MonoBehaviour>("UnityEngine", "MonoBehaviour").base<engine::Behaviour>();
  if (reg.FindByCppType(typeid(Fsm)) == nullptr) RegisterMachineTypes(reg);
  if (reg.FindByCppType(typeid(LudomatFSM)) == nullptr) RegisterLudomatFSMType(reg);
  reg.type<RecordingAction>("Ludomat.Tests", "RecordingAction").base<FsmStateAction>();
}

}  // namespace

void MachineTest::SetUp() {
  EngineTest::SetUp();
  // The engine module comes first because the test module checks what that one has already
  // registered.
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterMachineTestModule});
  ResetCoreStatics();
  ResetMachineStatics();
  // Recording starts last, so messages from the steps above stay out of the log.
  engineLog = engine::Debug::Record();
}

void MachineTest::TearDown() {
  engineLog.reset();
  EngineTest::TearDown();
  ResetMachineStatics();
  ResetCoreStatics();
  // The hook is global and would otherwise stay installed for the tests that follow.
  detail::VariableWarningHook = nullptr;
}

std::shared_ptr<Fsm> MachineTest::NewFsm(std::string name) {
  auto fsm = std::make_shared<Fsm>();
  fsm->Name = std::move(name);
  // AddState also relies on this: it picks the start state by finding the list empty.
  fsm->States.clear();
  fsm->DataVersion = 2;  // current data: no data-update notice
  return fsm;
}

std::shared_ptr<FsmState> MachineTest::AddState(Fsm& fsm, std::string name,
                                                std::vector<std::shared_ptr<FsmStateAction>> actions) {
  auto state = std::make_shared<FsmState>(&fsm);
  state->Name = std::move(name);
  state->Actions = std::move(actions);
  // Has to be tested before the state is appended. It reads state->Name because the parameter was
  // moved from above.
  if (fsm.States.empty()) fsm.StartState = state->Name;
  fsm.States.push_back(state);
  return state;
}

std::shared_ptr<FsmTransition> MachineTest::AddTransition(Fsm& fsm, FsmState* state, std::string_view eventName,
                                                          std::string toState) {
  auto transition = std::make_shared<FsmTransition>();
  transition->FsmEvent = FsmEvent::GetFsmEvent(eventName);
  // The target is stored as a name and not checked here, so a transition may be added before the
  // state it leads to.
  transition->ToState = std::move(toState);
  if (state != nullptr) state->Transitions.push_back(transition);
  else fsm.GlobalTransitions.push_back(transition);
  return transition;
}

std::shared_ptr<RecordingAction> MachineTest::Act(std::string name) {
  auto action = std::make_shared<RecordingAction>();
  action->Name = std::move(name);
  // Points into the fixture, so the action must not run a hook after the fixture is gone.
  action->journal = &journal;
  return action;
}

engine::Ref<LudomatFSM> MachineTest::Host(const std::shared_ptr<Fsm>& fsm, std::string objectName, bool active) {
  auto gameObject = engine::GameObject::Create(std::move(objectName));
  // Deactivated before the component is attached; afterwards it would already have woken.
  if (!active) gameObject->SetActive(false);
  return AddHost(gameObject, fsm);
}

engine::Ref<LudomatFSM> MachineTest::AddHost(const engine::Ref<engine::GameObject>& gameObject,
                                             const std::shared_ptr<Fsm>& fsm) {
  // Made here, so that the machine is the component's before it wakes in the attach.
  auto host = std::make_shared<LudomatFSM>();
  host->SetCloner(engine::Object::ClonerFor<LudomatFSM>());
  host->SetFsm(fsm);
  gameObject->AddComponent(host);
  return engine::Ref<LudomatFSM>(std::move(host));
}

void MachineTest::Frame() { engine::Player::Step(); }

std::vector<std::string> MachineTest::MachineMessages(engine::LogType type) const {
  std::vector<std::string> out;
  // Only plain log messages are filtered; other kinds are returned in full.
  for (std::string& message : engineLog->messages(type))
    if (type != engine::LogType::Log || !message.starts_with(texts::kAddingEventHandlers)) out.push_back(std::move(message));
  return out;
}

std::vector<std::string> MachineTest::Take() {
  std::vector<std::string> out;
  // Swapping empties the journal without moving the vector object, so the pointers held by the
  // actions stay valid.
  out.swap(journal);
  return out;
}

}  // namespace ludomat::testing
