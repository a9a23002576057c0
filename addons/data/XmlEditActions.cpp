/*
 * Implements the state actions that create, change and clear XML nodes and that move XML between
 * text, stored references and proxy components. Each OnEnter does its work in one go and then
 * calls Finish, after a handled failure too. Nodes pass from action to action by name:
 * VetrixXmlUtils stores them under a reference text and gives them back for it, while proxies are
 * found through FindXmlProxy. The two creating actions share CreateElement and differ in the
 * placement step they hand to it. Where an action has an event for failure, it is sent before
 * Finish.
 */
#include "addons/data/XmlEditActions.h"

#include <exception>
#include <string>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/TextParams.h"
#include "addons/data/XmlTexts.h"
#include "addons/data/XmlUtils.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionCategory.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::data {

namespace rt = engine::rt;
using actions::Given;
using actions::NoneVar;
using actions::SendIfSet;
using actions::TextRef;

namespace {

// What the create and insert actions share: the element is made by the parent's
// document, stored, given its attributes, placed by `place`, then given its text.
template <class Action, class Place>
void CreateElement(Action& action, Place place) {
  // A name that holds no node only sends the event; this function logs nothing for it, unlike the
  // exceptions caught below.
  const XmlNode parent = VetrixXmlUtils::RetrieveNode(TextRef(action.parentReference));
  if (!parent) {
    SendIfSet(action, action.errorEvent);
    return;
  }
  try {
    // A DOM node belongs to the document that made it, so the element must come from the parent's
    // own document to be placed in its tree.
    action.createdNode = parent.ownerDocument().createElement(TextRef(action.nodeName));
    // Storing comes before the steps that can throw, so after a failure the name may already refer
    // to an element that is only partly set up or has no parent.
    if (!TextRef(action.storeReference).empty())
      VetrixXmlUtils::StoreNode(action.createdNode, TextRef(action.storeReference));
    // The names go through the property grammar: one that starts with the attribute marker creates
    // an attribute, while a plain name looks for a child element, which a fresh element does not
    // have. The element is not in the tree yet, so an XPath name cannot reach the parent either.
    SetNodeProperties(action.createdNode, action.attributeNames, action.attributeValues);
    place(parent, action.createdNode);
    if (Given(action.innerText)) action.createdNode.setInnerText(TextRef(action.innerText));
  } catch (const rt::Exception& e) {
    // Nothing is undone here: steps that ran before the exception stay in effect, including the
    // placement when setting the text is what failed.
    engine::Debug::LogWarning(e.what());
    SendIfSet(action, action.errorEvent);
  }
}

engine::Ref<VetrixXmlProxy> ProxyOf(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& gameObject,
                                    const Var<FsmString>& reference) {
  // Without an owning machine the target stays empty; FindXmlProxy then logs its error and returns
  // an empty ref, so callers only have to test the result.
  const engine::Ref<engine::GameObject> target =
      action.Fsm != nullptr ? action.Fsm->GetOwnerDefaultTarget(gameObject.get()) : engine::Ref<engine::GameObject>();
  return FindXmlProxy(target, TextRef(reference));
}

}  // namespace

// ---- create and insert --------------------------------------------------------------------

void XmlCreateNode::Reset() {
  // The created node is left alone, as it is the outcome of a run and not a setting.
  parentReference.reset();
  nodeName.reset();
  innerText.reset();
  attributeNames.clear();
  attributeValues.clear();
  storeReference.reset();
  errorEvent.reset();
}

void XmlCreateNode::OnEnter() {
  // Appending puts the element behind the parent's existing children. CreateElement deals with
  // rt::Exception itself, so Finish is reached after such a failure as well.
  CreateElement(*this, [](const XmlNode& parent, const XmlNode& node) { parent.appendChild(node); });
  Finish();
}

void XmlInsertNode::Reset() {
  parentReference.reset();
  // The value 1 is Prepend, so a reset action places the new element before the parent's existing
  // children.
  insertMode = 1;
  childReference.reset();
  nodeName.reset();
  innerText.reset();
  attributeNames.clear();
  attributeValues.clear();
  storeReference.reset();
  errorEvent.reset();
}

