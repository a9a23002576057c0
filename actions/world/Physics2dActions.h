#pragma once
// 2D physics actions: forces and torque on 2D rigid bodies (applied in the fixed update,
// once per physics step), their velocity, speed, mass, gravity scale, kinematic, sleep and
// fixed-angle state, the world's 2D gravity, the trigger flag of 2D colliders, and the
// motor, limit and suspension settings of hinge and wheel joints.
//
// The body actions look their target's Rigidbody2D up through the component cache; a
// target without one is a warning and the work is skipped for that call, while finishing
// goes on as usual. The joint actions keep the joint found at entry and working copies of
// its motor and limits (or suspension) and write those copies back, so a given parameter
// overwrites what something else set on the joint since the entry.

#include <memory>

#include "actions/foundation/CachedComponentAction.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/physics2d/Joints2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/scene/Transform.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using OwnerRefPtr2d = std::shared_ptr<FsmOwnerRef>;
using EventPtr2d = std::shared_ptr<FsmEvent>;

// The cached-body base of the 2D body actions: the target's body, or none (with the
// base's warning for a target without one).
class Rigidbody2dAction : public CachedComponentAction<engine::Rigidbody2D> {
 protected:
  engine::Rigidbody2D* Body(const OwnerRefPtr2d& target);
};

// ---- forces (fixed update) -----------------------------------------------------------------

class AddForce2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  engine::ForceMode2D forceMode = engine::ForceMode2D::Force;
  Var<FsmVector2> atPosition;
  Var<FsmVector2> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmVector3> vector3;
  bool everyFrame = false;

  AddForce2d() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddForce();
};

class AddRelativeForce2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  engine::ForceMode2D forceMode = engine::ForceMode2D::Force;
  Var<FsmVector2> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmVector3> vector3;
  bool everyFrame = false;

  AddRelativeForce2d() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddForce();
};

// The reset hook leaves the force mode as it was.
class AddTorque2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  engine::ForceMode2D forceMode = engine::ForceMode2D::Force;
  Var<FsmFloat> torque;
  bool everyFrame = false;

  AddTorque2d() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddTorque();
};

// Works on entry and in the fixed update, finishing after either unless every frame.
class SetVelocity2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmVector2> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  bool everyFrame = false;

  SetVelocity2d() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoSetVelocity();
};

// ---- readers and setters of one body -------------------------------------------------------

class GetVelocity2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmVector2> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  engine::Space space = engine::Space::World;
  bool everyFrame = false;

  GetVelocity2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetVelocity();
};

class GetSpeed2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmFloat> result;
  bool everyFrame = false;

  GetSpeed2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetSpeed();
};

class GetMass2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmFloat> result;

  GetMass2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetMass2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmFloat> mass;

  SetMass2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetGravity2dScale final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmFloat> gravityScale;

  SetGravity2dScale() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetIsKinematic2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmBool> isKinematic;

  SetIsKinematic2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// Sets or clears the rotation freeze (bit 4 of the constraints), keeping the other bits.
class SetIsFixedAngle2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmBool> isFixedAngle;
  bool everyFrame = false;

  SetIsFixedAngle2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetIsFixedAngle();
};

// The three tests of a body's state: the result, then the true or the false event.
enum class Body2dQuestion { Kinematic, Sleeping, FixedAngle };

template <Body2dQuestion Q>
class IsBody2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;
  EventPtr2d trueEvent;
  EventPtr2d falseEvent;
  Var<FsmBool> result;
  bool everyFrame = false;

  IsBody2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};

using IsKinematic2d = IsBody2d<Body2dQuestion::Kinematic>;
using IsSleeping2d = IsBody2d<Body2dQuestion::Sleeping>;
using IsFixedAngle2d = IsBody2d<Body2dQuestion::FixedAngle>;

class Sleep2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;

  Sleep2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class WakeUp2d final : public Rigidbody2dAction {
 public:
  OwnerRefPtr2d target;

  WakeUp2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- without a body --------------------------------------------------------------------

class SetGravity2d final : public FsmStateAction {
 public:
  Var<FsmVector2> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  bool everyFrame = false;

  SetGravity2d() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetGravity();
};

// Searches the scene anew on every call.
class WakeAllRigidBodies2d final : public FsmStateAction {
 public:
  bool everyFrame = false;

  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWakeAll();
};

class SetCollider2dIsTrigger final : public FsmStateAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmBool> isTrigger;
  bool setAllColliders = false;

  SetCollider2dIsTrigger() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- joints ------------------------------------------------------------------------------

class SetHingeJoint2dProperties final : public FsmStateAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmBool> useLimits;
  Var<FsmFloat> lowerAngle;
  Var<FsmFloat> upperAngle;
  Var<FsmBool> useMotor;
  Var<FsmFloat> motorSpeed;
  Var<FsmFloat> maximumMotorTorque;
  bool everyFrame = false;

  SetHingeJoint2dProperties() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::HingeJoint2D> joint_;
  engine::JointMotor2D motor_;
  engine::JointAngleLimits2D limits_;
};

class SetWheelJoint2dProperties final : public FsmStateAction {
 public:
  OwnerRefPtr2d target;
  Var<FsmBool> useMotor;
  Var<FsmFloat> motorSpeed;
  Var<FsmFloat> maximumMotorTorque;
  Var<FsmFloat> suspensionAngle;
  Var<FsmFloat> dampingRatio;
  Var<FsmFloat> frequency;
  bool everyFrame = false;

  SetWheelJoint2dProperties() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void Apply();

  engine::Ref<engine::WheelJoint2D> joint_;
  engine::JointMotor2D motor_;
  engine::JointSuspension2D suspension_;
};

void RegisterPhysics2dActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
