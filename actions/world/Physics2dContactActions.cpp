/*
 * Implements the state-machine actions for 2D contacts, ray and line casts, and overlap queries,
 * and registers them with the type registry. The contact events first tell the Fsm in OnPreprocess
 * which callback they need, then filter the callbacks by kind and tag, write their outputs and
 * send an event. The readers copy out what the Fsm holds about the last collision, trigger, broken
 * joint or cast hit; the casts and the cast iterators record that hit. The iterators keep one
 * query's results in walk_ between entries and hand out one item per entry, so a state graph can
 * loop over them. Outputs are written before the event goes out, so whatever the event starts can
 * read them.
 */
#include "actions/world/Physics2dContactActions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The debug colour's default: the engine's yellow.
const engine::Color kDebugYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);

// Without a given limit the range stays open at this end: no minimum means negative infinity here,
// and no maximum means positive infinity in MaxDepth. A given whole number such as -2 becomes
// -2.0.
float MinDepth(const Var<FsmInt>& v) {
  return Given(v) ? static_cast<float>(v->Value) : engine::Mathf::NegativeInfinity;
}
float MaxDepth(const Var<FsmInt>& v) { return Given(v) ? static_cast<float>(v->Value) : engine::Mathf::Infinity; }

// Turns the layer list into the bit mask that the physics queries take. The callers evaluate it at
// each query, so a change to the layers or to invert counts from the next query on.
int MaskOf(const std::vector<Var<FsmInt>>& layers, const Var<FsmBool>& invert) {
  return ActionUtil::LayerArrayToLayerMask(layers, ValueOf(invert));
}

// Drops z, since 2D queries work in the x-y plane; depth is limited separately through MinDepth
// and MaxDepth.
engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

// A position parameter plus the x and y of the object's position when it has one.
engine::Vector2 PositionWith(const Var<FsmVector2>& position, const engine::Ref<engine::GameObject>& object) {
  // The parameter is an offset along the world axes when an object is there, and a world point on
  // its own otherwise. With (2, 1) and an object at (10, 5, 3) the result is (12, 6); the object's
  // rotation and scale don't affect the offset.
  engine::Vector2 p = position ? position->Value : engine::Vector2();
  if (object.exists()) p = p + XY(object->transform()->position());
  return p;
}
// The same sum for callers that hold a transform, such as the repeating casts, which keep one from
// entry. The position is read at each call, so a moving transform moves the result.
engine::Vector2 PositionWith(const Var<FsmVector2>& position, const engine::Ref<engine::Transform>& t) {
  engine::Vector2 p = position ? position->Value : engine::Vector2();
  if (t.exists()) p = p + XY(t->position());
  return p;
}

// A missing object matches no tag, which lets callers pass the result of ObjectOf without their
// own check. The comparison is exact, including letter case.
bool TagMatches(const engine::Ref<engine::GameObject>& go, const Var<FsmString>& tag) {
  return go.exists() && go->tag() == TextOf(tag);
}

// A collider without a material gives an empty name. The reference must exist before the caller
// dereferences it, as both readers check.
std::string MaterialName(const engine::Collider2D& c) {
  const auto material = c.sharedMaterial();
  return material.exists() ? material->name() : std::string();
}

// Passes absence on: a collider that no longer exists gives an empty object reference instead of
// being dereferenced. The iterators depend on this, because a collider may be destroyed between
// the query and the entry that delivers it.
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<engine::Collider2D>& c) {
  return c.exists() ? c->gameObject() : engine::Ref<engine::GameObject>();
}

// A ray's origin, direction and length by the 2D cast rule: the origin transform's x and
// y added to the position; in self space the direction turned by that transform (not
// normalised); a length of at most 0 is an endless ray.
struct RaySetup {
  // Both are in world terms once SetUpRay has filled them. The length is positive or infinite.
  engine::Vector2 origin, direction;
  float length;
};

RaySetup SetUpRay(const Var<FsmVector2>& fromPosition, const engine::Ref<engine::Transform>& origin,
                  const Var<FsmVector2>& direction, engine::Space space, float distance) {
  RaySetup r;
  r.origin = PositionWith(fromPosition, origin);
  // A distance of 5 stays 5, while -5 becomes endless. Both ray actions test for a distance near 0
  // before they call this, so 0 doesn't turn into an endless ray there.
  r.length = distance > 0.0f ? distance : engine::Mathf::Infinity;
  const engine::Vector2 d = direction ? direction->Value : engine::Vector2();
  // Self space needs a transform to turn the direction by. World space, or self space with no
  // origin, takes the unit vector instead, so (3, 4) becomes (0.6, 0.8).
  if (origin.exists() && space == engine::Space::Self) r.direction = XY(origin->TransformDirection(engine::Vector3(d.x, d.y, 0.0f)));
  else r.direction = d.normalized();
  return r;
}

// Lines are drawn at z = 0 whatever the depth limits or the object's own z. The yellow is used
// only when the colour parameter is absent.
void DrawDebug(bool debug, const engine::Vector2& from, const engine::Vector2& to, const Var<FsmColor>& colour) {
  if (!debug) return;
  engine::Debug::DrawLine(engine::Vector3(from.x, from.y, 0.0f), engine::Vector3(to.x, to.y, 0.0f),
                          colour ? colour->Value : kDebugYellow);
}

