#pragma once
// 2D contact events, casts and overlap iterators: reactions to the 2D contact messages
// filtered by the other object's tag, readers of the 2D contact data the machine stored,
// rays and lines cast into the 2D scene with a repeat interval, and iterators that deliver
// one collider (or hit) of a ray, line, rectangle, circle or point query per state entry.
//
// Queries take a layer mask (the layer list with its invert flag, every layer but the
// ignore-raycast one when empty) and a depth range (None bounds are unbounded). A distance
// below Mathf.Epsilon (the smallest positive float) casts nothing: only a distance of
// exactly 0 stops a cast.

#include <memory>
#include <vector>

#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Color.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine::rt {
class TypeRegistry;
}
namespace engine {
class Collider2D;
}

namespace ludomat::actions {

using OwnerPtr = std::shared_ptr<FsmOwnerRef>;
using EventRef = std::shared_ptr<FsmEvent>;

// ---- contact events ------------------------------------------------------------------------

// Kind 0 enter, 1 stay, 2 exit, 3 particle collision.
class Collision2dEvent final : public FsmStateAction {
 public:
  int kind = 0;
  Var<FsmString> tag;
  EventRef sendEvent;
  Var<FsmGameObject> storeCollider;
  Var<FsmFloat> storeForce;

  Collision2dEvent() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void DoCollisionEnter2D(const std::shared_ptr<engine::Collision2D>& collision) override;
  void DoCollisionStay2D(const std::shared_ptr<engine::Collision2D>& collision) override;
  void DoCollisionExit2D(const std::shared_ptr<engine::Collision2D>& collision) override;
  void DoParticleCollision(const engine::Ref<engine::GameObject>& other) override;

 private:
  void OnCollision(int forKind, const engine::Collision2D& collision);
};

// Kind 0 enter, 1 stay, 2 exit.
class Trigger2dEvent final : public FsmStateAction {
 public:
  int kind = 0;
  Var<FsmString> tag;
  EventRef sendEvent;
  Var<FsmGameObject> storeCollider;

  Trigger2dEvent() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void DoTriggerEnter2D(const engine::Ref<engine::Collider2D>& other) override;
  void DoTriggerStay2D(const engine::Ref<engine::Collider2D>& other) override;
  void DoTriggerExit2D(const engine::Ref<engine::Collider2D>& other) override;

 private:
  void OnTrigger(int forKind, const engine::Ref<engine::Collider2D>& other);
};

// ---- readers of the stored contact data ---------------------------------------------------

class GetCollision2dInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmVector3> relativeVelocity;
  Var<FsmFloat> relativeSpeed;
  Var<FsmVector3> contactPoint;
  Var<FsmVector3> contactNormal;
  Var<FsmInt> shapeCount;
  Var<FsmString> physicsMaterialName;

  void Reset() override;
  void OnEnter() override;
};

class GetTrigger2dInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmInt> shapeCount;
  Var<FsmString> physicsMaterialName;

  void Reset() override;
  void OnEnter() override;
};

// Reaction force and torque over the fixed time step; the reset hook leaves the magnitude.
class GetJointBreak2dInfo final : public FsmStateAction {
 public:
  Var<FsmObject> brokenJoint;
  Var<FsmVector2> reactionForce;
  Var<FsmFloat> reactionForceMagnitude;
  Var<FsmFloat> reactionTorque;

  void Reset() override;
  void OnEnter() override;
};

class GetRayCastHit2dInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmVector2> point;
  Var<FsmVector3> normal;
  Var<FsmFloat> fraction;
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void StoreHitInfo();
};

// ---- casts with a repeat interval ----------------------------------------------------------

class Raycast2d final : public FsmStateAction {
 public:
  OwnerPtr fromGameObject;
  Var<FsmVector2> fromPosition;
  Var<FsmVector2> direction;
  engine::Space space = engine::Space::Self;
  Var<FsmFloat> distance;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  EventRef hitEvent;
  Var<FsmBool> storeDidHit;
  Var<FsmGameObject> storeHitObject;
  Var<FsmVector2> storeHitPoint;
  Var<FsmVector2> storeHitNormal;
  Var<FsmFloat> storeHitDistance;
  Var<FsmFloat> storeHitFraction;
  Var<FsmInt> repeatInterval;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmColor> debugColour;
  Var<FsmBool> debug;

  Raycast2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoRaycast();

