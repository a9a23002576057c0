#pragma once
// The fixture of the save-data action tests: a scene of one object "Hero" whose machine
// runs the given actions in its state Work (FINISHED goes to Done, BROKEN to Failed),
// with readers for its variables, its state and its machine log.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "tests/savekit/SaveKitTest.h"

namespace ludomat::savekit::testing {

// A record action of that type with its tag, path and further fields.
inline std::string RecordAction(const std::string& type, const std::string& tag, const std::string& fields,
                                const std::string& path = "savegame.sk7") {
  return R"({"$type": "Ludomat.Actions.)" + type + R"(", "tag": ")" + tag + R"(", "path": ")" + path + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}";
}

class SaveActionTest : public SaveKitTest {
 protected:
  // `variables` is the body of the machine's Variables object; `objects` more scene
  // objects (each a JSON object, comma-separated, ids from 20 on).
  // `prepare` runs after the load, before the first frame.
  void Run(const std::string& variables, const std::string& actions, const std::string& objects = "",
           const std::function<void()>& prepare = {}) {
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [)" + objects + (objects.empty() ? "" : ",") +
              R"({"$id": 1, "name": "Hero", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {
          "Name": "Saver", "StartState": "Work", "Events": ["BROKEN", "THERE", "ABSENT"],
          "Variables": {)" + variables + R"(},
          "States": [
            {"Name": "Work", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                              {"FsmEvent": "BROKEN", "ToState": "Failed"},
                                              {"FsmEvent": "THERE", "ToState": "There"},
                                              {"FsmEvent": "ABSENT", "ToState": "Absent"}],
             "Actions": [)" + actions + R"(]},
            {"Name": "Done"}, {"Name": "Failed"}, {"Name": "There"}, {"Name": "Absent"}]}}]}]})");
    if (prepare) prepare();
    Frames(2);
  }
  // A clean engine again, with the save folder in place.
  void Restart() {
    SaveKitTest::Restart();
    std::filesystem::create_directories(Folder());
  }
  Fsm& Saver() { return MachineOf("Hero"); }
  FsmVariableSet& Vars() { return *Saver().Variables; }
  std::string State() { return ActiveState("Hero"); }
  std::vector<std::string> Log() { return MachineMessagesOf("Hero"); }
  // The state's first action.
  FsmStateAction& FirstAction() { return *Saver().GetActiveState()->Actions[0]; }
};

}  // namespace ludomat::savekit::testing
