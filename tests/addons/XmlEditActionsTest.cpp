// The XML editing and proxy actions in running machines, and the hash table read from an
// XML node.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/collections/LudomatHashTableProxy.h"
#include "addons/data/XmlProxy.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/Collections.h"
#include "engine/scene/GameObject.h"
#include "tests/addons/XmlActionTest.h"

namespace ludomat::testing {
namespace {

using data::VetrixXmlProxy;
using data::VetrixXmlUtils;

// Drives the XML editing, proxy and hash table actions through machines built from JSON, then
// checks the document they leave behind and the state they end in. The tests and the actions meet
// in the node store of VetrixXmlUtils: a test stores a node under a reference, the action JSON
// names the same reference, and the test reads the result back through it. Events double as
// results, since a state such as "ERROR" or "NOT_FOUND" shows which event an action sent, while
// "Run" shows that none moved the machine. A test that needs a second machine run calls Restart()
// and then refills the store before loading that machine.
class XmlEditActionsTest : public XmlActionTest {
 protected:
  // Stores <list><a/><b/></list> under "list" and its children under "a" and "b".
  void StoreList() {
    // All three references point into one document, so an element placed relative to "a" or "b"
    // shows up when "list" is printed.
    const engine::xml::XmlNode list = VetrixXmlUtils::StringToNode("<list><a/><b/></list>");
    VetrixXmlUtils::StoreNode(list, "list");
    VetrixXmlUtils::StoreNode(list.childElement("a"), "a");
    VetrixXmlUtils::StoreNode(list.childElement("b"), "b");
  }
  // Looks the node up again on each call, so it shows the current document. The expected strings
  // rely on the printed form: two spaces of indentation and a space before the slash of an empty
  // element.
  static std::string ListText() { return VetrixXmlUtils::NodeToString(VetrixXmlUtils::RetrieveNode("list")); }
};

TEST_F(XmlEditActionsTest, InsertModesPlaceTheNewElement) {
  struct Case {
    int mode;
    const char* child;
    const char* list;
  };
  // With mode 2, naming "b" gives a, n, b, and a reference that finds no node puts n at the end
  // instead of failing. Mode 7 matches no placement, so the list stays a, b.
  const std::vector<Case> cases = {
      {0, "b", "<list>\n  <a />\n  <b />\n  <n />\n</list>"},
      {1, "b", "<list>\n  <n />\n  <a />\n  <b />\n</list>"},
      {2, "b", "<list>\n  <a />\n  <n />\n  <b />\n</list>"},
      {3, "a", "<list>\n  <n />\n  <a />\n  <b />\n</list>"},
      {2, "unknown", "<list>\n  <a />\n  <b />\n  <n />\n</list>"},
      {7, "b", "<list>\n  <a />\n  <b />\n</list>"},
  };
  for (const Case& c : cases) {
    Restart();
    StoreList();
    // The error event is wired up so that the later check for "Run" means something: had the
    // unknown child or mode 7 counted as an error, the machine would have left that state.
    RunMachine(R"({"$type": "Ludomat.Actions.XmlInsertNode", "parentReference": "list", "insertMode": )" +
               std::to_string(c.mode) + R"(, "childReference": ")" + c.child +
               R"(", "nodeName": "n", "storeReference": "new", "errorEvent": "ERROR"})");
    EXPECT_EQ(ListText(), c.list) << "mode " << c.mode << " before " << c.child;
    // Under mode 7 the element is in no list, yet it still has to be created and stored, so the
    // store must not depend on the placement.
    EXPECT_EQ(VetrixXmlUtils::RetrieveNode("new").name(), "n") << "stored in every mode";
    EXPECT_EQ(ActiveState("Box"), "Run");
  }
}

