/*
 * Fills the type registry with a small test module and gives the tests a fixture around it. Before
 * each test SetUp resets the registry and then calls Register(), which opens the module and
 * describes each fixture type through a chain of builder calls. Tests reach the records through
 * T(), which tries several modules and throws when none has the name. The registry is one shared
 * instance, so TearDown resets it again.
 */
#include "tests/engine/runtime/TypeTestFixtures.h"

#include "engine/runtime/TypeBuilder.h"

namespace fixtures {

namespace rt = engine::rt;

// Shared by all tests in the process. Neither SetUp nor TearDown restores it, so a test that
// writes it must not rely on a starting value of 0.
std::int32_t Holder::counter = 0;

void Register(rt::TypeRegistry& reg) {
  reg.BeginModule("Fixtures", "Fixtures, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  reg.type<Note>("Fixtures", "Note").base<rt::Attribute>().field("text", &Note::text);
  reg.type<Mode>("Fixtures", "Mode").value("Off", Mode::Off).value("Slow", Mode::Slow).value("Fast", Mode::Fast);
  // AB has a name of its own although it is just A | B (1 | 2 = 3).
  reg.type<Mask>("Fixtures", "Mask")
      .flags()
      .value("None", Mask::None)
      .value("A", Mask::A)
      .value("B", Mask::B)
      .value("C", Mask::C)
      .value("AB", Mask::AB);
  reg.type<Inner>("Fixtures", "Inner").field("f", &Inner::f).field("i", &Inner::i);
  reg.type<Outer>("Fixtures", "Outer").field("inner", &Outer::inner).field("v", &Outer::v);
  reg.interfaceType<IShape>("Fixtures", "IShape");
  reg.type<Base>("Fixtures", "Base")
      .attributes(Note("base class"))
      .field("a", &Base::a, Note("first"), Note("second"))
      .field("b", &Base::b);
  reg.type<Middle>("Fixtures", "Middle").base<Base>().field("c", &Middle::c);
  // Only the direct base is named; Base and its fields a and b are reached through Middle.
  reg.type<Leaf>("Fixtures", "Leaf")
      .base<Middle>()
      .implements<IShape>()
      .field("d", &Leaf::d)
      .field("next", &Leaf::next)
      .method("Area", &Leaf::Area);
  // nonPublic() applies to the field just before it, and &Holder::hidden_ compiles only because
  // Holder makes Register() a friend. "twice" has no setter and is read-only. The indexer is
  // consistent: setItem(3, 10) stores number = 7, and item(3) gives 10 again.
  reg.type<Holder>("Fixtures", "Holder")
      .field("number", &Holder::number)
      .field("wide", &Holder::wide)
      .field("single", &Holder::single)
      .field("dbl", &Holder::dbl)
      .field("flag", &Holder::flag)
      .field("text", &Holder::text)
      .field("mode", &Holder::mode)
      .field("inner", &Holder::inner)
      .field("outer", &Holder::outer)
      .field("object", &Holder::object)
      .field("floats", &Holder::floats)
      .field("objects", &Holder::objects)
      .field("anything", &Holder::anything)
      .field("hidden", &Holder::hidden_)
      .nonPublic()
      .staticField("counter", &Holder::counter)
      .property("innerProp", &Holder::innerProp, &Holder::setInnerProp)
      .property("twice", &Holder::twice)
      .indexer("Item", &Holder::item, &Holder::setItem)
      .staticProperty("staticValue", &Holder::staticValue, &Holder::setStaticValue)
      .method("Add", &Holder::Add)
      .method("Bump", &Holder::Bump)
      .method("Greet", &Holder::Greet)
      .event<Holder>("changed");
  reg.type<NoDefault>("Fixtures", "NoDefault").field("value", &NoDefault::value);
  reg.type<Incomplete>("Fixtures", "Incomplete").field("first", &Incomplete::first).field("last", &Incomplete::last);
  reg.type<Misordered>("Fixtures", "Misordered")
      .field("second", &Misordered::second)
      .field("first", &Misordered::first);
}

void TypeTest::SetUp() {
  // Resetting first matters: a second Register() on the same registry would report every name as
  // registered twice.
  rt::TypeRegistry::Reset();
  Register(reg());
}

void TypeTest::TearDown() { rt::TypeRegistry::Reset(); }

const rt::Type& TypeTest::T(std::string_view name) {
  // Each attempt is a counted GetType call, so T("System.Int32") raises ResolveCallCount by three.
  const rt::Type* t = reg().GetType(std::string(name) + ", Fixtures");
  if (t == nullptr) t = reg().GetType(std::string(name) + ", UnityEngine");
  // The name as given, for core types and for names with a module part of their own, such as
  // "Broken.UsesUnknown, Broken".
  if (t == nullptr) t = reg().GetType(name);
  if (t == nullptr) throw std::runtime_error("no type " + std::string(name));
  return *t;
}

}  // namespace fixtures