// Writes a cast's outputs: did hit, and on a hit the object, point, normal and the
// distance and fraction outputs that the action has; then the hit event.
void StoreHit(FsmStateAction& action, const engine::RaycastHit2D& hit, const Var<FsmBool>& didHit,
              const Var<FsmGameObject>& object, const Var<FsmVector2>& point, const Var<FsmVector2>& normal,
              const Var<FsmFloat>* distance, const Var<FsmFloat>& fraction, const EventRef& hitEvent) {
  // The record is made before the hit test, so a miss also replaces the earlier hit.
  // GetRayCastHit2dInfo then finds no collider and leaves its outputs alone.
  Fsm::RecordLastRaycastHit2D(action.Fsm, hit);
  const bool hitSomething = hit.collider().exists();
  WriteOut(didHit, hitSomething);
  // A miss writes only the did-hit flag. The other outputs keep the values of the last hit, so a
  // graph has to look at the flag before it uses them.
  if (!hitSomething) return;
  WriteOut(object, hit.collider()->gameObject());
  WriteOut(point, hit.point());
  WriteOut(normal, hit.normal());
  // Line casts pass a null pointer because they have no distance output; ray casts pass the
  // address of theirs.
  if (distance != nullptr) WriteOut(*distance, hit.distance());
  WriteOut(fraction, hit.fraction());
  SendIfSet(action, hitEvent);
}

// The repeat rule: a cast on entry, then one whenever the countdown reaches exactly 0.
void CountDown(int& repeat, const std::function<void()>& cast) {
  // The cast has to reload the counter itself, as DoRaycast and DoLinecast do first. With an
  // interval of 3 the counter goes 3, 2, 1, 0 and the third update casts; with 1 every update
  // casts. A counter that starts at 0 or below moves away from 0, so it triggers no cast.
  if (--repeat == 0) cast();
}

// Stores a query's results for delivery over several entries. The held flag means that a query has
// been made, not that it found something: an empty result also sets it, with a count of 0, and the
// delivery that follows goes straight to the finished event. The count output is written here
// only, so it changes per query and not per item.
template <class Item>
void Collect(Walk<Item>& walk, const Var<FsmInt>& countOutput, std::vector<Item>&& found) {
  // The callers test the flag as well, which spares them the query; this check keeps a walk in
  // progress from being overwritten.
  if (walk.held) return;
  walk.items = std::move(found);
  walk.held = true;
  walk.count = static_cast<int>(walk.items.size());
  WriteOut(countOutput, walk.count);
}

// The cast iterators' delivery: the next hit, or the finished event and a new query next time.
void DeliverHit(FsmStateAction& action, Walk<engine::RaycastHit2D>& walk, const Var<FsmGameObject>& collider,
                const Var<FsmVector2>& point, const Var<FsmVector2>& normal, const Var<FsmFloat>* distance,
                const Var<FsmFloat>& fraction, const EventRef& loopEvent, const EventRef& finishedEvent) {
  // With three hits, entries one to three deliver items 0, 1 and 2 with the loop event. The fourth
  // entry finds next at 3, sends the finished event and writes no outputs, so they still show the
  // last hit.
  if (walk.next >= walk.count) {
    // The list is dropped and the cursor set back before the event goes out, so an entry caused by
    // that event starts from a fresh query.
    walk.Drop();
    walk.next = 0;
    SendIfSet(action, finishedEvent);
    return;
  }
  const engine::RaycastHit2D& hit = walk.items[static_cast<std::size_t>(walk.next)];
  // Each delivered hit becomes the Fsm's last hit, so GetRayCastHit2dInfo can read the current
  // item inside the loop.
  Fsm::RecordLastRaycastHit2D(action.Fsm, hit);
  WriteOut(collider, ObjectOf(hit.collider()));
  WriteOut(point, hit.point());
  WriteOut(normal, hit.normal());
  if (distance != nullptr) WriteOut(*distance, hit.distance());
  WriteOut(fraction, hit.fraction());
  // The cursor moves before the loop event is sent. If the event leads back into this action, that
  // entry gets the following hit and not the same one again.
  ++walk.next;
  SendIfSet(action, loopEvent);
}

// The overlap iterators' delivery; `requery` drops the colliders at the end of a pass.
void DeliverCollider(FsmStateAction& action, Walk<engine::Ref<engine::Collider2D>>& walk,
                     const Var<FsmGameObject>& collider, const EventRef& loopEvent, const EventRef& finishedEvent,
                     bool requery) {
  // Colliders carry no point, normal or fraction, so the object is the only output, and the Fsm's
  // last cast hit is left as it was.
  if (walk.next < walk.count) {
    WriteOut(collider, ObjectOf(walk.items[static_cast<std::size_t>(walk.next)]));
    ++walk.next;
    SendIfSet(action, loopEvent);
    return;
  }
  // Only the cursor goes back to the start here. When requery is false the walk stays held, so the
  // next pass delivers the same colliders again without a new query and without writing the count
  // again.
  walk.next = 0;
  SendIfSet(action, finishedEvent);
  if (requery) walk.Drop();
}

}  // namespace

// ---- contact events ------------------------------------------------------------------------

void Collision2dEvent::Reset() {
  // The kinds are 0 for enter, 1 for stay, 2 for exit and 3 for a particle collision. OnPreprocess
  // and the Do... methods must agree on these numbers.
  kind = 0;
  tag = std::string(texts::kDefaultTag);
  sendEvent.reset();
  storeCollider = Var<FsmGameObject>();
  storeForce = Var<FsmFloat>();
}

