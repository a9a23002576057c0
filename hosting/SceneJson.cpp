/*
 * Turns JSON text into boxed run-time values, driven by the field types the type registry holds.
 * Parse first builds a document with bounded nesting; ReadAssetDocument then picks the class and
 * hands over to ReadObject, which creates an instance and lets ReadFields fill it. ReadFields
 * calls ReadValue for each key, and ReadValue chooses a reader by declared type, which may come
 * back to ReadObject for nested classes, so the walk recurses as deep as the document. A JSON path
 * travels along with every step, and a problem ends the read through Fail, which throws
 * SceneJsonError with file, path and message. References to engine objects go through the
 * resolver, the reader's one tie to the objects of a scene.
 */
#include "hosting/SceneJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmObject.h"
#include "core/FsmStateAction.h"
#include "core/NamedVariable.h"
#include "core/VariableType.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Text.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "hosting/ReflectionUtil.h"
#include "hosting/SceneJsonAsset.h"
#include "hosting/SceneJsonCurve.h"
#include "hosting/JsonPath.h"

namespace ludomat {

namespace rt = engine::rt;
using json = nlohmann::json;

namespace {

using json_path::Join;

bool HasKey(const json& object, const char* key) { return object.is_object() && object.contains(key); }

const rt::Type* VariableKindType() { return rt::CachedCppType<VariableType>(); }

const rt::Type* NamedVariableType() { return rt::CachedCppType<NamedVariable>(); }
// Types are compared by address in this reader. The lookup can give null, so IsEngineObjectType
// and ReadAny test the result before they use it.
const rt::Type* EngineObjectType() { return rt::CachedCppType<engine::Object>(); }
const rt::Type* EventType() { return rt::CachedCppType<FsmEvent>(); }

bool IsEngineObjectType(const rt::Type& type) {
  const rt::Type* base = EngineObjectType();
  return base != nullptr && base->IsAssignableFrom(type);
}

// Words for the "found ..." half of an error. A float is "a number" and a whole number "an
// integer", so 1.5 given for an Int32 reads "expected an integer for ..., found a number".
const char* JsonKindName(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    default: return "a value";
  }
}

// Builds the document through the library's own DOM builder while it counts the nesting
// depth: a value deeper than kMaxJsonDepth stops the parse before anything walks the tree
// (copies, comparisons and the readers recurse on depth). Errors name the line and column
// and quote at most a short piece of the input.
class BoundedJsonParser {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The false turns off the DOM builder's own exceptions, so failures come back as return values
  // and the text of the error is made in this class. `text` is only viewed and must outlive the
  // parser.
  BoundedJsonParser(json& out, std::string_view text) : dom_(out, false), text_(text) {}