TEST_F(XmlEditActionsTest, EditErrorsSendTheErrorEventAndFinish) {
  struct Case {
    // A JSON fragment that starts with the action's type name and its closing quote. The loop puts
    // the opening of the object before it and the error event after it, so a row must not close
    // the object itself.
    std::string action;
    std::string logged;
  };
  // The third row differs from the unknown child of the insert modes test: "b" does resolve to a
  // node, but its parent is "list" and not "a", so this is an error and not an append.
  const std::vector<Case> cases = {
      {R"(XmlInsertNode", "parentReference": "nowhere", "nodeName": "n", "storeReference": "new")", ""},
      {R"(XmlCreateNode", "parentReference": "list", "nodeName": "not a name")", "Invalid XML name"},
      {R"(XmlInsertNode", "parentReference": "a", "insertMode": 2, "childReference": "b", "nodeName": "n")",
       "not a child"},
      {R"(XmlSetNodeProperties", "nodeReference": "list", "attributeNames": ["/["], "attributeValues": ["v"])",
       "XPath"},
      {R"(XmlSetNodeProperties", "nodeReference": "gone", "attributeNames": ["@k"], "attributeValues": ["v"])",
       "node reference not found"},
      {R"(XmlLoadFromTextAsset", "textAsset": {"$asset": "broken"}, "storeReference": "loaded")", "Line 1"},
  };
  for (const Case& c : cases) {
    Restart();
    StoreList();
    // The asset has to be registered before the machine that names it is loaded. Its element is
    // never closed, so parsing fails and the log names the line.
    AddText("broken", "<a>");
    // The second argument declares the "message" variable that the GetEventInfo action refers to.
    RunMachine(R"({"$type": "Ludomat.Actions.)" + c.action + R"(, "errorEvent": "ERROR"},
        {"$type": "Ludomat.Actions.GetEventInfo", "storeStringData": {"$var": "message"}})",
               R"({"StringVariables": [{"Name": "message"}]})");
    EXPECT_EQ(ActiveState("Box"), "ERROR") << c.action;
    EXPECT_TRUE(EngineLogHas(c.logged)) << c.action;
    // A failed action must leave no entry behind, not even a null one, because HasNode also
    // reports references that hold a null node.
    EXPECT_FALSE(VetrixXmlUtils::HasNode("new") || VetrixXmlUtils::HasNode("loaded")) << c.action;
    // The document has to be unchanged too: no half-finished element may remain in it after the
    // error.
    EXPECT_EQ(ListText(), "<list>\n  <a />\n  <b />\n</list>") << c.action;
  }
}

TEST_F(XmlEditActionsTest, CreateSetAndClearReachAProxyOnTheDocumentAsEvents) {
  StoreList();
  // Each of the three events leads from Idle back to Idle, so the listening machine is ready for
  // the next one however many arrive.
  const auto ear = LoadMachine(R"({"Name": "L", "StartState": "Idle", "States": [{"Name": "Idle", "Transitions": [
      {"FsmEvent": "XML_NODE_INSERTED", "ToState": "Idle"}, {"FsmEvent": "XML_NODE_CHANGED", "ToState": "Idle"},
      {"FsmEvent": "XML_NODE_REMOVED", "ToState": "Idle"}]}]})",
                               "Ear");
  auto proxy = ear->gameObject()->AddComponent<VetrixXmlProxy>();
  proxy->eventTarget = ear;
  // The proxy must hold the node before the edits run, or it would have no document to listen to.
  // The edits themselves go through the store and never name the proxy.
  proxy->InjectNode(VetrixXmlUtils::RetrieveNode("list"));
  RunMachine(R"({"$type": "Ludomat.Actions.XmlCreateNode", "parentReference": "list", "nodeName": "item",
      "innerText": "hello", "attributeNames": ["@id"], "attributeValues": ["7"], "storeReference": "item"},
      {"$type": "Ludomat.Actions.XmlSetNodeProperties", "nodeReference": "item", "attributeNames": ["@id", "@extra"],
       "attributeValues": ["8", "x"]})");
  EXPECT_EQ(ListText(), "<list>\n  <a />\n  <b />\n  <item id=\"8\" extra=\"x\">hello</item>\n</list>");
  // Placing the new element, its text, then the two property sets (the attribute given
  // before placing changed no document yet).
  EXPECT_EQ(EventNamesOf("Ear"),
            (std::vector<std::string>{"XML_NODE_INSERTED", "XML_NODE_INSERTED", "XML_NODE_CHANGED", "XML_NODE_INSERTED"}));

  Restart();
  StoreList();
  // Gives the list an attribute besides its two children, so that the clear has both kinds of
  // content to remove.
  VetrixXmlUtils::RetrieveNode("list").setAttribute("k", "v");
  // The two actions name different events on purpose: the first must find its node and send
  // nothing, so that the second is reached and sends NOT_FOUND for the missing reference.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlNodeClear", "nodeReference": "list", "nullEvent": "ERROR"},
      {"$type": "Ludomat.Actions.XmlNodeClear", "nodeReference": "absent", "nullEvent": "NOT_FOUND"})");
  EXPECT_EQ(ListText(), "<list />") << "children and attributes gone";
  EXPECT_EQ(ActiveState("Box"), "NOT_FOUND");
}