// Asks the Fsm for the one callback that this kind needs. It goes by the value of kind at the time
// of the call; a kind outside 0 to 3 asks for nothing and matches no callback later.
void Collision2dEvent::OnPreprocess() {
  if (Fsm == nullptr) return;
  switch (kind) {
    case 0: Fsm->SetHandleCollisionEnter2D(true); break;
    case 1: Fsm->SetHandleCollisionStay2D(true); break;
    case 2: Fsm->SetHandleCollisionExit2D(true); break;
    case 3: Fsm->SetHandleParticleCollision(true); break;
    default: break;
  }
}

// Shared by enter, stay and exit. The kind test is needed although OnPreprocess asked for one
// callback only, since the Fsm's flags are set on the Fsm as a whole and another action may have
// turned on a different one.
void Collision2dEvent::OnCollision(int forKind, const engine::Collision2D& collision) {
  if (kind != forKind || !TagMatches(ObjectOf(collision.collider()), tag)) return;
  // The tag was read from the collider's object, but the stored object is the one that the
  // collision itself reports.
  WriteOut(storeCollider, collision.gameObject());
  // The force output is the relative speed, with no mass in it: a relative velocity of (3, 4)
  // gives 5.
  WriteOut(storeForce, collision.relativeVelocity().magnitude());
  SendIfSet(*this, sendEvent);
}

void Collision2dEvent::DoCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& c) {
  if (c) OnCollision(0, *c);
}
void Collision2dEvent::DoCollisionStay2D(const std::shared_ptr<engine::Collision2D>& c) {
  if (c) OnCollision(1, *c);
}
void Collision2dEvent::DoCollisionExit2D(const std::shared_ptr<engine::Collision2D>& c) {
  if (c) OnCollision(2, *c);
}

// Doesn't go through OnCollision, because this callback brings only the other object and no
// collision data. For the same reason the force output is set to 0, which also clears a value left
// from earlier.
void Collision2dEvent::DoParticleCollision(const engine::Ref<engine::GameObject>& other) {
  if (kind != 3 || !TagMatches(other, tag)) return;
  WriteOut(storeCollider, other);
  WriteOut(storeForce, 0.0f);
  SendIfSet(*this, sendEvent);
}

void Trigger2dEvent::Reset() {
  // The kinds are 0 for enter, 1 for stay and 2 for exit; triggers have no particle kind.
  kind = 0;
  tag = std::string(texts::kDefaultTag);
  sendEvent.reset();
  storeCollider = Var<FsmGameObject>();
}

// Works like the collision version: the kind at this moment decides which trigger callback the Fsm
// is asked for, and an unknown kind asks for none.
void Trigger2dEvent::OnPreprocess() {
  if (Fsm == nullptr) return;
  switch (kind) {
    case 0: Fsm->SetHandleTriggerEnter2D(true); break;
    case 1: Fsm->SetHandleTriggerStay2D(true); break;
    case 2: Fsm->SetHandleTriggerExit2D(true); break;
    default: break;
  }
}

// Takes an absent collider without a separate check: ObjectOf turns it into an empty object, which
// TagMatches refuses. A trigger has no relative velocity, so there is no force output.
void Trigger2dEvent::OnTrigger(int forKind, const engine::Ref<engine::Collider2D>& other) {
  if (kind != forKind) return;
  const auto go = ObjectOf(other);
  if (!TagMatches(go, tag)) return;
  WriteOut(storeCollider, go);
  SendIfSet(*this, sendEvent);
}

void Trigger2dEvent::DoTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) { OnTrigger(0, other); }
void Trigger2dEvent::DoTriggerStay2D(const engine::Ref<engine::Collider2D>& other) { OnTrigger(1, other); }
void Trigger2dEvent::DoTriggerExit2D(const engine::Ref<engine::Collider2D>& other) { OnTrigger(2, other); }

// ---- readers ------------------------------------------------------------------------------

void GetCollision2dInfo::Reset() {
  gameObjectHit = Var<FsmGameObject>();
  relativeVelocity = Var<FsmVector3>();
  relativeSpeed = Var<FsmFloat>();
  contactPoint = Var<FsmVector3>();
  contactNormal = Var<FsmVector3>();
  shapeCount = Var<FsmInt>();
  physicsMaterialName = Var<FsmString>();
}

// Reads the collision that the Fsm holds at entry, so it belongs in a state reached through a
// collision event. With no Fsm or no collision the outputs keep their values, and the action still
// finishes so that the state isn't held up.
void GetCollision2dInfo::OnEnter() {
  const std::shared_ptr<engine::Collision2D> c = Fsm != nullptr ? Fsm->Collision2DInfo : nullptr;
  if (c) {
    const engine::Vector2 v = c->relativeVelocity();
    WriteOut(gameObjectHit, c->gameObject());
    // Speed and vector come from the same velocity: (3, 4) gives a speed of 5 and the vector (3,
    // 4, 0).
    WriteOut(relativeSpeed, v.magnitude());
    WriteOut(relativeVelocity, engine::Vector3(v.x, v.y, 0.0f));
    // The collider can be gone by the time of this read while the collision data is still there,
    // so the two outputs taken from it have their own check.
    if (c->collider().exists()) {
      WriteOut(physicsMaterialName, std::optional<std::string>(MaterialName(*c->collider())));
      WriteOut(shapeCount, c->collider()->shapeCount());
    }
    // Contact 0 may be read only when there is at least one contact. Further contacts aren't
    // reported, and with none the point and normal outputs stay as they were.
    if (c->contactCount() > 0) {
      const engine::ContactPoint2D first = c->GetContact(0);
      WriteOut(contactPoint, engine::Vector3(first.point().x, first.point().y, 0.0f));
      WriteOut(contactNormal, engine::Vector3(first.normal().x, first.normal().y, 0.0f));
    }
  }
  Finish();
}

