/*
 * Does 4D vector arithmetic on four floats and bridges to the 2D and 3D types through implicit
 * conversions. Members without a result change the object, while the static functions and binary
 * operators return new values. Lengths all come from sqrMagnitude(), which therefore feeds
 * Distance, normalisation and the tolerant comparison. As with the smaller vectors, the free
 * operators follow the struct, and Normalize is defined after them because it divides a whole
 * vector.
 */
#pragma once
// Four-component float vector with the engine's semantics (approximate equality,
// safe normalisation). Converts implicitly to and from Vector3 and Vector2 (missing
// components 0, extra ones dropped), as the engine's do.

#include <cmath>
#include <limits>
#include "engine/runtime/Exceptions.h"

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  // A length limit for Normalize; the squared form below spares operator== a square root.
  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Leaves w at 0, just like the conversion from Vector3; a caller who needs a homogeneous point
  // must set w to 1 itself.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT(google-explicit-constructor)
  // C++ applies at most one user-defined conversion implicitly, so a Vector2 could not get here by
  // way of Vector3 without this constructor.
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT(google-explicit-constructor)
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
  constexpr operator Vector3() const { return {x, y, z}; }  // NOLINT(google-explicit-constructor)
  constexpr operator Vector2() const { return {x, y}; }     // NOLINT(google-explicit-constructor)

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Vector4 positiveInfinity() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, inf, inf};
  }
  // Spelled out per component, as the vector negation is not declared until after the struct.
  static constexpr Vector4 negativeInfinity() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {-inf, -inf, -inf, -inf};
  }

  // Throws rt::IndexOutOfRangeException for an index outside 0..3.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw rt::IndexOutOfRangeException("Invalid Vector4 index!");
    }
  }
  // Shares the range check above, so a bad index throws here too, but hands back a copy of the
  // component.
  float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

  constexpr void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  Vector4 normalized() const { return Normalize(*this); }
  // Overwrites this vector, whereas normalized() and the static overload return the result and
  // leave their input alone.
  void Normalize() { *this = Normalize(*this); }
  constexpr void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

  constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
  constexpr Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

  static float Magnitude(const Vector4& v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(const Vector4& v) { return v.sqrMagnitude(); }
  static Vector4 Normalize(const Vector4& v);
  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    // Builds the difference through the constructor because the vector subtraction is declared
    // further down.
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    // Works per component and does not compare lengths: (1, 5, 0, 2) and (3, 2, 0, 1) give (1, 2,
    // 0, 1).
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
  }
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    // Clamping first keeps the result between the endpoints: with w going from 0 to 8, t = 0.25
    // gives 2 and t = -1 gives 0.
    return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  // Zero when `onNormal` is zero.
  static Vector4 Project(const Vector4& a, const Vector4& onNormal);
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// Equal when the squared distance is below 1e-5 squared (9.99999944e-11), the engine's tolerance.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
  // The comparison is strict, so a difference of exactly kEpsilon in one component already counts
  // as unequal. A NaN component makes a vector unequal even to itself.
  return (a - b).sqrMagnitude() < Vector4::kEpsilonSquared;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

inline Vector4 Vector4::Normalize(const Vector4& v) {
  const float mag = v.magnitude();
  // (0, 3, 0, 4) has length 5 and gives (0, 0.6, 0, 0.8). The threshold avoids dividing by zero
  // and blowing up rounding noise in tiny vectors.
  return mag > kEpsilon ? v / mag : zero();
}

}  // namespace engine
