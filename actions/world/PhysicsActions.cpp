#include "actions/world/PhysicsActions.h"

#include <span>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;

namespace {

Vector3 WithAxes(Vector3 v, const Var<FsmFloat>& x, const Var<FsmFloat>& y, const Var<FsmFloat>& z) {
  if (Given(x)) v.x = x->Value;
  if (Given(y)) v.y = y->Value;
  if (Given(z)) v.z = z->Value;
  return v;
}

float Stored(const Var<FsmFloat>& f) { return f ? f->Value : 0.0f; }

void AskForFixedUpdates(FsmStateAction& action) {
  if (action.Fsm != nullptr) action.Fsm->SetHandleFixedUpdate(true);
}

}  // namespace

// ---- AddForce ---------------------------------------------------------------------------------

void AddForce::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  atPosition = NoneVar<FsmVector3>();
  vector.reset();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = 0;
  forceMode = engine::ForceMode::Force;
  everyFrame = false;
}

void AddForce::OnPreprocess() { AskForFixedUpdates(*this); }
void AddForce::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoAddForce(); });
}
void AddForce::OnFixedUpdate() { DoAddForce(); }

void AddForce::DoAddForce() {
  if (!UpdateCache(TargetOf(*this, gameObject))) return;
  Rigidbody& rb = *GetRigidbody();
  const Vector3 force = WithAxes(Given(vector) ? vector->Value : Vector3(), x, y, z);
  if (space != 0)
    rb.AddRelativeForce(force, forceMode);
  else if (Given(atPosition))
    rb.AddForceAtPosition(force, atPosition->Value, forceMode);
  else
    rb.AddForce(force, forceMode);
}

// ---- AddTorque ----------------------------------------------------------------------------------

void AddTorque::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // The vector is left as it was.
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = 0;
  forceMode = engine::ForceMode::Force;
  everyFrame = false;
}

void AddTorque::OnPreprocess() { AskForFixedUpdates(*this); }
void AddTorque::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoAddTorque(); });
}
void AddTorque::OnFixedUpdate() { DoAddTorque(); }

void AddTorque::DoAddTorque() {
  if (!UpdateCache(TargetOf(*this, gameObject))) return;
  Rigidbody& rb = *GetRigidbody();
  const Vector3 base = Given(vector) ? vector->Value : Vector3(Stored(x), Stored(y), Stored(z));
  const Vector3 torque = WithAxes(base, x, y, z);
  if (space != 0)
    rb.AddRelativeTorque(torque, forceMode);
  else
    rb.AddTorque(torque, forceMode);
}

// ---- AddExplosion, Explosion ---------------------------------------------------------------------

void AddExplosion::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  center = NoneVar<FsmVector3>();
  // Force and radius are left as they were.
  upwardsModifier = 0.0f;
  forceMode = engine::ForceMode::Force;
  everyFrame = false;
}

void AddExplosion::OnPreprocess() { AskForFixedUpdates(*this); }
void AddExplosion::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoAddExplosion(); });
}
void AddExplosion::OnFixedUpdate() { DoAddExplosion(); }

void AddExplosion::DoAddExplosion() {
  if (!center) return;
  if (!UpdateCache(TargetOf(*this, gameObject))) return;
  GetRigidbody()->AddExplosionForce(Stored(force), center->Value, Stored(radius), Stored(upwardsModifier), forceMode);
}

void Explosion::Reset() {
  center.reset();
  // Force and radius are left as they were.
  upwardsModifier = 0.0f;
  forceMode = engine::ForceMode::Force;
  layer.reset();
  layerMask.clear();
  invertMask = false;
  everyFrame = false;
}

void Explosion::OnPreprocess() { AskForFixedUpdates(*this); }
void Explosion::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoExplosion(); });
}
void Explosion::OnFixedUpdate() { DoExplosion(); }

// One push per collider in the sphere: a body with two colliders there is pushed twice.
void Explosion::DoExplosion() {
  const Vector3 at = center ? center->Value : Vector3();
  const auto colliders = engine::Physics::OverlapSphere(at, Stored(radius), engine::Physics::AllLayers);
  const int mask = ActionUtil::LayerArrayToLayerMask(std::span<const Var<FsmInt>>(layerMask), invertMask && invertMask->Value);
  for (const Ref<engine::Collider>& c : colliders) {
    if (!c.exists() || c->owner() == nullptr) continue;
    const Ref<Rigidbody> rb = c->owner()->GetComponent<Rigidbody>();
    if (!rb.exists()) continue;
    if (!engine::LayerMask::Contains(mask, c->owner()->layer())) continue;
    rb->AddExplosionForce(Stored(force), at, Stored(radius), Stored(upwardsModifier), forceMode);
  }
}