void XmlInsertNode::OnEnter() {
  // CreateElement calls this lambda before it returns, so capturing this is enough. The call sits
  // inside its try block, so an rt::Exception from a placement ends in the warning and the error
  // event.
  CreateElement(*this, [this](const XmlNode& parent, const XmlNode& node) {
    // The mode is a plain integer and may lie outside the enum. With 7, for example, the element
    // is created, stored if asked and given its text, but never gets a parent.
    switch (static_cast<XmlInsertMode>(insertMode)) {
      case XmlInsertMode::Append: parent.appendChild(node); break;
      case XmlInsertMode::Prepend: parent.prependChild(node); break;
      case XmlInsertMode::BeforeChild:
      case XmlInsertMode::BeforeChildAlso:
        // A name that holds no node appends.
        parent.insertBefore(node, VetrixXmlUtils::RetrieveNode(TextRef(childReference)));
        break;
      default: break;  // left out of the tree (still stored when asked)
    }
  });
  Finish();
}

// ---- set and clear ------------------------------------------------------------------------

void XmlSetNodeProperties::Reset() {
  nodeReference.reset();
  attributeNames.clear();
  attributeValues.clear();
  errorEvent.reset();
}

void XmlSetNodeProperties::OnEnter() {
  const XmlNode node = VetrixXmlUtils::RetrieveNode(TextRef(nodeReference));
  if (!node) {
    // A missing node is logged here as well as signalled, whereas the creating actions only send
    // their event.
    engine::Debug::LogWarning(texts::kNodeMissing);
    SendIfSet(*this, errorEvent);
  } else {
    try {
      // Only an exception leads to the error event. A missing XPath target or a value list that is
      // too short is logged by the helpers, and the action then ends as after a success. Pairs set
      // before an exception keep their new values.
      SetNodeProperties(node, attributeNames, attributeValues);
    } catch (const rt::Exception& e) {
      engine::Debug::LogWarning(e.what());
      SendIfSet(*this, errorEvent);
    }
  }
  Finish();
}

void XmlNodeClear::Reset() {
  nodeReference.reset();
  nullEvent.reset();
}

void XmlNodeClear::OnEnter() {
  // The node acts as a handle: const fixes the handle, while removeAll changes the node it refers
  // to. A name without a node sends its own event, and this method logs nothing.
  if (const XmlNode node = VetrixXmlUtils::RetrieveNode(TextRef(nodeReference))) node.removeAll();
  else SendIfSet(*this, nullEvent);
  Finish();
}

// ---- proxies ------------------------------------------------------------------------------

void XmlLoadFromTextAsset::Reset() {
  textAsset.reset();
  // The outputs start as none, and OnEnter writes the reference and the string only when Given
  // accepts them.
  storeReference = NoneVar<FsmString>();
  proxyGameObject.reset();
  proxyReference = NoneVar<FsmString>();
  storeString = NoneVar<FsmString>();
}

void XmlLoadFromTextAsset::OnEnter() {
  // A missing asset reads as the empty text, which does not parse.
  const std::string& text = textAsset ? textAsset->text() : std::string();
  const XmlNode node = VetrixXmlUtils::StringToNode(text);
  if (!node) {
    // A failed parse gives a null node and leaves its message in LastError, so the message is read
    // here before another parse can replace it.
    engine::Debug::LogError(VetrixXmlUtils::LastError());
    // The event data is filled before the event is sent, so that whoever handles the event can
    // read the message. Fsm:: names the class although the action also has a member called Fsm,
    // because lookup before the scope operator ignores objects.
    Fsm::EventData->StringValue = VetrixXmlUtils::LastError();
    SendIfSet(*this, errorEvent);
    Finish();
    return;
  }
  // The three outputs are independent of each other: the node can go to a stored name and a proxy
  // while the text goes to a variable, in any combination.
  if (Given(storeReference)) VetrixXmlUtils::StoreNode(node, TextRef(storeReference));
  // A proxy that is not found skips the injection without sending the error event, which in this
  // action stands for a failed parse.
  if (const engine::Ref<VetrixXmlProxy> found = ProxyOf(*this, proxyGameObject, proxyReference))
    found->InjectNode(node);
  // The variable gets the source text as it was read, not a text written back from the node, so
  // its layout is kept. The const reference above extends the life of a temporary to the end of
  // the method, so the text is still valid here.
  if (Given(storeString)) storeString->Value = text;
  Finish();
}

void XmlSaveInProxy::Reset() {
  // Both sources start as none; when neither is given, OnEnter looks the proxy up but leaves its
  // content alone.
  xmlReference = NoneVar<FsmString>();
  xmlText = NoneVar<FsmString>();
  proxyGameObject.reset();
  proxyReference.reset();
  errorEvent.reset();
}

