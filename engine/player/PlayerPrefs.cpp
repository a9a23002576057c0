/*
 * Keeps typed preferences in one process-wide state and mirrors them to a JSON file. Setters and
 * deletes change the map first and then write the whole store, so memory stays ahead of the disk
 * when a write fails. Reading goes the other way: SetStoreFile loads the bytes, Parse checks their
 * depth and form, and only a complete result replaces the live store. Lookups share one helper
 * that treats an entry of another kind like a missing one.
 */
#include "engine/player/PlayerPrefs.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/player/Debug.h"
#include "engine/runtime/AtomicFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct PrefsState {
  PlayerPrefs::Store store;
  std::string file;
};

// Built on first use, so a call made during static initialisation elsewhere still finds a
// constructed state.
PrefsState& S() {
  static PrefsState state;
  return state;
}

// The store holds a handful of nested levels; deeper text is refused before parsing.
constexpr int kMaxDepth = 8;

// Counts open brackets in one pass without building anything. A valid store reaches depth 3 (root,
// list, entry); a ninth open bracket gives true. Mismatched or unclosed brackets are left to the
// parser.
bool TooDeep(std::string_view bytes) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      // Skips the escaped character, so the quote in \" does not end the string and brackets after
      // it are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) return true;
    } else if (c == '}' || c == ']') --depth;
  }
  return false;
}

// JSON has no numbers for NaN and the infinities, so they become texts that ReadFloat turns back.
// Widening a finite float to double is exact, which lets the cast back give the same float.
Json FloatJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

bool ReadFloat(const Json& j, float& out) {
  if (j.is_number()) {
    const double d = j.get<double>();
    // A finite number beyond the float range, such as 1e39, is refused before the cast, which
    // could not represent it. Whole numbers are accepted too: 3 reads as 3.0f.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
  else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
  else return false;
  return true;
}

// Returns false so that a check can report and leave in one statement; a null `error` drops the
// reason.
bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Fills `out` as it goes, so a failure halfway leaves the earlier entries in it. Callers must pass
// a scratch store, as Parse does.
bool ParseInto(std::string_view bytes, PlayerPrefs::Store& out, std::string* error) {
  if (TooDeep(bytes)) return Fail(error, "nested more than " + std::to_string(kMaxDepth) + " levels");
  Json root;
  try {
    root = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::parse_error& e) {
    return Fail(error, e.what());
  } catch (const Json::out_of_range&) {
    // A number too large for a double: the parser's message would quote all its digits.
    return Fail(error, "a number is out of range");
  }
  if (!root.is_object()) return Fail(error, "not a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "$type" && it.key() != "deviceId" && it.key() != "entries")
      return Fail(error, "unknown key \"" + it.key() + "\"");
  }
  // A missing "$type" gives a null value here, which also compares unequal and is refused.
  if (root.value("$type", Json()) != "PlayerPrefs") return Fail(error, "\"$type\" is not \"PlayerPrefs\"");
  if (root.contains("deviceId")) {
    if (!root["deviceId"].is_string()) return Fail(error, "\"deviceId\" is not a text");
    out.deviceId = root["deviceId"].get<std::string>();
  }
  if (!root.contains("entries") || !root["entries"].is_array()) return Fail(error, "\"entries\" is not a list");
  const Json& entries = root["entries"];
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Json& e = entries[i];
    const std::string where = "entries[" + std::to_string(i) + "]: ";
    // Exactly two members, one of them "key", leaves room for a single value, so the kind tests
    // below cannot be ambiguous.
    if (!e.is_object() || e.size() != 2 || !e.contains("key") || !e["key"].is_string())
      return Fail(error, where + "an entry is {\"key\": text, kind: value}");
    std::string key = e["key"].get<std::string>();
    if (out.entries.count(key) != 0) return Fail(error, where + "key \"" + key + "\" appears twice");
    if (e.contains("int")) {
      const Json& v = e["int"];
      if (!v.is_number_integer()) return Fail(error, where + "\"int\" is not a whole number");
      // Non-negative numbers read as unsigned, which may exceed the signed range.
      const bool tooLarge = v.is_number_unsigned() &&
                            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
      // The flag is settled before the signed read: 3000000000 is caught as unsigned and n stays
      // 0, while -3000000000 is read as signed and fails the lower bound. 2147483647 passes.
      const std::int64_t n = tooLarge ? 0 : v.get<std::int64_t>();
      if (tooLarge || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return Fail(error, where + "\"int\" is out of range");
      out.entries.emplace(std::move(key), static_cast<std::int32_t>(n));
    } else if (e.contains("float")) {
      float f = 0;
      if (!ReadFloat(e["float"], f)) return Fail(error, where + "\"float\" is not a float");
      out.entries.emplace(std::move(key), f);
    } else if (e.contains("string")) {
      if (!e["string"].is_string()) return Fail(error, where + "\"string\" is not a text");
      out.entries.emplace(std::move(key), e["string"].get<std::string>());
    } else {
      return Fail(error, where + "no \"int\", \"float\" or \"string\"");
    }
  }
  return true;
}

void Write() {
  PrefsState& s = S();
  if (s.file.empty()) return;
  std::string error;
  if (!rt::WriteFileAtomically(s.file, PlayerPrefs::Serialize(s.store), &error))
    Debug::LogError("PlayerPrefs could not be saved: " + error);
}

// The pointer refers into the map and holds only until that entry changes, so the getters copy the
// value at once. The map's transparent comparison allows the lookup without building a
// std::string.
template <class T>
const T* Find(std::string_view key) {
  const auto& entries = S().store.entries;
  const auto it = entries.find(key);
  return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void Set(std::string_view key, PlayerPrefs::Value value) {
  auto& entries = S().store.entries;
  const auto it = entries.find(key);
  // Equality covers kind and value: storing int 1 over float 1 is a change, while storing int 1
  // twice skips the file write. A NaN never equals itself, so it is written each time.
  if (it != entries.end() && it->second == value) return;
  if (it != entries.end())
    it->second = std::move(value);
  else
    entries.emplace(std::string(key), std::move(value));
  Write();
}

}  // namespace

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const std::int32_t* v = Find<std::int32_t>(key);
  return v ? *v : defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, static_cast<std::int32_t>(value)); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
