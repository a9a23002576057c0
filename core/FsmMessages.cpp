// Fsm: the handlers of the forwarded engine messages, the last message data and the
// process-wide last 2D raycast hits.

#include <unordered_map>

#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmHost.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/LudomatFSM.h"

namespace ludomat {
namespace {

// The other object's name; empty when there is no such object.
std::string NameOf(const engine::Ref<engine::GameObject>& gameObject) {
  return gameObject.exists() ? gameObject->name() : std::string();
}

// Works on the component rather than a collision record, so one template serves both Collider and
// Collider2D. The exists() test comes first because the name is read through the reference.
template <class C>
std::string ColliderObjectName(const engine::Ref<C>& collider) {
  return collider.exists() ? collider->name() : std::string();
}

// A null record gives an empty reference, which NameOf in turn makes an empty string, so the
// collision handlers can chain the two without testing their argument.
template <class T>
engine::Ref<engine::GameObject> OtherObject(const std::shared_ptr<T>& info) {
  return info ? info->gameObject() : engine::Ref<engine::GameObject>();
}

// The six steps every contact handler shares, after its data is stored: push, the
// state's pass, the built-in event unless a switch is pending, the switch step, pop.
template <class Pass>
void HandleContact(Fsm& fsm, Pass pass, const std::shared_ptr<FsmEvent>& builtIn) {
  // Without an active state neither a hook nor the built-in event runs, but the data the caller
  // stored beforehand stays readable through the machine's fields.
  if (fsm.GetActiveState() == nullptr) return;
  // Held for the pass: a hook may switch the machine.
  const std::shared_ptr<FsmState> state = fsm.ActiveState;
  // The scope lasts to the closing brace, so the pass, the event and the switch step all run with
  // this machine on the call stack, and the pop happens on every way out.
  FsmCallStack::Scope executing(&fsm);
  // True means a hook already asked for a switch. The built-in event is then left out, so it
  // cannot compete with the transition the hook chose.
  const bool switchPending = pass(*state);
  if (!switchPending && builtIn) fsm.Event(fsm.EventTarget, builtIn);
  // Runs whatever the pass returned, since the pending switch may come from the pass or from the
  // event sent just above.
  fsm.UpdateStateChanges();
}

// The shorter form of HandleContact: there is no message data and no built-in event, so only the
// pass itself can ask for a switch, and the switch step is skipped when it returns false.
template <class Pass>
void HandleAnimator(Fsm& fsm, Pass pass) {
  if (fsm.GetActiveState() == nullptr) return;
  const std::shared_ptr<FsmState> state = fsm.ActiveState;
  FsmCallStack::Scope executing(&fsm);
  if (pass(*state)) fsm.UpdateStateChanges();
}

// Created on first use and never freed: machines may be destroyed during exit, after
// function statics are gone.
std::unordered_map<const Fsm*, engine::RaycastHit2D>* lastRaycastHits2D = nullptr;

}  // namespace

// ---- contact handlers -------------------------------------------------------------------

void Fsm::OnCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo) {
  // Stored before the dispatch, so hooks and whatever the built-in event starts already see this
  // contact. The handlers below keep the same order.
  CollisionInfo = collisionInfo;
  // The name is taken as a string now, so it can still be read after the other object is gone,
  // when GetCollisionGO may have nothing left to give.
  CollisionName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionEnter(collisionInfo); }, FsmEvent::CollisionEnter());
}

void Fsm::OnCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo) {
  CollisionInfo = collisionInfo;
  CollisionName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionStay(collisionInfo); }, FsmEvent::CollisionStay());
}

// Leaving a contact overwrites the same two fields instead of clearing them. They describe the
// latest collision message of the three kinds, not a contact that still lasts.
void Fsm::OnCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo) {
  CollisionInfo = collisionInfo;
  CollisionName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionExit(collisionInfo); }, FsmEvent::CollisionExit());
}

