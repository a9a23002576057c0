// The kit's reflection helpers: the global type lookup with its caches, member paths with
// their one-level write-back, and the member lists.

#include "hosting/ReflectionUtil.h"

#include <gtest/gtest.h>

#include "engine/runtime/Array.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "tests/hosting/KitTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
using rt::Box;

// Drives the reflection helpers against the registry set up by the base fixture, mostly through
// names given as strings. Lookup caching is made visible by counting the registry's resolve calls,
// where a cached answer costs none. Member paths are handled in two steps: a path is resolved
// against a type into a chain of members, and that chain is then read from or written to a boxed
// root. A path that does not resolve gives null or no chain, while a read or write that fails
// throws.
class ReflectionUtilTest : public KitTest {
 protected:
  // Service resolve calls made by `lookup`.
  template <class F>
  static std::uint64_t CallsOf(F&& lookup) {
    // The counter is never reset here, so the cost of a lookup is the difference around the call
    // and not the absolute value.
    const std::uint64_t before = reg().ResolveCallCount();
    lookup();
    return reg().ResolveCallCount() - before;
  }
};

// --- global type lookup -------------------------------------------------------------------

TEST_F(ReflectionUtilTest, ResolvesFullModuleQualifiedAndBareNames) {
  struct Case {
    const char* name;
    const char* expected;  // full name, or null for none
  };
  // The cases share one set of caches, which fills up as they run. "Pair" is asked for after
  // "Fixtures.Pair" has been found and still gives none, so a hit on a full name must not answer
  // for the bare name.
  const Case cases[] = {
      {"Ludomat.ActionCategoryAttribute", "Ludomat.ActionCategoryAttribute"},
      {"UnityEngine.Vector3", "UnityEngine.Vector3"},
      {"System.Int32", "System.Int32"},
      {"System.Int32[]", "System.Int32[]"},
      {"Fixtures.Pair", "Fixtures.Pair"},  // found by trying every loaded module
      {"UnityEngine.Vector3, UnityEngine", "UnityEngine.Vector3"},
      {"Ludomat.ActionCategory, Ludomat, Version=1.6.0.0, Culture=neutral, PublicKeyToken=null",
       "Ludomat.ActionCategory"},
      // Bare class names of the fixed namespaces, found by the scan.
      {"TestAction", "Ludomat.Actions.TestAction"},
      {"ParamTooltipAttribute", "Ludomat.ParamTooltipAttribute"},
      {"Quaternion", "UnityEngine.Quaternion"},
      // Not found: other namespaces, wrong case, unknown names.
      {"Elsewhere", nullptr},
      {"Pair", nullptr},
      {"testaction", nullptr},
      {"UnityEngine.vector3", nullptr},
      {"No.Such.Type", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const rt::Type* t = ReflectionUtil::GetGlobalType(c.name);
    if (c.expected == nullptr) {
      EXPECT_EQ(t, nullptr) << c.name;
    } else {
      ASSERT_NE(t, nullptr) << c.name;
      // Comparing full names shows that qualifiers are dropped and bare names completed:
      // "UnityEngine.Vector3, UnityEngine" ends up as "UnityEngine.Vector3".
      EXPECT_EQ(t->FullName(), c.expected) << c.name;
    }
  }
}

TEST_F(ReflectionUtilTest, FoundNamesAreAnsweredFromTheCache) {
  EXPECT_EQ(CallsOf([] { ReflectionUtil::GetGlobalType("Ludomat.ActionCategoryAttribute"); }), 1u)
      << "the kit module suffix comes first";
  EXPECT_EQ(CallsOf([] { ReflectionUtil::GetGlobalType("Ludomat.ActionCategoryAttribute"); }), 0u);
  // A name not asked for before still costs calls, which proves that the zero above comes from the
  // cache and not from a counter that stands still.
  EXPECT_GT(CallsOf([] { ReflectionUtil::GetGlobalType("UnityEngine.GameObject2"); }), 0u);

  // A bare name found by the scan is cached too.
  const std::uint64_t first = CallsOf([] { ReflectionUtil::GetGlobalType("TestAction"); });
  EXPECT_GT(first, 3u) << "every candidate was tried before the scan";
  EXPECT_EQ(CallsOf([] { ReflectionUtil::GetGlobalType("TestAction"); }), 0u);
  // The cache key is the name as it was asked for, not the full name of the type it led to.
  EXPECT_EQ(ReflectionUtil::TypeLookup().at("TestAction"), &T("Ludomat.Actions.TestAction"));
}

TEST_F(ReflectionUtilTest, NamesThatFoundNothingAreNotSearchedAgainUntilTheRegistryChanges) {
  // The result is checked inside the measured call, so both the cost and the null answer are
  // covered by the same lookup.
  EXPECT_GT(CallsOf([] { EXPECT_EQ(ReflectionUtil::GetGlobalType("Later"), nullptr); }), 0u);
  EXPECT_EQ(CallsOf([] { EXPECT_EQ(ReflectionUtil::GetGlobalType("Later"), nullptr); }), 0u);
  // A remembered miss is an entry with a null type, so finding a key in this table does not mean
  // that a type was found.
  ASSERT_TRUE(ReflectionUtil::TypeLookup().contains("Later"));
  EXPECT_EQ(ReflectionUtil::TypeLookup().at("Later"), nullptr) << "the lookup keeps the name with no type";

  // A type registered afterwards (only tests do that) is found: the remembered miss is
  // tied to the registry's contents.
  class Later final : public rt::Object {};
  // Registering changes the registry's contents, which makes the earlier miss for this same name
  // out of date.
  reg().type<Later>("Ludomat", "Later");
  EXPECT_EQ(ReflectionUtil::GetGlobalType("Later"), &T("Ludomat.Later"));
}

TEST_F(ReflectionUtilTest, TheModuleListIsBuiltOnFirstNeed) {
  // This holds only while nothing in the set-up has needed the module list, so a fixture change
  // that looks up such a type would break it.
  EXPECT_TRUE(ReflectionUtil::LoadedModuleNames().empty());
  ReflectionUtil::GetGlobalType("Ludomat.ActionNoteAttribute");
  EXPECT_TRUE(ReflectionUtil::LoadedModuleNames().empty()) << "a direct candidate resolved";
  // No direct candidate matches this name, so the lookup has to go through the loaded modules and
  // builds the list.
  ReflectionUtil::GetGlobalType("Fixtures.Pose");
  const std::vector<std::string> expected = {
      "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
      "UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
      "Ludomat, Version=1.6.0.0, Culture=neutral, PublicKeyToken=null",
      "KitFixtures, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
  };
  // The order is part of the expectation, and the module objects follow it too: index 2 is
  // "Ludomat" in both.
  EXPECT_EQ(ReflectionUtil::LoadedModuleNames(), expected);
  const auto modules = ReflectionUtil::GetLoadedModules();
  ASSERT_EQ(modules.size(), 4u);
  EXPECT_EQ(modules[2]->Name(), "Ludomat");
}

TEST_F(ReflectionUtilTest, ARegistryResetStartsTheLookupAfresh) {
  // The lookup is filled first, so that the empty table after the reset means something.
  ReflectionUtil::GetGlobalType("Fixtures.Pose");
  ASSERT_FALSE(ReflectionUtil::TypeLookup().empty());
  // Reinstalling the modules replaces the registered types, so type pointers cached earlier must
  // not be handed out afterwards.
  InstallKitModules();
  EXPECT_TRUE(ReflectionUtil::TypeLookup().empty());
  // The fixture types are not registered again by the reset, so an answer left over from before
  // would show up here as a non-null type.
  EXPECT_EQ(ReflectionUtil::GetGlobalType("Fixtures.Pose"), nullptr);
}

TEST_F(ReflectionUtilTest, ArraysAndEnumerationsFromStoredNames) {
  // The element type of a stored array and the type of a stored enumeration come as names.
  const rt::Type* element = ReflectionUtil::GetGlobalType("UnityEngine.Vector3");
  ASSERT_NE(element, nullptr);
  auto array = rt::Array::CreateInstance(*element, 2);
  // Only element 1 is set; element 0 stays untouched to show that value type elements start out as
  // zeros.
  array->SetValue(Box::From(engine::Vector3(1, 2, 3)), 1);
  // Comparing addresses shows that an array created from its element type and a lookup of the
  // array name share one type object.
  EXPECT_EQ(&array->GetType(), ReflectionUtil::GetGlobalType("UnityEngine.Vector3[]"));
  EXPECT_EQ(array->GetValue(1).ToString(), "(1.0, 2.0, 3.0)");
  EXPECT_EQ(array->GetValue(0).ToString(), "(0.0, 0.0, 0.0)");

  const rt::Type* strings = ReflectionUtil::GetGlobalType("System.String");
  auto texts = rt::Array::CreateInstance(*strings, 1);
  // Elements of a reference type start as none, unlike the zeroed vectors above.
  EXPECT_TRUE(texts->GetValue(0).IsNone());

  const rt::Type* category = ReflectionUtil::GetGlobalType("Ludomat.ActionCategory");
  ASSERT_NE(category, nullptr);
  ASSERT_TRUE(category->IsEnum());
  // Conversion works in both directions, with 17 giving "Math" and "Logic" giving 15. A number
  // without a name, such as 999, is accepted and prints as its digits.
  EXPECT_EQ(category->ToEnumValue(17).ToString(), "Math");
  EXPECT_EQ(category->ParseEnum("Logic").EnumValue(), 15);
  EXPECT_EQ(category->ToEnumValue(999).ToString(), "999");
  const rt::Type* wrap = ReflectionUtil::GetGlobalType("WrapMode");
  ASSERT_NE(wrap, nullptr);
  EXPECT_EQ(wrap->ToEnumValue(2).ToString(), "Loop");
}

// --- member paths -------------------------------------------------------------------------

TEST_F(ReflectionUtilTest, APropertyThenFieldPathWritesBackIntoTheObject) {
  const rt::Type& mover = T("Fixtures.Mover");
  // The type of a path is that of its last member, here the float x and not the vector that holds
  // it.
  EXPECT_EQ(ReflectionUtil::GetMemberTypeAtPath(&mover, "position.x"), reg().Core().Single);
  const auto chain = ReflectionUtil::GetMemberInfo(&mover, "position.x");
  ASSERT_TRUE(chain.has_value());
  ASSERT_EQ(chain->size(), 2u);
  EXPECT_EQ((*chain)[0]->Kind(), rt::MemberKind::Property);
  EXPECT_EQ((*chain)[1]->Kind(), rt::MemberKind::Field);

  // The box shares ownership of the object, so writes made through the root can be checked
  // directly on this pointer.
  auto object = std::make_shared<Mover>();
  Box root(object);
  // Reading the position yields a separate vector. The call sets x to 5 on that vector and must
  // then pass it to the property setter, or the object would keep its old position.
  ReflectionUtil::SetMemberValue(*chain, root, Box(5.0f));
  EXPECT_EQ(object->position().x, 5.0f) << "the changed vector went back through the property";
  EXPECT_EQ(ReflectionUtil::GetMemberValue(*chain, root).AsSingle(), 5.0f);

  // A struct field followed by its field: the owner is the object itself.
  const auto weight = ReflectionUtil::GetMemberInfo(&mover, "pose.weight");
  ASSERT_TRUE(weight.has_value());
  // The same single step of write-back stores the changed pose in the mover when the first member
  // is a field.
  ReflectionUtil::SetMemberValue(*weight, root, Box(0.5f));
  EXPECT_EQ(object->pose.weight, 0.5f);
}

TEST_F(ReflectionUtilTest, AThreeSegmentValueTypePathLeavesTheRootUnchanged) {
  const rt::Type& mover = T("Fixtures.Mover");
  EXPECT_EQ(ReflectionUtil::GetMemberTypeAtPath(&mover, "pose.offset.x"), reg().Core().Single);
  const auto chain = ReflectionUtil::GetMemberInfo(&mover, "pose.offset.x");
  ASSERT_TRUE(chain.has_value());
  ASSERT_EQ(chain->size(), 3u);
  auto object = std::make_shared<Mover>();
  // Known, distinct values make a write to any one component visible.
  object->pose.offset = {1, 2, 3};
  Box root(object);
  // Write-back covers one level only. The changed offset reaches a pose that is itself a copy, and
  // that pose is not stored in the mover, so x stays 1 instead of becoming 9. The path resolves
  // and nothing is thrown, so a caller gets no sign that the write had no effect.
  ReflectionUtil::SetMemberValue(*chain, root, Box(9.0f));
  // The write reaches the offset's copy and the pose's boxed copy, not the object.
  EXPECT_EQ(object->pose.offset.x, 1.0f);
  EXPECT_EQ(object->pose.offset.y, 2.0f);
}

TEST_F(ReflectionUtilTest, WrongCaseEmptySegmentsAndHiddenMembersGiveNone) {
  const rt::Type& mover = T("Fixtures.Mover");
  // Both entry points must turn down the same paths. Among them are non-public members such as
  // "secret", and "pose.offset.x.y", which asks a float for a member it does not have.
  for (const char* path : {"Position.x", "position.X", "position..x", "position.", ".position", "", "secret",
                           "position_", "hiddenRead", "pose.offset.x.y", "nothing"}) {
    EXPECT_EQ(ReflectionUtil::GetMemberTypeAtPath(&mover, path), nullptr) << path;
    EXPECT_FALSE(ReflectionUtil::GetMemberInfo(&mover, path).has_value()) << path;
  }
  EXPECT_FALSE(ReflectionUtil::GetMemberInfo(nullptr, "speed").has_value());
  // A null type is treated differently by the two calls: asking for a chain gives none, while
  // asking for the path's type throws.
  EXPECT_THROW(ReflectionUtil::GetMemberTypeAtPath(nullptr, "speed"), rt::NullReferenceException);
}

TEST_F(ReflectionUtilTest, PropertiesWinOverFieldsOfTheSameName) {
  // Two members called "tag" are visible on this type, its own property and the field of its base
  // class. The chain must settle on one, and the property comes first.
  const auto chain = ReflectionUtil::GetMemberInfo(&T("Fixtures.Mover"), "tag");
  ASSERT_TRUE(chain.has_value());
  EXPECT_EQ((*chain)[0]->Kind(), rt::MemberKind::Property);
  EXPECT_EQ(ReflectionUtil::GetMemberValue(*chain, Box(std::make_shared<Mover>())).AsString(), "property");
  // On the base class only the field exists.
  const auto field = ReflectionUtil::GetMemberInfo(&T("Fixtures.Tagged"), "tag");
  ASSERT_TRUE(field.has_value());
  EXPECT_EQ((*field)[0]->Kind(), rt::MemberKind::Field);
}

TEST_F(ReflectionUtilTest, FailuresWhileWalkingAChainWriteNothing) {
  const rt::Type& mover = T("Fixtures.Mover");
  auto object = std::make_shared<Mover>();
  Box root(object);
  // The owner of the last member is none.
  const auto childSpeed = ReflectionUtil::GetMemberInfo(&mover, "child.speed");
  ASSERT_TRUE(childSpeed.has_value());
  // The same missing owner is reported differently by direction: writing throws a null reference
  // error, reading throws a target error.
  EXPECT_THROW(ReflectionUtil::SetMemberValue(*childSpeed, root, Box(3.0f)), rt::NullReferenceException);
  EXPECT_THROW(ReflectionUtil::GetMemberValue(*childSpeed, root), rt::TargetException);
  // An intermediate owner is none.
  const auto deep = ReflectionUtil::GetMemberInfo(&mover, "child.child.speed");
  ASSERT_TRUE(deep.has_value());
  // Here the walk already fails while reading the second child from a missing first one, before
  // the write is reached. That is why this write throws the target error instead.
  EXPECT_THROW(ReflectionUtil::SetMemberValue(*deep, root, Box(3.0f)), rt::TargetException);
  // The root's own speed still has its starting value, so none of the failed writes landed on the
  // wrong object.
  EXPECT_EQ(object->speed, 1.0f);
  // A value the member cannot take.
  const auto speed = ReflectionUtil::GetMemberInfo(&mover, "speed");
  // Text is not converted to a float; the write is refused.
  EXPECT_THROW(ReflectionUtil::SetMemberValue(*speed, root, Box("fast")), rt::ArgumentException);
  EXPECT_THROW(ReflectionUtil::SetMemberValue(*ReflectionUtil::GetMemberInfo(&mover, "read"), root, Box(1.0f)),
               rt::ArgumentException)
      << "a property without setter";
  // With a child the same chain works.
  object->child = std::make_shared<Mover>();
  // A chain holds members and no object state, so the one built before the child existed can be
  // used again. The child is shared by reference, so the write needs no copy back into its parent.
  ReflectionUtil::SetMemberValue(*childSpeed, root, Box(3.0f));
  EXPECT_EQ(object->child->speed, 3.0f);
}

TEST_F(ReflectionUtilTest, ASingleMemberOnAValueTypeRootChangesTheRoot) {
  const auto x = ReflectionUtil::GetMemberInfo(&T("UnityEngine.Vector3"), "x");
  ASSERT_TRUE(x.has_value());
  Box root = Box::From(engine::Vector3(1, 2, 3));
  // With one member the root box is itself the owner, so the vector inside it changes from 1 to 4
  // in x. This is why the root has to be a variable that can be modified.
  ReflectionUtil::SetMemberValue(*x, root, Box(4.0f));
  EXPECT_EQ(root.Get<engine::Vector3>().x, 4.0f);
  EXPECT_EQ(ReflectionUtil::GetMemberValue(MemberChain{}, root).Get<engine::Vector3>().x, 4.0f)
      << "an empty chain reads the root";
}

TEST_F(ReflectionUtilTest, SingleMembersByKind) {
  const rt::Type& mover = T("Fixtures.Mover");
  // The members are held as references to their common base, so each helper has to tell the kinds
  // apart at run time.
  const rt::MemberInfo& event = *mover.GetEvent("moved");
  const rt::MemberInfo& method = *T("UnityEngine.Vector3").GetMethod("Normalize");
  const rt::MemberInfo& indexer = *mover.GetProperty("Item");
  EXPECT_EQ(&ReflectionUtil::GetMemberUnderlyingType(event), &T("Fixtures.Pair"));
  EXPECT_EQ(&ReflectionUtil::GetMemberUnderlyingType(*mover.GetProperty("position")), &T("UnityEngine.Vector3"));
  EXPECT_EQ(&ReflectionUtil::GetMemberUnderlyingType(*mover.GetField("area")), &T("UnityEngine.Rect"));
  // The exception is caught by hand because its parameter name is checked as well as its type.
  try {
    ReflectionUtil::GetMemberUnderlyingType(method);
    ADD_FAILURE() << "a method has no underlying type";
  } catch (const rt::ParamArgumentException& e) {
    EXPECT_EQ(e.paramName(), "member");
  }

  // An indexed property cannot be read without index arguments: an argument error that
  // carries the platform's error.
  const Box root(std::make_shared<Mover>());
  try {
    ReflectionUtil::GetMemberValue(indexer, root);
    ADD_FAILURE() << "indexed property read";
  } catch (const rt::ParamArgumentException& e) {
    // This has to stop the test when it fails, because rethrowing a null exception pointer on the
    // next line would be undefined.
    ASSERT_TRUE(e.innerException());
    EXPECT_THROW(std::rethrow_exception(e.innerException()), rt::TargetParameterCountException);
  }
  EXPECT_THROW(ReflectionUtil::GetMemberValue(event, root), rt::ArgumentException);
  // Writing needs a box that can be modified and the root is constant, so the call gets a copy.
  Box target = root;
  EXPECT_THROW(ReflectionUtil::SetMemberValue(method, target, Box()), rt::ArgumentException);

  EXPECT_TRUE(ReflectionUtil::CanReadMember(*mover.GetField("speed")));
  EXPECT_TRUE(ReflectionUtil::CanWriteMember(*mover.GetField("speed")));
  // A property without a setter can be read but not written, whereas a public field allows both.
  EXPECT_TRUE(ReflectionUtil::CanReadMemberValue(*mover.GetProperty("read")));
  EXPECT_FALSE(ReflectionUtil::CanWriteMember(*mover.GetProperty("read")));
  EXPECT_TRUE(ReflectionUtil::CanWriteMember(*mover.GetProperty("position")));
  EXPECT_FALSE(ReflectionUtil::CanReadMember(event));
  EXPECT_FALSE(ReflectionUtil::CanWriteMember(method));
}

TEST_F(ReflectionUtilTest, FieldsThenPropertiesInAFreshList) {
  // Fields come before properties, so "sum" is last.
  const auto members = ReflectionUtil::GetFieldsAndProperties<Pair>(rt::kPublicInstance);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->Name(), "first");
  EXPECT_EQ(members[1]->Name(), "second");
  EXPECT_EQ(members[2]->Name(), "sum");
  EXPECT_EQ(members[2]->Kind(), rt::MemberKind::Property);

  // The binding flags select: the hidden members with NonPublic, inherited public ones.
  const auto all = ReflectionUtil::GetFieldsAndProperties(
      &T("Fixtures.Mover"), rt::BindingFlags::Instance | rt::BindingFlags::Public | rt::BindingFlags::NonPublic);
  std::vector<std::string> names;
  for (const auto* m : all) names.push_back(m->Name());
  // Within each group the type's own members come before inherited ones, so the base field "tag"
  // closes the fields. The name appears twice because the property does not hide the field in this
  // list, and the event "moved" is left out.
  const std::vector<std::string> expected = {"pose",     "area", "child", "speed", "position_", "secret", "tag",
                                             "position", "tag",  "read",  "hiddenRead", "Item"};
  EXPECT_EQ(names, expected);
  // Of the seven fields above, "position_" and "secret" are not public, which leaves five
  // including the inherited "tag".
  EXPECT_EQ(ReflectionUtil::GetPublicFields(&T("Fixtures.Mover")).size(), 5u);
  EXPECT_EQ(ReflectionUtil::GetPublicProperties(&T("Fixtures.Pair")).size(), 1u);
}

}  // namespace
}  // namespace ludomat::testing
