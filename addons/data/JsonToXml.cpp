#include "addons/data/JsonToXml.h"

#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "addons/data/JsonTexts.h"
#include "engine/runtime/Text.h"

namespace ludomat::data {
namespace {
namespace rt = engine::rt;
namespace xml = engine::xml;

bool InRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
  for (const auto& [low, high] : ranges)
    if (c >= low && c <= high) return true;
  return false;
}

bool IsNameStart(char32_t c) {
  return InRanges(c, {{'A', 'Z'}, {'_', '_'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x2FF}, {0x370, 0x37D},
                      {0x37F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF},
                      {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}});
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || InRanges(c, {{'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}});
}

// The code points of a UTF-8 text (bad sequences as U+FFFD, as the runtime reads them).
std::vector<char32_t> CodePoints(std::string_view text) {
  const std::u16string units = rt::ToUtf16(text);
  std::vector<char32_t> points;
  points.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      points.push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      points.push_back(u);
    }
  }
  return points;
}

bool HoldsOnlyXmlText(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != 0x9 && b != 0xA && b != 0xD) return false;
  }
  // Beyond ASCII only U+FFFE and U+FFFF are refused (the reader gives valid UTF-8).
  return text.find("\xEF\xBF\xBE") == std::string_view::npos && text.find("\xEF\xBF\xBF") == std::string_view::npos;
}

// Builds the document from the strict reader's events. Each open container is a frame:
// for an object, the element its members go into and the current key; for an array, the
// element its items go into and the name each item takes.
class XmlBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit XmlBuilder(std::string_view rootName) : rootName_(rootName) {}

  std::string error;
  xml::XmlDocument Document() const { return document_; }

  bool null() override { return Scalar({}); }
  bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
  bool string(string_t& value) override {
    if (!HoldsOnlyXmlText(value)) return Fail(std::string(texts::kJsonXmlBadCharacter) + ElementName());
    return Scalar(value);
  }
  bool binary(binary_t&) override { return Fail(texts::kJsonXmlNotObject); }

  bool start_object(std::size_t) override {
    if (frames_.empty()) {
      Frame top{true, {}, {}, {}};
      if (!rootName_.empty()) {
        top.element = PlaceRoot(MakeXmlName(rootName_));
        if (!top.element) return false;
      }
      frames_.push_back(std::move(top));
      return true;
    }
    xml::XmlNode element = Place();
    if (!element) return false;
    return Open(Frame{true, element, {}, {}});
  }
  bool key(string_t& name) override {
    frames_.back().key = name;
    return true;
  }
  bool end_object() override {
    if (frames_.size() == 1 && rootName_.empty() && !document_) return Fail(texts::kJsonXmlNoRoot);
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    if (frames_.empty()) return Fail(texts::kJsonXmlNotObject);
    if (!frames_.back().isObject) {
      // An array in an array: an element of the items' name, holding the inner items.
      const std::string name = frames_.back().itemName;
      xml::XmlNode element = Place();
      if (!element) return false;
      return Open(Frame{false, element, {}, name});
    }
    if (frames_.size() == 1 && rootName_.empty()) return Fail(texts::kJsonXmlSeveralRoots);
    return Open(Frame{false, frames_.back().element, {}, MakeXmlName(frames_.back().key)});
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's text without its "[json.exception....]" tag.
    std::string message = e.what();
    if (const auto close = message.find("] "); message.starts_with("[") && close != std::string::npos) message.erase(0, close + 2);
    return Fail(std::string(texts::kJsonXmlParsePrefix) + message);
  }

 private:
  struct Frame {
    bool isObject;
    xml::XmlNode element;  // where members or items go; none for the top object without a root
    std::string key;       // objects: the current member's key
    std::string itemName;  // arrays: the name of each item
  };

  bool Fail(std::string_view message) {
    if (error.empty()) error = message;
    return false;
  }

  bool Open(Frame frame) {
    if (frames_.size() >= static_cast<std::size_t>(xml::kMaxDepth - 1)) return Fail(texts::kJsonXmlTooDeep);
    frames_.push_back(std::move(frame));
    return true;
  }

  std::string ElementName() const {
    if (frames_.empty()) return {};
    return frames_.back().isObject ? MakeXmlName(frames_.back().key) : frames_.back().itemName;
  }

  xml::XmlNode NewElement(const std::string& name) {
    try {
      return document_.createElement(name);
    } catch (const rt::Exception& e) {
      Fail(std::string(texts::kJsonXmlParsePrefix) + e.what());
      return {};
    }
  }

  // The document, made with its root element of that name.
  xml::XmlNode PlaceRoot(const std::string& name) {
    if (document_) {
      Fail(texts::kJsonXmlSeveralRoots);
      return {};
    }
    try {
      document_ = xml::XmlDocument::Parse("<" + name + "/>");
    } catch (const rt::Exception& e) {
      Fail(std::string(texts::kJsonXmlParsePrefix) + e.what());
      return {};
    }
    return document_.documentElement();
  }

  // A new element for the current value, placed where it belongs.
  xml::XmlNode Place() {
    if (frames_.empty()) {
      Fail(texts::kJsonXmlNotObject);
      return {};
    }
    const Frame& frame = frames_.back();
    if (!frame.element) return PlaceRoot(ElementName());
    xml::XmlNode element = NewElement(ElementName());
    if (element) frame.element.appendChild(element);
    return element;
  }

  // A value with a text (empty for null and the empty string: an empty element).
  bool Scalar(std::string_view text) {
    xml::XmlNode element = Place();
    if (!element) return false;
    if (!text.empty()) element.setInnerText(text);
    return true;
  }

  std::string rootName_;
  xml::XmlDocument document_;
  std::vector<Frame> frames_;
};

}  // namespace

std::string MakeXmlName(std::string_view key) {
  if (key.empty()) return "_";
  std::string name;
  bool first = true;
  for (const char32_t c : CodePoints(key)) {
    if (c != ':' && (first ? IsNameStart(c) : IsNameChar(c))) {
      rt::AppendUtf8(name, c);
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, c > 0xFFFF ? "_x%08X_" : "_x%04X_", static_cast<unsigned>(c));
      name += escape;
    }
    first = false;
  }
  return name;
}

JsonToXmlResult ConvertJsonTextToXml(std::string_view json, std::string_view rootElementName) {
  if (json.size() > xml::kMaxTextBytes) return {{}, std::string(texts::kJsonXmlTooLong)};
  XmlBuilder builder(rootElementName);
  try {
    if (!nlohmann::json::sax_parse(json.begin(), json.end(), &builder)) {
      return {{}, builder.error.empty() ? std::string(texts::kJsonXmlParsePrefix) : builder.error};
    }
  } catch (const rt::Exception& e) {
    return {{}, std::string(texts::kJsonXmlParsePrefix) + e.what()};
  }
  if (!builder.Document()) return {{}, std::string(texts::kJsonXmlNoRoot)};
  return {builder.Document(), {}};
}

}  // namespace ludomat::data
