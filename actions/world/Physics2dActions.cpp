/*
 * Defines the 2D physics actions and registers them by name with their editable fields. Body
 * actions share one path: a hook calls the Do method, which resolves the target's Rigidbody2D
 * through the component cache and works only when there is one. EveryFrame::Enter runs that work
 * on entry and finishes the action unless everyFrame is set, after which the update or fixed
 * update hook repeats it. Force and velocity actions must first ask the state machine for fixed
 * updates, in OnPreprocess. Joint actions instead look the joint up once at entry and then edit
 * their own copies of its settings, so Apply depends on OnEnter having run.
 */
#include "actions/world/Physics2dActions.h"

#include <string_view>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "core/Fsm.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// Held as an int so that it can be combined directly with the int mask that constraints() returns;
// both setting and testing the fixed angle use it.
constexpr int kFreezeRotation = static_cast<int>(engine::RigidbodyConstraints2D::FreezeRotation);

// Switches fixed updates on for the whole state machine, not just this action, and nothing here
// switches them off again. The OnFixedUpdate hooks of the force, torque and velocity actions rely
// on it. An action not yet attached to a machine is left alone.
void AskFixedUpdates(FsmStateAction& action) {
  if (action.Fsm != nullptr) action.Fsm->SetHandleFixedUpdate(true);
}

// Steps 2 to 4 of the 2D force rule: the vector, or (x, y) read from the floats; vector 3's
// x and y when given; then each float that is given.
engine::Vector2 ForceOf(const Var<FsmVector2>& vector, const Var<FsmFloat>& x, const Var<FsmFloat>& y,
                        const Var<FsmVector3>& vector3) {
  // The fallback only asks whether x and y exist, not whether they are given, so a missing float
  // counts as 0 instead of being dereferenced.
  engine::Vector2 force = Given(vector) ? vector->Value
                                        : engine::Vector2(x ? x->Value : 0.0f, y ? y->Value : 0.0f);
  // Replaces both components at once; z is dropped because the force is two-dimensional.
  if (Given(vector3)) force = engine::Vector2(vector3->Value.x, vector3->Value.y);
  // The floats come last, so they win over both vectors one axis at a time. With vector (1, 2),
  // vector3 (5, 6, 7) and only x given as 9, the force goes (1, 2), then (5, 6), then (9, 6).
  if (Given(x)) force.x = x->Value;
  if (Given(y)) force.y = y->Value;
  return force;
}

}  // namespace

// Resolves the target again on each call, so a target that changes while the action runs is
// followed. Null is a normal answer that callers must check, and they use the pointer only within
// the current call instead of storing it.
engine::Rigidbody2D* Rigidbody2dAction::Body(const OwnerRefPtr2d& target) {
  if (!UpdateCache(TargetOf(*this, target))) return nullptr;
  return GetRigidbody2D().ptr();
}

// ---- forces ---------------------------------------------------------------------------------

void AddForce2d::Reset() {
  // A fresh owner reference for each reset keeps two actions from sharing, and so changing, one
  // another's target.
  target = std::make_shared<FsmOwnerRef>();
  forceMode = engine::ForceMode2D::Force;
  // None here means the force acts on the body as a whole; x, y and vector3 are None so that they
  // do not override vector until someone sets them.
  atPosition = NoneVar<FsmVector2>();
  vector = Var<FsmVector2>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  vector3 = NoneVar<FsmVector3>();
  everyFrame = false;
}
void AddForce2d::OnPreprocess() { AskFixedUpdates(*this); }
// With everyFrame off this is the single application. In Force mode it acts for one physics step:
// a force of 10 on a mass of 2 with a step of 0.02 s changes the velocity by 10 / 2 * 0.02 = 0.1.
void AddForce2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoAddForce(); }); }
// Does not finish the action itself: a one-shot has already been finished by OnEnter, so this hook
// serves the everyFrame case.
void AddForce2d::OnFixedUpdate() { DoAddForce(); }
void AddForce2d::DoAddForce() {
  engine::Rigidbody2D* body = Body(target);
  if (body == nullptr) return;
  const engine::Vector2 force = ForceOf(vector, x, y, vector3);
  // A force applied away from the centre of mass also turns the body, so the position must be left
  // None for a pure push.
  if (Given(atPosition)) body->AddForceAtPosition(force, atPosition->Value, forceMode);
  else body->AddForce(force, forceMode);
}

