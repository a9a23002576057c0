// The XML query and read actions in running machines: selecting nodes and one node, reading
// properties into variables, walking a stored node list and folding its numbers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/data/XmlQueryActions.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "core/SimpleVariables.h"
#include "tests/addons/XmlActionTest.h"

namespace ludomat::testing {
namespace {

using data::VetrixXmlUtils;

// Runs the XML query actions in machines and checks the variables, stored nodes and events they
// produce; the folding of numbers is also called directly. Most tests join a source, a query and a
// set of variables into action JSON, let RunMachine() play it, then read the variables of "Box"
// and its active state. Sending AGAIN makes the action run once more, which shows what it keeps
// between runs. The book text sits inside a JSON string, so the backslashes before its quotes are
// real characters that the JSON parser removes.
const char* const kBooks =
    R"(<books><book id=\"1\" price=\"4.5\"><title>Dune</title></book><book id=\"2\" price=\"x\"><title>Emma</title></book></books>)";

// Puts the text into the JSON as it is, without escaping, so the caller must already have written
// each quote inside it as backslash and quote.
std::string TextSource(const std::string& xml) { return R"({"sourceKind": 0, "xmlText": ")" + xml + R"("})"; }

// The starting values are ones that the tests do not expect as results, so a variable that was
// never written can be told from one set to 0. The -1 in "id" also serves as input to a query.
const char* const kVariables = R"({"IntVariables": [{"Name": "count", "Value": -1}, {"Name": "id", "Value": -1},
    {"Name": "index", "Value": -1}],
  "FloatVariables": [{"Name": "price", "Value": -1}],
  "StringVariables": [{"Name": "xml", "Value": "untouched"}, {"Name": "title", "Value": "?"}],
  "BoolVariables": [{"Name": "reset"}]})";

class XmlQueryActionsTest : public XmlActionTest {
 protected:
  // Looks the machine up by name on each call, so no reference is kept across a Restart().
  Fsm& M() { return MachineOf("Box"); }
};

TEST_F(XmlQueryActionsTest, SelectNodesCountsWritesTheWrappedTextAndStoresTheList) {
  // The placeholder _0_ is replaced by the first entry of "variables". With "id" at -1 the query
  // becomes //book[@id>=-1], which matches ids 1 and 2, hence the count of 2.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlSelectNodes", "xmlSource": )" + TextSource(kBooks) + R"(,
      "xPathQuery": {"query": "//book[@id>=_0_]", "variables": [{"Type": "Int", "UseVariable": true, "VariableName": "id"}]},
      "xmlResult": {"$var": "xml"}, "storeReference": "found", "nodeCount": {"$var": "count"},
      "foundEvent": "FOUND", "notFoundEvent": "NOT_FOUND", "errorEvent": "ERROR"})",
             kVariables);
  EXPECT_EQ(ActiveState("Box"), "FOUND");
  EXPECT_EQ(M().GetFsmInt("count")->Value, 2);
  EXPECT_EQ(M().GetFsmString("xml")->Value,
            "<result>\n  <book id=\"1\" price=\"4.5\">\n    <title>Dune</title>\n  </book>\n"
            "  <book id=\"2\" price=\"x\">\n    <title>Emma</title>\n  </book>\n</result>");
  ASSERT_NE(VetrixXmlUtils::RetrieveNodeList("found"), nullptr);
  // The result element belongs to the text only; the stored list holds the two books themselves.
  EXPECT_EQ(VetrixXmlUtils::RetrieveNodeList("found")->size(), 2u);
}

TEST_F(XmlQueryActionsTest, SelectNodesWithoutAMatchTouchesNeitherResultNorStore) {
  // The reference starts out with a null list, so a later null shows that the action did not put
  // an empty list in its place.
  VetrixXmlUtils::StoreNodeList(nullptr, "found");
  RunMachine(R"({"$type": "Ludomat.Actions.XmlSelectNodes", "xmlSource": )" + TextSource(kBooks) + R"(,
      "xPathQuery": {"query": "//magazine"}, "xmlResult": {"$var": "xml"}, "storeReference": "found",
      "nodeCount": {"$var": "count"}, "foundEvent": "FOUND", "notFoundEvent": "NOT_FOUND", "errorEvent": "ERROR"})",
             kVariables);
  EXPECT_EQ(ActiveState("Box"), "NOT_FOUND");
  // The count is the one output written without a match: it goes from -1 to 0.
  EXPECT_EQ(M().GetFsmInt("count")->Value, 0);
  EXPECT_EQ(M().GetFsmString("xml")->Value, "untouched");
  EXPECT_EQ(VetrixXmlUtils::RetrieveNodeList("found"), nullptr);
}

