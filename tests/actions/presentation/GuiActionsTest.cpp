/*
 * Runs one state machine in a scene put together from JSON text and lets tests drive and inspect
 * it. SetUp prepares the engine and empties the event record, Load puts the caller's fragments
 * into a fixed scene, and the mouse helpers queue input that shows its effect once frames run. The
 * readers look the machine up through its object "Panel", so Load has to come first.
 */
#include "tests/actions/presentation/GuiActionsTest.h"

#include <gtest/gtest.h>

#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/gui/GuiSystem.h"
#include "engine/player/Input.h"
#include "engine/player/Screen.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {

void GuiActionsTest::SetUp() {
  ActionTest::SetUp();
  InstallKitModulesWithTestActions();
  engine::Screen::SetResolution(400, 300);
  engine::GuiSystem::Install();
  // The record is shared by all tests of the process, so events of an earlier one would otherwise
  // turn up in Seen.
  RecordEvents::Recorded().clear();
}

void GuiActionsTest::Load(const std::string& actions, const std::string& variables, const std::string& states,
                          const std::string& transitions, const std::string& objects) {
  // The fragments are pasted in as they are. A fixed comma stands before the actions, so at least
  // one is needed; states and objects get their comma only when given.
  const std::string scene = R"({"$type": "Scene", "name": "Gui", "objects": [
    {"$id": 1, "name": "GUI", "components": [{"$type": "Ludomat.LudomatGUI", "$id": 2}]},
    {"$id": 3, "name": "Panel", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm":
      {"Name": "Test", "StartState": "Test", "Variables": )" + variables + R"(,
       "States": [{"Name": "Test", "Transitions": )" + transitions + R"(,
                   "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + actions + "]}" +
                            (states.empty() ? "" : ", " + states) + "]}}]}" + (objects.empty() ? "" : ", " + objects) + "]}";
  ASSERT_FALSE(LoadScene(scene).empty());
}

void GuiActionsTest::MoveTo(float x, float y) {
  // GUI y counts down, input y counts up: with a height of 300, GUI y 30 is queued as 270.
  engine::Input::QueueMouseMove(x, static_cast<float>(engine::Screen::height()) - y);
}

void GuiActionsTest::ClickAt(float x, float y) {
  MoveTo(x, y);
  engine::Input::QueueMouseDown(0);
  engine::Input::QueueMouseUp(0);
}

std::vector<std::string> GuiActionsTest::Seen() { return RecordEvents::NamesFor("Test"); }

FsmStateAction& GuiActionsTest::ActionOf(std::size_t index) {
  return *MachineOf("Panel").GetActiveState()->GetActions().at(index);
}

float GuiActionsTest::FloatVar(const std::string& name) {
  return MachineOf("Panel").Variables->GetFsmFloat(name)->Value;
}
int GuiActionsTest::IntVar(const std::string& name) { return MachineOf("Panel").Variables->GetFsmInt(name)->Value; }
bool GuiActionsTest::BoolVar(const std::string& name) { return MachineOf("Panel").Variables->GetFsmBool(name)->Value; }
std::string GuiActionsTest::StringVar(const std::string& name) {
  // Keeps a string variable without a value apart from one holding an empty string.
  return MachineOf("Panel").Variables->GetFsmString(name)->Value.value_or("<none>");
}

}  // namespace ludomat::testing
