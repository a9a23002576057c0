/*
 * Turns physics contacts and ray casts into outputs and events of a state machine. The event
 * actions ask the machine for the one callback they are set to, then filter by kind and tag before
 * they write and send. The contact readers copy what the machine has stored, once on enter, and
 * finish. Both casts take their ray from a common Prepare and end in Report. Raycast leaves its
 * hit with its own machine, while RaycastAll fills one list for the whole process, so its reader
 * sees the latest such cast of whichever machine.
 */
#include "actions/world/PhysicsContactActions.h"

#include <algorithm>
#include <span>
#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::Collider;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// The other object carries the filter tag (texts compare exactly).
bool TagMatches(const Ref<GameObject>& other, const Var<FsmString>& tag) {
  // A missing object fails the filter whatever the tag is.
  if (!other.exists()) return false;
  // A null variable or a null text is compared as an empty text, not taken as "no filter". The
  // conditional yields a temporary copy, which the const reference keeps alive to the end of the
  // function.
  const std::string& wanted = tag && tag->Value ? *tag->Value : std::string();
  return other->tag() == wanted;
}

Var<FsmString> DefaultTag() { return FsmString::FromRaw(std::string(texts::kDefaultTag)); }

// Gives an empty text when the collider or its material is missing, so the readers overwrite an
// old name instead of leaving it in place.
std::string MaterialName(const Ref<Collider>& collider) {
  if (!collider.exists()) return {};
  const Ref<engine::PhysicMaterial> material = collider->material();
  return material.exists() ? material->name() : std::string();
}

// An unbound output is skipped. The text comes in by value so that the temporary from MaterialName
// can be moved on without a copy.
void WriteText(const Var<FsmString>& out, std::string text) {
  if (out) out->Value = std::move(text);
}

}  // namespace

// ---- CollisionEvent, TriggerEvent ----------------------------------------------------------

void CollisionEvent::Reset() {
  collision = CollisionType::OnCollisionEnter;
  collideTag = DefaultTag();
  // With a null event a match still writes the outputs and sends nothing.
  sendEvent.reset();
  storeCollider.reset();
  storeForce.reset();
}

// Turns on the callback of the chosen kind alone. The choice is read here, so a later change of
// collision makes OnCollision wait for a kind this action did not ask for.
void CollisionEvent::OnPreprocess() {
  if (Fsm == nullptr) return;
  switch (collision) {
    case CollisionType::OnCollisionEnter: Fsm->SetHandleCollisionEnter(true); break;
    case CollisionType::OnCollisionStay: Fsm->SetHandleCollisionStay(true); break;
    case CollisionType::OnCollisionExit: Fsm->SetHandleCollisionExit(true); break;
    case CollisionType::OnControllerColliderHit: Fsm->SetHandleControllerColliderHit(true); break;
    case CollisionType::OnParticleCollision: Fsm->SetHandleParticleCollision(true); break;
  }
}

// The common end of all five kinds. The outputs are written before the event goes out, so whatever
// the event sets off already reads the values of this contact. The action does not finish here and
// can match again on the next contact.
void CollisionEvent::Matched(const Ref<GameObject>& other, float force) {
  WriteOut(storeCollider, other);
  WriteOut(storeForce, force);
  if (Fsm != nullptr && sendEvent) Fsm->Event(sendEvent);
}

// The tag is tested on the object that owns the touched collider, but the stored object is the one
// the collision itself names; these are separate lookups and need not agree.
void CollisionEvent::OnCollision(CollisionType kind, const std::shared_ptr<engine::Collision>& info) {
  if (collision != kind || !info || !info->collider().exists()) return;
  if (!TagMatches(info->collider()->gameObject(), collideTag)) return;
  // The stored force is the length of the relative velocity, not an impulse: a relative velocity
  // of (3, 0, 4) stores 5.
  Matched(info->gameObject(), info->relativeVelocity().magnitude());
}