// ---- SetVelocity, GetVelocity, GetSpeed ------------------------------------------------------------

void SetVelocity::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  vector.reset();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  space = 1;
  everyFrame = false;
}

void SetVelocity::OnPreprocess() { AskForFixedUpdates(*this); }
void SetVelocity::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSetVelocity(); });
}
void SetVelocity::OnFixedUpdate() {
  DoSetVelocity();
  EveryFrame::FinishUnless(*this, everyFrame);
}

void SetVelocity::DoSetVelocity() {
  const Ref<GameObject> go = TargetOf(*this, gameObject);
  if (!UpdateCache(go)) return;
  Rigidbody& rb = *GetRigidbody();
  const engine::Transform& t = *go->transformPtr();
  Vector3 v;
  if (Given(vector))
    v = vector->Value;
  else
    v = space != 0 ? t.InverseTransformDirection(rb.velocity()) : rb.velocity();
  v = WithAxes(v, x, y, z);
  if (space != 0) v = t.TransformDirection(v);
  rb.setVelocity(v);
}

void GetVelocity::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  vector.reset();
  x.reset();
  y.reset();
  z.reset();
  space = 0;
  everyFrame = false;
}

void GetVelocity::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetVelocity(); });
}
void GetVelocity::OnUpdate() { DoGetVelocity(); }

void GetVelocity::DoGetVelocity() {
  const Ref<GameObject> go = TargetOf(*this, gameObject);
  if (!UpdateCache(go)) return;
  Vector3 v = GetRigidbody()->velocity();
  if (space == 1) v = go->transformPtr()->InverseTransformDirection(v);
  WriteOut(vector, v);
  WriteOut(x, v.x);
  WriteOut(y, v.y);
  WriteOut(z, v.z);
}

void GetSpeed::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  storeResult.reset();
  everyFrame = false;
}

void GetSpeed::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoGetSpeed(); });
}
void GetSpeed::OnUpdate() { DoGetSpeed(); }

void GetSpeed::DoGetSpeed() {
  if (!storeResult) return;
  if (!UpdateCache(TargetOf(*this, gameObject))) return;
  WriteOut(storeResult, GetRigidbody()->velocity().magnitude());
}

// ---- mass, drag, kinematic, gravity ----------------------------------------------------------------

void GetMass::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  storeResult.reset();
}

void GetMass::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) WriteOut(storeResult, GetRigidbody()->mass());
  Finish();
}

void SetMass::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  mass = 1.0f;
}

void SetMass::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) GetRigidbody()->setMass(Stored(mass));
  Finish();
}

void SetDrag::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  drag = 1.0f;
  // Every frame is left as it was.
}

void SetDrag::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSetDrag(); });
}
void SetDrag::OnUpdate() { DoSetDrag(); }

void SetDrag::DoSetDrag() {
  if (UpdateCache(TargetOf(*this, gameObject))) GetRigidbody()->setDrag(Stored(drag));
}

void SetIsKinematic::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  isKinematic = false;
}

void SetIsKinematic::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) GetRigidbody()->setIsKinematic(isKinematic && isKinematic->Value);
  Finish();
}

void UseGravity::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  useGravity = true;
}

void UseGravity::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) GetRigidbody()->setUseGravity(useGravity && useGravity->Value);
  Finish();
}

// ---- IsKinematic, IsSleeping, Sleep, WakeUp ------------------------------------------------------

template <bool Sleeping>
void BodyStateTest<Sleeping>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  trueEvent.reset();
  falseEvent.reset();
  store.reset();
  everyFrame = false;
}

template <bool Sleeping>
void BodyStateTest<Sleeping>::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}

template <bool Sleeping>
void BodyStateTest<Sleeping>::OnUpdate() {
  DoTest();
}

template <bool Sleeping>
void BodyStateTest<Sleeping>::DoTest() {
  if (!this->UpdateCache(TargetOf(*this, gameObject))) return;
  const Rigidbody& rb = *this->GetRigidbody();
  const bool outcome = Sleeping ? rb.IsSleeping() : rb.isKinematic();
  WriteOut(store, outcome);
  SendIfSet(*this, outcome ? trueEvent : falseEvent);
}

template class BodyStateTest<false>;
template class BodyStateTest<true>;

template <bool Wake>
void BodySleepAction<Wake>::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
}

