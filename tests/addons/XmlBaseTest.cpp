// The XML stores, the proxy's node events, the property-path grammar, the proxy lookup and
// the query template.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/data/XmlActionBases.h"
#include "addons/data/XmlProxy.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "tests/addons/XmlActionTest.h"

namespace ludomat::testing {
namespace {

using data::VetrixXmlProxy;
using data::VetrixXmlUtils;
using data::XmlActionsBase;
using engine::xml::XmlDocument;
using engine::xml::XmlNode;

// Searches the whole log it is given, so a line from an earlier step also counts. Look for text
// that only the step under test can write.
bool Logged(const std::vector<std::string>& log, const std::string& part) {
  for (const std::string& line : log)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class XmlBaseTest : public XmlActionTest {
 protected:
  // A listener machine "L" on object "Ear" whose every node event is a transition.
  engine::Ref<LudomatFSM> Listener() {
    // The transitions return to Idle, so the machine can take the next event in the same way
    // however many arrive.
    return LoadMachine(R"({"Name": "L", "StartState": "Idle", "States": [{"Name": "Idle", "Transitions": [
        {"FsmEvent": "XML_NODE_INSERTED", "ToState": "Idle"}, {"FsmEvent": "XML_NODE_REMOVED", "ToState": "Idle"},
        {"FsmEvent": "XML_NODE_CHANGED", "ToState": "Idle"}]}]})",
                       "Ear");
  }
  // The fields are set only after AddComponent returns, so nothing the component does while being
  // added can see them. Proxies that must wake with their settings are loaded from a scene
  // instead.
  engine::Ref<VetrixXmlProxy> Proxy(const engine::Ref<LudomatFSM>& target, const std::string& reference = "") {
    auto proxy = target->gameObject()->AddComponent<VetrixXmlProxy>();
    proxy->eventTarget = target;
    proxy->reference = reference;
    return proxy;
  }
};

TEST_F(XmlBaseTest, StoresHoldReferencesAndTellNullFromAbsent) {
  EXPECT_FALSE(VetrixXmlUtils::RetrieveNode("never"));
  EXPECT_EQ(VetrixXmlUtils::RetrieveNodeList("never"), nullptr);
  // A stored null node and a name never stored both retrieve as null; only HasNode tells them
  // apart.
  VetrixXmlUtils::StoreNode(XmlNode(), "nothing");
  EXPECT_TRUE(VetrixXmlUtils::HasNode("nothing"));
  EXPECT_FALSE(VetrixXmlUtils::RetrieveNode("nothing"));
  const XmlNode node = VetrixXmlUtils::StringToNode("<a><b/><c>t</c></a>");
  VetrixXmlUtils::StoreNode(node, "a");
  // The empty name is reported in the log but still stored, and the change below goes through it.
  VetrixXmlUtils::StoreNode(node, "");
  EXPECT_TRUE(Logged(EngineLog(), "reference name is empty"));
  // A change through one holder shows through every name.
  XmlActionsBase::SetNodeProperty(VetrixXmlUtils::RetrieveNode(""), "@k", "v");
  EXPECT_EQ(VetrixXmlUtils::NodeToString(VetrixXmlUtils::RetrieveNode("a")), "<a k=\"v\">\n  <b />\n  <c>t</c>\n</a>");
  EXPECT_EQ(VetrixXmlUtils::NodeToString(XmlNode()), "<null />");
  // Malformed text gives a null node instead of throwing, and the reason is kept in LastError.
  EXPECT_FALSE(VetrixXmlUtils::StringToNode("<a>"));
  EXPECT_NE(VetrixXmlUtils::LastError().find("Line 1"), std::string::npos) << VetrixXmlUtils::LastError();
}

