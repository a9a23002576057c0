/*
 * Turns texts entered by a designer into reads, writes and lookups on XML nodes. GetNodeProperty
 * and SetNodeProperty classify a property by its first character, and SetNodeProperties and
 * XmlPropertiesStorage::Store apply that grammar entry by entry. XmlSource::Resolve picks a node
 * from text, an asset, a proxy component or a stored name, while XmlXPathQuery::Parse fills a
 * query template from variables. The proxy lookups all end in FindComponentOfTypeByName, which
 * uses the reference text to choose between components. Missing data is mostly logged and answered
 * with an empty value, but XPath errors pass through to the caller.
 */
#include "addons/data/XmlActionBases.h"

#include <cstddef>
#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/TextParams.h"
#include "addons/data/XmlTexts.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/LudomatUtils.h"

namespace ludomat::data {

namespace rt = engine::rt;
using actions::TextRef;

namespace {

// The XPath text of a property that starts with the separator or a period; none for the
// other forms. A leading separator selects from the node, not from the document root.
std::optional<std::string> XPathOf(std::string_view property) {
  // Tested first because front() on an empty view is undefined; an empty property is then treated
  // as a child name.
  if (property.empty()) return std::nullopt;
  if (property.front() == texts::kPathSeparator) return "." + std::string(property);
  if (property.front() == '.') return std::string(property);
  return std::nullopt;
}

}  // namespace

// ---- property grammar ---------------------------------------------------------------------

std::string XmlActionsBase::GetNodeProperty(const XmlNode& node, std::string_view property) {
  if (!node) return {};
  // The marker itself is cut off by substr(1). A missing attribute reads as empty text without a
  // warning, unlike a missing XPath target.
  if (!property.empty() && property.front() == texts::kAttributeMarker) {
    const XmlNode attribute = node.attribute(property.substr(1));
    return attribute ? attribute.innerText() : std::string();
  }
  if (const std::optional<std::string> xpath = XPathOf(property)) {
    const XmlNode target = node.selectSingleNode(*xpath);
    if (!target) {
      engine::Debug::LogWarning(std::string(property) + std::string(texts::kXPathNotFound));
      return {};
    }
    return target.innerText();
  }
  // Because of this fallback, a name without a matching child yields the node's whole inner text,
  // not an empty result.
  const XmlNode child = node.childElement(property);
  return child ? child.innerText() : node.innerText();
}

// Makes the same choice as GetNodeProperty in the same order, so a path that reads a target also
// writes it. The two differ for a plain name without a child: the getter falls back to the node
// itself, while this changes nothing, so such a name cannot overwrite the node's whole content.
void XmlActionsBase::SetNodeProperty(const XmlNode& node, std::string_view property, std::string_view value) {
  if (!node) return;
  if (!property.empty() && property.front() == texts::kAttributeMarker) {
    node.setAttribute(property.substr(1), value);
    return;
  }
  if (const std::optional<std::string> xpath = XPathOf(property)) {
    const XmlNode target = node.selectSingleNode(*xpath);
    if (!target) {
      engine::Debug::LogWarning(std::string(property) + std::string(texts::kXPathNotFound));
      return;
    }
    target.setInnerText(value);
    return;
  }
  if (const XmlNode child = node.childElement(property)) child.setInnerText(value);
}

// Pairs are applied in list order and nothing is rolled back: with three names and two values, the
// first two are set and then the error is logged. Surplus values are ignored.
void SetNodeProperties(const XmlNode& node, const std::vector<Var<FsmString>>& names,
                       const std::vector<Var<FsmString>>& values) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i >= values.size()) {
      engine::Debug::LogError(texts::kValuesShorterEdit);
      return;
    }
    XmlActionsBase::SetNodeProperty(node, TextRef(names[i]), TextRef(values[i]));
  }
}

// ---- proxy lookup -------------------------------------------------------------------------