void GetTrigger2dInfo::Reset() {
  gameObjectHit = Var<FsmGameObject>();
  shapeCount = Var<FsmInt>();
  physicsMaterialName = Var<FsmString>();
}

// The trigger counterpart of GetCollision2dInfo. The Fsm holds only a collider for a trigger, so
// there is no velocity or contact to report.
void GetTrigger2dInfo::OnEnter() {
  const engine::Ref<engine::Collider2D> c = Fsm != nullptr ? Fsm->TriggerCollider2D : engine::Ref<engine::Collider2D>();
  if (c.exists()) {
    WriteOut(gameObjectHit, c->gameObject());
    WriteOut(shapeCount, c->shapeCount());
    WriteOut(physicsMaterialName, std::optional<std::string>(MaterialName(*c)));
  }
  Finish();
}

void GetJointBreak2dInfo::Reset() {
  brokenJoint = Var<FsmObject>();
  reactionForce = Var<FsmVector2>();
  reactionTorque = Var<FsmFloat>();
}

// Reads the joint that the Fsm holds as broken. If it no longer exists, nothing is written and the
// action still finishes.
void GetJointBreak2dInfo::OnEnter() {
  const engine::Ref<engine::Joint2D> joint = Fsm != nullptr ? Fsm->BrokenJoint2D : engine::Ref<engine::Joint2D>();
  if (joint.exists()) {
    // Force and torque are worked out for a time step, so both calls take the same fixed physics
    // step and their results belong together.
    const float step = engine::Time::fixedDeltaTime();
    const engine::Vector2 force = joint->GetReactionForce(step);
    WriteOut(brokenJoint, engine::Ref<engine::Object>(joint));
    WriteOut(reactionForce, force);
    WriteOut(reactionForceMagnitude, force.magnitude());
    WriteOut(reactionTorque, joint->GetReactionTorque(step));
  }
  Finish();
}

void GetRayCastHit2dInfo::Reset() {
  gameObjectHit = Var<FsmGameObject>();
  point = Var<FsmVector2>();
  normal = Var<FsmVector3>();
  fraction = Var<FsmFloat>();
  everyFrame = false;
}
// The entry read and the update read go through the same method, so both treat a missing hit
// alike.
void GetRayCastHit2dInfo::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { StoreHitInfo(); }); }
void GetRayCastHit2dInfo::OnUpdate() { StoreHitInfo(); }
// Reads what StoreHit or DeliverHit last recorded for this Fsm and casts nothing itself. A later
// cast by another action of the same Fsm therefore changes what is read here. After a miss there
// is no collider, and the outputs keep their earlier values.
void GetRayCastHit2dInfo::StoreHitInfo() {
  const engine::RaycastHit2D hit = Fsm::GetLastRaycastHit2DInfo(Fsm);
  if (!hit.collider().exists()) return;
  WriteOut(gameObjectHit, hit.collider()->gameObject());
  WriteOut(point, hit.point());
  WriteOut(normal, engine::Vector3(hit.normal().x, hit.normal().y, 0.0f));
  WriteOut(fraction, hit.fraction());
}

// ---- casts ---------------------------------------------------------------------------------

void Raycast2d::Reset() {
  fromGameObject = std::make_shared<FsmOwnerRef>();
  // The positions, the direction and the depth limits start as none, which leaves the depth range
  // open. An interval of 1 then makes the action cast on each update.
  fromPosition = NoneVar<FsmVector2>();
  direction = NoneVar<FsmVector2>();
  space = engine::Space::Self;
  distance = 100.0f;
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  hitEvent.reset();
  storeDidHit = Var<FsmBool>();
  storeHitObject = Var<FsmGameObject>();
  storeHitPoint = Var<FsmVector2>();
  storeHitNormal = Var<FsmVector2>();
  storeHitDistance = Var<FsmFloat>();
  storeHitFraction = Var<FsmFloat>();
  repeatInterval = 1;
  layerList.clear();
  invert = false;
  debugColour = kDebugYellow;
  debug = false;
}

// The transform is looked up on entry and kept in origin_. Repeated casts follow it as it moves,
// but a change to fromGameObject while the state is active has no effect on them. An interval of 0
// means a single cast, after which the action finishes; otherwise it stays active for OnUpdate.
void Raycast2d::OnEnter() {
  const auto go = TargetOf(*this, fromGameObject);
  if (go.exists()) origin_ = go->transform();
  DoRaycast();
  if (ValueOf(repeatInterval) == 0) Finish();
}

void Raycast2d::OnUpdate() { CountDown(repeat_, [this] { DoRaycast(); }); }

