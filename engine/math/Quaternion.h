#pragma once
// Rotation as a unit quaternion (x, y, z, w), with the engine's semantics.
//
// Conventions used by every rotation in the engine stand-in:
// - Left-handed coordinates, Y up: +X right, +Y up, +Z forward.
// - Angles are in degrees in every public function. A positive angle about an axis turns
//   clockwise as seen from the axis' positive end looking towards the origin: Euler(0, 90, 0)
//   turns forward (+Z) to right (+X), Euler(90, 0, 0) turns forward to down (-Y) and
//   Euler(0, 0, 90) turns right to up (+Y).
// - Euler angles apply Z first, then X, then Y, about the fixed axes: Euler(x, y, z) equals
//   AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// - eulerAngles returns each angle in 0..360 (pitch x within 0..90 or 270..360). At the
//   gimbal lock (x = 90 or 270) the whole yaw/roll goes into y and z is 0. The zero
//   quaternion (the default value) reads as (0, 0, 0).
// - LookRotation(forward, up) and Transform::LookAt turn +Z towards the target, keeping +Y as
//   close to `up` as possible.
// - q1 * q2 rotates by q2 first, then by q1; q * v rotates the vector v.
// - The default value is (0, 0, 0, 0), as the engine's; use identity() for no rotation.

#include "engine/runtime/Exceptions.h"

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  // Dot products above 1 - kEpsilon count as the same rotation.
  static constexpr float kEpsilon = 0.000001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Throws rt::IndexOutOfRangeException for an index outside 0..3.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw rt::IndexOutOfRangeException("Invalid Quaternion index!");
    }
  }
  float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

  constexpr void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }

  // Degrees, each in 0..360; (0, 0, 0) for the zero quaternion.
  Vector3 eulerAngles() const;
  void setEulerAngles(const Vector3& euler) { *this = Euler(euler); }
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }

  void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) { *this = LookRotation(view, up); }
  void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }
  // Angle in degrees (0..360) and unit axis; the x axis for no rotation.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  // Rotation by `angle` degrees about `axis` (any length); identity for an (almost) zero axis.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  // Rotation turning +Z to `forward` with +Y as close to `upwards` as possible; identity for a
  // zero `forward`; when `forward` and `upwards` are parallel, the shortest turn from +Z.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
  // Shortest rotation turning the direction of `from` into that of `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations, 0..180. Float rounding can leave a few hundredths
  // of a degree between a rotation and itself, as in the engine.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // The conjugate: the inverse of a unit quaternion.
  static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  // Unit quaternion; identity when the magnitude is (almost) zero.
  static Quaternion Normalize(const Quaternion& q);
  // Spherical interpolation along the shorter arc; `t` clamped to 0..1. Result normalised.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; `t` clamped to 0..1.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns `from` towards `to` by at most `maxDegreesDelta`, never past it.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

// Composition: rotates by `b` first, then by `a`.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates `point` by `rotation`.
constexpr Vector3 operator*(const Quaternion& rotation, const Vector3& point) {
  const float x2 = rotation.x * 2.0f, y2 = rotation.y * 2.0f, z2 = rotation.z * 2.0f;
  const float xx = rotation.x * x2, yy = rotation.y * y2, zz = rotation.z * z2;
  const float xy = rotation.x * y2, xz = rotation.x * z2, yz = rotation.y * z2;
  const float wx = rotation.w * x2, wy = rotation.w * y2, wz = rotation.w * z2;
  return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
          (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
          (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

// Same rotation when the dot product exceeds 0.999999 (q and -q compare unequal, as the engine's).
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}
constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
