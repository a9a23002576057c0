/*
 * Drives a game object toward a goal frame by frame by handing one argument table to a Kinetra
 * follow operation again and again. The base class owns the table, the resolved target and the
 * step; a subclass supplies the goal's key, the operation, the goal value and the entries that
 * stay fixed. OnEnter must run before OnUpdate, since it builds the table that OnUpdate only
 * changes. The end of the file registers the four actions and their parameters.
 */
#include "tween/actions/TweenFollowActions.h"

#include <string>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "tween/KinetraFollow.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionFields.h"

namespace ludomat::tween {

using engine::Transform;
using engine::Vector3;
using engine::rt::Box;

// ---- the shared step --------------------------------------------------------------------------

void TweenFollowAction::OnEnter() {
  // A fresh table for each entry, so nothing added in an earlier run of the state stays in it.
  table_ = std::make_shared<KinetraArgs>();
  target_ = ResolveTarget(*this, gameObject);
  if (!target_) {
    Finish();
    return;
  }
  // The goal goes in through Add here and is replaced through Set on later frames, both under the
  // same key. AddEntries runs only now, so a change to time, axis or the look parameters while the
  // state runs has no effect until the state is entered again.
  table_->Add(std::string(goalKey_), Goal(true));
  AddEntries(*table_);
  step_(target_, table_);
}

void TweenFollowAction::OnUpdate() {
  // A target destroyed while the state runs: no step (there is nothing to move).
  if (!table_ || !target_.exists()) return;
  // Goal reads the parameters and the followed object again, so both a moved object and a changed
  // vector show up in this frame's step.
  table_->Set(goalKey_, Goal(false));
  step_(target_, table_);
}

namespace {
// A time that isn't given counts as 1 second, the same value the Reset methods set.
void AddTime(KinetraArgs& table, const Var<FsmFloat>& time) {
  table.Add(std::string(texts::kTime), Box(ValueOr(time, 1.0f)));
}
}  // namespace

// ---- move -------------------------------------------------------------------------------------

void TweenMoveUpdate::Reset() {
  // With both goal parameters none, GoalOf falls back to the zero vector, so an action left as
  // Reset leaves it heads for the origin.
  transformPosition = NoneParameter<FsmGameObject>();
  vectorPosition = NoneParameter<FsmVector3>();
  time = 1.0f;
  space = engine::Space::World;
  orientToPath = true;
  lookAtObject = NoneParameter<FsmGameObject>();
  lookAtVector = NoneParameter<FsmVector3>();
  lookTime = 0.0f;
  axis = TweenAxis::None;
}

// The key and the operation are fixed here for the object's life. Reset can't touch them, as they
// are private to the base.
TweenMoveUpdate::TweenMoveUpdate() : TweenFollowAction(texts::kPosition, &KinetraMoveUpdate) { Reset(); }

// GoalOf calls the lambda only when both an object and a vector are given. In world space an
// object at (4, 0, 0) with the vector (0, 2, 0) gives (4, 2, 0). An object without a vector goes
// into the table as its transform, and the space isn't looked at here.
Box TweenMoveUpdate::Goal(bool entering) const {
  const bool self = space == engine::Space::Self;
  return GoalOf(transformPosition, vectorPosition, [&](const Transform& other) {
    // On entry in self space: the object's point in the moved object's parent's space;
    // afterwards its own local position.
    if (!self) return other.position();
    if (!entering) return other.localPosition();
    // The base keeps its resolved target private, so it is resolved again here. OnEnter has
    // already found one by then; the world position is the fallback if this second lookup fails.
    const auto target = ResolveTarget(*this, gameObject);
    return target ? PointInMoveSpace(*target, space, other.position()) : other.position();
  });
}

void TweenMoveUpdate::AddEntries(KinetraArgs& table) const {
  AddTime(table, time);
  table.Add(std::string(texts::kIsLocal), Box(space == engine::Space::Self));
  table.Add(std::string(texts::kAxis), Box(AxisText(axis)));
  // Left out of the table only when the parameter is none; Reset sets it to true, so by default
  // the entry is there.
  if (IsGiven(orientToPath)) table.Add(std::string(texts::kOrientToPath), Box(orientToPath->Value));
  // A look object that is missing counts as not given.
  if (const auto object = ExistingObject(lookAtObject)) table.Add(std::string(texts::kLookTarget), Box::From(object->transform()));
  else if (IsGiven(lookAtVector)) table.Add(std::string(texts::kLookTarget), Box::From(lookAtVector->Value));
  else return;
  // Reached only when a look target was added; without one the look time is left out too. If both
  // look parameters are given the object is used and the vector is ignored, not added as an
  // offset.
  table.Add(std::string(texts::kLookTime), Box(ValueOr(lookTime, 0.0f)));
}

// ---- rotate -----------------------------------------------------------------------------------

void TweenRotateUpdate::Reset() {
  transformRotation = NoneParameter<FsmGameObject>();
  vectorRotation = NoneParameter<FsmVector3>();
  time = 1.0f;
  space = engine::Space::World;
}

TweenRotateUpdate::TweenRotateUpdate() : TweenFollowAction(texts::kRotation, &KinetraRotateUpdate) { Reset(); }

// Angles are added component by component with no wrapping: an object at (0, 350, 0) with the
// vector (0, 20, 0) gives (0, 370, 0).
Box TweenRotateUpdate::Goal(bool /*entering*/) const {
  const bool self = space == engine::Space::Self;
  return GoalOf(transformRotation, vectorRotation,
                [&](const Transform& other) { return self ? other.localEulerAngles() : other.eulerAngles(); });
}

void TweenRotateUpdate::AddEntries(KinetraArgs& table) const {
  AddTime(table, time);
  table.Add(std::string(texts::kIsLocal), Box(space == engine::Space::Self));
}

// ---- scale ------------------------------------------------------------------------------------

void TweenScaleUpdate::Reset() {
  transformScale = NoneParameter<FsmGameObject>();
  vectorScale = NoneParameter<FsmVector3>();
  time = 1.0f;
}

TweenScaleUpdate::TweenScaleUpdate() : TweenFollowAction(texts::kScale, &KinetraScaleUpdate) { Reset(); }

// The vector is added to the object's local scale, not multiplied: (2, 2, 2) with (1, 0, 0) gives
// (3, 2, 2). With neither parameter given the goal is a scale of zero.
Box TweenScaleUpdate::Goal(bool /*entering*/) const {
  return GoalOf(transformScale, vectorScale, [](const Transform& other) { return other.localScale(); });
}

void TweenScaleUpdate::AddEntries(KinetraArgs& table) const { AddTime(table, time); }

// ---- look -------------------------------------------------------------------------------------

void TweenLookUpdate::Reset() {
  transformTarget = NoneParameter<FsmGameObject>();
  vectorTarget = NoneParameter<FsmVector3>();
  time = 1.0f;
  axis = TweenAxis::None;
}

TweenLookUpdate::TweenLookUpdate() : TweenFollowAction(texts::kLookTarget, &KinetraLookUpdate) { Reset(); }

// A vector given with an object shifts the point looked at: an object at (0, 0, 5) with (0, 2, 0)
// gives (0, 2, 5).
Box TweenLookUpdate::Goal(bool /*entering*/) const {
  return GoalOf(transformTarget, vectorTarget, [](const Transform& other) { return other.position(); });
}

void TweenLookUpdate::AddEntries(KinetraArgs& table) const {
  AddTime(table, time);
  table.Add(std::string(texts::kAxis), Box(AxisText(axis)));
}

// ---- registration -----------------------------------------------------------------------------

namespace {

// Starts with a space because it is joined straight onto "Similar to MoveTo" and its like.
constexpr std::string_view kCheaper =
    " but incredibly less expensive for usage inside the Update function or similar looping situations involving a "
    "'live' set of changing values. Does not utilize an EaseType.";

template <class T>
auto Begin(engine::rt::TypeRegistry& reg, std::string_view name, std::string classTip) {
  // The registered base is FsmStateAction, not TweenFollowAction, so the inherited gameObject has
  // to be added for each class. The joined description lives in classTip until Tip has copied it.
  auto builder = BeginTweenAction<T, FsmStateAction>(reg, name, classTip);
  builder.field("gameObject", &T::gameObject);
  return builder;
}

}  // namespace

void RegisterTweenFollowActions(engine::rt::TypeRegistry& reg) {
  auto move = Begin<TweenMoveUpdate>(reg, "TweenMoveUpdate", "Similar to MoveTo" + std::string(kCheaper));
  // The member names given as text here are separate from the C++ names, so renaming a member
  // doesn't rename its registered field.
  move.field("transformPosition", &TweenMoveUpdate::transformPosition, Tip("Move From a transform rotation."))
      .field("vectorPosition", &TweenMoveUpdate::vectorPosition,
             Tip("The position the GameObject will animate from.  If transformPosition is set, this is used as an "
                 "offset."))
      .field("time", &TweenMoveUpdate::time, Tip(texts::kTipTime))
      .field("space", &TweenMoveUpdate::space, Tip(texts::kTipSpace))
      .field("orientToPath", &TweenMoveUpdate::orientToPath, ParamSectionAttribute("LookAt"), Tip(texts::kTipOrientToPath))
      .field("lookAtObject", &TweenMoveUpdate::lookAtObject, Tip(texts::kTipLookAtObject))
      .field("lookAtVector", &TweenMoveUpdate::lookAtVector, Tip(texts::kTipLookAtVector))
      .field("lookTime", &TweenMoveUpdate::lookTime, Tip(texts::kTipLookTimeAt))
      .field("axis", &TweenMoveUpdate::axis, Tip(texts::kTipAxis));

  auto rotate = Begin<TweenRotateUpdate>(reg, "TweenRotateUpdate", "Similar to RotateTo" + std::string(kCheaper));
  rotate.field("transformRotation", &TweenRotateUpdate::transformRotation, Tip("Rotate to a transform rotation."))
      .field("vectorRotation", &TweenRotateUpdate::vectorRotation, Tip("A rotation the GameObject will animate from."))
      .field("time", &TweenRotateUpdate::time,
             Tip("The time in seconds the animation will take to complete. If transformRotation is set, this is used "
                 "as an offset."))
      .field("space", &TweenRotateUpdate::space, Tip(texts::kTipSpace));

  auto scale = Begin<TweenScaleUpdate>(reg, "TweenScaleUpdate", "CSimilar to ScaleTo" + std::string(kCheaper));
  scale.field("transformScale", &TweenScaleUpdate::transformScale, Tip("Scale To a transform scale."))
      .field("vectorScale", &TweenScaleUpdate::vectorScale, Tip("A scale vector the GameObject will animate To."))
      .field("time", &TweenScaleUpdate::time,
             Tip("The time in seconds the animation will take to complete. If transformScale is set, this is used as "
                 "an offset."));

  // The only one of the four whose description doesn't end with the shared text about cost.
  auto look = Begin<TweenLookUpdate>(reg, "TweenLookUpdate",
                                     "Rotates a GameObject to look at a supplied Transform or Vector3 over time.");
  look.field("transformTarget", &TweenLookUpdate::transformTarget, Tip("Look at a transform position."))
      .field("vectorTarget", &TweenLookUpdate::vectorTarget,
             Tip("A target position the GameObject will look at. If Transform Target is defined this is used as a "
                 "look offset."))
      .field("time", &TweenLookUpdate::time, Tip(texts::kTipTime))
      .field("axis", &TweenLookUpdate::axis, Tip(texts::kTipAxisText));
}

}  // namespace ludomat::tween
