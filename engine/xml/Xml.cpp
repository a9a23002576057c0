/*
 * Wraps libxml2 trees in handles for parsing, editing, XPath search, writing and change events. A
 * handle pairs a node pointer with the shared DocState of its document, which owns the tree and
 * the nodes taken out of it. Removal therefore frees nothing: the node waits in the state's
 * outside set until it is placed again or the state goes. Edits change the links first and then
 * call Raise, so handlers see the changed tree, and edits to a subtree outside the document raise
 * no event. Create and Parse set the library up before they make a document.
 */
#include "engine/xml/Xml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "engine/player/Debug.h"

namespace engine::xml {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// libxml2's own messages (an unknown XPath function, ...) would go to the standard error:
// the facade reports its errors itself.
void Silent(void*, const char*, ...) {}

// call_once lets several threads create their first documents together: one does the setup and the
// others wait until it is done.
void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, Silent);
  });
}

// Takes over a string that libxml2 allocated: it is copied and released with xmlFree, so the
// caller must not use the pointer afterwards. Null gives an empty string.
std::string Owned(xmlChar* text) {
  std::string out = text ? C(text) : "";
  if (text) xmlFree(text);
  return out;
}

// libxml2 keeps the local name and the prefix apart, so "x:a" is put together here. Callers may
// pass an attribute cast to a node, because xmlAttr and xmlNode share their leading fields up to
// ns.
std::string QualifiedName(const xmlNode* node) {
  std::string name = node->name ? C(node->name) : "";
  if (node->ns != nullptr && node->ns->prefix != nullptr) return std::string(C(node->ns->prefix)) + ":" + name;
  return name;
}

// QualifiedName(node) == name, without building the name.
bool NameEquals(const xmlNode* node, std::string_view name) {
  const std::string_view local = node->name ? C(node->name) : "";
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    const std::string_view prefix = C(node->ns->prefix);
    // The length is tested first, which keeps the index and the second substr in range: for
    // "ui:item" it is 7 = 2 + 1 + 4.
    return name.size() == prefix.size() + 1 + local.size() && name.substr(0, prefix.size()) == prefix &&
           name[prefix.size()] == ':' && name.substr(prefix.size() + 1) == local;
  }
  return name == local;
}

bool IsAttribute(const xmlNode* node) { return node->type == XML_ATTRIBUTE_NODE; }
bool IsDocument(const xmlNode* node) {
  return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// Nesting above the node: 0 for a node without a parent.
int DepthOf(const xmlNode* node) {
  // The walk stops at the document, so the root element gives 0 as well and its child gives 1.
  int depth = 0;
  for (const xmlNode* p = node->parent; p != nullptr && !IsDocument(p); p = p->parent) ++depth;
  return depth;
}

// Levels of the subtree, the node's own included.
int HeightOf(const xmlNode* root) {
  int best = 0;
  // An explicit stack replaces recursion. Only elements add a level: an element holding one child
  // element with text in it gives 2, and a lone text node gives 1.
  std::vector<std::pair<const xmlNode*, int>> stack{{root, 1}};
  while (!stack.empty()) {
    auto [node, level] = stack.back();
    stack.pop_back();
    best = std::max(best, level);
    for (const xmlNode* c = node->children; c != nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE) stack.emplace_back(c, level + 1);
  }
  return best;
}

// Puts the child before the given sibling, or last when that is null. The child must already be
// unlinked. The pointers are set by hand because xmlAddChild merges neighbouring text nodes and
// frees the added one, which would leave its handles dangling.
void Link(xmlNode* parent, xmlNode* child, xmlNode* before) {
  child->parent = parent;
  if (before == nullptr) {
    child->prev = parent->last;
    child->next = nullptr;
    if (parent->last) parent->last->next = child;
    else parent->children = child;
    parent->last = child;
  } else {
    child->next = before;
    child->prev = before->prev;
    if (before->prev) before->prev->next = child;
    else parent->children = child;
    before->prev = child;
  }
}

// Appends, so attributes are written in the order they were added. The caller has made sure that
// the element has no attribute of this name.
void LinkAttribute(xmlNode* element, xmlAttr* attr) {
  attr->parent = element;
  attr->next = nullptr;
  attr->prev = nullptr;
  if (element->properties == nullptr) {
    element->properties = attr;
    return;
  }
  xmlAttr* last = element->properties;
  while (last->next) last = last->next;
  last->next = attr;
  attr->prev = last;
}

// The value becomes one plain text node, so an "&" in it stays a character and is not read as the
// start of an entity reference.
void SetAttributeValue(xmlAttr* attr, std::string_view value) {
  xmlFreeNodeList(attr->children);
  attr->children = attr->last = nullptr;
  const std::string text(value);
  xmlNode* t = xmlNewDocText(attr->doc, X(text.c_str()));
  t->parent = reinterpret_cast<xmlNode*>(attr);
  attr->children = attr->last = t;
}

// An NCName holds no colon, so a prefixed name such as "x:id" is refused. Comparing the size with
// strlen catches an embedded null character, at which libxml2 would stop reading.
void CheckName(std::string_view name) {
  const std::string text(name);
  if (text.empty() || text.size() != std::strlen(text.c_str()) || xmlValidateNCName(X(text.c_str()), 0) != 0)
    throw XmlException("Invalid XML name '" + text + "'.");
}

// ---- writing ----------------------------------------------------------------------------

void Escape(std::string& out, const xmlChar* text, bool attribute) {
  if (text == nullptr) return;
  for (const char* p = C(text); *p; ++p) {
    switch (*p) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      // Text may not contain "]]>", and escaping each ">" rules that out without looking at the
      // characters before it.
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) out += "&quot;";
        else out += '"';
        break;
      // Characters a reader would normalise away are written as references.
      case '\r': out += "&#xD;"; break;
      // A raw newline or tab in an attribute value is read back as a space, while in text it
      // survives and can stay as it is.
      case '\n':
        if (attribute) out += "&#xA;";
        else out += '\n';
        break;
      case '\t':
        if (attribute) out += "&#x9;";
        else out += '\t';
        break;
      default: out += *p;
    }
  }
}

