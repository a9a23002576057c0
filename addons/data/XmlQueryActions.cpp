/*
 * Runs XPath queries on XML sources, reads node properties, and walks or folds stored node lists.
 * The select actions can put their result into the shared VetrixXmlUtils store under a reference
 * name, and the list actions fetch a list from there by name, so the storing action has to run
 * first. Runtime errors in the select and property actions become a warning plus the error event.
 * Each action does its work inside OnEnter, but the list walk keeps its list and position between
 * entries.
 */
#include "addons/data/XmlQueryActions.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/TextParams.h"
#include "addons/data/XmlTexts.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Text.h"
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

// A source that is not set and a source that resolves to nothing look the same to the callers:
// both give a null node.
XmlNode ResolveSource(const std::shared_ptr<XmlSource>& source) { return source ? source->Resolve() : XmlNode(); }

// A caught error: its message as an engine warning, then the error event.
void Report(FsmStateAction& action, const std::exception& error, const XmlEventPtr& errorEvent) {
  // This does not finish the action; the callers go on to their own Finish after the catch block.
  engine::Debug::LogWarning(error.what());
  SendIfSet(action, errorEvent);
}

}  // namespace

// ---- select nodes -------------------------------------------------------------------------

void XmlSelectNodes::Reset() {
  xmlSource.reset();
  xPathQuery = std::make_shared<XmlXPathQuery>();
  xmlResult.reset();
  nodeCount.reset();
  foundEvent.reset();
  notFoundEvent.reset();
  errorEvent.reset();
}

void XmlSelectNodes::OnEnter() {
  // Cleared before anything can fail, so the error and not-found paths leave 0 and not the count
  // of an earlier run.
  if (nodeCount) nodeCount->Value = 0;
  // A missing source counts as an error here, not as an empty result, so errorEvent is sent and
  // notFoundEvent is not.
  if (!ResolveSource(xmlSource)) {
    engine::Debug::LogWarning(texts::kSourceMissing);
    SendIfSet(*this, errorEvent);
    Finish();
    return;
  }
  try {
    // Parsed inside the try, so a runtime exception raised while building the query also ends in
    // errorEvent. Without a query object the expression is empty.
    const std::string query = xPathQuery ? xPathQuery->Parse(Fsm) : std::string();
    // Resolved again: a text source gives a second document.
    const XmlNode node = ResolveSource(xmlSource);
    XmlNodeListPtr list;
    if (node) list = std::make_shared<const XmlNodeList>(node.selectNodes(query));
    if (list) {
      if (nodeCount) nodeCount->Value = static_cast<std::int32_t>(list->size());
      // An empty match ends the action before the store step. xmlResult keeps its old text, and a
      // list stored earlier under storeReference stays there.
      if (list->empty()) {
        SendIfSet(*this, notFoundEvent);
        Finish();
        return;
      }
      if (Given(xmlResult)) xmlResult->Value = VetrixXmlUtils::NodeListToString(list.get());
      SendIfSet(*this, foundEvent);
    } else {
      SendIfSet(*this, notFoundEvent);
    }
    // Reached with a list of at least one node, or with a null list when the second resolution
    // gave no node.
    if (!TextRef(storeReference).empty()) VetrixXmlUtils::StoreNodeList(list, TextRef(storeReference));
  } catch (const rt::Exception& e) {
    Report(*this, e, errorEvent);
  }
  Finish();
}

// ---- select one node ----------------------------------------------------------------------

void XmlSelectSingleNode::Reset() {
  xmlSource.reset();
  xPathQuery.reset();
  xmlResult.reset();
  storeReference.reset();
  propertiesStorage = std::make_shared<XmlPropertiesStorage>();
  foundEvent.reset();
  notFoundEvent.reset();
  errorEvent.reset();
}

void XmlSelectSingleNode::OnEnter() {
  if (!ResolveSource(xmlSource)) {
    engine::Debug::LogWarning(texts::kSourceMissing);
    SendIfSet(*this, errorEvent);
    Finish();
    return;
  }
  try {
    // The query is built before the source is resolved for use, so a query that throws never gets
    // as far as selecting.
    const std::string query = xPathQuery ? xPathQuery->Parse(Fsm) : std::string();
    const XmlNode source = ResolveSource(xmlSource);
    const XmlNode node = source ? source.selectSingleNode(query) : XmlNode();
    if (node) {
      if (Given(xmlResult)) xmlResult->Value = VetrixXmlUtils::NodeToString(node);
      // Storing comes before foundEvent, so the properties are filled when the event goes out, and
      // a property path that throws leads to errorEvent without foundEvent.
      if (propertiesStorage) propertiesStorage->Store(Fsm, node);
      SendIfSet(*this, foundEvent);
    } else {
      SendIfSet(*this, notFoundEvent);
    }
    // A miss reaches this call too and passes a null node, unlike an empty match in
    // XmlSelectNodes, which returns earlier.
    if (!TextRef(storeReference).empty()) VetrixXmlUtils::StoreNode(node, TextRef(storeReference));
  } catch (const rt::Exception& e) {
    Report(*this, e, errorEvent);
  }
  Finish();
}

