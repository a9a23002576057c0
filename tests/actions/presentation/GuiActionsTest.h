#pragma once
// The GUI action tests' fixture: a 400 x 300 screen with the GUI event loop installed, a
// scene with the on-screen GUI component and one machine "Test" whose first state "Test"
// records every event it sees (RecordEvents) before the actions under test. Mouse and
// text input go through the engine's input queue, as a player's would.

#include <string>
#include <vector>

#include "core/FsmStateAction.h"
#include "engine/gui/GUIDrawList.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {

class GuiActionsTest : public ActionTest {
 protected:
  void SetUp() override;

  // Loads the machine; `actions` are the readable actions of state "Test", `variables` the
  // machine's "Variables" object, `states` further states (each a JSON object, comma
  // separated), `transitions` those of state "Test".
  // `objects`: further scene objects (JSON objects, comma separated; ids from 10).
  void Load(const std::string& actions, const std::string& variables = "{}", const std::string& states = "",
            const std::string& transitions = "[]", const std::string& objects = "");

  // A click at a point in GUI pixels (origin top-left), pressed and released in one frame.
  void ClickAt(float x, float y);
  // Moves the mouse to a GUI point (origin top-left).
  void MoveTo(float x, float y);

  // The items of the last repaint.
  static const std::vector<engine::GUIDrawItem>& Drawn() { return engine::GUIDrawList::LastFrame(); }
  // The events machine "Test" saw, oldest first.
  static std::vector<std::string> Seen();

  // The action at that place in the active state of machine "Test" (0 is the recorder).
  FsmStateAction& ActionOf(std::size_t index);

  float FloatVar(const std::string& name);
  int IntVar(const std::string& name);
  bool BoolVar(const std::string& name);
  std::string StringVar(const std::string& name);
};

}  // namespace ludomat::testing