void WriteAttributes(std::string& out, const xmlNode* element) {
  // Namespace declarations are kept in nsDef, not among the properties. Without this loop the
  // prefixes in the output would be unbound.
  for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
    out += ns->prefix ? std::string(" xmlns:") + C(ns->prefix) : std::string(" xmlns");
    out += "=\"";
    Escape(out, ns->href, true);
    out += '"';
  }
  for (const xmlAttr* a = element->properties; a != nullptr; a = a->next) {
    out += ' ';
    out += QualifiedName(reinterpret_cast<const xmlNode*>(a));
    out += "=\"";
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    Escape(out, value, true);
    if (value) xmlFree(value);
    out += '"';
  }
}

bool HasTextChild(const xmlNode* element) {
  for (const xmlNode* c = element->children; c != nullptr; c = c->next)
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE || c->type == XML_ENTITY_REF_NODE)
      return true;
  return false;
}

void NewLine(std::string& out, int level, int indentation) {
  out += '\n';
  // The max keeps a negative indentation from turning into a huge unsigned count. Level 2 with
  // indentation 4 appends 8 spaces.
  out.append(static_cast<std::size_t>(std::max(0, level * indentation)), ' ');
}

// Depth is bounded: parsed documents and every placement keep within kMaxDepth.
void Write(std::string& out, const xmlNode* node, int level, int indentation, bool indent) {
  switch (node->type) {
    case XML_ELEMENT_NODE: {
      out += '<';
      out += QualifiedName(node);
      WriteAttributes(out, node);
      if (node->children == nullptr) {
        out += " />";
        return;
      }
      out += '>';
      // White space added beside text would become part of it, so one text child turns indenting
      // off for this element and, through the argument passed down, for its whole subtree.
      const bool childIndent = indent && !HasTextChild(node);
      for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (childIndent) NewLine(out, level + 1, indentation);
        Write(out, c, level + 1, indentation, childIndent);
      }
      if (childIndent) NewLine(out, level, indentation);
      out += "</";
      out += QualifiedName(node);
      out += '>';
      return;
    }
    case XML_TEXT_NODE: Escape(out, node->content, false); return;
    case XML_CDATA_SECTION_NODE: {
      out += "<![CDATA[";
      std::string text = node->content ? C(node->content) : "";
      // A CDATA section cannot hold "]]>", so it is split: "a]]>b" becomes one section with "a]]"
      // and a second with ">b". The 15 characters put in contain a "]]>" of their own at offset 2;
      // resuming at offset 12 steps past it, otherwise the loop would find it again forever.
      for (std::size_t at = 0; (at = text.find("]]>", at)) != std::string::npos; at += 12)
        text.replace(at, 3, "]]]]><![CDATA[>");
      out += text;
      out += "]]>";
      return;
    }
    case XML_COMMENT_NODE:
      out += "<!--";
      if (node->content) out += C(node->content);
      out += "-->";
      return;
    case XML_PI_NODE:
      out += "<?";
      out += C(node->name);
      if (node->content && *node->content) {
        out += ' ';
        out += C(node->content);
      }
      out += "?>";
      return;
    case XML_ENTITY_REF_NODE:
      out += '&';
      out += C(node->name);
      out += ';';
      return;
    case XML_ATTRIBUTE_NODE: {
      out += QualifiedName(node);
      out += "=\"";
      xmlChar* value = xmlNodeGetContent(node);
      Escape(out, value, true);
      if (value) xmlFree(value);
      out += '"';
      return;
    }
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: {
      // The line break goes between the document's children, not before the first. No XML
      // declaration is written.
      bool first = true;
      for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (c->type == XML_DTD_NODE) continue;
        if (!first) NewLine(out, level, indentation);
        first = false;
        Write(out, c, level, indentation, indent);
      }
      return;
    }
    default: return;
  }
}

