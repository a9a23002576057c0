#pragma once
// VetrixXmlUtils: the process-wide named stores of XML nodes and node lists, and the
// conversions between text and nodes. The stores hold references: a stored node stays in
// its document, so a change through any holder is seen through every name. Names compare
// exactly; an empty name is warned about and still used. The stores and the last parse
// error live for the run (an engine reset clears them).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xml/Xml.h"

namespace ludomat::data {

using engine::xml::XmlNode;
using engine::xml::XmlNodeList;
using XmlNodeListPtr = std::shared_ptr<const XmlNodeList>;

class VetrixXmlUtils {
 public:
  VetrixXmlUtils() = delete;

  static void StoreNode(const XmlNode& node, std::string_view name);
  // A null node for a name never stored (and for one stored as null).
  static XmlNode RetrieveNode(std::string_view name);
  static bool HasNode(std::string_view name);
  static void StoreNodeList(XmlNodeListPtr list, std::string_view name);
  static XmlNodeListPtr RetrieveNodeList(std::string_view name);

  // The document element of the parsed text; null on a parse error, whose message is kept
  // in LastError.
  static XmlNode StringToNode(std::string_view text);
  static const std::string& LastError();

  static std::string NodeToString(const XmlNode& node) { return NodeToStringIndented(node, 2); }
  static std::string NodeToStringIndented(const XmlNode& node, int indentation);
  static std::string NodeListToString(const XmlNodeList* list) { return NodeListToStringIndented(list, 2); }
  static std::string NodeListToStringIndented(const XmlNodeList* list, int indentation);

  // Empties the stores and the last error (an engine reset runs it).
  static void Clear();
};

}  // namespace ludomat::data
