// The type registry: name resolution, modules, kinds, relations, reset and problems.

#include "engine/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeBuilder.h"
#include "tests/engine/runtime/TypeTestFixtures.h"

namespace fixtures {
namespace {

namespace rt = engine::rt;

using TypeRegistryTest = TypeTest;

// Expected values are record addresses, so a match means the very same Type object and not an
// equal copy; nullptr stands for "not found". SetUp leaves no entry module set, which is why the
// bare "Fixtures.Leaf" row finds nothing.
TEST_F(TypeRegistryTest, ResolvesNamesByTheirModulePart) {
  const rt::Type* int32 = reg().Core().Int32;
  const rt::Type& vector3 = T("UnityEngine.Vector3");
  struct Case {
    const char* name;
    const rt::Type* expected;
  };
  // The module part is matched without regard to case ("MSCORLIB" works), but the type name is not
  // ("system.int32" fails). Building the table already calls MakeArrayType, so the array records
  // exist before the first lookup runs.
  const Case cases[] = {
      {"System.Int32", int32},
      {"System.Int32, mscorlib", int32},
      {"System.Int32, MSCORLIB, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089", int32},
      {"UnityEngine.Vector3, UnityEngine", &vector3},
      {"UnityEngine.Vector3,UnityEngine", &vector3},
      // Without a module part only the core module (and the entry module) are searched.
      {"UnityEngine.Vector3", nullptr},
      {"UnityEngine.Vector3, mscorlib", nullptr},
      {"Fixtures.Leaf", nullptr},
      // Names are case-sensitive; a simple name is not a full name.
      {"system.int32", nullptr},
      {"Int32", nullptr},
      // Arrays of any rank-1 depth; other array forms are not supported.
      {"System.Int32[]", &int32->MakeArrayType()},
      {"System.Int32[][], mscorlib", &int32->MakeArrayType().MakeArrayType()},
      {"System.Int32[,]", nullptr},
      {"UnityEngine.Vector3[], UnityEngine", &vector3.MakeArrayType()},
      // Malformed or unknown module parts find nothing.
      {"System.Int32, NoSuchModule", nullptr},
      {"System.Int32, mscorlib, Ludomat", nullptr},
      {"System.Int32, Version=1.0", nullptr},
      {"System.Int32,", nullptr},
      {", mscorlib", nullptr},
      {"", nullptr},
  };
  // The name is streamed into the message because a failure would otherwise show just two
  // pointers.
  for (const Case& c : cases) EXPECT_EQ(reg().GetType(c.name), c.expected) << c.name;
}

TEST_F(TypeRegistryTest, TheEntryModuleIsSearchedAfterTheCoreModule) {
  // Guard: the bare name must miss first, so that the hit below can come only from the entry
  // module.
  ASSERT_EQ(reg().GetType("Fixtures.Leaf"), nullptr);
  reg().SetEntryModule(*reg().FindModule("Fixtures"));
  EXPECT_EQ(reg().GetType("Fixtures.Leaf"), &T("Fixtures.Leaf"));
  // Core names must still resolve once an entry module is set.
  EXPECT_EQ(reg().GetType("System.String"), reg().Core().String);
}

TEST_F(TypeRegistryTest, EveryResolveCallIsCounted) {
  // The count is compared as a difference because lookups made earlier may already have raised it.
  // The calls below are a hit, a miss and a repeat, and they add 3, so neither a failed nor a
  // repeated lookup is left out.
  const std::uint64_t before = reg().ResolveCallCount();
  reg().GetType("System.Int32");
  reg().GetType("No.Such.Type");
  reg().GetType("System.Int32");
  EXPECT_EQ(reg().ResolveCallCount() - before, 3u);
}

TEST_F(TypeRegistryTest, ModulesAndTheirTypesKeepRegistrationOrder) {
  const auto& modules = reg().Modules();
  // Two installed modules plus the one Register() adds. ASSERT stops the test here, since the
  // indexes below would run past the end of a shorter list.
  ASSERT_EQ(modules.size(), 3u);
  EXPECT_EQ(modules[0]->FullName(), "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
  EXPECT_EQ(modules[1]->FullName(), "UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  EXPECT_EQ(modules[2]->Name(), "Fixtures");

  std::vector<std::string> names;
  for (const rt::Type* t : modules[2]->GetTypes()) names.push_back(t->Name());
  // Follows the order of the calls in Register(). A type added or moved there must be added or
  // moved here too.
  const std::vector<std::string> expected = {"Note", "Mode", "Mask", "Inner", "Outer", "IShape", "Base", "Middle",
                                             "Leaf", "Holder", "NoDefault", "Incomplete", "Misordered"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(modules[0]->GetTypes().front(), reg().Core().Object);
}

TEST_F(TypeRegistryTest, NamesOfTypesAndArrayTypes) {
  const rt::Type& v = T("UnityEngine.Vector3");
  EXPECT_EQ(v.Name(), "Vector3");
  EXPECT_EQ(v.Namespace(), "UnityEngine");
  EXPECT_EQ(v.FullName(), "UnityEngine.Vector3");
  // The qualified name is the full name, a comma and a space, then the full name of the module.
  EXPECT_EQ(v.AssemblyQualifiedName(),
            "UnityEngine.Vector3, UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  const rt::Type& a = v.MakeArrayType();
  EXPECT_EQ(a.Name(), "Vector3[]");
  EXPECT_EQ(a.FullName(), "UnityEngine.Vector3[]");
  // An array type belongs to the module of its element type, though its base class System.Array is
  // a core type.
  EXPECT_EQ(&a.GetModule(), &v.GetModule());
  EXPECT_EQ(a.GetElementType(), &v);
  EXPECT_EQ(a.BaseType(), reg().Core().Array);
  EXPECT_EQ(&v.MakeArrayType(), &a) << "one record per array type";
}

TEST_F(TypeRegistryTest, KindTests) {
  struct Case {
    const char* name;
    bool isClass, isValue, isEnum, isArray, isInterface, isAbstract;
  };
  // System.ValueType and System.Enum are themselves abstract classes, while the types below them,
  // such as Int32 and Mode, are values. An interface is neither class nor value but counts as
  // abstract.
  const Case cases[] = {
      {"System.Object", true, false, false, false, false, false},
      {"System.String", true, false, false, false, false, false},
      {"System.Int32", false, true, false, false, false, false},
      {"System.Int32[]", true, false, false, true, false, false},
      {"System.ValueType", true, false, false, false, false, true},
      {"System.Enum", true, false, false, false, false, true},
      {"System.Array", true, false, false, false, false, true},
      {"System.Attribute", true, false, false, false, false, true},
      {"UnityEngine.Vector3", false, true, false, false, false, false},
      {"Fixtures.Mode", false, true, true, false, false, false},
      {"Fixtures.IShape", false, false, false, false, true, true},
      {"Fixtures.Leaf", true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // T() throws on an unknown name, so a typing error in the table ends the test instead of
    // dereferencing null.
    const rt::Type& t = T(c.name);
    EXPECT_EQ(t.IsClass(), c.isClass) << c.name;
    EXPECT_EQ(t.IsValueType(), c.isValue) << c.name;
    EXPECT_EQ(t.IsEnum(), c.isEnum) << c.name;
    EXPECT_EQ(t.IsArray(), c.isArray) << c.name;
    EXPECT_EQ(t.IsInterface(), c.isInterface) << c.name;
    EXPECT_EQ(t.IsAbstract(), c.isAbstract) << c.name;
  }
  EXPECT_TRUE(T("System.Single").IsPrimitive());
  // Being a value type is not enough to be primitive: Vector3 is a struct with fields.
  EXPECT_FALSE(T("UnityEngine.Vector3").IsPrimitive());
}

TEST_F(TypeRegistryTest, SubclassAndAssignability) {
  const rt::Type& object = *reg().Core().Object;
  const rt::Type& base = T("Fixtures.Base");
  const rt::Type& leaf = T("Fixtures.Leaf");
  const rt::Type& shape = T("Fixtures.IShape");
  EXPECT_TRUE(leaf.IsSubclassOf(base));
  EXPECT_TRUE(leaf.IsSubclassOf(object));
  EXPECT_FALSE(base.IsSubclassOf(base)) << "strict";
  EXPECT_FALSE(base.IsSubclassOf(leaf));
  EXPECT_FALSE(leaf.IsSubclassOf(shape)) << "interfaces are not bases";

  // x.IsAssignableFrom(y) asks whether a y can be stored in an x. Unlike IsSubclassOf it is true
  // for the type itself and it takes interfaces into account.
  EXPECT_TRUE(base.IsAssignableFrom(base));
  EXPECT_TRUE(base.IsAssignableFrom(leaf));
  EXPECT_FALSE(leaf.IsAssignableFrom(base));
  EXPECT_TRUE(shape.IsAssignableFrom(leaf));
  EXPECT_FALSE(shape.IsAssignableFrom(base));
  // IShape has no base class chain to System.Object, yet everything that implements it is an
  // object, so this holds.
  EXPECT_TRUE(object.IsAssignableFrom(shape));
  EXPECT_TRUE(object.IsAssignableFrom(*reg().Core().Int32));
  EXPECT_TRUE(T("System.ValueType").IsAssignableFrom(T("UnityEngine.Vector3")));
  EXPECT_TRUE(T("System.Enum").IsAssignableFrom(T("Fixtures.Mode")));
  EXPECT_FALSE(reg().Core().Int32->IsAssignableFrom(*reg().Core().Int16)) << "widening is not assignability";
  // A null type gives false and no exception.
  EXPECT_FALSE(base.IsAssignableFrom(nullptr));

  // Arrays: of reference types covariant, of value types only themselves.
  EXPECT_TRUE(base.MakeArrayType().IsAssignableFrom(leaf.MakeArrayType()));
  EXPECT_FALSE(leaf.MakeArrayType().IsAssignableFrom(base.MakeArrayType()));
  // Int32 is assignable to Object, as checked above, but that does not carry over to their arrays:
  // elements of a value type are not references.
  EXPECT_FALSE(object.MakeArrayType().IsAssignableFrom(reg().Core().Int32->MakeArrayType()));
  EXPECT_TRUE(T("System.Array").IsAssignableFrom(reg().Core().Int32->MakeArrayType()));
}

// Derives from the registered Base but is never passed to the registry, so no record exists for
// this exact C++ class.
class Unregistered final : public Base {};

TEST_F(TypeRegistryTest, RunTimeTypeOfValues) {
  // The object is a temporary, but GetType() returns a reference to the registry's record, so
  // comparing addresses works.
  EXPECT_EQ(&std::make_shared<Leaf>()->GetType(), &T("Fixtures.Leaf"));
  // A class that was never registered reports System.Object, not its registered base.
  EXPECT_EQ(&std::make_shared<Unregistered>()->GetType(), reg().Core().Object);
  auto array = rt::Array::CreateInstance(*reg().Core().Single, 2);
  EXPECT_EQ(&array->GetType(), &reg().Core().Single->MakeArrayType());
  // A Type is an object as well, and its own run-time type is System.Type.
  EXPECT_EQ(&T("Fixtures.Leaf").GetType(), reg().Core().SystemType);

  // An empty box has no type, which is why Box::GetType returns a pointer where Object::GetType
  // returns a reference.
  EXPECT_EQ(rt::Box().GetType(), nullptr);
  EXPECT_EQ(rt::Box(1.0f).GetType(), reg().Core().Single);
  // The explicit std::int64_t picks the 64-bit type; a plain 1 would be an int.
  EXPECT_EQ(rt::Box(std::int64_t{1}).GetType(), reg().Core().Int64);
  EXPECT_EQ(rt::Box("x").GetType(), reg().Core().String);
  // Enumerations and structs go through Box::From and report their registered type, not the
  // underlying integer: Mode::Fast is a Fixtures.Mode, not an Int32.
  EXPECT_EQ(rt::Box::From(Mode::Fast).GetType(), &T("Fixtures.Mode"));
  EXPECT_EQ(rt::Box::From(engine::Vector3()).GetType(), &T("UnityEngine.Vector3"));
  // A boxed array reports the type of the array object it holds, not System.Array.
  EXPECT_EQ(rt::Box(array).GetType(), &reg().Core().Single->MakeArrayType());
}

TEST_F(TypeRegistryTest, ResetForgetsRegisteredTypesAndStartsAFreshGeneration) {
  const std::uint64_t generation = rt::TypeRegistry::Generation();
  // Without this check the lookups after the reset could fail simply because the fixtures had
  // never been registered.
  ASSERT_NE(reg().FindModule("Fixtures"), nullptr);
  rt::TypeRegistry::Reset();
  // Only a change is asserted, not a step of one, so the generation may be compared for equality
  // but not counted on.
  EXPECT_NE(rt::TypeRegistry::Generation(), generation);
  EXPECT_EQ(reg().FindModule("Fixtures"), nullptr);
  EXPECT_EQ(reg().GetType("Fixtures.Leaf, Fixtures"), nullptr);
  // The lookup is keyed by the C++ type, not by name. A cache that ignored the reset would still
  // hand out the old record here.
  EXPECT_EQ(rt::CachedCppType<Leaf>(), nullptr) << "cached C++ type lookups follow the reset";
  // Nothing in this test registers Vector3 again, so the installed modules must come back on their
  // own after a reset.
  EXPECT_NE(reg().GetType("UnityEngine.Vector3, UnityEngine"), nullptr);
}

TEST_F(TypeRegistryTest, TheInstalledModulesRegisterWithoutProblems) {
  // SetUp has already added the fixtures. This second reset removes them, so the list covers the
  // installed modules alone.
  rt::TypeRegistry::Reset();
  EXPECT_EQ(reg().Problems(), std::vector<std::string>{});
}

// Includes Incomplete and Misordered: a field left out or registered out of order does not count
// as a problem.
TEST_F(TypeRegistryTest, FixturesRegisterWithoutProblems) { EXPECT_EQ(reg().Problems(), std::vector<std::string>{}); }

// Never registered, so a field of this type cannot be resolved.
struct Unknown {
  int x = 0;
};
struct UsesUnknown {
  Unknown u;
};
// Its base Middle is registered, but the registration below does not name it; no problem is
// expected for that.
class Orphan final : public Middle {};
class NotRegisteredBase : public engine::rt::Object {};
class Child final : public NotRegisteredBase {};

TEST_F(TypeRegistryTest, RegistrationProblemsAreReported) {
  reg().BeginModule("Broken", "Broken");
  reg().type<UsesUnknown>("Broken", "UsesUnknown").field("u", &UsesUnknown::u);
  // Naming a base that has no registration of its own gives the first problem.
  reg().type<Child>("Broken", "Child").base<NotRegisteredBase>();
  // Fixtures.Leaf is no clash, because the namespace is part of the name. Only the repeat on the
  // next line is one.
  reg().type<Orphan>("Broken", "Leaf");
  reg().type<Orphan>("Broken", "Leaf");  // same name, same C++ type
  const auto problems = reg().Problems();
  // One problem for the base of Child, two for the repeated Leaf (its name and its C++ type) and
  // one for the field u. The field is registered first but reported last, so the list does not
  // follow the order of the calls.
  ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("NotRegisteredBase"), std::string::npos);
  EXPECT_NE(problems[1].find("Broken.Leaf registered twice"), std::string::npos);
  EXPECT_NE(problems[2].find("registered twice"), std::string::npos);
  EXPECT_NE(problems[3].find("Broken.UsesUnknown.u"), std::string::npos);
  // The unresolved field still has a type: System.Object.
  EXPECT_EQ(&T("Broken.UsesUnknown, Broken").GetField("u")->FieldType(), reg().Core().Object);
}

}  // namespace
}  // namespace fixtures
