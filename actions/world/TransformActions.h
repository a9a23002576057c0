#pragma once
// Transform actions: read and change position, rotation and scale (in world space or the
// object's own space), convert points and directions between local and world space, turn
// objects to look at targets (at once or smoothly, in 3D and in the 2D plane), move them
// towards targets and follow a target like a chase camera.
//
// The space parameter is 0 world, 1 self. Vector setters and movers take a vector and
// x, y, z values that are none by default: each axis that is given replaces that
// component. The target point of the aiming and moving actions is the target object's
// position (or the target position taken in its local space), else the target position in
// world space. Nothing is undone on exit.

#include <cstdint>
#include <memory>

#include "actions/foundation/EaseFsmAction.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class GameObject;
}
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using OwnerRefPtr = std::shared_ptr<FsmOwnerRef>;
using EventPtr = std::shared_ptr<FsmEvent>;

// ---- readers ------------------------------------------------------------------------------

// Position (local for self space) into the vector and its components.
class GetPosition final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  engine::Space space = engine::Space::World;
  bool everyFrame = false;

  GetPosition() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetPosition();
};

// Rotation as a quaternion and Euler angles (local for self space).
class GetRotation final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmQuaternion> quaternion;
  Var<FsmVector3> eulerAngles;
  Var<FsmFloat> xAngle;
  Var<FsmFloat> yAngle;
  Var<FsmFloat> zAngle;
  engine::Space space = engine::Space::World;
  bool everyFrame = false;

  GetRotation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetRotation();
};

// Local scale (self space) or world scale.
class GetScale final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  engine::Space space = engine::Space::World;
  bool everyFrame = false;

  GetScale() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetScale();
};

// One conversion between the target's local space and world space.
enum class SpaceConversion { Point, InversePoint, Direction, InverseDirection };

template <SpaceConversion Kind>
class SpaceConversionAction : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> input;  // registered as localPosition, worldPosition, localDirection or worldDirection
  Var<FsmVector3> storeResult;
  bool everyFrame = false;

  SpaceConversionAction() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoConvert();
};

class TransformPoint final : public SpaceConversionAction<SpaceConversion::Point> {};
class InverseTransformPoint final : public SpaceConversionAction<SpaceConversion::InversePoint> {};
class TransformDirection final : public SpaceConversionAction<SpaceConversion::Direction> {};
class InverseTransformDirection final : public SpaceConversionAction<SpaceConversion::InverseDirection> {};

// World distance to the other object.
class GetDistance final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> otherObject;
  Var<FsmFloat> storeResult;
  bool everyFrame = true;

  GetDistance() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetDistance();
};

// Angle between the target's forward and the direction to the target point (0 to 180).
class GetAngleToTarget final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmVector3> targetPosition;
  Var<FsmBool> ignoreHeight;
  Var<FsmFloat> storeAngle;
  bool everyFrame = false;

  GetAngleToTarget() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetAngle();
};

// ---- setters ------------------------------------------------------------------------------

// Sets the position (local for self space), in the update or the late-update pass.
class SetPosition final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  engine::Space space = engine::Space::Self;
  bool everyFrame = false;
  bool lateUpdate = false;

  SetPosition() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void DoSetPosition();
};

// Sets the rotation from a quaternion or Euler angles (local for self space).
class SetRotation final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmQuaternion> quaternion;
  Var<FsmVector3> eulerAngles;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  engine::Space space = engine::Space::World;
  bool everyFrame = false;
  bool lateUpdate = false;

  SetRotation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void DoSetRotation();
};

// Sets the local scale. The entry works whatever the late-update flag says.
class SetScale final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  bool everyFrame = false;
  bool lateUpdate = false;

  SetScale() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void DoSetScale();
};

// Whole-degree random local angles on the chosen axes.
class SetRandomRotation final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmBool> x;
  Var<FsmBool> y;
  Var<FsmBool> z;

  SetRandomRotation() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Rotate and Translate: a vector applied through Transform.Rotate / Transform.Translate
// in the update, late-update or fixed-update pass. The machine always receives fixed
// updates once one of them is in it.
template <bool IsRotate>
class TransformMoveAction : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  engine::Space space = engine::Space::Self;
  bool perSecond = !IsRotate;
  bool everyFrame = true;
  bool lateUpdate = false;
  bool fixedUpdate = false;

  TransformMoveAction() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnFixedUpdate() override;

 private:
  void DoMove();
};

class Rotate final : public TransformMoveAction<true> {};
class Translate final : public TransformMoveAction<false> {};

// ---- looking ------------------------------------------------------------------------------

// Turns the target's +Z to the target point (level with the target with keep vertical).
class LookAt final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmVector3> targetPosition;
  Var<FsmVector3> upVector;
  Var<FsmBool> keepVertical;
  Var<FsmBool> debug;
  Var<FsmColor> debugLineColour;
  bool everyFrame = true;

  LookAt() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

  // The last target point and the point looked at (the target point made level).
  engine::Vector3 GetTargetPos() const { return targetPos_; }
  engine::Vector3 GetLookAtPos() const { return lookAtPos_; }

 private:
  bool DoLookAt();
  engine::Ref<engine::GameObject> go_;
  engine::Ref<engine::GameObject> goTarget_;
  engine::Vector3 targetPos_;
  engine::Vector3 lookAtPos_;
};

