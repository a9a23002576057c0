/*
 * Implements the 3D operations that need more than component arithmetic: turning, spring
 * smoothing, angles, projection and building orthogonal axes. Slerp and RotateTowards split a
 * vector into direction and length, turn the unit direction with RotateAbout and multiply the new
 * length back in. Where no direction or turning axis can be found reliably they fall back to
 * straight-line motion or to an axis from AnyOrthogonal. The functions keep no state between
 * calls; SmoothDamp's velocity lives with the caller.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Rotates the unit vector `v` by `angle` radians about the unit `axis` (Rodrigues).
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float angle) {
  const float c = Mathf::Cos(angle);
  const float s = Mathf::Sin(angle);
  // The last term keeps the part of v along the axis. It vanishes for the callers here, whose axes
  // are perpendicular to v.
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Some unit vector orthogonal to the unit vector `n`.
Vector3 AnyOrthogonal(const Vector3& n) {
  constexpr float kOneOverSqrt2 = 0.70710678f;
  // Picks the pair of components whose squares sum to at least about 0.5, so the square root is
  // never near zero. For (0, 0, 1) this branch gives (0, -1, 0); (1, 0, 0) takes the other and
  // gives (0, 1, 0).
  if (Mathf::Abs(n.z) > kOneOverSqrt2) {
    const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

// Moves `from` towards `to` by at most `maxDelta`.
float ClampedMove(float from, float to, float maxDelta) {
  const float delta = to - from;
  // From 5 to 2 with maxDelta 1, delta is -3 and the result is 5 - 1 = 4.
  return delta > 0.0f ? from + Mathf::Min(delta, maxDelta) : from - Mathf::Min(-delta, maxDelta);
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float magA = a.magnitude();
  const float magB = b.magnitude();
  if (magA < kEpsilon || magB < kEpsilon) return LerpUnclamped(a, b, t);
  const float magnitude = Mathf::LerpUnclamped(magA, magB, t);
  const float cosine = Dot(a, b) / (magA * magB);
  // Below roughly 0.26 degrees the cross product is too short to give a dependable axis, and a
  // straight line is practically the same path.
  if (cosine > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
  const Vector3 unitA = a / magA;
  if (cosine < -1.0f + kEpsilon) {
    // Opposite directions: any perpendicular axis gives a half turn.
    return RotateAbout(unitA, AnyOrthogonal(unitA), Mathf::PI * t) * magnitude;
  }
  const Vector3 axis = Normalize(Cross(a, b));
  // The cosine is inside -1..1 here, so Acos is defined. From (1, 0, 0) to (0, 0, 3) at t = 0.5
  // the turn is 45 degrees and the length 2, giving about (1.41, 0, 1.41).
  return RotateAbout(unitA, axis, Mathf::Acos(cosine) * t) * magnitude;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.magnitude();
  // The test for 0 matters when maxDistanceDelta is negative: without it, equal points would
  // divide zero by zero.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
  const float magCurrent = current.magnitude();
  const float magTarget = target.magnitude();
  if (magCurrent <= kEpsilon || magTarget <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  const Vector3 unitCurrent = current / magCurrent;
  const Vector3 unitTarget = target / magTarget;
  const float cosine = Dot(unitCurrent, unitTarget);
  if (cosine > 1.0f - kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  const float magnitude = ClampedMove(magCurrent, magTarget, maxMagnitudeDelta);
  if (cosine < -1.0f + kEpsilon) {
    return RotateAbout(unitCurrent, AnyOrthogonal(unitCurrent), maxRadiansDelta) * magnitude;
  }
  const float angle = Mathf::Acos(cosine);
  // The cross product of unit vectors has length sin(angle), at least about 0.0045 once the
  // near-parallel and near-opposite cases are gone, so Normalize does not return zero.
  const Vector3 axis = Normalize(Cross(unitCurrent, unitTarget));
  return RotateAbout(unitCurrent, axis, Mathf::Min(maxRadiansDelta, angle)) * magnitude;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 0.4 gives 1 / 1.49184 = 0.6703. With deltaTime 0
  // it is 1, and position and velocity stay as they were.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limiting the distance the spring sees limits its speed. An infinite maxSpeed leaves the
  // difference unclamped.
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 clampedTarget = current - change;
  // Must be computed before the next line overwrites currentVelocity, since the output also
  // depends on the old velocity.
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;
  // Overshot: stop on the target with zero velocity.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = zero();
  }
  return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine is
  // undefined.
  return Mathf::Acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return zero();
  // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) gives
  // (2, 0, 0) * 6 / 4 = (3, 0, 0).
  return onNormal * Dot(v, onNormal) / sqr;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  return v - Project(v, planeNormal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal = Normalize(normal);
  if (normal == zero()) normal = right();
  tangent = tangent - normal * Dot(normal, tangent);
  tangent = Normalize(tangent);
  // Reached when the tangent was zero or parallel to the normal. AnyOrthogonal needs a unit
  // vector, which the steps above ensure.
  if (tangent == zero()) tangent = AnyOrthogonal(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  OrthoNormalize(normal, tangent);
  binormal = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
  binormal = Normalize(binormal);
  // Only this fallback fixes the handedness; otherwise the binormal stays on the side the caller
  // gave.
  if (binormal == zero()) binormal = Cross(normal, tangent);
}

}  // namespace engine