  const std::string& error() const { return error_; }

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(string_t& v) { return Value() && dom_.string(v); }
  bool binary(binary_t& v) { return Value() && dom_.binary(v); }
  // A key is not a value, so it leaves the item count alone. It only replaces the current object's
  // last key, which Path needs to name where a nested value sits. It can come only inside an open
  // object, so depth_ is at least 1.
  bool key(string_t& k) {
    frames_[depth_ - 1].key.assign(k);
    return dom_.key(k);
  }
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  // Called by the library on malformed input. The library's exception prefix and position are cut
  // off the message and replaced by the position that Where computes, so the text carries one
  // position only. Returning false ends the parse, and Parse then finds error() set.
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) {
    std::string message = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    if (const auto close = message.find("] "); close != std::string::npos) message.erase(0, close + 2);
    if (message.rfind("parse error at line ", 0) == 0)
      if (const auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
    const std::string shortToken = Shorten(lastToken);
    // A very long token, such as an unclosed string, is quoted inside the library's message, so
    // each occurrence is replaced by the short form. The search resumes after the inserted text,
    // since resuming at its start would scan the replacement again.
    if (shortToken.size() < lastToken.size())
      for (auto at = message.find(lastToken); at != std::string::npos; at = message.find(lastToken, at + shortToken.size()))
        message.replace(at, lastToken.size(), shortToken);
    // The whole message gets a wider limit of 4 * 80 = 320 bytes, because it also holds the
    // library's explanation around the shortened token.
    error_ = Where(position) + ": " + Shorten(message, 4 * kQuoteLimit);
    return false;
  }

 private:
  // One open object or array. `count` is the number of items started so far in an array, so the
  // current index is count - 1; `key` is the latest key of an object.
  struct Frame {
    bool array = false;
    std::size_t count = 0;
    std::string key;
  };

  static constexpr std::size_t kQuoteLimit = 80;

  // At most `limit` bytes, cut on a character boundary, "..." marking the cut.
  static std::string Shorten(std::string_view text, std::size_t limit = kQuoteLimit) {
    if (text.size() <= limit) return std::string(text);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte left out is one of
    // them, the cut would split a character, so it moves back until it stands before a lead byte.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
  }

  std::string Where(std::size_t position) const {
    // An error at the end of the input may be reported past the last byte, so the position is
    // clamped before the text is scanned.
    position = std::min(position, text_.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < position; ++i)
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    return "line " + std::to_string(line) + ", column " + std::to_string(position - lineStart + 1);
  }

  std::string Path() const {
    std::string path;
    // The innermost frame is left out: Open has just pushed it and it has no key or item yet. The
    // frames around it already name the place of the new value, so with the root object at key "a"
    // and an array at its third item the path joins "a" with index 2.
    for (std::size_t i = 0; i + 1 < depth_; ++i) {
      const Frame& frame = frames_[i];
      path = frame.array ? json_path::Index(path, frame.count - 1) : json_path::Join(path, Shorten(frame.key));
    }
    return path.empty() ? std::string("(root)") : path;
  }

  // A value starts: it is the next item of an enclosing array.
  bool Value() {
    // Only arrays count, since a value in an object is named by its key. At depth 0 the value is
    // the root and has no enclosing frame.
    if (depth_ > 0 && frames_[depth_ - 1].array) ++frames_[depth_ - 1].count;
    return true;
  }

  // Frames stay when their value closes: the next value at that depth reuses the frame
  // and its key's buffer, so keys are not allocated again for every object.
  bool Open(bool array) {
    // The new container is itself an item of its parent, so it must be counted before its own
    // frame is pushed; afterwards the count would go to the wrong frame.
    Value();
    // Closing a container lowers depth_ but keeps the frame, so the vector grows only when the
    // document reaches a new greatest depth. The reused frame is then reset field by field, or the
    // former container's count and key would show up in paths.
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[depth_++];
    frame.array = array;
    frame.count = 0;
    frame.key.clear();
    // The root container is level 1, so a document with exactly kMaxJsonDepth nested containers
    // still passes and the next one stops the parse. The check comes before the DOM builder sees
    // the container.
    if (depth_ <= kMaxJsonDepth) return true;
    error_ = Path() + ": values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::string_view text_;
  std::vector<Frame> frames_;
  std::size_t depth_ = 0;
  std::string error_;
};


// "0 World, 1 Self": an enumeration's members with their numbers.
std::string EnumMembersText(const rt::Type& type) {
  std::string text = "members:";
  // The colon at the end of the text marks that no member has been added yet, so the first one
  // follows a space and the later ones a comma.
  for (const rt::EnumMember& member : type.GetEnumMembers())
    text += (text.back() == ':' ? " " : ", ") + std::to_string(member.value) + " " + member.name;
  return text;
}

// An unknown key of a class: the nearest known keys, and for an action where its keys
// are listed.
std::string UnknownKeyMessage(const std::string& key, const rt::Type& type) {
  std::vector<std::string> known;
  for (const rt::FieldInfo* field : type.GetFields()) known.push_back(field->Name());
  std::string message = "unknown key \"" + key + "\" in " + type.FullName() + NearestKeysHint(key, known);
  // The action base class may be unregistered, in which case the lookup is null and the message
  // falls back to listing the keys. That list is given only for classes with up to 16 fields, to
  // keep the line readable.
  const rt::Type* action = rt::TypeRegistry::Instance().FindByCppType(typeid(FsmStateAction));
  if (action != nullptr && type.IsSubclassOf(*action))
    message += "; `ludomat actions " + type.Name() + "` lists its keys";
  else if (!known.empty() && known.size() <= 16) {
    message += "; its keys:";
    for (const std::string& name : known) message += " " + name;
  }
  return message;
}
}  // namespace

// --- resolver ----------------------------------------------------------------------------

engine::Ref<engine::Object> SceneRefResolver::ResolveRef(std::int64_t) { return {}; }

engine::Ref<engine::Object> SceneRefResolver::ResolveAsset(std::string_view path, const rt::Type& declared) {
  // The JSON asset loader has to be in place before Resources is asked, so it is installed on each
  // call instead of relying on some earlier setup. The predicate lets Resources pass over objects
  // whose class does not fit the declared type.
  InstallJsonAssetLoader();
  return engine::Resources::Load(path, [&](const engine::Object& o) { return declared.IsAssignableFrom(o.GetType()); });
}

// --- reader ------------------------------------------------------------------------------

SceneJsonReader::SceneJsonReader(std::string fileName, SceneRefResolver* resolver)
    : fileName_(std::move(fileName)), resolver_(resolver) {}

// Always throws, so the code after a failed check relies on never being reached. The text has the
// form "file: path: message", with "(root)" for an empty path, and is escaped because keys and
// names taken from the file may hold line breaks.
void SceneJsonReader::Fail(std::string_view path, std::string_view message) const {
  std::string text = fileName_;
  text += ": ";
  text += path.empty() ? std::string_view("(root)") : path;
  text += ": ";
  text += message;
  throw SceneJsonError(EscapeControlCharacters(text));
}

std::string EscapeControlCharacters(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Without the cast, the bytes of UTF-8 characters could be negative where char is signed and
    // would be taken for control characters. As unsigned values they are 0x80 and above and are
    // copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
      continue;
    }
    out += "\\u00";
    out += kHex[u >> 4];
    out += kHex[u & 0xf];
  }
  return out;
}

