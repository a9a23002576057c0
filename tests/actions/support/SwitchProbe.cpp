/*
 * Logs the hooks an action receives and, in one chosen hook, makes its machine send an event,
 * switch state or stop. The entry, update, GUI and collision hooks go through Hook, which notes
 * the call and then compares its name with actIn; Event and OnExit write their notes directly. Act
 * carries out the chosen operation, at most once per action object.
 */
#include "tests/actions/support/SwitchProbe.h"

#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmEventTarget.h"
#include "core/FsmLog.h"
#include "core/FsmOwnerRef.h"
#include "core/SimpleVariables.h"
#include "core/FsmState.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ludomat::testing {

void SwitchProbe::OnPreprocess() {
  if (actIn == "GUI") Fsm->SetHandleOnGUI(true);
  if (actIn == "FixedUpdate") Fsm->SetHandleFixedUpdate(true);
  if (actIn == "CollisionEnter") Fsm->SetHandleCollisionEnter(true);
}

bool SwitchProbe::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  const std::string name = fsmEvent ? fsmEvent->Name() : std::string();
  // Only the state's own Active flag is tested here, while Hook also requires it to be the
  // machine's active state.
  Note(label + ".Event:" + name + (State != nullptr && State->Active ? "" : " AFTER EXIT"));
  if (actIn == "Event" && name == whenEvent) Act();
  return false;
}

void SwitchProbe::OnEnter() { Hook("Enter"); }

void SwitchProbe::OnExit() { Note(label + ".Exit"); }

void SwitchProbe::DoCollisionEnter(const std::shared_ptr<engine::Collision>& /*collisionInfo*/) {
  Hook("CollisionEnter");
}

void SwitchProbe::Hook(std::string_view hook, std::string_view detail) {
  const bool current = Fsm != nullptr && State != nullptr && State->Active && Fsm->GetActiveState() == State;
  // The note comes before the act, so in the log this hook precedes whatever the act causes. A
  // hook marked AFTER EXIT can still act.
  Note(label + "." + std::string(hook) + std::string(detail) + (current ? "" : " AFTER EXIT"));
  if (actIn == hook) Act();
}

void SwitchProbe::Note(std::string_view text) {
  if (Fsm != nullptr) Fsm->GetMyLog()->LogInfo(text);
}

void SwitchProbe::Act() {
  if (acted_ || Fsm == nullptr) return;
  // Set before acting, so that a hook triggered by the act itself cannot start it a second time.
  acted_ = true;
  if (act == "send") {
    Fsm->Event(eventName);
  } else if (act == "sendTo") {
    auto target = std::make_shared<FsmEventTarget>(EventTargetKind::GameObject);
    target->gameObject = std::make_shared<FsmOwnerRef>();
    target->gameObject->OwnerOption = 1;
    target->gameObject->GameObject = engine::GameObject::Find(objectName);
    Fsm->Event(target, eventName);
  } else if (act == "delayed") {
    Fsm->DelayedEvent(FsmEvent::GetFsmEvent(eventName), 0.0f);
  } else if (act == "setState") {
    Fsm->SetState(stateName);
  } else if (act == "previous") {
    Fsm->GotoPreviousState();
  } else if (act == "finish") {
    Fsm->Stop();
  }
}

void SwitchProbe::Register(engine::rt::TypeRegistry& reg) {
  reg.type<SwitchProbe>("Ludomat.Tests", "SwitchProbe")
      .base<FsmStateAction>()
      .field("label", &SwitchProbe::label)
      .field("actIn", &SwitchProbe::actIn)
      .field("act", &SwitchProbe::act)
      .field("whenEvent", &SwitchProbe::whenEvent)
      .field("eventName", &SwitchProbe::eventName)
      .field("stateName", &SwitchProbe::stateName)
      .field("objectName", &SwitchProbe::objectName);
}

}  // namespace ludomat::testing
