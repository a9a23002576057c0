// Value-type handlers and the typed operations: every value handler and every collection
// shape round-trips through the typed saves and loads by path, with the bytes checked
// where the layout is fixed; the registry's lookups; the kit's start on the first lookup.

#include <cstring>

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/Gradient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Decimal.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/player/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7ComponentTypes.h"
#include "savekit/SK7Data.h"
#include "savekit/SK7EngineValueTypes.h"
#include "savekit/SK7Reader.h"
#include "savekit/SK7Type.h"
#include "savekit/SK7ValueTypes.h"
#include "savekit/actions/SK7Initializer.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {
namespace {

using engine::rt::Box;

// Tests share two ways of checking a handler: RoundTrip goes through the typed save and load by
// path, and DataOf cuts the stored bytes out of the file for comparison with a fixed layout. Tests
// that need a damaged or shortened record build its bytes by hand instead.
class HandlerTest : public SaveKitTest {
 protected:
  // The data bytes of the single-value record under `tag` (between header and terminator).
  Bytes DataOf(const std::string& file) {
    // Skips the record's start byte and tag length (2), the tag, the 4-byte body length, and the
    // 0xFF marker with the 4-byte type hash (5). For tag v the data starts at 2 + 1 + 4 + 5 = 12,
    // so an int's file has 12 + 4 + 1 = 17 bytes. The end is counted from the back of the file, so
    // the file must hold one record and no more.
    const Bytes bytes = FileBytes(InFolder(file));
    const std::size_t tagLength = bytes.at(1);
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(2 + tagLength + 4 + 5), bytes.end() - 1);
  }
  // Each name becomes a file of its own, which gives DataOf the single record it needs, so names
  // must not repeat within a test. Empty expected data skips the byte check and leaves the
  // comparison of values.
  template <class T>
  void RoundTrip(const char* name, const T& value, const std::string& expectedData = {}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(name) + ".sav";
    SK7Api::Save<T>(value, file + "?tag=v");
    EXPECT_EQ(SK7Api::Load<T>(file + "?tag=v"), value);
    if (!expectedData.empty()) {
      EXPECT_EQ(Hex(DataOf(file)), expectedData);
    }
  }
};

// Gives the stored form of floats: four bytes each, low byte first. The shifts make the result
// independent of the machine's byte order. 1.0f has the bits 3F800000 and becomes 00 00 80 3F.
Bytes Floats(std::initializer_list<float> values) {
  Bytes out;
  for (float f : values) {
    std::uint32_t u;
    // memcpy takes over the float's bits unchanged; a cast to the integer type would convert the
    // value instead.
    std::memcpy(&u, &f, 4);
    out.insert(out.end(), {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                           static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)});
  }
  return out;
}

