#pragma once
// The fixture of the XML add-on tests: the action library and the data add-on installed,
// text assets registered by name, and a scene of one machine whose start state runs the
// given actions and moves to a state named after each outcome event.

#include <string>
#include <string_view>

#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {

class XmlActionTest : public ActionTest {
 protected:
  void InstallModules() override;

  // A text asset of that name under the resources.
  static void AddText(const std::string& name, const std::string& text);

  // Object "Box" with machine "M": variables as given (the "Variables" object), state
  // "Run" with the actions, and states FOUND, NOT_FOUND, ERROR, LOOP, DONE reached by the
  // events of those names (each of them leads back to "Run" on AGAIN).
  void RunMachine(std::string_view actions, std::string_view variables = "{}");
};

}  // namespace ludomat::testing
