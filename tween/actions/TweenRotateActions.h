#pragma once
// The rotate and look tween actions: rotate to (or jump to and back from) Euler angles in
// degrees given as an object's angles plus a vector, add angles or turn by multiples of a
// full turn, and turn to face (or face at once and turn back from) an object's position
// plus an offset, or a point.

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/Transform.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// Rotate to (From false) or from (From true) the angles of `transformRotation` (its own
// angles in self space, its world angles otherwise) plus `vectorRotation`.
template <bool From>
class TweenRotateGoal final : public TweenEasedAction {
 public:
  Var<FsmGameObject> transformRotation;
  Var<FsmVector3> vectorRotation;
  engine::Space space = engine::Space::World;

  TweenRotateGoal() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenRotateTo = TweenRotateGoal<false>;
using TweenRotateFrom = TweenRotateGoal<true>;

// Rotate add (By false) or rotate by (By true: the vector counts full turns).
template <bool By>
class TweenRotateByVector final : public TweenEasedAction {
 public:
  Var<FsmVector3> vector;
  engine::Space space = engine::Space::World;

  TweenRotateByVector() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenRotateAdd = TweenRotateByVector<false>;
using TweenRotateBy = TweenRotateByVector<true>;

// Look to (From false, a look tween) or look from (From true: faces the point at once and
// turns back with a rotate tween, so its kind is rotate).
template <bool From>
class TweenLookGoal final : public TweenEasedAction {
 public:
  Var<FsmGameObject> transformTarget;
  Var<FsmVector3> vectorTarget;
  TweenAxis axis = TweenAxis::None;

  TweenLookGoal() { Reset(); }
  void Reset() override;

 protected:
  std::string_view FamilyKind() const override;
  void DoTween() override;
};
using TweenLookTo = TweenLookGoal<false>;
using TweenLookFrom = TweenLookGoal<true>;

void RegisterTweenRotateActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