template <bool Wake>
void BodySleepAction<Wake>::OnEnter() {
  if (this->UpdateCache(TargetOf(*this, gameObject))) {
    if constexpr (Wake)
      this->GetRigidbody()->WakeUp();
    else
      this->GetRigidbody()->Sleep();
  }
  this->Finish();
}

template class BodySleepAction<false>;
template class BodySleepAction<true>;

// ---- SetGravity, WakeAllRigidBodies, SetJointConnectedBody ----------------------------------------

void SetGravity::Reset() {
  vector.reset();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  z = NoneVar<FsmFloat>();
  everyFrame = false;
}

void SetGravity::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoSetGravity(); });
}
void SetGravity::OnUpdate() { DoSetGravity(); }

void SetGravity::DoSetGravity() {
  engine::Physics::setGravity(WithAxes(vector ? vector->Value : Vector3(), x, y, z));
}

void WakeAllRigidBodies::Reset() { everyFrame = false; }

void WakeAllRigidBodies::OnEnter() {
  bodies_ = engine::Object::FindObjectsOfType<Rigidbody>();
  EveryFrame::Enter(*this, everyFrame, [this] { DoWakeAll(); });
}
void WakeAllRigidBodies::OnUpdate() { DoWakeAll(); }

void WakeAllRigidBodies::DoWakeAll() {
  bodies_ = engine::Object::FindObjectsOfType<Rigidbody>();
  for (const Ref<Rigidbody>& rb : bodies_)
    if (rb.exists()) rb->WakeUp();
}

void SetJointConnectedBody::Reset() {
  joint = std::make_shared<FsmOwnerRef>();
  rigidBody.reset();
}

void SetJointConnectedBody::OnEnter() {
  const Ref<GameObject> go = TargetOf(*this, joint);
  if (go.exists()) {
    if (const Ref<engine::Joint> j = go->GetComponent<engine::Joint>(); j.exists()) {
      const Ref<GameObject> other = ValueOf(rigidBody);
      j->setConnectedBody(other.exists() ? other->GetComponent<Rigidbody>() : Ref<Rigidbody>());
    }
  }
  Finish();
}

// ---- character controller -----------------------------------------------------------------------

engine::CharacterController* ControllerAction::Controller(const std::shared_ptr<FsmOwnerRef>& target) {
  const Ref<GameObject> go = TargetOf(*this, target);
  if (!go.exists()) return nullptr;
  if (!(go == previousGo_)) {
    controller_ = go->GetComponent<engine::CharacterController>();
    previousGo_ = go;
  }
  return controller_.exists() ? controller_.ptr() : nullptr;
}

namespace {
Vector3 InWorld(const engine::CharacterController& c, const Vector3& v, int space) {
  return space != 0 ? c.owner()->transformPtr()->TransformDirection(v) : v;
}
}  // namespace

void ControllerMove::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  moveVector = NoneVar<FsmVector3>();
  space = 0;
  perSecond = true;
}

void ControllerMove::OnUpdate() {
  engine::CharacterController* c = Controller(gameObject);
  if (c == nullptr) return;
  Vector3 move = InWorld(*c, moveVector ? moveVector->Value : Vector3(), space);
  if (perSecond && perSecond->Value) move = move * engine::Time::deltaTime();
  c->Move(move);
}

void ControllerSimpleMove::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  moveVector = NoneVar<FsmVector3>();
  speed = 1.0f;
  space = 0;
}

void ControllerSimpleMove::OnUpdate() {
  engine::CharacterController* c = Controller(gameObject);
  if (c == nullptr) return;
  c->SimpleMove(InWorld(*c, moveVector ? moveVector->Value : Vector3(), space) * Stored(speed));
}

void ControllerSettings::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  height = NoneVar<FsmFloat>();
  radius = NoneVar<FsmFloat>();
  slopeLimit = NoneVar<FsmFloat>();
  stepOffset = NoneVar<FsmFloat>();
  center = NoneVar<FsmVector3>();
  detectCollisions = NoneVar<FsmBool>();
  everyFrame = false;
}

void ControllerSettings::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoControllerSettings(); });
}
void ControllerSettings::OnUpdate() { DoControllerSettings(); }

void ControllerSettings::DoControllerSettings() {
  engine::CharacterController* c = Controller(gameObject);
  if (c == nullptr) return;
  if (Given(height)) c->setHeight(height->Value);
  if (Given(radius)) c->setRadius(radius->Value);
  if (Given(slopeLimit)) c->setSlopeLimit(slopeLimit->Value);
  if (Given(stepOffset)) c->setStepOffset(stepOffset->Value);
  if (Given(center)) c->setCenter(center->Value);
  if (Given(detectCollisions)) c->setDetectCollisions(detectCollisions->Value);
}