// The handle flags belong to the machine, which other actions can set too, so each callback passes
// its own kind and OnCollision drops those not chosen here.
void CollisionEvent::DoCollisionEnter(const std::shared_ptr<engine::Collision>& c) { OnCollision(CollisionType::OnCollisionEnter, c); }
void CollisionEvent::DoCollisionStay(const std::shared_ptr<engine::Collision>& c) { OnCollision(CollisionType::OnCollisionStay, c); }
void CollisionEvent::DoCollisionExit(const std::shared_ptr<engine::Collision>& c) { OnCollision(CollisionType::OnCollisionExit, c); }

void CollisionEvent::DoControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) {
  if (collision != CollisionType::OnControllerColliderHit || !hit || !hit->collider().exists()) return;
  if (!TagMatches(hit->collider()->gameObject(), collideTag)) return;
  // The force output is set to 0 for a controller hit, which replaces a value left by an earlier
  // contact.
  Matched(hit->gameObject(), 0.0f);
}

void CollisionEvent::DoParticleCollision(const Ref<GameObject>& other) {
  // No separate test for a missing object is needed, since TagMatches refuses one. There is no
  // collider here: the callback hands over the object itself.
  if (collision != CollisionType::OnParticleCollision || !TagMatches(other, collideTag)) return;
  Matched(other, 0.0f);
}

void TriggerEvent::Reset() {
  trigger = TriggerType::OnTriggerEnter;
  collideTag = DefaultTag();
  sendEvent.reset();
  storeCollider.reset();
}

// As in CollisionEvent, just the chosen kind is asked for, and it has to be set before this hook
// runs.
void TriggerEvent::OnPreprocess() {
  if (Fsm == nullptr) return;
  switch (trigger) {
    case TriggerType::OnTriggerEnter: Fsm->SetHandleTriggerEnter(true); break;
    case TriggerType::OnTriggerStay: Fsm->SetHandleTriggerStay(true); break;
    case TriggerType::OnTriggerExit: Fsm->SetHandleTriggerExit(true); break;
  }
}

void TriggerEvent::OnTrigger(TriggerType kind, const Ref<Collider>& other) {
  if (trigger != kind || !other.exists()) return;
  // Here the tested and the stored object are the same, the owner of the collider, unlike in
  // OnCollision.
  const Ref<GameObject> go = other->gameObject();
  if (!TagMatches(go, collideTag)) return;
  WriteOut(storeCollider, go);
  if (Fsm != nullptr && sendEvent) Fsm->Event(sendEvent);
}

void TriggerEvent::DoTriggerEnter(const Ref<Collider>& other) { OnTrigger(TriggerType::OnTriggerEnter, other); }
void TriggerEvent::DoTriggerStay(const Ref<Collider>& other) { OnTrigger(TriggerType::OnTriggerStay, other); }
void TriggerEvent::DoTriggerExit(const Ref<Collider>& other) { OnTrigger(TriggerType::OnTriggerExit, other); }

// ---- readers of the stored contact data ------------------------------------------------------

void GetCollisionInfo::Reset() {
  gameObjectHit.reset();
  relativeVelocity.reset();
  relativeSpeed.reset();
  contactPoint.reset();
  contactNormal.reset();
  physicsMaterialName.reset();
}

void GetCollisionInfo::OnEnter() {
  // The local shared pointer keeps the collision alive while its parts are written. Without a
  // stored collision the outputs keep their earlier values and the action still finishes.
  const std::shared_ptr<engine::Collision> c = Fsm != nullptr ? Fsm->CollisionInfo : nullptr;
  if (c) {
    WriteOut(gameObjectHit, c->gameObject());
    WriteOut(relativeSpeed, c->relativeVelocity().magnitude());
    WriteOut(relativeVelocity, c->relativeVelocity());
    WriteText(physicsMaterialName, MaterialName(c->collider()));
    // A collision may come without contacts. Point and normal then keep their old values although
    // the other outputs are new; with several contacts only the first is used.
    if (c->contactCount() > 0) {
      WriteOut(contactPoint, c->contacts()[0].point());
      WriteOut(contactNormal, c->contacts()[0].normal());
    }
  }
  Finish();
}

