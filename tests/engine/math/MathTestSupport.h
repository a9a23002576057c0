/*
 * Gives the math tests their printers and two kinds of comparison. The printers let GoogleTest
 * show components when an EXPECT fails, while the checks return an AssertionResult whose message
 * carries both values and, for rotations, the measured angle. Wrap the checks in EXPECT_TRUE so
 * that this message reaches the output.
 */
#pragma once
// Readable failure output and tolerance checks for the math value types.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

namespace engine {

// These overloads sit in the namespace of the value types because GoogleTest finds PrintTo by
// argument-dependent lookup. They are inline so that several test sources can include the header.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace ludomat::testing {

// Compares the straight-line distance between the points, not each component. The limit is
// inclusive, so a tolerance of 0 demands a distance of exactly 0, and a NaN distance fails because
// the comparison is false.
inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-5f) {
  if (engine::Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not within " << tolerance << " of (" << expected.x << ", "
                                       << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                       float tolerance = 1e-5f) {
  if (engine::Vector2::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance
                                       << " of (" << expected.x << ", " << expected.y << ")";
}

// Same rotation (q and -q alike) within `degrees`. Measured by the chord between the
// normalised quaternions, which stays precise for nearly equal rotations.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float degrees = 0.01f) {
  const double a[4] = {actual.x, actual.y, actual.z, actual.w};
  const double b[4] = {expected.x, expected.y, expected.z, expected.w};
  double na = 0, nb = 0, dot = 0;
  for (int i = 0; i < 4; ++i) {
    na += a[i] * a[i];
    nb += b[i] * b[i];
    dot += a[i] * b[i];
  }
  // Dividing by the lengths makes scale irrelevant. A zero quaternion turns the angle into NaN,
  // which fails the final comparison.
  na = std::sqrt(na);
  nb = std::sqrt(nb);
  // Flipping one side when the dot product is negative makes q and -q coincide.
  const double sign = dot < 0 ? -1.0 : 1.0;
  double chord = 0;
  for (int i = 0; i < 4; ++i) {
    const double d = a[i] / na - sign * b[i] / nb;
    chord += d * d;
  }
  // Unit quaternions of rotations t degrees apart are t / 2 apart on the sphere, so the chord is 2
  // sin(t / 4). For 90 degrees half the chord is about 0.3827, its arcsine is 22.5 degrees, and
  // times 4 gives 90 again.
  const double half = std::sqrt(chord) / 2.0;
  const double angle = 4.0 * std::asin(half > 1.0 ? 1.0 : half) * 180.0 / 3.14159265358979323846;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w
                                       << ") is " << angle << " degrees from (" << expected.x << ", " << expected.y
                                       << ", " << expected.z << ", " << expected.w << ")";
}

}  // namespace ludomat::testing