namespace {

// Edits (insert, delete, replace, swap of neighbours) between two texts, ignoring ASCII
// case; stops counting past `limit`.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The distance is at least the difference in length, so texts that differ by more than the limit
  // are given up before the table is built. The subtraction is ordered by size because the lengths
  // are unsigned.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  // Three rows of the edit table are enough: `previous` is the row for one letter less of `a`, and
  // `before` the row for two letters less, which only the swap of neighbours needs. `before` is
  // read from i = 2 on, when it holds row i - 2.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // Two neighbouring letters in exchanged order cost one edit on top of the distance before
      // both of them. So "nmae" is 1 away from "name", where replacing letters would cost 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The rows move up by swapping buffers, without copying. The old contents end up in `row`,
    // which the next pass overwrites from index 0.
    before.swap(previous);
    previous.swap(row);
  }
  return previous[b.size()];
}

}  // namespace

// Gives the closest known keys as text to append to an error, or an empty text when none is near.
// A key of 4 letters allows 2 edits and one of 12 letters allows 4. Three equally near keys read "
// (did you mean `a`, `b` or `c`?)".
std::string NearestKeysHint(std::string_view key, const std::vector<std::string>& known) {
  // Near: a third of the key's letters changed at most (one or two for short keys).
  const std::size_t limit = std::max<std::size_t>(2, key.size() / 3);
  std::size_t best = limit + 1;
  std::vector<std::string_view> nearest;
  for (const std::string& candidate : known) {
    const std::size_t d = EditDistance(key, candidate, limit);
    if (d > limit) continue;
    // A closer candidate discards those collected so far, so the list holds only keys at the same
    // smallest distance, at most three, in the order they were given.
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best && nearest.size() < 3) nearest.push_back(candidate);
  }
  if (nearest.empty()) return std::string();
  std::string hint = " (did you mean ";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) hint += i + 1 == nearest.size() ? " or " : ", ";
    hint += "`" + std::string(nearest[i]) + "`";
  }
  return hint + "?)";
}

// Returns the document or throws; a partly built one never gets out. When the parse stops without
// a message of its own, a general text stands in for it. Errors here carry a line and column or a
// nesting path from the parser, so Fail, which would add "(root)", is not used.
json SceneJsonReader::Parse(std::string_view jsonText) const {
  json out;
  BoundedJsonParser parser(out, jsonText);
  if (!json::sax_parse(jsonText.begin(), jsonText.end(), &parser) || !parser.error().empty()) {
    std::string text = fileName_;
    text += ": ";
    text += parser.error().empty() ? std::string("the JSON text cannot be read") : parser.error();
    throw SceneJsonError(EscapeControlCharacters(text));
  }
  return out;
}

