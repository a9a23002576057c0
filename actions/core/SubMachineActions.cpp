/*
 * Runs a state machine inside a state of another one and keeps the two in step. RunFsmAction
 * forwards the state's entry, updates, GUI, events, contacts and exit to runFsm, and after the
 * entry and each update pass asks the virtual CheckIfFinished whether the action is done. RunFsm
 * supplies the machine: Awake creates it from the template, OnEnter refreshes its overrides before
 * starting it. deliveredContact_ links the contact hooks with Event, so one contact does not reach
 * the sub-machine twice.
 */
#include "actions/core/SubMachineActions.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "actions/foundation/CompareHelpers.h"
#include "core/Fsm.h"
#include "engine/player/Application.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "hosting/TemplateControl.h"

namespace ludomat::actions {

// ---- RunFsmAction -----------------------------------------------------------------------

void RunFsmAction::Reset() { runFsm.reset(); }

bool RunFsmAction::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  if (!runFsm || !fsmEvent) return false;
  // An event that is neither global nor a system event stays with the host machine.
  if (!fsmEvent->IsGlobal() && !fsmEvent->IsSystemEvent()) return false;
  // The built-in event of a contact message the sub-machine has already handled.
  if (deliveredContact_ == fsmEvent) {
    // The mark swallows one event only: it is cleared on the match, so the next sending of the
    // same event goes through. Other events pass and leave the mark in place.
    deliveredContact_.reset();
    return false;
  }
  runFsm->Event(fsmEvent);
  return false;
}

void RunFsmAction::EnableAndStart() {
  runFsm->OnEnable();
  // Enabling comes first at every entry; a machine that already counts as started is not started
  // again.
  if (!runFsm->Started) runFsm->Start();
}

void RunFsmAction::OnEnter() {
  deliveredContact_.reset();
  if (!runFsm) {
    Finish();
    return;
  }
  EnableAndStart();
  // The sub-machine may finish while it starts, in which case the action finishes within its own
  // entry.
  CheckIfFinished();
}

template <class Pass>
void RunFsmAction::RunPass(Pass&& pass) {
  // Forgets a contact whose built-in event did not come by before this pass. Otherwise an
  // unrelated later event of the same kind would be held back.
  deliveredContact_.reset();
  // Finish is called directly here, so a derived CheckIfFinished does not run and RunFsm sends no
  // finish event.
  if (!runFsm) {
    Finish();
    return;
  }
  std::forward<Pass>(pass)(*runFsm);
  CheckIfFinished();
}

void RunFsmAction::OnUpdate() {
  RunPass([](ludomat::Fsm& fsm) { fsm.Update(); });
}
void RunFsmAction::OnFixedUpdate() {
  RunPass([](ludomat::Fsm& fsm) { fsm.FixedUpdate(); });
}
void RunFsmAction::OnLateUpdate() {
  RunPass([](ludomat::Fsm& fsm) { fsm.LateUpdate(); });
}

void RunFsmAction::OnGUI() {
  // No finish check follows: a sub-machine that finishes during its GUI pass is noticed at the
  // next update pass.
  if (runFsm && runFsm->HandleOnGUI) runFsm->OnGUI();
}

void RunFsmAction::OnExit() {
  deliveredContact_.reset();
  // A sub-machine that finished itself has stopped already.
  if (runFsm && !runFsm->Finished) runFsm->Stop();
}

void RunFsmAction::CheckIfFinished() {
  if (!runFsm || runFsm->Finished) Finish();
}

template <class Handler>
void RunFsmAction::PassContact(bool wanted, const std::shared_ptr<FsmEvent>& builtIn, Handler&& handler) {
  // The mark is set before the handler runs, so the built-in event is recognised even if it
  // arrives during the handler. A contact that is not wanted sets no mark, and its built-in event
  // then reaches the sub-machine through Event.
  if (!runFsm || !wanted) return;
  deliveredContact_ = builtIn;
  std::forward<Handler>(handler)(*runFsm);
}

// Defines one contact hook. The flag is read behind a null test because the argument is evaluated
// before PassContact makes its own. For TriggerEnter it tests HandleTriggerEnter, marks
// FsmEvent::TriggerEnter() and calls OnTriggerEnter on the sub-machine.
#define LUDOMAT_PASS_CONTACT(Hook, Arg, Flag, Handler, BuiltIn)                                        \
  void RunFsmAction::Hook(Arg value) {                                                                 \
    PassContact(runFsm && runFsm->Flag, FsmEvent::BuiltIn(), [&](ludomat::Fsm& fsm) { fsm.Handler(value); }); \
  }

using ColliderRef = const engine::Ref<engine::Collider>&;
using CollisionPtr = const std::shared_ptr<engine::Collision>&;
using Collider2DRef = const engine::Ref<engine::Collider2D>&;
using Collision2DPtr = const std::shared_ptr<engine::Collision2D>&;
using GameObjectRef = const engine::Ref<engine::GameObject>&;
using HitPtr = const std::shared_ptr<engine::ControllerColliderHit>&;

