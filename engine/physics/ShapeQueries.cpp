/*
 * Answers ray casts, sphere casts, closest points, overlaps and bounds for oriented boxes, spheres
 * and capsules by direct formulas, with no state kept between calls. A sphere cast is turned into
 * a ray cast of the sphere's centre against the shape grown by the sphere's radius. The entry
 * helpers assume a start outside the grown shape, so Cast first rules out an initial overlap,
 * which itself rests on ClosestPoint. Directions have to be of unit length, since the formulas use
 * this and return the ray parameter as a distance.
 */
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Infinity compares greater than every finite distance, so the nearest hit can be picked with
// plain comparisons.
constexpr float kNoHit = std::numeric_limits<float>::infinity();

Vector3 Axis(int axis) {
  Vector3 v;
  v[axis] = 1.0f;
  return v;
}

// First entry of a ray into a sphere whose surface the origin lies outside; kNoHit when
// it misses or the sphere lies behind.
float RaySphereEntry(const Vector3& o, const Vector3& d, const Vector3& c, float r) {
  // Solves t*t + 2*b*t + cc = 0, which holds for a unit direction only. From 5 units before the
  // centre of a sphere of radius 1: b = -5, cc = 24, h = 1, so t = 5 - 1 = 4.
  const Vector3 oc = o - c;
  const float b = Vector3::Dot(oc, d);
  const float cc = Vector3::Dot(oc, oc) - r * r;
  const float h = b * b - cc;
  if (h < 0.0f) return kNoHit;
  const float t = -b - std::sqrt(h);
  return t >= 0.0f ? t : kNoHit;
}

