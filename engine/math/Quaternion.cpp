/*
 * Converts rotations between quaternions, Euler angles, angle-axis pairs and direction vectors,
 * and blends between rotations. The conversions do their trigonometry in double, while Angle,
 * Normalize and LerpUnclamped stay in float. LookRotation hands an orthonormal basis to FromBasis,
 * and shares FromTo with FromToRotation for when no basis can be built. Slerp and Lerp clamp t and
 * call their unclamped forms; RotateTowards derives its t from a limit in degrees through Angle.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

struct Quat {
  double x, y, z, w;
};

struct Vec {
  double x, y, z;
};

Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Scaled(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec ToVec(const Vector3& v) { return {v.x, v.y, v.z}; }

Quaternion ToFloat(const Quat& q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

// Unit quaternion of the rotation matrix with columns `cx`, `cy`, `cz` (orthonormal,
// right-handed as a basis in the engine's cross product), with w >= 0.
Quat FromBasis(const Vec& cx, const Vec& cy, const Vec& cz) {
  const double m00 = cx.x, m10 = cx.y, m20 = cx.z;
  const double m01 = cy.x, m11 = cy.y, m21 = cy.z;
  const double m02 = cz.x, m12 = cz.y, m22 = cz.z;
  Quat q{};
  const double trace = m00 + m11 + m22;
  if (trace > 0.0) {
    // s is 4w, and a positive trace means w is above 0.5, so the divisor stays large. The identity
    // has trace 3, giving s = 4 and w = 1.
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    // With w small, the largest diagonal element selects the largest of x, y and z as divisor. A
    // half turn about X has diagonal 1, -1, -1, so s = 4, x = 1 and w = 0.
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  const double sign = q.w < 0.0 ? -1.0 : 1.0;
  return {q.x * sign / n, q.y * sign / n, q.z * sign / n, q.w * sign / n};
}

// Shortest rotation between two unit vectors.
Quat FromTo(const Vec& a, const Vec& b) {
  const double d = Dot(a, b);
  if (d >= 1.0 - 1e-12) return {0.0, 0.0, 0.0, 1.0};
  if (d <= -1.0 + 1e-6) {
    // Opposite: half turn about the axis orthogonal to `a` nearest the coordinate axis
    // along which `a` is smallest.
    const double ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    Vec e{0.0, 0.0, 0.0};
    if (ax <= ay && ax <= az) e.x = 1.0;
    else if (ay <= az) e.y = 1.0;
    else e.z = 1.0;
    // Removing the part of e along a leaves a perpendicular vector, which cannot be short because
    // a is smallest along e. For a = (0, 0, 1) the axis is (1, 0, 0).
    Vec axis{e.x - a.x * Dot(a, e), e.y - a.y * Dot(a, e), e.z - a.z * Dot(a, e)};
    axis = Scaled(axis, 1.0 / Length(axis));
    return {axis.x, axis.y, axis.z, 0.0};
  }
  const Vec c = Cross(a, b);
  // These are sin and 1 + cos of the angle; normalising turns them into sin and cos of its half.
  // At 90 degrees n = 1.414 and w = 0.7071. Near a half turn all four approach zero, hence the
  // branch above.
  Quat q{c.x, c.y, c.z, 1.0 + d};
  const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// An angle in degrees wrapped into 0..360. Values within 1e-4 radians below a full turn read
// as 0, so that rounding noise around 0 never shows as 359.99...
float WrapDegrees(double degrees) {
  constexpr double kSnap = 0.005729578;
  double v = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its input, so -90 arrives here unchanged and becomes 270.
  if (v < 0.0) v += 360.0;
  if (v > 360.0 - kSnap) v = 0.0;
  const float f = static_cast<float>(v);
  return f >= 360.0f ? 0.0f : f + 0.0f;
}

}  // namespace

Vector3 Quaternion::eulerAngles() const {
  const double n2 = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
                    static_cast<double>(w) * w;
  // The negated comparison also catches NaN, which fails every ordering test.
  if (!(n2 > 1e-30) || !std::isfinite(n2)) return Vector3::zero();
  const double inv = 1.0 / std::sqrt(n2);
  const double qx = x * inv, qy = y * inv, qz = z * inv, qw = w * inv;
  // Elements of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m01 = 2.0 * (qx * qy - qw * qz);
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  // Beyond this, cos(pitch) is below ~1e-3 and yaw and roll are no longer separable from
  // float input: all of the turn about the vertical goes into yaw, roll is 0.
  constexpr double kGimbal = 1.0 - 5e-7;
  double ex, ey, ez;
  // m12 is minus the sine of the pitch. At 90 only yaw minus roll is defined, so Euler(90, 30, 10)
  // reads as (90, 20, 0); at -90 it is their sum, so Euler(-90, 30, 10) reads as (270, 40, 0).
  if (m12 < -kGimbal) {
    ex = kPi * 0.5;
    ey = std::atan2(m01, m00);
    ez = 0.0;
  } else if (m12 > kGimbal) {
    ex = -kPi * 0.5;
    ey = std::atan2(-m01, m00);
    ez = 0.0;
  } else {
    ex = std::asin(-m12);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  // Rounding in Normalize can leave w just past 1, where acos returns NaN.
  const double cw = q.w > 1.0f ? 1.0 : (q.w < -1.0f ? -1.0 : static_cast<double>(q.w));
  const double radians = 2.0 * std::acos(cw);
  angle = static_cast<float>(radians * kRadToDeg);
  // Squared sine of the half angle, which is also the squared length of (x, y, z). It vanishes at
  // a full turn too: w = -1 reports 360 degrees about the x axis.
  const double sinHalf2 = 1.0 - cw * cw;
  if (Mathf::Approximately(static_cast<float>(radians), 0.0f) || sinHalf2 <= 1e-14) {
    axis = Vector3::right();
    return;
  }
  const double div = 1.0 / std::sqrt(sinHalf2);
  axis = Vector3(static_cast<float>(q.x * div), static_cast<float>(q.y * div), static_cast<float>(q.z * div));
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Halving makes a full turn end at w = -1: Euler(0, 360, 0) is the same rotation as identity,
  // yet operator== calls them different.
  const double hx = xDeg * kDegToRad * 0.5, hy = yDeg * kDegToRad * 0.5, hz = zDeg * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // Ry * Rx * Rz.
  return ToFloat({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                  cy * cx * cz + sy * sx * sz});
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const Vec a = ToVec(axis);
  const double mag = Length(a);
  if (!(mag > 0.000001)) return identity();
  const double half = angle * kDegToRad * 0.5;
  // Dividing by mag normalises the axis in the same step: axis (0, 2, 0) at 90 degrees gives s =
  // 0.3536 and y = 0.7071.
  const double s = std::sin(half) / mag;
  return ToFloat({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  Vec z = ToVec(forward);
  const double zLength = Length(z);
  if (!(zLength >= Vector3::kEpsilon)) return identity();
  z = Scaled(z, 1.0 / zLength);
  Vec x = Cross(ToVec(upwards), z);
  const double xLength = Length(x);
  // The cross product is short when upwards is parallel to forward or itself almost zero; neither
  // leaves a usable right axis.
  if (!(xLength >= Vector3::kEpsilon)) return ToFloat(FromTo({0.0, 0.0, 1.0}, z));
  x = Scaled(x, 1.0 / xLength);
  // Already unit length, since z and x are perpendicular unit vectors. Forward (1, 0, 0) with up
  // (0, 1, 0) gives x = (0, 0, -1) and y = (0, 1, 0).
  const Vec y = Cross(z, x);
  return ToFloat(FromBasis(x, y, z));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vec a = ToVec(from), b = ToVec(to);
  const double la = Length(a), lb = Length(b);
  if (!(la > 0.0) || !(lb > 0.0)) return identity();
  return ToFloat(FromTo(Scaled(a, 1.0 / la), Scaled(b, 1.0 / lb)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // For unit inputs the dot product is the cosine of half the angle. Abs makes q and -q count as
  // one rotation, and Min keeps rounding from pushing Acos out of its domain.
  return Mathf::Acos(Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  const float mag = std::sqrt(Dot(q, q));
  if (mag < Mathf::Epsilon) return identity();
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quat qa{a.x, a.y, a.z, a.w};
  Quat qb{b.x, b.y, b.z, b.w};
  double dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  if (dot < 0.0) {
    dot = -dot;
    // The negated quaternion is the same rotation reached the short way round. At t = 1 the result
    // is therefore -b, which operator== does not equate with b.
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
  }
  double wa, wb;
  if (dot > 0.9995) {
    // Nearly the same rotation: linear interpolation is exact enough and stable.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(dot);
    const double s = std::sin(theta);
    // dot is at most 0.9995 here, so s is not near zero. For rotations 90 degrees apart, theta is
    // 45 degrees and t = 0.5 gives both weights 0.5412.
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  const Quat r{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb};
  const double n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (!(n > 1e-30)) return identity();
  return ToFloat({r.x / n, r.y / n, r.z / n, r.w / n});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float ta = 1.0f - t, tb = t * sign;
  return Normalize(Quaternion(a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero below. With 90 degrees to go and a limit of 30, t is 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