// ---- node properties ----------------------------------------------------------------------

void XmlGetNodeProperties::Reset() {
  xmlSource.reset();
  propertiesStorage = std::make_shared<XmlPropertiesStorage>();
  foundEvent.reset();
  notFoundEvent.reset();
  errorEvent.reset();
}

void XmlGetNodeProperties::OnEnter() {
  try {
    // Resolved once and inside the try, so a runtime exception from the source is reported as
    // well. A null node is an ordinary notFoundEvent here, without the warning that the select
    // actions log.
    const XmlNode node = ResolveSource(xmlSource);
    if (node) {
      if (propertiesStorage) propertiesStorage->Store(Fsm, node);
      SendIfSet(*this, foundEvent);
    } else {
      SendIfSet(*this, notFoundEvent);
    }
  } catch (const rt::Exception& e) {
    Report(*this, e, errorEvent);
  }
  Finish();
}

// ---- node list walk -----------------------------------------------------------------------

void XmlGetNextNodeListProperties::Reset() {
  nodeListReference.reset();
  reset.reset();
  loopEvent.reset();
  finishedEvent.reset();
  storeReference = NoneVar<FsmString>();
  indexVariable.reset();
  propertiesStorage.reset();
}

// Handles one node per entry. With three nodes and nextIndex at 0, three entries give nodes 0, 1
// and 2 with loopEvent, the fourth sends finishedEvent and rewinds to 0, and a fifth starts over.
// The fetched list is kept between entries, so a different list stored under the same reference is
// not picked up until reset is set.
void XmlGetNextNodeListProperties::OnEnter() {
  if (Given(reset) && reset->Value) {
    // Switched off at once so that it acts for one entry; left on, it would restart the walk every
    // time.
    reset->Value = false;
    // NextNode writes the index of the node it just delivered, so a reset in mid-walk repeats that
    // node unless the variable is changed: with 2 in the variable, node 2 comes again.
    nextIndex = Given(indexVariable) ? indexVariable->Value : 0;
    // Dropping the list forces the fetch below, so a reset also picks up a list that was replaced
    // in the store.
    nodeList.reset();
  } else if (nodeList) {
    NextNode();
    Finish();
    return;
  }
  nodeList = VetrixXmlUtils::RetrieveNodeList(TextRef(nodeListReference));
  if (!nodeList) {
    // Unfinished: the state's transition on the event ends it.
    SendIfSet(*this, finishedEvent);
    return;
  }
  NextNode();
  Finish();
}

// Requires a non-null nodeList; both calls in OnEnter make sure of that.
void XmlGetNextNodeListProperties::NextNode() {
  const auto count = static_cast<int>(nodeList->size());
  // The start index can come from a user variable, so negative values are caught too: -1 sends
  // finishedEvent and the next entry begins at 0. An empty list always ends here. indexVariable
  // keeps its last value on this path.
  if (nextIndex < 0 || nextIndex >= count) {
    nextIndex = 0;
    SendIfSet(*this, finishedEvent);
    return;
  }
  const XmlNode node = (*nodeList)[static_cast<std::size_t>(nextIndex)];
  if (!TextRef(storeReference).empty()) VetrixXmlUtils::StoreNode(node, TextRef(storeReference));
  if (Given(indexVariable)) indexVariable->Value = nextIndex;
  try {
    // A failing property is only logged. The walk still advances and sends loopEvent, so one bad
    // node cannot hold up the loop.
    if (propertiesStorage) propertiesStorage->Store(Fsm, node);
  } catch (const rt::Exception& e) {
    engine::Debug::LogWarning(e.what());
  }
  // Advanced before the event goes out, so an entry that the event brings about sees the next
  // position.
  ++nextIndex;
  SendIfSet(*this, loopEvent);
}

// ---- node list fold -----------------------------------------------------------------------

void XmlNodeListMaths::Reset() {
  nodeListReference.reset();
  operation = XmlNodeListOperation::Add;
  resultInt = NoneVar<FsmInt>();
  resultFloat = NoneVar<FsmFloat>();
}

