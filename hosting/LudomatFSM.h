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

namespace engine {
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class BitStream;
class FsmEvent;
class FsmState;
class FsmTransition;
class FsmVariableSet;

class LudomatFSM : public FsmHost {
 public:
  // ---- serialized data (after `fsm`) ----
  // The forwarding components for the machine's handler flags have been added.
  bool eventHandlerComponentsAdded = false;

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
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnServerInitialized();
  void OnConnectedToServer();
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
  // Marks the forwarding components as added. The forwarding components themselves are
  // another layer's; until it exists no component is added.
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
};

// Registers Ludomat.LudomatFSM in the registry's current module (the kit's).
void RegisterLudomatFSMType(engine::rt::TypeRegistry& reg);
// InstallKitModules with the host component registered in the kit module as well.
void InstallKitModulesWithHost();

}  // namespace ludomat
