#pragma once
// The fixture of the presentation action tests: one object "Object" with the given
// components (before its machine) and machine "Test" whose state Test holds the actions;
// FINISHED goes to Done, and so does LEAVE (Leave()), so that exit hooks can be seen.
// Variables: colour c, floats f r g b a, int i, text s, bool b, material m, texture t,
// object o. The clock runs at 32 frames per second, so frame times add up exactly.

#include <string>

#include "core/Fsm.h"
#include "core/FsmObject.h"
#include "core/SimpleVariables.h"
#include "engine/player/Application.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {

class PresentationTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
    engine::Application::setTargetFrameRate(32);
  }

  void Load(const std::string& actions, const std::string& components = "", const std::string& more = "") {
    LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Object", "components": [)" + components +
              R"({"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test", "Events": ["LEAVE"],
         "Variables": {"ColorVariables": [{"Name": "c"}],
                       "FloatVariables": [{"Name": "f"}, {"Name": "r"}, {"Name": "g"}, {"Name": "b"}, {"Name": "a"}],
                       "IntVariables": [{"Name": "i"}], "StringVariables": [{"Name": "s"}],
                       "BoolVariables": [{"Name": "b"}], "MaterialVariables": [{"Name": "m"}],
                       "TextureVariables": [{"Name": "t"}], "ObjectVariables": [{"Name": "o"}]},
         "States": [{"Name": "Test", "Transitions": [{"FsmEvent": "FINISHED", "ToState": "Done"},
                                                     {"FsmEvent": "LEAVE", "ToState": "Done"}],
                     "Actions": [)" + actions + R"(]}, {"Name": "Done"}]}}]})" + more + R"(]})");
  }
  Fsm& Machine() { return MachineOf("Object"); }
  engine::Color ColorOf(const char* name) { return Machine().GetFsmColor(name)->Value; }
  void Leave() {
    Machine().Event("LEAVE");
    Frames(1);
  }
};

}  // namespace ludomat::testing
