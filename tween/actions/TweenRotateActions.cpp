/*
 * Launches the rotate and look tweens and registers their six actions. Each DoTween follows one
 * path: find the target, work out a goal or an amount from the parameters, put it into an argument
 * table with the space or axis, and call the Kinetra function for the template argument. Goals are
 * computed when the tween is launched and stored as plain vectors, so later changes to the object
 * they came from don't reach the table. The registration helpers share Begin, which puts the
 * target and id fields ahead of an action's own.
 */
#include "tween/actions/TweenRotateActions.h"

#include <string>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/HostingTexts.h"
#include "tween/Kinetra.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionFields.h"

namespace ludomat::tween {

using engine::Vector3;
using engine::rt::Box;

// ---- rotate to, rotate from -------------------------------------------------------------------

template <bool From>
void TweenRotateGoal<From>::Reset() {
  // Base parameters go first, then this class's own. The constructor calls this as well, so these
  // are also the values of a new action.
  TweenEasedAction::Reset();
  transformRotation = NoneParameter<FsmGameObject>();
  vectorRotation = NoneParameter<FsmVector3>();
  space = engine::Space::World;
}

template <bool From>
std::string_view TweenRotateGoal<From>::FamilyKind() const {
  return texts::kTypeRotate;
}

template <bool From>
void TweenRotateGoal<From>::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  Vector3 angles = VectorOrZero(vectorRotation);
  // The object is optional: when none exists the vector alone is the goal. When one does, the
  // vector becomes an offset to its angles.
  if (const auto object = ExistingObject(transformRotation)) {
    const engine::Transform& t = *object->transform();
    // The sum is taken per component and isn't wrapped: an object at (0, 350, 0) with a vector of
    // (0, 20, 0) puts (0, 370, 0) into the table.
    angles = (space == engine::Space::Self ? t.localEulerAngles() : t.eulerAngles()) + angles;
  }
  const ArgsPtr table = NewTable(texts::kTypeRotate, texts::kRotation, Box::From(angles));
  // Tested on the same space as the angles above. The two must agree, or angles read relative to
  // the object's parent would be used as world angles, or the reverse.
  table->Add(std::string(texts::kIsLocal), Box(space == engine::Space::Self));
  // Both directions pass the same table; the function called decides whether the angles are the
  // end or the start of the turn.
  if constexpr (From) Kinetra::KinetraRotateFrom(target, table);
  else Kinetra::KinetraRotateTo(target, table);
}

// The member bodies are defined in this .cpp, so both forms are instantiated here for other files
// to link against.
template class TweenRotateGoal<false>;
template class TweenRotateGoal<true>;

// ---- rotate add, rotate by ----------------------------------------------------------------------

template <bool By>
void TweenRotateByVector<By>::Reset() {
  TweenEasedAction::Reset();
  vector = NoneParameter<FsmVector3>();
  space = engine::Space::World;
}

template <bool By>
std::string_view TweenRotateByVector<By>::FamilyKind() const {
  return texts::kTypeRotate;
}

template <bool By>
void TweenRotateByVector<By>::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  // The vector goes in unscaled for both forms, and the function called gives it its unit: (0,
  // 0.5, 0) is half a degree about y for rotate add but half a turn, 180 degrees, for rotate by.
  const ArgsPtr table = NewTable(texts::kTypeRotate, texts::kAmount, Box::From(VectorOrZero(vector)));
  // The space itself is passed here, whereas the goal actions above pass an is-local flag.
  table->Add(std::string(texts::kSpace), Box::From(space));
  if constexpr (By) Kinetra::KinetraRotateBy(target, table);
  else Kinetra::KinetraRotateAdd(target, table);
}

template class TweenRotateByVector<false>;
template class TweenRotateByVector<true>;

// ---- look to, look from -------------------------------------------------------------------------

template <bool From>
void TweenLookGoal<From>::Reset() {
  TweenEasedAction::Reset();
  transformTarget = NoneParameter<FsmGameObject>();
  vectorTarget = NoneParameter<FsmVector3>();
  axis = TweenAxis::None;
}

template <bool From>
std::string_view TweenLookGoal<From>::FamilyKind() const {
  // The two directions differ in kind, so DoTween asks this method instead of naming a constant as
  // the other rotate actions do.
  return From ? texts::kTypeRotate : texts::kTypeLook;
}