// The expected bytes pin the stored format as well as the value. A handler that changed its writer
// and reader together would still round-trip, but could no longer read older stores.
TEST_F(HandlerTest, EveryValueHandlerRoundTrips) {
  RoundTrip<bool>("bool", true, "01");
  RoundTrip<std::uint8_t>("byte", 200, "C8");
  RoundTrip<std::int8_t>("sbyte", -2, "FE");
  RoundTrip<std::int16_t>("short", -2, "FE FF");
  RoundTrip<std::uint16_t>("ushort", 0xABCD, "CD AB");
  RoundTrip<std::int32_t>("int", -5, "FB FF FF FF");
  RoundTrip<std::uint32_t>("uint", 0x01020304u, "04 03 02 01");
  RoundTrip<std::int64_t>("long", -1, "FF FF FF FF FF FF FF FF");
  RoundTrip<std::uint64_t>("ulong", 1, "01 00 00 00 00 00 00 00");
  RoundTrip<float>("float", 0.25f, Hex(Floats({0.25f})));
  RoundTrip<double>("double", 2.0, "00 00 00 00 00 00 00 40");
  // Characters are stored as UTF-8 without a length: one byte for A, two for U+00E9, three for
  // U+20AC. The reader has to find the length from the first byte.
  RoundTrip<char16_t>("char1", u'A', "41");
  RoundTrip<char16_t>("char2", u'\u00E9', "C3 A9");
  RoundTrip<char16_t>("char3", u'\u20AC', "E2 82 AC");
  // Strings start with their length in UTF-8 bytes, not characters: the three characters of the
  // next case take five bytes, so its prefix is 05. The empty string is just the prefix 00.
  RoundTrip<std::string>("text", "", "00");
  RoundTrip<std::string>("text2", "\xC3\xA9t\xC3\xA9", "05 C3 A9 74 C3 A9");
  RoundTrip("vector2", engine::Vector2(1, 2), Hex(Floats({1, 2})));
  RoundTrip("vector3", engine::Vector3(1, 2, 3), Hex(Floats({1, 2, 3})));
  RoundTrip("vector4", engine::Vector4(1, 2, 3, 4), Hex(Floats({1, 2, 3, 4})));
  RoundTrip("quaternion", engine::Quaternion(0.5f, 0, 0, 2), Hex(Floats({0.5f, 0, 0, 2})));  // not normalised
  RoundTrip("color", engine::Color(0.1f, 0.2f, 0.3f, 0.4f), Hex(Floats({0.1f, 0.2f, 0.3f, 0.4f})));
  RoundTrip("color32", engine::Color32(10, 20, 30, 40), "0A 14 1E 28");
  RoundTrip("rect", engine::Rect(1, 2, 3, 4), Hex(Floats({1, 2, 3, 4})));
  // The second vector is stored as given to the constructor, (2, 2, 2), and not halved to extents.
  RoundTrip("bounds", engine::Bounds(engine::Vector3(1, 2, 3), engine::Vector3(2, 2, 2)), Hex(Floats({1, 2, 3, 2, 2, 2})));
  engine::Matrix4x4 m{};
  // The matrix is written column by column, so an element's place is row + 4 * column: 0 + 4 * 1 =
  // 4, counted from zero. Written by rows, the 7 would come second.
  m.m01 = 7;  // row 0, column 1: the fifth float
  RoundTrip("matrix", m, Hex(Floats({0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
  // The four bone indices come first as integers, followed by the four weights as floats.
  RoundTrip("boneweight", engine::BoneWeight{1, 2, 3, 4, 0.5f, 0.25f, 0.125f, 0.125f},
            Hex(Cat({Le32(1), Le32(2), Le32(3), Le32(4), Floats({0.5f, 0.25f, 0.125f, 0.125f})})));
  RoundTrip("colorkey", engine::GradientColorKey(engine::Color(1, 0, 0, 1), 0.5f), Hex(Floats({1, 0, 0, 1, 0.5f})));
  RoundTrip("alphakey", engine::GradientAlphaKey(0.25f, 1), Hex(Floats({0.25f, 1})));
  // -1.5: the integer 15, scale 1, the sign bit.
  RoundTrip("decimal", engine::rt::Decimal::FromInt64(-15, 1), Hex(Cat({Le32(15), Le32(0), Le32(0), {0, 0, 1, 0x80}})));

  // A decimal whose flags the runtime refuses is a damaged value.
  auto badDecimal = SK7Reader::CreateFromBytes(Cat({Le32(1), Le32(0), Le32(0), {0, 0, 29, 0}}),
                                               SK7Settings::CtorLocation(kLocationMemory));
  // The handler is called directly on bare data, without record header or terminator. The third
  // flag byte is the scale, which was 1 in the case above; 29 is out of range and throws rather
  // than giving a wrong number.
  EXPECT_THROW(SK7DecimalType().Read(*badDecimal), engine::rt::FormatException);

  // Any non-zero byte reads as true.
  auto reader = SK7Reader::CreateFromBytes({2}, SK7Settings::CtorLocation(kLocationMemory));
  EXPECT_TRUE(reader->ReadBool());
  // The refused decimal above was thrown and not logged, so the count stays at zero.
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

// The record carries the hash of System.Enum rather than of the concrete type, so the
// enumeration's identity is lost on disk and an untyped read can return nothing better than an
// integer.
TEST_F(HandlerTest, EnumerationsAreStoredAsIntegers) {
  const engine::rt::Type* primitive = engine::rt::BoxTraits<engine::Space>::StaticType();
  ASSERT_NE(primitive, nullptr);
  SK7Api::SaveBoxed(Box::Enum(*primitive, 5), SK7Settings::CtorPath("enum.sav?tag=e"));
  const Bytes bytes = FileBytes(InFolder("enum.sav"));
  // The length 0x0A covers the marker (1), the type hash (4), the value (4) and the terminator
  // (1).
  EXPECT_EQ(Hex(bytes), Hex(Cat({{0x7E, 1, 'e', 0x0A, 0, 0, 0, 0xFF}, Le32(SK7SuperFastHash("System.Enum")), Le32(5), {0x7B}})));
  EXPECT_EQ(SK7Reader::CreateFromPath("enum.sav")->ReadObject("e"), Box(std::int32_t{5}));
  // Every enumeration type without its own handler gets a new enumeration handler.
  const SK7TypePtr a = SK7TypeRegistry::Get(*primitive);
  const SK7TypePtr b = SK7TypeRegistry::Get(*primitive);
  ASSERT_TRUE(a && b);
  // Both pointers are still held, so different addresses prove two separate handlers. Code that
  // compares enumeration handlers must use the code or the hash, not the pointer.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->legacyCode(), 32);
  EXPECT_EQ(a->typeHash(), SK7SuperFastHash("System.Enum"));
  // The base type System.Enum itself is in the table, so its lookup gives the shared handler and
  // not a new one.
  EXPECT_EQ(SK7TypeRegistry::Get(*engine::rt::TypeRegistry::Instance().Core().Enum), SK7TypeRegistry::GetByCode(32));
}

// The shapes go into one store under different tags, so the read-all at the end meets them side by
// side and must step correctly from one record to the next.
TEST_F(HandlerTest, EveryCollectionShapeRoundTrips) {
  SK7Api::SaveArray<engine::Vector3>({{1, 2, 3}, {4, 5, 6}}, "c.sav?tag=array");
  EXPECT_EQ(SK7Api::LoadArray<engine::Vector3>("c.sav?tag=array"),
            (std::vector<engine::Vector3>{{1, 2, 3}, {4, 5, 6}}));

  // 2 by 3 and 3 by 2 hold the same six items, so swapped lengths would show up in the comparison.
  // With 0 by 5 there are no items at all, yet both lengths must survive. Each pass replaces the
  // record under the same tag.
  for (const std::vector<std::int32_t>& lengths : {std::vector<std::int32_t>{2, 3}, {3, 2}, {0, 5}}) {
    SK7Grid<std::int32_t> grid{lengths, {}};
    for (int i = 0; i < lengths[0] * lengths[1]; ++i) grid.items.push_back(i);
    SK7Api::SaveArray2D(grid, "c.sav?tag=grid");
    EXPECT_EQ(SK7Api::LoadArray2D<std::int32_t>("c.sav?tag=grid"), grid);
  }
  const SK7Grid<std::string> cube{{2, 1, 2}, {"a", "b", "c", "d"}};
  SK7Api::SaveArray3D(cube, "c.sav?tag=cube");
  EXPECT_EQ(SK7Api::LoadArray3D<std::string>("c.sav?tag=cube"), cube);
  // Lengths 2 and 2 call for four items, but one is given. The save refuses the mismatch, since
  // the loader relies on the product of the lengths.
  EXPECT_THROW(SK7Api::SaveArray2D(SK7Grid<int>{{2, 2}, {1}}, "c.sav?tag=bad"), engine::rt::ArgumentException);

  const std::map<std::string, std::string> table{{"hp", "10"}, {"name", "Ann"}};
  SK7Api::SaveDictionary(table, "c.sav?tag=dict");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_EQ((SK7Api::LoadDictionary<std::string, std::string>("c.sav?tag=dict")), table);

  SK7Api::SaveHashSet<std::int32_t>({3, 1, 2}, "c.sav?tag=set");
  // The set is given as 3, 1, 2 but compared as a std::set, so the stored order plays no part.
  EXPECT_EQ(SK7Api::LoadHashSet<std::int32_t>("c.sav?tag=set"), (std::set<std::int32_t>{1, 2, 3}));

  SK7Api::SaveQueue<std::string>({"head", "mid", "tail"}, "c.sav?tag=queue");
  EXPECT_EQ(SK7Api::LoadQueue<std::string>("c.sav?tag=queue"), (std::deque<std::string>{"head", "mid", "tail"}));

  // A stack has to come back with the same top. Pushing items again in top-to-bottom order would
  // reverse it and leave 1 on top, which the check for 3 catches.
  std::stack<std::int32_t> stack;
  for (int i : {1, 2, 3}) stack.push(i);
  SK7Api::SaveStack(stack, "c.sav?tag=stack");
  std::stack<std::int32_t> back = SK7Api::LoadStack<std::int32_t>("c.sav?tag=stack");
  EXPECT_EQ(back, stack);
  EXPECT_EQ(back.top(), 3);

  // The read-all keeps every shape; its typed loads give them back.
  const SK7Data data = SK7Reader::CreateFromPath("c.sav")->ReadAll();
  EXPECT_EQ((data.LoadDictionary<std::string, std::string>("dict")), table);
  EXPECT_EQ(data.LoadStack<std::int32_t>("stack").top(), 3);
  EXPECT_EQ(data.LoadQueue<std::string>("queue").front(), "head");
  EXPECT_EQ(data.LoadArray<engine::Vector3>("array").size(), 2u);
  // The tag exists and its items are strings, so the collection's shape alone causes the
  // exception.
  EXPECT_THROW(data.LoadArray<std::string>("queue"), engine::rt::InvalidCastException);  // another shape
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

TEST_F(HandlerTest, LoadedDataOfAMissingTag) {
  SK7Api::Save<bool>(true, "d.sav?tag=b");
  const SK7Data data = SK7Reader::CreateFromPath("d.sav")->ReadAll();
  // A missing tag gives a value with its fields at zero. For a quaternion that is no valid
  // rotation, so callers must not apply it unchecked.
  const engine::Quaternion q = data.Load<engine::Quaternion>("none");
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.w, 0);  // not the identity
  EXPECT_FALSE(data.Load<bool>("none"));
  EXPECT_TRUE(data.LoadArray<std::int32_t>("none").empty());
  // Three loads of a missing tag, three logged errors: absence is logged and answered with a
  // default. A wrong type for a tag that exists, checked below, throws instead.
  EXPECT_EQ(ErrorCount(), 3u);
  EXPECT_TRUE(data.Load<bool>("b"));
  EXPECT_THROW(data.Load<std::int32_t>("b"), engine::rt::InvalidCastException);
}

TEST_F(HandlerTest, TheFirstLookupStartsTheKit) {
  // The test needs a kit that hasn't started, so the engine is reset and its modules are installed
  // again. The two assertions below make sure of that; otherwise the lookup would prove nothing.
  engine::Engine::Reset();
  InstallModules();
  ASSERT_FALSE(SK7TypeRegistry::HasTable());
  ASSERT_FALSE(SK7Api::IsInitialized());
  const SK7TypePtr handler = SK7TypeRegistry::Get(*engine::rt::TypeRegistry::Instance().Core().Int32);
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(SK7Api::IsInitialized());
  // The order matters beyond this list: System.Enum stands before UnityEngine.Matrix4x4, and a
  // lookup by code 32, which fits both, gives the enumeration handler unless the matrix was the
  // last hit.
  std::vector<std::string> order;
  for (const auto& h : SK7TypeRegistry::Handlers()) order.push_back(h->typeText());
  EXPECT_EQ(order, (std::vector<std::string>{
                       "UnityEngine.Vector2", "UnityEngine.Vector3", "UnityEngine.Vector4", "UnityEngine.Texture2D",
                       "UnityEngine.Quaternion", "UnityEngine.Mesh", "UnityEngine.Color", "UnityEngine.Color32",
                       "UnityEngine.Rect", "UnityEngine.Bounds", "UnityEngine.Transform", "UnityEngine.BoxCollider",
                       "UnityEngine.CapsuleCollider", "UnityEngine.SphereCollider", "UnityEngine.MeshCollider",
                       "System.Boolean", "System.Byte", "System.Char", "System.Decimal", "System.Double",
                       "System.Single", "System.Int32", "System.Int64", "System.Int16", "System.String",
                       "System.UInt32", "System.UInt64", "System.UInt16", "System.Enum", "UnityEngine.Matrix4x4",
                       "UnityEngine.BoneWeight", "System.SByte", "UnityEngine.GradientAlphaKey",
                       "UnityEngine.GradientColorKey", "Stowkeep.SK7SceneAutoSave"}));
  // The initializer's object is gone after its start.
  EXPECT_TRUE(engine::GameObject::Find(SK7Initializer::kObjectName));
  // Right after the lookup the object can still be found; one frame must pass before it is gone.
  Frames(1);
  EXPECT_FALSE(engine::GameObject::Find(SK7Initializer::kObjectName));

  // A second initializer replaces the table with new instances in the same order.
  const auto before = SK7TypeRegistry::Handlers();
  // No frame runs between this line and the next read of the table, so adding the component must
  // rebuild the table at once. The object's name doesn't matter.
  engine::GameObject::Create("again")->AddComponent<SK7Initializer>();
  const auto after = SK7TypeRegistry::Handlers();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // The earlier list still holds its handlers, so a new one can't land at an old address and the
    // comparison is reliable. Handlers kept from before the rebuild are no longer those in the
    // table.
    EXPECT_NE(after[i], before[i]);
    EXPECT_EQ(after[i]->typeText(), before[i]->typeText());
  }
}

// The order of calls is part of this test, because a lookup by code looks at the last handler
// found before it searches the table.
TEST_F(HandlerTest, LookupsByCodeAndTheLastHit) {
  const auto& core = engine::rt::TypeRegistry::Instance().Core();
  const SK7TypePtr matrix = SK7TypeRegistry::Get(*engine::rt::BoxTraits<engine::Matrix4x4>::StaticType());
  ASSERT_NE(matrix, nullptr);
  EXPECT_EQ(SK7TypeRegistry::GetByCode(32), matrix);  // right after it was the last hit
  // Makes the integer handler the last hit. Without this call the next lookup of code 32 would
  // give the matrix handler again.
  SK7TypeRegistry::Get(*core.Int32);
  EXPECT_EQ(SK7TypeRegistry::GetByCode(32)->typeText(), "System.Enum");
  EXPECT_EQ(SK7TypeRegistry::GetByHash(SK7SuperFastHash("System.String"))->typeText(), "System.String");
  // Unknown hashes and codes give null without an exception, so callers have to check the result.
  EXPECT_EQ(SK7TypeRegistry::GetByHash(12345), nullptr);
  EXPECT_EQ(SK7TypeRegistry::GetByCode(40), nullptr);
  // Exact types only: a game object has no handler.
  EXPECT_EQ(SK7TypeRegistry::Get(*engine::rt::BoxTraits<engine::Ref<engine::GameObject>>::StaticType()), nullptr);
  // Adding a handler of a held type replaces it in its place.
  const auto before = SK7TypeRegistry::Handlers();
  auto replacement = std::make_shared<SK7IntType>();
  SK7TypeRegistry::Add(replacement);
  const auto after = SK7TypeRegistry::Handlers();
  ASSERT_EQ(after.size(), before.size());
  // The slot of System.Int32 must hold the replacement and the others their old instances, which
  // shows that the table kept its order and gained no second integer handler.
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], after[i]->typeText() == "System.Int32" ? SK7TypePtr(replacement) : before[i]);
}

}  // namespace
}  // namespace ludomat::savekit::testing