// ---- parsing ----------------------------------------------------------------------------

struct ParseGuard {
  // Filled by the parser callbacks and read by Parse once parsing has ended. The two flags take
  // precedence over firstError when the message is chosen.
  bool refusedDtd = false;
  bool tooDeep = false;
  int depth = 0;
  std::string firstError;
  int line = 0;
  int column = 0;
};

// The callbacks get the parser context as their ctx, so its _private field must point to the guard
// before parsing starts.
ParseGuard* GuardOf(void* ctx) { return static_cast<ParseGuard*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }

// Any document type ends the parse. Without one no entity can be declared, so no reference can
// expand into large or external text.
void OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  GuardOf(ctx)->refusedDtd = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void OnEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  GuardOf(ctx)->refusedDtd = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                    const xmlChar** namespaces, int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
  ParseGuard* guard = GuardOf(ctx);
  // Counted before the element is built, so the tree never grows past the limit: the root counts
  // as 1, and an element at level kMaxDepth is still accepted.
  if (++guard->depth > kMaxDepth) {
    guard->tooDeep = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    return;
  }
  // The handler replaces libxml2's own, which builds the tree, so the call has to be passed on or
  // the element would be missing.
  xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                        attributes);
}

void OnEndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
  --GuardOf(ctx)->depth;
  xmlSAX2EndElementNs(ctx, localname, prefix, uri);
}

void OnParseError(void* ctx, xmlErrorPtr error) {
  if (error == nullptr) return;
  auto* parser = static_cast<xmlParserCtxtPtr>(error->ctxt ? error->ctxt : ctx);
  ParseGuard* guard = parser ? static_cast<ParseGuard*>(parser->_private) : nullptr;
  // Warnings are skipped and the first error wins, since later ones are often mere consequences of
  // it.
  if (guard == nullptr || !guard->firstError.empty() || error->level < XML_ERR_ERROR) return;
  std::string message = error->message ? error->message : "XML error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  guard->firstError = message;
  guard->line = error->line;
  // For a parser error libxml2 gives the column in int2.
  guard->column = error->int2;
}

bool IsBlank(const xmlChar* text) {
  if (text == nullptr) return true;
  // These four characters are all that XML counts as white space; a no-break space, for example,
  // is content.
  for (const xmlChar* p = text; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
  return true;
}

// White-space-only text nodes out (nothing holds them yet).
void DropBlankText(xmlNode* root) {
  // Without this the line breaks of an indented source would count as text children, and the
  // writer would stop indenting such elements. CDATA sections stay even when blank.
  std::vector<xmlNode*> stack{root};
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    for (xmlNode* c = node->children; c != nullptr;) {
      // Read before c may be freed.
      xmlNode* next = c->next;
      if (c->type == XML_TEXT_NODE && IsBlank(c->content)) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      } else if (c->type == XML_ELEMENT_NODE) {
        stack.push_back(c);
      }
      c = next;
    }
  }
}

std::string Place(int line, int column) {
  return " Line " + std::to_string(line) + ", position " + std::to_string(column) + ".";
}

// ---- XPath --------------------------------------------------------------------------------