// Turns the target about z so that +X points to the aim point in the xy plane.
class LookAt2d final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector2> vector2Target;
  Var<FsmVector3> vector3Target;
  Var<FsmFloat> rotationOffset;
  Var<FsmBool> debug;
  Var<FsmColor> debugLineColour;
  bool everyFrame = true;

  LookAt2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoLookAt();
};

// LookAt2d at the target object's position.
class LookAt2dGameObject final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmFloat> rotationOffset = 0.0f;
  Var<FsmBool> debug;
  Var<FsmColor> debugLineColour;
  bool everyFrame = true;

  LookAt2dGameObject() { Reset(); }
  // Leaves the rotation offset as it is.
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoLookAt();
};

// What the smooth look actions keep between frames: the object they turn, the rotation
// written last and the rotation they turn towards.
struct SmoothTurn {
  engine::Ref<engine::GameObject> object;
  engine::Quaternion lastRotation;
  engine::Quaternion desiredRotation;

  // Starts over from the object's rotation when it is not the one turned so far.
  void Follow(const engine::Ref<engine::GameObject>& target);
  // One step of the slerp towards the desired rotation, written as the world rotation.
  void Step(engine::Transform& transform, float speed);
};

// Turns the target smoothly towards the target point; never finishes, and sends its
// finish event on every frame on which it faces the point within the tolerance.
class SmoothLookAt final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmVector3> targetPosition;
  Var<FsmVector3> upVector;
  Var<FsmBool> keepVertical;
  Var<FsmFloat> speed;
  Var<FsmBool> debug;
  Var<FsmFloat> finishTolerance;
  EventPtr finishEvent;

  SmoothLookAt() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  SmoothTurn turn_;
};

// SmoothLookAt in the xy plane (turning about z).
class SmoothLookAt2d final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmVector2> targetPosition2D;
  Var<FsmVector3> targetPosition;
  Var<FsmFloat> rotationOffset;
  Var<FsmFloat> speed;
  Var<FsmBool> debug;
  Var<FsmFloat> finishTolerance;
  EventPtr finishEvent;

  SmoothLookAt2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  SmoothTurn turn_;
};

// Turns the target smoothly to face a direction; the finish event once the direction is
// too short to turn to, finishing then when finish is set.
class SmoothLookAtDirection final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmVector3> targetDirection;
  Var<FsmFloat> minimumMagnitude;
  Var<FsmVector3> upVector;
  Var<FsmBool> keepVertical;
  Var<FsmFloat> speed;
  bool lateUpdate = true;
  EventPtr finishEvent;
  Var<FsmBool> finish;

  SmoothLookAtDirection() { Reset(); }
  // Leaves finish as it is.
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void DoSmoothLookAtDirection();
  SmoothTurn turn_;
};

// ---- moving -------------------------------------------------------------------------------

// Moves the target straight to the target point at most at the speed; finishes (with its
// event) within the finish distance.
class MoveTowards final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmVector3> targetPosition;
  Var<FsmBool> ignoreVertical;
  Var<FsmFloat> maximumSpeed;
  Var<FsmFloat> finishDistance;
  EventPtr finishEvent;

  MoveTowards() { Reset(); }
  void Reset() override;
  void OnUpdate() override;

  // The last target point, and the same before its height was replaced.
  engine::Vector3 GetTargetPos() const { return targetPos_; }
  engine::Vector3 GetTargetPosWithVertical() const { return targetPosWithVertical_; }

 private:
  engine::Ref<engine::GameObject> go_;
  engine::Ref<engine::GameObject> goTarget_;
  engine::Vector3 targetPos_;
  engine::Vector3 targetPosWithVertical_;
};

// Keeps the follower behind and above the followed object, damped; never finishes.
class SmoothFollow final : public FsmStateAction {
 public:
  OwnerRefPtr target;
  Var<FsmGameObject> targetObject;
  Var<FsmFloat> distance;
  Var<FsmFloat> height;
  Var<FsmFloat> heightDamping;
  Var<FsmFloat> rotationDamping;

  SmoothFollow() { Reset(); }
  void Reset() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::GameObject> cachedObject_;
  engine::Ref<engine::GameObject> cachedTarget_;
  engine::Ref<engine::Transform> myTransform_;
  engine::Ref<engine::Transform> targetTransform_;
};

// Moves an object to where the destination was at entry, over the ease's time; it lands
// exactly there and finishes (with the finish event) on the following frame.
class MoveObject final : public EaseFsmAction {
 public:
  OwnerRefPtr objectToMove;
  Var<FsmGameObject> destination;

  MoveObject() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::GameObject> go_;
  engine::Vector3 fromValue_;
  engine::Vector3 toValue_;
  bool finishInNextStep_ = false;
};

void RegisterTransformActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