TEST_F(XmlQueryActionsTest, SelectErrorsAndMissingSourcesSendTheErrorEvent) {
  struct Case {
    std::string action;
    std::string logged;
  };
  // The rows fail at different points: a malformed query, a query that yields a number instead of
  // nodes, text that cannot be parsed, a reference that is not stored, and a malformed property
  // path. The second row uses the delimiter J because its query contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  const std::vector<Case> cases = {
      {R"(XmlSelectNodes", "xmlSource": )" + TextSource(kBooks) + R"(, "xPathQuery": {"query": "//["})", "XPath"},
      {R"(XmlSelectSingleNode", "xmlSource": )" + TextSource(kBooks) + R"J(, "xPathQuery": {"query": "count(//book)"})J",
       "node-set"},
      {R"(XmlSelectNodes", "xmlSource": )" + TextSource("<a>") + R"(, "xPathQuery": {"query": "a"})",
       "could not be resolved"},
      {R"(XmlSelectSingleNode", "xmlSource": {"sourceKind": 4, "storedReference": "nowhere"}, "xPathQuery": {"query": "a"})",
       "could not be resolved"},
      {R"(XmlGetNodeProperties", "xmlSource": )" + TextSource(kBooks) +
           R"(, "propertiesStorage": {"properties": ["/book[@id=']"], "values": [{"Type": "String", "UseVariable": true, "VariableName": "title"}]})",
       "XPath"},
  };
  for (const Case& c : cases) {
    Restart();
    // All three events are wired to different states, so a failure reported as merely "not found"
    // would be noticed.
    RunMachine(R"({"$type": "Ludomat.Actions.)" + c.action +
                   R"(, "foundEvent": "FOUND", "notFoundEvent": "NOT_FOUND", "errorEvent": "ERROR"})",
               kVariables);
    EXPECT_EQ(ActiveState("Box"), "ERROR") << c.action;
    EXPECT_TRUE(EngineLogHas(c.logged)) << c.action;
  }
}

TEST_F(XmlQueryActionsTest, SelectSingleNodeReadsPropertiesAndStoresNullWhenNothingMatches) {
  // The "title" variable is both input and output: "Dune" is put into the query, and the title of
  // the book found is written back to it. The values pair with the properties by position.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlSelectSingleNode", "xmlSource": )" + TextSource(kBooks) + R"(,
      "xPathQuery": {"query": "//book[title='_0_']", "variables": [{"Type": "String", "UseVariable": true, "VariableName": "title"}]},
      "storeReference": "one", "xmlResult": {"$var": "xml"},
      "propertiesStorage": {"properties": ["@id", "@price", "title"],
                            "values": [{"Type": "Int", "UseVariable": true, "VariableName": "id"}, {"Type": "Float", "UseVariable": true, "VariableName": "price"}, {"Type": "String", "UseVariable": true, "VariableName": "title"}]},
      "foundEvent": "FOUND", "notFoundEvent": "NOT_FOUND", "errorEvent": "ERROR"})",
             R"({"IntVariables": [{"Name": "id", "Value": -1}], "FloatVariables": [{"Name": "price", "Value": -1}],
                 "StringVariables": [{"Name": "title", "Value": "Dune"}, {"Name": "xml"}]})");
  EXPECT_EQ(ActiveState("Box"), "FOUND");
  EXPECT_EQ(M().GetFsmInt("id")->Value, 1);
  EXPECT_FLOAT_EQ(M().GetFsmFloat("price")->Value, 4.5f);
  EXPECT_EQ(M().GetFsmString("xml")->Value, "<book id=\"1\" price=\"4.5\">\n  <title>Dune</title>\n</book>");
  EXPECT_EQ(VetrixXmlUtils::RetrieveNode("one").name(), "book");

  // No book has this title, so the second run finds nothing after a first run that stored a book.
  M().GetFsmString("title")->Value = "Nobody";
  HostOf("Box").SendEvent("AGAIN");
  Frames(1);
  EXPECT_EQ(ActiveState("Box"), "NOT_FOUND");
  // The entry still exists but now holds a null node, so the book of the first run is not left
  // behind. XmlSelectNodes differs here, as it leaves its reference alone when nothing matches.
  EXPECT_TRUE(VetrixXmlUtils::HasNode("one"));
  EXPECT_FALSE(VetrixXmlUtils::RetrieveNode("one"));
}

TEST_F(XmlQueryActionsTest, GetNodePropertiesReadsAStoredNode) {
  // This text goes straight to the parser and not through JSON, so its quotes carry no
  // backslashes.
  VetrixXmlUtils::StoreNode(VetrixXmlUtils::StringToNode(R"(<p name="Ann"><age>31</age></p>)"), "person");
  RunMachine(R"({"$type": "Ludomat.Actions.XmlGetNodeProperties", "xmlSource": {"sourceKind": 4, "storedReference": "person"},
      "propertiesStorage": {"properties": ["@name", "age"], "values": [{"Type": "String", "UseVariable": true, "VariableName": "title"}, {"Type": "Int", "UseVariable": true, "VariableName": "id"}]},
      "foundEvent": "FOUND", "notFoundEvent": "NOT_FOUND"})",
             kVariables);
  EXPECT_EQ(ActiveState("Box"), "FOUND");
  EXPECT_EQ(M().GetFsmString("title")->Value, "Ann");
  EXPECT_EQ(M().GetFsmInt("id")->Value, 31);
}

