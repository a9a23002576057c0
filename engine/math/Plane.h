#pragma once
// Plane with unit `normal` and signed `distance` from the origin: points p on it satisfy
// Dot(normal, p) + distance == 0; the normal's side is positive.

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal_(inNormal.normalized()), distance_(-Vector3::Dot(normal_, inPoint)) {}
  Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}
  // Through three points, the normal by the engine's cross product (b - a) x (c - a).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c)
      : normal_(Vector3::Cross(b - a, c - a).normalized()), distance_(-Vector3::Dot(normal_, a)) {}

  const Vector3& normal() const { return normal_; }
  void setNormal(const Vector3& v) { normal_ = v; }
  float distance() const { return distance_; }
  void setDistance(float d) { distance_ = d; }
  Plane flipped() const { return Plane(-normal_, -distance_); }
  void Flip() { normal_ = -normal_; distance_ = -distance_; }

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) { *this = Plane(inNormal, inPoint); }
  void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) { *this = Plane(a, b, c); }

  float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
  bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const {
    const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
  }
  Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal_ * GetDistanceToPoint(point); }

  // Distance along the ray to the plane in `enter`. True when it is hit in front of the origin;
  // false with `enter` 0 for a parallel ray, or with the (negative) distance behind it.
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), normal_);
    const float toPlane = -Vector3::Dot(ray.origin(), normal_) - distance_;
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }

 private:
  Vector3 normal_;
  float distance_ = 0.0f;
};

}  // namespace engine
