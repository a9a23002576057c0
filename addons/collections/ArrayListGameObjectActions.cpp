/*
 * Lets a state machine pick, look up, collect and switch the game objects held in an array list.
 * On entry an action resolves its proxy through SetUpFrom; the work then goes through List(),
 * unboxes items with GameObjectOf and writes its answers to output variables. The distance and
 * float actions run their whole scan again on each update and carry no best value over. The four
 * distance actions share one DoWork, steered by two constructor flags, and reach their differently
 * named outputs through virtual getters. Activation is the action that needs its OnEnter before
 * its OnExit, since the saved flags pass between them. The registration functions at the end
 * describe the types to the runtime.
 */
#include "addons/collections/ArrayListGameObjectActions.h"

#include <limits>
#include <string>

#include "addons/collections/CollectionActionHelpers.h"
#include "addons/collections/CollectionActionTexts.h"
#include "addons/collections/CollectionTexts.h"
#include "core/FsmVariableSet.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::collections {

namespace rt = engine::rt;
using actions::NoneVar;
using actions::SendIfSet;
using actions::TextOf;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// A null parameter reads as false, so callers need no check of their own.
bool BoolOf(const Var<FsmBool>& parameter) { return parameter && parameter->Value; }

}  // namespace

// ---- distances ----------------------------------------------------------------------------

void ArrayListDistanceAction::ResetDistance() {
  // The common half of the four Reset methods. The base constructor sets just the two flags, so
  // these pointers stay null until the Reset call in a derived constructor's body gets here.
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  distanceFrom = NoneVar<FsmGameObject>();
  orDistanceFromVector3 = NoneVar<FsmVector3>();
  everyFrame = true;
  fromGameObject = std::make_shared<FsmOwnerRef>();
  layerMask.clear();
  invertMask = false;
}

// The set-up is an argument, so it has run before EnterRepeating starts. DoWork is handed over as
// a callable, which leaves it to EnterRepeating to decide whether the first scan happens.
void ArrayListDistanceAction::OnEnter() {
  EnterRepeating(*this, SetUpFrom(gameObject, reference), everyFrame, [this] { DoWork(); });
}

// Scans from scratch. When no item qualifies this time, the output variables still hold what an
// earlier scan wrote.
void ArrayListDistanceAction::OnUpdate() { DoWork(); }

// One pass over the list that serves closest and farthest, with or without line of sight. The best
// distance is local, so items that moved since the last scan are judged by their present
// positions.
void ArrayListDistanceAction::DoWork() {
  if (!IsProxyValid()) return;
  // The vector plays two parts: the measuring point itself, or an offset once distanceFrom is
  // added. With distanceFrom at (1, 0, 0) and the vector (0, 2, 0), the origin is (1, 2, 0).
  Vector3 origin = orDistanceFromVector3 ? orDistanceFromVector3->Value : Vector3();
  if (distanceFrom && distanceFrom->Value.exists()) origin = distanceFrom->Value->transformPtr()->position() + origin;

  // The mask and the start object are resolved once per scan, ahead of the loop, and just for the
  // in-sight forms; the others never use them.
  int mask = 0;
  Ref<GameObject> sweepStart;
  if (inSight_) {
    mask = ActionUtil::LayerArrayToLayerMask(std::span<const Var<FsmInt>>(layerMask), BoolOf(invertMask));
    sweepStart = TargetOf(fromGameObject);
  }
  const Var<FsmGameObject>& resultObject = ResultObject();
  const Var<FsmInt>& resultIndex = ResultIndex();
  // The worst possible start value for either direction, so the first item with an ordinary
  // distance is accepted without a special case for it.
  float best = farthest_ ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  const std::vector<rt::Box>& items = List().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Ref<GameObject> item = GameObjectOf(items[i]);
    if (!item.exists()) continue;
    const Vector3 position = item->transformPtr()->position();
    if (inSight_) {
      // Missing start: the null-reference error of the engine (at the first live item).
      const Vector3 start = sweepStart->transformPtr()->position();
      engine::RaycastHit hit;
      const bool blocked = engine::Physics::Linecast(start, position, hit, mask);
      // Recorded before the blocked test, so hits of rejected items are stored too. After the scan
      // the machine holds the cast of the last live item, which need not be the item that was
      // chosen.
      if (Fsm != nullptr) Fsm->SetRaycastHitInfo(hit);
      if (blocked) continue;
    }
    // Squared lengths sort in the same order as real ones and need no square root. An offset of
    // (3, 4, 0) gives 25, not 5; the value is used for comparing and is not stored in a variable.
    const float d = (position - origin).sqrMagnitude();
    // The equal sign lets a later tie replace an earlier one. For the closest form, squared
    // distances 9, 4, 4 move best from infinity to 9, then 4, then 4 again, so index 2 remains. A
    // NaN distance fails both comparisons and is passed over.
    if (farthest_ ? d >= best : d <= best) {
      // Outputs are written at each improvement, not once after the loop. If a later item raises
      // an error, they keep the best found up to that point.
      if (resultObject) resultObject->Value = item;
      if (resultIndex) resultIndex->Value = static_cast<std::int32_t>(i);
      best = d;
    }
  }
}

