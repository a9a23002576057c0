/*
 * Builds, combines, inverts and applies 4x4 matrices for column vectors. Elements are reached by
 * name, by row and column, or by storage index, and the three agree only because storage runs down
 * each column in turn. TRS starts from Rotate and edits its columns in place, while Determinant
 * and Inverse share one double-precision cofactor expansion. The builders and products return new
 * matrices; SetColumn and SetRow change the object itself.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Shared check for the row and column accessors; it runs before any element is read or written, so
// a bad index leaves the matrix unchanged.
void CheckIndex(int index) {
  if (index < 0 || index > 3) throw rt::IndexOutOfRangeException("Invalid matrix index!");
}

}  // namespace

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index);
  const Matrix4x4& m = *this;
  return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index);
  const Matrix4x4& m = *this;
  return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index);
  for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index);
  for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

// Compares exactly, unlike operator==, so a matrix with slight rounding error is not reported as
// identity.
bool Matrix4x4::isIdentity() const {
  const Matrix4x4 id = identity();
  for (int i = 0; i < 16; ++i) {
    if ((*this)[i] != id[i]) return false;
  }
  return true;
}

Quaternion Matrix4x4::rotation() const {
  // The forward and up columns fix the rotation whatever the scale (a mirroring scale is
  // taken to flip the x axis).
  const Vector3 forward(m02, m12, m22), up(m01, m11, m21);
  // Translation and the x column are not read, and the two axes are passed on with their scale
  // still in them.
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
  Vector3 r = MultiplyPoint3x4(point);
  // For an affine matrix with bottom row 0, 0, 0, 1 this is 1. For a Perspective matrix the row is
  // 0, 0, -1, 0, so a point at z = -5 is divided by 5.
  const float w = 1.0f / (m30 * point.x + m31 * point.y + m32 * point.z + m33);
  return r * w;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
  Matrix4x4 m = Rotate(q);
  // Scaling the columns of the rotation equals multiplying by Scale(s) on the right, without a
  // full matrix product. Scaling the rows instead would apply the scale after the rotation.
  m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
  m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
  m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
  m.m03 = pos.x; m.m13 = pos.y; m.m23 = pos.z;
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = identity();
  m.m03 = v.x; m.m13 = v.y; m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  // Starts from all zeros, so m33 has to be set along with the diagonal for translations and w to
  // survive.
  Matrix4x4 m;
  m.m00 = v.x; m.m11 = v.y; m.m22 = v.z; m.m33 = 1.0f;
  return m;
}

// Expects a unit quaternion; with another length the result is not a pure rotation. A 90 degree
// turn about z has z = w = 0.7071, so zz and wz are 1, giving m00 = 0 and m10 = 1: the x axis
// turns onto y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz); m.m10 = xy + wz;          m.m20 = xz - wy;
  m.m01 = xy - wz;          m.m11 = 1.0f - (xx + zz); m.m21 = yz + wx;
  m.m02 = xz + wy;          m.m12 = yz - wx;          m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t(c, r) = m(r, c);
  }
  return t;
}

namespace {

// Cofactor expansion in double: a[row][column].
struct Cofactors {
  // The adjugate (transposed cofactors) in the same column-by-column order as the matrix, not yet
  // divided by det.
  double inv[16];
  double det;
};

Cofactors Expand(const Matrix4x4& mat) {
  // Products of three or four floats are summed with alternating signs, so double limits the loss
  // when terms nearly cancel.
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = mat[i];  // column-major: m[r + 4c]
  Cofactors out{};
  double* inv = out.inv;
  // Every entry is the signed 3x3 minor left after striking one row and one column. The
  // transposition is already built in: inv[4] comes from striking the elements around m[1], so the
  // indices must not be swapped again later.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, m[0] to m[3], reusing the four minors that belong to it.
  out.det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  return out;
}

}  // namespace

float Matrix4x4::Determinant(const Matrix4x4& m) { return static_cast<float>(Expand(m).det); }

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& m) {
  const Cofactors c = Expand(m);
  // Only an exactly zero or non-finite determinant counts as singular. A tiny one still yields an
  // inverse, possibly with very large elements, and callers can recognise failure by the all-zero
  // result.
  if (c.det == 0.0 || !std::isfinite(c.det)) return zero();
  const double invDet = 1.0 / c.det;
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(c.inv[i] * invDet);
  return r;
}

// Maps the box to -1..1 on each axis, looking down -z. With left 0 and right 10, m00 is 0.2 and
// m03 is -1, so x = 0 goes to -1 and x = 10 to 1. Opposite bounds must differ, as each difference
// is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 m = identity();
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (zFar - zNear);
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // Dividing by 360 rather than 180 halves the angle while converting to radians; a fov of 90
  // gives a cotangent of 1.
  const double cotangent = 1.0 / std::tan(fov * 3.14159265358979323846 / 360.0);
  const float depth = zNear - zFar;
  Matrix4x4 m;
  m.m00 = static_cast<float>(cotangent / aspect);
  m.m11 = static_cast<float>(cotangent);
  // With near 1 and far 3, depth is -2, m22 is -2 and m23 is -3. A point at z = -1 gets z -1 and w
  // 1, and one at z = -3 gets 3 and 3, so after the divide they land on -1 and 1.
  m.m22 = (zFar + zNear) / depth;
  m.m23 = 2.0f * zNear * zFar / depth;
  // Puts -z into w for the later perspective divide; m33 stays zero from the default constructor.
  m.m32 = -1.0f;
  return m;
}

// The product applies b first, then a. The result is built in a separate matrix, so m = m * n
// reads only unmodified operands.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
    }
  }
  return r;
}

// Returns w undivided, so a projected point still needs the divide that MultiplyPoint performs. An
// input w of 0 drops the translation and 1 applies it.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
          m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
          m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int c = 0; c < 4; ++c) {
    // The tolerance comes from the Vector4 comparison, so this equality need not be transitive and
    // does not suit hashing or exact change detection.
    if (a.GetColumn(c) != b.GetColumn(c)) return false;
  }
  return true;
}

}  // namespace engine
