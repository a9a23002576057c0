#pragma once
// The forwarding components: small components that the host component (LudomatFSM) adds
// to its object, one per engine message its machine needs (AddEventHandlerComponents).
// Each handles one engine message (the mouse and application ones a group) and passes it
// to every host component of its object whose machine has the message's handler flag set
// at that moment: contact, joint-break, controller-hit, animator and fixed-update messages
// call the machine's handler while the machine is active; mouse and application messages
// are sent as the built-in event through the machine's current event target (an inactive
// machine ignores them there).
//
// The host components are collected when a component wakes (Reset): a host added to the
// object later is not served until Reset runs again.
//
// LudomatOnGUIProxy is different: it serves only the host recorded in it, is added once per
// object and is not hidden.

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "hosting/LudomatFSM.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat {

class Fsm;
class FsmEvent;

class LudomatProxyBase : public engine::MonoBehaviour {
 public:
  // Every host component on the object, disabled ones included, in component order.
  std::vector<engine::Ref<LudomatFSM>> hostComponents;

  void Awake() override;
  // Collects the object's host components again.
  void Reset();

 protected:
  LudomatProxyBase() = default;
  LudomatProxyBase(const LudomatProxyBase& other) = default;

  // Calls `handler(machine)` for each served machine, in hostComponents order: the host
  // exists and has a machine, the machine is active (only with `activeOnly`) and has the
  // flag set.
  template <class Handler>
  void Forward(bool ludomat::Fsm::*flag, bool activeOnly, Handler handler);
};

class LudomatMachineAnimatorIKProxy final : public LudomatProxyBase {
 public:
  void OnAnimatorIK(int layerIndex) override;
};

class LudomatMachineAnimatorMoveProxy final : public LudomatProxyBase {
 public:
  void OnAnimatorMove() override;
};

// The focus and pause states are not passed on.
class LudomatApplicationEventsProxy final : public LudomatProxyBase {
 public:
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool pauseStatus) override;
};

class LudomatCollisionEnterProxy final : public LudomatProxyBase {
 public:
  void OnCollisionEnter(const std::shared_ptr<engine::Collision>& collision) override;
};

class LudomatCollisionEnter2DProxy final : public LudomatProxyBase {
 public:
  void OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collision) override;
};

class LudomatCollisionExitProxy final : public LudomatProxyBase {
 public:
  void OnCollisionExit(const std::shared_ptr<engine::Collision>& collision) override;
};

class LudomatCollisionExit2DProxy final : public LudomatProxyBase {
 public:
  void OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collision) override;
};

class LudomatCollisionStayProxy final : public LudomatProxyBase {
 public:
  void OnCollisionStay(const std::shared_ptr<engine::Collision>& collision) override;
};

class LudomatCollisionStay2DProxy final : public LudomatProxyBase {
 public:
  void OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collision) override;
};

class LudomatControllerColliderHitProxy final : public LudomatProxyBase {
 public:
  void OnControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) override;
};

class LudomatFixedUpdateProxy final : public LudomatProxyBase {
 public:
  void FixedUpdate() override;
};

class LudomatJointBreakProxy final : public LudomatProxyBase {
 public:
  void OnJointBreak(float breakForce) override;
};

class LudomatJointBreak2DProxy final : public LudomatProxyBase {
 public:
  void OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint) override;
};

// Announces itself to the player's mouse pass (engine::MouseEvents) from its wake-up to
// its destruction.
class LudomatMouseEventsProxy final : public LudomatProxyBase {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnMouseOver() override;
  // The built-in event, then Fsm::LastClickedObject := this object, machine by machine.
  void OnMouseUp() override;
  void OnMouseUpAsButton() override;

 private:
  void Send(const std::shared_ptr<FsmEvent>& fsmEvent, bool click);
};

class LudomatParticleCollisionProxy final : public LudomatProxyBase {
 public:
  void OnParticleCollision(const engine::Ref<engine::GameObject>& other) override;
};

class LudomatTriggerEnterProxy final : public LudomatProxyBase {
 public:
  void OnTriggerEnter(const engine::Ref<engine::Collider>& other) override;
};

class LudomatTriggerEnter2DProxy final : public LudomatProxyBase {
 public:
  void OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) override;
};

class LudomatTriggerExitProxy final : public LudomatProxyBase {
 public:
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;
};

class LudomatTriggerExit2DProxy final : public LudomatProxyBase {
 public:
  void OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other) override;
};

class LudomatTriggerStayProxy final : public LudomatProxyBase {
 public:
  void OnTriggerStay(const engine::Ref<engine::Collider>& other) override;
};

class LudomatTriggerStay2DProxy final : public LudomatProxyBase {
 public:
  void OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other) override;
};

// Runs the GUI hooks of one host's machine while that machine has its GUI flag.
class LudomatOnGUIProxy final : public engine::MonoBehaviour {
 public:
  // The host served: set by the host that added the component, or by the designer.
  engine::Ref<LudomatFSM> host;
  // While the game is not playing (the editor), draw the edit-mode preview instead.
  bool previewInEditMode = true;

  // With a host, sets its machine's GUI flag: a component placed by hand switches that
  // machine from the on-screen GUI component to this one.
  void Start() override;
  void OnGUI() override;
  // A copy made with its object serves the copy of its host.
  void RemapReferences(const engine::ObjectRemap& remap) override;
  // The GUI hooks of the active actions of the editor's selected machine's edit state,
  // without init hooks. The player never selects a machine: nothing happens there.
  static void DoEditGUI();
};

// The engine-log line of AddHiddenComponent, naming the type (outside the editor only).
void LogHiddenComponentAdded(const std::type_info& type);

// Adds a T to the component's game object with the hide flags, unless the object already
// has a T. Outside the editor the addition is written to the engine log. The new component
// wakes inside the call, so a forwarding component collects the host components there.
template <class T>
void AddHiddenComponent(engine::Component& component, engine::HideFlags hideFlags) {
  engine::GameObject* gameObject = component.owner();
  if (gameObject == nullptr || gameObject->GetComponent<T>()) return;
  LogHiddenComponentAdded(typeid(T));
  engine::Ref<T> added = gameObject->AddComponent<T>();
  if (added.isSet()) added.ptr()->setHideFlags(hideFlags);
}

// Registers the forwarding components in the registry's current module (the kit's).
void RegisterLudomatProxyTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat
