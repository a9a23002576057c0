/*
 * Passes engine messages that arrive at an object on to the state machines hosted there. The
 * forwarding components collect their object's LudomatFSM hosts on waking, and each message then
 * goes through Forward, which picks the machines whose matching Handle flag is set. Contact,
 * joint, controller, animator and fixed-update messages call the machine's own method and skip
 * inactive machines; application and mouse messages become machine events and reach inactive ones
 * too. The GUI forwarding component works apart from this: it serves the single machine of its
 * host field and takes that machine's GUI over from LudomatGUI.
 */
#include "hosting/LudomatProxies.h"

#include <string>

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/player/MouseEvents.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/ClassName.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatGUI.h"

namespace ludomat {

// ---- the common base --------------------------------------------------------------------

void LudomatProxyBase::Awake() { Reset(); }

// The list is a snapshot of the hosts present at this moment; a host added later gets no messages
// from this component until Reset runs again. Without an owner the list is empty and forwarding
// does nothing.
void LudomatProxyBase::Reset() {
  hostComponents = owner() != nullptr ? owner()->GetComponents<LudomatFSM>() : std::vector<engine::Ref<LudomatFSM>>();
}

// The member pointer names the flag that decides whether a machine wants this message. Flag and
// active state are read just before each machine's turn, so a handler that changes them on a later
// machine affects the same pass. With three hosts of which the second has its flag off, the
// handler runs for the first and third, in list order.
template <class Handler>
void LudomatProxyBase::Forward(bool ludomat::Fsm::*flag, bool activeOnly, Handler handler) {
  // By index, reading the count again: a handler may make this component collect anew.
  for (std::size_t i = 0; i < hostComponents.size(); ++i) {
    // A copy, not a reference into the list: a handler that causes a new collection replaces the
    // elements, and a reference would dangle.
    const engine::Ref<LudomatFSM> host = hostComponents[i];
    if (!host || host->FsmPtr() == nullptr) continue;
    if (activeOnly && !host->FsmPtr()->GetActive()) continue;
    // Holding shared ownership keeps the machine alive until its handler returns, even if the
    // handler destroys the host or gives it another machine.
    const std::shared_ptr<ludomat::Fsm> machine = host->Fsm();
    if (!((*machine).*flag)) continue;
    handler(*machine);
  }
}

// ---- contact, joint, controller, animator and fixed-update messages ---------------------

void LudomatMachineAnimatorIKProxy::OnAnimatorIK(int layerIndex) {
  Forward(&Fsm::HandleAnimatorIK, true, [layerIndex](Fsm& fsm) { fsm.OnAnimatorIK(layerIndex); });
}

void LudomatMachineAnimatorMoveProxy::OnAnimatorMove() {
  Forward(&Fsm::HandleAnimatorMove, true, [](Fsm& fsm) { fsm.OnAnimatorMove(); });
}

void LudomatCollisionEnterProxy::OnCollisionEnter(const std::shared_ptr<engine::Collision>& collision) {
  // Capturing by reference is enough here and in the handlers below, because Forward runs them
  // before it returns and keeps none of them.
  Forward(&Fsm::HandleCollisionEnter, true, [&](Fsm& fsm) { fsm.OnCollisionEnter(collision); });
}

void LudomatCollisionEnter2DProxy::OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collision) {
  Forward(&Fsm::HandleCollisionEnter2D, true, [&](Fsm& fsm) { fsm.OnCollisionEnter2D(collision); });
}

void LudomatCollisionExitProxy::OnCollisionExit(const std::shared_ptr<engine::Collision>& collision) {
  Forward(&Fsm::HandleCollisionExit, true, [&](Fsm& fsm) { fsm.OnCollisionExit(collision); });
}

void LudomatCollisionExit2DProxy::OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collision) {
  Forward(&Fsm::HandleCollisionExit2D, true, [&](Fsm& fsm) { fsm.OnCollisionExit2D(collision); });
}

void LudomatCollisionStayProxy::OnCollisionStay(const std::shared_ptr<engine::Collision>& collision) {
  Forward(&Fsm::HandleCollisionStay, true, [&](Fsm& fsm) { fsm.OnCollisionStay(collision); });
}

void LudomatCollisionStay2DProxy::OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collision) {
  Forward(&Fsm::HandleCollisionStay2D, true, [&](Fsm& fsm) { fsm.OnCollisionStay2D(collision); });
}

void LudomatControllerColliderHitProxy::OnControllerColliderHit(
    const std::shared_ptr<engine::ControllerColliderHit>& hit) {
  Forward(&Fsm::HandleControllerColliderHit, true, [&](Fsm& fsm) { fsm.OnControllerColliderHit(hit); });
}

void LudomatFixedUpdateProxy::FixedUpdate() {
  // This is the machine's fixed step, so an inactive machine, or one with the flag off, gets no
  // step from this component.
  Forward(&Fsm::HandleFixedUpdate, true, [](Fsm& fsm) { fsm.FixedUpdate(); });
}

void LudomatJointBreakProxy::OnJointBreak(float breakForce) {
  Forward(&Fsm::HandleJointBreak, true, [breakForce](Fsm& fsm) { fsm.OnJointBreak(breakForce); });
}

void LudomatJointBreak2DProxy::OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint) {
  Forward(&Fsm::HandleJointBreak2D, true, [&](Fsm& fsm) { fsm.OnJointBreak2D(brokenJoint); });
}

void LudomatParticleCollisionProxy::OnParticleCollision(const engine::Ref<engine::GameObject>& other) {
  Forward(&Fsm::HandleParticleCollision, true, [&](Fsm& fsm) { fsm.OnParticleCollision(other); });
}

void LudomatTriggerEnterProxy::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  Forward(&Fsm::HandleTriggerEnter, true, [&](Fsm& fsm) { fsm.OnTriggerEnter(other); });
}

void LudomatTriggerEnter2DProxy::OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) {
  Forward(&Fsm::HandleTriggerEnter2D, true, [&](Fsm& fsm) { fsm.OnTriggerEnter2D(other); });
}

void LudomatTriggerExitProxy::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  Forward(&Fsm::HandleTriggerExit, true, [&](Fsm& fsm) { fsm.OnTriggerExit(other); });
}

void LudomatTriggerExit2DProxy::OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other) {
  Forward(&Fsm::HandleTriggerExit2D, true, [&](Fsm& fsm) { fsm.OnTriggerExit2D(other); });
}

void LudomatTriggerStayProxy::OnTriggerStay(const engine::Ref<engine::Collider>& other) {
  Forward(&Fsm::HandleTriggerStay, true, [&](Fsm& fsm) { fsm.OnTriggerStay(other); });
}

void LudomatTriggerStay2DProxy::OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other) {
  Forward(&Fsm::HandleTriggerStay2D, true, [&](Fsm& fsm) { fsm.OnTriggerStay2D(other); });
}

// ---- events: application and mouse ------------------------------------------------------

void LudomatApplicationEventsProxy::OnApplicationFocus(bool /*hasFocus*/) {
  // The argument is dropped, so gaining and losing focus send the same event. Passing false lets
  // inactive machines receive it as well.
  Forward(&Fsm::HandleApplicationEvents, false, [](Fsm& fsm) { fsm.Event(FsmEvent::ApplicationFocus()); });
}

void LudomatApplicationEventsProxy::OnApplicationPause(bool /*pauseStatus*/) {
  // As with focus, pausing and resuming are not told apart by the event.
  Forward(&Fsm::HandleApplicationEvents, false, [](Fsm& fsm) { fsm.Event(FsmEvent::ApplicationPause()); });
}

