/*
 * Implements stepping towards a target and projection in four dimensions, both guarded against
 * dividing by zero.
 */
#include "engine/math/Vector4.h"

namespace engine {

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  const Vector4 delta = target - current;
  const float distance = delta.magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr == 0.0f) return zero();
  // The normal may have any non-zero length, because the squared length divides it out.
  return onNormal * (Dot(a, onNormal) / sqr);
}

}  // namespace engine
