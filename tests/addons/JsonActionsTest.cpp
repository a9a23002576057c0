// The JSON actions in machines: JsonGetValues writing top-level values into variables and
// proxies (scalars through the converting value rules, nested values as JSON text), its
// failures, and ConvertJsonToXml handing the converted element to a node store and an XML
// proxy, or reporting its own conversion error.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "actions/ActionLibrary.h"
#include "addons/collections/CollectionsModule.h"
#include "addons/collections/LudomatArrayListProxy.h"
#include "addons/collections/LudomatHashTableProxy.h"
#include "addons/data/DataModule.h"
#include "addons/data/JsonTexts.h"
#include "addons/data/XmlProxy.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmVariableSet.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/LudomatUtils.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
namespace texts = data::texts;

// The scenes mix collection proxies with the XML proxy and the JSON actions, so the types of both
// add-ons are registered on top of the action kit.
void RegisterWithData(rt::TypeRegistry& reg) {
  actions::RegisterKitModuleWithActions(reg);
  reg.type<RecordEvents>("Ludomat.Tests", "RecordEvents").base<FsmStateAction>();
  collections::RegisterCollectionTypes(reg);
  data::RegisterDataTypes(reg);
}

// Dumping a string gives a quoted JSON literal with inner quotes escaped, so a whole JSON document
// can be the value of one scene field.
std::string Quoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// Builds a holder that names a machine variable, so what an action writes into it can be read from
// the machine afterwards.
std::string Holder(std::string_view kind, std::string_view variable) {
  return R"({"Type": ")" + std::string(kind) + R"(", "UseVariable": true, "VariableName": ")" + std::string(variable) + "\"}";
}

// Reader does the work and its final state gives the verdict, Done or Failed. Store holds the
// proxies, and its machine Ear only listens, so events sent to that object can be checked apart
// from Reader's.
class JsonActionsTest : public ActionTest {
 protected:
  void InstallModules() override {
    actions::InstallKitModulesWithActions();
    rt::TypeRegistry::InstallModules({&rt::RegisterEngineModule, &RegisterWithData});
    RecordEvents::Recorded().clear();
  }

  // A scene of "Store" (the given components, and a machine "Ear" recording every event)
  // and "Reader", whose machine runs the actions in its state Work: OK goes to Done,
  // ERROR to Failed.
  void Run(const std::string& storeComponents, const std::string& variables, const std::string& actions) {
    // The comma after the store components is written only when there are some; Ear's machine
    // always follows them in the array.
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [
        {"$id": 1, "name": "Store", "components": [)" + storeComponents + (storeComponents.empty() ? "" : ",") +
              R"({"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": {"Name": "Ear", "StartState": "Listen",
                "States": [{"Name": "Listen", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}]}]}}]},
        {"$id": 10, "name": "Reader", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 11, "fsm": {
          "Name": "Reader", "StartState": "Work", "Events": ["OK", "ERROR"],
          "Variables": {)" + variables + R"(},
          "States": [
            {"Name": "Work", "Transitions": [{"FsmEvent": "OK", "ToState": "Done"}, {"FsmEvent": "ERROR", "ToState": "Failed"},
                                              {"FsmEvent": "FINISHED", "ToState": "Done"}],
             "Actions": [)" + actions + R"(]},
            {"Name": "Done"}, {"Name": "Failed"}]}}]}]})");
    Frames(2);
  }

  Fsm& Reader() { return MachineOf("Reader"); }
  // The engine log's warnings and errors.
  std::vector<std::string> Problems() const {
    // Lines of other severities are dropped, so an empty result means that neither a warning nor
    // an error was logged.
    std::vector<std::string> lines;
    for (const auto& line : EngineLog())
      if (line.starts_with("[Warning]") || line.starts_with("[Error]")) lines.push_back(line);
    return lines;
  }
};

