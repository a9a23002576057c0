#pragma once
// The fixture of the collection add-on's tests: the action test kit with the add-on's
// types and the RecordEvents test action installed, and small builders for scenes with
// proxies and machines that run collection actions.

#include <string>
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
  // The list's items as texts, "Int32 3" style (the type's short name and the text), joined by ", ".
  static std::string Items(const engine::rt::ArrayList& list);
};

// A readable action: {"$type": "Ludomat.Actions.<type>", <fields>}.
std::string Act(std::string_view type, std::string_view fields = {});
// A holder parameter of the kind holding the JSON value, or naming a machine variable.
std::string Value(std::string_view kind, std::string_view field, std::string_view json);
std::string VarOf(std::string_view kind, std::string_view name);

}  // namespace ludomat::testing