// First entry of a ray into a capsule (segment a-b, radius r) whose origin lies outside:
// the nearer of its round body and its two end spheres.
float RayCapsuleEntry(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r) {
  // Whole end spheres can be tested although half of each lies inside the capsule: a ray reaching
  // that inner half has already crossed the round body, whose smaller t wins.
  float best = std::min(RaySphereEntry(o, d, a, r), RaySphereEntry(o, d, b, r));
  const Vector3 ba = b - a;
  const Vector3 oa = o - a;
  const float baba = Vector3::Dot(ba, ba);
  if (baba <= 1e-12f) return best;
  const float bard = Vector3::Dot(ba, d);
  const float baoa = Vector3::Dot(ba, oa);
  const float k2 = baba - bard * bard;  // zero when the ray runs along the axis
  // For a ray nearly along the axis the division by k2 would break down; the end spheres already
  // cover that case.
  if (k2 > 1e-9f * baba) {
    // The infinite cylinder's quadratic, scaled by baba so the axis needs no normalising. For a
    // segment from (0, 0, 0) to (0, 2, 0), r = 0.5, origin (-3, 1, 0) and direction +x: k2 = 4, k1
    // = -12, k0 = 35, h = 4 and t = 2.5.
    const float k1 = baba * Vector3::Dot(oa, d) - baoa * bard;
    const float k0 = baba * Vector3::Dot(oa, oa) - baoa * baoa - r * r * baba;
    const float h = k1 * k1 - k2 * k0;
    if (h >= 0.0f) {
      const float t = (-k1 - std::sqrt(h)) / k2;
      const float y = baoa + t * bard;
      // y is the position along the axis, also scaled by baba, so 0 to baba means between the two
      // ends; beyond them the spheres decide.
      if (t >= 0.0f && y > 0.0f && y < baba) best = std::min(best, t);
    }
  }
  return best;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  // A segment of almost no length counts as the point a, which avoids dividing by zero.
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Slab test of a ray against the box |x_i| <= half_i from an origin outside it; the
// entry distance and the local normal of the face entered.
float RayLocalBoxEntry(const Vector3& o, const Vector3& d, const Vector3& half, Vector3& normal) {
  float enter = -kNoHit;
  float exit = kNoHit;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces misses if it starts outside them; otherwise they set no
    // limit on it.
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > half[i]) return kNoHit;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-half[i] - o[i]) * inv;
    float t1 = (half[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    // The box is entered when the last slab is entered, so the largest t0 and its axis win. For
    // half size 1 and a ray from x = -3 along +x, enter is 2 and exit is 4.
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return kNoHit;
  }
  if (enterAxis < 0 || enter < 0.0f) return kNoHit;
  normal = Vector3();
  // The normal points against the ray's travel along the entered axis.
  normal[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  return enter;
}

// A sphere of radius r swept against a box: the ray against the box grown by r, whose
// rounded shape is the union of the box grown along each axis and a capsule on each of
// the twelve edges. Local space; the origin lies outside the grown box.
float SweptLocalBoxEntry(const Vector3& o, const Vector3& d, const Vector3& half, float r, Vector3& centreNormal) {
  if (r <= 0.0f) return RayLocalBoxEntry(o, d, half, centreNormal);
  float best = kNoHit;
  // The three grown boxes supply the flat faces; their hits can be beaten by the edge capsules
  // below, whose end spheres also round the corners.
  for (int i = 0; i < 3; ++i) {
    Vector3 grown = half;
    grown[i] += r;
    Vector3 n;
    const float t = RayLocalBoxEntry(o, d, grown, n);
    if (t < best) {
      best = t;
      centreNormal = n;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    // The two signs pick the four edges parallel to this axis.
    for (int su = -1; su <= 1; su += 2) {
      for (int sv = -1; sv <= 1; sv += 2) {
        Vector3 a;
        a[u] = half[u] * static_cast<float>(su);
        a[v] = half[v] * static_cast<float>(sv);
        Vector3 b = a;
        a[axis] = -half[axis];
        b[axis] = half[axis];
        const float t = RayCapsuleEntry(o, d, a, b, r);
        if (t < best) {
          best = t;
          const Vector3 p = o + d * t;
          // On a rounded part the normal runs from the nearest point of the edge to the swept
          // sphere's centre.
          centreNormal = (p - ClosestOnSegment(p, a, b)).normalized();
        }
      }
    }
  }
  return best;
}

}  // namespace

void WorldShape::SegmentEnds(Vector3& a, Vector3& b) const {
  // halfSegment leaves out the round ends: with halfSegment 1 and radius 0.5 the capsule is 3
  // long.
  const Vector3 along = rotation * Axis(axis) * halfSegment;
  a = center - along;
  b = center + along;
}

bool Cast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
          CastResult& out) {
  // The negated test also refuses a NaN distance. The length test turns away zero directions but
  // does not normalise, so unit length remains the caller's duty.
  if (!(maxDistance >= 0.0f) || direction.sqrMagnitude() < 0.5f) return false;
  // A shape that already touches or overlaps the sphere at the start is not reported as a hit.
  if (OverlapsSphere(shape, origin, radius)) return false;
  float t = kNoHit;
  Vector3 normal;
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Quaternion inverse = Quaternion::Inverse(shape.rotation);
      Vector3 localNormal;
      // Rotation keeps lengths, so t found in the box's local space is valid in world space and
      // only the normal has to be turned back.
      t = SweptLocalBoxEntry(inverse * (origin - shape.center), inverse * direction, shape.halfExtents, radius,
                             localNormal);
      if (t != kNoHit) normal = shape.rotation * localNormal;
      break;
    }
    case ShapeKind::Sphere:
      t = RaySphereEntry(origin, direction, shape.center, shape.radius + radius);
      if (t != kNoHit) normal = (origin + direction * t - shape.center).normalized();
      break;
    case ShapeKind::Capsule: {
      Vector3 a, b;
      shape.SegmentEnds(a, b);
      t = RayCapsuleEntry(origin, direction, a, b, shape.radius + radius);
      if (t != kNoHit) {
        const Vector3 p = origin + direction * t;
        normal = (p - ClosestOnSegment(p, a, b)).normalized();
      }
      break;
    }
  }
  // A miss leaves out untouched.
  if (t == kNoHit || t > maxDistance) return false;
  out.distance = t;
  out.normal = normal;
  // At t the sphere's centre is one radius off the surface, so the contact lies back along the
  // normal. Radius 0.5 against a sphere of radius 1 five units ahead: t = 3.5, contact at 4.
  out.point = origin + direction * t - normal * radius;
  return true;
}

