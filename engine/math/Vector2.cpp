/*
 * Implements the 2D vector operations that need roots, angles or motion over time. SmoothDamp
 * keeps its progress in the caller's currentVelocity, so the same variable has to be passed back
 * on each step.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float distance = delta.magnitude();
  // The zero test matters when maxDistanceDelta is negative: the first test then fails at distance
  // 0 and the division below would have no direction.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
  return Mathf::Acos(Mathf::Clamp(Dot(from.normalized(), to.normalized()), -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign comes from the 2D cross product: (1, 0) to (0, 1) gives +90, the reverse -90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): x = 1 gives 1 / 2.715 = 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limiting the remaining offset is what caps the speed; the spring then heads for clampedTarget.
  const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector2 clampedTarget = current - change;
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector2 output = clampedTarget + (change + temp) * decay;
  // Overshot: stop on the target with zero velocity.
  if (Dot(target - current, output - target) > 0.0f) {
    // Tested against the real target, not the clamped one.
    output = target;
    currentVelocity = zero();
  }
  return output;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Mathf::DefaultDeltaTime());
}

}  // namespace engine
