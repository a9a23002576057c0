/*
 * Holds constants only, with no logic. They are inline constexpr, so the sources that include the
 * header share one definition and none depends on start-up order. The views point at literals that
 * live for the whole run, so a view can be kept or returned without a copy. Several texts are
 * pieces to be joined, and the spaces at their ends belong to the value.
 */
#pragma once
// The fixed texts of the XML add-on: event names, markers, messages, labels.

#include <string_view>

namespace ludomat::data::texts {

inline constexpr std::string_view kNamespace = "Ludomat";
// Spelled out in full, not built from kNamespace, so a rename has to touch both.
inline constexpr std::string_view kActionsNamespace = "Ludomat.Actions";
inline constexpr std::string_view kXmlCategory = "Vetrix Xml";
inline constexpr std::string_view kHashTableCategory = "Quorrel/HashTable";

// Node events of the XML proxy.
inline constexpr std::string_view kNodeInserted = "XML_NODE_INSERTED";
inline constexpr std::string_view kNodeChanged = "XML_NODE_CHANGED";
inline constexpr std::string_view kNodeRemoved = "XML_NODE_REMOVED";

// The property-path grammar and the query template.
inline constexpr char kAttributeMarker = '@';
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPlaceholderMarker = "_";

// Wrappers and placeholders of the text conversions.
inline constexpr std::string_view kNullNodeText = "<null />";
// WriteNodeList receives these two as the text around a list, so they must stay a matching pair.
// kNodeListWrapperName spells the same name without brackets; change the three together.
inline constexpr std::string_view kNodeListOpen = "<result>";
inline constexpr std::string_view kNodeListClose = "</result>";
inline constexpr std::string_view kNodeListWrapperName = "result";
inline constexpr std::string_view kNodeObjectLabel = "Xml Node";
inline constexpr std::string_view kNodeListObjectLabel = "Xml Node List";

// Messages.
inline constexpr std::string_view kEmptyStoreName = "Xml store: the reference name is empty";
// Begins with a separator because it follows other text.
inline constexpr std::string_view kXPathNotFound = " : xpath not found";
inline constexpr std::string_view kSourceMissing = "Xml source is empty or could not be resolved";
inline constexpr std::string_view kNodeMissing = "Xml node reference not found";
inline constexpr std::string_view kNoNodeForTable = "Xml source gave no node to read into the hash table";
inline constexpr std::string_view kValuesShorter = "Xml properties: fewer values than properties, the rest is skipped";
inline constexpr std::string_view kValuesShorterEdit = "Xml attributes: fewer values than names, the rest is skipped";
// The closing ": " leaves room for the name to be appended.
inline constexpr std::string_view kRepeatedName = "Xml property types: the name is listed twice, the first type is kept: ";
inline constexpr std::string_view kXmlProxyMissing = "Vetrix Xml Proxy is missing";
inline constexpr std::string_view kDataProxyMissing = "Vetrix data proxy is missing";
inline constexpr std::string_view kNoAttributes = "Xml node has no attributes: ";
inline constexpr std::string_view kNoteDefault = "Refreshing the text copy is costly: use it to look at the content";

// Proxy lookup messages (type name first).
inline constexpr std::string_view kLookupMissingObject = "Proxy lookup: the game object is missing";
// The type name goes between A and B and again between B and C. For a type T: "Several T
// components coexist on this GameObject: give each T a reference name to tell them apart".
inline constexpr std::string_view kLookupSeveralA = "Several ";
inline constexpr std::string_view kLookupSeveralB = " components coexist on this GameObject: give each ";
inline constexpr std::string_view kLookupSeveralC = " a reference name to tell them apart";
// A and B hold the opening and closing quote around the reference: type T and reference r give "T
// with reference 'r' not found".
inline constexpr std::string_view kLookupNoMatchA = " with reference '";
inline constexpr std::string_view kLookupNoMatchB = "' not found";
// This and the next text start with a space, since the type name stands before them.
inline constexpr std::string_view kLookupMismatch = " found, but its reference differs";
inline constexpr std::string_view kLookupNotFound = " not found on the GameObject";

// Source labels, by source kind.
inline constexpr std::string_view kSourceLabels[5] = {"String", "TextAsset", "StringVariable", "Proxy", "Reference"};

// Insert modes, by number.
inline constexpr std::string_view kInsertModeLabels[4] = {"Append", "Prepend", "Before child", "Before child (2)"};

}  // namespace ludomat::data::texts
