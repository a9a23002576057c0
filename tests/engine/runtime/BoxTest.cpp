// Boxed values: exact unboxing, copies, equality, hash codes and hash tables, text forms.

#include "engine/runtime/Box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "tests/engine/runtime/TypeTestFixtures.h"

namespace fixtures {
namespace {

namespace rt = engine::rt;
using rt::Box;
using rt::BoxKind;

using BoxTest = TypeTest;

// An engine object the test makes itself (the engine's constructor is for subclasses).
class Probe final : public engine::Object {};

// Each refusal is checked in both of its forms: TryGet answers false, while Get and AsSingle
// throw. The exception tells the two failures apart: a box of another kind gives
// InvalidCastException, and an empty box asked for a value type gives NullReferenceException. The
// kind alone decides, so an Int32 of 1 is refused as a 64-bit integer even though the number would
// fit.
TEST_F(BoxTest, UnboxingIsExact) {
  int i = 0;
  float f = 0.0f;
  EXPECT_TRUE(Box(1).TryGet(i));
  EXPECT_FALSE(Box(1).TryGet(f)) << "a boxed Int32 is not a Single";
  EXPECT_FALSE(Box(1.0f).TryGet(i));
  std::int64_t wide = 0;
  EXPECT_FALSE(Box(1).TryGet(wide)) << "no widening when unboxing";
  EXPECT_THROW(Box(1).Get<float>(), rt::InvalidCastException);
  EXPECT_THROW(Box().Get<int>(), rt::NullReferenceException);
  EXPECT_THROW(Box(1).AsSingle(), rt::InvalidCastException);

  Mode m = Mode::Off;
  // An enumeration value carries its own type in the box. The bare number 2 does not unbox as
  // Mode, a boxed Mode does not unbox as int, and one enumeration does not unbox as another.
  EXPECT_FALSE(Box(2).TryGet(m));
  EXPECT_TRUE(Box::From(Mode::Fast).TryGet(m));
  EXPECT_EQ(m, Mode::Fast);
  EXPECT_FALSE(Box::From(Mode::Fast).TryGet(i));
  Mask mask = Mask::None;
  EXPECT_FALSE(Box::From(Mode::Fast).TryGet(mask));

  // None is a null reference: it unboxes into reference types only.
  std::string s = "keep";
  // The target starts as "keep" so that the test can tell a successful unboxing of none, which
  // overwrites it with empty text, from a call that leaves it alone.
  EXPECT_TRUE(Box().TryGet(s));
  EXPECT_EQ(s, "");
  auto leaf = std::make_shared<Leaf>();
  std::shared_ptr<Base> base = leaf;
  // base points at leaf beforehand, so finding it null afterwards proves that the call assigned
  // it.
  EXPECT_TRUE(Box().TryGet(base));
  EXPECT_EQ(base, nullptr);
  EXPECT_TRUE(Box(leaf).TryGet(base));
  EXPECT_EQ(base, leaf);
  std::shared_ptr<Holder> holder;
  EXPECT_FALSE(Box(leaf).TryGet(holder));
  std::shared_ptr<IShape> shape;
  EXPECT_TRUE(Box(leaf).TryGet(shape)) << "interfaces are reached through the object";
  // Going back from the interface pointer must give the very object that was boxed, not a new
  // identity for its interface part. This relies on the line before having filled shape.
  EXPECT_EQ(Box::From(shape).AsObject(), leaf);
  engine::Vector3 v;
  // A value type has no null state, so none is refused here, unlike the string and pointer targets
  // above. A Vector4 is refused too, although it has all the components a Vector3 needs.
  EXPECT_FALSE(Box().TryGet(v));
  EXPECT_FALSE(Box::From(engine::Vector4(1, 2, 3, 4)).TryGet(v));
}

TEST_F(BoxTest, IntegersKeepTheirWidthAndSign) {
  struct Case {
    Box box;
    BoxKind kind;
    const char* text;
  };
  // The values sit where a wrong width or sign would show in the text: 4000000000 is above the
  // Int32 maximum of 2147483647 and would print as -294967296 if kept signed. The 1LL row matters
  // because long long and std::int64_t can be distinct C++ types, and both must box as Int64. A
  // char16_t is a Char and prints as a character, not as the number 65.
  const Case cases[] = {
      {Box(std::int8_t{-1}), BoxKind::SByte, "-1"},     {Box(std::uint8_t{255}), BoxKind::Byte, "255"},
      {Box(std::int16_t{-2}), BoxKind::Int16, "-2"},    {Box(std::uint16_t{65535}), BoxKind::UInt16, "65535"},
      {Box(-3), BoxKind::Int32, "-3"},                  {Box(4000000000u), BoxKind::UInt32, "4000000000"},
      {Box(std::int64_t{-5}), BoxKind::Int64, "-5"},    {Box(18446744073709551615ull), BoxKind::UInt64, "18446744073709551615"},
      {Box(1LL), BoxKind::Int64, "1"},                  {Box(char16_t{'A'}), BoxKind::Char, "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.box.Kind(), c.kind) << c.text;
    EXPECT_EQ(c.box.ToString(), c.text);
  }
}

TEST_F(BoxTest, ValueTypesAreCopiedAndClassInstancesShared) {
  // A large value type lives on the heap; copies and moves still behave as values.
  engine::Matrix4x4 m;
  m.m00 = 1.0f;
  Box a = Box::From(m);
  Box b = a;
  // The write goes through reflection into the storage of b itself. If the copy had shared its
  // heap block with a, the next line would read 2 instead of 1.
  T("UnityEngine.Matrix4x4").GetField("m00")->SetValue(b, Box(2.0f));
  EXPECT_EQ(a.Get<engine::Matrix4x4>().m00, 1.0f);
  EXPECT_EQ(b.Get<engine::Matrix4x4>().m00, 2.0f);
  Box c = std::move(b);
  EXPECT_TRUE(b.IsNone());  // NOLINT(bugprone-use-after-move): a moved-from box is none
  EXPECT_EQ(c.Get<engine::Matrix4x4>().m00, 2.0f);
  // c already holds a matrix with m00 = 2, so this covers assignment over an occupied heap value,
  // not just construction.
  c = a;
  EXPECT_TRUE(c.Equals(a));

  auto leaf = std::make_shared<Leaf>();
  Box x(leaf);
  Box y = x;
  // The same reflective write as on the matrix, but with the opposite outcome: the box holds a
  // reference, so the change reaches leaf and is visible through x as well.
  T("Fixtures.Leaf").GetField("d")->SetValue(y, Box(true));
  EXPECT_TRUE(leaf->d) << "both boxes hold the same instance";
  EXPECT_EQ(x.AsObject(), y.AsObject());
}

TEST_F(BoxTest, EqualityAcrossKinds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto leaf = std::make_shared<Leaf>();
  auto probe = std::make_shared<Probe>();
  // The two handles differ in static type but refer to one object. They must box as equal values,
  // so the handle's template argument may not take part in the comparison or the hash.
  const engine::Ref<engine::Object> handle1(probe);
  const engine::Ref<Probe> handle2(probe);
  struct Case {
    Box a, b;
    bool equal;
    const char* what;
  };
  // Some rows differ from plain C++ comparison: NaN equals itself here, and 1 and 1.0f are unequal
  // because their kinds differ. The vector row uses 3.0000002f, which becomes the next float above
  // 3, so a single step in one component is enough to make the boxes unequal.
  const Case cases[] = {
      {Box(1), Box(1), true, "same Int32"},
      {Box(1), Box(1.0f), false, "Int32 1 and Single 1"},
      {Box(1), Box(std::int64_t{1}), false, "Int32 and Int64"},
      {Box(1.0f), Box(1.0), false, "Single and Double"},
      {Box(true), Box(1), false, "Boolean and Int32"},
      {Box(nan), Box(nan), true, "NaN equals NaN"},
      {Box(0.0f), Box(-0.0f), true, "zero and negative zero"},
      {Box("ab"), Box(std::string("a") + "b"), true, "strings by content"},
      {Box("ab"), Box("AB"), false, "strings are case-sensitive"},
      {Box(), Box(), true, "none equals none"},
      {Box(), Box(0), false, "none and zero"},
      {Box(), Box(""), false, "none and the empty text"},
      {Box::From(Mode::Fast), Box::From(Mode::Fast), true, "same enumeration value"},
      {Box::From(Mode::Fast), Box(2), false, "enumeration value and its number"},
      {Box::From(Mode::Slow), Box::From(Mask::A), false, "same number, other enumeration"},
      {Box::From(engine::Vector3(1, 2, 3)), Box::From(engine::Vector3(1, 2, 3)), true, "vectors by value"},
      {Box::From(engine::Vector3(1, 2, 3)), Box::From(engine::Vector3(1, 2, 3.0000002f)), false,
       "vectors exactly, not by the engine's tolerance"},
      {Box::From(engine::Vector3(1, 2, 3)), Box::From(engine::Vector4(1, 2, 3, 0)), false, "other value type"},
      {Box::From(Outer{{1, 2}, {3, 4, 5}}), Box::From(Outer{{1, 2}, {3, 4, 5}}), true, "nested structs field by field"},
      {Box(leaf), Box(leaf), true, "one instance"},
      {Box(leaf), Box(std::make_shared<Leaf>()), false, "equal content, other instance"},
      {Box::From(handle1), Box::From(handle2), true, "two handles of one engine object"},
      {Box::From(handle1), Box(std::make_shared<Probe>()), false, "handles of two engine objects"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.what;
    // Equality must be symmetric, which matters for the mixed rows, where each side would start
    // from a different kind.
    EXPECT_EQ(c.b.Equals(c.a), c.equal) << c.what << " (reversed)";
    // Equal boxes must share a hash code or hash tables would miss them. Zero and negative zero
    // are the telling row, since their bits differ. Nothing is checked for unequal boxes, because
    // a collision between them is allowed.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.what;
    }
  }
}

TEST_F(BoxTest, HashTablesOfBoxesFollowTheRuntimesEquality) {
  auto probe = std::make_shared<Probe>();
  // Several of these keys stand for one in different kinds, among them the text "1" and
  // Mode::Slow, whose number is 1. The position of each key is stored as its value, so the numbers
  // expected below are indexes into this list, and reordering it means changing them.
  const std::vector<Box> keys = {
      Box(1), Box(1.0f), Box(1.0), Box(std::int64_t{1}), Box("1"), Box(), Box::From(Mode::Slow),
      Box::From(engine::Vector3(1, 0, 0)), Box::From(engine::Ref<engine::Object>(probe)),
  };
  std::unordered_map<Box, int, rt::BoxHash, rt::BoxEqual> table;
  // emplace leaves the table alone when an equal key exists, so two keys wrongly taken as equal
  // would show up as a smaller size.
  for (std::size_t i = 0; i < keys.size(); ++i) table.emplace(keys[i], static_cast<int>(i));
  EXPECT_EQ(table.size(), keys.size()) << "all distinct keys";

  // Equal keys made afresh find the same entries.
  EXPECT_EQ(table.at(Box(1)), 0);
  EXPECT_EQ(table.at(Box(1.0f)), 1);
  EXPECT_EQ(table.at(Box(std::string("1"))), 4);
  EXPECT_EQ(table.at(Box()), 5);
  EXPECT_EQ(table.at(Box::From(engine::Vector3(1, 0, 0))), 7);
  // The entry was stored under a handle to Object and is found with a handle to Probe, because
  // both lead to the same instance.
  EXPECT_EQ(table.at(Box::From(engine::Ref<Probe>(probe))), 8);
  EXPECT_FALSE(table.contains(Box(std::make_shared<Probe>())));
  EXPECT_FALSE(table.emplace(Box("1"), 99).second) << "an equal key is already there";

  // The set of keys does not depend on the order of insertion.
  std::unordered_set<Box, rt::BoxHash, rt::BoxEqual> forward(keys.begin(), keys.end());
  // The two sets may iterate in different orders. Their comparison looks at membership only, which
  // makes it a fair test of hash and equality together.
  std::unordered_set<Box, rt::BoxHash, rt::BoxEqual> backward(keys.rbegin(), keys.rend());
  EXPECT_TRUE(forward == backward);
}

TEST_F(BoxTest, TextForms) {
  auto array = rt::Array::CreateInstance(*reg().Core().Single, 1);
  struct Case {
    Box box;
    const char* format;
    const char* text;
  };
  // An empty format asks for the default text. Single shows up to 7 significant digits and Double
  // up to 15, hence the two lengths of one third. "X" follows the width of the boxed kind, so an
  // Int16 of -1 gives four digits. A vector passes the format on to its components. Inner, Leaf
  // and the array print their type name, and a boxed type prints the name of the type it stands
  // for.
  const Case cases[] = {
      {Box(), "", ""},
      {Box(true), "", "True"},
      {Box(false), "", "False"},
      {Box(0.1f), "", "0.1"},
      {Box(1.0f / 3.0f), "", "0.3333333"},
      {Box(1e10f), "", "1E+10"},
      {Box(1.0 / 3.0), "", "0.333333333333333"},
      {Box(-0.0f), "", "0"},
      {Box(std::numeric_limits<float>::quiet_NaN()), "", "NaN"},
      {Box(3.14159f), "F2", "3.14"},
      {Box(255), "X", "FF"},
      {Box(std::int16_t{-1}), "X", "FFFF"},
      {Box(42), "D4", "0042"},
      {Box(char16_t{0xE9}), "", "\xC3\xA9"},
      {Box("text"), "", "text"},
      {Box::From(Mode::Slow), "", "Slow"},
      {Box::From(Mode::Slow), "D", "1"},
      {Box::From(engine::Vector3(1, 2, 3)), "", "(1.0, 2.0, 3.0)"},
      {Box::From(engine::Vector3(1, 2, 3)), "F2", "(1.00, 2.00, 3.00)"},
      {Box::From(engine::Color(1, 0, 0, 1)), "", "RGBA(1.000, 0.000, 0.000, 1.000)"},
      {Box::From(engine::Rect(0, 0, 1, 1)), "", "(x:0.00, y:0.00, width:1.00, height:1.00)"},
      {Box::From(Inner{}), "", "Fixtures.Inner"},
      {Box(std::make_shared<Leaf>()), "", "Fixtures.Leaf"},
      {Box(array), "", "System.Single[]"},
      {Box::FromType(&T("Fixtures.Leaf")), "", "Fixtures.Leaf"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.box.ToString(c.format), c.text) << c.text;
}

}  // namespace
}  // namespace fixtures