engine::Ref<VetrixProxyBase> FindComponentOfTypeByName(const rt::Type* type,
                                                       const engine::Ref<engine::GameObject>& target,
                                                       std::string_view reference, bool silent) {
  if (!target) {
    if (!silent) engine::Debug::LogError(texts::kLookupMissingObject);
    return {};
  }
  // Type objects are compared by address, so a component of a derived type is not collected.
  std::vector<engine::Ref<VetrixProxyBase>> found;
  for (const engine::Ref<VetrixProxyBase>& proxy : target->GetComponents<VetrixProxyBase>())
    if (proxy && &proxy->GetType() == type) found.push_back(proxy);
  // A null type matches no component and ends in the not-found message with an empty name.
  const std::string typeName = type != nullptr ? type->Name() : std::string();
  const auto notFound = [&]() -> engine::Ref<VetrixProxyBase> {
    if (!silent) engine::Debug::LogError(typeName + std::string(texts::kLookupNotFound));
    return {};
  };
  if (found.size() >= 2) {
    // This message does not end the lookup: a component whose own reference is empty too can still
    // be returned below.
    if (reference.empty() && !silent)
      engine::Debug::LogError(std::string(texts::kLookupSeveralA) + typeName + std::string(texts::kLookupSeveralB) +
                              typeName + std::string(texts::kLookupSeveralC));
    // When several components carry the same reference, the first in GetComponents order wins.
    for (const engine::Ref<VetrixProxyBase>& proxy : found)
      if (proxy->reference == reference) return proxy;
    if (reference.empty()) return notFound();
    if (!silent)
      engine::Debug::LogError(typeName + std::string(texts::kLookupNoMatchA) + std::string(reference) +
                              std::string(texts::kLookupNoMatchB));
    return {};
  }
  if (found.size() == 1) {
    // A lone component is accepted without a reference, but a given reference must still match: a
    // single proxy named A is found for the empty text and for A, not for B.
    if (!reference.empty() && found.front()->reference != reference) {
      if (!silent) engine::Debug::LogError(typeName + std::string(texts::kLookupMismatch));
      return {};
    }
    return found.front();
  }
  return notFound();
}

engine::Ref<VetrixXmlProxy> FindXmlProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference) {
  const engine::Ref<VetrixProxyBase> found =
      FindComponentOfTypeByName(rt::TypeOf<VetrixXmlProxy>(), target, reference, false);
  // The lookup returns the proxy base type, so the result is narrowed here; the truth test then
  // replaces a ref that is not present with a plain empty one.
  engine::Ref<VetrixXmlProxy> proxy = found.as<VetrixXmlProxy>();
  return proxy ? proxy : engine::Ref<VetrixXmlProxy>();
}

namespace {

// Serves both proxy bases, which differ only in the component type they search for. The field has
// the base type, so the cast is used purely as a check and the uncast ref is stored.
template <class ProxyType>
bool SetUp(engine::Ref<VetrixProxyBase>& proxy, const engine::Ref<engine::GameObject>& target,
           std::string_view reference) {
  // Returning here skips the lookup with its messages and leaves the field as it was. Past this
  // line the field is overwritten, with an empty ref when the lookup fails.
  if (!target) return false;
  const engine::Ref<VetrixProxyBase> found = FindComponentOfTypeByName(rt::TypeOf<ProxyType>(), target, reference, false);
  proxy = found.as<ProxyType>() ? found : engine::Ref<VetrixProxyBase>();
  return static_cast<bool>(proxy);
}

bool Valid(FsmStateAction& action, const engine::Ref<VetrixProxyBase>& proxy, std::string_view message) {
  if (proxy) return true;
  action.LogError(message);
  return false;
}

}  // namespace

bool XmlProxyActionsBase::SetUpProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference) {
  return SetUp<VetrixXmlProxy>(proxy, target, reference);
}
bool XmlProxyActionsBase::IsProxyValid() { return Valid(*this, proxy, texts::kXmlProxyMissing); }