rt::Box SceneJsonReader::ReadAsset(std::string_view jsonText, const rt::Type* expected) const {
  return ReadAssetDocument(Parse(jsonText), expected);
}

// "$type" is required even when `expected` is given, so an asset always states its class.
// `expected` then only restricts it; when it is null, any class derived from the registry's Object
// is accepted.
rt::Box SceneJsonReader::ReadAssetDocument(const json& document, const rt::Type* expected) const {
  if (!document.is_object()) Fail({}, "an asset is a JSON object");
  if (!HasKey(document, "$type")) Fail({}, "an asset names its class with \"$type\"");
  const rt::Type& base = expected != nullptr ? *expected : *rt::TypeRegistry::Instance().Core().Object;
  return ReadObject(document, base, {});
}

// Picks the class to create: the declared one without "$type", otherwise the named one, which must
// be assignable to the declared class. A field declared as a base class can thus hold a derived
// one, but not an unrelated class.
const rt::Type& SceneJsonReader::RunTimeClass(const json& object, const rt::Type& declared,
                                              std::string_view path) const {
  auto it = object.find("$type");
  if (it == object.end()) return declared;
  if (!it->is_string()) Fail(path, "\"$type\" must be a class name");
  const std::string name = it->get<std::string>();
  const rt::Type* type = ReflectionUtil::GetGlobalType(name);
  if (type == nullptr) Fail(path, "unknown class \"" + name + "\"");
  if (!declared.IsAssignableFrom(*type)) Fail(path, "class " + name + " is not a " + declared.FullName());
  return *type;
}

// Null is an error here. Where null is allowed, ReadValue has already returned an empty box before
// calling this.
rt::Box SceneJsonReader::ReadObject(const json& object, const rt::Type& declared, std::string_view path) const {
  if (!object.is_object()) Fail(path, std::string("expected an object of ") + declared.FullName() + ", found " +
                                          JsonKindName(object));
  const rt::Type& type = RunTimeClass(object, declared, path);
  if (type.IsAbstract() || !type.HasDefaultConstructor())
    Fail(path, "class " + type.FullName() + " cannot be created (name a concrete class with \"$type\")");
  rt::Box instance = type.CreateInstance();
  ReadFields(object, instance, type, path);
  return instance;
}

// Sets only the fields the object names; the others keep what the target already had, from its
// constructor or default value. The JSON object iterates in sorted key order, not in file order,
// so no field may depend on another being set first.
void SceneJsonReader::ReadFields(const json& object, rt::Box& target, const rt::Type& type, std::string_view path,
                                 std::initializer_list<std::string_view> ownKeys) const {
  if (!object.is_object()) Fail(path, std::string("expected an object of ") + type.FullName());
  json_path::ChildPaths paths(path);
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key == "$type") continue;
    // Keys starting with "$" belong to the format and are never looked up as fields. Those in
    // `ownKeys` are skipped for the caller to handle; any other is refused, so a misspelt or
    // misplaced one does not go unnoticed.
    if (!key.empty() && key.front() == '$') {
      bool own = false;
      for (std::string_view k : ownKeys) own = own || k == key;
      if (own) continue;
      Fail(path, "unexpected key \"" + key + "\" in " + type.FullName());
    }
    const rt::FieldInfo* field = type.GetField(key, rt::kPublicInstance);
    if (field == nullptr) Fail(path, UnknownKeyMessage(key, type));
    const std::string_view fieldPath = paths.Child(key);
    const rt::Box value = ReadValue(it.value(), field->FieldType(), fieldPath);
    if (!field->TrySetValue(target, value))
      Fail(fieldPath, "value does not fit field " + key + " of type " + field->FieldType().FullName());
  }
}