// Triggers hand over the other collider itself, so that is what is stored; GetTriggerGO derives
// the game object from it on demand.
void Fsm::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  TriggerCollider = other;
  TriggerName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerEnter(other); }, FsmEvent::TriggerEnter());
}

void Fsm::OnTriggerStay(const engine::Ref<engine::Collider>& other) {
  TriggerCollider = other;
  TriggerName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerStay(other); }, FsmEvent::TriggerStay());
}

void Fsm::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  TriggerCollider = other;
  TriggerName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerExit(other); }, FsmEvent::TriggerExit());
}

// Only the object is kept for particles; no name is recorded beside it.
void Fsm::OnParticleCollision(const engine::Ref<engine::GameObject>& other) {
  ParticleCollisionGO = other;
  HandleContact(*this, [&](FsmState& s) { return s.OnParticleCollision(other); }, FsmEvent::ParticleCollision());
}

// The 2D messages have their own fields, so a 2D contact never overwrites the data of a 3D one on
// the same machine.
void Fsm::OnCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  Collision2DInfo = collisionInfo;
  Collision2dName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionEnter2D(collisionInfo); },
                FsmEvent::CollisionEnter2D());
}

void Fsm::OnCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  Collision2DInfo = collisionInfo;
  Collision2dName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionStay2D(collisionInfo); },
                FsmEvent::CollisionStay2D());
}

void Fsm::OnCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collisionInfo) {
  Collision2DInfo = collisionInfo;
  Collision2dName = NameOf(OtherObject(collisionInfo));
  HandleContact(*this, [&](FsmState& s) { return s.OnCollisionExit2D(collisionInfo); },
                FsmEvent::CollisionExit2D());
}

void Fsm::OnTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) {
  TriggerCollider2D = other;
  Trigger2dName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerEnter2D(other); }, FsmEvent::TriggerEnter2D());
}

void Fsm::OnTriggerStay2D(const engine::Ref<engine::Collider2D>& other) {
  TriggerCollider2D = other;
  Trigger2dName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerStay2D(other); }, FsmEvent::TriggerStay2D());
}

void Fsm::OnTriggerExit2D(const engine::Ref<engine::Collider2D>& other) {
  TriggerCollider2D = other;
  Trigger2dName = ColliderObjectName(other);
  HandleContact(*this, [&](FsmState& s) { return s.OnTriggerExit2D(other); }, FsmEvent::TriggerExit2D());
}

void Fsm::OnControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) {
  ControllerCollider = hit;
  HandleContact(*this, [&](FsmState& s) { return s.OnControllerColliderHit(hit); },
                FsmEvent::ControllerColliderHit());
}

// The force is a plain number, so it is copied into the field and handed to the state by value.
void Fsm::OnJointBreak(float breakForce) {
  JointBreakForce = breakForce;
  HandleContact(*this, [&](FsmState& s) { return s.OnJointBreak(breakForce); }, FsmEvent::JointBreak());
}

void Fsm::OnJointBreak2D(const engine::Ref<engine::Joint2D>& brokenJoint) {
  BrokenJoint2D = brokenJoint;
  HandleContact(*this, [&](FsmState& s) { return s.OnJointBreak2D(brokenJoint); }, FsmEvent::JointBreak2D());
}

// ---- animator, GUI and gizmos -----------------------------------------------------------

void Fsm::OnAnimatorMove() {
  HandleAnimator(*this, [](FsmState& s) { return s.OnAnimatorMove(); });
}

void Fsm::OnAnimatorIK(int layerIndex) {
  HandleAnimator(*this, [layerIndex](FsmState& s) { return s.OnAnimatorIK(layerIndex); });
}

// Unlike the contact and animator handlers, this one takes no result from the state and runs no
// switch step of its own.
void Fsm::OnGUI() {
  if (GetActiveState() == nullptr) return;
  const std::shared_ptr<FsmState> state = ActiveState;
  // Executing like every other hook, so what a GUI hook sends this machine is its own:
  // pending until the machine's next switch step.
  FsmCallStack::Scope executing(this);
  state->OnGUI();
}