// Applies the operation from a fixed start value, not from the first number. Subtract on 10 and 3
// therefore gives 0 - 10 - 3 = -13, and Divide on 2 and 4 gives 1 / 2 / 4 = 0.125.
float XmlNodeListMaths::Fold(const XmlNodeList& nodes, XmlNodeListOperation operation) {
  // Single precision limits whole numbers as well: above 16777216 not every integer can be held,
  // so adding 1 to that sum leaves it unchanged.
  float acc = 0.0f;
  switch (operation) {
    case XmlNodeListOperation::Multiply:
    case XmlNodeListOperation::Divide: acc = 1.0f; break;
    // Starting at the largest float lets the first smaller number replace it. If no text parses,
    // this start value is itself the result; Max mirrors this with the lowest float.
    case XmlNodeListOperation::Min: acc = std::numeric_limits<float>::max(); break;
    case XmlNodeListOperation::Max: acc = std::numeric_limits<float>::lowest(); break;
    // Add and Subtract start at 0. A value outside the enum also starts there and matches no case
    // in the loop, so it yields 0.
    default: break;
  }
  for (const XmlNode& node : nodes) {
    float v = 0.0f;
    // Null nodes and texts that are not numbers are skipped and do not count as 0, which would
    // wipe out a product.
    if (!node || !rt::TryParseSingle(node.innerText(), rt::NumberStyles::Any, v)) continue;
    switch (operation) {
      case XmlNodeListOperation::Add: acc += v; break;
      case XmlNodeListOperation::Subtract: acc -= v; break;
      case XmlNodeListOperation::Multiply: acc *= v; break;
      case XmlNodeListOperation::Divide:
        // Zero divisors are passed over: 8, 0 and 2 give 1 / 8 / 2 = 0.0625.
        if (v != 0.0f) acc /= v;
        break;
      case XmlNodeListOperation::Min:
        // A not-a-number value compares false, so it would leave acc as it is, here and in Max.
        if (v < acc) acc = v;
        break;
      case XmlNodeListOperation::Max:
        if (v > acc) acc = v;
        break;
      default: break;
    }
  }
  return acc;
}

