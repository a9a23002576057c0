// The engine's 3D physics classes under the engine's full names: components and
// materials with their properties, and the value types queries and contact messages
// carry, whose private fields (the engine's own names) are their stored data.

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/EngineTypes.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::rt {

void RegisterEnginePhysicsTypes(TypeRegistry& reg) {
  reg.type<LayerMask>("UnityEngine", "LayerMask")
      .field("m_Mask", &LayerMask::mask_).nonPublic()
      .property("value", &LayerMask::value, &LayerMask::setValue)
      .method("GetMask", static_cast<int (*)(const std::vector<std::string>&)>(&LayerMask::GetMask))
      .method("LayerToName", &LayerMask::LayerToName)
      .method("NameToLayer", [](std::string name) { return LayerMask::NameToLayer(name); })
      .equality([](const LayerMask& a, const LayerMask& b) { return a.value() == b.value(); },
                [](const LayerMask& m) { return m.value(); });

  reg.type<QueryTriggerInteraction>("UnityEngine", "QueryTriggerInteraction")
      .value("UseGlobal", QueryTriggerInteraction::UseGlobal)
      .value("Ignore", QueryTriggerInteraction::Ignore)
      .value("Collide", QueryTriggerInteraction::Collide);

  reg.type<PhysicMaterialCombine>("UnityEngine", "PhysicMaterialCombine")
      .value("Average", PhysicMaterialCombine::Average)
      .value("Multiply", PhysicMaterialCombine::Multiply)
      .value("Minimum", PhysicMaterialCombine::Minimum)
      .value("Maximum", PhysicMaterialCombine::Maximum);

  reg.type<PhysicMaterial>("UnityEngine", "PhysicMaterial")
      .base<engine::Object>()
      .property("dynamicFriction", &PhysicMaterial::dynamicFriction, &PhysicMaterial::setDynamicFriction)
      .property("staticFriction", &PhysicMaterial::staticFriction, &PhysicMaterial::setStaticFriction)
      .property("bounciness", &PhysicMaterial::bounciness, &PhysicMaterial::setBounciness)
      .property("frictionCombine", &PhysicMaterial::frictionCombine, &PhysicMaterial::setFrictionCombine)
      .property("bounceCombine", &PhysicMaterial::bounceCombine, &PhysicMaterial::setBounceCombine);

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

  reg.type<Rigidbody>("UnityEngine", "Rigidbody").base<Component>();
  reg.type<Collider>("UnityEngine", "Collider")
      .base<Component>()
      .noFactory()
      .property("enabled", &Collider::enabled, &Collider::setEnabled)
      .property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
      .property("contactOffset", &Collider::contactOffset, &Collider::setContactOffset)
      .property("bounds", &Collider::bounds)
      .property("sharedMaterial", &Collider::sharedMaterial, &Collider::setSharedMaterial)
      .property("material", &Collider::material, &Collider::setMaterial)
      .method("ClosestPointOnBounds", &Collider::ClosestPointOnBounds)
      .method("ClosestPoint", &Collider::ClosestPoint);

  reg.type<BoxCollider>("UnityEngine", "BoxCollider")
      .base<Collider>()
      .property("center", [](const BoxCollider& c) { return c.center(); }, &BoxCollider::setCenter)
      .property("size", [](const BoxCollider& c) { return c.size(); }, &BoxCollider::setSize);

  reg.type<SphereCollider>("UnityEngine", "SphereCollider")
      .base<Collider>()
      .property("center", [](const SphereCollider& c) { return c.center(); }, &SphereCollider::setCenter)
      .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);

  reg.type<CapsuleCollider>("UnityEngine", "CapsuleCollider")
      .base<Collider>()
      .property("center", [](const CapsuleCollider& c) { return c.center(); }, &CapsuleCollider::setCenter)
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);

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
