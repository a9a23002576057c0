/*
 * Registers the test actions beside the library's own and implements the two probes and their
 * fixture. SetUp installs the modules and clears the static callables, the journal and the
 * recorded events; a test then sets the callables, runs a machine and reads what Note wrote.
 * RunProbe makes its sub-machine in Awake, and its later hooks test for one before they drive it.
 */
#include "tests/actions/contract/ContractProbes.h"

#include "actions/ActionLibrary.h"
#include "core/Fsm.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmState.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {

namespace {

void RegisterKitModuleWithContractProbes(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<RecordEvents>("Ludomat.Tests", "RecordEvents").base<FsmStateAction>();
  reg.type<ContractProbe>("Ludomat.Tests", "ContractProbe").base<FsmStateAction>();
  reg.type<RunProbe>("Ludomat.Tests", "RunProbe").base<FsmStateAction>().field("control", &RunProbe::control);
}

}  // namespace

// ---- ContractProbe ----------------------------------------------------------------------

std::vector<std::string>& ContractProbe::Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::vector<std::string> ContractProbe::Take() {
  std::vector<std::string> lines;
  lines.swap(Journal());
  return lines;
}

void ContractProbe::ResetAll() {
  preprocess = nullptr;
  seen = nullptr;
  onHook = nullptr;
  Journal().clear();
}

void ContractProbe::OnPreprocess() {
  if (preprocess && Fsm != nullptr) preprocess(*Fsm);
}

void ContractProbe::Note(const std::string& hook) {
  std::string line = (Fsm != nullptr ? Fsm->Name : std::string("?")) + ":" + hook;
  if (seen && Fsm != nullptr) line += " " + seen(*Fsm);
  if (FsmCallStack::GetExecutingFsm() != Fsm) line += " off stack";
  const bool linked = State != nullptr && Fsm != nullptr && State->Fsm == Fsm && Fsm->GetActiveState() == State &&
                      Owner.ptr() == Fsm->GetGameObject().ptr();
  if (!linked) line += " stale links";
  Journal().push_back(line);
  // The line is stored before the extra work runs, so when that work switches the state, the hooks
  // it triggers are noted after the one that caused them.
  if (onHook) onHook(*this);
}

// ---- RunProbe ---------------------------------------------------------------------------

void RunProbe::Awake() {
  if (control && control->Template.exists()) runMachine = Fsm->CreateSubFsm(*control);
}

void RunProbe::OnEnter() {
  if (!runMachine) {
    Finish();
    return;
  }
  // The values are refreshed first and then copied into the sub-machine, both before it is
  // enabled, so they are in place when it starts. Start is skipped if the machine is already
  // marked started after enabling.
  control->UpdateValues();
  control->ApplyOverrides(*runMachine);
  runMachine->OnEnable();
  if (!runMachine->Started) runMachine->Start();
}

void RunProbe::OnUpdate() {
  if (runMachine) runMachine->Update();
}

void RunProbe::OnExit() {
  if (runMachine) runMachine->Stop();
}

void RunProbe::DoTriggerEnter(const engine::Ref<engine::Collider>& other) {
  if (runMachine && runMachine->HandleTriggerEnter) runMachine->OnTriggerEnter(other);
}

// ---- fixture ----------------------------------------------------------------------------

void ContractTest::SetUp() {
  ActionTest::SetUp();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterKitModuleWithContractProbes});
  ContractProbe::ResetAll();
  RecordEvents::Recorded().clear();
}

void ContractTest::TearDown() {
  // Cleared here as well as in SetUp, because the static callables would otherwise outlive the
  // test whose locals they may capture.
  ContractProbe::ResetAll();
  ActionTest::TearDown();
}

}  // namespace ludomat::testing
