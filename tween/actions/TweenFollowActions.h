#pragma once
// The follow actions: while their state is active they make a game object follow a
// position, rotation, scale or facing direction frame by frame with the tween engine's
// follow operations (no tween, no easing). On entry they build the follow table and take
// the first step; every frame after that only the goal entry is computed again, from the
// current parameters and scene, so a followed object is tracked as it moves. They never
// finish by themselves; a target that is missing on entry finishes them at once, and one
// destroyed later makes them skip their steps.
//
// The goal is the vector parameter when no object is given, the object's transform (read
// afresh at each step) when no vector is given, and the object's value plus the vector
// when both are.

#include <memory>

#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/runtime/Box.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "tween/KinetraArgs.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// What the four follow actions share: the target, the table and the per-frame step.
class TweenFollowAction : public FsmStateAction {
 public:
  using FollowStep = void (*)(const engine::Ref<engine::GameObject>&, const ArgsPtr&);
  std::shared_ptr<FsmOwnerRef> gameObject = std::make_shared<FsmOwnerRef>();

  // The goal entry's key and the follow operation.
  TweenFollowAction(std::string_view goalKey, FollowStep step) : goalKey_(goalKey), step_(step) {}
  void OnEnter() override;
  void OnUpdate() override;

 protected:
  // The goal's value now (`entering` on the entry frame) and the other entries (added
  // once, on entry).
  virtual engine::rt::Box Goal(bool entering) const = 0;
  virtual void AddEntries(KinetraArgs& table) const = 0;

  // The goal rule: the vector alone, the object's transform alone, or `combined` (the
  // object's value plus the vector).
  template <class F>
  engine::rt::Box GoalOf(const Var<FsmGameObject>& object, const Var<FsmVector3>& vector, F combined) const {
    const auto given = ExistingObject(object);
    if (!given) return engine::rt::Box::From(VectorOrZero(vector));
    if (!IsGiven(vector)) return engine::rt::Box::From(given->transform());
    return engine::rt::Box::From(combined(*given->transform()) + vector->Value);
  }

 private:
  std::string_view goalKey_;
  FollowStep step_;
  ArgsPtr table_;
  engine::Ref<engine::GameObject> target_;
};

class TweenMoveUpdate final : public TweenFollowAction {
 public:
  Var<FsmGameObject> transformPosition;
  Var<FsmVector3> vectorPosition;
  Var<FsmFloat> time;
  engine::Space space = engine::Space::World;
  Var<FsmBool> orientToPath;
  Var<FsmGameObject> lookAtObject;
  Var<FsmVector3> lookAtVector;
  Var<FsmFloat> lookTime;
  TweenAxis axis = TweenAxis::None;

  TweenMoveUpdate();
  void Reset() override;

 protected:
  engine::rt::Box Goal(bool entering) const override;
  void AddEntries(KinetraArgs& table) const override;
};

class TweenRotateUpdate final : public TweenFollowAction {
 public:
  Var<FsmGameObject> transformRotation;
  Var<FsmVector3> vectorRotation;
  Var<FsmFloat> time;
  engine::Space space = engine::Space::World;

  TweenRotateUpdate();
  void Reset() override;

 protected:
  engine::rt::Box Goal(bool entering) const override;
  void AddEntries(KinetraArgs& table) const override;
};

class TweenScaleUpdate final : public TweenFollowAction {
 public:
  Var<FsmGameObject> transformScale;
  Var<FsmVector3> vectorScale;
  Var<FsmFloat> time;

  TweenScaleUpdate();
  void Reset() override;

 protected:
  engine::rt::Box Goal(bool entering) const override;
  void AddEntries(KinetraArgs& table) const override;
};

class TweenLookUpdate final : public TweenFollowAction {
 public:
  Var<FsmGameObject> transformTarget;
  Var<FsmVector3> vectorTarget;
  Var<FsmFloat> time;
  TweenAxis axis = TweenAxis::None;

  TweenLookUpdate();
  void Reset() override;

 protected:
  engine::rt::Box Goal(bool entering) const override;
  void AddEntries(KinetraArgs& table) const override;
};

void RegisterTweenFollowActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
