/*
 * On entering its state, copies one XML node into a hash table, one entry for each attribute and
 * child node. OnEnter has the base class bind the table's proxy first, because ReadNode writes
 * into the table that this step selects. ReadNode's result then decides which feedback event goes
 * out, and the action finishes in the same call.
 */
#include "addons/data/XmlHashTableActions.h"

#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "addons/collections/CollectionTexts.h"
#include "addons/data/XmlTexts.h"
#include "core/VariableType.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Collections.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::data {

namespace rt = engine::rt;
using actions::NoneVar;
using actions::SendIfSet;

void HashTableFromXmlNode::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  reference = NoneVar<FsmString>();
  xmlSource.reset();
  storeProperties = std::make_shared<XmlPropertiesTypes>();
  successEvent.reset();
  failureEvent.reset();
}

void HashTableFromXmlNode::OnEnter() {
  // A failed set-up finishes without sending failureEvent; that event is for a failed ReadNode.
  if (!SetUpFrom(gameObject, reference)) {
    Finish();
    return;
  }
  const bool ok = ReadNode();
  SendIfSet(*this, ok ? successEvent : failureEvent);
  Finish();
}

bool HashTableFromXmlNode::ReadNode() {
  if (!IsProxyValid()) return false;
  const auto resolve = [this] { return xmlSource ? xmlSource->Resolve() : XmlNode(); };
  // This first resolution only tests that there is a node, so the table is untouched when there is
  // none.
  if (!resolve()) {
    engine::Debug::LogWarning(texts::kNoNodeForTable);
    return false;
  }
  // Nothing is removed here beforehand, so entries under other keys survive the read.
  rt::Hashtable& table = Table();
  const auto put = [&](const std::string& key, const XmlNode& node) {
    // Attributes are looked up by their marked key, the same one they are stored under. Without a
    // type list the type is -1.
    const int type = storeProperties ? storeProperties->GetTypeOf(key) : -1;
    table.Set(rt::Box(key), LudomatUtils::ParseValueFromStringByType(node.innerText(), static_cast<VariableType>(type)));
  };
  // Each part reads a fresh resolution: a text source is parsed again.
  for (const XmlNode& attribute : resolve().attributes()) put(texts::kAttributeMarker + attribute.name(), attribute);
  // Children that share a name share one key, so repeated elements do not get separate entries.
  for (const XmlNode& child : resolve().childNodes()) put(child.name(), child);
  return true;
}

// RegisterXmlTypes does not call this, so the action needs its own registration call.
void RegisterXmlHashTableActions(rt::TypeRegistry& reg) {
  namespace ct = collections::texts;
  reg.type<HashTableFromXmlNode>(texts::kActionsNamespace, "HashTableFromXmlNode")
      .base<collections::HashTableActions>()
      .attributes(ActionCategoryAttribute(std::string(texts::kHashTableCategory)),
                  ParamTooltipAttribute("Parse a XmlNode properties and attributes inside a HashTable"))
      .field("gameObject", &HashTableFromXmlNode::gameObject, ParamSectionAttribute(std::string(ct::kSetUpSection)),
             ParamRequiredAttribute(), ParamTooltipAttribute(std::string(ct::kHashTableGameObjectTip)))
      .field("reference", &HashTableFromXmlNode::reference, ParamTooltipAttribute(std::string(ct::kHashTableReferenceTip)))
      .field("xmlSource", &HashTableFromXmlNode::xmlSource, ParamSectionAttribute("XML Source"))
      .field("storeProperties", &HashTableFromXmlNode::storeProperties)
      .field("successEvent", &HashTableFromXmlNode::successEvent, ParamSectionAttribute("Feedback"))
      .field("failureEvent", &HashTableFromXmlNode::failureEvent);
}

}  // namespace ludomat::data