TEST_F(XmlBaseTest, AProxyWakesWithItsTextAssetOrWithoutANodeWhenItIsMalformed) {
  AddText("bad", "<a><b></a>");
  AddText("good", "<a><b/></a>");
  // The assets are registered before this load because the proxies already hold their nodes when
  // it returns. The third proxy names a good asset but leaves useTextAsset out, which shows that
  // the asset alone is not enough. The checks below rely on the components keeping this order.
  const auto objects = LoadScene(R"({"$type": "Scene", "name": "T", "objects": [{"$id": 1, "name": "P", "components": [
      {"$type": "Ludomat.VetrixXmlProxy", "$id": 2, "reference": "bad", "useTextAsset": true, "textAsset": {"$asset": "bad"}},
      {"$type": "Ludomat.VetrixXmlProxy", "$id": 3, "reference": "good", "useTextAsset": true, "textAsset": {"$asset": "good"}},
      {"$type": "Ludomat.VetrixXmlProxy", "$id": 4, "reference": "off", "textAsset": {"$asset": "good"}}]}]})");
  ASSERT_EQ(objects.size(), 1u);
  const auto proxies = objects[0]->GetComponents<VetrixXmlProxy>();
  ASSERT_EQ(proxies.size(), 3u);
  EXPECT_FALSE(proxies[0]->node());
  EXPECT_NE(VetrixXmlUtils::LastError().find("Line 1"), std::string::npos) << VetrixXmlUtils::LastError();
  EXPECT_EQ(proxies[1]->node().name(), "a");
  EXPECT_FALSE(proxies[2]->node()) << "useTextAsset is off";
  // The string copy is rebuilt from the node, so it has the writer's indentation and not the
  // asset's original layout.
  proxies[1]->RefreshStringVersion();
  EXPECT_EQ(proxies[1]->contentString, "<a>\n  <b />\n</a>");
  EXPECT_TRUE(proxies[1]->stringUpToDate);
}

TEST_F(XmlBaseTest, NodeEventsReachTheTargetOncePerProxyAndDocument) {
  const auto ear = Listener();
  auto first = Proxy(ear, "first");
  auto second = Proxy(ear, "second");
  first->LoadFromString("<r><a/></r>");
  // Injecting a child still subscribes to the whole document: the insertion below happens under
  // the root, outside this node, and is heard.
  second->InjectNode(first->node().childElement("a"));
  second->InjectNode(first->node());  // the same document again: no second subscription
  // One insertion heard by two proxies makes two events. A second subscription from the repeated
  // injection would make three.
  first->node().appendChild(first->node().ownerDocument().createElement("n"));
  EXPECT_EQ(EventNamesOf("Ear"), (std::vector<std::string>{"XML_NODE_INSERTED", "XML_NODE_INSERTED"}));

  // A proxy that moves on keeps hearing its first document.
  const XmlNode old = first->node();
  first->LoadFromString("<other/>");
  // The root holds "a" and "n" by now, so two removals for each of two proxies add 4 to the 2
  // events before.
  old.removeAll();
  EXPECT_EQ(EventNamesOf("Ear").size(), 6u) << "two removals, two proxies";

  // The global switch silences everyone, subscriptions made meanwhile included.
  VetrixXmlProxy::eventsEnabled = false;
  auto third = Proxy(ear, "third");
  // Subscribing works while events are off. Nothing is delivered for the next change, but once the
  // switch is back on three proxies hear the document, which takes the count from 6 to 9.
  third->InjectNode(old);
  old.setAttribute("k", "1");
  EXPECT_EQ(EventNamesOf("Ear").size(), 6u);
  VetrixXmlProxy::eventsEnabled = true;
  old.setAttribute("k", "2");
  EXPECT_EQ(EventNamesOf("Ear").size(), 9u);
  EXPECT_EQ(EventNamesOf("Ear").back(), "XML_NODE_CHANGED");

  // A destroyed proxy hears nothing.
  engine::Object::DestroyImmediate(second);
  // Of the three subscribers only `first` is left, so the last change adds a single event,
  // although that proxy's own node now belongs to another document.
  engine::Object::DestroyImmediate(third);
  old.setAttribute("k", "3");
  EXPECT_EQ(EventNamesOf("Ear").size(), 10u);
}

