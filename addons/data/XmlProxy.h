#pragma once
// The XML proxy components and the engine-object wrappers of nodes.
//
// VetrixXmlProxy holds one node of a document (loaded from a text asset at wake-up, from a
// text, or injected) and turns every change of that node's document into a machine event
// (XML_NODE_INSERTED, XML_NODE_CHANGED, XML_NODE_REMOVED) sent synchronously to the
// machines on its event target's game object. Each proxy subscribes once per document and
// stays subscribed to documents it held before; a destroyed proxy hears nothing.

#include <string>
#include <string_view>

#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TextAsset.h"
#include "engine/xml/Xml.h"
#include "hosting/LudomatFSM.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

class VetrixProxyBase : public engine::MonoBehaviour {
 public:
  // The author-given name that tells several proxies on one game object apart.
  std::string reference;
};

class VetrixProxyVariantA final : public VetrixProxyBase {};
class VetrixProxyVariantB final : public VetrixProxyBase {};

class VetrixXmlProxy final : public VetrixProxyBase {
 public:
  std::string auxText;
  bool useTextAsset = false;
  engine::Ref<engine::TextAsset> textAsset;
  bool stringUpToDate = false;
  std::string contentString;
  engine::Ref<LudomatFSM> eventTarget;
  // The switch of node events for every XML proxy (on after an engine reset).
  static bool eventsEnabled;

  const engine::xml::XmlNode& node() const noexcept { return node_; }
  // Subscribes nothing.
  void setNode(const engine::xml::XmlNode& node) { node_ = node; }

  void Awake() override;
  void LoadFromString(std::string_view text);
  void InjectNode(const engine::xml::XmlNode& node);
  // The items, copied into a new document, become the children of a new wrapper element
  // (not placed in that document), which the proxy then holds.
  void InjectNodeList(const engine::xml::XmlNodeList& list);
  void RefreshStringVersion();
  void RegisterNodeEvents();
  void OnNodeEvent(engine::xml::XmlChange change);

 private:
  engine::xml::XmlNode node_;
};

// Lets a node travel where an engine object is expected.
class XmlNodeObject final : public engine::Object {
 public:
  engine::xml::XmlNode node;
  std::string ToString() const override;
};

class XmlNodeListObject final : public engine::Object {
 public:
  const engine::xml::XmlNodeList& nodeList() const noexcept { return nodeList_; }
  // Writes the list's text to the engine's information log, then keeps it.
  void setNodeList(engine::xml::XmlNodeList list);
  std::string ToString() const override;

 private:
  engine::xml::XmlNodeList nodeList_;
};

void RegisterXmlProxyTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
