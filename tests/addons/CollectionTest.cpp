/*
 * Builds the scenes and action JSON shared by the tests of collection actions, and turns what the
 * actions left behind into text a test can compare. A test joins fragments from Act, Value and
 * VarOf into an action list; RunActions pastes it into one scene, loads that and runs a frame, and
 * the readers then look into the live objects. The types must be installed before a scene is
 * loaded, since scene text names them by string.
 */
#include "tests/addons/CollectionTest.h"

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "addons/collections/CollectionsModule.h"
#include "core/Fsm.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariableSet.h"
#include "core/NamedVariable.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ludomat::testing {

namespace {

void RegisterWithCollections(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<RecordEvents>("Ludomat.Tests", "RecordEvents").base<FsmStateAction>();
  collections::RegisterCollectionTypes(reg);
}

}  // namespace

// Recorded() outlives a single test, so it is emptied here; otherwise events of an earlier test
// would show up in RunnerEvents.
void CollectionTest::InstallModules() {
  actions::InstallKitModulesWithActions();
  engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithCollections});
  RecordEvents::Recorded().clear();
}

engine::Ref<collections::LudomatArrayListProxy> CollectionTest::ListProxy(std::string_view objectName) {
  const auto go = engine::GameObject::Find(objectName);
  EXPECT_TRUE(go) << objectName;
  // EXPECT_TRUE does not leave the function, so a missing object needs this return before the
  // component lookup. Callers get null and have to check for it.
  if (!go) return nullptr;
  const auto proxy = go->GetComponent<collections::LudomatArrayListProxy>();
  EXPECT_TRUE(proxy) << objectName;
  return proxy;
}

engine::Ref<collections::LudomatHashTableProxy> CollectionTest::TableProxy(std::string_view objectName) {
  const auto go = engine::GameObject::Find(objectName);
  EXPECT_TRUE(go) << objectName;
  if (!go) return nullptr;
  const auto proxy = go->GetComponent<collections::LudomatHashTableProxy>();
  EXPECT_TRUE(proxy) << objectName;
  return proxy;
}

void CollectionTest::RunActions(const std::string& proxy, const std::string& variables, const std::string& actions,
                                const std::string& other) {
  std::string components;
  if (!proxy.empty()) {
    // Bare fields such as "prefillStrings": ["a"] are wrapped into an array-list proxy with $id 2.
    // Text starting with a brace goes in as it stands and must avoid the ids 1, 3, 5 and 6.
    components = proxy.front() == '{' ? proxy
                                      : R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, )" + proxy + "}";
    components += ", ";
  }
  // The objects array and the scene stay open here so that Other can still be appended; the
  // LoadScene argument closes both. A comma already follows RecordEvents, so the actions text must
  // hold at least one action.
  std::string scene = R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Runner", "components": [)" +
                      components + R"({"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Runner",
      "StartState": "Run", "Variables": )" +
                      (variables.empty() ? std::string("{}") : variables) +
                      R"(, "States": [{"Name": "Run", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + actions +
                      "]}]}}]}";
  if (!other.empty())
    scene += R"(, {"$id": 5, "name": "Other", "components": [{"$type": "Ludomat.LudomatArrayListProxy", "$id": 6, )" +
             other + "}]}";
  LoadScene(scene + "]}");
  Frames(1);
}

std::string CollectionTest::VariableText(const std::string& name) {
  for (const auto& variable : MachineOf("Runner").Variables->GetAllNamedVariables())
    if (variable->Name == name) return variable->ToString();
  ADD_FAILURE() << "no variable " << name;
  return {};
}

std::string CollectionTest::RunnerItems(const std::string& objectName) {
  const auto proxy = ListProxy(objectName);
  return proxy && proxy->GetArrayList() ? Items(*proxy->GetArrayList()) : std::string("(no list)");
}

std::string CollectionTest::Items(const engine::rt::ArrayList& list) {
  std::string out;
  for (const engine::rt::Box& item : list.Items()) {
    if (!out.empty()) out += ", ";
    // None is handled before the type is asked for: an int 3 followed by a none item gives "Int32
    // 3, null".
    out += item.IsNone() ? std::string("null") : item.GetType()->Name() + " " + item.ToString();
  }
  return out;
}

std::string Act(std::string_view type, std::string_view fields) {
  std::string out = R"({"$type": "Ludomat.Actions.)" + std::string(type) + "\"";
  if (!fields.empty()) out += ", " + std::string(fields);
  return out + "}";
}

// The JSON goes in unquoted, so a string brings its own quotes: Int, intValue and 7 give {"Type":
// "Int", "intValue": 7}.
std::string Value(std::string_view kind, std::string_view field, std::string_view json) {
  return R"({"Type": ")" + std::string(kind) + R"(", ")" + std::string(field) + R"(": )" + std::string(json) + "}";
}

std::string VarOf(std::string_view kind, std::string_view name) {
  return R"({"Type": ")" + std::string(kind) + R"(", "UseVariable": true, "VariableName": ")" + std::string(name) +
         R"("})";
}

}  // namespace ludomat::testing