// Also called from the constructor. The settings of the base come first, then the two outputs,
// which are declared here and not in the base because their names differ between the closest and
// farthest forms.
void ArrayListGetClosestGameObject::Reset() {
  ResetDistance();
  closestGameObject = NoneVar<FsmGameObject>();
  closestIndex = NoneVar<FsmInt>();
}

void ArrayListGetClosestGameObjectInSight::Reset() {
  ResetDistance();
  closestGameObject = NoneVar<FsmGameObject>();
  closestIndex = NoneVar<FsmInt>();
}

void ArrayListGetFarthestGameObject::Reset() {
  ResetDistance();
  farthestGameObject = NoneVar<FsmGameObject>();
  farthestIndex = NoneVar<FsmInt>();
}

void ArrayListGetFarthestGameObjectInSight::Reset() {
  ResetDistance();
  farthestGameObject = NoneVar<FsmGameObject>();
  farthestIndex = NoneVar<FsmInt>();
}

// ---- largest machine float ----------------------------------------------------------------

void ArrayListGetMaxFsmFloatGameObject::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  // An empty string rather than a none variable: the machine name is optional, and empty text asks
  // for no particular one.
  fsmName = std::string();
  floatVariableName = std::string();
  everyFrame = true;
  storeMaxValue = NoneVar<FsmFloat>();
  maxGameObject = NoneVar<FsmGameObject>();
  maxIndex = NoneVar<FsmInt>();
}

void ArrayListGetMaxFsmFloatGameObject::OnEnter() {
  // Same entry path as the distance actions: set-up first, then the scan as a callable.
  EnterRepeating(*this, SetUpFrom(gameObject, reference), everyFrame, [this] { DoWork(); });
}

void ArrayListGetMaxFsmFloatGameObject::OnUpdate() { DoWork(); }

void ArrayListGetMaxFsmFloatGameObject::DoWork() {
  // storeMaxValue is required even if just the object or the index is wanted. Testing it here also
  // lets the loop write to it without a further check, while the other two outputs are tested
  // where they are written.
  if (!actions::Given(storeMaxValue)) return;
  if (!IsProxyValid()) return;
  const std::string machineName = TextOf(fsmName);
  const std::string variableName = TextOf(floatVariableName);
  // From negative infinity, so that values at or below zero count too.
  float best = -std::numeric_limits<float>::infinity();
  const std::vector<rt::Box>& items = List().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Ref<GameObject> item = GameObjectOf(items[i]);
    if (!item.exists()) continue;
    // host_ is a member and is overwritten for each live item. After the scan it refers to the
    // machine looked up last, or to none if that item had no machine, and not to the machine of
    // the winner.
    host_ = ActionUtil::FindFsmOnGameObject(item, machineName);
    // An object without a machine has no value: it is passed over.
    if (!host_.exists()) continue;
    const float v = host_->FsmVariables()->GetFsmFloat(variableName)->Value;
    // Strictly greater, so the first of equal values stays, unlike the distance actions, where the
    // last one wins. Values 2, 5, 5 give index 1. NaN and negative infinity never pass the test.
    if (v > best) {
      storeMaxValue->Value = v;
      if (maxGameObject) maxGameObject->Value = item;
      if (maxIndex) maxIndex->Value = static_cast<std::int32_t>(i);
      best = v;
    }
  }
}

// ---- contains, by tag, activate -----------------------------------------------------------

void ArrayListContainsGameObject::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  gameObjectName = NoneVar<FsmString>();
  // Empty text switches the tag test off, which leaves the name as the sole criterion.
  withTag = std::string();
  result = NoneVar<FsmGameObject>();
  resultIndex = NoneVar<FsmInt>();
  isContained = NoneVar<FsmBool>();
  isContainedEvent.reset();
  isNotContainedEvent.reset();
}

