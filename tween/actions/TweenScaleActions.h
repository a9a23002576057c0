#pragma once
// The scale tween actions: scale to (or jump to and back from) an object's local scale
// plus a vector, add a vector to the scale or multiply it by one. Scale tweens always work
// on the local scale.

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// Scale to (From false) or from (From true) `transformScale`'s local scale plus
// `vectorScale`.
template <bool From>
class TweenScaleGoal final : public TweenEasedAction {
 public:
  Var<FsmGameObject> transformScale;
  Var<FsmVector3> vectorScale;

  TweenScaleGoal() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenScaleTo = TweenScaleGoal<false>;
using TweenScaleFrom = TweenScaleGoal<true>;

// Scale add (By false) or scale by (By true: multiplies).
template <bool By>
class TweenScaleByVector final : public TweenEasedAction {
 public:
  Var<FsmVector3> vector;

  TweenScaleByVector() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenScaleAdd = TweenScaleByVector<false>;
using TweenScaleBy = TweenScaleByVector<true>;

void RegisterTweenScaleActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
