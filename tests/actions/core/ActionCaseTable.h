#pragma once
// Tables of action cases for the computing families: each case is a machine's variables
// and the actions of its one state (after a RecordEvents action, so the state never
// finishes on its own), run for some frames; then variables are read by name (numbers,
// components such as "v.x" or "q.w", texts), and the events the actions sent and whether
// the last action finished are compared.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FsmStateAction.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {

struct ActionCase {
  const char* name;
  // The machine's "Variables" object.
  std::string variables;
  // The actions of the state, as comma-separated JSON objects.
  std::string actions;
  int frames = 1;
  // Numbers read after the frames: a float, int or bool variable by name, or a component
  // of a vector, quaternion, rectangle or colour ("v.x", "q.w", "r.width", "c.a").
  std::vector<std::pair<std::string, double>> numbers = {};
  // Texts read after the frames, by variable name; an array variable reads as its items'
  // texts, "[1,2,3]".
  std::vector<std::pair<std::string, std::string>> texts = {};
  std::vector<std::string> events = {};
  // Whether the last action has finished afterwards; none: not checked.
  std::optional<bool> finishes = std::nullopt;
  // A text that one of the machine's log entries contains; empty: not checked.
  std::string logged = {};
};

class ActionCaseTest : public ActionTest {
 protected:
  void SetUp() override;
  // Runs every case from a clean engine.
  void RunCases(const std::vector<ActionCase>& cases);
  // Loads the case's machine (object "Object", machine "Test", state "Test").
  void LoadCase(const ActionCase& c);
  double Number(const std::string& key);
  std::string Text(const std::string& name);
  FsmStateAction& LastAction();
};

}  // namespace ludomat::testing