void GetTriggerInfo::Reset() {
  gameObjectHit.reset();
  physicsMaterialName.reset();
}

void GetTriggerInfo::OnEnter() {
  const Ref<Collider> other = Fsm != nullptr ? Fsm->TriggerCollider : Ref<Collider>();
  // A missing collider leaves both outputs as they were, rather than clearing them.
  if (other.exists()) {
    WriteOut(gameObjectHit, other->gameObject());
    WriteText(physicsMaterialName, MaterialName(other));
  }
  Finish();
}

void GetJointBreakInfo::Reset() { breakForce.reset(); }

void GetJointBreakInfo::OnEnter() {
  // The force is written without a test that a joint has broken, so the output takes whatever
  // number the machine holds.
  if (Fsm != nullptr) WriteOut(breakForce, Fsm->JointBreakForce);
  Finish();
}

void GetParticleCollisionInfo::Reset() { gameObjectHit.reset(); }

void GetParticleCollisionInfo::OnEnter() {
  // Unlike GetTriggerInfo, this passes on the object without an existence test, so a missing one
  // is handed to the output too.
  if (Fsm != nullptr) WriteOut(gameObjectHit, Fsm->ParticleCollisionGO);
  Finish();
}

void GetControllerHitInfo::Reset() {
  gameObjectHit.reset();
  contactPoint.reset();
  contactNormal.reset();
  moveDirection.reset();
  moveLength.reset();
  physicsMaterialName.reset();
}

// Asks for controller hits on its own account, so that reading them does not depend on a
// CollisionEvent in the same machine.
void GetControllerHitInfo::OnPreprocess() {
  if (Fsm != nullptr) Fsm->SetHandleControllerColliderHit(true);
}

void GetControllerHitInfo::OnEnter() {
  // Holds the hit for the length of the reads; with none stored, the outputs stay unchanged.
  const std::shared_ptr<engine::ControllerColliderHit> hit = Fsm != nullptr ? Fsm->ControllerCollider : nullptr;
  if (hit) {
    WriteOut(gameObjectHit, hit->gameObject());
    WriteOut(contactPoint, hit->point());
    WriteOut(contactNormal, hit->normal());
    WriteOut(moveDirection, hit->moveDirection());
    WriteOut(moveLength, hit->moveLength());
    WriteText(physicsMaterialName, MaterialName(hit->collider()));
  }
  Finish();
}

// ---- Raycast, RaycastAll ---------------------------------------------------------------------

namespace {

Var<FsmColor> DebugYellow() { return FsmColor::FromRaw(engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f)); }

// The hits of the latest RaycastAll. The flag tells "no cast yet" from "cast, but nothing hit",
// which an empty list alone could not.
struct LastHits {
  std::vector<engine::RaycastHit> hits;
  bool cast = false;
};
// One instance serves all machines.
LastHits& Shared() {
  static LastHits shared;
  // Being static, this registers the hook once, on the first call. The hook calls Shared() again,
  // so it must run later and not during registration, when this initialisation is still going on.
  // It puts both the list and the flag back to their starting state.
  static const int resetHook = engine::Engine::AddResetHook([] { Shared() = LastHits{}; });
  (void)resetHook;
  return shared;
}

// A hit without a collider gives a missing object, so callers can box or write the result without
// a test of their own.
Ref<GameObject> ObjectOf(const engine::RaycastHit& hit) {
  return hit.collider().exists() ? hit.collider()->gameObject() : Ref<GameObject>();
}

}  // namespace

// The part of Reset both casts have in common; each calls it first and then clears its own object
// output.
void RaycastBase::ResetBase() {
  fromGameObject = std::make_shared<FsmOwnerRef>();
  fromPosition = NoneVar<FsmVector3>();
  direction = NoneVar<FsmVector3>();
  space = 1;
  distance = 100.0f;
  hitEvent.reset();
  storeDidHit.reset();
  storeHitPoint.reset();
  storeHitNormal.reset();
  storeHitDistance.reset();
  // With the default of 1 the cast is repeated on each update; 0 casts once on enter and finishes.
  repeatInterval = 1;
  layerMask.clear();
  invertMask = false;
  debugColor = DebugYellow();
  debug = false;
}