namespace {

// The edit state's actions get a gizmo hook, without their init hook.
template <class Hook>
void DrawEditStateGizmos(Fsm& fsm, Hook hook) {
  // Works on EditState, not the active state, so it does not depend on the machine running.
  if (!fsm.EditState) return;
  const std::shared_ptr<FsmState> state = fsm.EditState;
  // The back pointer is set before the actions are touched, so a hook that goes through its state
  // reaches this machine.
  state->Fsm = &fsm;
  if (!state->ActionData) return;
  // The size is read again each round and the action is held by its own shared_ptr, so a hook that
  // changes the list can neither push the index past its end nor free the action being run.
  for (std::size_t i = 0; i < state->GetActions().size(); ++i) {
    const std::shared_ptr<FsmStateAction> action = state->Actions[i];
    // Empty slots in the action list are skipped.
    if (action) hook(*action);
  }
}

}  // namespace

// A machine without an existing owner draws nothing, not even the action gizmos. The DrawGizmos
// switch covers only the icon; the edit state's hooks run either way.
void Fsm::OnDrawGizmos() {
  FsmHost* owner = Owner.existing();
  if (owner == nullptr) return;
  if (LudomatFSM::DrawGizmos) {
    const engine::Ref<engine::Transform> transform = owner->transform();
    if (transform) engine::Gizmos::DrawIcon(transform->position(), texts::kFsmGizmoIcon, true);
  }
  DrawEditStateGizmos(*this, [](FsmStateAction& action) { action.OnDrawActionGizmos(); });
}

// Needs no owner, because no icon is placed here.
void Fsm::OnDrawGizmosSelected() {
  DrawEditStateGizmos(*this, [](FsmStateAction& action) { action.OnDrawActionGizmosSelected(); });
}

// ---- last message data ------------------------------------------------------------------

engine::Ref<engine::GameObject> Fsm::GetCollisionGO() const { return OtherObject(CollisionInfo); }

engine::Ref<engine::GameObject> Fsm::GetCollision2dGO() const { return OtherObject(Collision2DInfo); }

// A collider destroyed since the message fails exists() and gives an empty reference, while
// TriggerName keeps the name recorded at that time.
engine::Ref<engine::GameObject> Fsm::GetTriggerGO() const {
  return TriggerCollider.exists() ? TriggerCollider->gameObject() : engine::Ref<engine::GameObject>();
}

engine::Ref<engine::GameObject> Fsm::GetTrigger2dGO() const {
  return TriggerCollider2D.exists() ? TriggerCollider2D->gameObject() : engine::Ref<engine::GameObject>();
}

// The map is created by the first record. The machine's address serves only as a key and is never
// dereferenced, and a later hit replaces the earlier one.
void Fsm::RecordLastRaycastHit2D(const Fsm* fsm, const engine::RaycastHit2D& hitInfo) {
  if (lastRaycastHits2D == nullptr) lastRaycastHits2D = new std::unordered_map<const Fsm*, engine::RaycastHit2D>();
  (*lastRaycastHits2D)[fsm] = hitInfo;
}

// Uses find rather than the index operator, so asking for a machine without a record returns a
// default hit and adds no entry.
engine::RaycastHit2D Fsm::GetLastRaycastHit2DInfo(const Fsm* fsm) {
  if (lastRaycastHits2D == nullptr) return {};
  const auto found = lastRaycastHits2D->find(fsm);
  return found != lastRaycastHits2D->end() ? found->second : engine::RaycastHit2D{};
}

// Drops one machine's record. An entry left behind would be returned for a later machine allocated
// at the same address. Does nothing when no hit was ever recorded.
void Fsm::ForgetLastRaycastHit2D(const Fsm* fsm) {
  if (lastRaycastHits2D != nullptr) lastRaycastHits2D->erase(fsm);
}

// Empties the map but keeps it allocated for the next record.
void Fsm::ClearLastRaycastHits2D() {
  if (lastRaycastHits2D != nullptr) lastRaycastHits2D->clear();
}

}  // namespace ludomat
