#pragma once
// JSON text to an XML document, for the JSON-to-XML action. The JSON is read strictly
// (nlohmann's parser: one value, nothing after it), then mapped member by member:
//
// - The top level must be an object. With a root name, the document element is an element
//   of that name holding one element per member; without one, the object must have exactly
//   one member, which becomes the document element.
// - A member is an element named by its key, in the object's order: an object's members
//   are its child elements; an array gives one element of the key's name per item (an item
//   that is itself an array is an element of that name again, holding the inner items);
//   a string, number or bool is the element's text (numbers in their shortest exact form,
//   true and false as words); null and the empty string are an empty element.
// - A key (or root name) that is no XML name is made one by one rule: every character an
//   XML name may not hold at its place (colons included, so no namespace prefixes) is
//   written as "_x" and its code point in four (or, beyond U+FFFF, eight) upper-case hex
//   digits and "_"; the empty key is "_".
// - A text holding a character XML cannot hold (controls other than tab, line feed and
//   carriage return; U+FFFE, U+FFFF) fails the conversion.
// - Nesting deeper than the XML parser's own bound fails the conversion, as does a text
//   longer than the XML parser takes.
//
// Failures are returned as messages, never thrown.

#include <string>
#include <string_view>

#include "engine/xml/Xml.h"

namespace ludomat::data {

struct JsonToXmlResult {
  engine::xml::XmlDocument document;  // none on failure
  std::string error;                  // empty on success
};

JsonToXmlResult ConvertJsonTextToXml(std::string_view json, std::string_view rootElementName);

// The rule for names, alone.
std::string MakeXmlName(std::string_view key);

}  // namespace ludomat::data
