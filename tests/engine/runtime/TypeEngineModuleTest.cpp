// The engine module's value types as the type service shows them: fields, properties and
// their write-through on boxed values.

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "tests/engine/runtime/TypeTestFixtures.h"

namespace fixtures {
namespace {

namespace rt = engine::rt;
using rt::Box;

using TypeEngineModuleTest = TypeTest;

// Keeps the order in which GetFields returns the fields, so the comparisons below fail on a
// reordered field as well as on a missing or extra one.
std::vector<std::string> FieldNames(const rt::Type& type) {
  std::vector<std::string> out;
  for (const auto* f : type.GetFields()) out.push_back(f->Name());
  return out;
}

TEST_F(TypeEngineModuleTest, PublicFieldsOfTheValueTypes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(FieldNames(T("UnityEngine.Vector2")), (V{"x", "y"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Vector3")), (V{"x", "y", "z"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Vector4")), (V{"x", "y", "z", "w"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Quaternion")), (V{"x", "y", "z", "w"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Color")), (V{"r", "g", "b", "a"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Color32")), (V{"r", "g", "b", "a"}));
  EXPECT_EQ(FieldNames(T("UnityEngine.Rect")), (V{"x", "y", "width", "height"}));
  EXPECT_EQ(&T("UnityEngine.Color32").GetField("r")->FieldType(), reg().Core().Byte);
  // Types are compared by address, which relies on the registry handing out one Type object per
  // type.
  EXPECT_EQ(&T("UnityEngine.Bounds").GetField("center")->FieldType(), &T("UnityEngine.Vector3"));
  EXPECT_EQ(T("UnityEngine.Matrix4x4").GetFields().size(), 16u);
}

TEST_F(TypeEngineModuleTest, PropertiesReadAndWriteTheBoxedValue) {
  const rt::Type& vector3 = T("UnityEngine.Vector3");
  const Box v = Box::From(engine::Vector3(3, 0, 4));
  // The vector (3, 0, 4) has length 5, so magnitude is exact and the normalized x is 3 / 5 = 0.6.
  EXPECT_EQ(vector3.GetProperty("magnitude")->GetValue(v).AsSingle(), 5.0f);
  EXPECT_FLOAT_EQ(vector3.GetProperty("normalized")->GetValue(v).Get<engine::Vector3>().x, 0.6f);
  EXPECT_FALSE(vector3.GetProperty("magnitude")->CanWrite());

  const rt::Type& quaternion = T("UnityEngine.Quaternion");
  Box q = Box::From(engine::Quaternion::identity());
  // The setter has to change the quaternion inside q, not a copy. A turn of 90 degrees about y
  // gives a y component of sin 45°, the square root of 0.5, which is checked below.
  quaternion.GetProperty("eulerAngles")->SetValue(q, Box::From(engine::Vector3(0, 90, 0)));
  const auto euler = quaternion.GetProperty("eulerAngles")->GetValue(q).Get<engine::Vector3>();
  // The angle passes through trigonometric functions in both directions, so it is compared with a
  // tolerance.
  EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
  EXPECT_NEAR(q.Get<engine::Quaternion>().y, std::sqrt(0.5f), 1e-5f);

  const rt::Type& rect = T("UnityEngine.Rect");
  Box r = Box::From(engine::Rect(0, 0, 10, 10));
  // Moving the centre keeps the size: 10 less half the width of 10 puts x at 5 and the right edge
  // at 15.
  rect.GetProperty("center")->SetValue(r, Box::From(engine::Vector2(10, 10)));
  EXPECT_EQ(r.Get<engine::Rect>().x, 5.0f);
  // x goes from 5 to 0 while the right edge stays at 15, so the width grows from 10 to 15.
  rect.GetProperty("xMin")->SetValue(r, Box(0.0f));
  EXPECT_EQ(r.Get<engine::Rect>().width, 15.0f) << "xMin keeps the far edge";
  EXPECT_EQ(rect.GetProperty("xMax")->GetValue(r).AsSingle(), 15.0f);

  Box b = Box::From(engine::Bounds());
  T("UnityEngine.Bounds").GetProperty("size")->SetValue(b, Box::From(engine::Vector3(2, 4, 6)));
  // Bounds stores half sizes, so a size of 4 along y is kept as an extent of 2.
  EXPECT_EQ(b.Get<engine::Bounds>().extents.y, 2.0f);
}

TEST_F(TypeEngineModuleTest, EnumerationWithSharedValues) {
  const rt::Type& wrap = T("UnityEngine.WrapMode");
  EXPECT_EQ(wrap.EnumToString(1), "Once") << "the first member of a shared value";
  // Once and Clamp share the value 1, so a name parsed and printed again can come back as the
  // other name.
  EXPECT_EQ(wrap.ParseEnum("Clamp").EnumValue(), 1);
}

}  // namespace
}  // namespace fixtures
