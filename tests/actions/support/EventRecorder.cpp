/*
 * Adds the test actions to the kit module and gathers the events that recorders see into one list
 * shared by all machines. Installing the modules empties that list; tests then run frames and read
 * the names back per machine.
 */
#include "tests/actions/support/EventRecorder.h"

#include "actions/ActionLibrary.h"
#include "core/Fsm.h"
#include "core/FsmEvent.h"
#include "engine/player/Time.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tests/actions/support/GuiPassProbe.h"
#include "tests/actions/support/SwitchProbe.h"

namespace ludomat::testing {

namespace {

void RegisterKitModuleWithTestActions(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<RecordEvents>("Ludomat.Tests", "RecordEvents").base<FsmStateAction>();
  SwitchProbe::Register(reg);
  GuiPassProbe::Register(reg);
}

}  // namespace

bool RecordEvents::Event(const std::shared_ptr<FsmEvent>& fsmEvent) {
  Recorded().push_back(
      RecordedEvent{Fsm != nullptr ? Fsm->Name : std::string(), fsmEvent ? fsmEvent->Name() : std::string(),
                    engine::Time::frameCount()});
  return false;
}

std::vector<RecordedEvent>& RecordEvents::Recorded() {
  static std::vector<RecordedEvent> recorded;
  return recorded;
}

// Matching is by machine name alone, so two machines with the same name on different objects have
// their events merged in arrival order.
std::vector<std::string> RecordEvents::NamesFor(const std::string& fsmName) {
  std::vector<std::string> names;
  for (const auto& e : Recorded())
    if (e.fsm == fsmName) names.push_back(e.event);
  return names;
}

void InstallKitModulesWithTestActions() {
  actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterKitModuleWithTestActions});
  // The list outlives an engine restart, so events from an earlier case would otherwise leak into
  // the next.
  RecordEvents::Recorded().clear();
}

}  // namespace ludomat::testing
