/*
 * Does 2D vector arithmetic on a plain value type whose only state is two floats. Operations such
 * as Lerp, Min and the binary operators build a new vector, while the void members and compound
 * operators change the object in place. One small length, kEpsilon, drives both tolerant parts:
 * very short vectors normalise to zero, and == accepts vectors that nearly coincide. The free
 * operators come after the struct, so the inline members inside it work component by component.
 */
#pragma once
// Two-component float vector with the engine's semantics: approximate equality,
// safe normalisation (magnitudes up to 1e-5 normalise to zero), clamped Lerp.

#include <cmath>
#include <limits>
#include "engine/runtime/Exceptions.h"

namespace engine {

struct Vector2 {
  // normalized() divides only above this length; its square is the tolerance of operator==.
  static constexpr float kEpsilon = 0.00001f;
  // Squared distance below which two vectors compare equal (9.99999944e-11).
  static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() {
    return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  }
  // Negates each component by hand, because the unary minus for vectors is declared after the
  // struct and is not visible here.
  static constexpr Vector2 negativeInfinity() { return {-positiveInfinity().x, -positiveInfinity().y}; }

  // Throws rt::IndexOutOfRangeException for an index other than 0 or 1.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      default: throw rt::IndexOutOfRangeException("Invalid Vector2 index!");
    }
  }
  // The cast only gives access to the switch above, which reads the component; returning a float
  // by value keeps a const vector unchangeable.
  float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

  constexpr void Set(float newX, float newY) { x = newX; y = newY; }

  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }
  constexpr void Scale(const Vector2& s) { x *= s.x; y *= s.y; }

  constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
  constexpr Vector2& operator/=(float d) { x /= d; y /= d; return *this; }
  constexpr Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
  constexpr Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Each component is chosen separately, so the result may equal neither input: (1, 5) and (3, 2)
  // give (1, 2).
  static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  // Values of t outside 0..1 continue along the line: from (0, 0) to (10, 4), t = 1.5 gives (15,
  // 6).
  static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    // For that same pair t = 1.5 is cut to 1 and gives (10, 4). A NaN fails both tests and passes
    // through.
    return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // Unsigned angle in degrees, 0..180, from the normalised vectors: a vector normalising
  // to zero (magnitude 1e-5 or less) gives 90.
  static float Angle(const Vector2& from, const Vector2& to);
  // Angle in degrees, positive when `to` lies counter-clockwise of `from`.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  // The vector rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Critically damped spring towards `target`; `deltaTime` defaults to the installed frame interval.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
  // Six arguments select the overload above, so a caller can give deltaTime only together with an
  // explicit maxSpeed.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed = std::numeric_limits<float>::infinity());
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
// Equal when the squared distance is below 1e-5 squared (9.99999944e-11), the engine's tolerance.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
  // Not transitive: with y = 0, x values 0 and 0.000006 are equal, as are 0.000006 and 0.000012,
  // but 0 and 0.000012 are not (1.44e-10). This makes == unsuitable for grouping or hashing
  // vectors.
  return (a - b).sqrMagnitude() < Vector2::kEpsilonSquared;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

// Defined here because it needs operator/ from above; inline lets several source files include the
// header.
inline Vector2 Vector2::normalized() const {
  const float mag = magnitude();
  // A NaN length fails the comparison too and gives zero.
  return mag > kEpsilon ? *this / mag : zero();
}

}  // namespace engine
