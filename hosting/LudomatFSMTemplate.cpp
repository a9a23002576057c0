// The host component's template operations: running a private copy of a template's
// machine, switching templates, and the editor's build step.

#include <memory>
#include <string>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/player/Debug.h"
#include "hosting/FsmTemplate.h"
#include "hosting/HostingTexts.h"
#include "hosting/LudomatFSM.h"

namespace ludomat {
void LudomatFSM::NewMachineKeepingTemplate() {
  if (fsm) return;
  fsm = std::make_shared<ludomat::Fsm>();
  fsm->Reset(engine::RefTo<FsmHost>(this));
}

void LudomatFSM::InitTemplate() {
  const ludomat::FsmTemplate* asset = fsmTemplate.exists() ? fsmTemplate.ptr() : nullptr;
  if (asset == nullptr || !asset->fsm) {
    // Nothing to copy: the component goes on with its own machine.
    if (asset != nullptr)
      engine::Debug::LogError(std::string(texts::kHostTemplateWithoutMachine) + asset->name(), RefTo(this));
    NewMachineKeepingTemplate();
    return;
  }
  // A component added at run time has no machine yet: its settings are a new machine's.
  NewMachineKeepingTemplate();
  const std::string name = fsm->Name;
  const bool enableDebugFlow = fsm->EnableDebugFlow;
  const bool enableBreakpoints = fsm->EnableBreakpoints;
  const bool showStateLabel = fsm->ShowStateLabel;

  // The designer's values on this component win over the template's.
  auto copy = std::make_shared<ludomat::Fsm>(*asset->fsm, fsm->Variables.get());
  copy->Name = name;
  copy->UsedInTemplate.reset();
  copy->EnableBreakpoints = enableBreakpoints;
  copy->EnableDebugFlow = enableDebugFlow;
  copy->ShowStateLabel = showStateLabel;
  fsm = std::move(copy);
}

void LudomatFSM::SetFsmTemplate(const engine::Ref<ludomat::FsmTemplate>& newTemplate) {
  fsmTemplate = newTemplate;
  if (!fsm) fsm = std::make_shared<ludomat::Fsm>();
  fsm->ResetKeepName(engine::RefTo<FsmHost>(this));
  if (newTemplate.exists() && newTemplate.ptr()->fsm)
    fsm->Variables = std::make_shared<FsmVariableSet>(newTemplate.ptr()->fsm->Variables.get());
  Init();
}

void LudomatFSM::Preprocess() {
  if (UsesTemplate()) InitTemplate();
  else InitFsm();
  fsm->Reinitialize(engine::RefTo<FsmHost>(this));
  AddEventHandlerComponents();
}

LudomatFSM::LudomatFSM(const LudomatFSM& other)
    : FsmHost(other), fsmTemplate(other.fsmTemplate), eventHandlerComponentsAdded(other.eventHandlerComponentsAdded) {
  if (!other.fsm) return;
  fsm = std::make_shared<ludomat::Fsm>(*other.fsm);
  fsm->ManualUpdate = other.fsm->ManualUpdate;
  fsm->KeepDelayedEventsOnStateExit = other.fsm->KeepDelayedEventsOnStateExit;
}

std::shared_ptr<engine::Object> LudomatFSM::CloneInstance() const { return std::make_shared<LudomatFSM>(*this); }

}  // namespace ludomat
