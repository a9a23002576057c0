#pragma once
// Axis-aligned bounding box by centre and extents (half size), as the engine's. Containment
// includes the faces; equality compares centre and extents as Vector3s (approximately).

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr void setSize(const Vector3& v) { extents = v * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr void setMin(const Vector3& v) { SetMinMax(v, max()); }
  constexpr Vector3 max() const { return center + extents; }
  constexpr void setMax(const Vector3& v) { SetMinMax(min(), v); }

  constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  // Grows the box to include `point` / `bounds`.
  constexpr void Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
  constexpr void Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
  }
  // Grows the size by `amount` on every axis.
  constexpr void Expand(float amount) {
    amount *= 0.5f;
    extents += Vector3(amount, amount, amount);
  }
  constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

  constexpr bool Contains(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
  }
  // The point of the box nearest `point` (the point itself when inside).
  constexpr Vector3 ClosestPoint(const Vector3& point) const { return Vector3::Max(min(), Vector3::Min(max(), point)); }
  // Squared distance from `point` to the box; 0 inside.
  constexpr float SqrDistance(const Vector3& point) const { return (point - ClosestPoint(point)).sqrMagnitude(); }

  // True when the ray meets the box ahead of (or around) its origin.
  bool IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
  }
  // `distance` is the distance along the ray where it enters the box; negative when the
  // origin is inside.
  bool IntersectRay(const Ray& ray, float& distance) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

}  // namespace engine
