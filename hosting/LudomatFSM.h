#pragma once
// LudomatFSM: the engine component that hosts one state machine on a scene object. It
// initialises the machine when it wakes (globals asset first, then the logging switch,
// then the machine's own initialisation), forwards the engine's lifecycle and frame
// messages to it, keeps the process-wide list of enabled hosts (FsmHost::FsmList) and
// offers the operations scripts and actions use to reach a machine: send an event, switch
// state, broadcast an event to every enabled machine and find a host by machine name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FsmHost.h"
#include "engine/gui/GUIElement.h"
#include "engine/net/MasterServerEvent.h"
#include "engine/net/NetworkConnectionError.h"
#include "engine/net/NetworkDisconnection.h"
#include "engine/net/NetworkMessageInfo.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class BitStream;
class FsmEvent;
class FsmTemplate;
class FsmState;
class FsmTransition;
class FsmVariableSet;

class LudomatFSM : public FsmHost {
 public:
  // ---- serialized data (after `fsm`) ----
  // ---- template (LudomatFSMTemplate.cpp) ----
  // The template whose machine this component runs; none: it runs its own machine.
  engine::Ref<ludomat::FsmTemplate> fsmTemplate;
  const engine::Ref<ludomat::FsmTemplate>& FsmTemplate() const noexcept { return fsmTemplate; }
  // A template is set and exists (a destroyed one counts as none).
  bool UsesTemplate() const noexcept { return fsmTemplate.exists(); }
  // The component's machine becomes a private copy of the template's machine: the copy
  // keeps the current machine's name, debug-flow, breakpoint and state-label settings,
  // and its variables shown in the inspector take the values of the current machine's
  // same-named variables. The template is not changed. A template without a machine
  // writes an engine error and the component keeps its own machine. Either way the
  // component keeps its template: a component without a machine of its own gets a fresh
  // one here, not through Reset, which would clear the template.
  void InitTemplate();
  // fsmTemplate := the template (or none); the machine is reset keeping its name, takes a
  // copy of the template machine's variables, and is initialised again.
  void SetFsmTemplate(const engine::Ref<ludomat::FsmTemplate>& fsmTemplate);
  // The editor's build step: the template's copy (or the own machine), a full
  // reinitialisation, then the forwarding components. Nothing at run time calls it.
  void Preprocess();
  // Instantiate's copy: the same template and flags and a machine of its own, copied
  // from this one with the designer's update and delayed-event settings (the copy wakes
  // and initialises it).
  LudomatFSM(const LudomatFSM& other);
  std::shared_ptr<engine::Object> CloneInstance() const override;
  // ---- end of template ----

  // The forwarding components for the machine's handler flags have been added.
  bool eventHandlerComponentsAdded = false;
  // The object's legacy GUI elements, looked up at every Start; the on-screen GUI
  // component places the state label at them.
  engine::Ref<engine::GUITexture> cachedGUITexture;
  engine::Ref<engine::GUIText> cachedGUIText;

  LudomatFSM() = default;
  ~LudomatFSM() override;

  // ---- engine messages ----
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  // The editor's gizmo message, handed to the machine.
  void OnDrawGizmos() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnServerInitialized();
  void OnConnectedToServer();
  // ---- legacy network messages with data ----
  // Each stores its argument in the current event data (Fsm::EventData), then sends its
  // built-in event through the machine's current event target.
  void OnPlayerConnected(const engine::NetworkPlayer& player);
  void OnPlayerDisconnected(const engine::NetworkPlayer& player);
  void OnDisconnectedFromServer(engine::NetworkDisconnection info);
  void OnFailedToConnect(engine::NetworkConnectionError error);
  void OnNetworkInstantiate(const engine::NetworkMessageInfo& info);
  void OnMasterServerEvent(engine::MasterServerEvent msEvent);
  // The engine's form of the state-stream message; the message info is not used.
  void OnSerializeNetworkView(BitStream& stream, const engine::NetworkMessageInfo& info);
  // ---- end of legacy network messages ----
  // Serialization callbacks: the machine's data is prepared after it was read, with
  // Deserializing set so that nothing calls into the engine meanwhile.
  // The legacy network state stream (LudomatFSMNetwork.h): the global variables once
  // between two late updates, then this machine's synced variables.
  void OnSerializeNetworkView(BitStream& stream);
  void OnBeforeSerialize() {}
  void OnAfterDeserialize();

  // ---- properties ----
  bool Active() const;
  const std::string& FsmName() const;
  void setFsmName(std::string name);
  const std::string& FsmDescription() const;
  void setFsmDescription(std::string description);
  // The empty text when the machine has no active state.
  std::string ActiveStateName() const;
  const std::vector<std::shared_ptr<FsmState>>& FsmStates() const;
  const std::vector<std::shared_ptr<FsmEvent>>& FsmEvents() const;
  const std::vector<std::shared_ptr<FsmTransition>>& FsmGlobalTransitions() const;
  FsmVariableSet* FsmVariables() const;
  static inline bool DrawGizmos = false;
  static const std::string& InfoTextA();
  static const std::string& InfoTextB();

  // ---- operations ----
  void Init();
  // A fresh machine when there is none.
  void InitFsm();
  // Keeps the machine when there is one, else makes a new one; then resets it.
  void Reset();
  void SetState(std::string_view stateName);
  // To the machine's current event target; none / an empty name is ignored.
  void SendEvent(const std::shared_ptr<FsmEvent>& fsmEvent);
  void SendEvent(std::string_view eventName);
  [[deprecated("Use SendEvent(string) instead.")]] void SendEventByNameB(std::string_view eventName);
  void SendEventByNameC(std::string_view eventName);
  // Sets the current event data's text, then sends by name.
  void SendEventByNameWithData(std::string_view eventName, std::string_view data);
  // Adds the forwarding components the machine's handler flags call for (at most one of a
  // type per object, whichever host asks first; LudomatProxies.h), then marks them added.
  // Outside the editor each call and each component added writes an engine-log line.
  void AddEventHandlerComponents();

  // Every enabled host's machine processes the event, in list order, over a copy of the
  // list (hosts enabled, disabled or destroyed meanwhile do not disturb the pass).
  static void BroadcastEvent(const std::shared_ptr<FsmEvent>& fsmEvent);
  // Nothing for an empty name; else the registered event of that name (made when missing).
  static void BroadcastEventByName(std::string_view eventName);
  // The first enabled host on that object whose machine has that exact name; none when
  // no host matches.
  static LudomatFSM* FindFsmOnGameObject(const engine::GameObject* gameObject, std::string_view fsmName);

 private:
  friend void RegisterLudomatFSMType(engine::rt::TypeRegistry& reg);
  void SendBuiltIn(const std::shared_ptr<FsmEvent>& fsmEvent);
  // A fresh machine for a component that has none, as Reset makes one, but without
  // clearing the template the component runs.
  void NewMachineKeepingTemplate();
};

// Registers Ludomat.LudomatFSM in the registry's current module (the kit's), with the
// forwarding components it adds: wherever the host exists, scenes can hold, save and load
// them too.
void RegisterLudomatFSMType(engine::rt::TypeRegistry& reg);
// InstallKitModules with the host component registered in the kit module as well.
void InstallKitModulesWithHost();

}  // namespace ludomat