  engine::Ref<engine::Transform> origin_;
  int repeat_ = 1;
};

// The reset hook leaves the depth bounds as they were.
class LineCast2d final : public FsmStateAction {
 public:
  OwnerPtr fromGameObject;
  Var<FsmVector2> fromPosition;
  Var<FsmGameObject> toGameObject;
  Var<FsmVector2> toPosition;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  EventRef hitEvent;
  Var<FsmBool> storeDidHit;
  Var<FsmGameObject> storeHitObject;
  Var<FsmVector2> storeHitPoint;
  Var<FsmVector2> storeHitNormal;
  Var<FsmFloat> storeHitFraction;
  Var<FsmInt> repeatInterval;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmColor> debugColour;
  Var<FsmBool> debug;

  LineCast2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoLinecast();

  engine::Ref<engine::Transform> start_;
  engine::Ref<engine::Transform> end_;
  int repeat_ = 1;
};

// ---- iterators: one element per entry -------------------------------------------------------

// The walk shared by the iterators: a collection queried on the first entry of a pass,
// its count and the next index.
template <class Item>
struct Walk {
  std::vector<Item> items;
  bool held = false;
  int count = 0;
  int next = 0;
  void Drop() {
    items.clear();
    held = false;
  }
};

class GetNextRayCast2d final : public FsmStateAction {
 public:
  OwnerPtr fromGameObject;
  Var<FsmVector2> fromPosition;
  Var<FsmVector2> direction;
  engine::Space space = engine::Space::Self;
  Var<FsmFloat> distance;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmInt> countOutput;
  Var<FsmGameObject> nextCollider;
  Var<FsmVector2> nextHitPoint;
  Var<FsmVector2> nextHitNormal;
  Var<FsmFloat> nextHitDistance;
  Var<FsmFloat> nextHitFraction;
  EventRef loopEvent;
  EventRef finishedEvent;

  GetNextRayCast2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  Walk<engine::RaycastHit2D> walk_;
};

class GetNextLineCast2d final : public FsmStateAction {
 public:
  OwnerPtr fromGameObject;
  Var<FsmVector2> fromPosition;
  Var<FsmGameObject> toGameObject;
  Var<FsmVector2> toPosition;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmInt> countOutput;
  Var<FsmGameObject> nextCollider;
  Var<FsmVector2> nextHitPoint;
  Var<FsmVector2> nextHitNormal;
  Var<FsmFloat> nextHitFraction;
  EventRef loopEvent;
  EventRef finishedEvent;

  GetNextLineCast2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  Walk<engine::RaycastHit2D> walk_;
};

// Keeps its colliders after a pass: the next pass walks them again without a new query.
class GetNextOverlapArea2d final : public FsmStateAction {
 public:
  OwnerPtr firstCornerObject;
  Var<FsmVector2> firstCornerPosition;
  Var<FsmGameObject> secondCornerObject;
  Var<FsmVector2> secondCornerPosition;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmInt> countOutput;
  Var<FsmGameObject> nextCollider;
  EventRef loopEvent;
  EventRef finishedEvent;

  GetNextOverlapArea2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  Walk<engine::Ref<engine::Collider2D>> walk_;
};

// Drops its colliders after a pass: the next pass queries again.
class GetNextOverlapCircle2d final : public FsmStateAction {
 public:
  OwnerPtr centreObject;
  Var<FsmVector2> centrePosition;
  Var<FsmFloat> radius;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmInt> countOutput;
  Var<FsmGameObject> nextCollider;
  EventRef loopEvent;
  EventRef finishedEvent;

  GetNextOverlapCircle2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  Walk<engine::Ref<engine::Collider2D>> walk_;
};

// Keeps its colliders after a pass, as the area iterator.
class GetNextOverlapPoint2d final : public FsmStateAction {
 public:
  OwnerPtr object;
  Var<FsmVector2> position;
  Var<FsmInt> minDepth;
  Var<FsmInt> maxDepth;
  std::vector<Var<FsmInt>> layerList;
  Var<FsmBool> invert;
  Var<FsmInt> countOutput;
  Var<FsmGameObject> nextCollider;
  EventRef loopEvent;
  EventRef finishedEvent;

  GetNextOverlapPoint2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;

 private:
  Walk<engine::Ref<engine::Collider2D>> walk_;
};

void RegisterPhysics2dContactActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