namespace ludomat::savekit::testing {
namespace {

TEST_F(HandlerTest, ComponentsSaveAndLoadInto) {
  // The values set here differ from those of a new object, so a field that was not saved or not
  // restored shows up on the copy.
  const auto object = engine::GameObject::Create("hero");
  const auto t = object->transform();
  t->setLocalPosition({1, 2, 3});
  t->setLocalRotation(engine::Quaternion(0, 0, 1, 0));
  t->setLocalScale({2, 2, 2});
  object->setTag("Player");
  const auto box = object->AddComponent<engine::BoxCollider>();
  box->setCenter({0, 1, 0});
  box->setSize({3, 3, 3});
  box->setIsTrigger(true);
  const auto sphere = object->AddComponent<engine::SphereCollider>();
  sphere->setRadius(4);
  const auto capsule = object->AddComponent<engine::CapsuleCollider>();
  capsule->setHeight(5);
  capsule->setDirection(2);

  SK7Api::Save(t, "obj.sav?tag=t");
  SK7Api::Save(box, "obj.sav?tag=box");
  SK7Api::Save(sphere, "obj.sav?tag=sphere");
  SK7Api::Save(capsule, "obj.sav?tag=capsule");
  // The transform's data: field count 4, position, rotation, scale, tag.
  auto reader = SK7Reader::CreateFromPath("obj.sav");
  // ScanToTag finds the record and ReadHeader passes over its marker and type hash, so the next
  // byte read is the first data byte. The two calls must come in this order.
  ASSERT_TRUE(reader->ScanToTag("t"));
  reader->ReadHeader();
  // 1 byte of field count, 12 of position, 16 of rotation as x, y, z, w, 12 of scale, and 7 for
  // the tag: its length 6 and the letters of Player.
  EXPECT_EQ(Hex(reader->ReadBytes(1 + 12 + 16 + 12 + 7)),
            Hex(Cat({{4}, Floats({1, 2, 3, 0, 0, 1, 0, 2, 2, 2}), {6, 'P', 'l', 'a', 'y', 'e', 'r'}})));

  // LoadInto fills components that already exist, so the copy is given its colliders first. Its
  // transform comes with the object.
  const auto other = engine::GameObject::Create("copy");
  const auto otherBox = other->AddComponent<engine::BoxCollider>();
  const auto otherSphere = other->AddComponent<engine::SphereCollider>();
  const auto otherCapsule = other->AddComponent<engine::CapsuleCollider>();
  SK7Api::LoadInto("obj.sav?tag=t", other->transform());
  SK7Api::LoadInto("obj.sav?tag=box", otherBox);
  SK7Api::LoadInto("obj.sav?tag=sphere", otherSphere);
  SK7Api::LoadInto("obj.sav?tag=capsule", otherCapsule);
  EXPECT_EQ(other->transform()->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(other->transform()->localScale(), engine::Vector3(2, 2, 2));
  // The tag belongs to the game object but travels in the transform's record, so loading a
  // transform also changes the tag of its object.
  EXPECT_EQ(other->tag(), "Player");
  EXPECT_EQ(otherBox->size(), engine::Vector3(3, 3, 3));
  EXPECT_TRUE(otherBox->isTrigger());
  EXPECT_EQ(otherSphere->radius(), 4);
  EXPECT_EQ(otherCapsule->height(), 5);
  EXPECT_EQ(otherCapsule->direction(), 2);

  // Read without a target: a new scene object holding the component.
  const auto loaded = SK7Api::Load<engine::Ref<engine::BoxCollider>>("obj.sav?tag=box");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->gameObject()->name(), std::string(kNewObjectName));
  EXPECT_EQ(loaded->center(), engine::Vector3(0, 1, 0));

  // A field count of 0 leaves the new transform at its defaults.
  const Bytes empty = Cat({{0x7E, 1, 'z', 6, 0, 0, 0, 0xFF}, Le32(SK7SuperFastHash("UnityEngine.Transform")), {0, 0x7B}});
  WriteFile(InFolder("zero.sav"), empty);
  const auto fresh = SK7Api::Load<engine::Ref<engine::Transform>>("zero.sav?tag=z");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->localPosition(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(ErrorCount(), 0u) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace ludomat::savekit::testing

namespace ludomat::savekit::testing {
namespace {

TEST_F(HandlerTest, TexturesAsPng) {
  const auto texture = engine::Texture2D::Create(2, 2);
  texture->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
  texture->SetPixel(1, 1, engine::Color(0, 0, 1, 0.5f));
  texture->Apply();
  // Sampler settings are no part of a PNG image, so the handler has to store them as separate
  // fields after it.
  texture->setFilterMode(engine::FilterMode::Point);
  texture->setAnisoLevel(4);
  texture->setWrapMode(engine::TextureWrapMode::Clamp);
  texture->setMipMapBias(0.5f);
  SK7Api::Save(texture, "tex.sav?tag=t");
  const auto back = SK7Api::Load<engine::Ref<engine::Texture2D>>("tex.sav?tag=t");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 2);
  // Compared with the pixels the source holds, not with the colours given above: an alpha of 0.5
  // has no exact value in an 8-bit channel (0.5 * 255 = 127.5).
  EXPECT_EQ(back->pixels(), texture->pixels());
  EXPECT_EQ(back->filterMode(), engine::FilterMode::Point);
  EXPECT_EQ(back->anisoLevel(), 4);
  EXPECT_EQ(back->wrapMode(), engine::TextureWrapMode::Clamp);
  EXPECT_EQ(back->mipMapBias(), 0.5f);
  // The first data byte tells the reader how many fields follow. A full texture has 6, and the
  // record below stops after 2.
  EXPECT_EQ(DataOf("tex.sav").at(0), 6);

  // A field count of 2: the image and the filter mode only.
  const std::vector<std::uint8_t> png = texture->EncodeToPNG();
  // The image is stored as its length and then the PNG bytes; the closing 0 is the filter mode,
  // which reads back as Point.
  const Bytes data = Cat({{2}, Le32(static_cast<std::int32_t>(png.size())), png, Le32(0)});
  // The record's length runs from the 0xFF marker to the terminator. It is taken from the finished
  // body because the size of the PNG isn't known beforehand.
  const Bytes body = Cat({{0xFF}, Le32(SK7SuperFastHash("UnityEngine.Texture2D")), data, {0x7B}});
  WriteFile(InFolder("short.sav"), Cat({{0x7E, 1, 's'}, Le32(static_cast<std::int32_t>(body.size())), body}));
  const auto shortBack = SK7Api::Load<engine::Ref<engine::Texture2D>>("short.sav?tag=s");
  ASSERT_TRUE(shortBack);
  EXPECT_EQ(shortBack->pixels(), texture->pixels());
  EXPECT_EQ(shortBack->filterMode(), engine::FilterMode::Point);
  // The source has level 4, so a 1 here shows that the reader stopped at the field count instead
  // of running on into the terminator.
  EXPECT_EQ(shortBack->anisoLevel(), 1);  // the default, not read

  // Bytes that are no PNG fail.
  const Bytes junk = Cat({{0xFF}, Le32(SK7SuperFastHash("UnityEngine.Texture2D")), {1}, Le32(3), {1, 2, 3}, {0x7B}});
  // The record itself is well formed, with one field of three bytes, so the failure comes from
  // decoding the image and not from finding the record.
  WriteFile(InFolder("junk.sav"), Cat({{0x7E, 1, 'j'}, Le32(static_cast<std::int32_t>(junk.size())), junk}));
  EXPECT_THROW(SK7Api::Load<engine::Ref<engine::Texture2D>>("junk.sav?tag=j"), engine::rt::FormatException);
}

}  // namespace
}  // namespace ludomat::savekit::testing