// The first matching branch decides, so the order matters: exact core types come first, then
// enumerations, curves, value types and arrays, and last the classes, where variables, events and
// engine objects have forms of their own before the general object form. An empty box stands for
// null and is returned only by branches that accept it.
rt::Box SceneJsonReader::ReadValue(const json& value, const rt::Type& declared, std::string_view path) const {
  const auto& core = rt::TypeRegistry::Instance().Core();
  auto expected = [&](const char* what) -> void {
    Fail(path, std::string("expected ") + what + " for " + declared.FullName() + ", found " + JsonKindName(value));
  };

  // Primitives and texts.
  if (&declared == core.Boolean) {
    if (!value.is_boolean()) expected("a boolean");
    return rt::Box(value.get<bool>());
  }
  if (&declared == core.Single || &declared == core.Double) {
    double d = 0.0;
    if (value.is_number()) {
      d = value.get<double>();
    } else if (value.is_string()) {
      // JSON has no literals for these three values, so they are written as texts. The spelling
      // must match exactly; a number in quotes such as "1.5" is refused.
      const std::string s = value.get<std::string>();
      if (s == "NaN") d = std::numeric_limits<double>::quiet_NaN();
      else if (s == "Infinity") d = std::numeric_limits<double>::infinity();
      else if (s == "-Infinity") d = -std::numeric_limits<double>::infinity();
      else expected("a number");
    } else {
      expected("a number");
    }
    if (&declared != core.Single) return rt::Box(d);
    // Beyond the midpoint between the largest float and the next power of two a value
    // would round to infinity: the file asks for a float that does not exist.
    static const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The largest float is 2^128 - 2^104, so the midpoint is 2^128 - 2^103. A value exactly there
    // would round up as well, hence >=. Infinity given by name is not finite and passes.
    if (std::isfinite(d) && std::fabs(d) >= kFloatLimit) expected("a number in the range of a float");
    return rt::Box(static_cast<float>(d));
  }
  if (declared.IsPrimitive() && &declared != core.Char) {
    // A number written with a fraction or exponent is stored as a float by the parser, so 1.0 is
    // refused for an integer field.
    if (!value.is_number_integer()) expected("an integer");
    struct Range {
      const rt::Type* type;
      long double min, max;
    };
    const Range ranges[] = {
        {core.SByte, INT8_MIN, INT8_MAX},   {core.Byte, 0, UINT8_MAX},     {core.Int16, INT16_MIN, INT16_MAX},
        {core.UInt16, 0, UINT16_MAX},       {core.Int32, INT32_MIN, INT32_MAX}, {core.UInt32, 0, UINT32_MAX},
        {core.Int64, INT64_MIN, INT64_MAX}, {core.UInt64, 0, static_cast<long double>(UINT64_MAX)},
    };
    // Signed and unsigned JSON integers are brought to one type so a single comparison covers
    // both. The check must come before the narrowing casts below, which would wrap: 300 for a Byte
    // exceeds 255 and fails here, where the cast would give 44.
    const long double n = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                                     : static_cast<long double>(value.get<std::int64_t>());
    for (const Range& r : ranges) {
      if (r.type != &declared) continue;
      if (n < r.min || n > r.max) Fail(path, "integer out of range for " + declared.FullName());
      // The parser stores non-negative numbers as unsigned. The two 64-bit types take them
      // straight from that form; the smaller ones have passed the range check and fit an int64 on
      // the common way below.
      if (value.is_number_unsigned()) {
        const std::uint64_t u = value.get<std::uint64_t>();
        if (r.type == core.UInt64) return rt::Box(u);
        if (r.type == core.Int64) return rt::Box(static_cast<std::int64_t>(u));
      }
      const std::int64_t i = value.get<std::int64_t>();
      if (r.type == core.SByte) return rt::Box(static_cast<std::int8_t>(i));
      if (r.type == core.Byte) return rt::Box(static_cast<std::uint8_t>(i));
      if (r.type == core.Int16) return rt::Box(static_cast<std::int16_t>(i));
      if (r.type == core.UInt16) return rt::Box(static_cast<std::uint16_t>(i));
      if (r.type == core.Int32) return rt::Box(static_cast<std::int32_t>(i));
      if (r.type == core.UInt32) return rt::Box(static_cast<std::uint32_t>(i));
      if (r.type == core.Int64) return rt::Box(i);
      return rt::Box(static_cast<std::uint64_t>(i));
    }
    expected("a value");
  }
  if (&declared == core.Char) {
    if (!value.is_string()) expected("a one-character string");
    const std::u16string units = rt::ToUtf16(value.get<std::string>());
    // The count is of UTF-16 units, so an empty string fails, and so does a character outside the
    // basic plane, which takes two units.
    if (units.size() != 1) expected("a one-character string");
    return rt::Box(units[0]);
  }
  if (&declared == core.String) {
    if (value.is_null()) return {};
    if (!value.is_string()) expected("a string");
    return rt::Box(value.get<std::string>());
  }
  if (&declared == core.SystemType) {
    if (value.is_null()) return {};
    if (!value.is_string()) expected("a type name");
    const rt::Type* type = ReflectionUtil::GetGlobalType(value.get<std::string>());
    if (type == nullptr) Fail(path, "unknown type \"" + value.get<std::string>() + "\"");
    return rt::Box::FromType(type);
  }
  if (&declared == core.Object) return ReadAny(value, path);

  // Enumerations: a number or a member name.
  if (declared.IsEnum()) {
    if (value.is_number_integer()) {
      const std::int64_t n = value.get<std::int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) Fail(path, "enumeration value out of range");
      // A variable kind must be one the kit knows: the any-kind holder and the array
      // variables cannot be made or copied with any other.
      if (&declared == VariableKindType() && declared.FindEnumMember(static_cast<std::int32_t>(n)) == nullptr)
        Fail(path, std::to_string(n) + " is not a variable kind");
      return declared.ToEnumValue(static_cast<std::int32_t>(n));
    }
    if (value.is_string()) {
      std::int32_t n = 0;
      if (!declared.TryParseEnum(value.get<std::string>(), n))
        Fail(path, "\"" + value.get<std::string>() + "\" is not a member of " + declared.FullName() + " (" +
                       EnumMembersText(declared) + ")");
      return declared.ToEnumValue(n);
    }
    expected("a number or a member name");
  }
  if (IsSceneCurveType(declared)) return ReadSceneCurve(*this, value, declared, path);
  if (declared.IsValueType()) return ReadValueType(value, declared, path);
  if (declared.IsArray()) return ReadArray(value, declared, path);

  // Classes.
  if (const rt::Type* variable = NamedVariableType(); variable != nullptr && variable->IsAssignableFrom(declared))
    return ReadVariable(value, declared, path);
  // Only the exact event class is read by name. The value is the event that GetFsmEvent gives for
  // that name, not an object built from fields.
  if (const rt::Type* event = EventType(); event != nullptr && &declared == event) {
    if (value.is_null()) return {};
    if (!value.is_string()) expected("an event name");
    return rt::Box(FsmEvent::GetFsmEvent(value.get<std::string>()));
  }
  if (IsEngineObjectType(declared)) return ReadEngineObject(value, declared, path);
  if (value.is_null()) return {};
  return ReadObject(value, declared, path);
}

