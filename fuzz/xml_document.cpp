// Fuzz harness over the XML document model: any text parsed (refused cleanly or a
// document), an XPath expression from the input run from the root, the nodes found
// edited (attributes, inner text, children placed, moved and removed) and the document
// written back. The written text of a parsed document parses again, and writing that
// gives the same text.
//
// Input: the XPath expression, a newline, then the XML text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Exceptions.h"
#include "engine/xml/Xml.h"

namespace {

namespace xml = engine::xml;

void Check(bool condition) {
  if (!condition) std::abort();
}

void Edit(const xml::XmlDocument& doc, const std::vector<xml::XmlNode>& found) {
  const xml::XmlNode root = doc.documentElement();
  std::size_t n = 0;
  for (const xml::XmlNode& node : found) {
    if (++n > 16) break;
    try {
      switch (n % 5) {
        case 0: node.setInnerText("t<&>\"]]>"); break;
        case 1: node.setAttribute("fz", "v&\"<"); break;
        case 2: node.appendChild(doc.createElement("added")); break;
        case 3: root.prependChild(node); break;  // a move, or an error for an ancestor
        default: node.removeAll(); break;
      }
    } catch (const engine::rt::Exception&) {
      // Impossible edits are refused with the runtime's errors.
    }
  }
  if (!found.empty() && found.back().parent()) {
    const xml::XmlNode removed = found.back();
    removed.parent().removeChild(removed);
    Check(removed.toIndentedString().size() <= 64u * 1024u * 1024u);  // still a whole node
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string_view xpath = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
  const std::string_view text = cut == std::string_view::npos ? input : input.substr(cut + 1);

  xml::XmlDocument doc;
  try {
    doc = xml::XmlDocument::Parse(text);
  } catch (const xml::XmlException&) {
    return 0;
  }
  const xml::XmlNode root = doc.documentElement();
  Check(static_cast<bool>(root));

  // Written, parsed again and written again: the same text.
  const std::string written = root.toIndentedString();
  const std::string again = xml::XmlDocument::Parse(written).documentElement().toIndentedString();
  Check(again == written);

  std::vector<xml::XmlNode> found;
  if (!xpath.empty()) {
    try {
      found = root.selectNodes(xpath);
    } catch (const xml::XPathException&) {
    }
  }
  if (found.empty()) found = root.childNodes();
  Edit(doc, found);
  const std::string edited = root.toIndentedString();
  (void)xml::WriteNodeList(found, "<result>", "</result>");
  (void)root.innerText();
  xml::XmlDocument::Parse(edited);  // edits keep the document well formed
  return 0;
}