TEST_F(XmlEditActionsTest, ALoadedAssetIsOneNodeForTheStoreAndTheProxy) {
  AddText("doc", "<doc><v>1</v></doc>");
  // The order of the actions carries the test: the asset is loaded into the store and proxy "p",
  // the value is edited through the store, and only then is it read through the proxy. Text
  // showing 2 therefore proves that both hold one node and not two copies. The two proxies share
  // an object and are told apart by their "reference".
  const auto objects = LoadScene(R"({"$type": "Scene", "name": "T", "objects": [{"$id": 1, "name": "Box", "components": [
    {"$type": "Ludomat.VetrixXmlProxy", "$id": 2, "reference": "p"},
    {"$type": "Ludomat.VetrixXmlProxy", "$id": 3, "reference": "q"},
    {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "M", "StartState": "Run",
      "Variables": {"StringVariables": [{"Name": "raw"}, {"Name": "text"}]},
      "States": [{"Name": "Run", "Actions": [
        {"$type": "Ludomat.Actions.XmlLoadFromTextAsset", "textAsset": {"$asset": "doc"}, "storeReference": "doc",
         "proxyGameObject": {"OwnerOption": 0}, "proxyReference": "p", "storeString": {"$var": "raw"}},
        {"$type": "Ludomat.Actions.XmlSetNodeProperties", "nodeReference": "doc", "attributeNames": ["v"],
         "attributeValues": ["2"]},
        {"$type": "Ludomat.Actions.XmlProxyGetString", "proxyGameObject": {"OwnerOption": 0}, "proxyReference": "p",
         "result": {"$var": "text"}},
        {"$type": "Ludomat.Actions.XmlSaveInProxy", "xmlReference": "doc", "xmlText": "<other/>",
         "proxyGameObject": {"OwnerOption": 0}, "proxyReference": "q"},
        {"$type": "Ludomat.Actions.XmlProxyRefreshString", "proxyGameObject": {"OwnerOption": 0},
         "proxyReference": "q"}]}]}}]}]})");
  ASSERT_EQ(objects.size(), 1u);
  Frames(1);
  // The components come back in scene order, so index 0 is "p" and index 1 is "q".
  const auto proxies = objects[0]->GetComponents<VetrixXmlProxy>();
  ASSERT_EQ(proxies.size(), 2u);
  EXPECT_TRUE(proxies[0]->node() == VetrixXmlUtils::RetrieveNode("doc")) << "the same node";
  EXPECT_TRUE(proxies[1]->node() == VetrixXmlUtils::RetrieveNode("doc")) << "the reference wins over the text";
  // Still 1 and without indentation: the string is the asset's own text, neither printed from the
  // node nor updated by the later edit.
  EXPECT_EQ(MachineOf("Box").GetFsmString("raw")->Value, "<doc><v>1</v></doc>") << "the source text itself";
  EXPECT_EQ(MachineOf("Box").GetFsmString("text")->Value, "<doc>\n  <v>2</v>\n</doc>");
  EXPECT_EQ(proxies[1]->contentString, "") << "refreshing only in the editor";
}