// Returns the index of the first match, or -1. An invalid proxy gives the same -1, so the caller
// cannot tell it from a list without a match.
std::int32_t ArrayListContainsGameObject::Find() {
  if (!IsProxyValid()) return -1;
  // The name stays optional to keep two cases apart: with no value the name test fails for every
  // item, while an empty string is compared like other text.
  const std::optional<std::string> name = gameObjectName ? gameObjectName->Value : std::nullopt;
  const std::string tag = TextOf(withTag);
  const bool byTag = !tag.empty() && actions::Given(withTag);
  // An absent or empty name counts as not asked for, but just when a tag is in use.
  const bool tagOnly = byTag && (!name || name->empty());
  const std::vector<rt::Box>& items = List().Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Ref<GameObject> item = GameObjectOf(items[i]);
    if (!item.exists()) continue;
    const bool nameMatches = name && item->name() == *name;
    // With name Door and tag Exit, an object Door tagged Wall fails because both must agree. With
    // the name left empty, any object tagged Exit passes; with withTag empty, Door passes whatever
    // its tag is.
    const bool matches = byTag ? item->tag() == tag && (tagOnly || nameMatches) : nameMatches;
    if (matches) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void ArrayListContainsGameObject::OnEnter() {
  if (!SetUpFrom(gameObject, reference)) Finish();
  const std::int32_t index = Find();
  // A list without a valid proxy ends up here too and is reported as not containing the object.
  // result and resultIndex are left as they were.
  if (index < 0) {
    if (isContained) isContained->Value = false;
    SendIfSet(*this, isNotContainedEvent);
  } else {
    // The outputs are filled before the event is sent, so whatever reacts to the event reads the
    // new values.
    if (isContained) isContained->Value = true;
    if (result) result->Value = GameObjectOf(List().Get(index));
    if (resultIndex) resultIndex->Value = index;
    SendIfSet(*this, isContainedEvent);
  }
  Finish();
}

void ArrayListFindGameObjectsByTag::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  tag = NoneVar<FsmString>();
}

void ArrayListFindGameObjectsByTag::OnEnter() {
  // The set-up must succeed and the proxy be valid before the list is touched; otherwise the old
  // items stay and the action just finishes.
  if (SetUpFrom(gameObject, reference) && IsProxyValid()) {
    rt::ArrayList& list = List();
    // The list is emptied before the search. A tag that no object carries therefore leaves an
    // empty list, not the former items.
    list.Clear();
    const std::vector<Ref<GameObject>> found = GameObject::FindGameObjectsWithTag(TextOf(tag));
    std::vector<rt::Box> boxes;
    boxes.reserve(found.size());
    for (const Ref<GameObject>& go : found) boxes.push_back(rt::Box::From(go));
    // The list is empty by now, so inserting at 0 keeps the order of the search result and adds
    // the whole batch in one call.
    list.InsertRange(0, boxes);
  }
  Finish();
}

void ArrayListActivateGameObjects::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  activate = NoneVar<FsmBool>();
  resetOnExit = false;
}

void ArrayListActivateGameObjects::OnEnter() {
  if (!SetUpFrom(gameObject, reference)) Finish();
  if (IsProxyValid()) {
    const std::vector<rt::Box> items = List().Items();  // SetActive may run scripts that edit the list
    // One slot per list item, though flags are stored for live items alone and packed to the front
    // by k. For an active object, a none item and an inactive object the result is true, false,
    // false: the first two slots are in use and the third is spare.
    savedStates_.assign(items.size(), false);
    // Tells OnExit that flags were stored. Without it, leaving a state whose entry found no valid
    // proxy would try to restore from an empty vector.
    saved_ = true;
    std::size_t k = 0;
    for (const rt::Box& box : items) {
      const Ref<GameObject> item = GameObjectOf(box);
      if (!item.exists()) continue;
      // The flag must be read before SetActive overwrites it. k moves on just for live items,
      // which is the count OnExit repeats.
      savedStates_[k++] = item->activeSelf();
      item->SetActive(BoolOf(activate));
    }
  }
  Finish();
}

void ArrayListActivateGameObjects::OnExit() {
  // resetOnExit is read at the exit, so a change of its variable while the state was active takes
  // effect.
  if (!BoolOf(resetOnExit) || !saved_ || !IsProxyValid()) return;
  // A copy for the same reason as in OnEnter: SetActive may run scripts that change the list
  // during the loop.
  const std::vector<rt::Box> items = List().Items();
  // Flags are matched by position among the live items, not by object. The pairing holds as long
  // as the list has the same live items in the same order as at the entry.
  std::size_t k = 0;
  for (const rt::Box& box : items) {
    const Ref<GameObject> item = GameObjectOf(box);
    if (!item.exists()) continue;
    // More live items than at the entry: the runtime's index error, as for any array.
    if (k >= savedStates_.size()) throw rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
    item->SetActive(savedStates_[k++]);
  }
}