// The events go last: a state left in its entry pass runs none of the actions after.
std::string GetValues(std::string_view json, const std::vector<std::pair<std::string, std::string>>& keysAndValues,
                      bool events = true) {
  // Keys and values end up in two arrays paired by position. Keys are quoted here, while values
  // must already be JSON, as Holder returns them.
  std::string keys, values;
  for (const auto& [key, value] : keysAndValues) {
    keys += (keys.empty() ? "" : ", ") + Quoted(key);
    values += (values.empty() ? "" : ", ") + value;
  }
  return R"({"$type": "Ludomat.Actions.JsonGetValues", "jsonText": )" + Quoted(json) + R"(, "keys": [)" + keys +
         R"(], "values": [)" + values + "]" + (events ? R"(, "successEvent": "OK", "errorEvent": "ERROR")" : "") + "}";
}

// All pairs go through a single action. Two of them, the absent key and the null one, aim at the
// same float, and "stats" is read twice: once into a string and once, as the last pair, into an
// int.
TEST_F(JsonActionsTest, TopLevelValuesGoIntoVariablesByTheirKind) {
  Run("", R"("IntVariables": [{"Name": "level"}, {"Name": "rounded"}], "FloatVariables": [{"Name": "kept", "Value": 9}],
             "StringVariables": [{"Name": "name"}, {"Name": "stats"}, {"Name": "tags"}, {"Name": "count"}],
             "BoolVariables": [{"Name": "alive"}])",
      GetValues(R"({"level": 3, "name": "Ann \u00e9", "speed": 2.75, "alive": true, "n": null,
                    "stats": {"hp": 10, "inner": {"x": [1, 2.5]}}, "tags": ["a", {"b": null}], "count": 7})",
                {{"level", Holder("Int", "level")}, {"name", Holder("String", "name")},
                 {"speed", Holder("Int", "rounded")}, {"absent", Holder("Float", "kept")},
                 {"n", Holder("Float", "kept")}, {"alive", Holder("Bool", "alive")},
                 {"stats", Holder("String", "stats")}, {"tags", Holder("String", "tags")},
                 {"count", Holder("String", "count")}, {"stats", Holder("Int", "level")}}));
  EXPECT_EQ(ActiveState("Reader"), "Done");
  Fsm& vars = Reader();
  // The last pair offers the text of an object to this int after 3 was written. It does not
  // convert, so the 3 stays and the action still succeeds.
  EXPECT_EQ(vars.GetFsmInt("level")->Value, 3);
  // In the raw JSON the accented letter is an escape that the decoder has to resolve; in this
  // ordinary C++ literal it is the character itself.
  EXPECT_EQ(vars.GetFsmString("name")->Value, "Ann \u00e9");
  // A decimal number in an int variable goes through the converting value rules.
  const auto expected = LudomatUtils::ConvertToKind(rt::Box(2.75f), VariableType::Int);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(vars.GetFsmInt("rounded")->Value, expected->AsInt32());
  EXPECT_EQ(vars.GetFsmFloat("kept")->Value, 9.0f);  // absent and null keys leave it
  EXPECT_TRUE(vars.GetFsmBool("alive")->Value);
  // Nested values are written out again from the decoded tree, so the spaces of the input are
  // gone.
  EXPECT_EQ(vars.GetFsmString("stats")->Value, R"({"hp":10,"inner":{"x":[1,2.5]}})");
  EXPECT_EQ(vars.GetFsmString("tags")->Value, R"(["a",{"b":null}])");
  EXPECT_EQ(vars.GetFsmString("count")->Value, "7");
}