TEST_F(XmlEditActionsTest, AMachineEditingFromTheDocumentsChangeEventIsCutByTheLoopGuard) {
  StoreList();
  // Grower is built to feed itself: its global transition enters Grow from whatever state is
  // active, and Grow appends an element, which raises the same event again.
  const auto objects = LoadScene(R"({"$type": "Scene", "name": "T", "objects": [{"$id": 1, "name": "Box", "components": [
    {"$type": "Ludomat.VetrixXmlProxy", "$id": 2, "eventTarget": {"$ref": 3}},
    {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "Holder", "StartState": "Load",
      "States": [{"Name": "Load", "Actions": [{"$type": "Ludomat.Actions.XmlSaveInProxy", "xmlReference": "list",
                                               "proxyGameObject": {"OwnerOption": 0}}]}]}},
    {"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": {"Name": "Grower", "StartState": "Idle",
      "GlobalTransitions": [{"FsmEvent": "XML_NODE_INSERTED", "ToState": "Grow"}],
      "States": [{"Name": "Idle"},
        {"Name": "Grow", "Actions": [{"$type": "Ludomat.Actions.XmlCreateNode", "parentReference": "list",
                                       "nodeName": "more"}]}]}}]}]})");
  ASSERT_EQ(objects.size(), 1u);
  // Holder needs this frame to hand the list to the proxy; an insertion made earlier would not be
  // heard through it.
  Frames(1);
  // Starts the chain from outside the machines. The element is created by the list's own document,
  // the one it is then appended to.
  VetrixXmlUtils::RetrieveNode("list").appendChild(VetrixXmlUtils::RetrieveNode("list").ownerDocument().createElement("first"));
  // The other machine hears each insertion at once and inserts again: its switches chain
  // until the loop guard ends them and disables the host.
  EXPECT_TRUE(EngineLogHas("Loop guard")) << "the chain was cut";
  // The count is taken from the run and not fixed in the test, so the guard's limit can change.
  // What matters is that two more frames add nothing.
  const std::size_t grown = VetrixXmlUtils::RetrieveNode("list").childNodes().size();
  Frames(2);
  EXPECT_EQ(VetrixXmlUtils::RetrieveNode("list").childNodes().size(), grown) << "and it stays cut";
}

