#pragma once
// What the XML actions share: the property-path grammar (an attribute after the attribute
// marker, a relative XPath expression after the path separator or a period, else a child
// element by name), the proxy lookup by exact type and reference name, the two proxy
// action bases, the source selector, the property storage into variables, the property
// types and the XPath query template.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addons/data/XmlProxy.h"
#include "core/FsmStateAction.h"
#include "core/FsmVariable.h"
#include "core/SimpleVariables.h"
#include "core/Var.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TextAsset.h"
#include "engine/xml/Xml.h"

namespace engine::rt {
class Type;
class TypeRegistry;
}  // namespace engine::rt

namespace ludomat::data {

using engine::xml::XmlNode;

class XmlActionsBase : public FsmStateAction {
 public:
  // The text of the property's target; the empty text when an XPath target is missing
  // (after a warning); the node's own text when no child has the name. XPath errors
  // throw engine::xml::XPathException.
  static std::string GetNodeProperty(const XmlNode& node, std::string_view property);
  // Sets the target's text (creating a missing attribute); a missing XPath target (after a
  // warning) or child changes nothing.
  static void SetNodeProperty(const XmlNode& node, std::string_view property, std::string_view value);
};

// The first component of exactly `type` on the object whose reference matches, with the
// lookup's messages in the engine error log unless silent; none otherwise.
engine::Ref<VetrixProxyBase> FindComponentOfTypeByName(const engine::rt::Type* type,
                                                       const engine::Ref<engine::GameObject>& target,
                                                       std::string_view reference, bool silent);
// The XML proxy found so (with messages), kept only when it is one and is present.
engine::Ref<VetrixXmlProxy> FindXmlProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference);

class XmlProxyActionsBase : public FsmStateAction {
 public:
  engine::Ref<VetrixProxyBase> proxy;
  bool SetUpProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference);
  bool IsProxyValid();
};

class DataProxyActionsBase : public FsmStateAction {
 public:
  engine::Ref<VetrixProxyBase> proxy;
  bool SetUpProxy(const engine::Ref<engine::GameObject>& target, std::string_view reference);
  bool IsProxyValid();
};

enum class XmlSourceKind : int { String = 0, TextAsset = 1, StringVariable = 2, Proxy = 3, Reference = 4 };

class XmlSource final : public FsmStateAction {
 public:
  std::vector<std::string> sourceLabels;
  int sourceKind = 0;
  engine::Ref<engine::TextAsset> textAsset;
  Var<FsmString> xmlText = std::string();
  Var<FsmGameObject> proxyGameObject = FsmGameObject::FromRaw({});
  Var<FsmString> proxyReference = std::string();
  Var<FsmString> storedReference = std::string();
  // Editor state, not read while running.
  bool showSource = true;
  bool showPreview = true;

  XmlSource();
  // Afresh at every call: a text source is parsed again each time.
  XmlNode Resolve() const;
  // The document element of the text; a parse error logs the text (information) and the
  // message (warning) and gives null.
  static XmlNode ParseString(std::string_view text);
};

class XmlPropertiesStorage final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> properties;
  std::vector<std::shared_ptr<FsmVariable>> values;
  // Each property's text, read as its variable's kind, into that variable. XPath errors
  // throw; a value list shorter than the properties stops with an engine error.
  void Store(const ludomat::Fsm* fsm, const XmlNode& node);
};

class XmlPropertiesTypes final : public FsmStateAction {
 public:
  std::vector<Var<FsmString>> properties;
  std::vector<int> types;

  void BuildIndex();
  // The type code listed for the name, -1 when not listed; the index is built once.
  int GetTypeOf(std::string_view name);

 private:
  std::optional<std::map<std::string, int, std::less<>>> typeIndex_;
};

class XmlXPathQuery final : public FsmStateAction {
 public:
  Var<FsmString> query = std::string();
  std::vector<std::shared_ptr<FsmVariable>> variables;
  bool showVariables = true;
  std::string lastQuery;

  // The query with each placeholder _i_ replaced by the text of variable i (in index
  // order, every occurrence); a variable that names none leaves its placeholder.
  std::string Parse(const ludomat::Fsm* fsm);
};

// The attribute and value lists of the editing actions, applied pairwise through the
// property grammar; a value list shorter than the names stops with an engine error.
void SetNodeProperties(const XmlNode& node, const std::vector<Var<FsmString>>& names,
                       const std::vector<Var<FsmString>>& values);

void RegisterXmlBaseTypes(engine::rt::TypeRegistry& reg);

}  // namespace ludomat::data