bool DataProxyActionsBase::SetUpProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference) {
  return SetUp<VetrixProxyVariantA>(proxy, target, reference);
}
bool DataProxyActionsBase::IsProxyValid() { return Valid(*this, proxy, texts::kDataProxyMissing); }

// ---- source -------------------------------------------------------------------------------

XmlSource::XmlSource() : sourceLabels(std::begin(texts::kSourceLabels), std::end(texts::kSourceLabels)) {}

XmlNode XmlSource::Resolve() const {
  // The kind is a plain integer, so a number outside the enum is possible; it reaches default and
  // gives a null node, as a failed parse or a missing asset does.
  switch (static_cast<XmlSourceKind>(sourceKind)) {
    case XmlSourceKind::String:
    case XmlSourceKind::StringVariable: return ParseString(TextRef(xmlText));
    case XmlSourceKind::TextAsset: return textAsset ? ParseString(textAsset->text()) : XmlNode();
    // The holder may be null, so it is tested before its Value is read. An empty target makes
    // FindXmlProxy log its error, and the result is a null node.
    case XmlSourceKind::Proxy: {
      const engine::Ref<engine::GameObject> target =
          proxyGameObject ? proxyGameObject->Value : engine::Ref<engine::GameObject>();
      const engine::Ref<VetrixXmlProxy> proxy = FindXmlProxy(target, TextRef(proxyReference));
      return proxy ? proxy->node() : XmlNode();
    }
    case XmlSourceKind::Reference: return VetrixXmlUtils::RetrieveNode(TextRef(storedReference));
    default: return {};
  }
}

XmlNode XmlSource::ParseString(std::string_view text) {
  // Only XmlException becomes a null node; other exceptions reach the caller.
  try {
    return engine::xml::XmlDocument::Parse(text).documentElement();
  } catch (const engine::xml::XmlException& e) {
    engine::Debug::Log(text);
    engine::Debug::LogWarning(e.what());
    return {};
  }
}

// ---- properties ---------------------------------------------------------------------------

void XmlPropertiesStorage::Store(const ludomat::Fsm* fsm, const XmlNode& node) {
  // Variables filled before a stop or an XPath exception keep their new values. A null node does
  // not stop the loop: each property then reads as empty text, which is still parsed and applied.
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // A null entry counts as a missing value and ends the loop instead of being skipped.
    if (i >= values.size() || values[i] == nullptr) {
      engine::Debug::LogError(texts::kValuesShorter);
      return;
    }
    const std::string text = XmlActionsBase::GetNodeProperty(node, TextRef(properties[i]));
    const rt::Box typed = LudomatUtils::ParseValueFromStringByType(text, values[i]->Type());
    LudomatUtils::ApplyValueToFsmVar(fsm, values[i].get(), typed, LudomatUtils::ValueRules::Converting);
  }
}

void XmlPropertiesTypes::BuildIndex() {
  // Replaces an existing index with an empty map, so a repeated call picks up changed lists.
  // GetTypeOf alone goes on using the index it has.
  typeIndex_.emplace();
  for (std::size_t i = 0; i < properties.size(); ++i) {
    const std::string& name = TextRef(properties[i]);
    // A name past the end of types gets -1, the same answer GetTypeOf gives for an unlisted name.
    const int type = i < types.size() ? types[i] : -1;
    // Inserting leaves an existing entry alone, so the first listing of a name wins and later ones
    // only warn.
    if (!typeIndex_->emplace(name, type).second) engine::Debug::LogWarning(std::string(texts::kRepeatedName) + name);
  }
}

int XmlPropertiesTypes::GetTypeOf(std::string_view name) {
  if (!typeIndex_) BuildIndex();
  const auto it = typeIndex_->find(name);
  return it == typeIndex_->end() ? -1 : it->second;
}

// ---- query template -----------------------------------------------------------------------

