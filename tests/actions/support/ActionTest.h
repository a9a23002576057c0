#pragma once
// The action test kit: a clean engine with the whole action library registered, scenes
// built from readable JSON (the scene-file form, so tests exercise the same load and
// rebuild as a game), frames on the deterministic clock, and readers for what a test
// asserts: active states, variables, the events that moved each machine (with the frame),
// machine-log entries and the engine log.
//
// Machine logging is switched on, as the editor does, so that the machines record the
// events they process and actions' warnings reach the log; hosts switch it off when they
// wake outside the editor, so the kit switches it on again after loading and before every
// frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "hosting/LudomatFSM.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {

// One event a machine processed.
struct ReceivedEvent {
  int frame = 0;
  std::string event;
  // The state that was active when it arrived (empty when none).
  std::string state;
  bool operator==(const ReceivedEvent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ReceivedEvent& e);

class ActionTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs the type modules a test runs with: the kit and the action library. The
  // layers above the library (add-ons, tween, save kit) override it to add their own.
  virtual void InstallModules();

  // Loads a scene file's text (see SCENES.md) into the active scene and activates it;
  // a load error fails the test (and returns no objects).
  std::vector<engine::Ref<engine::GameObject>> LoadScene(std::string_view json);
  // Loads a scene of one object `objectName` with one host whose machine is the given
  // JSON ("fsm" object of a host component: Name, StartState, Events, Variables, States,
  // GlobalTransitions ...).
  engine::Ref<LudomatFSM> LoadMachine(std::string_view fsmJson, std::string objectName = "Object");
  // Runs frames (each one Player::Step).
  void Frames(int count = 1);
  // Starts over from a clean engine with the library installed, as a new test would: for
  // tables of cases in one test.
  void Restart();

  // The host of the machine of that name on the named object (first host for an empty
  // name); fails the test when there is none.
  LudomatFSM& HostOf(std::string_view objectName, std::string_view fsmName = {});
  Fsm& MachineOf(std::string_view objectName, std::string_view fsmName = {});
  // The active state's name; empty when there is none.
  std::string ActiveState(std::string_view objectName, std::string_view fsmName = {});
  // The events that fired a transition of the machine, oldest first (its log records an
  // event only then); the RecordEvents test action (EventRecorder.h) sees every event.
  std::vector<ReceivedEvent> EventsOf(std::string_view objectName, std::string_view fsmName = {});
  // Just the event names.
  std::vector<std::string> EventNamesOf(std::string_view objectName, std::string_view fsmName = {});
  // Texts of the machine's info, warning and error entries, oldest first.
  std::vector<std::string> MachineMessagesOf(std::string_view objectName, std::string_view fsmName = {});

  // The engine log so far, each entry as "[Kind] message".
  std::vector<std::string> EngineLog() const { return engineLog->lines(); }

  std::shared_ptr<engine::RecordingLogSink> engineLog;
};

}  // namespace ludomat::testing
