/*
 * Checks 4x4 transforms in two ways. A parameterised suite builds a matrix from position, rotation
 * and scale, then compares it with the same steps done by quaternion and vector arithmetic, with
 * the product of three simple matrices, and with its own inverse. The fixed tests cover storage
 * order, index errors, singular input and projections.
 */
#include "tests/engine/math/MathTestSupport.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using ludomat::testing::Near;
using ludomat::testing::SameRotation;

struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// GoogleTest picks this up by argument-dependent lookup, so it must share the namespace of the
// struct.
void PrintTo(const TrsCase& c, std::ostream* os) {
  *os << "TRS(" << c.position.x << " " << c.position.y << " " << c.position.z << " | " << c.euler.x << " " << c.euler.y
      << " " << c.euler.z << " | " << c.scale.x << " " << c.scale.y << " " << c.scale.z << ")";
}

class MatrixTrs : public ::testing::TestWithParam<TrsCase> {};

TEST_P(MatrixTrs, ScalesThenRotatesThenMovesAndInvertsBack) {
  const TrsCase& c = GetParam();
  const Quaternion rotation = Quaternion::Euler(c.euler);
  const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
  const Vector3 point(0.5f, -2, 3);
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(point), c.position + rotation * Vector3::Scale(c.scale, point), 1e-4f));
  // The full version divides by w. The bottom row of a TRS matrix is (0, 0, 0, 1), so w is 1 and
  // both must agree.
  EXPECT_TRUE(Near(m.MultiplyPoint(point), m.MultiplyPoint3x4(point), 1e-4f));
  // Vectors ignore the translation, hence no position on the right.
  EXPECT_TRUE(Near(m.MultiplyVector(point), rotation * Vector3::Scale(c.scale, point), 1e-4f));
  // Products apply right to left: scale first, translation last.
  EXPECT_EQ(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(c.scale));
  EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point, 1e-4f));
  EXPECT_EQ(m * m.inverse(), Matrix4x4::identity());
  // Rotation and translation leave volume alone, so the determinant is the product of the scales:
  // 2 * 3 * 0.5 = 3 in the third row of the table.
  EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-3f);
  EXPECT_TRUE(SameRotation(m.rotation(), rotation, 0.01f));
}

// The last row mirrors x, making the determinant -1. That flips the first column alone, so the
// rotation can still be recovered from the other two.
INSTANTIATE_TEST_SUITE_P(Table, MatrixTrs,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
                                           TrsCase{{-4, 0.5f, 10}, {30, -60, 15}, {2, 3, 0.5f}},
                                           TrsCase{{0, 0, 0}, {90, 0, 0}, {1, 4, 1}},
                                           TrsCase{{7, -7, 7}, {-10, 200, 45}, {-1, 1, 1}}));

TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColumnNames) {
  Matrix4x4 m = Matrix4x4::Translate({5, 6, 7});
  // The flat index is column * 4 + row, so 12 is column 3, row 0.
  EXPECT_EQ(m[12], 5.0f);  // m03
  EXPECT_EQ(m(1, 3), 6.0f);
  EXPECT_EQ(m.m23, 7.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(5, 6, 7, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 5));
  m.SetRow(3, {1, 2, 3, 4});
  EXPECT_EQ(m.m31, 2.0f);
  m.SetColumn(0, {9, 8, 7, 6});
  EXPECT_EQ(m.m10, 8.0f);
  EXPECT_EQ(m.transpose().m01, 8.0f);
  EXPECT_THROW(static_cast<void>(m[16]), engine::rt::IndexOutOfRangeException);
  EXPECT_THROW(static_cast<void>(m(0, 4)), engine::rt::IndexOutOfRangeException);
  EXPECT_THROW(static_cast<void>(m.GetColumn(-1)), engine::rt::IndexOutOfRangeException);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
  EXPECT_FALSE(m.isIdentity());
  // A default-constructed matrix is all zeros, not the identity.
  EXPECT_EQ(Matrix4x4().m00, 0.0f);
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZeroAndPointsDivideByW) {
  // A scale of 0 on y makes the determinant 0; the expected inverse is the zero matrix, not
  // infinities.
  EXPECT_EQ(Matrix4x4::Inverse(Matrix4x4::Scale({1, 0, 1})), Matrix4x4::zero());
  EXPECT_EQ(Matrix4x4::zero().determinant(), 0.0f);
  Matrix4x4 m = Matrix4x4::identity();
  // Now w comes out as 2, so MultiplyPoint halves the point, while the 3x4 version ignores the
  // bottom row.
  m.m33 = 2;
  EXPECT_TRUE(Near(m.MultiplyPoint({2, 4, 6}), {1, 2, 3}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({2, 4, 6}), {2, 4, 6}));
  EXPECT_EQ(m * Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 2));
  // A perspective projection maps the near plane centre to depth -1 and the far one to 1.
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
  // The view looks along -Z, so points in front of it have negative z.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-4f);
  const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0, 10);
  EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, -10}), {1, 1, 1}));
}

}  // namespace