void Raycast2d::DoRaycast() {
  // The counter is reloaded before the early return below. Otherwise a distance of 0 would stop
  // the countdown for good, and a distance set later would never be used.
  repeat_ = ValueOf(repeatInterval);
  const float d = ValueOf(distance);
  // A length of practically 0 means no cast: no output is written, no hit recorded and no event
  // sent. The test uses the absolute value so that a negative distance gets through and becomes an
  // endless ray in SetUpRay.
  if (std::fabs(d) < engine::Mathf::Epsilon) return;
  const RaySetup r = SetUpRay(fromPosition, origin_, direction, space, d);
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(r.origin, r.direction, r.length, MaskOf(layerList, invert),
                                                             MinDepth(minDepth), MaxDepth(maxDepth));
  StoreHit(*this, hit, storeDidHit, storeHitObject, storeHitPoint, storeHitNormal, &storeHitDistance, storeHitFraction,
           hitEvent);
  // An endless ray can't be drawn, since infinity times a direction component gives infinity or,
  // for 0, not a number. The length used for drawing is therefore capped at 1000; the cast itself
  // isn't affected.
  DrawDebug(ValueOf(debug), r.origin, r.origin + r.direction * std::min(r.length, 1000.0f), debugColour);
}

void LineCast2d::Reset() {
  fromGameObject = std::make_shared<FsmOwnerRef>();
  fromPosition = NoneVar<FsmVector2>();
  toGameObject = Var<FsmGameObject>();
  toPosition = NoneVar<FsmVector2>();
  // Depth limits that already exist are kept by a reset, and only absent ones are created as none.
  if (!minDepth) minDepth = NoneVar<FsmInt>();
  if (!maxDepth) maxDepth = NoneVar<FsmInt>();
  hitEvent.reset();
  storeDidHit = Var<FsmBool>();
  storeHitObject = Var<FsmGameObject>();
  storeHitPoint = Var<FsmVector2>();
  storeHitNormal = Var<FsmVector2>();
  storeHitFraction = Var<FsmFloat>();
  repeatInterval = 1;
  layerList.clear();
  invert = false;
  debugColour = kDebugYellow;
  debug = false;
}

// Looks up both ends once and keeps their transforms for the repeated casts. An end without a
// transform is given by its position parameter alone, as a world point.
void LineCast2d::OnEnter() {
  const auto from = TargetOf(*this, fromGameObject);
  if (from.exists()) start_ = from->transform();
  if (toGameObject && toGameObject->Value.exists()) end_ = toGameObject->Value->transform();
  DoLinecast();
  if (ValueOf(repeatInterval) == 0) Finish();
}

void LineCast2d::OnUpdate() { CountDown(repeat_, [this] { DoLinecast(); }); }

// Reloads the counter first, then works out both ends again, so the line follows its objects from
// cast to cast. Unlike the ray there is no length test, because the two points fix the length.
void LineCast2d::DoLinecast() {
  repeat_ = ValueOf(repeatInterval);
  const engine::Vector2 start = PositionWith(fromPosition, start_);
  const engine::Vector2 end = PositionWith(toPosition, end_);
  const engine::RaycastHit2D hit =
      engine::Physics2D::Linecast(start, end, MaskOf(layerList, invert), MinDepth(minDepth), MaxDepth(maxDepth));
  StoreHit(*this, hit, storeDidHit, storeHitObject, storeHitPoint, storeHitNormal, nullptr, storeHitFraction, hitEvent);
  DrawDebug(ValueOf(debug), start, end, debugColour);
}

// ---- iterators ----------------------------------------------------------------------------

void GetNextRayCast2d::Reset() {
  fromGameObject = std::make_shared<FsmOwnerRef>();
  fromPosition = NoneVar<FsmVector2>();
  direction = NoneVar<FsmVector2>();
  space = engine::Space::Self;
  // A distance that is already there survives the reset; 100 is filled in only when there is none.
  if (!distance) distance = 100.0f;
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  layerList.clear();
  invert = false;
  countOutput = Var<FsmInt>();
  nextCollider = Var<FsmGameObject>();
  nextHitPoint = Var<FsmVector2>();
  nextHitNormal = Var<FsmVector2>();
  nextHitDistance = Var<FsmFloat>();
  nextHitFraction = Var<FsmFloat>();
  loopEvent.reset();
  finishedEvent.reset();
}

// Queries only when no walk is held, then delivers one hit and finishes, so the state has to be
// entered again for each further hit. Changes to the origin, direction or layers in the middle of
// a pass wait for the next query.
void GetNextRayCast2d::OnEnter() {
  if (!walk_.held) {
    std::vector<engine::RaycastHit2D> found;
    const float d = ValueOf(distance);
    // A distance of practically 0 skips the query, but the empty list is still collected. The
    // count output becomes 0 and this same entry sends the finished event, so a loop in the graph
    // ends instead of hanging.
    if (std::fabs(d) >= engine::Mathf::Epsilon) {
      const auto go = TargetOf(*this, fromGameObject);
      const RaySetup r = SetUpRay(fromPosition, go.exists() ? go->transform() : engine::Ref<engine::Transform>(),
                                  direction, space, d);
      found = engine::Physics2D::RaycastAll(r.origin, r.direction, r.length, MaskOf(layerList, invert),
                                            MinDepth(minDepth), MaxDepth(maxDepth));
    }
    Collect(walk_, countOutput, std::move(found));
  }
  DeliverHit(*this, walk_, nextCollider, nextHitPoint, nextHitNormal, &nextHitDistance, nextHitFraction, loopEvent,
             finishedEvent);
  Finish();
}