template <bool From>
void TweenLookGoal<From>::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  Vector3 point = VectorOrZero(vectorTarget);
  // The offset is added to the object's world position without being turned by its rotation: an
  // object at (1, 2, 3) with a vector of (0, 1, 0) gives the point (1, 3, 3). Without an object
  // the vector is the point itself.
  if (const auto object = ExistingObject(transformTarget)) point = object->transform()->position() + point;
  const ArgsPtr table = NewTable(FamilyKind(), texts::kLookTarget, Box::From(point));
  // Passed as text, not as the enum value, and added even when the axis is None.
  table->Add(std::string(texts::kAxis), Box(AxisText(axis)));
  if constexpr (From) Kinetra::KinetraLookFrom(target, table);
  else Kinetra::KinetraLookTo(target, table);
}

template class TweenLookGoal<false>;
template class TweenLookGoal<true>;

// ---- registration -----------------------------------------------------------------------------

namespace {

// The target and id fields are added to the builder in place, so callers carry on with the
// returned builder and their fields come after these.
template <class T>
auto Begin(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip) {
  auto builder = BeginTweenAction<T, TweenActionBase>(reg, name, classTip);
  TargetAndIdFields<T>(builder);
  return builder;
}

// The tips are passed in because they differ between the to and from forms. T must have the
// rotation goal's members, which limits this helper to TweenRotateGoal.
template <class T>
void RegisterGoal(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                  std::string_view objectTip, std::string_view vectorTip) {
  auto builder = Begin<T>(reg, name, classTip);
  builder.field("transformRotation", &T::transformRotation, Tip(objectTip))
      .field("vectorRotation", &T::vectorRotation, Tip(vectorTip));
  TimeFields<T>(builder)
      .field("easeType", &T::easeType, Tip(texts::kTipEaseType))
      .field("loopType", &T::loopType, Tip(texts::kTipLoopType))
      .field("space", &T::space, Tip(texts::kTipSpace));
}

// The ease tip is a parameter because rotate add and rotate by show different ones. The space
// field is registered without a tip.
template <class T>
void RegisterByVector(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                      std::string_view vectorTip, std::string_view easeTip) {
  auto builder = Begin<T>(reg, name, classTip);
  builder.field("vector", &T::vector, Tip(vectorTip));
  TimeFields<T>(builder)
      .field("easeType", &T::easeType, Tip(easeTip))
      .field("loopType", &T::loopType, Tip(texts::kTipLoopType))
      .field("space", &T::space);
}

// The look actions have no space, so the axis takes the last place here. The vector's tip is
// fixed, while the object, ease and axis tips come from the caller.
template <class T>
void RegisterLook(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                  std::string_view objectTip, std::string_view easeTip, std::string_view axisTip) {
  auto builder = Begin<T>(reg, name, classTip);
  builder.field("transformTarget", &T::transformTarget, Tip(objectTip))
      .field("vectorTarget", &T::vectorTarget,
             Tip("A target position the GameObject will look at. If Transform Target is defined this is used as a "
                 "local offset."));
  TimeFields<T>(builder)
      .field("easeType", &T::easeType, Tip(easeTip))
      .field("loopType", &T::loopType, Tip(texts::kTipLoopType))
      .field("axis", &T::axis, Tip(axisTip));
}

}  // namespace

// The registered name is a string separate from the template argument, so the two have to be kept
// in step by hand.
void RegisterTweenRotateActions(engine::rt::TypeRegistry& reg) {
  RegisterGoal<TweenRotateTo>(reg, "TweenRotateTo", "Rotates a GameObject to the supplied Euler angles in degrees over time.",
                              "Rotate to a transform rotation.", "A rotation the GameObject will animate from.");
  RegisterGoal<TweenRotateFrom>(reg, "TweenRotateFrom",
                                "Instantly changes a GameObject's Euler angles in degrees then returns it to it's "
                                "starting rotation over time.",
                                "A rotation from a GameObject.", "A rotation vector the GameObject will animate from.");
  RegisterByVector<TweenRotateAdd>(reg, "TweenRotateAdd",
                                   "Adds supplied Euler angles in degrees to a GameObject's rotation over time.",
                                   "A vector that will be added to a GameObjects rotation.", texts::kTipEaseType);
  RegisterByVector<TweenRotateBy>(reg, "TweenRotateBy",
                                  "Multiplies supplied values by 360 and rotates a GameObject by calculated amount "
                                  "over time.",
                                  "A vector that will multiply current GameObjects rotation.", texts::kTipForEaseType);
  RegisterLook<TweenLookTo>(reg, "TweenLookTo", "Rotates a GameObject to look at a supplied Transform or Vector3 over time.",
                            "Look at a transform position.", texts::kTipForEaseType, texts::kTipAxisText);
  RegisterLook<TweenLookFrom>(reg, "TweenLookFrom",
                              "Instantly rotates a GameObject to look at the supplied Vector3 then returns it to it's "
                              "starting rotation over time.",
                              "Look from a transform position.", texts::kTipEaseType, texts::kTipAxis);
}

}  // namespace ludomat::tween