void CheckXPathText(std::string_view xpath) {
  // The limits are checked before libxml2 sees the expression, because its XPath parser recurses
  // on nested brackets.
  if (xpath.size() > kMaxXPathBytes)
    throw XPathException("The XPath expression is longer than " + std::to_string(kMaxXPathBytes) + " bytes.");
  // The expression is handed on as a C string, so a null character would silently cut it short.
  if (xpath.find('\0') != std::string_view::npos) throw XPathException("The XPath expression holds a null character.");
  int depth = 0;
  char quote = 0;
  for (char c : xpath) {
    // Brackets inside a string literal do not nest: //a[text()='(('] reaches depth 2, from the "["
    // and the "(" of text().
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') quote = c;
    else if (c == '(' || c == '[') {
      if (++depth > kMaxXPathNesting)
        throw XPathException("The XPath expression nests deeper than " + std::to_string(kMaxXPathNesting) +
                             " levels.");
    } else if (c == ')' || c == ']') {
      --depth;
    }
  }
}

// The data pointer is the message string that selectNodes sets as userData. The first error is
// kept, without its trailing newline, so that it fits into a sentence.
void OnXPathError(void* data, xmlErrorPtr error) {
  auto* message = static_cast<std::string*>(data);
  if (error == nullptr || !message->empty()) return;
  *message = error->message ? error->message : "XPath error";
  while (!message->empty() && (message->back() == '\n' || message->back() == ' ')) message->pop_back();
}

// Shared by all documents, so handlers that keep changing two documents in turn reach the limit as
// well.
int g_eventDepth = 0;

}  // namespace

// ---- document state -----------------------------------------------------------------------

namespace detail {

// Must be owned by a shared_ptr, because Wrap calls shared_from_this to give each handle its share
// of the state.
struct DocState : std::enable_shared_from_this<DocState> {
  xmlDocPtr doc = nullptr;
  // Nodes of the document out of its tree, each the top of its own subtree.
  std::unordered_set<xmlNode*> outside;
  // An owner is held weakly: a subscription does not keep it alive, and ends with it.
  std::vector<XmlDocument::Subscription> subscriptions;

  // Nodes outside the tree cannot be reached from doc, so xmlFreeDoc would miss them. They go
  // first, because freeing a node looks into its document for the dictionary that may own its
  // strings.
  ~DocState() {
    for (xmlNode* node : outside) {
      if (node->parent != nullptr) continue;
      if (IsAttribute(node)) xmlFreeProp(reinterpret_cast<xmlAttr*>(node));
      else xmlFreeNode(node);
    }
    if (doc) xmlFreeDoc(doc);
  }

  XmlNode Wrap(xmlNode* node) { return node ? XmlNode(shared_from_this(), node) : XmlNode(); }

  // Whether the node hangs in the document's tree (an attribute by its element).
  bool InTree(const xmlNode* node) const {
    for (const xmlNode* p = node; p != nullptr; p = p->parent)
      if (p == reinterpret_cast<const xmlNode*>(doc)) return true;
    return false;
  }

  // Unlinks without freeing, since handles may still point to the node and it can be inserted
  // again. A node that is never placed again lives as long as the state.
  void TakeOut(xmlNode* node) {
    xmlUnlinkNode(node);
    outside.insert(node);
  }

  void Raise(XmlChange change, xmlNode* node) {
    if (subscriptions.empty()) return;
    // A handler that edits a document raises further events from inside this one. At the limit the
    // event is logged and dropped, but the edit behind it stays.
    if (g_eventDepth >= kMaxEventDepth) {
      Debug::LogError("XML change events nest deeper than " + std::to_string(kMaxEventDepth) +
                      " levels: the event is dropped.");
      return;
    }
    // A destructor lowers the count, so it is right again even when a handler throws.
    struct Depth {
      Depth() { ++g_eventDepth; }
      ~Depth() { --g_eventDepth; }
    } depth;
    // The handle also holds the state, which keeps it alive should a handler let go of the last
    // other one.
    const XmlNode wrapped = Wrap(node);
    bool expired = false;
    // Handlers may subscribe further owners: those hear the next change.
    const std::size_t count = subscriptions.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (subscriptions[i].owner.expired()) {
        expired = true;
        continue;
      }
      // Copied because the handler may subscribe another owner: the vector can then reallocate and
      // move the stored function while it runs.
      const XmlDocument::Handler handler = subscriptions[i].handler;
      handler(change, wrapped);
    }
    if (expired)
      std::erase_if(subscriptions, [](const XmlDocument::Subscription& s) { return s.owner.expired(); });
  }
};

}  // namespace detail

// ---- XmlNode ------------------------------------------------------------------------------

XmlNodeType XmlNode::type() const {
  // An empty handle reports Document, so test the handle itself to tell it from a real document.
  switch (node_ ? node_->type : XML_DOCUMENT_NODE) {
    case XML_ELEMENT_NODE: return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
    case XML_TEXT_NODE: return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeType::CData;
    case XML_COMMENT_NODE: return XmlNodeType::Comment;
    case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
    case XML_ENTITY_REF_NODE: return XmlNodeType::EntityReference;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return XmlNodeType::Document;
    default: return XmlNodeType::Other;
  }
}

