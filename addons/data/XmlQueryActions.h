#pragma once
// The XML query and read actions: select nodes or one node by an XPath query from an XML
// source, read properties of a source's node into variables, walk a stored node list one
// node per entry, and fold the numbers of a stored node list. Each works on entry and
// finishes (the walker stays unfinished when no list is stored). XPath and conversion
// errors are logged as warnings and send the error event.

#include <cstdint>
#include <memory>

#include "addons/data/XmlActionBases.h"
#include "addons/data/XmlUtils.h"
#include "core/FsmEvent.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

using XmlEventPtr = std::shared_ptr<FsmEvent>;

class XmlSelectNodes final : public XmlActionsBase {
 public:
  std::shared_ptr<XmlSource> xmlSource;
  std::shared_ptr<XmlXPathQuery> xPathQuery = std::make_shared<XmlXPathQuery>();
  Var<FsmString> xmlResult;
  Var<FsmString> storeReference;
  Var<FsmInt> nodeCount;
  XmlEventPtr foundEvent;
  XmlEventPtr notFoundEvent;
  XmlEventPtr errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlSelectSingleNode final : public XmlActionsBase {
 public:
  std::shared_ptr<XmlSource> xmlSource;
  std::shared_ptr<XmlXPathQuery> xPathQuery;
  Var<FsmString> xmlResult;
  Var<FsmString> storeReference;
  std::shared_ptr<XmlPropertiesStorage> propertiesStorage = std::make_shared<XmlPropertiesStorage>();
  XmlEventPtr foundEvent;
  XmlEventPtr notFoundEvent;
  XmlEventPtr errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlGetNodeProperties final : public XmlActionsBase {
 public:
  std::shared_ptr<XmlSource> xmlSource;
  std::shared_ptr<XmlPropertiesStorage> propertiesStorage = std::make_shared<XmlPropertiesStorage>();
  XmlEventPtr foundEvent;
  XmlEventPtr notFoundEvent;
  XmlEventPtr errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlGetNextNodeListProperties final : public XmlActionsBase {
 public:
  Var<FsmString> nodeListReference;
  Var<FsmBool> reset;
  XmlEventPtr loopEvent;
  XmlEventPtr finishedEvent;
  Var<FsmString> storeReference;
  Var<FsmInt> indexVariable;
  std::shared_ptr<XmlPropertiesStorage> propertiesStorage;
  // Kept across entries: the next index and the list found.
  int nextIndex = 0;
  XmlNodeListPtr nodeList;
  void Reset() override;
  void OnEnter() override;

 private:
  void NextNode();
};

enum class XmlNodeListOperation : std::int32_t { Add = 0, Subtract = 1, Multiply = 2, Divide = 3, Min = 4, Max = 5 };

class XmlNodeListMaths final : public XmlActionsBase {
 public:
  Var<FsmString> nodeListReference;
  XmlNodeListOperation operation = XmlNodeListOperation::Add;
  Var<FsmInt> resultInt;
  Var<FsmFloat> resultFloat;
  XmlEventPtr noNodeListEvent;
  XmlNodeListPtr nodeList;
  void Reset() override;
  void OnEnter() override;
  // The fold of the nodes' numeric texts; texts that are no number are skipped.
  static float Fold(const XmlNodeList& nodes, XmlNodeListOperation operation);
};

void RegisterXmlQueryActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