void AddRelativeForce2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  forceMode = engine::ForceMode2D::Force;
  vector = Var<FsmVector2>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  vector3 = NoneVar<FsmVector3>();
  everyFrame = false;
}
void AddRelativeForce2d::OnPreprocess() { AskFixedUpdates(*this); }
void AddRelativeForce2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoAddForce(); }); }
void AddRelativeForce2d::OnFixedUpdate() { DoAddForce(); }
void AddRelativeForce2d::DoAddForce() {
  // The vector is built by the same rules as in AddForce2d but is read in the body's own axes, so
  // its world direction turns with the body. There is no position variant.
  if (engine::Rigidbody2D* body = Body(target)) body->AddRelativeForce(ForceOf(vector, x, y, vector3), forceMode);
}

void AddTorque2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  torque = Var<FsmFloat>();
  everyFrame = false;
}
void AddTorque2d::OnPreprocess() { AskFixedUpdates(*this); }
void AddTorque2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoAddTorque(); }); }
void AddTorque2d::OnFixedUpdate() { DoAddTorque(); }
void AddTorque2d::DoAddTorque() {
  // A torque variable that does not exist counts as 0, so the call is still made but adds no turn.
  if (engine::Rigidbody2D* body = Body(target)) body->AddTorque(torque ? torque->Value : 0.0f, forceMode);
}

void SetVelocity2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector = Var<FsmVector2>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetVelocity2d::OnPreprocess() { AskFixedUpdates(*this); }
void SetVelocity2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetVelocity(); }); }
// Goes through Enter again, unlike the force hooks, so the finishing rule is applied here as well
// as on entry.
void SetVelocity2d::OnFixedUpdate() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetVelocity(); }); }
void SetVelocity2d::DoSetVelocity() {
  engine::Rigidbody2D* body = Body(target);
  if (body == nullptr) return;
  // Starting from the current velocity lets an axis without a value keep its motion. With the body
  // at (3, 4), no vector and y given as 0, the result is (3, 0), which stops the vertical movement
  // only.
  engine::Vector2 v = Given(vector) ? vector->Value : body->velocity();
  if (Given(x)) v.x = x->Value;
  if (Given(y)) v.y = y->Value;
  body->setVelocity(v);
}

// ---- readers and setters --------------------------------------------------------------------

void GetVelocity2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  vector = Var<FsmVector2>();
  x = Var<FsmFloat>();
  y = Var<FsmFloat>();
  space = engine::Space::World;
  everyFrame = false;
}
void GetVelocity2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoGetVelocity(); }); }
void GetVelocity2d::OnUpdate() { DoGetVelocity(); }
void GetVelocity2d::DoGetVelocity() {
  engine::Rigidbody2D* body = Body(target);
  if (body == nullptr) return;
  engine::Vector2 v = body->velocity();
  // The body reports its velocity in world axes, so Self needs a conversion by the transform. For
  // a body turned 90 degrees counter-clockwise, a world velocity of (0, 2) becomes (2, 0), since
  // its local x axis points up. The local z is discarded.
  if (space == engine::Space::Self) {
    const engine::Vector3 local = body->transform()->InverseTransformDirection(engine::Vector3(v.x, v.y, 0.0f));
    v = engine::Vector2(local.x, local.y);
  }
  // The three outputs come from the same, already converted vector, so x and y agree with it
  // whichever space is chosen.
  WriteOut(vector, v);
  WriteOut(x, v.x);
  WriteOut(y, v.y);
}