TEST_F(XmlEditActionsTest, AHashTableReadsAttributesAndChildrenByTheirNames) {
  // The "types" entries pair with "properties" by position: "@id" is read with type 1 and comes
  // out as an integer, "age" with type 0 and comes out as a float. The other keys have no type
  // given.
  const auto objects = LoadScene(R"({"$type": "Scene", "name": "T", "objects": [{"$id": 1, "name": "Box", "components": [
    {"$type": "Ludomat.LudomatHashTableProxy", "$id": 2},
    {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run",
      "Events": ["OK", "FAIL"],
      "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "OK", "ToState": "Ok"}, {"FsmEvent": "FAIL", "ToState": "Fail"}],
        "Actions": [{"$type": "Ludomat.Actions.HashTableFromXmlNode", "gameObject": {"OwnerOption": 0},
          "xmlSource": {"sourceKind": 0, "xmlText": "<p id=\"7\" n=\"int(3)\">mixed<name>Bob</name><name>Ann</name><!--c--><age>31</age></p>"},
          "storeProperties": {"properties": ["@id", "age"], "types": [1, 0]},
          "successEvent": "OK", "failureEvent": "FAIL"}]},
       {"Name": "Ok"}, {"Name": "Fail"}]}}]}]})");
  ASSERT_EQ(objects.size(), 1u);
  Frames(1);
  EXPECT_EQ(ActiveState("Box"), "Ok");
  const auto table = objects[0]->GetComponent<collections::LudomatHashTableProxy>()->GetHashTable();
  ASSERT_NE(table, nullptr);
  // Keys and values are boxed, so the comparison covers the type as well as the number: 7 must be
  // a 32-bit integer here, and 31 a float below.
  EXPECT_EQ(table->Get(engine::rt::Box(std::string("@id"))), engine::rt::Box(std::int32_t{7}));
  EXPECT_EQ(table->Get(engine::rt::Box(std::string("@n"))), engine::rt::Box(std::int32_t{3})) << "tagged text, untyped";
  EXPECT_EQ(table->Get(engine::rt::Box(std::string("age"))), engine::rt::Box(31.0f));
  EXPECT_TRUE(table->ContainsKey(engine::rt::Box(std::string("#text")))) << "mixed content";
  EXPECT_TRUE(table->ContainsKey(engine::rt::Box(std::string("#comment"))));
  EXPECT_TRUE(table->Get(engine::rt::Box(std::string("name"))).IsNone()) << "the last of two, untyped Ann";
  // The six keys are @id, @n, #text, name, #comment and age; the two name elements share one key.
  EXPECT_EQ(table->Count(), 6);
}

TEST_F(XmlEditActionsTest, AHashTableFromNothingOrFromATextNodeFailsOrReadsNothing) {
  // Stored once before the loop, which never calls Restart(), so the second case can still find it
  // by its reference.
  VetrixXmlUtils::StoreNode(VetrixXmlUtils::StringToNode("<p>just text</p>").childNodes().front(), "text");
  struct Case {
    std::string source;
    std::string state;
  };
  // Only the source that cannot be parsed fails. A text node and an empty element are valid nodes
  // with nothing to read, so they succeed with a count of 0.
  for (const Case& c : std::vector<Case>{{R"({"sourceKind": 0, "xmlText": "<p>"})", "Fail"},
                                         {R"({"sourceKind": 4, "storedReference": "text"})", "Ok"},
                                         {R"({"sourceKind": 0, "xmlText": "<empty/>"})", "Ok"}}) {
    const auto objects = LoadScene(R"({"$type": "Scene", "name": "T", "objects": [{"$id": 1, "name": "Box", "components": [
      {"$type": "Ludomat.LudomatHashTableProxy", "$id": 2},
      {"$type": "Ludomat.LudomatFSM", "$id": 3, "fsm": {"Name": "M", "StartState": "Run", "Events": ["OK", "FAIL"],
        "States": [{"Name": "Run", "Transitions": [{"FsmEvent": "OK", "ToState": "Ok"}, {"FsmEvent": "FAIL", "ToState": "Fail"}],
          "Actions": [{"$type": "Ludomat.Actions.HashTableFromXmlNode", "gameObject": {"OwnerOption": 0},
            "xmlSource": )" + c.source + R"(, "successEvent": "OK", "failureEvent": "FAIL"}]},
         {"Name": "Ok"}, {"Name": "Fail"}]}}]}]})");
    ASSERT_EQ(objects.size(), 1u);
    Frames(1);
    EXPECT_EQ(ActiveState("Box"), c.state) << c.source;
    EXPECT_EQ(objects[0]->GetComponent<collections::LudomatHashTableProxy>()->GetHashTable()->Count(), 0) << c.source;
    // Each case loads its own "Box", and ActiveState() finds a machine by that name, so the old
    // object has to be gone at once, before the next scene loads.
    engine::Object::DestroyImmediate(objects[0]);
  }
  EXPECT_TRUE(EngineLogHas("gave no node to read into the hash table"));
}

}  // namespace
}  // namespace ludomat::testing