std::string XmlNode::name() const {
  if (!node_) return {};
  switch (type()) {
    case XmlNodeType::Element:
    case XmlNodeType::Attribute: return QualifiedName(node_);
    case XmlNodeType::Text: return "#text";
    case XmlNodeType::CData: return "#cdata-section";
    case XmlNodeType::Comment: return "#comment";
    case XmlNodeType::Document: return "#document";
    // For a processing instruction this is its target, for an entity reference the entity's name.
    default: return node_->name ? C(node_->name) : "";
  }
}

std::string XmlNode::innerText() const {
  if (!node_) return {};
  if (IsDocument(node_)) {
    xmlNode* root = xmlDocGetRootElement(doc_->doc);
    return root ? Owned(xmlNodeGetContent(root)) : std::string();
  }
  // The text of all descendants is joined: an element with "x" followed by a child holding "y"
  // gives "xy".
  return Owned(xmlNodeGetContent(node_));
}

void XmlNode::setInnerText(std::string_view text) const {
  if (!node_) throw rt::NullReferenceException("The XML node is null.");
  const std::string value(text);
  switch (node_->type) {
    case XML_ELEMENT_NODE: {
      const bool inTree = doc_->InTree(node_);
      xmlNode* only = node_->children;
      // A lone text child is changed in place: handles to it stay valid, and handlers hear one
      // Change instead of a Remove and an Insert.
      if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE) {
        xmlNodeSetContent(only, X(value.c_str()));
        if (inTree) doc_->Raise(XmlChange::Change, only);
        return;
      }
      // The first child is read anew on each pass, as a handler may have changed the list in
      // between.
      while (xmlNode* child = node_->children) {
        doc_->TakeOut(child);
        if (inTree) doc_->Raise(XmlChange::Remove, child);
      }
      // The element is given a text node because xmlNodeSetContent would look for entity
      // references in an element's text. An empty string makes a node too, so the element is then
      // written with separate start and end tags.
      xmlNode* t = xmlNewDocText(doc_->doc, X(value.c_str()));
      Link(node_, t, nullptr);
      if (inTree) doc_->Raise(XmlChange::Insert, t);
      return;
    }
    case XML_ATTRIBUTE_NODE:
      SetAttributeValue(reinterpret_cast<xmlAttr*>(node_), value);
      if (doc_->InTree(node_)) doc_->Raise(XmlChange::Change, node_);
      return;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContent(node_, X(value.c_str()));
      if (doc_->InTree(node_)) doc_->Raise(XmlChange::Change, node_);
      return;
    default: throw rt::InvalidOperationException("The text of this XML node cannot be set.");
  }
}

XmlDocument XmlNode::ownerDocument() const { return node_ ? XmlDocument(doc_) : XmlDocument(); }

// An attribute reports no parent, although libxml2 links it to its element.
XmlNode XmlNode::parent() const {
  if (!node_ || node_->parent == nullptr || IsAttribute(node_)) return {};
  return doc_->Wrap(node_->parent);
}

// The list is a snapshot, so the caller may move or remove nodes while going through it.
std::vector<XmlNode> XmlNode::childNodes() const {
  std::vector<XmlNode> out;
  if (!node_ || IsAttribute(node_)) return out;
  for (xmlNode* c = node_->children; c != nullptr; c = c->next)
    if (c->type != XML_DTD_NODE) out.push_back(doc_->Wrap(c));
  return out;
}

// True for every element, even one without attributes. The other methods use it as the test that
// the node has a properties field to read.
bool XmlNode::hasAttributes() const { return node_ && node_->type == XML_ELEMENT_NODE; }

std::vector<XmlNode> XmlNode::attributes() const {
  std::vector<XmlNode> out;
  if (!hasAttributes()) return out;
  for (xmlAttr* a = node_->properties; a != nullptr; a = a->next) out.push_back(doc_->Wrap(reinterpret_cast<xmlNode*>(a)));
  return out;
}

// Compares the name as written, prefix included, not the namespace URI behind it.
XmlNode XmlNode::attribute(std::string_view name) const {
  if (!hasAttributes()) return {};
  for (xmlAttr* a = node_->properties; a != nullptr; a = a->next)
    if (NameEquals(reinterpret_cast<xmlNode*>(a), name)) return doc_->Wrap(reinterpret_cast<xmlNode*>(a));
  return {};
}

