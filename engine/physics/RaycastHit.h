#pragma once
// engine::RaycastHit: what a ray or shape cast met, as a value. An empty hit (the default)
// has no collider. Primitive colliders give triangle index -1 and texture coordinate
// (0, 0), so barycentric coordinate (1, 0, 0).

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  const Vector3& point() const noexcept { return point_; }
  void setPoint(const Vector3& v) noexcept { point_ = v; }
  const Vector3& normal() const noexcept { return normal_; }
  void setNormal(const Vector3& v) noexcept { normal_ = v; }
  float distance() const noexcept { return distance_; }
  void setDistance(float v) noexcept { distance_ = v; }
  // From the hit's texture coordinate (u, v): (1 - u - v, u, v).
  Vector3 barycentricCoordinate() const noexcept { return {1.0f - (uv_.x + uv_.y), uv_.x, uv_.y}; }
  void setBarycentricCoordinate(const Vector3& v) noexcept { uv_ = {v.y, v.z}; }
  int triangleIndex() const noexcept { return triangleIndex_; }
  Vector2 textureCoord() const noexcept { return textureCoord_; }
  Vector2 textureCoord2() const noexcept { return textureCoord_; }
  Vector2 lightmapCoord() const noexcept { return Vector2(); }

  const Ref<Collider>& collider() const noexcept { return collider_; }
  // The hit collider's rigid body's transform when it has one, else the collider's.
  Ref<Transform> transform() const;
  // None until rigid bodies exist.
  Ref<Rigidbody> rigidbody() const;

  // ---- engine internals (queries fill hits; tests and message stand-ins inject them) ----
  void setCollider(const Ref<Collider>& collider) { collider_ = collider; }
  void setTriangleIndex(int index) noexcept { triangleIndex_ = index; }
  void setTextureCoord(const Vector2& uv) noexcept { textureCoord_ = uv; }

 private:
  friend void rt::RegisterEnginePhysicsTypes(rt::TypeRegistry&);

  Vector3 point_;
  Vector3 normal_;
  float distance_ = 0.0f;
  int triangleIndex_ = 0;
  Vector2 uv_;            // barycentric (u, v) of the hit on its triangle
  Vector2 textureCoord_;  // mesh texture coordinate; (0, 0) for primitives
  Ref<Collider> collider_;
};

}  // namespace engine
