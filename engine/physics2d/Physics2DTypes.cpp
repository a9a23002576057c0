// The engine's 2D physics classes under the engine's full names: components with their
// stored fields (the scene-file keys) and properties, materials, the joints' value types,
// and the value types that queries and contact messages carry.

#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Colliders2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/ContactPoint2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Joints2D.h"
#include "engine/physics2d/Physics2DRegistration.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/physics2d/RaycastHit2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::rt {

// Ties the names used in stored data and lookups to the C++ members. Private fields can be named
// here because their classes grant this function access. The strings are separate from the C++
// names, so a member can be renamed freely, but a changed field string no longer matches the key
// in existing scene files. A base registered in this function comes before the types that derive
// from it.
void RegisterEnginePhysics2DTypes(TypeRegistry& reg) {
  // The numbers come from the C++ enumerators, so the order of the value calls carries no meaning.
  reg.type<RigidbodyType2D>("UnityEngine", "RigidbodyType2D")
      .value("Dynamic", RigidbodyType2D::Dynamic)
      .value("Kinematic", RigidbodyType2D::Kinematic)
      .value("Static", RigidbodyType2D::Static);
  reg.type<ForceMode2D>("UnityEngine", "ForceMode2D")
      .value("Force", ForceMode2D::Force)
      .value("Impulse", ForceMode2D::Impulse);
  // The combined names are registered beside the single ones, so FreezePosition and FreezeAll can
  // be found by name as well.
  reg.type<RigidbodyConstraints2D>("UnityEngine", "RigidbodyConstraints2D")
      .value("None", RigidbodyConstraints2D::None)
      .value("FreezePositionX", RigidbodyConstraints2D::FreezePositionX)
      .value("FreezePositionY", RigidbodyConstraints2D::FreezePositionY)
      .value("FreezePosition", RigidbodyConstraints2D::FreezePosition)
      .value("FreezeRotation", RigidbodyConstraints2D::FreezeRotation)
      .value("FreezeAll", RigidbodyConstraints2D::FreezeAll);

  // Friction and bounciness go through their getters and setters; no stored field of the material
  // is registered here.
  reg.type<PhysicsMaterial2D>("UnityEngine", "PhysicsMaterial2D")
      .base<engine::Object>()
      .property("friction", &PhysicsMaterial2D::friction, &PhysicsMaterial2D::setFriction)
      .property("bounciness", &PhysicsMaterial2D::bounciness, &PhysicsMaterial2D::setBounciness);

  // Fields bind straight to the members, so access through them runs no setter. isKinematic and
  // freezeRotation are properties with a getter and a setter instead, which keeps them out of the
  // stored keys. The position, rotation, centre of mass and inertia are given a getter alone, so
  // this registration offers no way to set them.
  reg.type<Rigidbody2D>("UnityEngine", "Rigidbody2D")
      .base<Component>()
      .field("bodyType", &Rigidbody2D::bodyType_)
      .field("mass", &Rigidbody2D::mass_)
      .field("drag", &Rigidbody2D::drag_)
      .field("angularDrag", &Rigidbody2D::angularDrag_)
      .field("gravityScale", &Rigidbody2D::gravityScale_)
      .field("constraints", &Rigidbody2D::constraints_)
      .field("velocity", &Rigidbody2D::velocity_)
      .field("angularVelocity", &Rigidbody2D::angularVelocity_)
      .field("useAutoMass", &Rigidbody2D::useAutoMass_)
      .field("simulated", &Rigidbody2D::simulated_)
      .property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::setIsKinematic)
      .property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
      .property("position", &Rigidbody2D::position)
      .property("rotation", &Rigidbody2D::rotation)
      .property("worldCenterOfMass", &Rigidbody2D::worldCenterOfMass)
      .property("inertia", &Rigidbody2D::inertia)
      .method("IsSleeping", &Rigidbody2D::IsSleeping)
      .method("IsAwake", &Rigidbody2D::IsAwake)
      .method("Sleep", &Rigidbody2D::Sleep)
      .method("WakeUp", &Rigidbody2D::WakeUp);

  // Holds the members shared by the four collider types below, which name it as their base and add
  // only their own shape data. It is registered without a factory, so the concrete types are the
  // ones to create. A key added here becomes part of the stored data of all four.
  reg.type<Collider2D>("UnityEngine", "Collider2D")
      .base<Behaviour>()
      .noFactory()
      .field("isTrigger", &Collider2D::isTrigger_)
      .field("usedByEffector", &Collider2D::usedByEffector_)
      .field("offset", &Collider2D::offset_)
      .field("density", &Collider2D::density_)
      .field("sharedMaterial", &Collider2D::sharedMaterial_)
      .property("attachedRigidbody", &Collider2D::attachedRigidbody)
      .property("shapeCount", &Collider2D::shapeCount)
      .property("bounds", &Collider2D::bounds)
      .method("OverlapPoint", &Collider2D::OverlapPoint);
  reg.type<BoxCollider2D>("UnityEngine", "BoxCollider2D").base<Collider2D>().field("size", &BoxCollider2D::size_);
  reg.type<CircleCollider2D>("UnityEngine", "CircleCollider2D")
      .base<Collider2D>()
      .field("radius", &CircleCollider2D::radius_);
  // The polygon and the edge collider both store their vertices under the key "points", but each
  // binds its own member, so a change to one does not reach the other.
  reg.type<PolygonCollider2D>("UnityEngine", "PolygonCollider2D")
      .base<Collider2D>()
      .field("points", &PolygonCollider2D::points_);
  // The two counts are read-only properties, so only the points themselves are stored.
  reg.type<EdgeCollider2D>("UnityEngine", "EdgeCollider2D")
      .base<Collider2D>()
      .field("points", &EdgeCollider2D::points_)
      .property("pointCount", &EdgeCollider2D::pointCount)
      .property("edgeCount", &EdgeCollider2D::edgeCount);

  // The stored keys and the property names differ: the data holds m_MaximumMotorForce, while
  // callers use maxMotorTorque. Both sets must stay, one for reading scene files and one for
  // lookups by property name.
  reg.type<JointMotor2D>("UnityEngine", "JointMotor2D")
      .field("m_MotorSpeed", &JointMotor2D::m_MotorSpeed)
      .field("m_MaximumMotorForce", &JointMotor2D::m_MaximumMotorForce)
      .property("motorSpeed", &JointMotor2D::motorSpeed, &JointMotor2D::setMotorSpeed)
      .property("maxMotorTorque", &JointMotor2D::maxMotorTorque, &JointMotor2D::setMaxMotorTorque);
  // The stored keys speak of lower and upper angles, the properties of min and max. Like the motor
  // and the suspension, this is a plain value type with no base.
  reg.type<JointAngleLimits2D>("UnityEngine", "JointAngleLimits2D")
      .field("m_LowerAngle", &JointAngleLimits2D::m_LowerAngle)
      .field("m_UpperAngle", &JointAngleLimits2D::m_UpperAngle)
      .property("min", &JointAngleLimits2D::min, &JointAngleLimits2D::setMin)
      .property("max", &JointAngleLimits2D::max, &JointAngleLimits2D::setMax);
  // Each of the three stored values has a matching property with a getter and a setter.
  reg.type<JointSuspension2D>("UnityEngine", "JointSuspension2D")
      .field("m_DampingRatio", &JointSuspension2D::m_DampingRatio)
      .field("m_Frequency", &JointSuspension2D::m_Frequency)
      .field("m_Angle", &JointSuspension2D::m_Angle)
      .property("dampingRatio", &JointSuspension2D::dampingRatio, &JointSuspension2D::setDampingRatio)
      .property("frequency", &JointSuspension2D::frequency, &JointSuspension2D::setFrequency)
      .property("angle", &JointSuspension2D::angle, &JointSuspension2D::setAngle);

  // The root of the joint types, registered without a factory. The reaction force and torque
  // appear twice, as read-only properties and as methods under different names, so both spellings
  // must stay registered.
  reg.type<Joint2D>("UnityEngine", "Joint2D")
      .base<Behaviour>()
      .noFactory()
      .field("connectedBody", &Joint2D::connectedBody_)
      .field("enableCollision", &Joint2D::enableCollision_)
      .field("breakForce", &Joint2D::breakForce_)
      .field("breakTorque", &Joint2D::breakTorque_)
      .property("attachedRigidbody", &Joint2D::attachedRigidbody)
      .property("reactionForce", &Joint2D::reactionForce)
      .property("reactionTorque", &Joint2D::reactionTorque)
      .method("GetReactionForce", &Joint2D::GetReactionForce)
      .method("GetReactionTorque", &Joint2D::GetReactionTorque);
  // A middle layer, also without a factory, that adds the anchors. The hinge and the wheel derive
  // from it and so carry the keys of Joint2D and of this type besides their own.
  reg.type<AnchoredJoint2D>("UnityEngine", "AnchoredJoint2D")
      .base<Joint2D>()
      .noFactory()
      .field("anchor", &AnchoredJoint2D::anchor_)
      .field("connectedAnchor", &AnchoredJoint2D::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor_);
  // The useMotor and useLimits switches are stored apart from the motor and limits values, so the
  // values can stay in the data while their switch is off. The angle and the speed are read-only
  // properties and are not stored.
  reg.type<HingeJoint2D>("UnityEngine", "HingeJoint2D")
      .base<AnchoredJoint2D>()
      .field("useMotor", &HingeJoint2D::useMotor_)
      .field("motor", &HingeJoint2D::motor_)
      .field("useLimits", &HingeJoint2D::useLimits_)
      .field("limits", &HingeJoint2D::limits_)
      .property("jointAngle", &HingeJoint2D::jointAngle)
      .property("jointSpeed", &HingeJoint2D::jointSpeed)
      .method("GetMotorTorque", &HingeJoint2D::GetMotorTorque);
  // Has the same useMotor and motor keys as the hinge, bound to its own members, and a suspension
  // in place of limits.
  reg.type<WheelJoint2D>("UnityEngine", "WheelJoint2D")
      .base<AnchoredJoint2D>()
      .field("useMotor", &WheelJoint2D::useMotor_)
      .field("motor", &WheelJoint2D::motor_)
      .field("suspension", &WheelJoint2D::suspension_)
      .property("jointSpeed", &WheelJoint2D::jointSpeed)
      .property("jointTranslation", &WheelJoint2D::jointTranslation);

  // Each stored field is marked non-public and has a read-only property beside it, so a contact
  // can be stored in full but is only read through its public names. The lambdas return by value,
  // so the caller gets its own copy of the collider reference, whatever the accessor itself
  // returns.
  reg.type<ContactPoint2D>("UnityEngine", "ContactPoint2D")
      .field("m_Point", &ContactPoint2D::point_).nonPublic()
      .field("m_Normal", &ContactPoint2D::normal_).nonPublic()
      .field("m_RelativeVelocity", &ContactPoint2D::relativeVelocity_).nonPublic()
      .field("m_Separation", &ContactPoint2D::separation_).nonPublic()
      .field("m_NormalImpulse", &ContactPoint2D::normalImpulse_).nonPublic()
      .field("m_TangentImpulse", &ContactPoint2D::tangentImpulse_).nonPublic()
      .field("m_Collider", &ContactPoint2D::collider_).nonPublic()
      .field("m_OtherCollider", &ContactPoint2D::otherCollider_).nonPublic()
      .field("m_Enabled", &ContactPoint2D::enabled_).nonPublic()
      .property("point", &ContactPoint2D::point)
      .property("normal", &ContactPoint2D::normal)
      .property("separation", &ContactPoint2D::separation)
      .property("normalImpulse", &ContactPoint2D::normalImpulse)
      .property("tangentImpulse", &ContactPoint2D::tangentImpulse)
      .property("relativeVelocity", &ContactPoint2D::relativeVelocity)
      .property("collider", [](const ContactPoint2D& c) { return c.collider(); })
      .property("otherCollider", [](const ContactPoint2D& c) { return c.otherCollider(); })
      .property("enabled", &ContactPoint2D::enabled);

  // Only the five fields are data. The gameObject, transform and rigidbody properties are worked
  // out from the first collider when asked for, and otherRigidbody from the other one. The
  // contacts lambda returns a copy of the whole list, so a caller that needs one entry is better
  // served by GetContact, which throws when the index is out of range.
  reg.type<Collision2D>("UnityEngine", "Collision2D")
      .field("m_Collider", &Collision2D::collider_).nonPublic()
      .field("m_OtherCollider", &Collision2D::otherCollider_).nonPublic()
      .field("m_RelativeVelocity", &Collision2D::relativeVelocity_).nonPublic()
      .field("m_Enabled", &Collision2D::enabled_).nonPublic()
      .field("m_Contacts", &Collision2D::contacts_).nonPublic()
      .property("collider", [](const Collision2D& c) { return c.collider(); })
      .property("otherCollider", [](const Collision2D& c) { return c.otherCollider(); })
      .property("gameObject", &Collision2D::gameObject)
      .property("transform", &Collision2D::transform)
      .property("rigidbody", &Collision2D::rigidbody)
      .property("otherRigidbody", &Collision2D::otherRigidbody)
      .property("relativeVelocity", &Collision2D::relativeVelocity)
      .property("enabled", &Collision2D::enabled)
      .property("contacts", [](const Collision2D& c) { return c.contacts(); })
      .property("contactCount", &Collision2D::contactCount)
      .method("GetContact", &Collision2D::GetContact);

  // Unlike the contact types, the point, normal, centroid, distance and fraction have setters
  // here, so a hit can be changed through its properties. The collider has a getter alone, and the
  // rigidbody and transform are derived from it, so both are empty for a hit without a collider.
  reg.type<RaycastHit2D>("UnityEngine", "RaycastHit2D")
      .field("m_Centroid", &RaycastHit2D::centroid_).nonPublic()
      .field("m_Point", &RaycastHit2D::point_).nonPublic()
      .field("m_Normal", &RaycastHit2D::normal_).nonPublic()
      .field("m_Distance", &RaycastHit2D::distance_).nonPublic()
      .field("m_Fraction", &RaycastHit2D::fraction_).nonPublic()
      .field("m_Collider", &RaycastHit2D::collider_).nonPublic()
      .property("centroid", &RaycastHit2D::centroid, &RaycastHit2D::setCentroid)
      .property("point", &RaycastHit2D::point, &RaycastHit2D::setPoint)
      .property("normal", &RaycastHit2D::normal, &RaycastHit2D::setNormal)
      .property("distance", &RaycastHit2D::distance, &RaycastHit2D::setDistance)
      .property("fraction", &RaycastHit2D::fraction, &RaycastHit2D::setFraction)
      .property("collider", [](const RaycastHit2D& h) { return h.collider(); })
      .property("rigidbody", &RaycastHit2D::rigidbody)
      .property("transform", &RaycastHit2D::transform);

}

}  // namespace engine::rt