void GetNextLineCast2d::Reset() {
  fromGameObject = std::make_shared<FsmOwnerRef>();
  fromPosition = NoneVar<FsmVector2>();
  toGameObject = Var<FsmGameObject>();
  toPosition = NoneVar<FsmVector2>();
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  layerList.clear();
  invert = false;
  countOutput = Var<FsmInt>();
  nextCollider = Var<FsmGameObject>();
  nextHitPoint = Var<FsmVector2>();
  nextHitNormal = Var<FsmVector2>();
  nextHitFraction = Var<FsmFloat>();
  loopEvent.reset();
  finishedEvent.reset();
}

// Follows the same steps as GetNextRayCast2d with a line between two points. Both ends are worked
// out only when a query is made, so objects that move during a pass don't alter the hits still to
// come.
void GetNextLineCast2d::OnEnter() {
  if (!walk_.held) {
    const engine::Vector2 start = PositionWith(fromPosition, TargetOf(*this, fromGameObject));
    const engine::Vector2 end =
        PositionWith(toPosition, toGameObject ? toGameObject->Value : engine::Ref<engine::GameObject>());
    Collect(walk_, countOutput,
            engine::Physics2D::LinecastAll(start, end, MaskOf(layerList, invert), MinDepth(minDepth), MaxDepth(maxDepth)));
  }
  // The null pointer stands for the distance output, which this action doesn't have; the fraction
  // along the line is still written.
  DeliverHit(*this, walk_, nextCollider, nextHitPoint, nextHitNormal, nullptr, nextHitFraction, loopEvent,
             finishedEvent);
  Finish();
}

void GetNextOverlapArea2d::Reset() {
  firstCornerObject = std::make_shared<FsmOwnerRef>();
  firstCornerPosition = NoneVar<FsmVector2>();
  secondCornerObject = Var<FsmGameObject>();
  secondCornerPosition = NoneVar<FsmVector2>();
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  layerList.clear();
  invert = false;
  countOutput = Var<FsmInt>();
  nextCollider = Var<FsmGameObject>();
  loopEvent.reset();
  finishedEvent.reset();
}

// The two points are opposite corners of a rectangle along the axes: (1, 1) and (4, 3) cover an
// area 3 wide and 2 high. Each corner is a position plus its own object's position, so two objects
// can span the area.
void GetNextOverlapArea2d::OnEnter() {
  if (!walk_.held) {
    const engine::Vector2 a = PositionWith(firstCornerPosition, TargetOf(*this, firstCornerObject));
    const engine::Vector2 b =
        PositionWith(secondCornerPosition, secondCornerObject ? secondCornerObject->Value : engine::Ref<engine::GameObject>());
    Collect(walk_, countOutput,
            engine::Physics2D::OverlapAreaAll(a, b, MaskOf(layerList, invert), MinDepth(minDepth), MaxDepth(maxDepth)));
  }
  // Passing false keeps the colliders after the finished event, so a second pass walks the same
  // list even if objects have since entered or left the area.
  DeliverCollider(*this, walk_, nextCollider, loopEvent, finishedEvent, false);
  Finish();
}

void GetNextOverlapCircle2d::Reset() {
  centreObject = std::make_shared<FsmOwnerRef>();
  centrePosition = NoneVar<FsmVector2>();
  radius = 10.0f;
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  layerList.clear();
  invert = false;
  countOutput = Var<FsmInt>();
  nextCollider = Var<FsmGameObject>();
  loopEvent.reset();
  finishedEvent.reset();
}

// The radius and the centre are read only at the query, so a change to either during a pass counts
// from the next one.
void GetNextOverlapCircle2d::OnEnter() {
  if (!walk_.held) {
    const engine::Vector2 c = PositionWith(centrePosition, TargetOf(*this, centreObject));
    Collect(walk_, countOutput,
            engine::Physics2D::OverlapCircleAll(c, ValueOf(radius), MaskOf(layerList, invert), MinDepth(minDepth),
                                                MaxDepth(maxDepth)));
  }
  // Passing true drops the colliders at the end of a pass, unlike the area and point actions. The
  // next entry after the finished event queries the circle again and writes a new count.
  DeliverCollider(*this, walk_, nextCollider, loopEvent, finishedEvent, true);
  Finish();
}

void GetNextOverlapPoint2d::Reset() {
  object = std::make_shared<FsmOwnerRef>();
  position = NoneVar<FsmVector2>();
  minDepth = NoneVar<FsmInt>();
  maxDepth = NoneVar<FsmInt>();
  layerList.clear();
  invert = false;
  countOutput = Var<FsmInt>();
  nextCollider = Var<FsmGameObject>();
  loopEvent.reset();
  finishedEvent.reset();
}

// Finds the colliders that cover one point, worked out from the object and the offset at query
// time. As with the area, the list is kept after a pass and delivered again.
void GetNextOverlapPoint2d::OnEnter() {
  if (!walk_.held) {
    const engine::Vector2 p = PositionWith(position, TargetOf(*this, object));
    Collect(walk_, countOutput,
            engine::Physics2D::OverlapPointAll(p, MaskOf(layerList, invert), MinDepth(minDepth), MaxDepth(maxDepth)));
  }
  DeliverCollider(*this, walk_, nextCollider, loopEvent, finishedEvent, false);
  Finish();
}

// ---- registration ---------------------------------------------------------------------------

