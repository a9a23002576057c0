// The engine's 3D physics classes under the engine's full names: components and
// materials with their properties, and the value types queries and contact messages
// carry, whose private fields (the engine's own names) are their stored data.

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::rt {

// Describes each physics type to the registry in one chained statement: type() opens it under its
// namespace and name, and the calls after it add members. field() binds a data member directly,
// nonPublic() marks the field just named, and property() goes through a getter, with a setter only
// where one is given. Enums and small structs come before the classes that use them, and Collider
// and Joint come before the types that name them as base, so keep that order when adding a type.
// Renaming a string changes what stored data and lookups must use, while renaming a C++ member
// does not.
void RegisterEnginePhysicsTypes(TypeRegistry& reg) {
  // GetMask is overloaded, so the cast picks the version taking a list of names; a bare address
  // would be ambiguous. The equality() pair must stay in step: the first function compares
  // value(), and the second returns that same value(), so two masks that both hold 5 compare equal
  // and both yield 5.
  reg.type<LayerMask>("UnityEngine", "LayerMask")
      .field("m_Mask", &LayerMask::mask_).nonPublic()
      .property("value", &LayerMask::value, &LayerMask::setValue)
      .method("GetMask", static_cast<int (*)(const std::vector<std::string>&)>(&LayerMask::GetMask))
      .method("LayerToName", &LayerMask::LayerToName)
      .method("NameToLayer", [](std::string name) { return LayerMask::NameToLayer(name); })
      .equality([](const LayerMask& a, const LayerMask& b) { return a.value() == b.value(); },
                [](const LayerMask& m) { return m.value(); });

  // Each name is tied to its C++ enumerator, so the numbers come from the enum's own declaration.
  // An enumerator added there has no registered name until it gets a line here.
  reg.type<QueryTriggerInteraction>("UnityEngine", "QueryTriggerInteraction")
      .value("UseGlobal", QueryTriggerInteraction::UseGlobal)
      .value("Ignore", QueryTriggerInteraction::Ignore)
      .value("Collide", QueryTriggerInteraction::Collide);

  // One enum serves both frictionCombine and bounceCombine on the material registered next.
  reg.type<PhysicMaterialCombine>("UnityEngine", "PhysicMaterialCombine")
      .value("Average", PhysicMaterialCombine::Average)
      .value("Multiply", PhysicMaterialCombine::Multiply)
      .value("Minimum", PhysicMaterialCombine::Minimum)
      .value("Maximum", PhysicMaterialCombine::Maximum);

  // The base is engine::Object rather than Component, so a material is an object in its own right
  // and not something attached to a game object. Every member is a getter and setter pair, so a
  // write made by name runs the same setter as C++ code.
  reg.type<PhysicMaterial>("UnityEngine", "PhysicMaterial")
      .base<engine::Object>()
      .property("dynamicFriction", &PhysicMaterial::dynamicFriction, &PhysicMaterial::setDynamicFriction)
      .property("staticFriction", &PhysicMaterial::staticFriction, &PhysicMaterial::setStaticFriction)
      .property("bounciness", &PhysicMaterial::bounciness, &PhysicMaterial::setBounciness)
      .property("frictionCombine", &PhysicMaterial::frictionCombine, &PhysicMaterial::setFrictionCombine)
      .property("bounceCombine", &PhysicMaterial::bounceCombine, &PhysicMaterial::setBounceCombine);

  // The same data is shown twice: as non-public fields under stored names, and as public
  // properties. Stored names need not match the C++ members: m_FaceID is triangleIndex_. The
  // lambdas around point, normal and collider have a deduced return type, which drops any
  // reference, so the caller receives a value of its own and not a view into the hit. Properties
  // given no setter, such as triangleIndex and transform, can only be read.
  reg.type<RaycastHit>("UnityEngine", "RaycastHit")
      .field("m_Point", &RaycastHit::point_).nonPublic()
      .field("m_Normal", &RaycastHit::normal_).nonPublic()
      .field("m_Distance", &RaycastHit::distance_).nonPublic()
      .field("m_FaceID", &RaycastHit::triangleIndex_).nonPublic()
      .field("m_UV", &RaycastHit::uv_).nonPublic()
      .field("m_TextureCoord", &RaycastHit::textureCoord_).nonPublic()
      .field("m_Collider", &RaycastHit::collider_).nonPublic()
      .property("point", [](const RaycastHit& h) { return h.point(); }, &RaycastHit::setPoint)
      .property("normal", [](const RaycastHit& h) { return h.normal(); }, &RaycastHit::setNormal)
      .property("distance", &RaycastHit::distance, &RaycastHit::setDistance)
      .property("barycentricCoordinate", &RaycastHit::barycentricCoordinate, &RaycastHit::setBarycentricCoordinate)
      .property("triangleIndex", &RaycastHit::triangleIndex)
      .property("textureCoord", &RaycastHit::textureCoord)
      .property("textureCoord2", &RaycastHit::textureCoord2)
      .property("lightmapCoord", &RaycastHit::lightmapCoord)
      .property("collider", [](const RaycastHit& h) { return h.collider(); })
      .property("transform", &RaycastHit::transform);

  // The order of these lines carries no meaning, since each name is bound to its enumerator and
  // not to its position in the list.
  reg.type<ForceMode>("UnityEngine", "ForceMode")
      .value("Force", ForceMode::Force)
      .value("Impulse", ForceMode::Impulse)
      .value("VelocityChange", ForceMode::VelocityChange)
      .value("Acceleration", ForceMode::Acceleration);
  // Single axes and whole groups both have names. A mix such as FreezePositionX with
  // FreezePositionY has no name of its own in this list.
  reg.type<RigidbodyConstraints>("UnityEngine", "RigidbodyConstraints")
      .value("None", RigidbodyConstraints::None)
      .value("FreezePositionX", RigidbodyConstraints::FreezePositionX)
      .value("FreezePositionY", RigidbodyConstraints::FreezePositionY)
      .value("FreezePositionZ", RigidbodyConstraints::FreezePositionZ)
      .value("FreezeRotationX", RigidbodyConstraints::FreezeRotationX)
      .value("FreezeRotationY", RigidbodyConstraints::FreezeRotationY)
      .value("FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ)
      .value("FreezePosition", RigidbodyConstraints::FreezePosition)
      .value("FreezeRotation", RigidbodyConstraints::FreezeRotation)
      .value("FreezeAll", RigidbodyConstraints::FreezeAll);
  // None is also a name in RigidbodyConstraints and CollisionFlags; each belongs to its own enum
  // type, so the three do not clash.
  reg.type<RigidbodyInterpolation>("UnityEngine", "RigidbodyInterpolation")
      .value("None", RigidbodyInterpolation::None)
      .value("Interpolate", RigidbodyInterpolation::Interpolate)
      .value("Extrapolate", RigidbodyInterpolation::Extrapolate);

  // Scene files give a body's settings and start velocities by these field names.
  reg.type<Rigidbody>("UnityEngine", "Rigidbody")
      .base<Component>()
      .field("mass", &Rigidbody::mass_)
      .field("drag", &Rigidbody::drag_)
      .field("angularDrag", &Rigidbody::angularDrag_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::isKinematic_)
      .field("detectCollisions", &Rigidbody::detectCollisions_)
      .field("constraints", &Rigidbody::constraints_)
      .field("interpolation", &Rigidbody::interpolation_)
      .field("sleepThreshold", &Rigidbody::sleepThreshold_)
      .field("velocity", &Rigidbody::velocity_)
      .field("angularVelocity", &Rigidbody::angularVelocity_)
      .property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation)
      .property("position", &Rigidbody::position)
      .property("rotation", &Rigidbody::rotation)
      .method("IsSleeping", &Rigidbody::IsSleeping)
      .method("Sleep", &Rigidbody::Sleep)
      .method("WakeUp", &Rigidbody::WakeUp);
  // noFactory() keeps this base from being created by itself; the concrete colliders below leave
  // that call out. sharedMaterial is bound straight to the stored member, while material goes
  // through material() and setMaterial(), so the two names take different paths. Members listed
  // here are not repeated in the derived chains.
  reg.type<Collider>("UnityEngine", "Collider")
      .base<Component>()
      .noFactory()
      .field("isTrigger", &Collider::isTrigger_)
      .field("sharedMaterial", &Collider::sharedMaterial_)
      .property("enabled", &Collider::enabled, &Collider::setEnabled)
      .property("contactOffset", &Collider::contactOffset, &Collider::setContactOffset)
      .property("bounds", &Collider::bounds)
      .property("material", &Collider::material, &Collider::setMaterial)
      .method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds)
      .method("ClosestPoint", &Collider::ClosestPoint);

  // Scene files give a collider's shape by these field names.
  reg.type<BoxCollider>("UnityEngine", "BoxCollider")
      .base<Collider>()
      .field("center", &BoxCollider::center_)
      .field("size", &BoxCollider::size_);

  // Only the shape is listed; trigger state, materials and bounds come from the Collider base.
  reg.type<SphereCollider>("UnityEngine", "SphereCollider")
      .base<Collider>()
      .field("center", &SphereCollider::center_)
      .field("radius", &SphereCollider::radius_);

  // direction is bound as the plain stored member, and no named values for it are registered in
  // this function.
  reg.type<CapsuleCollider>("UnityEngine", "CapsuleCollider")
      .base<Collider>()
      .field("center", &CapsuleCollider::center_)
      .field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);

  // sharedMesh and convex are bound to stored members with no setter in between, so code here
  // cannot react when one of them is written.
  reg.type<MeshCollider>("UnityEngine", "MeshCollider")
      .base<Collider>()
      .field("sharedMesh", &MeshCollider::sharedMesh_)
      .field("convex", &MeshCollider::convex_);

  // These names describe what the controller's collisionFlags property reports. Contact on more
  // than one side, such as Sides with Below, has no name of its own here.
  reg.type<CollisionFlags>("UnityEngine", "CollisionFlags")
      .value("None", CollisionFlags::None)
      .value("Sides", CollisionFlags::Sides)
      .value("Above", CollisionFlags::Above)
      .value("Below", CollisionFlags::Below);
  // The controller derives from Collider, so it also has isTrigger, enabled and the other base
  // members. Its settings are writable fields, but isGrounded, collisionFlags and velocity have no
  // setter: callers change the motion through Move and SimpleMove and then read the outcome. This
  // differs from Rigidbody, where velocity is a stored field that can be written.
  reg.type<CharacterController>("UnityEngine", "CharacterController")
      .base<Collider>()
      .field("height", &CharacterController::height_)
      .field("radius", &CharacterController::radius_)
      .field("center", &CharacterController::center_)
      .field("slopeLimit", &CharacterController::slopeLimit_)
      .field("stepOffset", &CharacterController::stepOffset_)
      .field("skinWidth", &CharacterController::skinWidth_)
      .field("minMoveDistance", &CharacterController::minMoveDistance_)
      .field("detectCollisions", &CharacterController::detectCollisions_)
      .property("isGrounded", &CharacterController::isGrounded)
      .property("collisionFlags", &CharacterController::collisionFlags)
      .property("velocity", [](const CharacterController& c) { return c.velocity(); })
      .method("Move", &CharacterController::Move)
      .method("SimpleMove", &CharacterController::SimpleMove);

  // The three joint structs have public members, so their fields carry no nonPublic() mark. They
  // are registered ahead of HingeJoint, which holds its motor, limits and spring settings as
  // fields.
  reg.type<JointMotor>("UnityEngine", "JointMotor")
      .field("targetVelocity", &JointMotor::targetVelocity)
      .field("force", &JointMotor::force)
      .field("freeSpin", &JointMotor::freeSpin);
  // bounciness here is a plain stored field, unlike the property of the same name on
  // PhysicMaterial, which runs accessors.
  reg.type<JointLimits>("UnityEngine", "JointLimits")
      .field("min", &JointLimits::min)
      .field("max", &JointLimits::max)
      .field("bounciness", &JointLimits::bounciness);
  // The name spring occurs at two levels: on HingeJoint it is the whole group of settings, and
  // inside that group it is a single member, reached as spring.spring.
  reg.type<JointSpring>("UnityEngine", "JointSpring")
      .field("spring", &JointSpring::spring)
      .field("damper", &JointSpring::damper)
      .field("targetPosition", &JointSpring::targetPosition);
  // Like Collider, this is a base that cannot be created by itself. It holds what the concrete
  // joints share: the connected body, the anchor and axis, and the break limits.
  reg.type<Joint>("UnityEngine", "Joint")
      .base<Component>()
      .noFactory()
      .field("connectedBody", &Joint::connectedBody_)
      .field("anchor", &Joint::anchor_)
      .field("axis", &Joint::axis_)
      .field("breakForce", &Joint::breakForce_)
      .field("breakTorque", &Joint::breakTorque_)
      .field("enableCollision", &Joint::enableCollision_);
  // A fixed joint adds no members, but it still needs this entry so that it can be found by name
  // and carry the Joint fields.
  reg.type<FixedJoint>("UnityEngine", "FixedJoint").base<Joint>();
  // Each group of settings has its own switch: useMotor with motor, useLimits with limits,
  // useSpring with spring. The switch and the group are separate fields, so a group keeps its
  // values while its switch is off. angle has a getter only.
  reg.type<HingeJoint>("UnityEngine", "HingeJoint")
      .base<Joint>()
      .field("useMotor", &HingeJoint::useMotor_)
      .field("motor", &HingeJoint::motor_)
      .field("useLimits", &HingeJoint::useLimits_)
      .field("limits", &HingeJoint::limits_)
      .field("useSpring", &HingeJoint::useSpring_)
      .field("spring", &HingeJoint::spring_)
      .property("angle", &HingeJoint::angle);

  // Each of the five stored fields has a matching property without a setter, so the public view of
  // a contact is read-only. The lambdas return values instead of references into the contact.
  reg.type<ContactPoint>("UnityEngine", "ContactPoint")
      .field("m_Point", &ContactPoint::point_).nonPublic()
      .field("m_Normal", &ContactPoint::normal_).nonPublic()
      .field("m_ThisCollider", &ContactPoint::thisCollider_).nonPublic()
      .field("m_OtherCollider", &ContactPoint::otherCollider_).nonPublic()
      .field("m_Separation", &ContactPoint::separation_).nonPublic()
      .property("point", [](const ContactPoint& c) { return c.point(); })
      .property("normal", [](const ContactPoint& c) { return c.normal(); })
      .property("thisCollider", [](const ContactPoint& c) { return c.thisCollider(); })
      .property("otherCollider", [](const ContactPoint& c) { return c.otherCollider(); })
      .property("separation", &ContactPoint::separation);

  // gameObject, transform and contactCount have no field of their own in this chain; their getters
  // supply them. The contacts lambda returns by value, so reading it inside a loop over 4 contacts
  // copies the list 4 times, 16 contacts in all. contactCount with GetContact reaches them one at
  // a time instead.
  reg.type<Collision>("UnityEngine", "Collision")
      .field("m_Collider", &Collision::collider_).nonPublic()
      .field("m_RelativeVelocity", &Collision::relativeVelocity_).nonPublic()
      .field("m_Impulse", &Collision::impulse_).nonPublic()
      .field("m_Contacts", &Collision::contacts_).nonPublic()
      .property("collider", [](const Collision& c) { return c.collider(); })
      .property("gameObject", &Collision::gameObject)
      .property("transform", &Collision::transform)
      .property("relativeVelocity", [](const Collision& c) { return c.relativeVelocity(); })
      .property("impulse", [](const Collision& c) { return c.impulse(); })
      .property("contacts", [](const Collision& c) { return c.contacts(); })
      .property("contactCount", &Collision::contactCount)
      .method("GetContact", &Collision::GetContact);

  // No property here has a setter, so code that receives the hit can read it but not alter it
  // through the public names. The move is stored in two parts, direction and length, and each part
  // has its own field and property.
  reg.type<ControllerColliderHit>("UnityEngine", "ControllerColliderHit")
      .field("m_Controller", &ControllerColliderHit::controller_).nonPublic()
      .field("m_Collider", &ControllerColliderHit::collider_).nonPublic()
      .field("m_Point", &ControllerColliderHit::point_).nonPublic()
      .field("m_Normal", &ControllerColliderHit::normal_).nonPublic()
      .field("m_MoveDirection", &ControllerColliderHit::moveDirection_).nonPublic()
      .field("m_MoveLength", &ControllerColliderHit::moveLength_).nonPublic()
      .property("collider", [](const ControllerColliderHit& h) { return h.collider(); })
      .property("gameObject", &ControllerColliderHit::gameObject)
      .property("transform", &ControllerColliderHit::transform)
      .property("point", [](const ControllerColliderHit& h) { return h.point(); })
      .property("normal", [](const ControllerColliderHit& h) { return h.normal(); })
      .property("moveDirection", [](const ControllerColliderHit& h) { return h.moveDirection(); })
      .property("moveLength", &ControllerColliderHit::moveLength);
}

}  // namespace engine::rt