void XmlNode::setAttribute(std::string_view name, std::string_view value) const {
  if (!hasAttributes()) throw rt::InvalidOperationException("Only XML elements have attributes.");
  // The lookup comes before CheckName, so an existing prefixed attribute can be changed while a
  // new one cannot be created.
  if (XmlNode existing = attribute(name)) {
    SetAttributeValue(reinterpret_cast<xmlAttr*>(existing.node_), value);
    if (doc_->InTree(node_)) doc_->Raise(XmlChange::Change, existing.node_);
    return;
  }
  CheckName(name);
  const std::string text(name);
  // Created without a value, because xmlNewDocProp would parse entity references in it;
  // SetAttributeValue then stores the text as it is.
  xmlAttr* attr = xmlNewDocProp(doc_->doc, X(text.c_str()), nullptr);
  SetAttributeValue(attr, value);
  LinkAttribute(node_, attr);
  if (doc_->InTree(node_)) doc_->Raise(XmlChange::Insert, reinterpret_cast<xmlNode*>(attr));
}

// Looks at direct children and takes the first match. On a document that can be the root element.
XmlNode XmlNode::childElement(std::string_view name) const {
  if (!node_ || IsAttribute(node_)) return {};
  for (xmlNode* c = node_->children; c != nullptr; c = c->next)
    if (c->type == XML_ELEMENT_NODE && NameEquals(c, name)) return doc_->Wrap(c);
  return {};
}

void XmlNode::appendChild(const XmlNode& child) const { insertBefore(child, XmlNode()); }

void XmlNode::prependChild(const XmlNode& child) const {
  // If the child is already first, it is its own reference and insertBefore leaves it where it is.
  insertBefore(child, node_ && node_->children ? doc_->Wrap(node_->children) : XmlNode());
}

void XmlNode::insertBefore(const XmlNode& child, const XmlNode& reference) const {
  // All checks come before the first change, so a refused insertion leaves the tree and the
  // outside set as they were.
  if (!node_ || !child.node_) throw rt::NullReferenceException("The XML node is null.");
  if (node_->type != XML_ELEMENT_NODE) throw rt::InvalidOperationException("This XML node cannot have children.");
  if (child.doc_ != doc_)
    throw rt::ArgumentException("The node to be inserted is from a different document context.");
  xmlNode* c = child.node_;
  if (IsAttribute(c) || IsDocument(c)) throw rt::InvalidOperationException("This kind of XML node cannot be a child.");
  // The walk starts at this node, so inserting a node into itself is refused too.
  for (xmlNode* p = node_; p != nullptr; p = p->parent)
    if (p == c) throw rt::ArgumentException("The node to be inserted is an ancestor of this node.");
  if (reference.node_ && reference.node_->parent != node_)
    throw rt::ArgumentException("The reference node is not a child of this node.");
  if (reference.node_ == c) return;
  // DepthOf counts from 0 and HeightOf from 1: a single element put under the root gives 0 + 1 + 1
  // = 2 levels, the same count the parser uses. The bound also limits how deep Write recurses.
  if (DepthOf(node_) + 1 + HeightOf(c) > kMaxDepth)
    throw XmlException("The XML nesting would be deeper than " + std::to_string(kMaxDepth) + " levels.");
  if (c->parent != nullptr) {
    // Has to be asked before unlinking, which cuts the path up to the document.
    const bool wasInTree = doc_->InTree(c);
    xmlUnlinkNode(c);
    if (wasInTree) doc_->Raise(XmlChange::Remove, c);
    // A handler may have placed the reference elsewhere: then the child goes last.
    if (reference.node_ && reference.node_->parent != node_) return insertBefore(child, XmlNode());
  }
  // The new parent's tree owns the node from here on; an entry left in the set would have the
  // destructor visit it as well.
  doc_->outside.erase(c);
  Link(node_, c, reference.node_);
  if (doc_->InTree(c)) doc_->Raise(XmlChange::Insert, c);
}

void XmlNode::removeChild(const XmlNode& child) const {
  if (!node_ || !child.node_) throw rt::NullReferenceException("The XML node is null.");
  // An attribute's parent is its element too, so the parent test alone would let one through.
  if (child.node_->parent != node_ || IsAttribute(child.node_))
    throw rt::ArgumentException("The node to be removed is not a child of this node.");
  const bool inTree = doc_->InTree(node_);
  doc_->TakeOut(child.node_);
  if (inTree) doc_->Raise(XmlChange::Remove, child.node_);
}

