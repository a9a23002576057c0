/*
 * Turns a JSON input script into a list of input events and queues them for the frames they name.
 * Load reads the file and passes its text to Parse, which checks one entry at a time, sorts the
 * entries by frame and turns axis commands into key presses and releases. The small readers throw
 * a Failure without a position; Parse catches it and adds the file name and line. The first
 * problem ends the parse with no result, so a script is taken whole or not at all. QueueAll is a
 * separate last step that hands the finished events to the engine.
 */
#include "app/InputFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace ludomat::app {
namespace {

using Json = nlohmann::json;
using engine::InputEvent;
using engine::KeyCode;

// The line (from 1) where each item of the arrays inside the top-level object starts, in
// order, and the line of a byte offset: JSON values carry no positions, so the entries'
// lines come from one scan of the text.
std::vector<int> EntryLines(std::string_view text) {
  // The scan keeps no check of its own on the syntax; it relies on text that has already parsed,
  // where brackets balance and strings are closed. In a script whose first line is {"input": [ and
  // whose entries follow on lines of their own, the first result is 2.
  std::vector<int> lines;
  int line = 1;
  int depth = 0;
  // Brackets, commas and quotes inside a string must not count as structure, and an escaped quote
  // does not end the string.
  bool inString = false;
  bool escaped = false;
  bool itemNext = false;  // at depth 2, the next value starts an item
  for (char c : text) {
    if (c == '\n') ++line;
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The first character after an opening bracket or comma marks the item's line, whatever type
    // the item has. A closing bracket here means an empty array, which has no item to record.
    if (itemNext && c != ']') lines.push_back(line);
    itemNext = false;
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
      // The top-level object is depth 1 and an array directly inside it is depth 2. Arrays within
      // entries, such as a position, lie deeper and are passed over.
      itemNext = c == '[' && depth == 2;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 2) {
      // A comma at depth 2 separates two entries; the commas between an entry's own keys are at
      // depth 3.
      itemNext = true;
    }
  }
  return lines;
}

int LineOfOffset(std::string_view text, std::size_t offset) {
  // Clamped so that an offset past the end gives the last line instead of reading beyond the text.
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Thrown by the entry readers below and caught in Parse. It carries only the reason, because the
// readers do not know which line they are on.
struct Failure {
  std::string what;
};

// Matches the lower-case names exactly; any other spelling gives no phase, and the caller reports
// it.
std::optional<engine::TouchPhase> PhaseByName(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, engine::TouchPhase>, 5> phases = {{
      {"began", engine::TouchPhase::Began},
      {"moved", engine::TouchPhase::Moved},
      {"stationary", engine::TouchPhase::Stationary},
      {"ended", engine::TouchPhase::Ended},
      {"canceled", engine::TouchPhase::Canceled},
  }};
  for (const auto& [text, phase] : phases)
    if (text == name) return phase;
  return std::nullopt;
}

// As in the other readers below, the key must be present: at() throws a JSON exception for a
// missing one, which the Failure handler in Parse does not catch. Callers therefore test optional
// keys with contains() first.
std::string Text(const Json& entry, const char* key) {
  const Json& value = entry.at(key);
  if (!value.is_string() || value.get_ref<const std::string&>().empty())
    throw Failure{std::string("\"") + key + "\" needs a name"};
  return value.get<std::string>();
}

int Integer(const Json& entry, const char* key, int min, int max) {
  const Json& value = entry.at(key);
  // Both bounds are inclusive and are checked as long long before the value is narrowed to int, so
  // 3000000000 is refused and not cut down. A number written as 2.0 is a floating-point value in
  // JSON and is refused too.
  if (!value.is_number_integer() || value.get<long long>() < min || value.get<long long>() > max)
    throw Failure{std::string("\"") + key + "\" needs a whole number from " + std::to_string(min) + " to " +
                  std::to_string(max)};
  return value.get<int>();
}

engine::Vector2 Point(const Json& entry, const char* key) {
  const Json& value = entry.at(key);
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw Failure{std::string("\"") + key + "\" needs [x, y] in pixels"};
  return {value[0].get<float>(), value[1].get<float>()};
}

KeyCode Key(const std::string& name) {
  const auto key = engine::KeyCodeFromName(name);
  // A name that resolves to KeyCode::None counts as unknown, since that code presses nothing.
  if (!key || *key == KeyCode::None) throw Failure{"no key named \"" + name + "\""};
  return *key;
}

// Accepts from minSize to 3 numbers and leaves the missing ones at 0: [48, 11] with minSize 2
// gives (48, 11, 0). A caller that needs exactly two must check the size itself. `form` is the
// wording for the error message.
engine::Vector3 Vector(const Json& entry, const char* key, std::size_t minSize, const char* form) {
  const Json& value = entry.at(key);
  if (!value.is_array() || value.size() < minSize || value.size() > 3)
    throw Failure{std::string("\"") + key + "\" needs " + form};
  float v[3] = {0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) throw Failure{std::string("\"") + key + "\" needs " + form};
    v[i] = value[i].get<float>();
  }
  return {v[0], v[1], v[2]};
}