// Two forms are accepted. An object may name some of the fields and leaves the rest at their
// defaults; an array must give all of them by position. Null is neither and fails.
rt::Box SceneJsonReader::ReadValueType(const json& value, const rt::Type& declared, std::string_view path) const {
  rt::Box box = rt::Box::DefaultValue(declared);
  if (value.is_object()) {
    ReadFields(value, box, declared, path);
    return box;
  }
  if (!value.is_array()) Fail(path, std::string("expected an array or an object for ") + declared.FullName());
  // Array items go to the fields in the order GetFields lists them, so changing that order changes
  // the meaning of existing files.
  const auto& fields = declared.GetFields();
  if (value.size() != fields.size())
    Fail(path, declared.FullName() + " takes " + std::to_string(fields.size()) + " values, found " +
                   std::to_string(value.size()));
  json_path::ChildPaths paths(path);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view itemPath = paths.Item(i);
    const rt::Box item = ReadValue(value[i], fields[i]->FieldType(), itemPath);
    if (!fields[i]->TrySetValue(box, item)) Fail(itemPath, "value does not fit " + declared.FullName());
  }
  return box;
}

rt::Box SceneJsonReader::ReadArray(const json& value, const rt::Type& declared, std::string_view path) const {
  // Null and [] differ: null gives an empty box, [] an array without items.
  if (value.is_null()) return {};
  if (!value.is_array()) Fail(path, std::string("expected an array for ") + declared.FullName());
  const rt::Type& element = *declared.GetElementType();
  std::vector<rt::Box> items;
  items.reserve(value.size());
  json_path::ChildPaths paths(path);
  for (std::size_t i = 0; i < value.size(); ++i) items.push_back(ReadValue(value[i], element, paths.Item(i)));
  try {
    return rt::Box(rt::Array::FromItems(element, std::move(items)));
  } catch (const rt::InvalidCastException&) {
    Fail(path, "an item does not fit " + declared.FullName());
  }
}