TEST_F(XmlBaseTest, PropertyPathsReadAndWriteByTheirForm) {
  const XmlNode root = VetrixXmlUtils::StringToNode(
      "<r><item id=\"7\"><name>Bob</name><tags><t>x</t><t>y</t></tags></item><name>outer</name></r>");
  const XmlNode item = root.childElement("item");
  struct Case {
    const char* property;
    const char* read;
  };
  // The form of the property picks the lookup: @ for an attribute, a separator or period for an
  // XPath, anything else for a child element. The fallbacks differ: a missing attribute or path
  // reads as empty, while a missing child gives the item's whole text, "Bob" + "x" + "y".
  for (const Case& c : std::vector<Case>{
           {"@id", "7"},
           {"@missing", ""},
           {"name", "Bob"},
           {"nothing", "Bobxy"},  // no such child: the node's own text
           {"/tags/t", "x"},       // from the node, not from the root
           {"./tags/t[2]", "y"},
           {"/name", "Bob"},
           {"//name", "Bob"},  // a leading separator gets a period: ".//name" stays inside the item
           {"/none", ""},
       })
    EXPECT_EQ(XmlActionsBase::GetNodeProperty(item, c.property), c.read) << c.property;
  EXPECT_TRUE(Logged(EngineLog(), "/none : xpath not found"));
  // A path that finds nothing is only logged, but one that cannot be parsed throws, so callers
  // must be ready for both.
  EXPECT_THROW(XmlActionsBase::GetNodeProperty(item, "/["), engine::xml::XPathException);

  // Writing does not mirror reading. A missing attribute is created, while a missing child or path
  // is left alone; in particular "nothing" does not overwrite the item's text, although reading it
  // returns that text.
  XmlActionsBase::SetNodeProperty(item, "@id", "8");
  XmlActionsBase::SetNodeProperty(item, "@new", "n");
  XmlActionsBase::SetNodeProperty(item, "name", "Ann");
  XmlActionsBase::SetNodeProperty(item, "nothing", "ignored");
  XmlActionsBase::SetNodeProperty(item, "/tags/t[2]", "z");
  XmlActionsBase::SetNodeProperty(item, "/none", "ignored");
  EXPECT_EQ(VetrixXmlUtils::NodeToString(item),
            "<item id=\"8\" new=\"n\">\n  <name>Ann</name>\n  <tags>\n    <t>x</t>\n    <t>z</t>\n  </tags>\n</item>");
}

TEST_F(XmlBaseTest, ProxyLookupMatchesExactTypeAndReference) {
  const auto ear = Listener();
  const engine::Ref<engine::GameObject> object = ear->gameObject();
  const engine::rt::Type* xmlType = engine::rt::TypeOf<VetrixXmlProxy>();
  EXPECT_FALSE(data::FindComponentOfTypeByName(xmlType, object, "", false));
  EXPECT_TRUE(Logged(EngineLog(), "not found on the GameObject"));

  auto a = Proxy(ear, "a");
  EXPECT_TRUE(data::FindComponentOfTypeByName(xmlType, object, "", false) == a) << "one proxy, no name asked";
  // Being the only proxy is not enough once a name is asked for; the reference must then match.
  EXPECT_FALSE(data::FindComponentOfTypeByName(xmlType, object, "b", false));
  EXPECT_TRUE(Logged(EngineLog(), "its reference differs"));

  // With a second proxy present the empty name is no longer a wildcard. It selects the proxy whose
  // reference is empty, and the log warns that there are several.
  auto unnamed = Proxy(ear, "");
  EXPECT_TRUE(data::FindComponentOfTypeByName(xmlType, object, "", false) == unnamed);
  EXPECT_TRUE(Logged(EngineLog(), "Several VetrixXmlProxy components"));
  EXPECT_TRUE(data::FindComponentOfTypeByName(xmlType, object, "a", true) == a);
  EXPECT_FALSE(data::FindComponentOfTypeByName(xmlType, object, "c", false));
  // Once neither reference is empty, the same call finds nothing instead of picking one of the
  // two.
  unnamed->reference = "u";
  EXPECT_FALSE(data::FindComponentOfTypeByName(xmlType, object, "", false)) << "none with the empty name";
  // A subclass does not answer for its base.
  EXPECT_FALSE(data::FindComponentOfTypeByName(engine::rt::TypeOf<data::VetrixProxyBase>(), object, "a", true));
  // A null object gives no result, just like an object without a proxy.
  EXPECT_FALSE(data::FindComponentOfTypeByName(xmlType, engine::Ref<engine::GameObject>(), "", false));
}

TEST_F(XmlBaseTest, QueryTemplateReplacesEveryPlaceholderOfEachGivenVariable) {
  const auto ear = Listener();
  data::XmlXPathQuery query;
  // The number between the underscores is the index into `variables`. _0_ occurs twice, so
  // replacing just the first occurrence would fail the test.
  query.query = std::string("//item[@id='_0_' or @alt='_0_']/_1_");
  auto id = std::make_shared<FsmVariable>();
  id->setType(VariableType::Int);
  id->intValue = 7;
  auto none = std::make_shared<FsmVariable>();
  none->setType(VariableType::String);
  // Set to use a variable but given no name, this entry counts as not given, so _1_ stays in the
  // query instead of turning into an empty string.
  none->UseVariable = true;
  query.variables = {id, none};
  EXPECT_EQ(query.Parse(ear->Fsm().get()), "//item[@id='7' or @alt='7']/_1_");
  // The parsed text is also kept on the query object and must equal what Parse returned.
  EXPECT_EQ(query.lastQuery, "//item[@id='7' or @alt='7']/_1_");
}

}  // namespace
}  // namespace ludomat::testing
