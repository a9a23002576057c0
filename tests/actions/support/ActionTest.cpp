/*
 * Gives each test a fresh engine, turns JSON text into running state machines, steps the player
 * and reads the outcome back. A test loads a scene or a single machine, runs frames, then asks for
 * a machine by object name and optional machine name. Those lookups pass through HostOf, which
 * throws when nothing matches. The event and message readers copy what they need out of the
 * machine's own log, while EngineLog() reads the separate sink that SetUp starts.
 */
#include "tests/actions/support/ActionTest.h"

#include <ostream>

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "core/FsmEvent.h"
#include "core/FsmLog.h"
#include "core/FsmLogEntry.h"
#include "core/FsmState.h"
#include "engine/player/Player.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "hosting/SceneFile.h"
#include "hosting/SceneJson.h"

namespace ludomat::testing {

// Prints for example {frame 3, TIME in Test}; an empty state name shows as (none).
std::ostream& operator<<(std::ostream& os, const ReceivedEvent& e) {
  return os << "{frame " << e.frame << ", " << e.event << " in " << (e.state.empty() ? "(none)" : e.state) << "}";
}

void ActionTest::InstallModules() { actions::InstallKitModulesWithActions(); }

void ActionTest::SetUp() {
  EngineTest::SetUp();
  InstallModules();
  engineLog = engine::Debug::Record();
  FsmLog::SetLoggingEnabled(true);
}

void ActionTest::TearDown() {
  engine::rt::TypeRegistry::Reset();
  EngineTest::TearDown();
}

std::vector<engine::Ref<engine::GameObject>> ActionTest::LoadScene(std::string_view json) {
  std::vector<engine::Ref<engine::GameObject>> objects;
  try {
    objects = SceneFile::LoadText(json, "test.scene.json", engine::SceneManager::GetActiveScene());
  } catch (const SceneJsonError& error) {
    // This failure is non-fatal, so execution goes on with an empty list and callers must check it
    // before using an object.
    ADD_FAILURE() << "scene failed to load: " << error.what();
  }
  FsmLog::SetLoggingEnabled(true);
  return objects;
}

// Both arguments are spliced into the scene text unescaped: the name must hold no quote or
// backslash, and fsmJson must be one complete JSON object. The ids 1 and 2 are taken by the object
// and its host.
engine::Ref<LudomatFSM> ActionTest::LoadMachine(std::string_view fsmJson, std::string objectName) {
  std::string scene = R"({"$type": "Scene", "name": "Test", "objects": [{"$id": 1, "name": )";
  scene += "\"" + objectName + "\"";
  scene += R"(, "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": )";
  scene += fsmJson;
  scene += "}]}]}";
  const auto objects = LoadScene(scene);
  if (objects.empty()) return {};
  return objects.front()->GetComponent<LudomatFSM>();
}

// The calls are qualified, so overrides of SetUp and TearDown in a derived fixture do not run.
// Whatever such a fixture adds, like extra modules or a frame rate, the test must set again;
// InstallModules is still dispatched virtually.
void ActionTest::Restart() {
  ActionTest::TearDown();
  ActionTest::SetUp();
}

void ActionTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    FsmLog::SetLoggingEnabled(true);
    engine::Player::Step();
  }
}

LudomatFSM& ActionTest::HostOf(std::string_view objectName, std::string_view fsmName) {
  const engine::Ref<engine::GameObject> gameObject = engine::GameObject::Find(objectName);
  if (!gameObject) throw std::runtime_error("no object named " + std::string(objectName));
  // The first match wins, both for an empty fsmName and for hosts that share a name.
  for (const auto& host : gameObject->GetComponents<LudomatFSM>())
    if (fsmName.empty() || host->FsmName() == fsmName) return *host;
  throw std::runtime_error("no machine named " + std::string(fsmName) + " on " + std::string(objectName));
}

Fsm& ActionTest::MachineOf(std::string_view objectName, std::string_view fsmName) {
  return *HostOf(objectName, fsmName).FsmPtr();
}

std::string ActionTest::ActiveState(std::string_view objectName, std::string_view fsmName) {
  return HostOf(objectName, fsmName).ActiveStateName();
}

std::vector<ReceivedEvent> ActionTest::EventsOf(std::string_view objectName, std::string_view fsmName) {
  std::vector<ReceivedEvent> events;
  FsmLog* log = MachineOf(objectName, fsmName).GetMyLog();
  // A machine without a log gives the same empty result as one that recorded no events.
  if (log == nullptr || log->Entries() == nullptr) return events;
  const FsmLogEntryList& entries = *log->Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FsmLogEntry* entry = entries[i];
    if (entry == nullptr || entry->LogType != FsmLogType::Event || !entry->Event) continue;
    events.push_back(ReceivedEvent{entry->FrameCount, entry->Event->Name(), entry->State ? entry->State->Name : std::string()});
  }
  return events;
}

std::vector<std::string> ActionTest::EventNamesOf(std::string_view objectName, std::string_view fsmName) {
  std::vector<std::string> names;
  for (const auto& e : EventsOf(objectName, fsmName)) names.push_back(e.event);
  return names;
}

std::vector<std::string> ActionTest::MachineMessagesOf(std::string_view objectName, std::string_view fsmName) {
  std::vector<std::string> texts;
  FsmLog* log = MachineOf(objectName, fsmName).GetMyLog();
  if (log == nullptr || log->Entries() == nullptr) return texts;
  const FsmLogEntryList& entries = *log->Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    FsmLogEntry* entry = entries[i];
    if (entry == nullptr) continue;
    const FsmLogType type = entry->LogType;
    if (type == FsmLogType::Info || type == FsmLogType::Warning || type == FsmLogType::Error)
      texts.push_back(entry->Text());
  }
  return texts;
}

}  // namespace ludomat::testing
