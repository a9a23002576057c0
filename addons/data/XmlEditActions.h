#pragma once
// The XML editing and proxy actions: create or insert a child element, set properties of
// a stored node, clear one, load a text asset into a store and a proxy, save XML into a
// proxy, read a proxy's text and refresh it. Each works on entry and finishes. Errors of
// an edit (an XPath error in a property path, an invalid name, a reference child that is
// not the parent's child) are logged as warnings and send the error event.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addons/data/XmlActionBases.h"
#include "core/FsmEvent.h"
#include "core/FsmOwnerRef.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"

namespace engine::rt {
class TypeRegistry;
}

namespace ludomat::data {

class XmlCreateNode final : public XmlActionsBase {
 public:
  Var<FsmString> parentReference;
  Var<FsmString> nodeName;
  Var<FsmString> innerText;
  std::vector<Var<FsmString>> attributeNames;
  std::vector<Var<FsmString>> attributeValues;
  Var<FsmString> storeReference;
  std::shared_ptr<FsmEvent> errorEvent;
  XmlNode createdNode;
  void Reset() override;
  void OnEnter() override;
};

enum class XmlInsertMode : std::int32_t { Append = 0, Prepend = 1, BeforeChild = 2, BeforeChildAlso = 3 };

class XmlInsertNode final : public XmlActionsBase {
 public:
  Var<FsmString> parentReference;
  std::int32_t insertMode = 1;
  Var<FsmString> childReference;
  Var<FsmString> nodeName;
  Var<FsmString> innerText;
  std::vector<Var<FsmString>> attributeNames;
  std::vector<Var<FsmString>> attributeValues;
  Var<FsmString> storeReference;
  std::shared_ptr<FsmEvent> errorEvent;
  XmlNode createdNode;
  void Reset() override;
  void OnEnter() override;
};

class XmlSetNodeProperties final : public XmlActionsBase {
 public:
  Var<FsmString> nodeReference;
  std::vector<Var<FsmString>> attributeNames;
  std::vector<Var<FsmString>> attributeValues;
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlNodeClear final : public XmlActionsBase {
 public:
  Var<FsmString> nodeReference;
  std::shared_ptr<FsmEvent> nullEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlLoadFromTextAsset final : public XmlProxyActionsBase {
 public:
  engine::Ref<engine::TextAsset> textAsset;
  Var<FsmString> storeReference;
  std::shared_ptr<FsmOwnerRef> proxyGameObject;
  Var<FsmString> proxyReference;
  Var<FsmString> storeString;
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlSaveInProxy final : public XmlProxyActionsBase {
 public:
  Var<FsmString> xmlReference;
  Var<FsmString> xmlText;
  std::shared_ptr<FsmOwnerRef> proxyGameObject;
  Var<FsmString> proxyReference;
  std::shared_ptr<FsmEvent> errorEvent;
  void Reset() override;
  void OnEnter() override;
};

class XmlProxyGetString final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> proxyGameObject;
  Var<FsmString> proxyReference;
  Var<FsmBool> refresh = true;
  Var<FsmString> result;
  void Reset() override;
  void OnEnter() override;
};

// With onlyInEditor set, outside the editor nothing is refreshed.
class XmlProxyRefreshString final : public FsmStateAction {
 public:
  std::shared_ptr<FsmOwnerRef> proxyGameObject;
  Var<FsmString> proxyReference;
  std::string note;
  bool onlyInEditor = true;
  XmlProxyRefreshString();
  void Reset() override;
  void OnEnter() override;
};

void RegisterXmlEditActions(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
