/*
 * Holds the messages, categories and defaults as compile-time string views, which callers copy
 * into a std::string where they need to own or join them.
 */
#pragma once
// Fixed texts of the JSON codec's actions and of the JSON-to-XML conversion.

#include <string_view>

namespace ludomat::data::texts {

// JsonGetValues.
inline constexpr std::string_view kJsonCategory = "json";
inline constexpr std::string_view kJsonEmptyInput = "Json text is empty";
inline constexpr std::string_view kJsonNotDecoded = "Json text could not be decoded";
// Goes in front of the caught exception's text, giving for example "Json values error: there are
// fewer values than keys".
inline constexpr std::string_view kJsonValuesErrorPrefix = "Json values error: ";
inline constexpr std::string_view kJsonNotAnObject = "the json text is not an object";
inline constexpr std::string_view kJsonValuesTooShort = "there are fewer values than keys";
inline constexpr std::string_view kJsonProxyNotReady = "the proxy has no collection yet (it has not woken up)";
// 16777217 lies halfway between the floats 16777216 and 16777218 and rounds to the even one. 1e3
// has no period and so becomes an int, whereas 1.0e3 stays a float.
inline constexpr std::string_view kJsonNumbersNote =
    "Numbers are read through single precision: one written with a period is a float, one without is an int "
    "(16777217 reads 16777216, 1e3 reads 1000).";

// ConvertJsonToXml.
inline constexpr std::string_view kJsonXmlCategory = "Vetrix Json";
// Reset puts this into rootElementName.
inline constexpr std::string_view kJsonXmlDefaultRoot = "root";

// The conversion's errors.
inline constexpr std::string_view kJsonXmlParsePrefix = "Json to Xml: ";
// Carries its prefix already, since ConvertJsonToXml logs error texts unchanged.
inline constexpr std::string_view kJsonXmlNotObject = "Json to Xml: the json text must begin with an object";
inline constexpr std::string_view kJsonXmlSeveralRoots =
    "Json to Xml: the json object gives several root elements; set a root element name";
inline constexpr std::string_view kJsonXmlNoRoot = "Json to Xml: the json object gives no root element";
inline constexpr std::string_view kJsonXmlTooDeep = "Json to Xml: the json text is nested too deeply";
inline constexpr std::string_view kJsonXmlTooLong = "Json to Xml: the json text is too long";
// Ends in an open phrase, so it reads properly only with a name appended.
inline constexpr std::string_view kJsonXmlBadCharacter = "Json to Xml: a character xml cannot hold, in the text of ";

}  // namespace ludomat::data::texts