void RegisterPhysics2dContactActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Physics2D);
  const auto required = ParamRequiredAttribute();
  // Marks outputs, for which the editor should offer a variable and not a typed-in value. Inputs
  // and events are registered without it.
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  reg.type<Collision2dEvent>(ns, "Collision2dEvent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("kind", &Collision2dEvent::kind)
      .field("tag", &Collision2dEvent::tag)
      .field("sendEvent", &Collision2dEvent::sendEvent)
      .field("storeCollider", &Collision2dEvent::storeCollider, store)
      .field("storeForce", &Collision2dEvent::storeForce, store);
  reg.type<Trigger2dEvent>(ns, "Trigger2dEvent")
      .base<FsmStateAction>()
      .attributes(category)
      .field("kind", &Trigger2dEvent::kind)
      .field("tag", &Trigger2dEvent::tag)
      .field("sendEvent", &Trigger2dEvent::sendEvent)
      .field("storeCollider", &Trigger2dEvent::storeCollider, store);
  reg.type<GetCollision2dInfo>(ns, "GetCollision2dInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetCollision2dInfo::gameObjectHit, store)
      .field("relativeVelocity", &GetCollision2dInfo::relativeVelocity, store)
      .field("relativeSpeed", &GetCollision2dInfo::relativeSpeed, store)
      .field("contactPoint", &GetCollision2dInfo::contactPoint, store)
      .field("contactNormal", &GetCollision2dInfo::contactNormal, store)
      .field("shapeCount", &GetCollision2dInfo::shapeCount, store)
      .field("physicsMaterialName", &GetCollision2dInfo::physicsMaterialName, store);
  reg.type<GetTrigger2dInfo>(ns, "GetTrigger2dInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetTrigger2dInfo::gameObjectHit, store)
      .field("shapeCount", &GetTrigger2dInfo::shapeCount, store)
      .field("physicsMaterialName", &GetTrigger2dInfo::physicsMaterialName, store);
  reg.type<GetJointBreak2dInfo>(ns, "GetJointBreak2dInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("brokenJoint", &GetJointBreak2dInfo::brokenJoint, store)
      .field("reactionForce", &GetJointBreak2dInfo::reactionForce, store)
      .field("reactionForceMagnitude", &GetJointBreak2dInfo::reactionForceMagnitude, store)
      .field("reactionTorque", &GetJointBreak2dInfo::reactionTorque, store);
  reg.type<GetRayCastHit2dInfo>(ns, "GetRayCastHit2dInfo")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObjectHit", &GetRayCastHit2dInfo::gameObjectHit, store)
      .field("point", &GetRayCastHit2dInfo::point, store)
      .field("normal", &GetRayCastHit2dInfo::normal, store)
      .field("fraction", &GetRayCastHit2dInfo::fraction, store)
      .field("everyFrame", &GetRayCastHit2dInfo::everyFrame);
  reg.type<Raycast2d>(ns, "Raycast2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("fromGameObject", &Raycast2d::fromGameObject)
      .field("fromPosition", &Raycast2d::fromPosition)
      .field("direction", &Raycast2d::direction)
      .field("space", &Raycast2d::space)
      .field("distance", &Raycast2d::distance)
      .field("minDepth", &Raycast2d::minDepth)
      .field("maxDepth", &Raycast2d::maxDepth)
      .field("hitEvent", &Raycast2d::hitEvent)
      .field("storeDidHit", &Raycast2d::storeDidHit, store)
      .field("storeHitObject", &Raycast2d::storeHitObject, store)
      .field("storeHitPoint", &Raycast2d::storeHitPoint, store)
      .field("storeHitNormal", &Raycast2d::storeHitNormal, store)
      .field("storeHitDistance", &Raycast2d::storeHitDistance, store)
      .field("storeHitFraction", &Raycast2d::storeHitFraction, store)
      .field("repeatInterval", &Raycast2d::repeatInterval)
      .field("layerList", &Raycast2d::layerList)
      .field("invert", &Raycast2d::invert)
      .field("debugColour", &Raycast2d::debugColour)
      .field("debug", &Raycast2d::debug);
  reg.type<LineCast2d>(ns, "LineCast2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("fromGameObject", &LineCast2d::fromGameObject)
      .field("fromPosition", &LineCast2d::fromPosition)
      .field("toGameObject", &LineCast2d::toGameObject)
      .field("toPosition", &LineCast2d::toPosition)
      .field("minDepth", &LineCast2d::minDepth)
      .field("maxDepth", &LineCast2d::maxDepth)
      .field("hitEvent", &LineCast2d::hitEvent)
      .field("storeDidHit", &LineCast2d::storeDidHit, store)
      .field("storeHitObject", &LineCast2d::storeHitObject, store)
      .field("storeHitPoint", &LineCast2d::storeHitPoint, store)
      .field("storeHitNormal", &LineCast2d::storeHitNormal, store)
      .field("storeHitFraction", &LineCast2d::storeHitFraction, store)
      .field("repeatInterval", &LineCast2d::repeatInterval)
      .field("layerList", &LineCast2d::layerList)
      .field("invert", &LineCast2d::invert)
      .field("debugColour", &LineCast2d::debugColour)
      .field("debug", &LineCast2d::debug);
  reg.type<GetNextRayCast2d>(ns, "GetNextRayCast2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("fromGameObject", &GetNextRayCast2d::fromGameObject)
      .field("fromPosition", &GetNextRayCast2d::fromPosition)
      .field("direction", &GetNextRayCast2d::direction)
      .field("space", &GetNextRayCast2d::space)
      .field("distance", &GetNextRayCast2d::distance)
      .field("minDepth", &GetNextRayCast2d::minDepth)
      .field("maxDepth", &GetNextRayCast2d::maxDepth)
      .field("layerList", &GetNextRayCast2d::layerList)
      .field("invert", &GetNextRayCast2d::invert)
      .field("countOutput", &GetNextRayCast2d::countOutput, store)
      .field("nextCollider", &GetNextRayCast2d::nextCollider, store)
      .field("nextHitPoint", &GetNextRayCast2d::nextHitPoint, store)
      .field("nextHitNormal", &GetNextRayCast2d::nextHitNormal, store)
      .field("nextHitDistance", &GetNextRayCast2d::nextHitDistance, store)
      .field("nextHitFraction", &GetNextRayCast2d::nextHitFraction, store)
      .field("loopEvent", &GetNextRayCast2d::loopEvent)
      .field("finishedEvent", &GetNextRayCast2d::finishedEvent);
  reg.type<GetNextLineCast2d>(ns, "GetNextLineCast2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("fromGameObject", &GetNextLineCast2d::fromGameObject)
      .field("fromPosition", &GetNextLineCast2d::fromPosition)
      .field("toGameObject", &GetNextLineCast2d::toGameObject)
      .field("toPosition", &GetNextLineCast2d::toPosition)
      .field("minDepth", &GetNextLineCast2d::minDepth)
      .field("maxDepth", &GetNextLineCast2d::maxDepth)
      .field("layerList", &GetNextLineCast2d::layerList)
      .field("invert", &GetNextLineCast2d::invert)
      .field("countOutput", &GetNextLineCast2d::countOutput, store)
      .field("nextCollider", &GetNextLineCast2d::nextCollider, store)
      .field("nextHitPoint", &GetNextLineCast2d::nextHitPoint, store)
      .field("nextHitNormal", &GetNextLineCast2d::nextHitNormal, store)
      .field("nextHitFraction", &GetNextLineCast2d::nextHitFraction, store)
      .field("loopEvent", &GetNextLineCast2d::loopEvent)
      .field("finishedEvent", &GetNextLineCast2d::finishedEvent);
  // In the three overlap actions the object that sets the first corner, the centre or the point is
  // marked as required; the second corner's object isn't, since its position alone can place it.
  reg.type<GetNextOverlapArea2d>(ns, "GetNextOverlapArea2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("firstCornerObject", &GetNextOverlapArea2d::firstCornerObject, required)
      .field("firstCornerPosition", &GetNextOverlapArea2d::firstCornerPosition)
      .field("secondCornerObject", &GetNextOverlapArea2d::secondCornerObject)
      .field("secondCornerPosition", &GetNextOverlapArea2d::secondCornerPosition)
      .field("minDepth", &GetNextOverlapArea2d::minDepth)
      .field("maxDepth", &GetNextOverlapArea2d::maxDepth)
      .field("layerList", &GetNextOverlapArea2d::layerList)
      .field("invert", &GetNextOverlapArea2d::invert)
      .field("countOutput", &GetNextOverlapArea2d::countOutput, store)
      .field("nextCollider", &GetNextOverlapArea2d::nextCollider, store)
      .field("loopEvent", &GetNextOverlapArea2d::loopEvent)
      .field("finishedEvent", &GetNextOverlapArea2d::finishedEvent);
  reg.type<GetNextOverlapCircle2d>(ns, "GetNextOverlapCircle2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("centreObject", &GetNextOverlapCircle2d::centreObject, required)
      .field("centrePosition", &GetNextOverlapCircle2d::centrePosition)
      .field("radius", &GetNextOverlapCircle2d::radius)
      .field("minDepth", &GetNextOverlapCircle2d::minDepth)
      .field("maxDepth", &GetNextOverlapCircle2d::maxDepth)
      .field("layerList", &GetNextOverlapCircle2d::layerList)
      .field("invert", &GetNextOverlapCircle2d::invert)
      .field("countOutput", &GetNextOverlapCircle2d::countOutput, store)
      .field("nextCollider", &GetNextOverlapCircle2d::nextCollider, store)
      .field("loopEvent", &GetNextOverlapCircle2d::loopEvent)
      .field("finishedEvent", &GetNextOverlapCircle2d::finishedEvent);
  reg.type<GetNextOverlapPoint2d>(ns, "GetNextOverlapPoint2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("object", &GetNextOverlapPoint2d::object, required)
      .field("position", &GetNextOverlapPoint2d::position)
      .field("minDepth", &GetNextOverlapPoint2d::minDepth)
      .field("maxDepth", &GetNextOverlapPoint2d::maxDepth)
      .field("layerList", &GetNextOverlapPoint2d::layerList)
      .field("invert", &GetNextOverlapPoint2d::invert)
      .field("countOutput", &GetNextOverlapPoint2d::countOutput, store)
      .field("nextCollider", &GetNextOverlapPoint2d::nextCollider, store)
      .field("loopEvent", &GetNextOverlapPoint2d::loopEvent)
      .field("finishedEvent", &GetNextOverlapPoint2d::finishedEvent);
}

}  // namespace ludomat::actions