// ---- registration -------------------------------------------------------------------------

namespace {

// Registers one distance action. The outputs belong to the derived classes under different names,
// so they arrive as member pointers with their keys; the other fields are reached through the
// shared base.
template <class A>
void RegisterDistance(rt::TypeRegistry& reg, std::string_view name, std::string_view description, bool inSight,
                      Var<FsmGameObject> A::*resultObject, std::string_view objectKey, Var<FsmInt> A::*resultIndex,
                      std::string_view indexKey) {
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  auto type = reg.type<A>(texts::kActionsNamespace, name);
  type.template base<ArrayListActions>()
      .attributes(ActionCategoryAttribute(std::string(texts::kArrayListCategory)), tip(description))
      .field("gameObject", &A::gameObject, tip(texts::kArrayListGameObjectTip))
      .field("reference", &A::reference, tip(texts::kArrayListReferenceTip))
      .field("distanceFrom", &A::distanceFrom,
             tip("Compare the distance of the items in the list to the position of this gameObject"))
      .field("orDistanceFromVector3", &A::orDistanceFromVector3,
             tip("If DistanceFrom declared, use OrDistanceFromVector3 as an offset"))
      .field("everyFrame", &A::everyFrame);
  // The line-of-sight settings are shown with tooltips and a section of their own here; the other
  // forms register the same three fields as non-public below.
  if (inSight) {
    type.field("fromGameObject", &A::fromGameObject, tip("The line start of the sweep."),
               ParamSectionAttribute("Raycast Settings"))
        .field("layerMask", &A::layerMask, tip("Pick only from these layers."))
        .field("invertMask", &A::invertMask,
               tip("Invert the mask, so you pick from all layers except those defined above."));
  }
  // The forms without line of sight carry its settings unused.
  if (!inSight) {
    type.field("fromGameObject", &A::fromGameObject).nonPublic();
    type.field("layerMask", &A::layerMask).nonPublic();
    type.field("invertMask", &A::invertMask).nonPublic();
  }
  // Taking these member pointers in a free function requires the flags to be accessible, so they
  // have to stay public in the class. The registered names drop the trailing underscore.
  type.field("farthest", &A::farthest_).nonPublic();
  type.field("inSight", &A::inSight_).nonPublic();
  type.field(objectKey, resultObject, ParamSectionAttribute(std::string(texts::kResultSection)))
      .field(indexKey, resultIndex);
}

}  // namespace