bool Flag(const Json& entry, const char* key) {
  const Json& value = entry.at(key);
  if (!value.is_boolean()) throw Failure{std::string("\"") + key + "\" needs true or false"};
  return value.get<bool>();
}

// Looks up a string in a table of names, matching case exactly. The error lists the names from the
// same table, so the message follows when the table changes.
template <class T, std::size_t N>
T Named(const Json& entry, const char* key, const std::array<std::pair<std::string_view, T>, N>& names) {
  const Json& value = entry.at(key);
  std::string list;
  for (const auto& [name, v] : names) list += (list.empty() ? "" : ", ") + std::string(name);
  if (value.is_string())
    for (const auto& [name, v] : names)
      if (name == value.get_ref<const std::string&>()) return v;
  throw Failure{std::string("\"") + key + "\" needs one of " + list};
}

constexpr std::array<std::pair<std::string_view, engine::DeviceOrientation>, 7> kOrientations = {{
    {"Unknown", engine::DeviceOrientation::Unknown}, {"Portrait", engine::DeviceOrientation::Portrait},
    {"PortraitUpsideDown", engine::DeviceOrientation::PortraitUpsideDown},
    {"LandscapeLeft", engine::DeviceOrientation::LandscapeLeft},
    {"LandscapeRight", engine::DeviceOrientation::LandscapeRight}, {"FaceUp", engine::DeviceOrientation::FaceUp},
    {"FaceDown", engine::DeviceOrientation::FaceDown},
}};
using LocationStatus = engine::LocationServiceStatus;
// How a scripted location start may end: only the two final states are accepted here, while
// kStatuses also has the states before them.
constexpr std::array<std::pair<std::string_view, LocationStatus>, 2> kOutcomes = {{
    {"running", LocationStatus::Running}, {"failed", LocationStatus::Failed},
}};
constexpr std::array<std::pair<std::string_view, LocationStatus>, 4> kStatuses = {{
    {"stopped", LocationStatus::Stopped}, {"initializing", LocationStatus::Initializing},
    {"running", LocationStatus::Running}, {"failed", LocationStatus::Failed},
}};

// One entry: its frame and what it does, before axis commands are turned into keys.
struct Entry {
  int frame = 0;
  enum class Kind { Event, Axis } kind = Kind::Event;
  InputEvent event;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
  int value = 0;
};

// The keys each command takes beside "frame"; exactly one command a entry.
constexpr std::array<std::pair<std::string_view, std::array<std::string_view, 3>>, 17> kCommands = {{
    {"keyDown", {}}, {"keyUp", {}}, {"buttonDown", {}}, {"buttonUp", {}}, {"axis", {"value"}},
    {"mouse", {}}, {"mouseDown", {}}, {"mouseUp", {}}, {"scroll", {}}, {"text", {}},
    {"touch", {"phase", "position", "taps"}}, {"acceleration", {}}, {"orientation", {}},
    {"locationStart", {"frames", "enabledByUser"}}, {"location", {"accuracy"}}, {"locationStatus", {}},
    {"deviceGeneration", {}},
}};
// Used only as text in an error message. Nothing ties it to kCommands, so a new command has to be
// added in both.
constexpr std::string_view kCommandList =
    "keyDown, keyUp, buttonDown, buttonUp, axis, mouse, mouseDown, mouseUp, scroll, text, touch, acceleration, "
    "orientation, locationStart, location, locationStatus, deviceGeneration";