void XmlSaveInProxy::OnEnter() {
  const engine::Ref<VetrixXmlProxy> found = ProxyOf(*this, proxyGameObject, proxyReference);
  if (!found) {
    // A proxy that is not found is the one case in which this action sends the event.
    SendIfSet(*this, errorEvent);
  } else if (Given(xmlReference)) {
    // A stored reference wins over text.
    found->InjectNode(VetrixXmlUtils::RetrieveNode(TextRef(xmlReference)));
  } else if (Given(xmlText)) {
    // The text is handed over unparsed, so turning it into a node is left to the proxy.
    found->LoadFromString(TextRef(xmlText));
  }
  Finish();
}

void XmlProxyGetString::Reset() {
  proxyGameObject.reset();
  proxyReference.reset();
  refresh = true;
  result.reset();
}

void XmlProxyGetString::OnEnter() {
  // The target is resolved here instead of through ProxyOf, so without one the lookup is skipped
  // and no missing-object error is logged.
  const engine::Ref<engine::GameObject> target =
      Fsm != nullptr ? Fsm->GetOwnerDefaultTarget(proxyGameObject.get()) : engine::Ref<engine::GameObject>();
  if (target) {
    if (const engine::Ref<VetrixXmlProxy> found = FindXmlProxy(target, TextRef(proxyReference))) {
      // The refresh has to come before the read, or the result would be the string from before it.
      // With refresh off, the result is whatever string the proxy already holds, which can lag
      // behind its node.
      if (actions::ValueOf(refresh)) found->RefreshStringVersion();
      // This is the only place where the result is written, so without a target or a proxy it
      // keeps its former value.
      if (Given(result)) result->Value = found->contentString;
    }
  }
  Finish();
}

// The note is set once at construction, and Reset does not touch it.
XmlProxyRefreshString::XmlProxyRefreshString() : note(texts::kNoteDefault) {}

void XmlProxyRefreshString::Reset() {
  proxyGameObject.reset();
  proxyReference.reset();
  onlyInEditor = true;
}