std::string XmlXPathQuery::Parse(const ludomat::Fsm* fsm) {
  // The replacements are made in a copy, so the template keeps its placeholders for the next call.
  std::string result = TextRef(query);
  for (std::size_t i = 0; i < variables.size(); ++i) {
    FsmVariable* variable = variables[i].get();
    // A skipped variable still uses up its number, since placeholders count positions in the list.
    if (variable == nullptr || variable->IsNone()) continue;
    // A holder bound to a machine variable reads its current value.
    variable->UpdateValue();
    // The closing marker keeps the numbers apart: _1_ does not occur inside _10_.
    const std::string placeholder =
        std::string(texts::kPlaceholderMarker) + std::to_string(i) + std::string(texts::kPlaceholderMarker);
    if (result.find(placeholder) == std::string::npos) continue;
    const std::string value = LudomatUtils::ParseFsmVarToString(fsm, variable);
    // The search resumes behind the inserted text, so a value that contains its own placeholder is
    // not expanded again and the loop ends. With variable 0 reading 7, _0_/_0_ first becomes
    // 7/_0_, the search goes on at position 1, and the result is 7/7.
    for (std::size_t at = 0; (at = result.find(placeholder, at)) != std::string::npos; at += value.size())
      result.replace(at, placeholder.size(), value);
  }
  lastQuery = result;
  return result;
}

// ---- registration -------------------------------------------------------------------------

void RegisterXmlBaseTypes(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  // The proxy members of the two proxy bases are not registered as fields; SetUpProxy fills them
  // at run time.
  reg.type<XmlActionsBase>(ns, "XmlActionsBase").base<FsmStateAction>().abstract();
  reg.type<XmlProxyActionsBase>(ns, "XmlProxyActionsBase").base<FsmStateAction>().abstract();
  reg.type<DataProxyActionsBase>(ns, "DataProxyActionsBase").base<FsmStateAction>().abstract();
  reg.type<XmlSource>(ns, "XmlSource")
      .base<FsmStateAction>()
      .attributes(ParamTooltipAttribute("Where an XML action takes its node from (a parameter, not an action of its own)."))
      .field("sourceLabels", &XmlSource::sourceLabels)
      .field("sourceKind", &XmlSource::sourceKind)
      .field("textAsset", &XmlSource::textAsset)
      .field("xmlText", &XmlSource::xmlText)
      .field("proxyGameObject", &XmlSource::proxyGameObject)
      .field("proxyReference", &XmlSource::proxyReference)
      .field("storedReference", &XmlSource::storedReference)
      .field("showSource", &XmlSource::showSource)
      .field("showPreview", &XmlSource::showPreview);
  reg.type<XmlPropertiesStorage>(ns, "XmlPropertiesStorage")
      .base<FsmStateAction>()
      .attributes(ParamTooltipAttribute("Property paths of a node read into variables (a parameter, not an action of its own)."))
      .field("properties", &XmlPropertiesStorage::properties)
      .field("values", &XmlPropertiesStorage::values);
  // The name index is not a field here, as BuildIndex derives it from these two lists.
  reg.type<XmlPropertiesTypes>(ns, "XmlPropertiesTypes")
      .base<FsmStateAction>()
      .attributes(ParamTooltipAttribute("Names with the variable type their texts are read as (a parameter, not an action of its own)."))
      .field("properties", &XmlPropertiesTypes::properties)
      .field("types", &XmlPropertiesTypes::types);
  reg.type<XmlXPathQuery>(ns, "XmlXPathQuery")
      .base<FsmStateAction>()
      .attributes(ParamTooltipAttribute("An XPath query with _0_, _1_ ... replaced by variables' texts (a parameter, not an action of its own)."))
      .field("query", &XmlXPathQuery::query)
      .field("variables", &XmlXPathQuery::variables)
      .field("showVariables", &XmlXPathQuery::showVariables)
      .field("lastQuery", &XmlXPathQuery::lastQuery);
}

}  // namespace ludomat::data
