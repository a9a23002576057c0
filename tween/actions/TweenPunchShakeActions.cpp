/*
 * Turns a punch or shake action into one Kinetra call and registers the six forms with the type
 * registry. DoTween finds the target, puts the vector and whatever space and axis the form has
 * into an argument table, and passes target and table to the function chosen by the two template
 * arguments. Registration tests the same kHasSpace and kHasAxis constants, so the registered
 * fields and the table entries agree.
 */
#include "tween/actions/TweenPunchShakeActions.h"

#include <string>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/HostingTexts.h"
#include "tween/Kinetra.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionFields.h"

namespace ludomat::tween {

using engine::rt::Box;

template <bool Shake, JoltPart Part>
void TweenJolt<Shake, Part>::Reset() {
  // The base's parameters are reset first, then the form's own. The constructor runs this too, so
  // a new action starts from the same values.
  TweenCommonAction::Reset();
  vector = NoneParameter<FsmVector3>();
  if constexpr (kHasSpace) space = engine::Space::World;
  if constexpr (kHasAxis) axis = TweenAxis::None;
}

template <bool Shake, JoltPart Part>
std::string_view TweenJolt<Shake, Part>::FamilyKind() const {
  return Shake ? texts::kTypeShake : texts::kTypePunch;
}

template <bool Shake, JoltPart Part>
void TweenJolt<Shake, Part>::DoTween() {
  const auto target = Target(gameObject);
  // Without a target no table is built and nothing is launched.
  if (!target) return;
  const ArgsPtr table = NewTable(FamilyKind(), texts::kAmount, Box::From(VectorOrZero(vector)), nullptr, std::nullopt);
  // Both entries must be in the table before the launch below. Position forms get space and axis,
  // rotation forms only space, scale forms neither.
  if constexpr (kHasSpace) table->Add(std::string(texts::kSpace), Box::From(space));
  if constexpr (kHasAxis) table->Add(std::string(texts::kAxis), Box(AxisText(axis)));
  using Launch = void (*)(const Kinetra::GameObjectRef&, const ArgsPtr&);
  // Rows follow Shake and columns the order of JoltPart, so reordering the enum means reordering
  // the columns. TweenShakeRotation, for example, takes launch[1][1], which is
  // KinetraShakeRotation.
  constexpr Launch launch[2][3] = {
      {&Kinetra::KinetraPunchPosition, &Kinetra::KinetraPunchRotation, &Kinetra::KinetraPunchScale},
      {&Kinetra::KinetraShakePosition, &Kinetra::KinetraShakeRotation, &Kinetra::KinetraShakeScale}};
  launch[Shake ? 1 : 0][static_cast<int>(Part)](target, table);
}

// The member bodies live in this .cpp, so other files can link only against the forms instantiated
// here; a new form needs its own line.
template class TweenJolt<false, JoltPart::Position>;
template class TweenJolt<false, JoltPart::Rotation>;
template class TweenJolt<false, JoltPart::Scale>;
template class TweenJolt<true, JoltPart::Position>;
template class TweenJolt<true, JoltPart::Rotation>;
template class TweenJolt<true, JoltPart::Scale>;

namespace {

// The axis tip is read only for the position forms; the rotation and scale forms leave it at its
// default and register no axis.
template <class T>
void RegisterJolt(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                  std::string_view vectorTip, std::string_view axisTip = texts::kTipAxis) {
  auto builder = BeginTweenAction<T, TweenActionBase>(reg, name, classTip);
  TargetAndIdFields<T>(builder).field("vector", &T::vector, Tip(vectorTip));
  TimeFields<T>(builder).field("loopType", &T::loopType, Tip(texts::kTipLoopType));
  if constexpr (T::kHasSpace) builder.field("space", &T::space);
  if constexpr (T::kHasAxis) builder.field("axis", &T::axis, Tip(axisTip));
}

constexpr std::string_view kPunchRange = "A vector punch range.";
constexpr std::string_view kShakeRange = "A vector shake range.";

}  // namespace

void RegisterTweenPunchShakeActions(engine::rt::TypeRegistry& reg) {
  RegisterJolt<TweenPunchPosition>(
      reg, "TweenPunchPosition",
      "Applies a jolt of force to a GameObject's position and wobbles it back to its initial position.", kPunchRange);
  RegisterJolt<TweenPunchRotation>(
      reg, "TweenPunchRotation",
      "Applies a jolt of force to a GameObject's rotation and wobbles it back to its initial rotation. NOTE: Due to the "
      "way Kinetra utilizes the Transform.Rotate method, PunchRotation works best with single axis usage rather than "
      "punching with a Vector3.",
      kPunchRange);
  RegisterJolt<TweenPunchScale>(
      reg, "TweenPunchScale", "Applies a jolt of force to a GameObject's scale and wobbles it back to its initial scale.",
      kPunchRange);
  RegisterJolt<TweenShakePosition>(reg, "TweenShakePosition",
                                   "Randomly shakes a GameObject's position by a diminishing amount over time.",
                                   kShakeRange, texts::kTipAxisText);
  RegisterJolt<TweenShakeRotation>(reg, "TweenShakeRotation",
                                   "Randomly shakes a GameObject's rotation by a diminishing amount over time.",
                                   kShakeRange);
  RegisterJolt<TweenShakeScale>(reg, "TweenShakeScale",
                                "Randomly shakes a GameObject's scale by a diminishing amount over time.", kShakeRange);
}

}  // namespace ludomat::tween