TEST_F(JsonActionsTest, NestedTextDecodesAgainInTheNextAction) {
  // Three actions run one after the other in the same state, each reading what the one before
  // wrote: first stats, then hp and inner out of its text, then x out of inner's text. None of
  // them sends an event, because leaving the state early would skip the rest.
  Run("", R"("IntVariables": [{"Name": "hp"}, {"Name": "x"}], "StringVariables": [{"Name": "stats"}, {"Name": "inner"}])",
      GetValues(R"({"stats": {"hp": 10, "inner": {"x": 4}}})", {{"stats", Holder("String", "stats")}}, false) + ", " +
          R"({"$type": "Ludomat.Actions.JsonGetValues", "jsonText": {"$var": "stats"}, "keys": ["hp", "inner"],
              "values": [)" + Holder("Int", "hp") + ", " + Holder("String", "inner") + R"(]},
             {"$type": "Ludomat.Actions.JsonGetValues", "jsonText": {"$var": "inner"}, "keys": ["x"],
              "values": [)" + Holder("Int", "x") + "]}");
  Fsm& vars = Reader();
  EXPECT_EQ(vars.GetFsmInt("hp")->Value, 10);
  EXPECT_EQ(vars.GetFsmInt("x")->Value, 4);
}

TEST_F(JsonActionsTest, NestedObjectsAndArraysFillTheProxies) {
  // The table "other" stands first and also has the key hp, so an action that took the first table
  // on the object would change its -1. The list is set up to announce additions, which makes the
  // silence checked at the end meaningful.
  Run(R"({"$type": "Ludomat.LudomatHashTableProxy", "reference": "other", "prefillKind": 1, "prefillKeys": ["hp"], "prefillInts": [-1]},
         {"$type": "Ludomat.LudomatHashTableProxy", "reference": "stats", "prefillKind": 1,
          "prefillKeys": ["old", "hp"], "prefillInts": [1, 2]},
         {"$type": "Ludomat.LudomatArrayListProxy", "prefillKind": 3, "prefillStrings": ["first"],
          "sendEvents": true, "addEventName": "ADDED"})",
      R"("GameObjectVariables": [{"Name": "store", "Value": {"$ref": 1}}])",
      GetValues(R"({"stats": {"hp": 10, "tags": ["a"], "mods": {"k": 1.5}}, "items": [1, "two", {"k": true}, [null]]})",
                {{"stats", Holder("GameObject", "store")}, {"items", Holder("GameObject", "store")}}));
  EXPECT_EQ(ActiveState("Reader"), "Done");
  const auto store = engine::GameObject::Find("Store");
  const auto tables = store->GetComponents<collections::LudomatHashTableProxy>();
  // An assertion that stops the test is needed, because the lines below index both tables.
  ASSERT_EQ(tables.size(), 2u);
  // The table chosen by the key as its reference; set over, not cleared first.
  EXPECT_EQ(tables[0]->GetHashTable()->Get(rt::Box("hp")), rt::Box(-1));
  const rt::Hashtable& stats = *tables[1]->GetHashTable();
  // The table began with old and hp; hp is replaced, and tags and mods are added, which makes
  // four. Clearing it first would have left three.
  EXPECT_EQ(stats.Count(), 4);
  EXPECT_EQ(stats.Get(rt::Box("old")), rt::Box(1));
  EXPECT_EQ(stats.Get(rt::Box("hp")), rt::Box(10));
  EXPECT_EQ(stats.Get(rt::Box("tags")), rt::Box(R"(["a"])"));
  EXPECT_EQ(stats.Get(rt::Box("mods")), rt::Box(R"({"k":1.5})"));
  // The list appended to directly: no add announcements.
  const auto list = store->GetComponent<collections::LudomatArrayListProxy>()->GetArrayList();
  // One prefilled item and four from the JSON array make five; the test stops here otherwise, as
  // the reads below go up to index 4.
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->Get(0), rt::Box("first"));
  EXPECT_EQ(list->Get(1), rt::Box(1));
  EXPECT_EQ(list->Get(2), rt::Box("two"));
  EXPECT_EQ(list->Get(3), rt::Box(R"({"k":true})"));
  EXPECT_EQ(list->Get(4), rt::Box("[null]"));
  // An addition made through the proxy's announcing path would have reached Ear as ADDED.
  EXPECT_EQ(RecordEvents::NamesFor("Ear"), std::vector<std::string>{});
}

