// Text forms of the engine value types.

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/ValueText.h"

namespace engine {
namespace {

// Without a format each component gets one decimal; with one, the format is applied to each
// component in turn.
TEST(ValueText, VectorsAndQuaternion) {
  EXPECT_EQ(ToString(Vector2(1.0f, 2.0f)), "(1.0, 2.0)");
  EXPECT_EQ(ToString(Vector3(1.0f, 2.0f, 3.0f)), "(1.0, 2.0, 3.0)");
  // One decimal, rounded half away from zero; tiny negatives and -0 show no sign.
  EXPECT_EQ(ToString(Vector3(0.25f, -0.25f, 1234.56f)), "(0.3, -0.3, 1234.6)");
  // -0.01 rounds to zero and must then lose its sign, so it gives "0.0" and not "-0.0".
  EXPECT_EQ(ToString(Vector3(-0.0f, -0.01f, 0.05f)), "(0.0, 0.0, 0.1)");
  // Non-finite components appear as words, and large values are written out in full without an
  // exponent. 1e10 is exactly representable as a float, so its digits are exact.
  EXPECT_EQ(ToString(Vector3(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e10f)),
            "(NaN, Infinity, 10000000000.0)");
  EXPECT_EQ(ToString(Vector3(1.0f, 2.5f, 3.0f), "F3"), "(1.000, 2.500, 3.000)");
  // "G" writes only the digits needed, so 1.0 becomes "1".
  EXPECT_EQ(ToString(Vector3(1.0f, 2.5f, 3.0f), "G"), "(1, 2.5, 3)");
  // In "0.0#" the first decimal is required and the second optional, so 1 gives "1.0".
  EXPECT_EQ(ToString(Vector3(1.0f, 2.0f, 3.0f), "0.0#"), "(1.0, 2.0, 3.0)");
  EXPECT_EQ(ToString(Vector4(1.0f, 2.0f, 3.0f, 4.0f)), "(1.0, 2.0, 3.0, 4.0)");
  EXPECT_EQ(ToString(Vector4(1.0f, 2.0f, 3.0f, 4.0f), "F0"), "(1, 2, 3, 4)");
  EXPECT_EQ(ToString(Quaternion::identity()), "(0.0, 0.0, 0.0, 1.0)");
  EXPECT_EQ(ToString(Quaternion(0.70710677f, 0.0f, 0.0f, 0.70710677f), "F4"), "(0.7071, 0.0000, 0.0000, 0.7071)");
  // A format the components reject gives their default text.
  EXPECT_EQ(ToString(Vector2(1.5f, 2.0f), "D"), "(1.5, 2)");
}

TEST(ValueText, Colors) {
  EXPECT_EQ(ToString(Color(1.0f, 0.0f, 0.0f, 1.0f)), "RGBA(1.000, 0.000, 0.000, 1.000)");
  // Colors default to three decimals; 0.0005 rounds up to 0.001.
  EXPECT_EQ(ToString(Color(0.5f, 0.25f, 0.0005f, 1.0f)), "RGBA(0.500, 0.250, 0.001, 1.000)");
  EXPECT_EQ(ToString(Color(0.5f, 0.25f, 0.125f, 1.0f), "F1"), "RGBA(0.5, 0.3, 0.1, 1.0)");
  EXPECT_EQ(ToString(Color32(255, 0, 0, 255)), "RGBA(255, 0, 0, 255)");
  // Two hexadecimal digits with a leading zero: 16 gives "10", 0 gives "00" and 128 gives "80".
  EXPECT_EQ(ToString(Color32(255, 16, 0, 128), "X2"), "RGBA(FF, 10, 00, 80)");
  // Integers reject "R", so the channels fall back to plain decimal text.
  EXPECT_EQ(ToString(Color32(1, 2, 3, 4), "R"), "RGBA(1, 2, 3, 4)");
}

TEST(ValueText, RectBoundsRay) {
  EXPECT_EQ(ToString(Rect(0.0f, 0.0f, 1.0f, 1.0f)), "(x:0.00, y:0.00, width:1.00, height:1.00)");
  EXPECT_EQ(ToString(Rect(-1.5f, 2.125f, 640.0f, 480.0f), "F1"), "(x:-1.5, y:2.1, width:640.0, height:480.0)");
  // The second argument is the full size, but the text shows extents, which are half of it: 1
  // gives 0.5.
  EXPECT_EQ(ToString(Bounds(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f))),
            "Center: (0.0, 0.0, 0.0), Extents: (0.5, 0.5, 0.5)");
  EXPECT_EQ(ToString(Bounds(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 1.0f, 1.0f)), "F2"),
            "Center: (1.00, 2.00, 3.00), Extents: (0.50, 0.50, 0.50)");
  // The direction is printed normalized: (0, 0, 5) becomes (0, 0, 1).
  EXPECT_EQ(ToString(Ray(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.0f, 5.0f))),
            "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)");
  // Length 5, so 3 / 5 = 0.60 and 4 / 5 = 0.80.
  EXPECT_EQ(ToString(Ray(Vector3(0.0f, 0.0f, 0.0f), Vector3(3.0f, 4.0f, 0.0f)), "F2"),
            "Origin: (0.00, 0.00, 0.00), Dir: (0.60, 0.80, 0.00)");
}

TEST(ValueText, MatrixRows) {
  Matrix4x4 m = Matrix4x4::identity();
  m.m03 = 10.0f;  // row 0, column 3: translation x
  // Row 2, column 1: the second value on the third line. Swapping rows and columns would show up
  // in both this entry and m03.
  m.m21 = -0.5f;
  EXPECT_EQ(ToString(m),
            "1.00000\t0.00000\t0.00000\t10.00000\n"
            "0.00000\t1.00000\t0.00000\t0.00000\n"
            "0.00000\t-0.50000\t1.00000\t0.00000\n"
            "0.00000\t0.00000\t0.00000\t1.00000\n");
  // Tabs separate the columns, and each row ends with a newline, the last one included.
  EXPECT_EQ(ToString(Matrix4x4::identity(), "F0"), "1\t0\t0\t0\n0\t1\t0\t0\n0\t0\t1\t0\n0\t0\t0\t1\n");
}

}  // namespace
}  // namespace engine