// The reference must be the object's only key. "$ref" needs a resolver, while "$asset" also works
// without one through a default SceneRefResolver.
rt::Box SceneJsonReader::ReadEngineObject(const json& value, const rt::Type& declared, std::string_view path) const {
  if (value.is_null()) return {};
  if (!value.is_object()) Fail(path, "expected {\"$ref\": id}, {\"$asset\": \"path\"} or null for " + declared.FullName());
  engine::Ref<engine::Object> object;
  if (value.size() == 1 && HasKey(value, "$ref")) {
    const json& id = value.at("$ref");
    if (!id.is_number_integer()) Fail(path, "\"$ref\" takes an object id");
    if (resolver_ == nullptr) Fail(path, "\"$ref\" needs the objects of a scene file");
    object = resolver_->ResolveRef(id.get<std::int64_t>());
    if (!object.isSet()) Fail(path, "no object or component of this file has \"$id\" " + id.dump());
  } else if (value.size() == 1 && HasKey(value, "$asset")) {
    const json& assetPath = value.at("$asset");
    if (!assetPath.is_string()) Fail(path, "\"$asset\" takes a resource path");
    const std::string name = assetPath.get<std::string>();
    // The cast keeps UTF-8 bytes from counting as negative and so as control characters.
    for (const char c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        Fail(path, "a resource path cannot hold control characters: \"" + name + "\"");
    SceneRefResolver defaults;
    object = resolver_ != nullptr ? resolver_->ResolveAsset(name, declared) : defaults.ResolveAsset(name, declared);
    if (!object.isSet()) Fail(path, "no resource \"" + name + "\" of class " + declared.FullName());
  } else {
    Fail(path, "expected {\"$ref\": id} or {\"$asset\": \"path\"} for " + declared.FullName());
  }
  // ResolveRef is not told the declared class, so an id may lead to an object of another kind;
  // this check catches it for both forms.
  if (!declared.IsAssignableFrom(object.ptr()->GetType()))
    Fail(path, object.ptr()->GetType().FullName() + " is not a " + declared.FullName());
  // The box shares ownership of the object with the reference; no copy is made.
  return rt::Box(std::shared_ptr<rt::Object>(object.shared()));
}

// A variable comes in one of four forms: null for no variable, {"$var": name} or {"$none": true}
// for a use by name, an object of its fields, or the bare value it should hold.
rt::Box SceneJsonReader::ReadVariable(const json& value, const rt::Type& declared, std::string_view path) const {
  if (value.is_null()) return {};
  const auto varKey = value.is_object() ? value.find("$var") : value.end();
  const auto noneKey = value.is_object() ? value.find("$none") : value.end();
  if (varKey != value.end() || noneKey != value.end()) {
    const json* name = varKey != value.end() ? &*varKey : nullptr;
    // Counts the keys that belong to this form and compares with the object's size. {"$var":
    // "speed", "$type": ...} has 2 of 2 and passes; {"$var": "speed", "Value": 3} has 1 of 2 and
    // fails, as the value would otherwise be dropped silently.
    const std::size_t ownKeys = (name != nullptr ? 1 : 0) + (noneKey != value.end() ? 1 : 0) +
                                (value.contains("$type") ? 1 : 0);
    if (ownKeys != value.size() || (name != nullptr && noneKey != value.end()))
      Fail(path, "\"$var\" and \"$none\" stand alone (with \"$type\" at most)");
    if (name != nullptr && !name->is_string()) Fail(path, "\"$var\" takes a variable name");
    if (name == nullptr && *noneKey != json(true)) Fail(path, "\"$none\" takes true");
    const rt::Type& type = RunTimeClass(value, declared, path);
    if (type.IsAbstract() || !type.HasDefaultConstructor())
      Fail(path, "class " + type.FullName() + " cannot be created (name a concrete class with \"$type\")");
    rt::Box instance = type.CreateInstance();
    auto* variable = dynamic_cast<NamedVariable*>(instance.AsObject().get());
    // Both forms mark the variable as used by name; "$none" differs only in that the name is
    // empty.
    variable->UseVariable = true;
    variable->Name = name != nullptr ? name->get_ref<const std::string&>() : std::string();
    return instance;
  }
  // {"$ref": id} and {"$asset": path} are objects in JSON but stand for a raw value, so they must
  // not reach ReadObject, which would refuse the "$" keys. They are read below as the content of
  // the Value field.
  const bool referenceShorthand = value.is_object() && (value.contains("$ref") || value.contains("$asset"));
  if (value.is_object() && !referenceShorthand) return ReadObject(value, declared, path);

  // The raw value itself: a variable holding it, as the implicit conversion makes.
  if (declared.IsAbstract() || !declared.HasDefaultConstructor())
    Fail(path, "a raw value needs a concrete variable class, not " + declared.FullName());
  // The variable's kind by its class (the instance is of the declared class).
  const auto is = [&declared](const rt::Type* kind) { return kind != nullptr && kind->IsAssignableFrom(declared); };
  if (is(rt::CachedCppType<FsmArray>()) || is(rt::CachedCppType<FsmMaterial>()) || is(rt::CachedCppType<FsmTexture>()))
    Fail(path, declared.FullName() + " takes no raw value: give its fields or {\"$var\": name}");
  rt::Box instance = declared.CreateInstance();
  // Enum variables are handled before the lookup of "Value", and their number goes to IntValue.
  // Member names are not taken here, unlike for a field declared as an enumeration.
  if (auto* enumVariable = is(rt::CachedCppType<FsmEnum>()) ? dynamic_cast<FsmEnum*>(instance.AsObject().get()) : nullptr) {
    if (!value.is_number_integer()) Fail(path, "an enum variable's raw value is its number");
    const std::int64_t n = value.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(path, "enumeration value out of range");
    enumVariable->IntValue = static_cast<std::int32_t>(n);
    return instance;
  }
  const rt::FieldInfo* field = declared.GetField("Value", rt::kPublicInstance);
  if (field == nullptr) Fail(path, declared.FullName() + " takes no raw value");
  // The field's own type decides how the raw value is read: 2.5 for a variable whose Value is a
  // Single goes through the float branch of ReadValue with its range check. "Value" is joined to
  // the path so that errors inside it name the field.
  const rt::Box raw = ReadValue(value, field->FieldType(), Join(path, "Value"));
  if (!field->TrySetValue(instance, raw)) Fail(path, "value does not fit " + declared.FullName());
  return instance;
}

// For fields declared as the base Object the JSON kind alone decides the type: whole numbers
// within int32 become an int32, all other numbers a double. So 7 gives an int32 and 3000000000 a
// double, and beyond 2^53 a whole number may lose its last digits.
rt::Box SceneJsonReader::ReadAny(const json& value, std::string_view path) const {
  switch (value.type()) {
    case json::value_t::null: return {};
    case json::value_t::boolean: return rt::Box(value.get<bool>());
    case json::value_t::string: return rt::Box(value.get<std::string>());
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
      if (value.is_number_integer() && !value.is_number_unsigned()) {
        const std::int64_t i = value.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return rt::Box(static_cast<std::int32_t>(i));
      } else if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) {
        return rt::Box(static_cast<std::int32_t>(value.get<std::uint64_t>()));
      }
      return rt::Box(value.get<double>());
    }
    case json::value_t::number_float: return rt::Box(value.get<double>());
    case json::value_t::object: {
      if (value.contains("$ref") || value.contains("$asset")) {
        const rt::Type* base = EngineObjectType();
        if (base == nullptr) Fail(path, "engine objects are not registered");
        // The base class of all engine objects is passed as the declared type, so any referenced
        // object or asset fits.
        return ReadEngineObject(value, *base, path);
      }
      if (!value.contains("$type")) Fail(path, "a value of any class names its class with \"$type\"");
      return ReadObject(value, *rt::TypeRegistry::Instance().Core().Object, path);
    }
    default: Fail(path, "an array needs a declared element type");
  }
}

}  // namespace ludomat
