// The collection proxy persistence actions: array lists and hash tables saved to a file
// record and loaded back (order kept, contents replaced, default tags), through the web
// script (with a local copy), failures that leave the proxy alone, and loads that find
// nothing.

#include <string>

#include <gtest/gtest.h>

#include "actions/ActionLibrary.h"
#include "addons/collections/CollectionsModule.h"
#include "addons/collections/LudomatArrayListProxy.h"
#include "addons/data/DataModule.h"
#include "addons/collections/LudomatHashTableProxy.h"
#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "savekit/SK7Api.h"
#include "savekit/SaveKitModule.h"
#include "tests/savekit/SaveKitTest.h"
#include "tools/webscript/LoopbackWebScript.h"

namespace ludomat::savekit::testing {
namespace {

using webscript::LoopbackWebScript;

// The kit with the collection and data add-ons below it, as the runner has them.
void RegisterWithCollections(engine::rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  collections::RegisterCollectionTypes(reg);
  data::RegisterDataTypes(reg);
  RegisterSaveKitTypes(reg);
}

class ProxyActionsTest : public SaveKitTest {
 protected:
  void InstallModules() override {
    actions::InstallKitModulesWithActions();
    engine::rt::TypeRegistry::InstallModules({&engine::rt::RegisterEngineModule, &RegisterWithCollections});
  }
  void SetUp() override {
    SaveKitTest::SetUp();
    script_.AddAccount("ann", "secret");
    ASSERT_NE(script_.Start(), 0);
  }
  // "Store" with an array-list proxy (3, "two", 1.5) and a hash-table proxy (b=x, a=7), and
  // a machine M: state "Out" runs `out` (array list then hash table, FINISHED or OK on),
  // then "Idle"; the event IN leads to "In", which runs `in` the same way, then "Done".
  // Any FAIL leads to "Failed".
  void Load(const std::string& outArray, const std::string& outTable, const std::string& inArray,
            const std::string& inTable) {
    auto state = [](const std::string& name, const std::string& action, const std::string& next) {
      return R"({"Name": ")" + name + R"(", "Transitions": [{"FsmEvent": "FINISHED", "ToState": ")" + next +
             R"("}, {"FsmEvent": "OK", "ToState": ")" + next + R"("}, {"FsmEvent": "FAIL", "ToState": "Failed"}],
             "Actions": [)" + action + "]}";
    };
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [{"$id": 1, "name": "Store", "components": [
        {"$type": "Ludomat.LudomatArrayListProxy", "$id": 2, "reference": "bag", "prefillKind": "Int",
         "prefillObjects": []},
        {"$type": "Ludomat.LudomatHashTableProxy", "$id": 3, "reference": "map", "prefillKind": "Int"},
        {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "M", "StartState": "OutA", "Events": ["IN", "OK", "FAIL"],
          "Variables": {"StringVariables": [{"Name": "msg"}, {"Name": "code"}]},
          "GlobalTransitions": [{"FsmEvent": "IN", "ToState": "InA"}],
          "States": [)" + state("OutA", outArray, "OutH") + "," + state("OutH", outTable, "Idle") + "," +
              state("InA", inArray, "InH") + "," + state("InH", inTable, "Done") +
              R"(, {"Name": "Idle"}, {"Name": "Done"}, {"Name": "Failed"}]}}]}]})");
    auto store = engine::GameObject::Find("Store");
    list_ = store->GetComponent<collections::LudomatArrayListProxy>()->GetArrayList();
    table_ = store->GetComponent<collections::LudomatHashTableProxy>()->GetHashTable();
    list_->Add(engine::rt::Box::From(std::int32_t{3}));
    list_->Add(engine::rt::Box::From(std::string("two")));
    list_->Add(engine::rt::Box::From(1.5f));
    table_->Set(engine::rt::Box::From(std::string("b")), engine::rt::Box::From(std::string("x")));
    table_->Set(engine::rt::Box::From(std::string("a")), engine::rt::Box::From(std::int32_t{7}));
  }
  void RunUntil(const std::string& state) {
    for (int i = 0; i < 600 && ActiveState("Store") != state && ActiveState("Store") != "Failed"; ++i) Frames(1);
  }
  std::string ListText() const {
    std::string out;
    for (std::int32_t i = 0; i < list_->Count(); ++i)
      out += (i ? " " : "") + list_->Get(i).GetType()->Name() + ":" + list_->Get(i).ToString();
    return out;
  }
  std::string TableText() const {
    std::string out;
    for (const auto& [k, v] : table_->Entries()) out += (out.empty() ? "" : " ") + k.ToString() + "=" + v.ToString();
    return out;
  }
  // Empties both proxies' collections and puts an item that must be gone after a load.
  void Scramble() {
    list_->Clear();
    list_->Add(engine::rt::Box::From(std::string("stale")));
    table_->Clear();
    table_->Set(engine::rt::Box::From(std::string("stale")), engine::rt::Box::From(std::string("1")));
  }
  static std::string File(const std::string& type, const std::string& reference, const std::string& more = "") {
    return R"({"$type": "Ludomat.Actions.)" + type + R"(", "reference": ")" + reference +
           R"(", "fileName": "proxies.sav")" + more + "}";
  }
  std::string Web(const std::string& type, const std::string& reference, const std::string& more = "") const {
    return R"({"$type": "Ludomat.Actions.)" + type + R"(", "reference": ")" + reference +
           R"(", "fileName": "proxies.sk7", "url": ")" + script_.url() +
           R"(", "webUsername": "ann", "webPassword": "secret", "successEvent": "OK", "failureEvent": "FAIL",
           "errorMessage": {"$var": "msg"}, "errorCode": {"$var": "code"})" + more + "}";
  }
  LoopbackWebScript script_;
  std::shared_ptr<engine::rt::ArrayList> list_;
  std::shared_ptr<engine::rt::Hashtable> table_;
};