// The base call has to stay, since it collects the hosts; without it the list would be empty and
// no mouse message would be forwarded.
void LudomatMouseEventsProxy::Awake() {
  LudomatProxyBase::Awake();
  engine::MouseEvents::AddReceiver();
}

// Balances the AddReceiver made in Awake; the two calls must stay paired.
void LudomatMouseEventsProxy::OnDestroy() { engine::MouseEvents::RemoveReceiver(); }

// Shared path of the mouse messages. The clicked object is recorded inside the handler, so it
// changes only if at least one machine takes mouse events; otherwise LastClickedObject keeps its
// former value. It is a static of Fsm and therefore shared by all machines.
void LudomatMouseEventsProxy::Send(const std::shared_ptr<FsmEvent>& fsmEvent, bool click) {
  Forward(&Fsm::HandleMouseEvents, false, [&](Fsm& fsm) {
    // The event goes first, so code that runs within this call still reads the object of the
    // previous click.
    fsm.Event(fsmEvent);
    if (click) Fsm::LastClickedObject = gameObject();
  });
}

void LudomatMouseEventsProxy::OnMouseDown() { Send(FsmEvent::MouseDown(), false); }
void LudomatMouseEventsProxy::OnMouseDrag() { Send(FsmEvent::MouseDrag(), false); }
void LudomatMouseEventsProxy::OnMouseEnter() { Send(FsmEvent::MouseEnter(), false); }
void LudomatMouseEventsProxy::OnMouseExit() { Send(FsmEvent::MouseExit(), false); }
void LudomatMouseEventsProxy::OnMouseOver() { Send(FsmEvent::MouseOver(), false); }
// The two release messages record the clicked object; down, drag, enter, exit and over leave it
// alone.
void LudomatMouseEventsProxy::OnMouseUp() { Send(FsmEvent::MouseUp(), true); }
void LudomatMouseEventsProxy::OnMouseUpAsButton() { Send(FsmEvent::MouseUpAsButton(), true); }

// ---- the GUI forwarding component -------------------------------------------------------

void LudomatOnGUIProxy::Start() {
  if (!host) return;
  // LudomatGUI passes over machines with this flag, so setting it keeps the GUI from being run
  // twice per event. Until Start has run, the machine still counts as one of LudomatGUI's.
  if (const std::shared_ptr<Fsm> machine = host->Fsm()) machine->SetHandleOnGUI(true);
}

void LudomatOnGUIProxy::OnGUI() {
  // The preview replaces the normal pass: outside play mode the host's machine gets no GUI call
  // while previewInEditMode is on.
  if (previewInEditMode && !engine::Application::isPlaying()) {
    DoEditGUI();
    return;
  }
  if (!host || host->FsmPtr() == nullptr) return;
  const std::shared_ptr<Fsm> machine = host->Fsm();
  // Read at every GUI event, so clearing the flag on the machine stops forwarding at once, without
  // touching this component.
  if (!machine->HandleOnGUI) return;
  machine->OnGUI();
}

void LudomatOnGUIProxy::RemapReferences(const engine::ObjectRemap& remap) { remap.Remap(host); }

// Previews the machine selected in the editor, which need not be the one of this component's host.
// Only the edit state's actions are run; the active state plays no part.
void LudomatOnGUIProxy::DoEditGUI() {
  // The editor's selection; nothing selects a machine in the player.
  const std::shared_ptr<Fsm> selected = LudomatGUI::SelectedFsm();
  // Each test guards the next, so having no selection, no edit state or a state without a machine
  // ends the preview quietly.
  if (!selected || !selected->EditState || !selected->EditState->HasFsm()) return;
  // The copy keeps the state alive if a hook changes the selected machine's EditState during the
  // loop.
  const std::shared_ptr<FsmState> state = selected->EditState;
  // The count is read again on each round, so the index stays within the list when a hook removes
  // actions. Null entries and inactive actions are skipped.
  for (std::size_t i = 0; i < state->GetActions().size(); ++i) {
    const std::shared_ptr<FsmStateAction> action = state->Actions[i];
    if (action && action->Active) action->OnGUI();
  }
}