TEST_F(XmlQueryActionsTest, TheListWalkerLoopsOverEachNodeThenFinishesAndStartsAgain) {
  // The store takes a shared pointer to a constant list, so the children are first copied into a
  // list of their own.
  VetrixXmlUtils::StoreNodeList(std::make_shared<const engine::xml::XmlNodeList>(
                                    VetrixXmlUtils::StringToNode("<l><i>a</i><i>b</i><i>c</i></l>").childNodes()),
                                "items");
  // The property "." reads the current node itself, so "title" receives a, b and c in turn.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlGetNextNodeListProperties", "nodeListReference": "items",
      "reset": {"$var": "reset"}, "loopEvent": "LOOP", "finishedEvent": "DONE", "storeReference": "current",
      "indexVariable": {"$var": "index"},
      "propertiesStorage": {"properties": ["."], "values": [{"Type": "String", "UseVariable": true, "VariableName": "title"}]}})",
             kVariables);
  std::vector<std::string> seen;
  // The first entry comes from RunMachine() and the other four from AGAIN. Three visit the nodes,
  // the fourth finds the end and leaves index 2 and "c" as they were, and the fifth begins again
  // at index 0.
  for (int entry = 0; entry < 5; ++entry) {
    seen.push_back(ActiveState("Box") + ":" + std::to_string(M().GetFsmInt("index")->Value) + ":" +
                   *M().GetFsmString("title")->Value);
    // Stops after the fifth entry is recorded, so the node stored under "current" is still the
    // first one when it is checked below.
    if (entry == 4) break;
    HostOf("Box").SendEvent("AGAIN");
    Frames(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LOOP:0:a", "LOOP:1:b", "LOOP:2:c", "DONE:2:c", "LOOP:0:a"}));
  EXPECT_EQ(VetrixXmlUtils::RetrieveNode("current").innerText(), "a") << "the node just handled";
}

TEST_F(XmlQueryActionsTest, TheListWalkerWithoutAListSendsFinishedAndStaysUnfinished) {
  // Only the finished event is given, so reaching DONE shows that a missing list takes the same
  // way out as a list that has ended.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlGetNextNodeListProperties", "nodeListReference": "absent",
      "finishedEvent": "DONE"})");
  EXPECT_EQ(ActiveState("Box"), "DONE");
}

TEST_F(XmlQueryActionsTest, FoldsNodeTextsByOperation) {
  using Op = data::XmlNodeListOperation;
  const auto list = [](const char* xml) { return VetrixXmlUtils::StringToNode(xml).childNodes(); };
  struct Case {
    Op op;
    const char* xml;
    float result;
  };
  // Texts that are not numbers are skipped, and "(1)" counts as -1, so the sum is 1.5 + 2 - 1 =
  // 2.5. Subtract starts from 0, giving 0 - 1 - 2 = -3. Divide starts from 1 and skips the zero: 1
  // / 8 / 2 = 0.0625. An empty list returns the starting value, which is 1 for Multiply and the
  // lowest float for Max.
  const std::vector<Case> cases = {
      {Op::Max, "<l><v>3</v><v>x</v><v>-1</v></l>", 3.0f},
      {Op::Min, "<l><v>3</v><v>x</v><v>-1</v></l>", -1.0f},
      {Op::Add, "<l><v>1.5</v><v> 2 </v><v>(1)</v></l>", 2.5f},
      {Op::Subtract, "<l><v>1</v><v>2</v></l>", -3.0f},
      {Op::Multiply, "<l><v>2</v><v>3</v></l>", 6.0f},
      {Op::Divide, "<l><v>8</v><v>0</v><v>2</v></l>", 0.0625f},
      {Op::Multiply, "<l/>", 1.0f},
      {Op::Max, "<l/>", -3.4028235e38f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(data::XmlNodeListMaths::Fold(list(c.xml), c.op), c.result) << c.xml;
}

TEST_F(XmlQueryActionsTest, TheFoldTruncatesTowardZeroAndReportsAMissingList) {
  VetrixXmlUtils::StoreNodeList(std::make_shared<const engine::xml::XmlNodeList>(
                                    VetrixXmlUtils::StringToNode("<l><v>-0.7</v><v>-2</v></l>").childNodes()),
                                "numbers");
  // The first action must find its list and send nothing, or the machine would end in ERROR before
  // the second one reports the missing list.
  RunMachine(R"({"$type": "Ludomat.Actions.XmlNodeListMaths", "nodeListReference": "numbers", "operation": "Add",
      "resultInt": {"$var": "id"}, "resultFloat": {"$var": "price"}, "noNodeListEvent": "ERROR"},
      {"$type": "Ludomat.Actions.XmlNodeListMaths", "nodeListReference": "none", "noNodeListEvent": "NOT_FOUND"})",
             kVariables);
  // The sum is -0.7 - 2 = -2.7. Dropping the fraction gives -2, where rounding or taking the floor
  // would give -3.
  EXPECT_EQ(M().GetFsmInt("id")->Value, -2);
  EXPECT_FLOAT_EQ(M().GetFsmFloat("price")->Value, -2.7f);
  EXPECT_EQ(ActiveState("Box"), "NOT_FOUND");
}

}  // namespace
}  // namespace ludomat::testing
