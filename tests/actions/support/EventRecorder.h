#pragma once
// A test action that sees every event its machine processes while its state is active,
// whether or not a transition takes it: RecordEvents never finishes, claims nothing and
// appends each event (machine name, event name, frame) to one process-wide list. Put it
// first in a state, so that it is active when the actions after it send on entry.
// The state then never finishes on its own (no FINISHED).
//
// InstallKitModulesWithTestActions installs the program's modules as
// InstallKitModulesWithActions does, with Ludomat.Tests.RecordEvents and
// Ludomat.Tests.SwitchProbe (SwitchProbe.h) in the kit module.

#include <memory>
#include <string>
#include <vector>

#include "core/FsmStateAction.h"

namespace ludomat::testing {

struct RecordedEvent {
  std::string fsm;
  std::string event;
  int frame = 0;
};

class RecordEvents final : public FsmStateAction {
 public:
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override;

  static std::vector<RecordedEvent>& Recorded();
  // The names of the events the machine of that name saw, oldest first.
  static std::vector<std::string> NamesFor(const std::string& fsmName);
};

void InstallKitModulesWithTestActions();

}  // namespace ludomat::testing