// A null interval counts as 0, a single cast.
int RaycastBase::RepeatInterval() const { return repeatInterval ? repeatInterval->Value : 0; }

void RaycastBase::OnEnter() {
  DoRaycast();
  // The test is for exactly 0. A negative interval keeps the action active, with a countdown that
  // already starts below zero.
  if (RepeatInterval() == 0) Finish();
}

// Counts down to the next cast, and Prepare winds the counter up again. With an interval of 3 it
// goes 3, 2, 1, 0, so the third update after a cast makes the next one.
void RaycastBase::OnUpdate() {
  --repeat_;
  if (repeat_ == 0) DoRaycast();
}

bool RaycastBase::Prepare(Vector3& origin, Vector3& worldDirection, float& length, int& mask) {
  // This comes before the distance test on purpose of timing: a cast skipped for zero distance
  // still sets up the next try. The interval is read afresh, so a changed value counts from this
  // cast on.
  repeat_ = RepeatInterval();
  const float d = distance ? distance->Value : 0.0f;
  // A distance of 0, or a null one, means no cast: the callers return at once, and no output,
  // event or debug line follows, so storeDidHit keeps its last value.
  if (d == 0.0f) return false;
  const Ref<GameObject> from = TargetOf(*this, fromGameObject);
  // An existing object wins over fromPosition, which is a fallback and not an offset from the
  // object.
  origin = from.exists() ? from->transformPtr()->position() : (fromPosition ? fromPosition->Value : Vector3());
  // A negative distance means no limit: 25 casts 25 units, -1 casts to infinity.
  length = d > 0.0f ? d : engine::Mathf::Infinity;
  worldDirection = direction ? direction->Value : Vector3();
  // Self space needs an object to turn the direction with. When there is none, the direction is
  // taken as world space even though space is 1.
  if (from.exists() && space == 1) worldDirection = from->transformPtr()->TransformDirection(worldDirection);
  // A null invertMask counts as false.
  mask = ActionUtil::LayerArrayToLayerMask(std::span<const Var<FsmInt>>(layerMask), invertMask && invertMask->Value);
  return true;
}

// A null hit stands for a miss. Then only storeDidHit changes, and point, normal and distance
// still describe the last hit, so users of them must look at storeDidHit first.
void RaycastBase::Report(const engine::RaycastHit* hit, const Vector3& origin, const Vector3& worldDirection,
                         float length) {
  WriteOut(storeDidHit, hit != nullptr);
  if (hit != nullptr) {
    WriteOut(storeHitPoint, hit->point());
    WriteOut(storeHitNormal, hit->normal());
    WriteOut(storeHitDistance, hit->distance());
    // Sent after the outputs are written, and not at all on a miss.
    if (Fsm != nullptr && hitEvent) Fsm->Event(hitEvent);
  }
  // Drawn for hits and misses alike. The line's length is capped at 1000, which gives an unlimited
  // ray a finite end; the cast itself is not shortened.
  if (debug && debug->Value)
    engine::Debug::DrawLine(origin, origin + worldDirection * std::min(length, 1000.0f),
                            debugColor ? debugColor->Value : engine::Color::yellow());
}

void Raycast::Reset() {
  ResetBase();
  storeHitObject.reset();
}

