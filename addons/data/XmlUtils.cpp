/*
 * Keeps named nodes, named node lists and the last parse error in one shared object that the
 * functions reach through TheStores. Nodes and lists have separate maps, so one name can stand for
 * both. Storing under a used name replaces the entry, and retrieving an unknown name gives a null
 * result.
 */
#include "addons/data/XmlUtils.h"

#include <exception>

#include "addons/data/XmlTexts.h"
#include "engine/player/Debug.h"

namespace ludomat::data {

namespace {

// The transparent std::less<> lets find and contains take a string_view without building a
// std::string.
struct Stores {
  std::map<std::string, XmlNode, std::less<>> nodes;
  std::map<std::string, XmlNodeListPtr, std::less<>> lists;
  std::string lastError;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
Stores& TheStores() {
  static Stores stores;
  return stores;
}

void WarnEmpty(std::string_view name) {
  if (name.empty()) engine::Debug::LogWarning(texts::kEmptyStoreName);
}

}  // namespace

void VetrixXmlUtils::StoreNode(const XmlNode& node, std::string_view name) {
  WarnEmpty(name);
  auto& nodes = TheStores().nodes;
  // A key string is made only for a new name. A null node is stored too: HasNode then says true
  // while RetrieveNode gives null.
  if (auto it = nodes.find(name); it != nodes.end()) it->second = node;
  else nodes.emplace(std::string(name), node);
}

XmlNode VetrixXmlUtils::RetrieveNode(std::string_view name) {
  WarnEmpty(name);
  const auto& nodes = TheStores().nodes;
  const auto it = nodes.find(name);
  return it == nodes.end() ? XmlNode() : it->second;
}

bool VetrixXmlUtils::HasNode(std::string_view name) { return TheStores().nodes.contains(name); }

void VetrixXmlUtils::StoreNodeList(XmlNodeListPtr list, std::string_view name) {
  WarnEmpty(name);
  auto& lists = TheStores().lists;
  if (auto it = lists.find(name); it != lists.end()) it->second = std::move(list);
  else lists.emplace(std::string(name), std::move(list));
}

XmlNodeListPtr VetrixXmlUtils::RetrieveNodeList(std::string_view name) {
  WarnEmpty(name);
  const auto& lists = TheStores().lists;
  const auto it = lists.find(name);
  // The caller shares ownership, so its list outlives a later replacement or Clear.
  return it == lists.end() ? nullptr : it->second;
}

XmlNode VetrixXmlUtils::StringToNode(std::string_view text) {
  try {
    return engine::xml::XmlDocument::Parse(text).documentElement();
  } catch (const engine::xml::XmlException& e) {
    // A later successful parse leaves this message in place, so read LastError only after a null
    // result.
    TheStores().lastError = e.what();
    return {};
  }
}

const std::string& VetrixXmlUtils::LastError() { return TheStores().lastError; }

std::string VetrixXmlUtils::NodeToStringIndented(const XmlNode& node, int indentation) {
  if (!node) return std::string(texts::kNullNodeText);
  return node.toIndentedString(indentation);
}

std::string VetrixXmlUtils::NodeListToStringIndented(const XmlNodeList* list, int indentation) {
  // Only a missing list gives the null text; an empty one still goes to the writer.
  if (list == nullptr) return std::string(texts::kNullNodeText);
  return engine::xml::WriteNodeList(*list, texts::kNodeListOpen, texts::kNodeListClose, indentation);
}

void VetrixXmlUtils::Clear() {
  Stores& stores = TheStores();
  stores.nodes.clear();
  stores.lists.clear();
  // LastError returns a reference to this string, so a caller that needs the message afterwards
  // must copy it.
  stores.lastError.clear();
}

}  // namespace ludomat::data
