/*
 * Launches the scale tweens and registers their four actions. The goal forms pass a finished
 * scale, worked out from an optional object and a vector, while the vector forms pass the vector
 * as an amount and leave the arithmetic to Kinetra. No space goes into the table, unlike in the
 * rotate actions. In each class the template argument picks between two Kinetra functions that
 * take the same table.
 */
#include "tween/actions/TweenScaleActions.h"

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

template <bool From>
void TweenScaleGoal<From>::Reset() {
  // Run by the constructor too, so a new action starts with neither an object nor a vector set.
  TweenEasedAction::Reset();
  transformScale = NoneParameter<FsmGameObject>();
  vectorScale = NoneParameter<FsmVector3>();
}

template <bool From>
std::string_view TweenScaleGoal<From>::FamilyKind() const {
  return texts::kTypeScale;
}

template <bool From>
void TweenScaleGoal<From>::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  Vector3 scale = VectorOrZero(vectorScale);
  // The object's scale and the vector are added, not multiplied: a local scale of (2, 2, 2) with a
  // vector of (1, 0, 0) gives a goal of (3, 2, 2). Without an object the vector alone is the goal.
  if (const auto object = ExistingObject(transformScale)) scale = object->transform()->localScale() + scale;
  const ArgsPtr table = NewTable(texts::kTypeScale, texts::kScale, Box::From(scale));
  // The same scale serves as the end value for scale to and as the starting value for scale from.
  if constexpr (From) Kinetra::KinetraScaleFrom(target, table);
  else Kinetra::KinetraScaleTo(target, table);
}

// Needed because the member bodies are in this .cpp; without these lines other files using the two
// forms would not link.
template class TweenScaleGoal<false>;
template class TweenScaleGoal<true>;

template <bool By>
void TweenScaleByVector<By>::Reset() {
  TweenEasedAction::Reset();
  vector = NoneParameter<FsmVector3>();
}

template <bool By>
std::string_view TweenScaleByVector<By>::FamilyKind() const {
  return texts::kTypeScale;
}

template <bool By>
void TweenScaleByVector<By>::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  // Both forms store the vector under the same key, and the function called gives it its meaning.
  // On a scale of (2, 2, 2), a vector of (3, 3, 3) leads to (5, 5, 5) with scale add and (6, 6, 6)
  // with scale by.
  const ArgsPtr table = NewTable(texts::kTypeScale, texts::kAmount, Box::From(VectorOrZero(vector)));
  if constexpr (By) Kinetra::KinetraScaleBy(target, table);
  else Kinetra::KinetraScaleAdd(target, table);
}

template class TweenScaleByVector<false>;
template class TweenScaleByVector<true>;

// ---- registration -----------------------------------------------------------------------------

namespace {

// The parameters after the goal: time, delay, speed, ease and loop kinds.
template <class T, class B>
void Timing(B& builder) {
  // T can't be deduced from the builder, so callers name it explicitly. Call this after the goal
  // fields to keep them ahead of the timing fields.
  TimeFields<T>(builder)
      .field("easeType", &T::easeType, Tip(texts::kTipEaseType))
      .field("loopType", &T::loopType, Tip(texts::kTipLoopType));
}

template <class T>
void RegisterGoal(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                  std::string_view objectTip, std::string_view vectorTip) {
  auto builder = BeginTweenAction<T, TweenActionBase>(reg, name, classTip);
  TargetAndIdFields<T>(builder)
      .field("transformScale", &T::transformScale, Tip(objectTip))
      .field("vectorScale", &T::vectorScale, Tip(vectorTip));
  Timing<T>(builder);
}

// Takes one tip fewer than RegisterGoal, since the vector is the only parameter of its own that
// these forms have.
template <class T>
void RegisterByVector(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                      std::string_view vectorTip) {
  auto builder = BeginTweenAction<T, TweenActionBase>(reg, name, classTip);
  TargetAndIdFields<T>(builder).field("vector", &T::vector, Tip(vectorTip));
  Timing<T>(builder);
}

}  // namespace

void RegisterTweenScaleActions(engine::rt::TypeRegistry& reg) {
  RegisterGoal<TweenScaleTo>(reg, "TweenScaleTo", "Changes a GameObject's scale over time.", "Scale To a transform scale.",
                             "A scale vector the GameObject will animate To.");
  RegisterGoal<TweenScaleFrom>(reg, "TweenScaleFrom",
                               "Instantly changes a GameObject's scale then returns it to it's starting scale over time.",
                               "Scale From a transform scale.", "A scale vector the GameObject will animate From.");
  RegisterByVector<TweenScaleAdd>(reg, "TweenScaleAdd", "Adds to a GameObject's scale over time.",
                                  "A vector that will be added to the GameObjects scale.");
  RegisterByVector<TweenScaleBy>(reg, "TweenScaleBy", "Multiplies a GameObject's scale over time.",
                                 "A vector that will multiply current GameObjects scale.");
}

}  // namespace ludomat::tween
