/*
 * Checks the conversion of JSON text into an XML document. Converted runs the conversion and
 * reduces its result to one string, either the error with a prefix or the elements in compact
 * form, so that successes and failures share one table. The remaining checks cover parse errors
 * and the nesting limit, and read a deeply nested result back through the XML parser.
 */
#include "addons/data/JsonToXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/data/JsonTexts.h"
#include "engine/xml/Xml.h"
#include "tests/support/EngineTest.h"

namespace ludomat::data {
namespace {
namespace xml = engine::xml;

// Elements as compact text: <name>text or children</name>, <name/> when empty.
std::string Compact(const xml::XmlNode& node) {
  // Text is added unescaped and attributes are left out, so expected strings show raw characters
  // such as <&>. An element holding empty text looks the same as one without children, which is
  // why null and "" both appear as an empty tag.
  if (node.type() != xml::XmlNodeType::Element) return node.innerText();
  std::string inner;
  for (const auto& child : node.childNodes()) inner += Compact(child);
  if (inner.empty()) return "<" + node.name() + "/>";
  return "<" + node.name() + ">" + inner + "</" + node.name() + ">";
}

std::string Converted(std::string_view json, std::string_view root) {
  const JsonToXmlResult result = ConvertJsonTextToXml(json, root);
  if (!result.error.empty()) return "error: " + result.error;
  return Compact(result.document.documentElement());
}

class JsonToXmlTest : public testing::EngineTest {};

TEST_F(JsonToXmlTest, MapsMembersInOrderUnderTheRoot) {
  // An array repeats its member's name for each item, and an array inside it becomes one element
  // of that name wrapping its own items. With an empty root name the single member must supply the
  // root, so even {"a":[1]} is refused. A character unfit for a name is written as its hexadecimal
  // code, a space as _x0020_.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {R"({"z":{"b":1,"c":[true,"x"]},"a":null,"m":""})", "root",
       "<root><z><b>1</b><c>true</c><c>x</c></z><a/><m/></root>"},
      {R"({"only":{"x":false}})", "", "<only><x>false</x></only>"},
      {R"({"a":[[1,2],[3],[]]})", "r", "<r><a><a>1</a><a>2</a></a><a><a>3</a></a><a/></r>"},
      {R"({"n":1.50,"m":-0,"e":1e5,"u":18446744073709551615})", "r",
       "<r><n>1.50</n><m>0</m><e>1e5</e><u>18446744073709551615</u></r>"},
      {R"({"t":"<&>\"'"})", "r", "<r><t><&>\"'</t></r>"},
      {R"({"a":1,"a":2})", "r", "<r><a>1</a><a>2</a></r>"},
      {R"({})", "r", "<r/>"},
      {R"({"a":[]})", "r", "<r/>"},
      // Names that are no XML names.
      {R"({"1st":1,"a b":2,"":3,"x:y":4,"caf\u00e9":5,"\u4e2d":6,"\u00a7":7,"-a.b":8})", "my root",
       "<my_x0020_root><_x0031_st>1</_x0031_st><a_x0020_b>2</a_x0020_b><_>3</_><x_x003A_y>4</x_x003A_y>"
       "<caf\u00e9>5</caf\u00e9><\u4e2d>6</\u4e2d><_x00A7_>7</_x00A7_><_x002D_a.b>8</_x002D_a.b></my_x0020_root>"},
      // Failures.
      {R"({"a":1,"b":2})", "", std::string("error: ") + std::string(texts::kJsonXmlSeveralRoots)},
      {R"({"a":[1]})", "", std::string("error: ") + std::string(texts::kJsonXmlSeveralRoots)},
      {R"({})", "", std::string("error: ") + std::string(texts::kJsonXmlNoRoot)},
      {R"([1,2])", "r", std::string("error: ") + std::string(texts::kJsonXmlNotObject)},
      {R"("text")", "r", std::string("error: ") + std::string(texts::kJsonXmlNotObject)},
      {R"({"a":"\u0001"})", "r", std::string("error: ") + std::string(texts::kJsonXmlBadCharacter) + "a"},
      {R"({"a":"\uffff"})", "r", std::string("error: ") + std::string(texts::kJsonXmlBadCharacter) + "a"},
  };
  for (const auto& [json, root, expected] : cases) EXPECT_EQ(Converted(json, root), expected) << json;
}

TEST_F(JsonToXmlTest, ReportsItsOwnErrors) {
  // Columns count from 1: in {"a":} the closing brace is the sixth character.
  EXPECT_EQ(Converted(R"({"a":})", "r"),
            "error: Json to Xml: parse error at line 1, column 6: syntax error while parsing value - unexpected '}'; "
            "expected '[', '{', or a literal");
  // The first 37 characters end inside the word "line", so the position and the parser's wording
  // stay open.
  EXPECT_EQ(Converted("", "r").substr(0, 37), "error: Json to Xml: parse error at li");
  EXPECT_EQ(Converted(R"({"a":1} x)", "r").substr(0, 37), "error: Json to Xml: parse error at li");

  // Deeper than the XML reader would take: an error, not a document it cannot read back.
  std::string deep;
  // Two nested objects under "r" give three nested elements, so kMaxDepth objects give kMaxDepth +
  // 1 and must fail. The kMaxDepth - 2 objects further down give kMaxDepth - 1 elements and must
  // pass.
  for (int i = 0; i < xml::kMaxDepth; ++i) deep += "{\"a\":";
  deep += "1" + std::string(xml::kMaxDepth, '}');
  EXPECT_EQ(Converted(deep, "r"), std::string("error: ") + std::string(texts::kJsonXmlTooDeep));
  std::string fits;
  for (int i = 0; i < xml::kMaxDepth - 2; ++i) fits += "{\"a\":";
  fits += "1" + std::string(xml::kMaxDepth - 2, '}');
  const JsonToXmlResult result = ConvertJsonTextToXml(fits, "r");
  ASSERT_EQ(result.error, "");
  // What the conversion built, written and read again.
  EXPECT_NO_THROW(xml::XmlDocument::Parse(result.document.documentElement().toIndentedString()));
}

}  // namespace
}  // namespace ludomat::data