void Raycast::DoRaycast() {
  Vector3 origin, dir;
  float length = 0.0f;
  int mask = 0;
  if (!Prepare(origin, dir, length, mask)) return;
  // Starts empty for each cast, because the collider in it decides below whether something was
  // hit; the return value of the call is not used.
  engine::RaycastHit hit;
  engine::Physics::Raycast(origin, dir, hit, length, mask);
  // Stored on a miss as well. GetRaycastHitInfo then finds no collider and writes nothing, instead
  // of repeating an older hit.
  if (Fsm != nullptr) Fsm->SetRaycastHitInfo(hit);
  const bool didHit = hit.collider().exists();
  // Written ahead of Report, since Report sends the event and the object has to be in place by
  // then.
  if (didHit) WriteOut(storeHitObject, ObjectOf(hit));
  // The outputs come from the hit as the machine stored it.
  const engine::RaycastHit stored = Fsm != nullptr ? Fsm->GetRaycastHitInfo() : hit;
  Report(didHit ? &stored : nullptr, origin, dir, length);
}

// The reference goes straight into the common list, so its contents change with the next
// RaycastAll; copy the hits to keep them longer.
std::vector<engine::RaycastHit>& RaycastAll::LastHits() { return Shared().hits; }
bool RaycastAll::HasCast() { return Shared().cast; }

void RaycastAll::Reset() {
  ResetBase();
  storeHitObjects.reset();
}

// The single outputs describe the nearest hit (the first: hits come nearest first).
void RaycastAll::DoRaycast() {
  Vector3 origin, dir;
  float length = 0.0f;
  int mask = 0;
  // When no cast is made, the list keeps the hits of the previous one.
  if (!Prepare(origin, dir, length, mask)) return;
  auto& shared = Shared();
  // Replaces the hits of earlier casts, even with an empty result. The machine's own hit info is
  // not touched, so GetRaycastHitInfo does not see this cast.
  shared.hits = engine::Physics::RaycastAll(origin, dir, length, mask);
  shared.cast = true;
  // With no hits the array is left alone and still lists the objects of an earlier cast.
  if (!shared.hits.empty() && storeHitObjects) {
    // The array gets its new size first, so that each index set below exists: three hits give
    // slots 0 to 2.
    storeHitObjects->Resize(static_cast<std::int32_t>(shared.hits.size()));
    for (std::size_t i = 0; i < shared.hits.size(); ++i)
      storeHitObjects->Set(static_cast<std::int32_t>(i), engine::rt::Box::From(ObjectOf(shared.hits[i])));
  }
  // The pointer leads into the common list. Report reads all it needs before it sends the event,
  // which matters should that event lead to another RaycastAll.
  Report(shared.hits.empty() ? nullptr : &shared.hits.front(), origin, dir, length);
}

// ---- readers of casts --------------------------------------------------------------------------

void GetRaycastHitInfo::Reset() {
  gameObjectHit.reset();
  point.reset();
  normal.reset();
  distance.reset();
  everyFrame = false;
}

void GetRaycastHitInfo::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { StoreRaycastInfo(); });
}

void GetRaycastHitInfo::OnUpdate() { StoreRaycastInfo(); }

void GetRaycastHitInfo::StoreRaycastInfo() {
  if (Fsm == nullptr) return;
  const engine::RaycastHit hit = Fsm->GetRaycastHitInfo();
  // After a miss, or when the collider has gone since the cast, the outputs keep their values.
  if (!hit.collider().exists()) return;
  WriteOut(gameObjectHit, hit.collider()->gameObject());
  WriteOut(point, hit.point());
  WriteOut(normal, hit.normal());
  WriteOut(distance, hit.distance());
}

void GetRaycastAllInfo::Reset() {
  storeHitObjects.reset();
  points.reset();
  normals.reset();
  distances.reset();
  everyFrame = false;
}

void GetRaycastAllInfo::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { StoreRaycastAllInfo(); });
}

void GetRaycastAllInfo::OnUpdate() { StoreRaycastAllInfo(); }