// True for an entry of whichever kind, so GetInt can still give its default for a key that exists
// as a text.
bool PlayerPrefs::HasKey(std::string_view key) { return S().store.entries.find(key) != S().store.entries.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& entries = S().store.entries;
  const auto it = entries.find(key);
  if (it == entries.end()) return;
  entries.erase(it);
  Write();
}

void PlayerPrefs::DeleteAll() {
  // Only the entries go; the device id stays, so InstallId keeps its answer.
  if (S().store.entries.empty()) return;
  S().store.entries.clear();
  Write();
}

// Writes even when nothing changed since the last write, which retries one that failed earlier.
bool PlayerPrefs::Save() {
  PrefsState& s = S();
  if (s.file.empty()) return true;
  std::string error;
  if (rt::WriteFileAtomically(s.file, Serialize(s.store), &error)) return true;
  Debug::LogError("PlayerPrefs could not be saved: " + error);
  return false;
}

bool PlayerPrefs::SetStoreFile(std::string path) {
  PrefsState& s = S();
  // Cleared before reading, so each early return below leaves an empty store already bound to the
  // new path.
  s.store = Store{};
  s.file = std::move(path);
  if (s.file.empty()) return true;
  std::ifstream in(s.file, std::ios::binary);
  if (!in) return true;  // no file yet: an empty store
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  Store read;
  if (!Parse(bytes.str(), read, &error)) {
    Debug::LogError("PlayerPrefs file " + s.file + " is damaged and is replaced at the next save: " + error);
    return false;
  }
  s.store = std::move(read);
  return true;
}

// Refers to the live state: a later SetStoreFile or Reset changes what the reference shows.
const std::string& PlayerPrefs::storeFile() { return S().file; }

std::string PlayerPrefs::InstallId() {
  PrefsState& s = S();
  // Made on the first request and written at once. Without a store file it lasts until Reset or
  // the next SetStoreFile.
  if (s.store.deviceId.empty()) {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 8; ++i) {
      const unsigned word = device();
      // Takes the low 16 bits of each word, four bits per digit, lowest first: 0x1a2b adds "b2a1".
      // Eight words make 32 digits.
      for (int j = 0; j < 4; ++j) id += kHex[(word >> (j * 4)) & 0xF];
    }
    s.store.deviceId = id;
    Write();
  }
  return s.store.deviceId;
}

bool PlayerPrefs::Parse(std::string_view bytes, Store& out, std::string* error) {
  out = Store{};
  Store read;
  if (!ParseInto(bytes, read, error)) return false;
  out = std::move(read);
  return true;
}

std::string PlayerPrefs::Serialize(const Store& store) {
  Json entries = Json::array();
  for (const auto& [key, value] : store.entries) {
    Json e = {{"key", key}};
    if (const auto* i = std::get_if<std::int32_t>(&value)) e["int"] = *i;
    else if (const auto* f = std::get_if<float>(&value)) e["float"] = FloatJson(*f);
    else e["string"] = std::get<std::string>(value);
    entries.push_back(std::move(e));
  }
  Json root = {{"$type", "PlayerPrefs"}, {"entries", std::move(entries)}};
  // Left out while empty, so saving preferences does not create an id; Parse accepts a store
  // without one.
  if (!store.deviceId.empty()) root["deviceId"] = store.deviceId;
  // Texts that are not valid UTF-8 are written with replacement characters, not refused.
  return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Drops the path along with the values and writes nothing, so the file on disk stays as it is.
void PlayerPrefs::Reset() { S() = PrefsState{}; }

}  // namespace engine
