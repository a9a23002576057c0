#pragma once
// Test actions of the contract suite, registered in the kit module so that scene files
// and template assets can name them (Ludomat.Tests.ContractProbe, Ludomat.Tests.RunProbe):
//
// - ContractProbe asks for engine messages in its preprocess hook, as the library's
//   contact, animator, fixed-update and GUI actions do, never finishes, and notes every
//   message hook that reaches it with what it saw at that moment.
// - RunProbe runs a template's machine as its sub-machine the way the run-machine actions
//   do: made in the awake pass, given the current override values, enabled and started
//   on entry, updated with its state, handed trigger-enter messages it asked for, stopped
//   on exit.
//
// The probes' behaviour is set per test through statics; ContractTest clears them. Its
// kit module also has the test kit's event recorder (Ludomat.Tests.RecordEvents).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FsmStateAction.h"
#include "hosting/TemplateControl.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/support/MessageHookNotes.h"

namespace ludomat::testing {

class ContractProbe final : public MessageHookNotes {
 public:
  // The preprocess hook's work (handler-flag setters, called with the probe's machine).
  static inline std::function<void(ludomat::Fsm&)> preprocess;
  // What a hook notes of its machine, after the hook's name (e.g. the stored data).
  static inline std::function<std::string(const ludomat::Fsm&)> seen;
  // Extra work of every noted hook (switch state, finish).
  static inline std::function<void(ContractProbe&)> onHook;
  // "<machine>:<hook>[ <seen>]", then " off stack" when the probe's machine was not the
  // executing one and " stale links" when its state, machine or owner were not those of
  // the pass (the init hook sets them whenever they change).
  static std::vector<std::string>& Journal();
  // The journal's lines so far; the journal is emptied.
  static std::vector<std::string> Take();
  static void ResetAll();

  void OnPreprocess() override;
  void OnFixedUpdate() override { Note("FixedUpdate"); }
  void OnGUI() override { Note("GUI"); }

 private:
  void Note(const std::string& hook) override;
};

class RunProbe final : public FsmStateAction {
 public:
  std::shared_ptr<TemplateControl> control;
  std::shared_ptr<ludomat::Fsm> runMachine;

  void Awake() override;
  void OnEnter() override;
  void OnUpdate() override;
  void OnExit() override;
  void DoTriggerEnter(const engine::Ref<engine::Collider>& other) override;
};

// The action-test fixture with the contract probes registered and cleared around each test.
class ContractTest : public ActionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace ludomat::testing
