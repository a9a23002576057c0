#pragma once
// engine::xml: the class library's XML document model over libxml2.
//
// XmlDocument is a shared handle to one document; XmlNode is a handle to one node of a
// document and keeps its document alive. A node that leaves the tree (removed, replaced,
// or created and never placed) stays owned by its document, so every handle to it stays
// valid and can be placed again; it is freed with the document.
//
// Parsing runs with the network off and without entity expansion: a document type
// declaration (the only way to declare entities or to name outside files) is refused, so
// are texts over kMaxTextBytes and elements nested deeper than kMaxDepth. White-space-only
// text between elements is dropped.
//
// Every mutator raises the document's change events synchronously, once per subscription:
// placing a node or adding an attribute raises Insert, taking one out Remove, setting a
// value Change. Only changes inside the document's tree count: editing a node that is out
// of the tree (a new element not yet placed) raises nothing.
// Events raised from inside a handler nest up to kMaxEventDepth; deeper, the change
// happens and the event is dropped with an engine-log error.
//
// Failures throw: XmlException (parse errors, invalid names, impossible edits) and
// XPathException (syntax or evaluation errors, a result that is no node set).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Exceptions.h"

struct _xmlNode;

namespace engine::xml {

namespace detail {
struct DocState;
}

inline constexpr std::size_t kMaxTextBytes = 32u * 1024u * 1024u;
inline constexpr int kMaxDepth = 256;
inline constexpr int kMaxEventDepth = 16;
// XPath texts: longer ones, or ones nesting brackets deeper, are refused before evaluation.
inline constexpr std::size_t kMaxXPathBytes = 4096;
inline constexpr int kMaxXPathNesting = 64;

class XmlException : public rt::SystemException {
 public:
  explicit XmlException(const std::string& message) : rt::SystemException(message) {}
  const char* typeName() const noexcept override { return "XmlException"; }
};

class XPathException : public rt::SystemException {
 public:
  explicit XPathException(const std::string& message) : rt::SystemException(message) {}
  const char* typeName() const noexcept override { return "XPathException"; }
};

enum class XmlNodeType {
  Element,
  Attribute,
  Text,
  CData,
  Comment,
  ProcessingInstruction,
  EntityReference,
  Document,
  Other,
};

// The change kinds, numbered as the class library's XmlNodeChangedAction.
enum class XmlChange : int { Insert = 0, Remove = 1, Change = 2 };

class XmlDocument;

class XmlNode {
 public:
  XmlNode() = default;

  explicit operator bool() const noexcept { return node_ != nullptr; }
  bool operator==(const XmlNode& other) const noexcept { return node_ == other.node_; }

  XmlNodeType type() const;
  // Elements and attributes: the qualified name; the other kinds: "#text",
  // "#cdata-section", "#comment", "#document", a processing instruction's target, an
  // entity reference's entity name.
  std::string name() const;
  // The concatenated text of the subtree; an attribute's value; a text, comment or
  // processing instruction's own text.
  std::string innerText() const;
  // Elements: every child is taken out and one text node holding the text put in (a lone
  // text child takes the text instead: one Change). Other kinds: the value.
  void setInnerText(std::string_view text) const;

  XmlDocument ownerDocument() const;
  XmlNode parent() const;
  // Children in document order; none for attributes.
  std::vector<XmlNode> childNodes() const;
  // Whether the node has an attribute collection (elements only).
  bool hasAttributes() const;
  std::vector<XmlNode> attributes() const;
  // The attribute of that qualified name; a null node when absent.
  XmlNode attribute(std::string_view name) const;
  // Creates the attribute when missing (Insert), else sets its value (Change).
  void setAttribute(std::string_view name, std::string_view value) const;
  // The first child element of that qualified name; a null node when none.
  XmlNode childElement(std::string_view name) const;

  // Placing nodes of this node's document under this element; a node that is in the tree
  // elsewhere is taken out first. `insertBefore` with a null reference appends.
  void appendChild(const XmlNode& child) const;
  void prependChild(const XmlNode& child) const;
  void insertBefore(const XmlNode& child, const XmlNode& reference) const;
  void removeChild(const XmlNode& child) const;
  // Every child and every attribute out.
  void removeAll() const;

  // XPath 1.0 from this node; namespace nodes are left out of the results.
  std::vector<XmlNode> selectNodes(std::string_view xpath) const;
  XmlNode selectSingleNode(std::string_view xpath) const;

  // The node and its subtree as indented text (no declaration): child elements each on
  // their own line, `indentation` spaces deeper per level; elements with text among their
  // children are written on one line; an empty element as `<name />`.
  std::string toIndentedString(int indentation = 2) const;

  // The libxml2 node, for the facade's own code.
  _xmlNode* raw() const noexcept { return node_; }

 private:
  friend class XmlDocument;
  friend struct detail::DocState;
  XmlNode(std::shared_ptr<detail::DocState> doc, _xmlNode* node) : doc_(std::move(doc)), node_(node) {}

  std::shared_ptr<detail::DocState> doc_;
  _xmlNode* node_ = nullptr;
};

using XmlNodeList = std::vector<XmlNode>;

// Indented text of several nodes between two fixed texts: `open`, each node one level in,
// `close`, each on its own line.
std::string WriteNodeList(const XmlNodeList& nodes, std::string_view open, std::string_view close,
                          int indentation = 2);

class XmlDocument {
 public:
  using Handler = std::function<void(XmlChange change, const XmlNode& node)>;
  // The subscriber: a handler whose owner is gone is dropped before its next event.
  struct Subscription {
    std::weak_ptr<const void> owner;
    Handler handler;
  };

  XmlDocument() = default;
  // An empty document.
  static XmlDocument Create();
  // The parsed text; throws XmlException with the parser's message and place.
  static XmlDocument Parse(std::string_view text);

  explicit operator bool() const noexcept { return state_ != nullptr; }
  bool operator==(const XmlDocument& other) const noexcept { return state_ == other.state_; }

  // The document node itself.
  XmlNode node() const;
  // The root element; a null node when there is none.
  XmlNode documentElement() const;
  // A new element of this document, out of the tree; throws XmlException for a name that
  // is no XML name (prefixes are not taken).
  XmlNode createElement(std::string_view name) const;
  // A copy of a node of any document, owned by this one and out of the tree.
  XmlNode importNode(const XmlNode& node, bool deep) const;

  // Subscribes `handler` for `owner`: false (and nothing added) when that owner already
  // holds a live subscription on this document.
  bool subscribe(const std::shared_ptr<const void>& owner, Handler handler) const;
  std::size_t subscriptionCount() const;

 private:
  friend class XmlNode;
  explicit XmlDocument(std::shared_ptr<detail::DocState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::DocState> state_;
};

}  // namespace engine::xml
