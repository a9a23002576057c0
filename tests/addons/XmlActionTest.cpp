/*
 * Implements the shared setup for the XML add-on tests. It registers the kit, action and data
 * types, provides text assets, and builds a machine as JSON text around the actions a test passes
 * in. Loading that machine and running one frame lets a test see which outcome state it reached.
 */
#include "tests/addons/XmlActionTest.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/ActionLibrary.h"
#include "addons/data/DataModule.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"

namespace ludomat::testing {

namespace {
void RegisterWithData(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  data::RegisterDataTypes(reg);
}
}  // namespace

void XmlActionTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithData});
}

void XmlActionTest::AddText(const std::string& name, const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  engine::Resources::Register(name, engine::Ref<engine::Object>(std::make_shared<engine::TextAsset>(name, bytes)));
}

// Both arguments are pasted into the JSON unchecked: `actions` is a comma-separated run of objects
// without the outer brackets, `variables` a complete object with its braces.
void XmlActionTest::RunMachine(std::string_view actions, std::string_view variables) {
  std::string states = R"({"Name": "Run", "Actions": [)" + std::string(actions) + R"(], "Transitions": [
      {"FsmEvent": "FOUND", "ToState": "FOUND"}, {"FsmEvent": "NOT_FOUND", "ToState": "NOT_FOUND"},
      {"FsmEvent": "ERROR", "ToState": "ERROR"}, {"FsmEvent": "LOOP", "ToState": "LOOP"},
      {"FsmEvent": "DONE", "ToState": "DONE"}]})";
  // These names must match the transitions of "Run" above and the "Events" list below; a new
  // outcome has to be added in all three places.
  for (const char* outcome : {"FOUND", "NOT_FOUND", "ERROR", "LOOP", "DONE"})
    states += std::string(R"(, {"Name": ")") + outcome + R"(", "Transitions": [{"FsmEvent": "AGAIN", "ToState": "Run"}]})";
  LoadMachine(R"({"Name": "M", "StartState": "Run", "Events": ["FOUND", "NOT_FOUND", "ERROR", "LOOP", "DONE", "AGAIN"],
      "Variables": )" + std::string(variables) + R"(, "States": [)" + states + "]}",
              "Box");
  Frames(1);
}

}  // namespace ludomat::testing