// Flag, handler and built-in event in a row must belong to the same message; a mixed-up row can
// still compile but would mark the wrong event.
LUDOMAT_PASS_CONTACT(DoTriggerEnter, ColliderRef, HandleTriggerEnter, OnTriggerEnter, TriggerEnter)
LUDOMAT_PASS_CONTACT(DoTriggerStay, ColliderRef, HandleTriggerStay, OnTriggerStay, TriggerStay)
LUDOMAT_PASS_CONTACT(DoTriggerExit, ColliderRef, HandleTriggerExit, OnTriggerExit, TriggerExit)
LUDOMAT_PASS_CONTACT(DoCollisionEnter, CollisionPtr, HandleCollisionEnter, OnCollisionEnter, CollisionEnter)
LUDOMAT_PASS_CONTACT(DoCollisionStay, CollisionPtr, HandleCollisionStay, OnCollisionStay, CollisionStay)
LUDOMAT_PASS_CONTACT(DoCollisionExit, CollisionPtr, HandleCollisionExit, OnCollisionExit, CollisionExit)
LUDOMAT_PASS_CONTACT(DoParticleCollision, GameObjectRef, HandleParticleCollision, OnParticleCollision,
                     ParticleCollision)
LUDOMAT_PASS_CONTACT(DoTriggerEnter2D, Collider2DRef, HandleTriggerEnter2D, OnTriggerEnter2D, TriggerEnter2D)
LUDOMAT_PASS_CONTACT(DoTriggerStay2D, Collider2DRef, HandleTriggerStay2D, OnTriggerStay2D, TriggerStay2D)
LUDOMAT_PASS_CONTACT(DoTriggerExit2D, Collider2DRef, HandleTriggerExit2D, OnTriggerExit2D, TriggerExit2D)
LUDOMAT_PASS_CONTACT(DoCollisionEnter2D, Collision2DPtr, HandleCollisionEnter2D, OnCollisionEnter2D, CollisionEnter2D)
LUDOMAT_PASS_CONTACT(DoCollisionStay2D, Collision2DPtr, HandleCollisionStay2D, OnCollisionStay2D, CollisionStay2D)
LUDOMAT_PASS_CONTACT(DoCollisionExit2D, Collision2DPtr, HandleCollisionExit2D, OnCollisionExit2D, CollisionExit2D)
#undef LUDOMAT_PASS_CONTACT

// Controller hits are passed on whatever the sub-machine's flag.
void RunFsmAction::DoControllerColliderHit(HitPtr hit) {
  PassContact(true, FsmEvent::ControllerColliderHit(), [&](ludomat::Fsm& fsm) { fsm.OnControllerColliderHit(hit); });
}

// ---- RunFsm -----------------------------------------------------------------------------

RunFsm::RunFsm() : templateControl(std::make_shared<TemplateControl>()) {}

void RunFsm::Reset() {
  templateControl = std::make_shared<TemplateControl>();
  storeId = NoneVar<FsmInt>();
  finishEvent.reset();
  runFsm.reset();
  // Forgetting the host makes the next Awake create a new sub-machine.
  madeFor_ = nullptr;
}

void RunFsm::Awake() {
  // Without a template, or outside play mode, no sub-machine is made here.
  if (!templateControl || !templateControl->Template.exists() || !engine::Application::isPlaying()) return;
  // Initialised again: the sub-machine made the first time is still the host's.
  if (runFsm && madeFor_ == Fsm) {
    // The held pointer alone is not enough: the sub-machine is reused only while the host still
    // lists it, otherwise a new one is made.
    const auto& subs = Fsm->GetSubFsmList();
    if (std::find(subs.begin(), subs.end(), runFsm) != subs.end()) return;
  }
  runFsm = Fsm->CreateSubFsm(*templateControl);
  madeFor_ = Fsm;
}

void RunFsm::OnEnter() {
  // Leaves before CheckIfFinished, so finishEvent is not sent when there is no sub-machine.
  if (!runFsm) {
    Finish();
    return;
  }
  // Values are refreshed, then applied, then the machine starts, so its first state already sees
  // the current overrides.
  templateControl->UpdateValues();
  templateControl->ApplyOverrides(*runFsm);
  EnableAndStart();
  // Stored before the finish check, so the id is in place when finishEvent is sent.
  SetResult(storeId, templateControl->ID);
  CheckIfFinished();
}

void RunFsm::CheckIfFinished() {
  if (runFsm && !runFsm->Finished) return;
  // The action is finished first and the event sent after it.
  Finish();
  SendIfSet(*this, finishEvent);
}

// ---- registration -----------------------------------------------------------------------

void RegisterSubMachineActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::StateMachine);
  // Registered as abstract and without fields; RunFsm names it as its base below.
  reg.type<RunFsmAction>(ns, "RunFsmAction").base<FsmStateAction>().abstract().attributes(category);
  reg.type<RunFsm>(ns, "RunFsm")
      .base<RunFsmAction>()
      .attributes(category)
      .field("templateControl", &RunFsm::templateControl)
      .field("storeId", &RunFsm::storeId, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("finishEvent", &RunFsm::finishEvent);
}

}  // namespace ludomat::actions
