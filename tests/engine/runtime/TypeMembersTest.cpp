// Members of registered types: field lists and their order, reading and writing through
// boxes, properties, methods, events, attributes, instances, arrays and enumerations.

#include <gtest/gtest.h>

#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Member.h"
#include "tests/engine/runtime/TypeTestFixtures.h"

namespace fixtures {
namespace {

namespace rt = engine::rt;
using rt::BindingFlags;
using rt::Box;

using TypeMembersTest = TypeTest;

// Reduces a field list to its names in the order given, so that one comparison covers both content
// and order.
std::vector<std::string> Names(const std::vector<const rt::FieldInfo*>& fields) {
  std::vector<std::string> out;
  for (const auto* f : fields) out.push_back(f->Name());
  return out;
}

// Leaf declares d and next, Middle declares c, and Base declares a and b. Fields are grouped from
// the most derived class up to the base, and within each class they keep their declared order.
TEST_F(TypeMembersTest, FieldsAreOwnFirstInDeclarationOrderThenInherited) {
  const rt::Type& leaf = T("Fixtures.Leaf");
  EXPECT_EQ(Names(leaf.GetFields()), (std::vector<std::string>{"d", "next", "c", "a", "b"}));
  const auto& fields = leaf.GetFields();
  // Comparing addresses is enough, since the registry keeps one Type object per type. An inherited
  // field still reports the class that declared it, not the class it was looked up on.
  EXPECT_EQ(&fields[0]->DeclaringType(), &leaf);
  EXPECT_EQ(&fields[2]->DeclaringType(), &T("Fixtures.Middle"));
  EXPECT_EQ(&fields[3]->DeclaringType(), &T("Fixtures.Base"));
  EXPECT_EQ(&fields[1]->FieldType(), &leaf);
  EXPECT_EQ(&fields[2]->FieldType(), reg().Core().String);
  EXPECT_EQ(&fields[4]->FieldType(), reg().Core().Single);
  // Flags passed in replace the default set, so Public and Instance must be named again beside
  // DeclaredOnly.
  EXPECT_EQ(Names(leaf.GetFields(BindingFlags::Public | BindingFlags::Instance | BindingFlags::DeclaredOnly)),
            (std::vector<std::string>{"d", "next"}));
}

TEST_F(TypeMembersTest, BindingFlagsSelectPublicNonPublicAndStaticFields) {
  const rt::Type& holder = T("Fixtures.Holder");
  // A field added to Holder that this default lookup returns changes the count, which then has to
  // be updated here.
  EXPECT_EQ(holder.GetFields().size(), 13u);
  EXPECT_EQ(holder.GetField("hidden"), nullptr) << "not public";
  // The visibility flag is combined with Instance, which says which kind of field to look at.
  EXPECT_NE(holder.GetField("hidden", BindingFlags::NonPublic | BindingFlags::Instance), nullptr);
  EXPECT_EQ(Names(holder.GetFields(BindingFlags::Static | BindingFlags::Public)), std::vector<std::string>{"counter"});
  EXPECT_NE(holder.GetField("counter"), nullptr) << "public lookups find statics";
  EXPECT_EQ(holder.GetField("Number"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(holder.GetField(""), nullptr);
}

// A value fits when it has the field's type, widens to it without narrowing, or is an object of
// the field's class or a subclass. An enumeration and Int32 pass for each other, but two different
// enumerations do not.
TEST_F(TypeMembersTest, FieldWritesConvertAsReflectionDoes) {
  auto holder = std::make_shared<Holder>();
  Box target(holder);
  const rt::Type& t = T("Fixtures.Holder");
  struct Case {
    const char* field;
    Box value;
    // Says whether TrySetValue must return true. The same flag decides below whether SetValue must
    // throw.
    bool fits;
  };
  const Case cases[] = {
      {"number", Box(7), true},
      {"number", Box(std::int16_t{3}), true},      // widens
      {"number", Box(std::uint8_t{4}), true},      // widens
      {"number", Box(std::int64_t{1}), false},     // narrows
      {"number", Box(1.0f), false},
      {"number", Box(std::uint32_t{1}), false},
      {"number", Box::From(Mode::Fast), true},     // an enumeration as its Int32
      {"wide", Box(5), true},
      {"single", Box(5), true},
      {"single", Box(2.5), false},                 // double does not narrow to float
      {"dbl", Box(2.5f), true},
      {"flag", Box(1), false},
      {"text", Box("x"), true},
      {"text", Box(1), false},
      {"mode", Box::From(Mode::Slow), true},
      {"mode", Box(2), true},                      // reflection stores an Int32 as an enum value
      {"mode", Box::From(Mask::A), false},
      {"inner", Box::From(Inner{1.0f, 2}), true},
      {"inner", Box::From(engine::Vector3()), false},
      {"object", Box(std::make_shared<Leaf>()), true},
      {"object", Box(std::make_shared<Holder>()), false},
      {"anything", Box(std::make_shared<Holder>()), true},
      {"anything", Box(3.0), true},
  };
  // The rows share one holder and run in order, so the checks after the loop depend on the last
  // fitting row for each field.
  for (const Case& c : cases) {
    const rt::FieldInfo* f = t.GetField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    // The Try form reports a misfit by its return value, and the plain form throws
    // ArgumentException for the same value. Fitting values are simply written twice.
    EXPECT_EQ(f->TrySetValue(target, c.value), c.fits) << c.field << " <- " << c.value.ToString();
    if (c.fits) {
      EXPECT_NO_THROW(f->SetValue(target, c.value));
    } else {
      EXPECT_THROW(f->SetValue(target, c.value), rt::ArgumentException) << c.field;
    }
  }
  // The last fitting row for number stores Mode::Fast, whose value is 2.
  EXPECT_EQ(holder->number, 2);
  EXPECT_EQ(holder->mode, Mode::Fast);
  // The later row with the double 2.5 was refused, so the 5 written before it, widened to a float,
  // must still be there.
  EXPECT_EQ(holder->single, 5.0f);
  EXPECT_TRUE(holder->anything.Equals(Box(3.0)));
}

// Each field gets a non-default value first, so that the reset by an empty box can be seen. Value
// types go to zero, and the string and the list become empty rather than null.
TEST_F(TypeMembersTest, NoneClearsReferencesAndZeroesValues) {
  auto holder = std::make_shared<Holder>();
  holder->number = 3;
  holder->text = "t";
  holder->inner = {1.0f, 1};
  holder->mode = Mode::Fast;
  holder->object = std::make_shared<Base>();
  holder->floats = {1.0f};
  Box target(holder);
  for (const char* name : {"number", "text", "inner", "mode", "object", "floats"}) T("Fixtures.Holder").GetField(name)->SetValue(target, Box());
  EXPECT_EQ(holder->number, 0);
  EXPECT_EQ(holder->text, "");
  EXPECT_EQ(holder->inner.i, 0);
  EXPECT_EQ(holder->mode, Mode::Off);
  EXPECT_EQ(holder->object, nullptr);
  EXPECT_TRUE(holder->floats.empty());
}

// List fields of the C++ class are read as runtime arrays whose type is built from the element
// type, while plain values and structs come back in boxes of their own type.
TEST_F(TypeMembersTest, ReadingGivesBoxesOfTheDeclaredKinds) {
  auto holder = std::make_shared<Holder>();
  holder->number = 4;
  holder->inner = {1.5f, 2};
  holder->floats = {1.0f, 2.0f};
  auto leaf = std::make_shared<Leaf>();
  holder->objects = {leaf, nullptr};
  const Box target(holder);
  const rt::Type& t = T("Fixtures.Holder");
  EXPECT_EQ(t.GetField("number")->GetValue(target).AsInt32(), 4);
  EXPECT_EQ(t.GetField("inner")->GetValue(target).Get<Inner>().i, 2);

  const Box floats = t.GetField("floats")->GetValue(target);
  // The cast to a reference throws if the box holds something other than an array, which fails the
  // test at this point.
  const auto& array = dynamic_cast<const rt::Array&>(*floats.AsObject());
  // MakeArrayType must return the same Type object for the same element type, because the
  // addresses are compared.
  EXPECT_EQ(&array.GetType(), &reg().Core().Single->MakeArrayType());
  EXPECT_EQ(array.GetValue(1).AsSingle(), 2.0f);

  const Box objects = t.GetField("objects")->GetValue(target);
  const auto& objectArray = dynamic_cast<const rt::Array&>(*objects.AsObject());
  EXPECT_EQ(objectArray.GetValue(0).AsObject(), leaf) << "elements keep their identity";
  // A null pointer in the list is read as an empty box.
  EXPECT_TRUE(objectArray.GetValue(1).IsNone());

  // An array of a subclass fits a field of base-class elements (covariance); floats do
  // not fit a field of objects.
  auto leaves = rt::Array::FromItems(T("Fixtures.Leaf"), {Box(leaf)});
  // A second, non-const box around the same holder. Writes through it show in holder itself,
  // because a box of a class object shares the object.
  Box writable(holder);
  t.GetField("objects")->SetValue(writable, Box(leaves));
  // Asserted before the element is read, since indexing an empty vector would be undefined.
  ASSERT_EQ(holder->objects.size(), 1u);
  EXPECT_EQ(holder->objects[0], leaf);
  EXPECT_THROW(t.GetField("objects")->SetValue(writable, floats), rt::ArgumentException);
}

// An empty target and a target of the wrong class are told apart: the first gives TargetException,
// the second ArgumentException. TrySetValue returns false for the wrong class instead of throwing.
TEST_F(TypeMembersTest, TargetsAreChecked) {
  const rt::FieldInfo* number = T("Fixtures.Holder").GetField("number");
  Box none;
  Box wrong(std::make_shared<Leaf>());
  EXPECT_THROW(number->GetValue(none), rt::TargetException);
  EXPECT_THROW(number->SetValue(none, Box(1)), rt::TargetException);
  EXPECT_THROW(number->GetValue(wrong), rt::ArgumentException);
  EXPECT_FALSE(number->TrySetValue(wrong, Box(1)));
  // Inherited fields read through the derived object.
  auto leaf = std::make_shared<Leaf>();
  leaf->a = 9;
  // Index 3 is the field a, after d and next of Leaf and c of Middle. Changing the field order of
  // the fixtures moves it.
  EXPECT_EQ(T("Fixtures.Leaf").GetFields()[3]->GetValue(Box(leaf)).AsInt32(), 9);
  // A static field ignores the target.
  Holder::counter = 5;
  // The counter belongs to the class and outlives a single test, so it is set just before it is
  // read.
  EXPECT_EQ(T("Fixtures.Holder").GetField("counter")->GetValue(none).AsInt32(), 5);
}

// A box of a value type holds the value itself, so a field write changes that box alone. This
// differs from boxes around a shared holder, where two boxes see the same object.
TEST_F(TypeMembersTest, AValueTypeTargetIsChangedInItsBox) {
  Box boxed = Box::From(Inner{1.0f, 1});
  const Box copy = boxed;
  T("Fixtures.Inner").GetField("i")->SetValue(boxed, Box(5));
  EXPECT_EQ(boxed.Get<Inner>().i, 5);
  EXPECT_EQ(copy.Get<Inner>().i, 1) << "a copied box holds its own value";
}

// Covers a struct property, a read-only one, an indexed one and a static one. Each is checked
// against the C++ object behind the box, so both directions of access are tested.
TEST_F(TypeMembersTest, Properties) {
  auto holder = std::make_shared<Holder>();
  holder->number = 3;
  Box target(holder);
  const rt::Type& t = T("Fixtures.Holder");

  const rt::PropertyInfo* innerProp = t.GetProperty("innerProp");
  ASSERT_NE(innerProp, nullptr);
  EXPECT_EQ(&innerProp->PropertyType(), &T("Fixtures.Inner"));
  EXPECT_TRUE(innerProp->CanRead());
  EXPECT_TRUE(innerProp->CanWrite());
  // Reading a struct property gives a copy: changing it leaves the object alone.
  Box copy = innerProp->GetValue(target);
  T("Fixtures.Inner").GetField("i")->SetValue(copy, Box(8));
  EXPECT_EQ(holder->inner.i, 0);
  // The changed copy takes effect only when it is written back through the property.
  innerProp->SetValue(target, copy);
  EXPECT_EQ(holder->inner.i, 8);

  const rt::PropertyInfo* twice = t.GetProperty("twice");
  EXPECT_FALSE(twice->CanWrite());
  EXPECT_EQ(twice->GetValue(target).AsInt32(), 6);
  // Writing a property that has no setter gives ArgumentException, even though the value has the
  // right type.
  EXPECT_THROW(twice->SetValue(target, Box(1)), rt::ArgumentException);

  const rt::PropertyInfo* item = t.GetProperty("Item");
  EXPECT_TRUE(item->IsIndexed());
  EXPECT_EQ(item->GetIndexParameters(), std::vector<const rt::Type*>{reg().Core().Int32});
  const Box index[] = {Box(10)};
  // The getter adds the index to number: 3 + 10 = 13. The setter below does the reverse, so
  // storing 15 at index 10 leaves 15 - 10 = 5 in number.
  EXPECT_EQ(item->GetValue(target, index).AsInt32(), 13);
  // An indexed property read without its index is treated as a wrong argument count.
  EXPECT_THROW(item->GetValue(target), rt::TargetParameterCountException);
  item->SetValue(target, Box(15), index);
  EXPECT_EQ(holder->number, 5);

  const rt::PropertyInfo* staticValue = t.GetProperty("staticValue");
  EXPECT_TRUE(staticValue->IsStatic());
  Box none;
  // A static property needs no target, so an empty box is accepted, and the value goes straight to
  // Holder::counter.
  staticValue->SetValue(none, Box(42));
  EXPECT_EQ(Holder::counter, 42);
  // These are innerProp, twice and Item. The static property is not part of the default list.
  EXPECT_EQ(t.GetProperties().size(), 3u) << "public instance properties";
  EXPECT_EQ(t.GetProperty("TWICE"), nullptr);
}

// Arguments are counted first and then converted as for field writes. Instance methods need a
// target box, and static ones can be called without it.
TEST_F(TypeMembersTest, MethodsTakeAndGiveBoxes) {
  auto holder = std::make_shared<Holder>();
  Box target(holder);
  const rt::Type& t = T("Fixtures.Holder");
  // The second argument is an Int16 on purpose: it must be widened to the Int32 that Add takes.
  const Box args[] = {Box(2), Box(std::int16_t{3})};
  EXPECT_EQ(t.GetMethod("Add")->Invoke(target, args).AsInt32(), 5);
  EXPECT_EQ(&t.GetMethod("Add")->ReturnType(), reg().Core().Int32);
  EXPECT_EQ(t.GetMethod("Add")->GetParameterTypes(), (std::vector<const rt::Type*>{reg().Core().Int32, reg().Core().Int32}));
  // The span covers only the first argument, one fewer than Add needs.
  EXPECT_THROW(t.GetMethod("Add")->Invoke(target, std::span<const Box>(args, 1)), rt::TargetParameterCountException);
  const Box wrong[] = {Box(2), Box("3")};
  EXPECT_THROW(t.GetMethod("Add")->Invoke(target, wrong), rt::ArgumentException);

  // A method that returns nothing still yields a box, an empty one, and its return type is the
  // Void type rather than null.
  EXPECT_TRUE(t.GetMethod("Bump")->Invoke(target, {}).IsNone());
  EXPECT_EQ(holder->number, 1);
  EXPECT_EQ(&t.GetMethod("Bump")->ReturnType(), reg().Core().Void);

  const Box who[] = {Box("you")};
  EXPECT_TRUE(t.GetMethod("Greet")->IsStatic());
  EXPECT_EQ(t.GetMethod("Greet")->Invoke(who).AsString(), "hi you");
  const rt::Type* stringType[] = {reg().Core().String};
  // Lookup with parameter types must select the same method as lookup by name alone. With a type
  // that matches no overload it gives null instead of throwing.
  EXPECT_EQ(t.GetMethod("Greet", stringType), t.GetMethod("Greet"));
  const rt::Type* intType[] = {reg().Core().Int32};
  EXPECT_EQ(t.GetMethod("Greet", intType), nullptr);

  // A method of a value type changes the boxed value.
  Box v = Box::From(engine::Vector3(3.0f, 0.0f, 4.0f));
  // The vector (3, 0, 4) has length 5, so z becomes 4 / 5 = 0.8 inside the box v.
  T("UnityEngine.Vector3").GetMethod("Normalize")->Invoke(v, {});
  EXPECT_FLOAT_EQ(v.Get<engine::Vector3>().z, 0.8f);
  // An interface's implementation is found on the class.
  Box leaf(std::make_shared<Leaf>());
  EXPECT_EQ(T("Fixtures.Leaf").GetMethod("Area")->Invoke(leaf, {}).AsSingle(), 3.0f);
}

TEST_F(TypeMembersTest, EventsAndAttributes) {
  const rt::EventInfo* changed = T("Fixtures.Holder").GetEvent("changed");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(&changed->EventHandlerType(), &T("Fixtures.Holder"));

  const rt::Type& base = T("Fixtures.Base");
  ASSERT_EQ(base.GetCustomAttributes().size(), 1u);
  EXPECT_EQ(base.GetCustomAttribute<Note>()->text, "base class");
  const rt::FieldInfo* a = base.GetField("a");
  ASSERT_EQ(a->GetCustomAttributes().size(), 2u);
  // Attributes keep a fixed order, which matters because the lookup by type further down returns
  // the first match.
  EXPECT_EQ(dynamic_cast<const Note&>(*a->GetCustomAttributes()[0]).text, "first");
  EXPECT_EQ(dynamic_cast<const Note&>(*a->GetCustomAttributes()[1]).text, "second");
  EXPECT_EQ(a->GetCustomAttribute<Note>()->text, "first");
  // A field without such an attribute gives null, so callers have to test the result before using
  // it.
  EXPECT_EQ(base.GetField("b")->GetCustomAttribute<Note>(), nullptr);
  EXPECT_EQ(&a->GetCustomAttributes()[0]->GetType(), &T("Fixtures.Note"));
}

// Classes give a new object each time, while value types and enumerations give their zero value. A
// type that cannot be built without arguments throws MissingMethodException.
TEST_F(TypeMembersTest, CreatingInstances) {
  const Box leaf = T("Fixtures.Leaf").CreateInstance();
  EXPECT_EQ(leaf.GetType(), &T("Fixtures.Leaf"));
  EXPECT_NE(T("Fixtures.Leaf").CreateInstance().AsObject(), leaf.AsObject()) << "a new instance each time";
  EXPECT_EQ(T("UnityEngine.Vector3").CreateInstance().Get<engine::Vector3>().x, 0.0f);
  EXPECT_EQ(T("System.Int32").CreateInstance().AsInt32(), 0);
  EXPECT_EQ(T("Fixtures.Mode").CreateInstance().EnumValue(), 0);
  // System.Object can itself be created, and the box then reports that type and not something more
  // specific.
  EXPECT_EQ(T("System.Object").CreateInstance().GetType(), reg().Core().Object);

  EXPECT_FALSE(T("Fixtures.NoDefault").HasDefaultConstructor());
  // In turn a class without a default constructor, an interface, the base type of enumerations,
  // the string type, and an array type, which would need a length.
  for (const char* name : {"Fixtures.NoDefault", "Fixtures.IShape", "System.Enum", "System.String", "System.Int32[]"})
    EXPECT_THROW(T(name).CreateInstance(), rt::MissingMethodException) << name;

  // The default of a class type is an empty box, not a new instance, unlike CreateInstance above.
  EXPECT_TRUE(T("Fixtures.Leaf").DefaultValue().IsNone());
  EXPECT_EQ(T("System.Double").DefaultValue().AsDouble(), 0.0);
}

// Arrays convert on writing as fields do, but report a misfit with InvalidCastException where
// fields use ArgumentException. An index outside the array gives IndexOutOfRangeException.
TEST_F(TypeMembersTest, ArraysOfARunTimeElementType) {
  const rt::Type& inner = T("Fixtures.Inner");
  auto structs = rt::Array::CreateInstance(inner, 2);
  EXPECT_EQ(structs->Length(), 2);
  EXPECT_EQ(structs->GetValue(1).Get<Inner>().i, 0) << "value-type slots start at zero";
  auto objects = rt::Array::CreateInstance(T("Fixtures.Base"), 1);
  EXPECT_TRUE(objects->GetValue(0).IsNone());
  EXPECT_THROW(rt::Array::CreateInstance(inner, -1), rt::ArgumentOutOfRangeException);

  auto singles = rt::Array::CreateInstance(*reg().Core().Single, 3);
  singles->SetValue(Box(2), 0);  // widens to Single
  EXPECT_EQ(singles->GetValue(0).Kind(), rt::BoxKind::Single);
  // An empty box stored in an array of a value type writes zero, so the slot never becomes empty.
  singles->SetValue(Box(), 1);
  EXPECT_EQ(singles->GetValue(1).AsSingle(), 0.0f);
  EXPECT_THROW(singles->SetValue(Box("x"), 2), rt::InvalidCastException);
  // 1.0 is a double and would have to narrow to Single, which is refused even though the value
  // itself would fit.
  EXPECT_THROW(singles->SetValue(Box(1.0), 2), rt::InvalidCastException);
  EXPECT_THROW(singles->SetValue(Box(1.0f), 3), rt::IndexOutOfRangeException);
  EXPECT_THROW(singles->GetValue(-1), rt::IndexOutOfRangeException);
  // The Try form returns false for a bad index as well, not only for a value that does not fit.
  EXPECT_FALSE(singles->TrySetValue(Box(1.0f), 3));

  objects->SetValue(Box(std::make_shared<Leaf>()), 0);
  EXPECT_THROW(objects->SetValue(Box(std::make_shared<Holder>()), 0), rt::InvalidCastException);
  auto enums = rt::Array::CreateInstance(T("Fixtures.Mode"), 1);
  // The Int32 is turned into the enumeration on storing, which is why the element prints as a name
  // below.
  enums->SetValue(Box(2), 0);
  EXPECT_EQ(enums->GetValue(0).ToString(), "Fast");
}

// Names are matched with their case after outer spaces are trimmed, and a signed number is
// accepted even when no member has that value. Text and value therefore do not have to belong to a
// declared member.
TEST_F(TypeMembersTest, EnumerationMembersValuesAndParsing) {
  const rt::Type& mode = T("Fixtures.Mode");
  ASSERT_EQ(mode.GetEnumMembers().size(), 3u);
  EXPECT_EQ(mode.GetEnumMembers()[2].name, "Fast");
  EXPECT_EQ(mode.ToEnumValue(1).ToString(), "Slow");
  EXPECT_EQ(mode.ToEnumValue(7).ToString(), "7") << "a number that names no member";
  EXPECT_EQ(mode.ToEnumValue(7).EnumValue(), 7);
  EXPECT_THROW(T("Fixtures.Inner").ToEnumValue(1), rt::ArgumentException);

  struct Parse {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  const Parse cases[] = {
      {"Fast", true, 2}, {" Slow ", true, 1}, {"2", true, 2}, {"-5", true, -5}, {"+7", true, 7},
      {"fast", false, 0}, {"", false, 0}, {"Fastest", false, 0}, {"1x", false, 0},
  };
  for (const Parse& c : cases) {
    // No row expects -100, so a successful parse that leaves the output unwritten is caught.
    std::int32_t value = -100;
    EXPECT_EQ(mode.TryParseEnum(c.text, value), c.ok) << c.text;
    // After a failure only the return value is checked, and the throwing form must reject the same
    // text.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(mode.ParseEnum(c.text).EnumValue(), c.value) << c.text;
    } else {
      EXPECT_THROW(mode.ParseEnum(c.text), rt::ArgumentException) << c.text;
    }
  }

  const rt::Type& mask = T("Fixtures.Mask");
  EXPECT_EQ(mask.EnumToString(0), "None");
  EXPECT_EQ(mask.EnumToString(3), "AB") << "a member that covers all bits";
  // 5 is A (1) plus C (4), and no single member covers both bits.
  EXPECT_EQ(mask.EnumToString(5), "A, C");
  // C (4) is taken from 7 first, which leaves 3, and AB covers that whole. B and A are then not
  // listed separately.
  EXPECT_EQ(mask.EnumToString(7), "AB, C") << "largest members first, printed in ascending order";
  // No member has this bit, so the whole value is printed as a number.
  EXPECT_EQ(mask.EnumToString(8), "8");
  EXPECT_EQ(mask.ParseEnum("A, C").EnumValue(), 5);
  EXPECT_EQ(Box::From(Mask::B).ToString("D"), "2");
  // The hexadecimal form is padded to eight digits, the full width of the 32-bit value.
  EXPECT_EQ(Box::From(Mask::C).ToString("X"), "00000004");
}

}  // namespace
}  // namespace fixtures
