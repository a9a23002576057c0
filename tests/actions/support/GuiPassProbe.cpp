/*
 * Notes the raw type of the current GUI event on each OnGUI call, in a list that lives as long as
 * the process.
 */
#include "tests/actions/support/GuiPassProbe.h"

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"

namespace ludomat::testing {

void GuiPassProbe::OnGUI() {
  const engine::Event* e = engine::Event::current();
  // A call without a current event still adds an entry, Ignore.
  Seen().push_back(e != nullptr ? e->rawType() : engine::EventType::Ignore);
}

std::vector<engine::EventType>& GuiPassProbe::Seen() {
  static std::vector<engine::EventType> seen;
  return seen;
}

void GuiPassProbe::Register(engine::rt::TypeRegistry& reg) {
  reg.type<GuiPassProbe>("Ludomat.Tests", "GuiPassProbe").base<FsmStateAction>();
}

}  // namespace ludomat::testing
