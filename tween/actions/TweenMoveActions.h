#pragma once
// The move tween actions: move to a destination (optionally along a path of nodes), jump
// to a point and move back, and move by a vector (added in a space, or added each frame).
// A destination or node given as an object and a vector is the object's position plus
// the vector, taken in the space the tween moves in (the parent's space for a local move
// under a parent). A look target given as an object that is missing counts as not given.

#include <memory>
#include <vector>

#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "tween/actions/TweenActionBase.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::tween {

// The look parameters of the move actions: face the direction of travel, or an object or
// point over a look time, the rotation kept to one axis.
class TweenMoveLookAction : public TweenEasedAction {
 public:
  engine::Space space = engine::Space::World;
  Var<FsmBool> orientToPath;
  Var<FsmGameObject> lookAtObject;
  Var<FsmVector3> lookAtVector;
  Var<FsmFloat> lookTime;
  TweenAxis axis = TweenAxis::None;

 protected:
  std::string_view FamilyKind() const override;
  // `axis`, `orienttopath` (when given), `looktarget` and `looktime` (when a look object
  // that exists or a look point is given).
  void AddLookEntries(KinetraArgs& table) const;
  // The destination of an object parameter plus a vector (the vector alone without an
  // existing object).
  engine::Vector3 Destination(const engine::GameObject& target, const Var<FsmGameObject>& object,
                              const Var<FsmVector3>& offset) const;
};

class TweenMoveTo final : public TweenMoveLookAction {
 public:
  Var<FsmGameObject> transformPosition;
  Var<FsmVector3> vectorPosition;
  Var<FsmBool> moveToPath;
  Var<FsmFloat> lookAhead;
  std::vector<Var<FsmGameObject>> transforms;
  std::vector<Var<FsmVector3>> vectors;
  Var<FsmBool> reverse;
  // Not a parameter: the path's points, rebuilt on each launch and by the gizmo drawing.
  std::vector<engine::Vector3> pathPoints;

  TweenMoveTo() { Reset(); }
  void Reset() override;
  // The path through the nodes in the editor's yellow (at least two nodes).
  void OnDrawActionGizmos() override;

 protected:
  void DoTween() override;

 private:
  void BuildPath(const engine::GameObject& target);
};

class TweenMoveFrom final : public TweenMoveLookAction {
 public:
  Var<FsmGameObject> transformPosition;
  Var<FsmVector3> vectorPosition;

  TweenMoveFrom() { Reset(); }
  void Reset() override;

 protected:
  void DoTween() override;
};

// Move add (`KinetraMoveAdd`) or move by (`KinetraMoveBy`), by `vector` in `space`.
template <bool By>
class TweenMoveByVector final : public TweenMoveLookAction {
 public:
  Var<FsmVector3> vector;

  TweenMoveByVector() { Reset(); }
  void Reset() override;

 protected:
  void DoTween() override;
};
using TweenMoveAdd = TweenMoveByVector<false>;
using TweenMoveBy = TweenMoveByVector<true>;

void RegisterTweenMoveActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::tween