// ---- adding components ------------------------------------------------------------------

void LogHiddenComponentAdded(const std::type_info& type) {
  // In the editor nothing is logged; elsewhere each call writes one log line.
  if (LudomatGlobals::IsEditor()) return;
  const engine::rt::Type* registered = engine::rt::TypeRegistry::Instance().FindByCppType(type);
  // Types that the registry does not know still get a readable line, through the class name
  // derived from the C++ type.
  const std::string name = registered != nullptr ? std::string(registered->FullName()) : engine::ClassNameOf(type);
  engine::Debug::Log(std::string(texts::kAddingHiddenComponent) + name);
}

// ---- registration -----------------------------------------------------------------------

void RegisterLudomatProxyTypes(engine::rt::TypeRegistry& reg) {
  // The common base carries the field entry for the collected hosts, so the components below only
  // name their base. A new forwarding component needs its own entry here.
  reg.type<LudomatProxyBase>("Ludomat", "LudomatProxyBase")
      .base<engine::MonoBehaviour>()
      .field("hostComponents", &LudomatProxyBase::hostComponents).nonPublic();
  reg.type<LudomatMachineAnimatorIKProxy>("Ludomat", "LudomatMachineAnimatorIKProxy").base<LudomatProxyBase>();
  reg.type<LudomatMachineAnimatorMoveProxy>("Ludomat", "LudomatMachineAnimatorMoveProxy").base<LudomatProxyBase>();
  reg.type<LudomatApplicationEventsProxy>("Ludomat", "LudomatApplicationEventsProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionEnterProxy>("Ludomat", "LudomatCollisionEnterProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionEnter2DProxy>("Ludomat", "LudomatCollisionEnter2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionExitProxy>("Ludomat", "LudomatCollisionExitProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionExit2DProxy>("Ludomat", "LudomatCollisionExit2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionStayProxy>("Ludomat", "LudomatCollisionStayProxy").base<LudomatProxyBase>();
  reg.type<LudomatCollisionStay2DProxy>("Ludomat", "LudomatCollisionStay2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatControllerColliderHitProxy>("Ludomat", "LudomatControllerColliderHitProxy")
      .base<LudomatProxyBase>();
  reg.type<LudomatFixedUpdateProxy>("Ludomat", "LudomatFixedUpdateProxy").base<LudomatProxyBase>();
  reg.type<LudomatJointBreakProxy>("Ludomat", "LudomatJointBreakProxy").base<LudomatProxyBase>();
  reg.type<LudomatJointBreak2DProxy>("Ludomat", "LudomatJointBreak2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatMouseEventsProxy>("Ludomat", "LudomatMouseEventsProxy").base<LudomatProxyBase>();
  reg.type<LudomatParticleCollisionProxy>("Ludomat", "LudomatParticleCollisionProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerEnterProxy>("Ludomat", "LudomatTriggerEnterProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerEnter2DProxy>("Ludomat", "LudomatTriggerEnter2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerExitProxy>("Ludomat", "LudomatTriggerExitProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerExit2DProxy>("Ludomat", "LudomatTriggerExit2DProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerStayProxy>("Ludomat", "LudomatTriggerStayProxy").base<LudomatProxyBase>();
  reg.type<LudomatTriggerStay2DProxy>("Ludomat", "LudomatTriggerStay2DProxy").base<LudomatProxyBase>();
  // Registered on MonoBehaviour and not on the common base, because it does not collect hosts: its
  // target is the host field.
  reg.type<LudomatOnGUIProxy>("Ludomat", "LudomatOnGUIProxy")
      .base<engine::MonoBehaviour>()
      .field("host", &LudomatOnGUIProxy::host)
      .field("previewInEditMode", &LudomatOnGUIProxy::previewInEditMode);
}

}  // namespace ludomat
