#pragma once
// Physics contact and raycast actions: react to the 3D contact messages (collisions,
// triggers, controller hits, particle collisions) filtered by the other object's tag,
// read the contact data the machine stored for the last message, and cast rays into the
// 3D scene, once or every few frames.
//
// The event actions set the handler flag of their kind in their preprocess hook (the host
// then adds the forwarding component) and never finish. The readers act on entry and
// finish. Raycast stores its hit as the machine's last raycast hit; RaycastAll keeps its
// hits in one list shared by every RaycastAll, which GetRaycastAllInfo reads.

#include <memory>
#include <vector>

#include "core/FsmArray.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmStateAction.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/physics/RaycastHit.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::actions {

// Which contact message CollisionEvent reacts to.
enum class CollisionType : int { OnCollisionEnter = 0, OnCollisionStay = 1, OnCollisionExit = 2, OnControllerColliderHit = 3, OnParticleCollision = 4 };
// Which trigger message TriggerEvent reacts to.
enum class TriggerType : int { OnTriggerEnter = 0, OnTriggerStay = 1, OnTriggerExit = 2 };

class CollisionEvent final : public FsmStateAction {
 public:
  CollisionType collision = CollisionType::OnCollisionEnter;
  Var<FsmString> collideTag;
  std::shared_ptr<FsmEvent> sendEvent;
  Var<FsmGameObject> storeCollider;
  Var<FsmFloat> storeForce;

  CollisionEvent() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void DoCollisionEnter(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoCollisionStay(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoCollisionExit(const std::shared_ptr<engine::Collision>& collisionInfo) override;
  void DoControllerColliderHit(const std::shared_ptr<engine::ControllerColliderHit>& hit) override;
  void DoParticleCollision(const engine::Ref<engine::GameObject>& other) override;

 private:
  void OnCollision(CollisionType kind, const std::shared_ptr<engine::Collision>& collisionInfo);
  void Matched(const engine::Ref<engine::GameObject>& other, float force);
};

class TriggerEvent final : public FsmStateAction {
 public:
  TriggerType trigger = TriggerType::OnTriggerEnter;
  Var<FsmString> collideTag;
  std::shared_ptr<FsmEvent> sendEvent;
  Var<FsmGameObject> storeCollider;

  TriggerEvent() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void DoTriggerEnter(const engine::Ref<engine::Collider>& other) override;
  void DoTriggerStay(const engine::Ref<engine::Collider>& other) override;
  void DoTriggerExit(const engine::Ref<engine::Collider>& other) override;

 private:
  void OnTrigger(TriggerType kind, const engine::Ref<engine::Collider>& other);
};

class GetCollisionInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmVector3> relativeVelocity;
  Var<FsmFloat> relativeSpeed;
  Var<FsmVector3> contactPoint;
  Var<FsmVector3> contactNormal;
  Var<FsmString> physicsMaterialName;

  GetCollisionInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetTriggerInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmString> physicsMaterialName;

  GetTriggerInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetJointBreakInfo final : public FsmStateAction {
 public:
  Var<FsmFloat> breakForce;

  GetJointBreakInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetParticleCollisionInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;

  GetParticleCollisionInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
};

class GetControllerHitInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmVector3> contactPoint;
  Var<FsmVector3> contactNormal;
  Var<FsmVector3> moveDirection;
  Var<FsmFloat> moveLength;
  Var<FsmString> physicsMaterialName;

  GetControllerHitInfo() { Reset(); }
  void Reset() override;
  void OnPreprocess() override;
  void OnEnter() override;
};

// The parameters and timing Raycast and RaycastAll share (their only other parameter,
// the hit object or objects, comes after store did hit in the stored order).
class RaycastBase : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> fromGameObject;
  Var<FsmVector3> fromPosition;
  Var<FsmVector3> direction;
  int space = 1;  // 0 world, 1 self
  Var<FsmFloat> distance;
  std::shared_ptr<FsmEvent> hitEvent;
  Var<FsmBool> storeDidHit;
  Var<FsmVector3> storeHitPoint;
  Var<FsmVector3> storeHitNormal;
  Var<FsmFloat> storeHitDistance;
  Var<FsmInt> repeatInterval;
  std::vector<Var<FsmInt>> layerMask;
  Var<FsmBool> invertMask;
  Var<FsmColor> debugColor;
  Var<FsmBool> debug;

  void OnEnter() override;
  void OnUpdate() override;

 protected:
  void ResetBase();
  // Where and how far the cast goes, its length and layer mask; false when it casts
  // nothing (distance 0). Reloads the countdown.
  bool Prepare(engine::Vector3& origin, engine::Vector3& worldDirection, float& length, int& mask);
  virtual void DoRaycast() = 0;
  // Writes the hit outputs, sends the hit event and draws the debug line.
  void Report(const engine::RaycastHit* hit, const engine::Vector3& origin, const engine::Vector3& worldDirection,
              float length);
  int RepeatInterval() const;
  int repeat_ = 1;
};

class Raycast final : public RaycastBase {
 public:
  Var<FsmGameObject> storeHitObject;

  Raycast() { Reset(); }
  void Reset() override;

 private:
  void DoRaycast() override;
};

class RaycastAll final : public RaycastBase {
 public:
  Var<FsmArray> storeHitObjects;

  // The hits of the last cast of any RaycastAll (empty until the first cast).
  static std::vector<engine::RaycastHit>& LastHits();
  static bool HasCast();

  RaycastAll() { Reset(); }
  void Reset() override;

 private:
  void DoRaycast() override;
};

class GetRaycastHitInfo final : public FsmStateAction {
 public:
  Var<FsmGameObject> gameObjectHit;
  Var<FsmVector3> point;
  Var<FsmVector3> normal;
  Var<FsmFloat> distance;
  bool everyFrame = false;

  GetRaycastHitInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void StoreRaycastInfo();
};

class GetRaycastAllInfo final : public FsmStateAction {
 public:
  Var<FsmArray> storeHitObjects;
  Var<FsmArray> points;
  Var<FsmArray> normals;
  Var<FsmArray> distances;
  bool everyFrame = false;

  GetRaycastAllInfo() { Reset(); }
  void Reset() override;
  void OnEnter() override;
  void OnUpdate() override;

 private:
  void StoreRaycastAllInfo();
};

void RegisterPhysicsContactActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::actions