void XmlNodeListMaths::OnEnter() {
  // Fetched anew on every entry, unlike in the list walk, so a replaced list is used at once.
  nodeList = VetrixXmlUtils::RetrieveNodeList(TextRef(nodeListReference));
  // Only a missing list sends the event. An empty one is folded and gives the operation's start
  // value.
  if (!nodeList) {
    SendIfSet(*this, noNodeListEvent);
    Finish();
    return;
  }
  const float acc = Fold(*nodeList, operation);
  // For example, -2.7 becomes -2. A Min fold that met no number holds the largest float, which is
  // out of range, so the integer becomes -2147483648 while resultFloat keeps the float itself.
  if (Given(resultInt)) {
    // Truncation toward zero; out-of-range and not-a-number values as the runtime's
    // unchecked conversion gives them.
    resultInt->Value = std::isfinite(acc) && std::fabs(acc) < 2147483648.0f ? static_cast<std::int32_t>(acc)
                                                                            : std::numeric_limits<std::int32_t>::min();
  }
  if (Given(resultFloat)) resultFloat->Value = acc;
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterXmlQueryActions(rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(std::string(texts::kXmlCategory));
  const auto tip = [](const char* text) { return ParamTooltipAttribute(text); };
  const auto section = [](const char* text) { return ParamSectionAttribute(text); };
  const auto required = ParamRequiredAttribute();
  const auto store = ParamEditorHintAttribute(ParamEditorHint::Variable);
  const char* const resultTip = "The result of the xPathQuery stored in memory. More efficient if you want to process the result further";
  const char* const dotNote = ", so a '.' is prepended if you use xpath within the property string like ";

  // The names are bound to enum values, so reordering these calls does not change what a name
  // means.
  reg.type<XmlNodeListOperation>(ns, "XmlNodeListOperation")
      .value("Add", XmlNodeListOperation::Add)
      .value("Subtract", XmlNodeListOperation::Subtract)
      .value("Multiply", XmlNodeListOperation::Multiply)
      .value("Divide", XmlNodeListOperation::Divide)
      .value("Min", XmlNodeListOperation::Min)
      .value("Max", XmlNodeListOperation::Max);

  reg.type<XmlSelectNodes>(ns, "XmlSelectNodes")
      .base<XmlActionsBase>()
      .attributes(category, ParamTooltipAttribute(std::string("Gets nodes a xml text asset and an xpath query. Properties are referenced from the node itself") + dotNote))
      .field("xmlSource", &XmlSelectNodes::xmlSource, section("XML Source"))
      .field("xPathQuery", &XmlSelectNodes::xPathQuery, section("xPath Query"))
      .field("xmlResult", &XmlSelectNodes::xmlResult, section("Result"), store,
             tip("The result of the xPathQuery, wrapped into a 'result' node, so that it's resuable and a valid xml"))
      .field("storeReference", &XmlSelectNodes::storeReference, tip(resultTip))
      .field("nodeCount", &XmlSelectNodes::nodeCount, store, tip("The number of entries found for the xPathQuery"))
      .field("foundEvent", &XmlSelectNodes::foundEvent, section("Feedback"))
      .field("notFoundEvent", &XmlSelectNodes::notFoundEvent)
      .field("errorEvent", &XmlSelectNodes::errorEvent);
  reg.type<XmlSelectSingleNode>(ns, "XmlSelectSingleNode")
      .base<XmlActionsBase>()
      .attributes(category, ParamTooltipAttribute(std::string("Gets a node attributes and cdata from a xml text asset and an xpath query. Properties are referenced from the node itself") + dotNote))
      .field("xmlSource", &XmlSelectSingleNode::xmlSource, section("Xml Source"))
      .field("xPathQuery", &XmlSelectSingleNode::xPathQuery, section("xPath Query"))
      .field("xmlResult", &XmlSelectSingleNode::xmlResult, section("Result"), store,
             tip("The result of the xPathQuery as an xml string"))
      .field("storeReference", &XmlSelectSingleNode::storeReference, tip(resultTip))
      .field("propertiesStorage", &XmlSelectSingleNode::propertiesStorage, section("properties storage"))
      .field("foundEvent", &XmlSelectSingleNode::foundEvent, section("Feedback"))
      .field("notFoundEvent", &XmlSelectSingleNode::notFoundEvent)
      .field("errorEvent", &XmlSelectSingleNode::errorEvent);
  reg.type<XmlGetNodeProperties>(ns, "XmlGetNodeProperties")
      .base<XmlActionsBase>()
      .attributes(category, ParamTooltipAttribute(std::string("Gets a node attributes and Properties, Properties are referenced from the node itself") + dotNote))
      .field("xmlSource", &XmlGetNodeProperties::xmlSource, section("XML Source"))
      .field("propertiesStorage", &XmlGetNodeProperties::propertiesStorage, section("Result"))
      .field("foundEvent", &XmlGetNodeProperties::foundEvent, section("Feedback"))
      .field("notFoundEvent", &XmlGetNodeProperties::notFoundEvent)
      .field("errorEvent", &XmlGetNodeProperties::errorEvent);
  // The fetched list and nextIndex are left out of the registered fields; indexVariable is the
  // registered view of the position.
  reg.type<XmlGetNextNodeListProperties>(ns, "XmlGetNextNodeListProperties")
      .base<XmlActionsBase>()
      .attributes(category, tip("Get the next node properties in a nodelist. \nEach time this action is called it gets the next node.This lets you quickly loop through all the nodelist to perform actions per nodes."))
      .field("nodeListReference", &XmlGetNextNodeListProperties::nodeListReference, section("XML Source"), required)
      .field("reset", &XmlGetNextNodeListProperties::reset, section("Set up"),
             tip("Set to true to force iterating from the value of the index variable. This variable will be set to false as it carries on iterating, force it back to true if you want to renter this action back to the first item."))
      .field("loopEvent", &XmlGetNextNodeListProperties::loopEvent, tip("Event to send for looping."))
      .field("finishedEvent", &XmlGetNextNodeListProperties::finishedEvent, tip("Event to send when there are no more nodes."))
      .field("storeReference", &XmlGetNextNodeListProperties::storeReference, section("Result"), tip("Save the node into memory"))
      .field("indexVariable", &XmlGetNextNodeListProperties::indexVariable, store, tip("The index into the node List"))
      .field("propertiesStorage", &XmlGetNextNodeListProperties::propertiesStorage);
  reg.type<XmlNodeListMaths>(ns, "XmlNodeListMaths")
      .base<XmlActionsBase>()
      .attributes(category, tip("Operates Maths on nodelist content."))
      .field("nodeListReference", &XmlNodeListMaths::nodeListReference, section("XML Source"), required)
      .field("operation", &XmlNodeListMaths::operation, section("Set up"))
      .field("resultInt", &XmlNodeListMaths::resultInt, section("Result"), store, tip("Operation result as int"))
      .field("resultFloat", &XmlNodeListMaths::resultFloat, store, tip("Operation result as float"))
      .field("noNodeListEvent", &XmlNodeListMaths::noNodeListEvent, tip("Event to send when likely no nodelist was passed."));
}

}  // namespace ludomat::data