void GetSpeed2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  result = Var<FsmFloat>();
  everyFrame = false;
}
void GetSpeed2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoGetSpeed(); }); }
void GetSpeed2d::OnUpdate() { DoGetSpeed(); }
void GetSpeed2d::DoGetSpeed() {
  // Checked before the body lookup, so without a result to fill neither the lookup nor its warning
  // for a missing body takes place.
  if (!Given(result)) return;
  // The length of the velocity, so (3, 4) gives 5. It has no sign and does not depend on a choice
  // of space. Without a body the result keeps its earlier value.
  if (engine::Rigidbody2D* body = Body(target)) result->Value = body->velocity().magnitude();
}

void GetMass2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  result = Var<FsmFloat>();
}
void GetMass2d::OnEnter() {
  // Without a body the result is not written and keeps what it held, yet the action still finishes
  // so that the state is not held up.
  if (engine::Rigidbody2D* body = Body(target)) WriteOut(result, body->mass());
  Finish();
}

void SetMass2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  // The default of 1 is written to the body like any other value; this action has no setting that
  // means leave the mass unchanged.
  mass = 1.0f;
}
void SetMass2d::OnEnter() {
  if (engine::Rigidbody2D* body = Body(target)) body->setMass(ValueOf(mass));
  Finish();
}

void SetGravity2dScale::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  gravityScale = 1.0f;
}
void SetGravity2dScale::OnEnter() {
  // Affects this one body only, as a factor on the world gravity that SetGravity2d changes: with a
  // gravity of -10, a scale of 0.5 makes it fall at -5.
  if (engine::Rigidbody2D* body = Body(target)) body->setGravityScale(ValueOf(gravityScale));
  Finish();
}

void SetIsKinematic2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  isKinematic = false;
}
void SetIsKinematic2d::OnEnter() {
  // The change outlasts the action: nothing here puts the earlier kinematic state back when the
  // state is left.
  if (engine::Rigidbody2D* body = Body(target)) body->setIsKinematic(ValueOf(isKinematic));
  Finish();
}

void SetIsFixedAngle2d::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  isFixedAngle = false;
  everyFrame = false;
}
void SetIsFixedAngle2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetIsFixedAngle(); }); }
void SetIsFixedAngle2d::OnUpdate() { DoSetIsFixedAngle(); }
void SetIsFixedAngle2d::DoSetIsFixedAngle() {
  engine::Rigidbody2D* body = Body(target);
  if (body == nullptr) return;
  // Reads the mask afresh on each call, so position freezes that something else sets between
  // frames survive. If the rotation flag is 4, a mask of 1 becomes 5 when the angle is fixed, and
  // 5 goes back to 1 when it is released.
  const int c = body->constraints();
  body->setConstraints(ValueOf(isFixedAngle) ? (c | kFreezeRotation) : (c & ~kFreezeRotation));
}

template <Body2dQuestion Q>
void IsBody2d<Q>::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  trueEvent.reset();
  falseEvent.reset();
  result = Var<FsmBool>();
  everyFrame = false;
}
template <Body2dQuestion Q>
void IsBody2d<Q>::OnEnter() {
  EveryFrame::Enter(*this, everyFrame, [this] { DoTest(); });
}
template <Body2dQuestion Q>
void IsBody2d<Q>::OnUpdate() {
  DoTest();
}
// Without a body there is no answer at all: the result stays as it was and neither event is sent,
// which differs from answering false. With everyFrame on, an event goes out on each update and not
// only when the answer changes.
template <Body2dQuestion Q>
void IsBody2d<Q>::DoTest() {
  engine::Rigidbody2D* body = Body(target);
  if (body == nullptr) return;
  bool answer = false;
  // The question is settled at compile time, so each instantiation contains one test. The last
  // branch takes whatever is not Kinematic or Sleeping, so a new question needs its own branch
  // before it.
  if constexpr (Q == Body2dQuestion::Kinematic) answer = body->isKinematic();
  else if constexpr (Q == Body2dQuestion::Sleeping) answer = body->IsSleeping();
  else answer = (body->constraints() & kFreezeRotation) != 0;
  // Stored before the event is sent, so whatever reacts to the event already reads the new answer.
  WriteOut(result, answer);
  SendIfSet(*this, answer ? trueEvent : falseEvent);
}
// The member definitions live in this source file, so other files can link only against the
// versions instantiated here. A new question needs a line of its own in this list.
template class IsBody2d<Body2dQuestion::Kinematic>;
template class IsBody2d<Body2dQuestion::Sleeping>;
template class IsBody2d<Body2dQuestion::FixedAngle>;

