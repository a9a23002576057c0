/*
 * Keeps an XML node on a component and relays changes in its document as machine events. Loading
 * and injecting both set node_ and then call RegisterNodeEvents, which subscribes to the node's
 * whole document. The document calls back into OnNodeEvent, which picks the event name and sends
 * it to the target. The text copy in contentString is separate and is written only by
 * RefreshStringVersion.
 */
#include "addons/data/XmlProxy.h"

#include <memory>
#include <utility>

#include "addons/data/XmlTexts.h"
#include "addons/data/XmlUtils.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::data {

namespace xml = engine::xml;

bool VetrixXmlProxy::eventsEnabled = true;

void VetrixXmlProxy::Awake() {
  if (useTextAsset && textAsset) LoadFromString(textAsset->text());
}

void VetrixXmlProxy::LoadFromString(std::string_view text) {
  // If parsing yields no node, the proxy holds none and RegisterNodeEvents returns without
  // subscribing.
  node_ = VetrixXmlUtils::StringToNode(text);
  RegisterNodeEvents();
}

void VetrixXmlProxy::InjectNode(const xml::XmlNode& node) {
  node_ = node;
  RegisterNodeEvents();
}

void VetrixXmlProxy::InjectNodeList(const xml::XmlNodeList& list) {
  // Importing makes deep copies owned by the new document, so the caller's nodes stay where they
  // are. Null items are skipped, and an empty list still gives an empty wrapper. Subscribing comes
  // last, so building the wrapper sends no events.
  const xml::XmlDocument document = xml::XmlDocument::Create();
  node_ = document.createElement(texts::kNodeListWrapperName);
  for (const xml::XmlNode& item : list)
    if (item) node_.appendChild(document.importNode(item, true));
  RegisterNodeEvents();
}

void VetrixXmlProxy::RefreshStringVersion() {
  // This is a snapshot: a later edit of the node reaches contentString only when this runs again.
  contentString = VetrixXmlUtils::NodeToString(node_);
  stringUpToDate = true;
}

void VetrixXmlProxy::RegisterNodeEvents() {
  if (!node_) return;
  const xml::XmlDocument document = node_.ownerDocument();
  // The proxy is held weakly: a freed proxy's subscription lapses, a destroyed one is
  // skipped; subscribing the same document again adds nothing.
  std::shared_ptr<engine::rt::Object> self = weak_from_this().lock();
  // A proxy that no shared_ptr owns has no weak reference to itself, so it cannot subscribe.
  if (!self) return;
  std::weak_ptr<engine::rt::Object> weak = self;
  // The callback ignores which node changed, so an edit anywhere in the document counts, even
  // outside the held node.
  document.subscribe(self, [weak](xml::XmlChange change, const xml::XmlNode&) {
    const std::shared_ptr<engine::rt::Object> held = weak.lock();
    auto* proxy = dynamic_cast<VetrixXmlProxy*>(held.get());
    if (proxy == nullptr || proxy->isDestroyed()) return;
    proxy->OnNodeEvent(change);
  });
}

void VetrixXmlProxy::OnNodeEvent(xml::XmlChange change) {
  // Events that arrive while the switch is off or the target is missing are dropped, not queued.
  if (!eventTarget || !eventsEnabled) return;
  std::string_view name;
  switch (change) {
    case xml::XmlChange::Insert: name = texts::kNodeInserted; break;
    case xml::XmlChange::Change: name = texts::kNodeChanged; break;
    case xml::XmlChange::Remove: name = texts::kNodeRemoved; break;
    default: return;
  }
  LudomatUtils::SendEventToGameObject(eventTarget, eventTarget->gameObject(), name);
}

std::string XmlNodeObject::ToString() const { return std::string(texts::kNodeObjectLabel); }

void XmlNodeListObject::setNodeList(xml::XmlNodeList list) {
  // The text has to be made before the move below, which leaves the parameter's content
  // unspecified.
  engine::Debug::Log(VetrixXmlUtils::NodeListToString(&list));
  nodeList_ = std::move(list);
}

std::string XmlNodeListObject::ToString() const { return std::string(texts::kNodeListObjectLabel); }

void RegisterXmlProxyTypes(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kNamespace;
  reg.type<VetrixProxyBase>(ns, "VetrixProxyBase")
      .base<engine::MonoBehaviour>()
      .field("reference", &VetrixProxyBase::reference);
  reg.type<VetrixProxyVariantA>(ns, "VetrixProxyVariantA").base<VetrixProxyBase>();
  reg.type<VetrixProxyVariantB>(ns, "VetrixProxyVariantB").base<VetrixProxyBase>();
  reg.type<VetrixXmlProxy>(ns, "VetrixXmlProxy")
      .base<VetrixProxyBase>()
      .field("auxText", &VetrixXmlProxy::auxText)
      .field("useTextAsset", &VetrixXmlProxy::useTextAsset)
      .field("textAsset", &VetrixXmlProxy::textAsset)
      .field("stringUpToDate", &VetrixXmlProxy::stringUpToDate)
      .field("contentString", &VetrixXmlProxy::contentString)
      .field("eventTarget", &VetrixXmlProxy::eventTarget);
  reg.type<XmlNodeObject>(ns, "XmlNodeObject").base<engine::Object>();
  reg.type<XmlNodeListObject>(ns, "XmlNodeListObject").base<engine::Object>();
}

}  // namespace ludomat::data
