/*
 * Connects a scene component to its state machine: engine messages come in as methods and go on to
 * the machine as lifecycle calls or events. Awake prepares the globals and the machine, OnEnable
 * lists the host, Start starts the machine if needed, and Update and LateUpdate drive it until it
 * is finished. Broadcasts and lookups by object and name work through the shared host list, which
 * hosts join when enabled and leave when disabled or destroyed. Data that accompanies an event
 * travels in one process-wide event data object, filled before the event is sent. The end of the
 * file registers the component with the type registry.
 */
#include "hosting/LudomatFSM.h"

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmLog.h"
#include "core/FsmState.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Application.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/FsmTemplate.h"
#include "hosting/KitModule.h"
#include "hosting/LudomatProxies.h"

namespace ludomat {

LudomatFSM::~LudomatFSM() = default;

// ---- engine messages --------------------------------------------------------------------

void LudomatFSM::Awake() {
  LudomatGlobals::Initialize();
  if (!LudomatGlobals::IsPlayingInEditor()) FsmLog::SetLoggingEnabled(false);
  Init();
}

// Ensures a machine exists, initialises it with this host, then adds the event handler components.
// That last step is skipped only if both flags are set after the machine's own initialisation,
// which is why the editor branch clears them beforehand.
void LudomatFSM::Init() {
  // A template's machine is copied only while playing; in the editor the own one stays.
  if (UsesTemplate() && engine::Application::isPlaying()) InitTemplate();
  else InitFsm();
  // In the editor, playing or not, both are redone at every initialisation.
  if (LudomatGlobals::IsEditor()) {
    fsm->Preprocessed = false;
    eventHandlerComponentsAdded = false;
  }
  fsm->Init(engine::RefTo<FsmHost>(this));
  if (eventHandlerComponentsAdded && fsm->Preprocessed) return;
  AddEventHandlerComponents();
}

void LudomatFSM::InitFsm() {
  if (!fsm) Reset();
}

// An existing machine object is reset in place rather than replaced, so shared pointers to it keep
// referring to this host's machine.
void LudomatFSM::Reset() {
  if (!fsm) fsm = std::make_shared<ludomat::Fsm>();
  fsmTemplate.reset();
  fsm->Reset(engine::RefTo<FsmHost>(this));
}

void LudomatFSM::Start() {
  cachedGUITexture = gameObject()->GetComponent<engine::GUITexture>();
  cachedGUIText = gameObject()->GetComponent<engine::GUIText>();
  // A machine that something else has already started is not started a second time.
  if (!Fsm()->Started) fsm->Start();
}

void LudomatFSM::OnEnable() {
  // Listed before the machine's own enable step, so broadcasts sent during that step can already
  // reach this host.
  AddToFsmList();
  Fsm()->OnEnable();
}

void LudomatFSM::Update() {
  // ManualUpdate holds back only this call; LateUpdate still runs for such a machine.
  if (!fsm->Finished && !fsm->ManualUpdate) fsm->Update();
}

void LudomatFSM::LateUpdate() {
  // The flag is shared by all hosts and lowered even when this machine is finished, so the next
  // frame begins with it down.
  FsmVariableSet::GlobalsSyncedThisFrame = false;
  if (!fsm->Finished) fsm->LateUpdate();
}

void LudomatFSM::OnDisable() {
  RemoveFromFsmList();
  if (fsm && !fsm->Finished) fsm->OnDisable();
}

void LudomatFSM::OnDestroy() {
  // OnDisable may have removed the host already, so removal has to tolerate a host that is no
  // longer listed.
  RemoveFromFsmList();
  if (fsm) fsm->OnDestroy();
}

void LudomatFSM::SendBuiltIn(const std::shared_ptr<FsmEvent>& fsmEvent) { Fsm()->Event(fsmEvent); }

void LudomatFSM::OnApplicationQuit() {
  // Sent before the flag is raised, so this host has not yet marked the application as quitting
  // while its machine receives the event.
  SendBuiltIn(FsmEvent::ApplicationQuit());
  ApplicationIsQuitting = true;
}

void LudomatFSM::OnDrawGizmos() {
  if (fsm) fsm->OnDrawGizmos();
}

void LudomatFSM::OnBecameVisible() { SendBuiltIn(FsmEvent::BecameVisible()); }
void LudomatFSM::OnBecameInvisible() { SendBuiltIn(FsmEvent::BecameInvisible()); }
void LudomatFSM::OnServerInitialized() { SendBuiltIn(FsmEvent::ServerInitialized()); }
void LudomatFSM::OnConnectedToServer() { SendBuiltIn(FsmEvent::ConnectedToServer()); }

// ---- legacy network messages with data ----------------------------------------------------

namespace {
// The current event data, which exists for the whole run.
FsmEventData& CurrentEventData() {
  // One object is reused for every message: a handler overwrites its own field and leaves the
  // others as earlier events set them.
  if (!ludomat::Fsm::EventData) ludomat::Fsm::EventData = std::make_shared<FsmEventData>();
  return *ludomat::Fsm::EventData;
}
}  // namespace

void LudomatFSM::OnPlayerConnected(const engine::NetworkPlayer& player) {
  // The value must be stored before the event goes out, since the machine may read it while
  // handling the event. The handlers below keep the same order.
  CurrentEventData().PlayerValue = player;
  SendBuiltIn(FsmEvent::PlayerConnected());
}

void LudomatFSM::OnPlayerDisconnected(const engine::NetworkPlayer& player) {
  CurrentEventData().PlayerValue = player;
  SendBuiltIn(FsmEvent::PlayerDisconnected());
}

void LudomatFSM::OnDisconnectedFromServer(engine::NetworkDisconnection info) {
  CurrentEventData().DisconnectionValue = info;
  SendBuiltIn(FsmEvent::DisconnectedFromServer());
}

void LudomatFSM::OnFailedToConnect(engine::NetworkConnectionError error) {
  CurrentEventData().ConnectionErrorValue = error;
  SendBuiltIn(FsmEvent::FailedToConnect());
}

void LudomatFSM::OnNetworkInstantiate(const engine::NetworkMessageInfo& info) {
  CurrentEventData().MessageInfoValue = info;
  SendBuiltIn(FsmEvent::NetworkInstantiate());
}

void LudomatFSM::OnMasterServerEvent(engine::MasterServerEvent msEvent) {
  CurrentEventData().MasterServerEventValue = msEvent;
  SendBuiltIn(FsmEvent::MasterServerEvent());
}

void LudomatFSM::OnSerializeNetworkView(BitStream& stream, const engine::NetworkMessageInfo& /*info*/) {
  OnSerializeNetworkView(stream);
}

// ---- end of legacy network messages --------------------------------------------------------

void LudomatFSM::OnAfterDeserialize() {
  Deserializing = true;
  try {
    // Without initialised globals the data is not built here.
    if (fsm && LudomatGlobals::Initialized()) fsm->InitData();
  } catch (...) {
    // Lowered on failure too, otherwise the flag would stay up after the exception leaves.
    Deserializing = false;
    throw;
  }
  Deserializing = false;
}

// ---- properties -------------------------------------------------------------------------

bool LudomatFSM::Active() const { return fsm && fsm->GetActive(); }
// Needs an existing machine, as do the other plain accessors here; Active and ActiveStateName also
// answer without one.
const std::string& LudomatFSM::FsmName() const { return fsm->Name; }
void LudomatFSM::setFsmName(std::string name) { fsm->Name = std::move(name); }
const std::string& LudomatFSM::FsmDescription() const { return fsm->Description; }
void LudomatFSM::setFsmDescription(std::string description) { fsm->Description = std::move(description); }

std::string LudomatFSM::ActiveStateName() const {
  // No machine and no active state give the same empty result, so callers cannot tell them apart.
  if (!fsm) return std::string();
  FsmState* state = fsm->GetActiveState();
  return state != nullptr ? state->Name : std::string();
}

const std::vector<std::shared_ptr<FsmState>>& LudomatFSM::FsmStates() const { return fsm->States; }
const std::vector<std::shared_ptr<FsmEvent>>& LudomatFSM::FsmEvents() const { return fsm->Events; }
const std::vector<std::shared_ptr<FsmTransition>>& LudomatFSM::FsmGlobalTransitions() const {
  return fsm->GlobalTransitions;
}
// The machine keeps ownership; the pointer must not outlive its variable set.
FsmVariableSet* LudomatFSM::FsmVariables() const { return fsm->Variables.get(); }

const std::string& LudomatFSM::InfoTextA() {
  static const std::string text;
  return text;
}
const std::string& LudomatFSM::InfoTextB() { return InfoTextA(); }

// ---- operations -------------------------------------------------------------------------

void LudomatFSM::SetState(std::string_view stateName) { Fsm()->SetState(stateName); }

void LudomatFSM::SendEvent(const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (fsmEvent) Fsm()->Event(fsmEvent);
}

void LudomatFSM::SendEvent(std::string_view eventName) {
  if (!eventName.empty()) Fsm()->Event(eventName);
}

void LudomatFSM::SendEventByNameB(std::string_view eventName) { SendEvent(eventName); }
void LudomatFSM::SendEventByNameC(std::string_view eventName) { SendEvent(eventName); }

void LudomatFSM::SendEventByNameWithData(std::string_view eventName, std::string_view data) {
  if (!ludomat::Fsm::EventData) ludomat::Fsm::EventData = std::make_shared<FsmEventData>();
  // Stored even if the name is empty and SendEvent then sends nothing.
  ludomat::Fsm::EventData->StringValue = std::string(data);
  SendEvent(eventName);
}

void LudomatFSM::BroadcastEvent(const std::shared_ptr<FsmEvent>& fsmEvent) {
  // Iterates over a copy, because handling the event can enable, disable or destroy hosts and so
  // change the list. A host added meanwhile misses this event.
  const std::vector<engine::Ref<FsmHost>> hosts = FsmList();
  for (const auto& host : hosts) {
    if (!host) continue;
    if (auto machine = host.ptr()->Fsm()) machine->ProcessEvent(fsmEvent, nullptr);
  }
}

void LudomatFSM::BroadcastEventByName(std::string_view eventName) {
  if (eventName.empty()) return;
  BroadcastEvent(FsmEvent::GetFsmEvent(eventName));
}

// Searches the host list, so a host that OnDisable has removed is not found. The name must match
// exactly; if two machines on the object share it, the one listed first wins.
LudomatFSM* LudomatFSM::FindFsmOnGameObject(const engine::GameObject* gameObject, std::string_view fsmName) {
  for (const auto& host : FsmList()) {
    auto* candidate = dynamic_cast<LudomatFSM*>(host.ptr());
    if (candidate == nullptr || !host) continue;
    if (candidate->gameObject().ptr() != gameObject) continue;
    if (candidate->fsm && candidate->fsm->Name == fsmName) return candidate;
  }
  return nullptr;
}

// ---- registration -----------------------------------------------------------------------

void RegisterLudomatFSMType(engine::rt::TypeRegistry& reg) {
  reg.type<LudomatFSM>("Ludomat", "LudomatFSM")
      .base<FsmHost>()
      .field("fsm", &LudomatFSM::fsm)
      .field("fsmTemplate", &LudomatFSM::fsmTemplate)
      .field("eventHandlerComponentsAdded", &LudomatFSM::eventHandlerComponentsAdded)
      .field("cachedGUITexture", &LudomatFSM::cachedGUITexture).nonPublic()
      .field("cachedGUIText", &LudomatFSM::cachedGUIText).nonPublic();
  RegisterLudomatProxyTypes(reg);
}

namespace {
void RegisterKitModuleWithHost(engine::rt::TypeRegistry& reg) {
  // Must come first: it begins the kit module that the host type is then registered in.
  RegisterKitModule(reg);
  RegisterLudomatFSMType(reg);
}
}  // namespace

void InstallKitModulesWithHost() {
  InstallKitModules();
  // Installs the list again, now with the host type included. It has to follow InstallKitModules,
  // whose own list lacks that type.
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterKitModuleWithHost});
}

}  // namespace ludomat