void Sleep2d::Reset() { target = std::make_shared<FsmOwnerRef>(); }
void Sleep2d::OnEnter() {
  if (engine::Rigidbody2D* body = Body(target)) body->Sleep();
  Finish();
}

void WakeUp2d::Reset() { target = std::make_shared<FsmOwnerRef>(); }
void WakeUp2d::OnEnter() {
  if (engine::Rigidbody2D* body = Body(target)) body->WakeUp();
  Finish();
}

// ---- without a body ---------------------------------------------------------------------------

void SetGravity2d::Reset() {
  vector = Var<FsmVector2>();
  x = NoneVar<FsmFloat>();
  y = NoneVar<FsmFloat>();
  everyFrame = false;
}
void SetGravity2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSetGravity(); }); }
void SetGravity2d::OnUpdate() { DoSetGravity(); }
void SetGravity2d::DoSetGravity() {
  // Builds the gravity from the parameters alone and does not read the world's current value,
  // unlike SetVelocity2d with a body's velocity. With vector (0, -10) and x given as 3, the world
  // gets (3, -10).
  engine::Vector2 g = vector ? vector->Value : engine::Vector2();
  if (Given(x)) g.x = x->Value;
  if (Given(y)) g.y = y->Value;
  // A setting of the whole 2D world, so it reaches bodies that have nothing to do with this
  // action's owner, and it stays in force after the action ends.
  engine::Physics2D::setGravity(g);
}

void WakeAllRigidBodies2d::Reset() { everyFrame = false; }
void WakeAllRigidBodies2d::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoWakeAll(); }); }
void WakeAllRigidBodies2d::OnUpdate() { DoWakeAll(); }
void WakeAllRigidBodies2d::DoWakeAll() {
  // Finds bodies by type instead of through a target, so the component cache of the body actions
  // plays no part and no warning is given when there are none.
  engine::Object::ForEachObjectOfType<engine::Rigidbody2D>([](engine::Rigidbody2D& body) {
    body.WakeUp();
    return true;
  });
}

void SetCollider2dIsTrigger::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  isTrigger = false;
  setAllColliders = false;
}
void SetCollider2dIsTrigger::OnEnter() {
  // Works on the object directly, not through the body cache, because a collider can exist without
  // a Rigidbody2D. A missing object or collider is passed over quietly and the action still
  // finishes.
  const engine::Ref<engine::GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    // Read once before the loop, so all the colliders get the same value.
    const bool value = ValueOf(isTrigger);
    if (setAllColliders) {
      for (const auto& collider : go->GetComponents<engine::Collider2D>()) collider->setIsTrigger(value);
    } else if (const auto collider = go->GetComponent<engine::Collider2D>(); collider.exists()) {
      collider->setIsTrigger(value);
    }
  }
  Finish();
}

// ---- joints -----------------------------------------------------------------------------

void SetHingeJoint2dProperties::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  // With all the parameters None, Apply changes nothing on the joint; each one that is set opts in
  // to its own write.
  useLimits = NoneVar<FsmBool>();
  lowerAngle = NoneVar<FsmFloat>();
  upperAngle = NoneVar<FsmFloat>();
  useMotor = NoneVar<FsmBool>();
  motorSpeed = NoneVar<FsmFloat>();
  maximumMotorTorque = NoneVar<FsmFloat>();
  everyFrame = false;
}