void XmlNode::removeAll() const {
  if (!node_) throw rt::NullReferenceException("The XML node is null.");
  // Attributes and documents are left unchanged without an error.
  if (IsAttribute(node_) || IsDocument(node_)) return;
  const bool inTree = doc_->InTree(node_);
  while (xmlNode* child = node_->children) {
    doc_->TakeOut(child);
    if (inTree) doc_->Raise(XmlChange::Remove, child);
  }
  if (node_->type != XML_ELEMENT_NODE) return;
  // Attributes go after the children, one event each. Namespace declarations stay, as they are not
  // in this list.
  while (xmlAttr* attr = node_->properties) {
    auto* a = reinterpret_cast<xmlNode*>(attr);
    doc_->TakeOut(a);
    if (inTree) doc_->Raise(XmlChange::Remove, a);
  }
}

std::vector<XmlNode> XmlNode::selectNodes(std::string_view xpath) const {
  if (!node_) throw rt::NullReferenceException("The XML node is null.");
  CheckXPathText(xpath);
  const std::string expression(xpath);
  std::string message;
  xmlXPathContextPtr context = xmlXPathNewContext(doc_->doc);
  if (context == nullptr) throw XPathException("Out of memory for the XPath context.");
  // A relative path starts at this node, an absolute one at the document. No prefixes are
  // registered, so an expression with a name like x:item fails; local-name() still matches such
  // elements.
  context->node = node_;
  context->error = OnXPathError;
  context->userData = &message;
  xmlXPathObjectPtr result = xmlXPathEval(X(expression.c_str()), context);
  xmlXPathFreeContext(context);
  if (result == nullptr) throw XPathException("'" + expression + "' is an invalid XPath expression: " + (message.empty() ? "evaluation failed" : message) + ".");
  std::vector<XmlNode> out;
  // An expression such as count(//a) is valid but yields a number, so it is refused here, after
  // its result has been freed.
  if (result->type != XPATH_NODESET) {
    xmlXPathFreeObject(result);
    throw XPathException("Expression must evaluate to a node-set.");
  }
  if (xmlNodeSetPtr set = result->nodesetval) {
    out.reserve(static_cast<std::size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i) {
      xmlNode* n = set->nodeTab[i];
      // A namespace entry is an xmlNs that belongs to the result, not a tree node, and a handle to
      // it would dangle once the result is freed.
      if (n == nullptr || n->type == XML_NAMESPACE_DECL || n->type == XML_DTD_NODE) continue;
      out.push_back(doc_->Wrap(n));
    }
  }
  xmlXPathFreeObject(result);
  return out;
}

// Evaluates the whole expression and wraps every match, so it costs as much as selectNodes.
XmlNode XmlNode::selectSingleNode(std::string_view xpath) const {
  std::vector<XmlNode> nodes = selectNodes(xpath);
  return nodes.empty() ? XmlNode() : nodes.front();
}

std::string XmlNode::toIndentedString(int indentation) const {
  std::string out;
  if (node_) Write(out, node_, 0, indentation, true);
  return out;
}

// Puts each node on its own line at level 1 between the two strings. Empty handles are skipped,
// and an empty list gives the opening string, a line break and the closing one.
std::string WriteNodeList(const XmlNodeList& nodes, std::string_view open, std::string_view close, int indentation) {
  std::string out(open);
  for (const XmlNode& node : nodes) {
    if (!node) continue;
    NewLine(out, 1, indentation);
    Write(out, node.raw(), 1, indentation, true);
  }
  out += '\n';
  out += close;
  return out;
}

// ---- XmlDocument --------------------------------------------------------------------------

