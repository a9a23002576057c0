// The XML document model: parsing and its refusals, node handles that outlive the tree,
// XPath from a context node, inner text, the indented writer and the change events.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/xml/Xml.h"
#include "tests/support/EngineTest.h"

namespace engine::xml {
namespace {

using Events = std::vector<std::pair<XmlChange, std::string>>;

// Records every change of the document with the changed node's name.
std::shared_ptr<int> Listen(const XmlDocument& doc, Events& events) {
  // The token stands for the subscriber: once the caller lets go of the returned pointer, the
  // handler is no longer called. The lambda keeps a reference to events, so that list has to
  // outlive the token; the tests declare it first, which makes it the last of the two to be
  // destroyed.
  auto owner = std::make_shared<int>(0);
  doc.subscribe(owner, [&events](XmlChange change, const XmlNode& node) { events.emplace_back(change, node.name()); });
  return owner;
}

class XmlTest : public ludomat::testing::EngineTest {};

TEST_F(XmlTest, ParsesDropsBlankTextAndNamesEveryKind) {
  const XmlDocument doc = XmlDocument::Parse(
      "<?xml version=\"1.0\"?>\n<root a=\"1\">\n  <item>x &amp; y</item>\n  <!--c-->\n  <![CDATA[<raw>]]>tail\n</root>");
  const XmlNode root = doc.documentElement();
  ASSERT_TRUE(root);
  std::vector<std::string> names;
  // The line breaks and indents between the children give no "#text" entry. The single one comes
  // from "tail" with its line break, which is not blank and keeps that break.
  for (const XmlNode& c : root.childNodes()) names.push_back(c.name());
  EXPECT_EQ(names, (std::vector<std::string>{"item", "#comment", "#cdata-section", "#text"}));
  EXPECT_EQ(root.attribute("a").innerText(), "1");
  // A missing attribute comes back as an empty handle, which tests false, and not as an exception.
  EXPECT_FALSE(root.attribute("b"));
  // Comments are no text; CDATA is.
  EXPECT_EQ(root.innerText(), "x & y<raw>tail\n");
}

TEST_F(XmlTest, RefusesBadTextWithAClearMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  std::string deep;
  // The loop runs to kMaxDepth inclusive, so the text opens one element more than the bound. None
  // is closed, and still the expected message is the one about depth.
  for (int i = 0; i <= kMaxDepth; ++i) deep += "<a>";
  const std::vector<Case> cases = {
      {"", "Root element is missing"},
      {"<a><b></a>", "Line 1"},
      {"<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;\">]><lolz>&lol2;</lolz>", "DTD is prohibited"},
      {"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", "DTD is prohibited"},
      {"<!DOCTYPE r SYSTEM \"http://127.0.0.1/x.dtd\"><r/>", "DTD is prohibited"},
      {"<r>&undeclared;</r>", "undeclared"},
      {deep, "deeper than"},
  };
  for (const Case& c : cases) {
    try {
      XmlDocument::Parse(c.text);
      // Reached only when Parse returns. ADD_FAILURE records the failure without leaving the loop,
      // so the remaining texts are still tried.
      ADD_FAILURE() << "parsed: " << c.text.substr(0, 60);
    } catch (const XmlException& e) {
      // A substring is enough: a row names just the part of the message that matters, such as the
      // name of the undeclared entity.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(XmlTest, RemovedNodesStayValidAndCanBePlacedAgain) {
  // Declared outside the block so that it is the only handle left once doc and root have gone out
  // of scope.
  XmlNode kept;
  {
    const XmlDocument doc = XmlDocument::Parse("<r><a id=\"1\"><b>t</b></a><c/></r>");
    const XmlNode root = doc.documentElement();
    kept = root.childElement("a");
    root.removeAll();
    EXPECT_TRUE(root.childNodes().empty());
    EXPECT_FALSE(kept.parent());
  }
  // The handle keeps the document: the node is whole and can go back in.
  EXPECT_EQ(kept.toIndentedString(), "<a id=\"1\">\n  <b>t</b>\n</a>");
  // The document is reached through a node that is out of the tree. Its root element is still r,
  // empty since removeAll, so the append below gives r exactly one child.
  const XmlNode root = kept.ownerDocument().documentElement();
  root.appendChild(kept);
  EXPECT_EQ(root.toIndentedString(), "<r>\n  <a id=\"1\">\n    <b>t</b>\n  </a>\n</r>");
  // A fresh element out of the tree, never placed, is freed with its document.
  kept.ownerDocument().createElement("loose").setAttribute("k", "v");
}

TEST_F(XmlTest, EditsCheckTheirArguments) {
  const XmlDocument doc = XmlDocument::Parse("<r><a><b/></a></r>");
  const XmlDocument other = XmlDocument::Parse("<o/>");
  const XmlNode a = doc.documentElement().childElement("a");
  const XmlNode b = a.childElement("b");
  // b is a child of a, so this append would close a cycle in the tree.
  EXPECT_THROW(b.appendChild(a), rt::ArgumentException) << "an ancestor under its descendant";
  EXPECT_THROW(a.appendChild(other.documentElement()), rt::ArgumentException);
  // The reference node has to be a child of the node that is inserted into. b sits one level
  // lower, under a.
  EXPECT_THROW(doc.documentElement().insertBefore(doc.createElement("n"), b), rt::ArgumentException);
  EXPECT_THROW(doc.createElement("a b"), XmlException);
  EXPECT_THROW(doc.createElement(""), XmlException);
  EXPECT_THROW(a.setAttribute("<", "v"), XmlException);
  // An imported copy belongs to this document.
  a.appendChild(doc.importNode(other.documentElement(), true));
  EXPECT_TRUE(a.childElement("o"));
  // Nesting beyond the bound is refused.
  XmlNode at = doc.documentElement();
  try {
    // The chain starts at the root element, which is a level itself, so a loop that ran to its end
    // would be well past kMaxDepth. The bound has to throw before that.
    for (int i = 0; i < kMaxDepth + 2; ++i) {
      const XmlNode next = doc.createElement("d");
      at.appendChild(next);
      // Moving down each time makes the chain deeper; without this step the root would only get
      // more children and the bound would not be met.
      at = next;
    }
    ADD_FAILURE() << "no depth bound";
  } catch (const XmlException& e) {
    EXPECT_NE(std::string(e.what()).find("deeper"), std::string::npos);
  }
}

TEST_F(XmlTest, XPathSelectsFromTheContextNodeAndReportsErrors) {
  const XmlDocument doc = XmlDocument::Parse("<r><g><i n=\"1\"/><i n=\"2\"/></g><i n=\"3\"/></r>");
  const XmlNode g = doc.documentElement().childElement("g");
  EXPECT_EQ(g.selectNodes("./i").size(), 2u);
  EXPECT_EQ(g.selectNodes("//i").size(), 3u) << "an absolute path reaches the whole document";
  // The path is relative to g and ends in an attribute, so the result is an attribute node whose
  // text is its value. Of the two matches the first in document order is taken.
  EXPECT_EQ(g.selectSingleNode("i/@n").innerText(), "1");
  EXPECT_FALSE(g.selectSingleNode("nothing"));
  EXPECT_TRUE(g.selectNodes("namespace::*").empty()) << "namespace nodes are left out";
  EXPECT_THROW(g.selectNodes("]["), XPathException);
  // The expression is valid XPath but yields a number, here 2, which cannot be returned as a list
  // of nodes.
  EXPECT_THROW(g.selectNodes("count(i)"), XPathException) << "no node set";
  EXPECT_THROW(g.selectNodes(std::string(kMaxXPathNesting + 1, '(')), XPathException);
}

TEST_F(XmlTest, WritesIndentedTextAndKeepsMixedContentOnOneLine) {
  const XmlDocument doc = XmlDocument::Parse("<r q='a\"&lt;'><a/><b>x<i>y</i></b><c><d/></c></r>");
  // The attribute was quoted with apostrophes and is written with double quotes, so the quote
  // inside it has to be escaped. b holds text beside an element and stays on one line, since added
  // breaks would change its text; c holds only an element and is broken up.
  EXPECT_EQ(doc.documentElement().toIndentedString(2),
            "<r q=\"a&quot;&lt;\">\n  <a />\n  <b>x<i>y</i></b>\n  <c>\n    <d />\n  </c>\n</r>");
  // Indentation counts from the node that is written: c starts at column zero although it lies
  // inside r.
  EXPECT_EQ(doc.documentElement().childElement("c").toIndentedString(4), "<c>\n    <d />\n</c>");
  // The wrapper adds one level, so each selected node is moved in by one step of two spaces.
  EXPECT_EQ(WriteNodeList(doc.documentElement().selectNodes("a|c"), "<result>", "</result>"),
            "<result>\n  <a />\n  <c>\n    <d />\n  </c>\n</result>");
}

TEST_F(XmlTest, InnerTextReplacesChildrenOrSetsTheLoneText) {
  const XmlDocument doc = XmlDocument::Parse("<r><a>old</a><b><x/>t</b></r>");
  Events events;
  auto owner = Listen(doc, events);
  const XmlNode root = doc.documentElement();
  // a has a single text child, so its value is changed in place and one Change is raised, with no
  // removal or insertion.
  root.childElement("a").setInnerText("new");
  EXPECT_EQ(events, (Events{{XmlChange::Change, "#text"}}));
  events.clear();
  const XmlNode x = root.childElement("b").childElement("x");
  // b has two children, so both are removed in order and a new text node is inserted, even for an
  // empty string.
  root.childElement("b").setInnerText("");
  EXPECT_EQ(events, (Events{{XmlChange::Remove, "x"}, {XmlChange::Remove, "#text"}, {XmlChange::Insert, "#text"}}));
  EXPECT_EQ(root.toIndentedString(), "<r>\n  <a>new</a>\n  <b></b>\n</r>") << "an empty text node is kept";
  EXPECT_TRUE(x) << "the removed child is still held";
}

TEST_F(XmlTest, EveryMutatorRaisesItsEventOncePerSubscription) {
  const XmlDocument doc = XmlDocument::Parse("<r><a/></r>");
  Events events;
  auto owner = Listen(doc, events);
  // The refused handler does not replace the first one: the events checked below still arrive in
  // the list.
  EXPECT_FALSE(doc.subscribe(owner, [](XmlChange, const XmlNode&) {})) << "one subscription per owner";
  const XmlNode root = doc.documentElement();
  const XmlNode n = doc.createElement("n");
  n.setAttribute("out", "of the tree");
  n.setInnerText("nothing heard");
  n.removeAll();
  EXPECT_TRUE(events.empty()) << "edits out of the tree are no document changes";
  root.appendChild(n);
  // Setting a new attribute inserts it and setting it again changes it; both events carry the
  // attribute's name, not that of the element.
  n.setAttribute("k", "1");
  n.setAttribute("k", "2");
  // n is already a child of root, so this is a move and raises Remove followed by Insert.
  root.prependChild(n);
  root.removeChild(n);
  EXPECT_EQ(events, (Events{{XmlChange::Insert, "n"},
                            {XmlChange::Insert, "k"},
                            {XmlChange::Change, "k"},
                            {XmlChange::Remove, "n"},
                            {XmlChange::Insert, "n"},
                            {XmlChange::Remove, "n"}}));
  // A subscriber that is gone hears nothing and is dropped.
  owner.reset();
  root.appendChild(n);
  EXPECT_EQ(events.size(), 6u);
  EXPECT_EQ(doc.subscriptionCount(), 0u);
}

TEST_F(XmlTest, EventsRaisedFromHandlersNestOnlySoDeep) {
  const XmlDocument doc = XmlDocument::Parse("<r/>");
  int heard = 0;
  auto owner = std::make_shared<int>(0);
  // Every event appends another node: without the bound this would never end.
  doc.subscribe(owner, [&](XmlChange, const XmlNode&) {
    ++heard;
    doc.documentElement().appendChild(doc.createElement("again"));
  });
  doc.documentElement().appendChild(doc.createElement("first"));
  // The append of "first" is heard at depth one, and each handler call appends an "again" that is
  // heard one deeper. At the bound the handler still appends, but that last event is not
  // delivered. With a bound of 3, three events would be heard and four nodes would exist: "first"
  // and three times "again".
  EXPECT_EQ(heard, kMaxEventDepth);
  EXPECT_EQ(doc.documentElement().childNodes().size(), static_cast<std::size_t>(kMaxEventDepth + 1));
}

}  // namespace
}  // namespace engine::xml
