#pragma once
// Three-component float vector with the engine's semantics. Left-handed, Y up:
// right is +X, up is +Y, forward is +Z. Equality is approximate (squared distance of the
// difference below 1e-10); normalising a vector of magnitude up to 1e-5 gives zero.
// Converts implicitly to and from Vector2 (z dropped / z = 0), as the engine's do.

#include <cmath>
#include <limits>
#include "engine/runtime/Exceptions.h"

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
  static constexpr float kEpsilon = 0.00001f;
  // Squared distance below which two vectors compare equal (9.99999944e-11).
  static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Implicit, as the engine's: z becomes 0.
  constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT(google-explicit-constructor)
  // Implicit, as the engine's: z is dropped.
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT(google-explicit-constructor)

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 positiveInfinity() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, inf};
  }
  static constexpr Vector3 negativeInfinity() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {-inf, -inf, -inf};
  }

  // Throws rt::IndexOutOfRangeException for an index outside 0..2.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      default: throw rt::IndexOutOfRangeException("Invalid Vector3 index!");
    }
  }
  float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

  constexpr void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
  constexpr void Scale(const Vector3& s) { x *= s.x; y *= s.y; z *= s.z; }

  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
  constexpr Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }

  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  // Unit vector, or zero when the magnitude is 1e-5 or less.
  static Vector3 Normalize(const Vector3& v);
  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // `t` clamped to 0..1.
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
  // Spherical interpolation of direction and linear interpolation of magnitude; `t` clamped.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  // Moves `current` towards `target` by at most `maxDistanceDelta`, never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // Rotates the direction of `current` towards `target` by at most `maxRadiansDelta` and moves
  // its magnitude towards the target's by at most `maxMagnitudeDelta`.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta);
  // Critically damped spring towards `target`; without `deltaTime` the installed frame
  // interval is used (see Mathf::SetDeltaTimeSource).
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed = std::numeric_limits<float>::infinity());
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Unsigned angle in degrees, 0..180, from the normalised vectors: a vector normalising
  // to zero (magnitude 1e-5 or less) gives 90.
  static float Angle(const Vector3& from, const Vector3& to);
  // Angle in degrees, signed by the side of `axis` the rotation from `from` to `to` turns around.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Zero when `onNormal` is (almost) zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  // Makes `normal` unit and `tangent` unit and orthogonal to it (and `binormal` to both).
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// Equal when the squared distance is below 9.99999944e-11 (the engine's tolerance).
constexpr bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude() < Vector3::kEpsilonSquared;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

inline Vector3 Vector3::Normalize(const Vector3& v) {
  const float mag = v.magnitude();
  return mag > kEpsilon ? v / mag : zero();
}

constexpr Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

}  // namespace engine
