#pragma once
// The fixture of the collection add-on's tests: the action test kit with the add-on's
// types and the RecordEvents test action installed, and small builders for scenes with
// proxies and machines that run collection actions.

#include <string>
#include <vector>
#include <string_view>

#include "addons/collections/LudomatArrayListProxy.h"
#include "addons/collections/LudomatHashTableProxy.h"
#include "engine/scene/Ref.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {

class CollectionTest : public ActionTest {
 protected:
  void InstallModules() override;

  // The first array-list (hash-table) proxy on the named object; fails the test when none.
  engine::Ref<collections::LudomatArrayListProxy> ListProxy(std::string_view objectName);
  engine::Ref<collections::LudomatHashTableProxy> TableProxy(std::string_view objectName);
  // A scene of one object "Runner" carrying the given proxy components (array-list proxy
  // fields, or whole components when they start with '{') and a host whose machine
  // "Runner" has the variables and runs RecordEvents and then the actions in its start
  // state "Run"; and an object "Other" ($id 5) with an array-list proxy of the given
  // fields (none when empty). Runs one frame.
  void RunActions(const std::string& proxy, const std::string& variables, const std::string& actions,
                  const std::string& other = {});
  // The events the runner's machine saw.
  std::vector<std::string> RunnerEvents() const { return RecordEvents::NamesFor("Runner"); }
  // The runner's variable of that name, as text.
  std::string VariableText(const std::string& name);
  // The list of the first array-list proxy on the runner (on "Other" when asked).
  std::string RunnerItems(const std::string& objectName = "Runner");

  // The list's items as texts, "Int32 3" style (the type's short name and the text), joined by ", ".
  static std::string Items(const engine::rt::ArrayList& list);
};

// An owner reference to the object "Other".
inline constexpr const char* kOther = R"({"OwnerOption": 1, "GameObject": {"$ref": 5}})";

// A readable action: {"$type": "Ludomat.Actions.<type>", <fields>}.
std::string Act(std::string_view type, std::string_view fields = {});
// A holder parameter of the kind holding the JSON value, or naming a machine variable.
std::string Value(std::string_view kind, std::string_view field, std::string_view json);
std::string VarOf(std::string_view kind, std::string_view name);

}  // namespace ludomat::testing