void XmlProxyRefreshString::OnEnter() {
  // The test comes before the lookup, so a run that is skipped outside the editor also logs
  // nothing about a missing proxy. With onlyInEditor off, the refresh runs in the editor and in a
  // player alike.
  if (!onlyInEditor || engine::Application::isEditor()) {
    if (const engine::Ref<VetrixXmlProxy> found = ProxyOf(*this, proxyGameObject, proxyReference))
      found->RefreshStringVersion();
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterXmlEditActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kXmlCategory));
  const auto tip = [](const char* text) { return ParamTooltipAttribute(text); };
  const auto section = [](const char* text) { return ParamSectionAttribute(text); };
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  // The group is attached to the names field only. At run time the two lists are paired by index
  // in SetNodeProperties, so their order has to correspond.
  const auto attributes = ParamArrayGroupAttribute("Node Attributes", "Attribute", "Value");
  const char* const proxyReferenceTip =
      "Author defined Reference of the Vetrix Xml Proxy component ( necessary if several component coexists on the same GameObject";

  // The enum is registered, but insertMode itself is an integer field, which is why its tip spells
  // out the numbers, with 2 and 3 acting alike.
  reg.type<XmlInsertMode>(ns, "XmlInsertMode")
      .value("Append", XmlInsertMode::Append)
      .value("Prepend", XmlInsertMode::Prepend)
      .value("BeforeChild", XmlInsertMode::BeforeChild)
      .value("BeforeChildAlso", XmlInsertMode::BeforeChildAlso);

  // The created node is not registered as a field; OnEnter assigns it anew whenever an element is
  // made.
  reg.type<XmlCreateNode>(ns, "XmlCreateNode")
      .base<XmlActionsBase>()
      .attributes(category, tip("Create a node. Use an xml reference to store it."))
      .field("parentReference", &XmlCreateNode::parentReference, required, tip("The parent node"))
      .field("nodeName", &XmlCreateNode::nodeName, section("XML Node"), required)
      .field("innerText", &XmlCreateNode::innerText)
      .field("attributeNames", &XmlCreateNode::attributeNames, attributes)
      .field("attributeValues", &XmlCreateNode::attributeValues)
      .field("storeReference", &XmlCreateNode::storeReference, section("Store Reference"))
      .field("errorEvent", &XmlCreateNode::errorEvent, section("Feedback"));
  reg.type<XmlInsertNode>(ns, "XmlInsertNode")
      .base<XmlActionsBase>()
      .attributes(category, tip("Insert a node. Use an xml reference to store it."))
      .field("parentReference", &XmlInsertNode::parentReference, tip("The parent node"))
      .field("insertMode", &XmlInsertNode::insertMode,
             tip("0 Append, 1 Prepend, 2 and 3 before the child node; other values leave the node out of the tree"))
      .field("childReference", &XmlInsertNode::childReference, tip("The child node to use for insertion rule"))
      .field("nodeName", &XmlInsertNode::nodeName, section("XML Node"), required)
      .field("innerText", &XmlInsertNode::innerText)
      .field("attributeNames", &XmlInsertNode::attributeNames, attributes)
      .field("attributeValues", &XmlInsertNode::attributeValues)
      .field("storeReference", &XmlInsertNode::storeReference, section("Store Reference"))
      .field("errorEvent", &XmlInsertNode::errorEvent, section("Feedback"));
  reg.type<XmlSetNodeProperties>(ns, "XmlSetNodeProperties")
      .base<XmlActionsBase>()
      .attributes(category, tip("Sets node properties and attributes. Use an xml reference."))
      .field("nodeReference", &XmlSetNodeProperties::nodeReference, section("XML Node"))
      .field("attributeNames", &XmlSetNodeProperties::attributeNames, attributes)
      .field("attributeValues", &XmlSetNodeProperties::attributeValues)
      .field("errorEvent", &XmlSetNodeProperties::errorEvent, section("Feedback"));
  reg.type<XmlNodeClear>(ns, "XmlNodeClear")
      .base<XmlActionsBase>()
      .attributes(category, tip("Removes all the child nodes and/or attributes of the targeted node."))
      .field("nodeReference", &XmlNodeClear::nodeReference, tip("The Reference of the node."))
      .field("nullEvent", &XmlNodeClear::nullEvent, tip("Event Fired if the node reference is null"));
  reg.type<XmlLoadFromTextAsset>(ns, "XmlLoadFromTextAsset")
      .base<XmlProxyActionsBase>()
      .attributes(category, tip("Load an xml string from a textAsset"))
      .field("textAsset", &XmlLoadFromTextAsset::textAsset, tip("The xml text"))
      .field("storeReference", &XmlLoadFromTextAsset::storeReference, section("Result"), tip("Save as xml reference"))
      .field("proxyGameObject", &XmlLoadFromTextAsset::proxyGameObject, tip("Save in Vetrix Xml Proxy component"))
      .field("proxyReference", &XmlLoadFromTextAsset::proxyReference, tip(proxyReferenceTip))
      .field("storeString", &XmlLoadFromTextAsset::storeString, store, tip("Save as string"))
      .field("errorEvent", &XmlLoadFromTextAsset::errorEvent);
  reg.type<XmlSaveInProxy>(ns, "XmlSaveInProxy")
      .base<XmlProxyActionsBase>()
      .attributes(category, tip("Save an xml string into a Vetrix Xml Proxy"))
      .field("xmlReference", &XmlSaveInProxy::xmlReference, tip("The xml reference"))
      .field("xmlText", &XmlSaveInProxy::xmlText, tip("The xml source"))
      .field("proxyGameObject", &XmlSaveInProxy::proxyGameObject, required,
             tip("The gameObject with the Vetrix Xml Proxy component"))
      .field("proxyReference", &XmlSaveInProxy::proxyReference, tip(proxyReferenceTip))
      .field("errorEvent", &XmlSaveInProxy::errorEvent, section("Feedback"));
  reg.type<XmlProxyGetString>(ns, "XmlProxyGetString")
      .base<FsmStateAction>()
      .attributes(category, tip("Gets the xml content of an XmlProxy as a string"))
      .field("proxyGameObject", &XmlProxyGetString::proxyGameObject, tip("The Vetrix Xml Proxy component to refresh"))
      .field("proxyReference", &XmlProxyGetString::proxyReference, tip(proxyReferenceTip))
      .field("refresh", &XmlProxyGetString::refresh,
             tip("Force the xml to be parsed as string. This is a costly operation"))
      .field("result", &XmlProxyGetString::result, section("Result"), required, store,
             tip("The Xml content as string"));
  reg.type<XmlProxyRefreshString>(ns, "XmlProxyRefreshString")
      .base<FsmStateAction>()
      .attributes(category, tip("Refresh the string version of the xml content of an XmlProxy.Costly operation, and typically only needed to refresh the proxy inspector"))
      .field("proxyGameObject", &XmlProxyRefreshString::proxyGameObject, tip("The Vetrix Xml Proxy component to refresh"))
      .field("proxyReference", &XmlProxyRefreshString::proxyReference, tip(proxyReferenceTip))
      .field("note", &XmlProxyRefreshString::note)
      .field("onlyInEditor", &XmlProxyRefreshString::onlyInEditor, tip("Is true Only refresh content in editor."));
}

}  // namespace ludomat::data