void SetHingeJoint2dProperties::OnEnter() {
  const engine::Ref<engine::GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    // The joint is looked up only here, so a target that changes while the action runs takes
    // effect at the next entry. The lookup must come before Enter, which calls Apply at once.
    joint_ = go->GetComponent<engine::HingeJoint2D>();
    if (joint_.exists()) {
      // The motor and the limits are values that the joint takes as a whole, so the copies supply
      // the parts for which no parameter is given.
      motor_ = joint_->motor();
      limits_ = joint_->limits();
    }
  }
  EveryFrame::Enter(*this, everyFrame, [this] { Apply(); });
}

void SetHingeJoint2dProperties::OnUpdate() { Apply(); }

void SetHingeJoint2dProperties::Apply() {
  // Covers both a target without a hinge and a joint destroyed while the action keeps running;
  // checked on each call since either update could be the first after the loss.
  if (!joint_.exists()) return;
  // The motor switch is a property of the joint itself and not part of motor_, so it is written
  // directly.
  if (Given(useMotor)) joint_->setUseMotor(useMotor->Value);
  // With an entry motor of speed 10 and torque 100, a given speed of 50 writes (50, 100). If a
  // torque of 200 is given too, the next block writes (50, 200), since both edit the same copy.
  if (Given(motorSpeed)) {
    motor_.setMotorSpeed(motorSpeed->Value);
    joint_->setMotor(motor_);
  }
  if (Given(maximumMotorTorque)) {
    motor_.setMaxMotorTorque(maximumMotorTorque->Value);
    joint_->setMotor(motor_);
  }
  if (Given(useLimits)) joint_->setUseLimits(useLimits->Value);
  // Works like the motor: limits of 0 to 45 at entry with only a lower angle of -30 given become
  // -30 to 45. When neither angle is given, the limits are not written at all and changes made
  // elsewhere stay.
  if (Given(lowerAngle)) {
    limits_.setMin(lowerAngle->Value);
    joint_->setLimits(limits_);
  }
  if (Given(upperAngle)) {
    limits_.setMax(upperAngle->Value);
    joint_->setLimits(limits_);
  }
}

void SetWheelJoint2dProperties::Reset() {
  target = std::make_shared<FsmOwnerRef>();
  useMotor = NoneVar<FsmBool>();
  motorSpeed = NoneVar<FsmFloat>();
  maximumMotorTorque = NoneVar<FsmFloat>();
  suspensionAngle = NoneVar<FsmFloat>();
  dampingRatio = NoneVar<FsmFloat>();
  frequency = NoneVar<FsmFloat>();
  everyFrame = false;
}

void SetWheelJoint2dProperties::OnEnter() {
  const engine::Ref<engine::GameObject> go = TargetOf(*this, target);
  if (go.exists()) {
    joint_ = go->GetComponent<engine::WheelJoint2D>();
    if (joint_.exists()) {
      // Both copies are refreshed at each entry, so edits left in them by an earlier run do not
      // leak into a joint that has been changed since.
      motor_ = joint_->motor();
      suspension_ = joint_->suspension();
    }
  }
  EveryFrame::Enter(*this, everyFrame, [this] { Apply(); });
}

void SetWheelJoint2dProperties::OnUpdate() { Apply(); }

void SetWheelJoint2dProperties::Apply() {
  // Also ends the call for a target that had no wheel joint at entry; the action then finishes or
  // keeps updating just as everyFrame says.
  if (!joint_.exists()) return;
  if (Given(useMotor)) joint_->setUseMotor(useMotor->Value);
  if (Given(motorSpeed)) {
    motor_.setMotorSpeed(motorSpeed->Value);
    joint_->setMotor(motor_);
  }
  if (Given(maximumMotorTorque)) {
    motor_.setMaxMotorTorque(maximumMotorTorque->Value);
    joint_->setMotor(motor_);
  }
  // Angle, damping ratio and frequency share the one suspension_ copy, and each block writes it
  // back whole. With 90, 0.7 and 2 at entry and only a frequency of 4 given, the joint receives
  // 90, 0.7 and 4.
  if (Given(suspensionAngle)) {
    suspension_.setAngle(suspensionAngle->Value);
    joint_->setSuspension(suspension_);
  }
  if (Given(dampingRatio)) {
    suspension_.setDampingRatio(dampingRatio->Value);
    joint_->setSuspension(suspension_);
  }
  if (Given(frequency)) {
    suspension_.setFrequency(frequency->Value);
    joint_->setSuspension(suspension_);
  }
}