// An array of another element kind than the value takes the item as its holder does
// (a value that does not fit reads back as the kind's default when the array is saved).
void GetRaycastAllInfo::StoreRaycastAllInfo() {
  // Before the first cast, and again after an engine reset, the arrays are left as they are. A
  // cast that hit nothing does go on, and empties them.
  if (!RaycastAll::HasCast()) return;
  const auto& hits = RaycastAll::LastHits();
  const auto n = static_cast<std::int32_t>(hits.size());
  // All bound arrays get the same length, so index i means the same hit in each. The loop goes
  // over pointers to the members, and null ones are skipped.
  for (const Var<FsmArray>* a : {&storeHitObjects, &points, &normals, &distances})
    if (*a) (*a)->Resize(n);
  for (std::int32_t i = 0; i < n; ++i) {
    const engine::RaycastHit& hit = hits[static_cast<std::size_t>(i)];
    const Ref<Collider>& c = hit.collider();
    // A hit whose collider is gone still fills its slot with a missing object; leaving it out
    // would shift the objects against the points and distances.
    if (storeHitObjects) storeHitObjects->Set(i, engine::rt::Box::From(c.exists() ? c->gameObject() : Ref<GameObject>()));
    if (points) points->Set(i, engine::rt::Box::From(hit.point()));
    if (normals) normals->Set(i, engine::rt::Box::From(hit.normal()));
    if (distances) distances->Set(i, engine::rt::Box::From(hit.distance()));
  }
}

// ---- registration ---------------------------------------------------------------------------

namespace {

// A member of the shared base as a member of the action class, so each action lists its
// fields in its own stored order.
template <class T, class M, class B>
M T::*Own(M B::*member) {
  // A pointer to a base member converts implicitly to one of the derived class. It needs this
  // helper because &T::space names a member declared in RaycastBase and so has the base's type;
  // callers give T, and the rest is deduced.
  return member;
}

// Registers either cast with one field list. The object output is passed in because its key and
// type differ: a single object for Raycast, an array for RaycastAll. It has to stay between
// storeDidHit and storeHitPoint to keep the stored order.
template <class T, class M>
void RegisterCast(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view objectKey, M T::*objects) {
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  // The builder's type depends on T, so base needs the template keyword to parse as a member
  // template.
  reg.type<T>(texts::kActionsNamespace, name)
      .template base<RaycastBase>()
      .attributes(ActionCategoryAttribute(ActionCategory::Physics))
      .field("fromGameObject", Own<T>(&T::fromGameObject))
      .field("fromPosition", Own<T>(&T::fromPosition))
      .field("direction", Own<T>(&T::direction))
      .field("space", Own<T>(&T::space))
      .field("distance", Own<T>(&T::distance))
      .field("hitEvent", Own<T>(&T::hitEvent))
      .field("storeDidHit", Own<T>(&T::storeDidHit), store)
      .field(objectKey, objects, store)
      .field("storeHitPoint", Own<T>(&T::storeHitPoint), store)
      .field("storeHitNormal", Own<T>(&T::storeHitNormal), store)
      .field("storeHitDistance", Own<T>(&T::storeHitDistance), store)
      .field("repeatInterval", Own<T>(&T::repeatInterval))
      .field("layerMask", Own<T>(&T::layerMask))
      .field("invertMask", Own<T>(&T::invertMask))
      .field("debugColor", Own<T>(&T::debugColor))
      .field("debug", Own<T>(&T::debug));
}

}  // namespace