TEST_F(ProxyActionsTest, AFileRecordKeepsOrderAndKindsAndALoadReplacesTheContents) {
  Load(File("ArrayListSave", "bag"), File("HashTableSaveToFile", "map"), File("ArrayListLoad", "bag"),
       File("HashTableLoadFromFile", "map"));
  const std::string items = ListText();
  const std::string pairs = TableText();
  RunUntil("Idle");
  ASSERT_EQ(ActiveState("Store"), "Idle");
  // The default tags: owner, machine and reference, apart for the two kinds (the newest
  // record first).
  EXPECT_EQ(SK7Api::ListTags("proxies.sav"), (std::vector<std::string>{"Store_M_HashTable_map", "Store_M_ArrayList_bag"}));
  Scramble();
  MachineOf("Store").Event("IN");
  RunUntil("Done");
  ASSERT_EQ(ActiveState("Store"), "Done");
  EXPECT_EQ(ListText(), items);
  EXPECT_EQ(ListText(), "Int32:3 String:two Single:1.5");
  EXPECT_EQ(TableText(), pairs);
}

TEST_F(ProxyActionsTest, ALoadThatFindsNothingLeavesTheProxyAsItWas) {
  Load(File("ArrayListSave", "bag", R"(, "tag": "kept")"), File("HashTableSaveToFile", "map", R"(, "tag": "kept")"),
       File("ArrayListLoad", "bag", R"(, "tag": "absent")"), File("HashTableLoadFromFile", "map", R"(, "tag": "absent")"));
  RunUntil("Idle");
  Scramble();
  MachineOf("Store").Event("IN");
  RunUntil("Done");
  EXPECT_EQ(ListText(), "String:stale");
  EXPECT_EQ(TableText(), "stale=1");
}

TEST_F(ProxyActionsTest, AWebRoundTripWithALocalCopyAndATagThatHoldsSeparators) {
  const std::string tag = R"(, "tag": "a&b=c?d")";
  Load(Web("ArrayListSaveToSqlServer", "bag", tag), Web("HashTableSaveToWeb", "map"),
       Web("ArrayListLoadFromSqlServer", "bag", tag + R"(, "localFile": "bag-copy.sav")"),
       Web("HashTableLoadFromWeb", "map"));
  const std::string items = ListText();
  const std::string pairs = TableText();
  RunUntil("Idle");
  ASSERT_EQ(ActiveState("Store"), "Idle") << MachineOf("Store").Variables->FindFsmString("msg")->ValueOrEmpty();
  EXPECT_TRUE(script_.Entry("ann", "proxies.sk7", "a&b=c?d"));
  EXPECT_TRUE(script_.Entry("ann", "proxies.sk7", "Store_M_HashTable_map"));
  // The password went as its digest in the form, never in the address.
  for (const auto& r : script_.requests()) EXPECT_EQ(r.target, "/SK7.php");
  Scramble();
  MachineOf("Store").Event("IN");
  RunUntil("Done");
  ASSERT_EQ(ActiveState("Store"), "Done");
  EXPECT_EQ(ListText(), items);
  EXPECT_EQ(TableText(), pairs);
  // The local copy holds the downloaded record.
  EXPECT_EQ(SK7Api::ListTags("bag-copy.sav"), std::vector<std::string>{"a&b=c?d"});
}

TEST_F(ProxyActionsTest, AFailedDownloadLeavesTheProxyAndTheLocalFileAlone) {
  Load(Web("ArrayListSaveToSqlServer", "bag"), Web("HashTableSaveToWeb", "map"),
       Web("ArrayListLoadFromSqlServer", "bag", R"(, "tag": "missing", "localFile": "copy.sav")"),
       Web("HashTableLoadFromWeb", "map"));
  RunUntil("Idle");
  Scramble();
  MachineOf("Store").Event("IN");
  RunUntil("Done");
  EXPECT_EQ(ActiveState("Store"), "Failed");
  EXPECT_EQ(MachineOf("Store").Variables->FindFsmString("code")->ValueOrEmpty(), "NT");
  EXPECT_EQ(ListText(), "String:stale");
  EXPECT_FALSE(SK7Api::Exists("copy.sav"));
}

}  // namespace
}  // namespace ludomat::savekit::testing