// ---- registration ----------------------------------------------------------------------------

void RegisterPhysics2dActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // These attribute values are built once and reused below: required marks a parameter that must
  // be filled in, and store hints that the editor should offer a variable, as suits an output.
  const auto category = ActionCategoryAttribute(ActionCategory::Physics2D);
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  using BodyBase = CachedComponentAction<engine::Rigidbody2D>;

  // The registered base is the cached component template; the Rigidbody2dAction layer between them
  // adds only a helper method and no fields, so it is left out of the chain.
  reg.type<AddForce2d>(ns, "AddForce2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &AddForce2d::target, required)
      .field("forceMode", &AddForce2d::forceMode)
      .field("atPosition", &AddForce2d::atPosition)
      .field("vector", &AddForce2d::vector)
      .field("x", &AddForce2d::x)
      .field("y", &AddForce2d::y)
      .field("vector3", &AddForce2d::vector3)
      .field("everyFrame", &AddForce2d::everyFrame);
  reg.type<AddRelativeForce2d>(ns, "AddRelativeForce2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &AddRelativeForce2d::target, required)
      .field("forceMode", &AddRelativeForce2d::forceMode)
      .field("vector", &AddRelativeForce2d::vector)
      .field("x", &AddRelativeForce2d::x)
      .field("y", &AddRelativeForce2d::y)
      .field("vector3", &AddRelativeForce2d::vector3)
      .field("everyFrame", &AddRelativeForce2d::everyFrame);
  reg.type<AddTorque2d>(ns, "AddTorque2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &AddTorque2d::target, required)
      .field("forceMode", &AddTorque2d::forceMode)
      .field("torque", &AddTorque2d::torque, required)
      .field("everyFrame", &AddTorque2d::everyFrame);
  reg.type<SetVelocity2d>(ns, "SetVelocity2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &SetVelocity2d::target, required)
      .field("vector", &SetVelocity2d::vector)
      .field("x", &SetVelocity2d::x)
      .field("y", &SetVelocity2d::y)
      .field("everyFrame", &SetVelocity2d::everyFrame);
  reg.type<GetVelocity2d>(ns, "GetVelocity2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &GetVelocity2d::target, required)
      .field("vector", &GetVelocity2d::vector, store)
      .field("x", &GetVelocity2d::x, store)
      .field("y", &GetVelocity2d::y, store)
      .field("space", &GetVelocity2d::space)
      .field("everyFrame", &GetVelocity2d::everyFrame);
  // The result is both required and a variable, as the action has no other output; the outputs of
  // GetVelocity2d are only hinted, since filling one of the three is enough.
  reg.type<GetSpeed2d>(ns, "GetSpeed2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &GetSpeed2d::target, required)
      .field("result", &GetSpeed2d::result, required, store)
      .field("everyFrame", &GetSpeed2d::everyFrame);
  reg.type<GetMass2d>(ns, "GetMass2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &GetMass2d::target, required)
      .field("result", &GetMass2d::result, required, store);
  reg.type<SetMass2d>(ns, "SetMass2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &SetMass2d::target, required)
      .field("mass", &SetMass2d::mass, required);
  reg.type<SetGravity2dScale>(ns, "SetGravity2dScale")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &SetGravity2dScale::target, required)
      .field("gravityScale", &SetGravity2dScale::gravityScale, required);
  reg.type<SetIsKinematic2d>(ns, "SetIsKinematic2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &SetIsKinematic2d::target, required)
      .field("isKinematic", &SetIsKinematic2d::isKinematic, required);
  reg.type<SetIsFixedAngle2d>(ns, "SetIsFixedAngle2d")
      .base<BodyBase>()
      .attributes(category)
      .field("target", &SetIsFixedAngle2d::target, required)
      .field("isFixedAngle", &SetIsFixedAngle2d::isFixedAngle, required)
      .field("everyFrame", &SetIsFixedAngle2d::everyFrame);
  // One registration for the three tests, which have the same fields. T appears in no argument and
  // cannot be deduced, hence the explicit operator() calls below; the template keyword before base
  // is needed because the builder's type depends on T.
  auto question = [&]<class T>(const char* name) {
    reg.type<T>(ns, name)
        .template base<BodyBase>()
        .attributes(category)
        .field("target", &T::target, required)
        .field("trueEvent", &T::trueEvent)
        .field("falseEvent", &T::falseEvent)
        .field("result", &T::result, store)
        .field("everyFrame", &T::everyFrame);
  };
  question.operator()<IsKinematic2d>("IsKinematic2d");
  question.operator()<IsSleeping2d>("IsSleeping2d");
  question.operator()<IsFixedAngle2d>("IsFixedAngle2d");
  reg.type<Sleep2d>(ns, "Sleep2d").base<BodyBase>().attributes(category).field("target", &Sleep2d::target, required);
  reg.type<WakeUp2d>(ns, "WakeUp2d").base<BodyBase>().attributes(category).field("target", &WakeUp2d::target, required);

  // From here on the actions register FsmStateAction as their base, because they do not use the
  // cached Rigidbody2D.
  reg.type<SetGravity2d>(ns, "SetGravity2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("vector", &SetGravity2d::vector)
      .field("x", &SetGravity2d::x)
      .field("y", &SetGravity2d::y)
      .field("everyFrame", &SetGravity2d::everyFrame);
  reg.type<WakeAllRigidBodies2d>(ns, "WakeAllRigidBodies2d")
      .base<FsmStateAction>()
      .attributes(category)
      .field("everyFrame", &WakeAllRigidBodies2d::everyFrame);
  reg.type<SetCollider2dIsTrigger>(ns, "SetCollider2dIsTrigger")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetCollider2dIsTrigger::target, required)
      .field("isTrigger", &SetCollider2dIsTrigger::isTrigger, required)
      .field("setAllColliders", &SetCollider2dIsTrigger::setAllColliders);
  // Only the target is required: the other parameters may stay None, which leaves that part of the
  // joint alone. The joint and its working copies are private run-time state and are not
  // registered.
  reg.type<SetHingeJoint2dProperties>(ns, "SetHingeJoint2dProperties")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetHingeJoint2dProperties::target, required)
      .field("useLimits", &SetHingeJoint2dProperties::useLimits)
      .field("lowerAngle", &SetHingeJoint2dProperties::lowerAngle)
      .field("upperAngle", &SetHingeJoint2dProperties::upperAngle)
      .field("useMotor", &SetHingeJoint2dProperties::useMotor)
      .field("motorSpeed", &SetHingeJoint2dProperties::motorSpeed)
      .field("maximumMotorTorque", &SetHingeJoint2dProperties::maximumMotorTorque)
      .field("everyFrame", &SetHingeJoint2dProperties::everyFrame);
  reg.type<SetWheelJoint2dProperties>(ns, "SetWheelJoint2dProperties")
      .base<FsmStateAction>()
      .attributes(category)
      .field("target", &SetWheelJoint2dProperties::target, required)
      .field("useMotor", &SetWheelJoint2dProperties::useMotor)
      .field("motorSpeed", &SetWheelJoint2dProperties::motorSpeed)
      .field("maximumMotorTorque", &SetWheelJoint2dProperties::maximumMotorTorque)
      .field("suspensionAngle", &SetWheelJoint2dProperties::suspensionAngle)
      .field("dampingRatio", &SetWheelJoint2dProperties::dampingRatio)
      .field("frequency", &SetWheelJoint2dProperties::frequency)
      .field("everyFrame", &SetWheelJoint2dProperties::everyFrame);
}

}  // namespace ludomat::actions