void ControllerIsGrounded::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  trueEvent.reset();
  falseEvent.reset();
  storeResult.reset();
  everyFrame = false;
}

void ControllerIsGrounded::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoControllerIsGrounded(); });
}
void ControllerIsGrounded::OnUpdate() { DoControllerIsGrounded(); }

void ControllerIsGrounded::DoControllerIsGrounded() {
  engine::CharacterController* c = Controller(gameObject);
  if (c == nullptr) return;
  const bool grounded = c->isGrounded();
  WriteOut(storeResult, grounded);
  SendIfSet(*this, grounded ? trueEvent : falseEvent);
}

void GetControllerCollisionFlags::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  isGrounded.reset();
  none.reset();
  sides.reset();
  above.reset();
  below.reset();
}

void GetControllerCollisionFlags::OnUpdate() {
  engine::CharacterController* c = Controller(gameObject);
  if (c == nullptr) return;
  const int flags = static_cast<int>(c->collisionFlags());
  WriteOut(isGrounded, c->isGrounded());
  WriteOut(none, flags == 0);
  WriteOut(sides, (flags & 1) != 0);
  WriteOut(above, (flags & 2) != 0);
  WriteOut(below, (flags & 4) != 0);
}

// ---- registration ---------------------------------------------------------------------------------

namespace {

template <class T>
auto BodyType(engine::rt::TypeRegistry& reg, std::string_view name) {
  return reg.type<T>(texts::kActionsNamespace, name)
      .template base<RigidbodyAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Physics))
      .field("gameObject", &T::gameObject, ParamRequiredAttribute());
}

template <class T>
void RegisterStateTest(engine::rt::TypeRegistry& reg, std::string_view name) {
  BodyType<T>(reg, name)
      .field("trueEvent", &T::trueEvent)
      .field("falseEvent", &T::falseEvent)
      .field("store", &T::store, ParamEditorHintAttribute(ParamEditorHint::Variable))
      .field("everyFrame", &T::everyFrame);
}

template <class T>
auto ControllerType(engine::rt::TypeRegistry& reg, std::string_view name) {
  return reg.type<T>(texts::kActionsNamespace, name)
      .template base<ControllerAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Character))
      .field("gameObject", &T::gameObject, ParamRequiredAttribute());
}

}  // namespace

void RegisterPhysicsActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Physics);
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);

  BodyType<AddForce>(reg, "AddForce")
      .field("atPosition", &AddForce::atPosition)
      .field("vector", &AddForce::vector)
      .field("x", &AddForce::x)
      .field("y", &AddForce::y)
      .field("z", &AddForce::z)
      .field("space", &AddForce::space)
      .field("forceMode", &AddForce::forceMode)
      .field("everyFrame", &AddForce::everyFrame);
  BodyType<AddTorque>(reg, "AddTorque")
      .field("vector", &AddTorque::vector)
      .field("x", &AddTorque::x)
      .field("y", &AddTorque::y)
      .field("z", &AddTorque::z)
      .field("space", &AddTorque::space)
      .field("forceMode", &AddTorque::forceMode)
      .field("everyFrame", &AddTorque::everyFrame);
  BodyType<AddExplosion>(reg, "AddExplosion")
      .field("center", &AddExplosion::center)
      .field("force", &AddExplosion::force)
      .field("radius", &AddExplosion::radius)
      .field("upwardsModifier", &AddExplosion::upwardsModifier)
      .field("forceMode", &AddExplosion::forceMode)
      .field("everyFrame", &AddExplosion::everyFrame);
  reg.type<Explosion>(ns, "Explosion")
      .base<FsmStateAction>()
      .attributes(category)
      .field("center", &Explosion::center, ParamRequiredAttribute())
      .field("force", &Explosion::force)
      .field("radius", &Explosion::radius)
      .field("upwardsModifier", &Explosion::upwardsModifier)
      .field("forceMode", &Explosion::forceMode)
      .field("layer", &Explosion::layer)
      .field("layerMask", &Explosion::layerMask)
      .field("invertMask", &Explosion::invertMask)
      .field("everyFrame", &Explosion::everyFrame);
  BodyType<SetVelocity>(reg, "SetVelocity")
      .field("vector", &SetVelocity::vector)
      .field("x", &SetVelocity::x)
      .field("y", &SetVelocity::y)
      .field("z", &SetVelocity::z)
      .field("space", &SetVelocity::space)
      .field("everyFrame", &SetVelocity::everyFrame);
  BodyType<GetVelocity>(reg, "GetVelocity")
      .field("vector", &GetVelocity::vector, store)
      .field("x", &GetVelocity::x, store)
      .field("y", &GetVelocity::y, store)
      .field("z", &GetVelocity::z, store)
      .field("space", &GetVelocity::space)
      .field("everyFrame", &GetVelocity::everyFrame);
  BodyType<GetSpeed>(reg, "GetSpeed")
      .field("storeResult", &GetSpeed::storeResult, ParamRequiredAttribute(), store)
      .field("everyFrame", &GetSpeed::everyFrame);
  BodyType<GetMass>(reg, "GetMass").field("storeResult", &GetMass::storeResult, ParamRequiredAttribute(), store);
  BodyType<SetMass>(reg, "SetMass").field("mass", &SetMass::mass, ParamRequiredAttribute());
  BodyType<SetDrag>(reg, "SetDrag").field("drag", &SetDrag::drag, ParamRequiredAttribute()).field("everyFrame", &SetDrag::everyFrame);
  BodyType<SetIsKinematic>(reg, "SetIsKinematic").field("isKinematic", &SetIsKinematic::isKinematic, ParamRequiredAttribute());
  BodyType<UseGravity>(reg, "UseGravity").field("useGravity", &UseGravity::useGravity, ParamRequiredAttribute());
  RegisterStateTest<IsKinematic>(reg, "IsKinematic");
  RegisterStateTest<IsSleeping>(reg, "IsSleeping");
  BodyType<Sleep>(reg, "Sleep");
  BodyType<WakeUp>(reg, "WakeUp");

  reg.type<SetGravity>(ns, "SetGravity")
      .base<FsmStateAction>()
      .attributes(category)
      .field("vector", &SetGravity::vector)
      .field("x", &SetGravity::x)
      .field("y", &SetGravity::y)
      .field("z", &SetGravity::z)
      .field("everyFrame", &SetGravity::everyFrame);
  reg.type<WakeAllRigidBodies>(ns, "WakeAllRigidBodies")
      .base<FsmStateAction>()
      .attributes(category)
      .field("everyFrame", &WakeAllRigidBodies::everyFrame);
  reg.type<SetJointConnectedBody>(ns, "SetJointConnectedBody")
      .base<FsmStateAction>()
      .attributes(category)
      .field("joint", &SetJointConnectedBody::joint, ParamRequiredAttribute())
      .field("rigidBody", &SetJointConnectedBody::rigidBody);

  reg.type<ControllerAction>(ns, "ControllerAction").base<FsmStateAction>().abstract();
  ControllerType<ControllerMove>(reg, "ControllerMove")
      .field("moveVector", &ControllerMove::moveVector, ParamRequiredAttribute())
      .field("space", &ControllerMove::space)
      .field("perSecond", &ControllerMove::perSecond);
  ControllerType<ControllerSimpleMove>(reg, "ControllerSimpleMove")
      .field("moveVector", &ControllerSimpleMove::moveVector, ParamRequiredAttribute())
      .field("speed", &ControllerSimpleMove::speed)
      .field("space", &ControllerSimpleMove::space);
  ControllerType<ControllerSettings>(reg, "ControllerSettings")
      .field("height", &ControllerSettings::height)
      .field("radius", &ControllerSettings::radius)
      .field("slopeLimit", &ControllerSettings::slopeLimit)
      .field("stepOffset", &ControllerSettings::stepOffset)
      .field("center", &ControllerSettings::center)
      .field("detectCollisions", &ControllerSettings::detectCollisions)
      .field("everyFrame", &ControllerSettings::everyFrame);
  ControllerType<ControllerIsGrounded>(reg, "ControllerIsGrounded")
      .field("trueEvent", &ControllerIsGrounded::trueEvent)
      .field("falseEvent", &ControllerIsGrounded::falseEvent)
      .field("storeResult", &ControllerIsGrounded::storeResult, store)
      .field("everyFrame", &ControllerIsGrounded::everyFrame);
  ControllerType<GetControllerCollisionFlags>(reg, "GetControllerCollisionFlags")
      .field("isGrounded", &GetControllerCollisionFlags::isGrounded, store)
      .field("none", &GetControllerCollisionFlags::none, store)
      .field("sides", &GetControllerCollisionFlags::sides, store)
      .field("above", &GetControllerCollisionFlags::above, store)
      .field("below", &GetControllerCollisionFlags::below, store);
}

}  // namespace ludomat::actions
