/*
 * Describes the fixture classes to the type registry and finds a registered type by its full name
 * for the tests. BeginModule comes before the type calls, which tie each registered name to a
 * member pointer. Mover can list its private members since the registering function is its friend.
 */
#include "tests/hosting/KitTest.h"

#include <stdexcept>

#include "engine/runtime/Module.h"
#include "engine/runtime/TypeBuilder.h"

namespace ludomat::testing {

void RegisterKitFixtures(engine::rt::TypeRegistry& reg) {
  reg.BeginModule("KitFixtures", "KitFixtures, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  reg.type<Pose>("Fixtures", "Pose").field("offset", &Pose::offset).field("weight", &Pose::weight);
  reg.type<Tagged>("Fixtures", "Tagged").field("tag", &Tagged::tag);
  // Each nonPublic marks the member just before it. The property tag repeats the name of the
  // base's field, and their values "property" and "field" tell which one a lookup reached.
  reg.type<Mover>("Fixtures", "Mover")
      .base<Tagged>()
      .field("pose", &Mover::pose)
      .field("area", &Mover::area)
      .field("child", &Mover::child)
      .field("speed", &Mover::speed)
      .field("position_", &Mover::position_)
      .nonPublic()
      .field("secret", &Mover::secret_)
      .nonPublic()
      .property("position", &Mover::position, &Mover::setPosition)
      .property("tag", &Mover::tagProperty)
      .property("read", &Mover::read)
      .property("hiddenRead", &Mover::read)
      .nonPublic()
      .indexer("Item", &Mover::item)
      .event<Pair>("moved");
  reg.type<Pair>("Fixtures", "Pair").field("first", &Pair::first).field("second", &Pair::second).property("sum", &Pair::sum);
  reg.type<TestAction>("Ludomat.Actions", "TestAction");
  reg.type<Elsewhere>("Other.Space", "Elsewhere");
}

// Throws when no lookup succeeds, so callers need no null check.
const engine::rt::Type& KitTest::T(std::string_view fullName) {
  for (const engine::rt::Module* m : reg().Modules())
    if (const engine::rt::Type* t = m->FindType(fullName)) return *t;
  if (const engine::rt::Type* t = reg().GetType(fullName)) return *t;
  throw std::runtime_error("no type " + std::string(fullName));
}

}  // namespace ludomat::testing