// The distance actions go through the helper, while the remaining types are described directly,
// since their fields have little in common beyond the owner and the reference.
void RegisterArrayListGameObjectActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kArrayListCategory));
  const auto tip = [](std::string_view text) { return ParamTooltipAttribute(std::string(text)); };
  const auto result = ParamSectionAttribute(std::string(texts::kResultSection));
  const auto objectTip = tip(texts::kArrayListGameObjectTip);
  const auto referenceTip = tip(texts::kArrayListReferenceTip);

  // The bool decides just how the sight fields are registered. What the action does comes from the
  // flags in its constructor, so the two must agree: false here, and false for inSight there.
  RegisterDistance<ArrayListGetClosestGameObject>(
      reg, "ArrayListGetClosestGameObject",
      "Return the closest GameObject within an arrayList from a transform or position.", false,
      &ArrayListGetClosestGameObject::closestGameObject, "closestGameObject",
      &ArrayListGetClosestGameObject::closestIndex, "closestIndex");
  // True here matches the second constructor argument of this class, so its raycast settings are
  // listed openly.
  RegisterDistance<ArrayListGetClosestGameObjectInSight>(
      reg, "ArrayListGetClosestGameObjectInSight",
      "Return the closest GameObject within an arrayList from a transform or position which does not have a "
      "collider between itself and another GameObject",
      true, &ArrayListGetClosestGameObjectInSight::closestGameObject, "closestGameObject",
      &ArrayListGetClosestGameObjectInSight::closestIndex, "closestIndex");
  RegisterDistance<ArrayListGetFarthestGameObject>(
      reg, "ArrayListGetFarthestGameObject",
      "Return the farthest GameObject within an arrayList from a transform or position.", false,
      &ArrayListGetFarthestGameObject::farthestGameObject, "farthestGameObject",
      &ArrayListGetFarthestGameObject::farthestIndex, "farthestIndex");
  RegisterDistance<ArrayListGetFarthestGameObjectInSight>(
      reg, "ArrayListGetFarthestGameObjectInSight",
      "Return the farthest GameObject within an arrayList from a transform or position which does not have a "
      "collider between itself and another GameObject",
      true, &ArrayListGetFarthestGameObjectInSight::farthestGameObject, "farthestGameObject",
      &ArrayListGetFarthestGameObjectInSight::farthestIndex, "farthestIndex");

  // The result section is attached to storeMaxValue, the first of the three outputs. host_ is
  // working state and is therefore registered as non-public.
  reg.type<ArrayListGetMaxFsmFloatGameObject>(ns, "ArrayListGetMaxFsmFloatGameObject")
      .base<ArrayListActions>()
      .attributes(category, tip("Returns the Gameobject within an arrayList which have the max float value in its FSM"))
      .field("gameObject", &ArrayListGetMaxFsmFloatGameObject::gameObject, objectTip)
      .field("reference", &ArrayListGetMaxFsmFloatGameObject::reference, referenceTip)
      .field("fsmName", &ArrayListGetMaxFsmFloatGameObject::fsmName, tip("Optional name of FSM on Game Object"))
      .field("floatVariableName", &ArrayListGetMaxFsmFloatGameObject::floatVariableName,
             tip("The float variable looked up in each item's machine"))
      .field("everyFrame", &ArrayListGetMaxFsmFloatGameObject::everyFrame)
      .field("storeMaxValue", &ArrayListGetMaxFsmFloatGameObject::storeMaxValue, result)
      .field("maxGameObject", &ArrayListGetMaxFsmFloatGameObject::maxGameObject)
      .field("maxIndex", &ArrayListGetMaxFsmFloatGameObject::maxIndex)
      .field("host", &ArrayListGetMaxFsmFloatGameObject::host_).nonPublic();
  // gameObject and reference are declared anew in each action class, so every type has to register
  // its own pair.
  reg.type<ArrayListContainsGameObject>(ns, "ArrayListContainsGameObject")
      .base<ArrayListActions>()
      .attributes(category, tip("Check if a GameObject ( by name and/or tag) is within an arrayList."))
      .field("gameObject", &ArrayListContainsGameObject::gameObject, objectTip)
      .field("reference", &ArrayListContainsGameObject::reference, referenceTip)
      .field("gameObjectName", &ArrayListContainsGameObject::gameObjectName,
             tip("The name of the GameObject to find in the arrayList. You can leave this empty if you specify a "
                 "Tag."))
      .field("withTag", &ArrayListContainsGameObject::withTag,
             tip("Find a GameObject in this arrayList with this tag. If GameObject Name is specified then both name "
                 "and Tag must match."))
      .field("result", &ArrayListContainsGameObject::result, tip("Store the result in a GameObject variable."))
      .field("resultIndex", &ArrayListContainsGameObject::resultIndex)
      .field("isContained", &ArrayListContainsGameObject::isContained,
             tip("Store in a bool wether it contains or not that GameObject"))
      .field("isContainedEvent", &ArrayListContainsGameObject::isContainedEvent,
             tip("Event sent if this arraList contains that GameObject"))
      .field("isNotContainedEvent", &ArrayListContainsGameObject::isNotContainedEvent,
             tip("Event sent if this arraList does not contains that GameObject"));
  reg.type<ArrayListFindGameObjectsByTag>(ns, "ArrayListFindGameObjectsByTag")
      .base<ArrayListActions>()
      .attributes(category, tip("Store all active GameObjects with a specific tag. Tags must be declared in the tag "
                                "manager before using them"))
      .field("gameObject", &ArrayListFindGameObjectsByTag::gameObject, objectTip)
      .field("reference", &ArrayListFindGameObjectsByTag::reference, referenceTip)
      .field("tag", &ArrayListFindGameObjectsByTag::tag, tip("the tag"));
  // The saved flags and their marker are registered as well, but as non-public, because they are
  // working state and not settings.
  reg.type<ArrayListActivateGameObjects>(ns, "ArrayListActivateGameObjects")
      .base<ArrayListActions>()
      .attributes(category, tip("Active/Deactivate all GameObjects within an arrayList."))
      .field("gameObject", &ArrayListActivateGameObjects::gameObject, objectTip)
      .field("reference", &ArrayListActivateGameObjects::reference, referenceTip)
      .field("activate", &ArrayListActivateGameObjects::activate,
             tip("Check to activate, uncheck to deactivate Game Objects."))
      .field("resetOnExit", &ArrayListActivateGameObjects::resetOnExit,
             tip("Resets the affected game objects when exiting this state to their original activate state. Useful "
                 "if you want an object to be controlled only while this state is active."))
      .field("savedStates", &ArrayListActivateGameObjects::savedStates_).nonPublic()
      .field("saved", &ArrayListActivateGameObjects::saved_).nonPublic();
}

}  // namespace ludomat::collections