Entry ReadEntry(const Json& item) {
  if (!item.is_object()) throw Failure{"an entry is an object {\"frame\": N, <command>: ...}"};
  if (!item.contains("frame")) throw Failure{"the entry has no \"frame\""};
  Entry entry;
  // Frames in a script count from 1; Parse subtracts one when it makes the events.
  entry.frame = Integer(item, "frame", 1, 100000000);
  std::string_view command;
  const std::array<std::string_view, 3>* extra = nullptr;
  for (const auto& [name, keys] : kCommands) {
    // Looks for every command name in the entry, not just the first, so that a second one is
    // reported and not silently dropped.
    if (name.empty() || !item.contains(std::string(name))) continue;
    if (!command.empty()) throw Failure{"the entry has two commands, \"" + std::string(command) + "\" and \"" + std::string(name) + "\""};
    command = name;
    // Points into the constant table, so it stays valid after the loop. It is set together with
    // `command`, which is why the check for an empty command must come before it is used.
    extra = &keys;
  }
  if (command.empty())
    throw Failure{"the entry has no command (" + std::string(kCommandList) + ")"};
  for (const auto& [key, value] : item.items()) {
    if (key == "frame" || key == command) continue;
    // Commands with fewer than three extra keys leave empty slots in the table. Without the test
    // for an empty key, the JSON key "" would match such a slot and be accepted.
    if (key.empty() || std::find(extra->begin(), extra->end(), key) == extra->end())
      throw Failure{"unknown key \"" + key + "\" for \"" + std::string(command) + "\""};
  }
  InputEvent& e = entry.event;
  if (command == "keyDown" || command == "keyUp") {
    e.kind = InputEvent::Kind::Key;
    // data() can serve as a C string here because `command` views a whole string literal from the
    // table, which ends in a null character.
    e.key = Key(Text(item, command.data()));
    e.down = command == "keyDown";
  } else if (command == "buttonDown" || command == "buttonUp") {
    const std::string name = Text(item, command.data());
    // A button is resolved to its key while the script is read, so from here on it is an ordinary
    // key event.
    const auto key = engine::Input::ButtonKey(name);
    if (!key) throw Failure{"unknown button \"" + name + "\""};
    e.kind = InputEvent::Kind::Key;
    e.key = *key;
    e.down = command == "buttonDown";
  } else if (command == "axis") {
    const std::string name = Text(item, "axis");
    // Fills both keys of the axis. Which one is pressed or released depends on what is held at
    // that point, so it is decided in Parse after sorting.
    if (!engine::Input::AxisKeys(name, entry.negative, entry.positive))
      throw Failure{"\"axis\" names a key axis (Horizontal, Vertical), not \"" + name + "\""};
    if (!item.contains("value")) throw Failure{"\"axis\" needs a \"value\" of -1, 0 or 1"};
    entry.kind = Entry::Kind::Axis;
    entry.value = Integer(item, "value", -1, 1);
  } else if (command == "mouse") {
    e.kind = InputEvent::Kind::MouseMove;
    e.position = Point(item, "mouse");
  } else if (command == "mouseDown" || command == "mouseUp") {
    e.kind = InputEvent::Kind::MouseButton;
    e.button = Integer(item, command.data(), 0, 6);
    e.down = command == "mouseDown";
  } else if (command == "scroll") {
    const engine::Vector3 v = Vector(item, "scroll", 2, "[x, y], the wheel's movement");
    e.kind = InputEvent::Kind::Scroll;
    e.delta = {v.x, v.y};
    // Vector lets a third number through, so the exact size is checked here; the event has not
    // left this function yet, and the throw discards it.
    if (item.at("scroll").size() != 2) throw Failure{"\"scroll\" needs [x, y], the wheel's movement"};
  } else if (command == "text") {
    e.kind = InputEvent::Kind::Text;
    e.text = Text(item, "text");
  } else if (command == "acceleration") {
    e.kind = InputEvent::Kind::Acceleration;
    e.vector = Vector(item, "acceleration", 3, "[x, y, z] in g");
  } else if (command == "orientation") {
    e.kind = InputEvent::Kind::Orientation;
    e.orientation = Named(item, "orientation", kOrientations);
  } else if (command == "locationStart") {
    e.kind = InputEvent::Kind::LocationSetup;
    e.status = Named(item, "locationStart", kOutcomes);
    // Without these optional keys the event keeps its own default values.
    if (item.contains("frames")) e.startFrames = Integer(item, "frames", 1, 100000000);
    if (item.contains("enabledByUser")) e.enabledByUser = Flag(item, "enabledByUser");
  } else if (command == "location") {
    const engine::Vector3 v = Vector(item, "location", 2, "[latitude, longitude] or [latitude, longitude, altitude]");
    // The order is latitude, then longitude: [48, 120] passes, while [120, 48] fails because 120
    // is beyond 90. With two numbers the altitude is 0.
    if (v.x < -90.0f || v.x > 90.0f || v.y < -180.0f || v.y > 180.0f)
      throw Failure{"\"location\" needs a latitude from -90 to 90 and a longitude from -180 to 180"};
    e.kind = InputEvent::Kind::LocationFix;
    e.location.latitude = v.x;
    e.location.longitude = v.y;
    e.location.altitude = v.z;
    if (item.contains("accuracy")) {
      const engine::Vector3 a = Vector(item, "accuracy", 2, "[horizontal, vertical] in metres");
      if (item.at("accuracy").size() != 2) throw Failure{"\"accuracy\" needs [horizontal, vertical] in metres"};
      e.location.horizontalAccuracy = a.x;
      e.location.verticalAccuracy = a.y;
    }
  } else if (command == "locationStatus") {
    e.kind = InputEvent::Kind::LocationStatus;
    e.status = Named(item, "locationStatus", kStatuses);
  } else if (command == "deviceGeneration") {
    const std::string name = Text(item, "deviceGeneration");
    const auto generation = engine::iOS::DeviceGenerationFromName(name);
    if (!generation) throw Failure{"no device generation named \"" + name + "\""};
    e.kind = InputEvent::Kind::DeviceGeneration;
    e.generation = *generation;
  } else {  // touch
    // This last branch takes whatever command no branch above has handled, so a new name in
    // kCommands needs its own branch or it would be read as a touch.
    e.kind = InputEvent::Kind::Touch;
    e.fingerId = Integer(item, "touch", 0, 1000);
    // Phase and position are required for each touch, even one that ends; only the tap count may
    // be left out.
    if (!item.contains("phase") || !item.at("phase").is_string())
      throw Failure{"\"touch\" needs a \"phase\" (began, moved, stationary, ended, canceled)"};
    const auto phase = PhaseByName(item.at("phase").get<std::string>());
    if (!phase) throw Failure{"unknown touch phase \"" + item.at("phase").get<std::string>() + "\""};
    e.phase = *phase;
    if (!item.contains("position")) throw Failure{"\"touch\" needs a \"position\" [x, y]"};
    e.position = Point(item, "position");
    if (item.contains("taps")) e.tapCount = Integer(item, "taps", 1, 1000);
  }
  return entry;
}

}  // namespace