// Each case must give the same three results: the error event was sent, exactly one message was
// logged, and the variable a still holds its 5.
TEST_F(JsonActionsTest, FailuresSendTheErrorEventAndFinish) {
  struct Case {
    std::string json;
    int values;  // how many of the two keys get a variable
    std::string message;
  };
  // Empty input and text that cannot be decoded have messages of their own. An array or null
  // decodes well but has no keys, so that error, like the one for too few values, carries the
  // prefix of the value-writing step.
  const std::vector<Case> cases = {
      {"", 2, std::string(texts::kJsonEmptyInput)},
      {R"({"a": 1)", 2, std::string(texts::kJsonNotDecoded)},
      {"[1, 2]", 2, std::string(texts::kJsonValuesErrorPrefix) + std::string(texts::kJsonNotAnObject)},
      {"null", 2, std::string(texts::kJsonValuesErrorPrefix) + std::string(texts::kJsonNotAnObject)},
      {R"({"a": 1, "b": 2})", 1, std::string(texts::kJsonValuesErrorPrefix) + std::string(texts::kJsonValuesTooShort)},
  };
  for (const auto& c : cases) {
    Restart();
    std::vector<std::pair<std::string, std::string>> keys = {{"a", Holder("Int", "a")}, {"b", Holder("Int", "b")}};
    std::string action = GetValues(c.json, keys);
    // GetValues pairs keys with values, so a list that is too short is made by cutting the second
    // holder out of the finished text: [a, b] becomes [a] while both keys stay. The search text
    // must match Holder's output character for character; when it is not found, erase throws.
    if (c.values == 1) {
      const auto cut = action.find(R"(, {"Type": "Int", "UseVariable": true, "VariableName": "b"})");
      action.erase(cut, action.find(']', cut) - cut);
    }
    Run("", R"("IntVariables": [{"Name": "a", "Value": 5}, {"Name": "b"}])", action);
    EXPECT_EQ(ActiveState("Reader"), "Failed") << c.json;
    // Comparing the whole list also rules out a second message for the same failure.
    EXPECT_EQ(MachineMessagesOf("Reader"), std::vector<std::string>{"JsonGetValues: " + c.message}) << c.json;
    // In the case with too few values, a has both a holder and a value of 1. It still reads 5, so
    // the lengths are checked before the first write.
    EXPECT_EQ(Reader().GetFsmInt("a")->Value, 5) << c.json;  // nothing written
  }
}

// The scene is written out here because Run creates its Store object active, and the proxy would
// then have its table.
TEST_F(JsonActionsTest, AProxyThatHasNotWokenIsAnError) {
  // The object is inactive, so its proxy never woke and holds no table.
  LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [
      {"$id": 1, "name": "Asleep", "active": false, "components": [{"$type": "Ludomat.LudomatHashTableProxy", "reference": "stats"}]},
      {"$id": 10, "name": "Reader", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 11, "fsm": {
        "Name": "Reader", "StartState": "Work", "Events": ["OK", "ERROR"],
        "Variables": {"GameObjectVariables": [{"Name": "store", "Value": {"$ref": 1}}]},
        "States": [{"Name": "Work", "Transitions": [{"FsmEvent": "OK", "ToState": "Done"}, {"FsmEvent": "ERROR", "ToState": "Failed"}],
                    "Actions": [)" + GetValues(R"({"stats": {"hp": 1}})", {{"stats", Holder("GameObject", "store")}}) + R"(]},
                   {"Name": "Done"}, {"Name": "Failed"}]}}]}]})");
  Frames(2);
  EXPECT_EQ(ActiveState("Reader"), "Failed");
  // The missing table is discovered while values are being written, so the message carries the
  // same prefix as the other errors of that step.
  EXPECT_EQ(MachineMessagesOf("Reader"), std::vector<std::string>{"JsonGetValues: " + std::string(texts::kJsonValuesErrorPrefix) +
                                                                  std::string(texts::kJsonProxyNotReady)});
}