// The keys are literals of their own, so renaming a C++ member leaves its key unchanged, while
// editing a literal changes the name the field is registered under.
void RegisterPhysicsContactActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Physics);
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const auto required = ParamRequiredAttribute();

  reg.type<CollisionType>(ns, "CollisionType")
      .value("OnCollisionEnter", CollisionType::OnCollisionEnter)
      .value("OnCollisionStay", CollisionType::OnCollisionStay)
      .value("OnCollisionExit", CollisionType::OnCollisionExit)
      .value("OnControllerColliderHit", CollisionType::OnControllerColliderHit)
      .value("OnParticleCollision", CollisionType::OnParticleCollision);
  reg.type<TriggerType>(ns, "TriggerType")
      .value("OnTriggerEnter", TriggerType::OnTriggerEnter)
      .value("OnTriggerStay", TriggerType::OnTriggerStay)
      .value("OnTriggerExit", TriggerType::OnTriggerExit);

  reg.type<CollisionEvent>(ns, "CollisionEvent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("collision", &CollisionEvent::collision)
      .field("collideTag", &CollisionEvent::collideTag)
      .field("sendEvent", &CollisionEvent::sendEvent)
      .field("storeCollider", &CollisionEvent::storeCollider, store)
      .field("storeForce", &CollisionEvent::storeForce, store);
  reg.type<TriggerEvent>(ns, "TriggerEvent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("trigger", &TriggerEvent::trigger)
      .field("collideTag", &TriggerEvent::collideTag)
      .field("sendEvent", &TriggerEvent::sendEvent)
      .field("storeCollider", &TriggerEvent::storeCollider, store);
  reg.type<GetCollisionInfo>(ns, "GetCollisionInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetCollisionInfo::gameObjectHit, store)
      .field("relativeVelocity", &GetCollisionInfo::relativeVelocity, store)
      .field("relativeSpeed", &GetCollisionInfo::relativeSpeed, store)
      .field("contactPoint", &GetCollisionInfo::contactPoint, store)
      .field("contactNormal", &GetCollisionInfo::contactNormal, store)
      .field("physicsMaterialName", &GetCollisionInfo::physicsMaterialName, store);
  reg.type<GetTriggerInfo>(ns, "GetTriggerInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetTriggerInfo::gameObjectHit, store)
      .field("physicsMaterialName", &GetTriggerInfo::physicsMaterialName, store);
  reg.type<GetJointBreakInfo>(ns, "GetJointBreakInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("breakForce", &GetJointBreakInfo::breakForce, store);
  reg.type<GetParticleCollisionInfo>(ns, "GetParticleCollisionInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetParticleCollisionInfo::gameObjectHit, store);
  // Listed under Character, unlike the other contact readers, which are under Physics.
  reg.type<GetControllerHitInfo>(ns, "GetControllerHitInfo")
      .base<FsmStateAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Character))
      .field("gameObjectHit", &GetControllerHitInfo::gameObjectHit, store)
      .field("contactPoint", &GetControllerHitInfo::contactPoint, store)
      .field("contactNormal", &GetControllerHitInfo::contactNormal, store)
      .field("moveDirection", &GetControllerHitInfo::moveDirection, store)
      .field("moveLength", &GetControllerHitInfo::moveLength, store)
      .field("physicsMaterialName", &GetControllerHitInfo::physicsMaterialName, store);
  // Abstract, and registered without fields: RegisterCast lists the base's members again for each
  // cast.
  reg.type<RaycastBase>(ns, "RaycastBase").base<FsmStateAction>().abstract();
  RegisterCast<Raycast>(reg, "Raycast", "storeHitObject", &Raycast::storeHitObject);
  RegisterCast<RaycastAll>(reg, "RaycastAll", "storeHitObjects", &RaycastAll::storeHitObjects);
  reg.type<GetRaycastHitInfo>(ns, "GetRaycastHitInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetRaycastHitInfo::gameObjectHit, store)
      .field("point", &GetRaycastHitInfo::point, store)
      .field("normal", &GetRaycastHitInfo::normal, store)
      .field("distance", &GetRaycastHitInfo::distance, store)
      .field("everyFrame", &GetRaycastHitInfo::everyFrame);
  // The four arrays are marked as required, while GetRaycastHitInfo leaves its outputs optional.
  // The code still accepts null arrays.
  reg.type<GetRaycastAllInfo>(ns, "GetRaycastAllInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("storeHitObjects", &GetRaycastAllInfo::storeHitObjects, required, store)
      .field("points", &GetRaycastAllInfo::points, required, store)
      .field("normals", &GetRaycastAllInfo::normals, required, store)
      .field("distances", &GetRaycastAllInfo::distances, required, store)
      .field("everyFrame", &GetRaycastAllInfo::everyFrame);
}

}  // namespace ludomat::actions