std::optional<InputFile> InputFile::Parse(std::string_view text, const std::string& fileName, std::string& error) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    error = fileName + ":" + std::to_string(LineOfOffset(text, e.byte == 0 ? 0 : e.byte - 1)) + ": not valid JSON";
    return std::nullopt;
  } catch (const Json::out_of_range&) {
    // A number too large for a double (the parser gives no position for it).
    error = fileName + ": not valid JSON: a number is out of range";
    return std::nullopt;
  }
  // Must come after the parse has succeeded, since the scan depends on well-formed text.
  const std::vector<int> lines = EntryLines(text);
  auto fail = [&](int line, const std::string& what) {
    error = fileName + ":" + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  if (!root.is_object() || !root.contains("input") || !root.at("input").is_array())
    return fail(1, "an input script is an object {\"input\": [ entries ]}");
  // Refusing other keys also keeps `lines` in step with the entries: the scan records items of any
  // array at depth 2, so a second array beside "input" would shift the numbers.
  for (const auto& [key, value] : root.items())
    if (key != "input") return fail(1, "unknown key \"" + key + "\" (the script holds \"input\" only)");
  std::vector<Entry> entries;
  const Json& items = root.at("input");
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Falls back to the last line of the text if the scan found fewer items than the parser.
    const int line = i < lines.size() ? lines[i] : LineOfOffset(text, text.size());
    try {
      entries.push_back(ReadEntry(items[i]));
    } catch (const Failure& failure) {
      return fail(line, failure.what);
    }
  }
  // Entries may stand in any order in the script. The sort has to be stable so that entries of one
  // frame keep their written order: a keyDown followed by a keyUp in frame 5 must not swap. It
  // also comes before the held keys are tracked, which is only right in time order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });

  // Axis commands hold the key of their direction and release the other one; keys are
  // released only when held, so no key-up appears that nothing pressed.
  InputFile file;
  // The keys that are down at the current point of the sorted entries, whether an axis or a plain
  // key entry pressed them.
  std::set<KeyCode> held;
  auto key = [&](int frame, KeyCode code, bool down) {
    // Does nothing when the key is already in the wanted state, so repeating an axis value adds no
    // second press.
    if (down == (held.count(code) != 0)) return;
    if (down) held.insert(code);
    else held.erase(code);
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = code;
    e.down = down;
    // Script frame 1 is event frame 0.
    e.frame = frame - 1;
    file.events.push_back(e);
  };
  for (Entry& entry : entries) {
    if (entry.kind == Entry::Kind::Axis) {
      // The opposite key is released before the new one is pressed. Going from -1 to 1, the
      // negative key goes up and then the positive key goes down, both in the same frame. For 0
      // this line releases the negative key and the next one the positive key.
      key(entry.frame, entry.value < 0 ? entry.positive : entry.negative, false);
      if (entry.value == 0) key(entry.frame, entry.positive, false);
      else key(entry.frame, entry.value < 0 ? entry.negative : entry.positive, true);
      continue;
    }
    entry.event.frame = entry.frame - 1;
    // Plain key entries are passed on as written, without the held check, but they still update
    // the set. An axis value of 0 can therefore release a key that a keyDown entry pressed.
    if (entry.event.kind == InputEvent::Kind::Key) {
      if (entry.event.down) held.insert(entry.event.key);
      else held.erase(entry.event.key);
    }
    file.events.push_back(entry.event);
  }
  return file;
}

std::optional<InputFile> InputFile::Load(const std::string& path, std::string& error) {
  std::error_code ignored;
  // Binary mode keeps the bytes as they are in the file, with no line-end conversion; EntryLines
  // skips a carriage return as white space.
  std::ifstream in(path, std::ios::binary);
  // The error_code overload reports a failed lookup as false instead of throwing. The test also
  // turns away a directory, which some platforms let a stream open.
  if (!std::filesystem::is_regular_file(path, ignored) || !in) {
    error = path + ": the input file cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = path + ": the input file cannot be read";
    return std::nullopt;
  }
  return Parse(text.str(), path, error);
}

void InputFile::QueueAll() const {
  // Events go in by frame and, within a frame, in script order. The list itself is not changed, so
  // each call queues the whole script again.
  for (const auto& e : events) engine::Input::QueueAt(e.frame, e);
}

}  // namespace ludomat::app
