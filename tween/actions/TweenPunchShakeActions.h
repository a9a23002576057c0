#pragma once
// The punch and shake tween actions: a jolt of an object's position, rotation or scale by
// a vector that wobbles back (punch) or a random shake that dies down (shake). They have
// no ease kind and no speed: the duration is always the time. The position forms work in
// a space and may keep the look rotation to one axis; the rotation forms have a space.

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Transform.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

enum class JoltPart { Position, Rotation, Scale };

template <bool Shake, JoltPart Part>
class TweenJolt final : public TweenCommonAction {
 public:
  static constexpr bool kHasSpace = Part != JoltPart::Scale;
  static constexpr bool kHasAxis = Part == JoltPart::Position;

  Var<FsmVector3> vector;
  // Registered (and put into the table) only where the form has them.
  engine::Space space = engine::Space::World;
  TweenAxis axis = TweenAxis::None;

  TweenJolt() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenPunchPosition = TweenJolt<false, JoltPart::Position>;
using TweenPunchRotation = TweenJolt<false, JoltPart::Rotation>;
using TweenPunchScale = TweenJolt<false, JoltPart::Scale>;
using TweenShakePosition = TweenJolt<true, JoltPart::Position>;
using TweenShakeRotation = TweenJolt<true, JoltPart::Rotation>;
using TweenShakeScale = TweenJolt<true, JoltPart::Scale>;

void RegisterTweenPunchShakeActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
