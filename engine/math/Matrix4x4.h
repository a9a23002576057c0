#pragma once
// 4x4 float matrix as the engine's: mRC is row R, column C; stored column by column
// (index = row + column * 4); points and vectors are columns, so M * v transforms v and
// TRS(t, r, s) = Translate(t) * Rotate(r) * Scale(s) scales first, then rotates, then moves.
// The default value is all zeros, as the engine's; use identity().

#include "engine/runtime/Exceptions.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
  float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
  float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
  float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                      const Vector4& column3)
      : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w),
        m01(column1.x), m11(column1.y), m21(column1.z), m31(column1.w),
        m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
        m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w) {}

  static constexpr Matrix4x4 zero() { return {}; }
  static constexpr Matrix4x4 identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  }

  // Element by storage index (row + column * 4); throws rt::IndexOutOfRangeException outside 0..15.
  float& operator[](int index) {
    if (index < 0 || index > 15) throw rt::IndexOutOfRangeException("Invalid matrix index!");
    return this->*kElements[index];
  }
  float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }
  // Element by row and column; throws rt::IndexOutOfRangeException outside 0..3.
  float& operator()(int row, int column) {
    if (row < 0 || row > 3 || column < 0 || column > 3) throw rt::IndexOutOfRangeException("Invalid matrix index!");
    return this->*kElements[row + column * 4];
  }
  float operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // All zeros when the matrix is singular.
  Matrix4x4 inverse() const { return Inverse(*this); }
  Matrix4x4 transpose() const { return Transpose(*this); }
  float determinant() const { return Determinant(*this); }
  bool isIdentity() const;
  // The rotation part of a TRS matrix (scale removed).
  Quaternion rotation() const;

  // Full projective transform: divides by the resulting w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  // Affine transform (rotation, scale and translation; the bottom row is ignored).
  constexpr Vector3 MultiplyPoint3x4(const Vector3& point) const {
    return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
            m10 * point.x + m11 * point.y + m12 * point.z + m13,
            m20 * point.x + m21 * point.y + m22 * point.z + m23};
  }
  // Direction transform (no translation).
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
  }

  void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }

  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
  static Matrix4x4 Translate(const Vector3& vector);
  static Matrix4x4 Scale(const Vector3& vector);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Inverse(const Matrix4x4& m);
  static Matrix4x4 Transpose(const Matrix4x4& m);
  static float Determinant(const Matrix4x4& m);
  // Orthographic and perspective projections in the engine's (OpenGL-style) clip space;
  // `fov` is the vertical field of view in degrees.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

 private:
  // The elements in storage order, for the indexers.
  static constexpr float Matrix4x4::*kElements[16] = {
      &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
      &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
      &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
      &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Equal when every column compares equal as a Vector4 (approximately), as the engine's.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