XmlDocument XmlDocument::Create() {
  InitLibrary();
  auto state = std::make_shared<detail::DocState>();
  // The new document has no root element yet, so documentElement returns an empty handle.
  state->doc = xmlNewDoc(X("1.0"));
  if (state->doc == nullptr) throw XmlException("Out of memory for an XML document.");
  return XmlDocument(std::move(state));
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  InitLibrary();
  // Checked before the size is narrowed to int for libxml2.
  if (text.size() > kMaxTextBytes)
    throw XmlException("The XML text is longer than " + std::to_string(kMaxTextBytes) + " bytes.");
  if (text.empty()) throw XmlException("Root element is missing.");
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  if (parser == nullptr) throw XmlException("Out of memory for the XML parser.");
  ParseGuard guard;
  parser->_private = &guard;
  // The options come before the callbacks, because setting them can alter the same handler table.
  xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOWARNING);
  parser->sax->internalSubset = OnDoctype;
  parser->sax->externalSubset = OnDoctype;
  parser->sax->entityDecl = OnEntityDecl;
  parser->sax->startElementNs = OnStartElement;
  parser->sax->endElementNs = OnEndElement;
  parser->sax->serror = OnParseError;
  // With the older callbacks cleared, errors are reported through OnParseError alone.
  parser->sax->warning = nullptr;
  parser->sax->error = nullptr;
  parser->sax->fatalError = nullptr;
  xmlParseDocument(parser);
  const bool wellFormed = parser->wellFormed != 0;
  // The place where parsing ended is read while the parser still exists. It serves the failures
  // for which the guard holds no place of its own.
  const int line = parser->input ? parser->input->line : 0;
  const int column = parser->input ? parser->input->col : 0;
  xmlDocPtr doc = parser->myDoc;
  // The tree now belongs to this function, which must either free it or hand it to a DocState.
  parser->myDoc = nullptr;
  xmlFreeParserCtxt(parser);
  std::string failure;
  if (guard.refusedDtd) failure = "DTD is prohibited in this XML document." + Place(line, column);
  else if (guard.tooDeep) failure = "The XML nesting is deeper than " + std::to_string(kMaxDepth) + " levels." + Place(line, column);
  else if (!wellFormed || doc == nullptr)
    failure = (guard.firstError.empty() ? std::string("The XML text is not well formed.") : guard.firstError) +
              Place(guard.firstError.empty() ? line : guard.line, guard.firstError.empty() ? column : guard.column);
  else if (xmlDocGetRootElement(doc) == nullptr) failure = "Root element is missing.";
  if (!failure.empty()) {
    if (doc) xmlFreeDoc(doc);
    throw XmlException(failure);
  }
  auto state = std::make_shared<detail::DocState>();
  state->doc = doc;
  // Done before the first handle exists, since it frees nodes. The state already owns the tree, so
  // an exception here does not leak it.
  DropBlankText(reinterpret_cast<xmlNode*>(doc));
  return XmlDocument(std::move(state));
}

XmlNode XmlDocument::node() const {
  return state_ ? state_->Wrap(reinterpret_cast<xmlNode*>(state_->doc)) : XmlNode();
}

XmlNode XmlDocument::documentElement() const {
  return state_ ? state_->Wrap(xmlDocGetRootElement(state_->doc)) : XmlNode();
}

XmlNode XmlDocument::createElement(std::string_view name) const {
  if (!state_) throw rt::NullReferenceException("The XML document is null.");
  CheckName(name);
  const std::string text(name);
  xmlNode* element = xmlNewDocNode(state_->doc, nullptr, X(text.c_str()), nullptr);
  if (element == nullptr) throw XmlException("Out of memory for an XML element.");
  // The element starts outside the tree and raises no event; if it is never inserted, the state
  // frees it.
  state_->outside.insert(element);
  return state_->Wrap(element);
}

XmlNode XmlDocument::importNode(const XmlNode& node, bool deep) const {
  if (!state_ || !node) throw rt::NullReferenceException("The XML node is null.");
  if (IsDocument(node.raw())) throw rt::InvalidOperationException("A document cannot be imported.");
  // For xmlDocCopyNode, 1 copies the whole subtree and 2 the node with its attributes and
  // namespaces but no children. The copy belongs to this document, which insertBefore requires.
  xmlNode* copy = xmlDocCopyNode(node.raw(), state_->doc, deep ? 1 : 2);
  if (copy == nullptr) throw XmlException("The XML node could not be copied.");
  state_->outside.insert(copy);
  return state_->Wrap(copy);
}

bool XmlDocument::subscribe(const std::shared_ptr<const void>& owner, Handler handler) const {
  if (!state_ || !owner) return false;
  // One live subscription per owner. Comparing with owner_before in both directions matches the
  // shared control block, so different pointers that share ownership count as the same owner.
  for (const Subscription& s : state_->subscriptions)
    if (!s.owner.owner_before(owner) && !owner.owner_before(s.owner) && !s.owner.expired()) return false;
  state_->subscriptions.push_back({owner, std::move(handler)});
  return true;
}

// Expired entries stay in the list until a later Raise clears them, so its size alone would count
// too many.
std::size_t XmlDocument::subscriptionCount() const {
  if (!state_) return 0;
  return static_cast<std::size_t>(std::count_if(state_->subscriptions.begin(), state_->subscriptions.end(),
                                                [](const Subscription& s) { return !s.owner.expired(); }));
}

}  // namespace engine::xml