Vector3 ClosestPoint(const WorldShape& shape, const Vector3& point) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Vector3 local = Quaternion::Inverse(shape.rotation) * (point - shape.center);
      const Vector3& h = shape.halfExtents;
      // A point inside is returned unchanged, as in the other shapes, which gives OverlapsSphere a
      // distance of exactly zero.
      if (std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z) return point;
      const Vector3 clamped(std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                            std::clamp(local.z, -h.z, h.z));
      return shape.center + shape.rotation * clamped;
    }
    case ShapeKind::Sphere: {
      const Vector3 v = point - shape.center;
      const float len = v.magnitude();
      if (len <= shape.radius) return point;
      return shape.center + v * (shape.radius / len);
    }
    case ShapeKind::Capsule: {
      Vector3 a, b;
      shape.SegmentEnds(a, b);
      const Vector3 q = ClosestOnSegment(point, a, b);
      const Vector3 v = point - q;
      const float len = v.magnitude();
      if (len <= shape.radius) return point;
      return q + v * (shape.radius / len);
    }
  }
  return point;
}

bool OverlapsSphere(const WorldShape& shape, const Vector3& center, float radius) {
  // Touching counts as overlap, and radius 0 asks whether the point itself is in the shape.
  return (ClosestPoint(shape, center) - center).sqrMagnitude() <= radius * radius;
}

Bounds WorldBounds(const WorldShape& shape) {
  switch (shape.kind) {
    case ShapeKind::Box: {
      const Vector3 ax = shape.rotation * Vector3(shape.halfExtents.x, 0.0f, 0.0f);
      const Vector3 ay = shape.rotation * Vector3(0.0f, shape.halfExtents.y, 0.0f);
      const Vector3 az = shape.rotation * Vector3(0.0f, 0.0f, shape.halfExtents.z);
      // Each world extent sums what the three rotated half axes reach along it: a cube of half
      // size 1 turned 45 degrees about y reaches about 1.414 along x and z.
      const Vector3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                      std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                      std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
      return Bounds(shape.center, e * 2.0f);
    }
    case ShapeKind::Sphere:
      return Bounds(shape.center, Vector3::one() * (2.0f * shape.radius));
    case ShapeKind::Capsule: {
      Vector3 a, b;
      shape.SegmentEnds(a, b);
      const Vector3 r = Vector3::one() * shape.radius;
      Bounds bounds;
      bounds.SetMinMax(Vector3::Min(a, b) - r, Vector3::Max(a, b) + r);
      return bounds;
    }
  }
  return {};
}

bool RayHitsAabb(const Vector3& origin, const Vector3& inverseDirection, const Vector3& lo, const Vector3& hi,
                 float maxDistance, float& entry) {
  // Starting at 0 makes an origin inside the box give entry 0 and rejects boxes behind the ray.
  float tmin = 0.0f;
  float tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    float t0 = (lo[i] - origin[i]) * inverseDirection[i];
    float t1 = (hi[i] - origin[i]) * inverseDirection[i];
    if (t0 > t1) std::swap(t0, t1);
    // If an infinite inverse meets a zero offset the product is NaN; the comparison is then false
    // and the bound keeps its value.
    tmin = t0 > tmin ? t0 : tmin;
    tmax = t1 < tmax ? t1 : tmax;
    if (tmin > tmax) return false;
  }
  entry = tmin;
  return true;
}

}  // namespace engine::physics_detail