// ---- ConvertJsonToXml ---------------------------------------------------------------------

std::string Convert(std::string_view json, std::string_view more) {
  // Only the error event is set, so a successful conversion leaves the state through FINISHED. The
  // extra fields must not be empty, since commas are written on both sides of them.
  return R"({"$type": "Ludomat.Actions.ConvertJsonToXml", "jsonText": )" + Quoted(json) + ", " + std::string(more) +
         R"(, "errorEvent": "ERROR"})";
}

TEST_F(JsonActionsTest, ConvertedElementGoesToTheStoreAndTheProxy) {
  // The object has two top-level keys, which the root element name given below gathers under one
  // element called hero.
  const std::string json = R"({"name": "Ann", "stats": {"hp": 10}})";
  Run(R"({"$type": "Ludomat.VetrixXmlProxy", "reference": "hero"})", R"("StringVariables": [{"Name": "copy"}])",
      Convert(json, R"("rootElementName": "hero", "storeReference": "heroNode",
                       "proxyGameObject": {"OwnerOption": 1, "GameObject": {"$ref": 1}}, "proxyReference": "hero",
                       "storeString": {"$var": "copy"})"));
  EXPECT_EQ(ActiveState("Reader"), "Done");
  const data::XmlNode stored = data::VetrixXmlUtils::RetrieveNode("heroNode");
  // The node is used right away, so a failed lookup has to end the test here.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored.name(), "hero");
  // The nested object became nested elements, and the number 10 is now the text of the innermost
  // one.
  EXPECT_EQ(stored.selectSingleNode("stats/hp").innerText(), "10");
  const auto proxy = engine::GameObject::Find("Store")->GetComponent<data::VetrixXmlProxy>();
  EXPECT_TRUE(proxy->node() == stored);  // one node, two holders
  // The proxy keeps its text in step with the node: the string is the node's indented form, and
  // the flag marks it as current.
  EXPECT_EQ(proxy->contentString, stored.toIndentedString());
  EXPECT_TRUE(proxy->stringUpToDate);
  EXPECT_EQ(Reader().GetFsmString("copy")->Value, json);  // the JSON, not the XML
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(JsonActionsTest, ConversionErrorsAreReportedWithTheirOwnMessage) {
  // A stale XML parse error that must not be the one reported.
  (void)data::VetrixXmlUtils::StringToNode("<broken");
  // Without an error already in place, the test could not show that the conversion reports its own
  // and not this one.
  ASSERT_FALSE(data::VetrixXmlUtils::LastError().empty());
  // An XML document has a single root element, and the keys a and b would make two.
  Run("", R"("StringVariables": [{"Name": "copy", "Value": "old"}])",
      Convert(R"({"a": 1, "b": 2})", R"("rootElementName": "", "storeReference": "never", "storeString": {"$var": "copy"})"));
  EXPECT_EQ(ActiveState("Reader"), "Failed");
  const std::string message(texts::kJsonXmlSeveralRoots);
  // Exactly one line is expected, so neither the stale parse error nor a repeated report may
  // appear in the log.
  EXPECT_EQ(Problems(), std::vector<std::string>{"[Error] " + message});
  // The error event carries the message as its string data, so a machine that handles the event
  // can read the reason.
  EXPECT_EQ(Fsm::EventData->StringValue, message);
  // A failed conversion must leave no trace: no node under the reference, and the string variable
  // keeps "old".
  EXPECT_FALSE(data::VetrixXmlUtils::HasNode("never"));
  EXPECT_EQ(Reader().GetFsmString("copy")->Value, "old");
}

}  // namespace
}  // namespace ludomat::testing
