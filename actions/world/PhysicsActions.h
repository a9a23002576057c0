#pragma once
// Physics actions: push 3D rigid bodies (forces, torque, explosions), read and set a
// body's velocity, speed, mass, drag, gravity use, kinematic and sleep state, set the
// world's gravity, connect a joint to a body, and drive a character controller.
//
// The force actions and SetVelocity work in the fixed update when they repeat (they ask
// the machine for fixed updates in their preprocess hook), so a repeated force is given
// once per physics step. Vector inputs take x, y, z values that are none by default:
// each one given replaces that component. Space is 0 world, 1 self.

#include <memory>
#include <vector>

#include "actions/foundation/CachedComponentAction.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace engine {
class CharacterController;
class GameObject;
}  // namespace engine
namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

using RigidbodyAction = CachedComponentAction<engine::Rigidbody>;

// ---- forces (fixed update) ----

class AddForce final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> atPosition;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  int space = 0;
  engine::ForceMode forceMode = engine::ForceMode::Force;
  bool everyFrame = false;

  AddForce() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddForce();
};

class AddTorque final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  int space = 0;
  engine::ForceMode forceMode = engine::ForceMode::Force;
  bool everyFrame = false;

  AddTorque() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddTorque();
};

class AddExplosion final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> center;
  Var<FsmFloat> force;
  Var<FsmFloat> radius;
  Var<FsmFloat> upwardsModifier;
  engine::ForceMode forceMode = engine::ForceMode::Force;
  bool everyFrame = false;

  AddExplosion() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoAddExplosion();
};

class Explosion final : public FsmStateAction {
 public:
  Var<FsmVector3> center;
  Var<FsmFloat> force;
  Var<FsmFloat> radius;
  Var<FsmFloat> upwardsModifier;
  engine::ForceMode forceMode = engine::ForceMode::Force;
  Var<FsmInt> layer;  // kept with the action's data, not used
  std::vector<Var<FsmInt>> layerMask;
  Var<FsmBool> invertMask;
  bool everyFrame = false;

  Explosion() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoExplosion();
};

class SetVelocity final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  int space = 1;
  bool everyFrame = false;

  SetVelocity() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
  void OnFixedUpdate() override;

 private:
  void DoSetVelocity();
};

// ---- readers and setters of one body ----

class GetVelocity final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  int space = 0;
  bool everyFrame = false;

  GetVelocity() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetVelocity();
};

class GetSpeed final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> storeResult;
  bool everyFrame = false;

  GetSpeed() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoGetSpeed();
};

class GetMass final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> storeResult;

  GetMass() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetMass final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> mass;

  SetMass() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class SetDrag final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> drag;
  bool everyFrame = false;

  SetDrag() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetDrag();
};

class SetIsKinematic final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> isKinematic;

  SetIsKinematic() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class UseGravity final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> useGravity;

  UseGravity() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// IsKinematic and IsSleeping: a body state as a result and a true or false event.
template <bool Sleeping>
class BodyStateTest final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  std::shared_ptr<FsmEvent> trueEvent;
  std::shared_ptr<FsmEvent> falseEvent;
  Var<FsmBool> store;
  bool everyFrame = false;

  BodyStateTest() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoTest();
};
using IsKinematic = BodyStateTest<false>;
using IsSleeping = BodyStateTest<true>;

// Sleep and WakeUp.
template <bool Wake>
class BodySleepAction final : public RigidbodyAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;

  BodySleepAction() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};
using Sleep = BodySleepAction<false>;
using WakeUp = BodySleepAction<true>;

// ---- without a target ----

class SetGravity final : public FsmStateAction {
 public:
  Var<FsmVector3> vector;
  Var<FsmFloat> x;
  Var<FsmFloat> y;
  Var<FsmFloat> z;
  bool everyFrame = false;

  SetGravity() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoSetGravity();
};

class WakeAllRigidBodies final : public FsmStateAction {
 public:
  bool everyFrame = false;

  WakeAllRigidBodies() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoWakeAll();
  std::vector<engine::Ref<engine::Rigidbody>> bodies_;
};

class SetJointConnectedBody final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> joint;
  Var<FsmGameObject> rigidBody;

  SetJointConnectedBody() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

// ---- character controller ----

// The one-entry cache of target and controller the controller actions share.
class ControllerAction : public FsmStateAction {
 protected:
  // The controller of the target now (looked up when the target changed); none when the
  // target or its controller is missing.
  engine::CharacterController* Controller(const std::shared_ptr<FsmOwnerRef>& target);
  engine::Ref<engine::GameObject> previousGo_;
  engine::Ref<engine::CharacterController> controller_;
};

class ControllerMove final : public ControllerAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> moveVector;
  int space = 0;
  Var<FsmBool> perSecond;

  ControllerMove() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

class ControllerSimpleMove final : public ControllerAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmVector3> moveVector;
  Var<FsmFloat> speed;
  int space = 0;

  ControllerSimpleMove() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

class ControllerSettings final : public ControllerAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmFloat> height;
  Var<FsmFloat> radius;
  Var<FsmFloat> slopeLimit;
  Var<FsmFloat> stepOffset;
  Var<FsmVector3> center;
  Var<FsmBool> detectCollisions;
  bool everyFrame = false;

  ControllerSettings() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoControllerSettings();
};

class ControllerIsGrounded final : public ControllerAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  std::shared_ptr<FsmEvent> trueEvent;
  std::shared_ptr<FsmEvent> falseEvent;
  Var<FsmBool> storeResult;
  bool everyFrame = false;

  ControllerIsGrounded() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void DoControllerIsGrounded();
};

class GetControllerCollisionFlags final : public ControllerAction {
 public:
  std::shared_ptr<FsmOwnerRef> gameObject;
  Var<FsmBool> isGrounded;
  Var<FsmBool> none;
  Var<FsmBool> sides;
  Var<FsmBool> above;
  Var<FsmBool> below;

  GetControllerCollisionFlags() { Reset(); }
  void Reset() override;
  void OnUpdate() override;
};

void RegisterPhysicsActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
