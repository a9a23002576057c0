/*
 * Turns the JSON text of an animator controller into an object whose names are resolved to vector
 * indices and hashes, and answers small queries on the result. Control runs top down: the root is
 * checked, then the parameters, then each layer, whose states are read before its transitions.
 * That order matters because curves and conditions look up parameters, and transitions look up
 * states, in lists that must already be complete. The first problem throws, so a caller gets
 * either a whole controller or none. Resource loading goes through the same reading path, and
 * curve sampling relies on the key order that reading enforces.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorTexts.h"
#include "engine/player/Engine.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Reads one controller text; every failure names the file and the place in it.
class ControllerReader {
 public:
  // Keeps a reference to the name rather than a copy, so the string must outlive the reader.
  explicit ControllerReader(const std::string& fileName) : fileName_(fileName) {}

  // Builds the controller in dependency order. Size and nesting are limited first, so the helpers
  // below work on a bounded document.
  std::shared_ptr<RuntimeAnimatorController> Read(std::string_view text) {
    if (text.size() > RuntimeAnimatorController::kMaxTextSize) Fail("", "the file is larger than 4 MiB");
    Json root;
    try {
      // Deeper nesting than the format has is refused while parsing.
      root = Json::parse(text.begin(), text.end(), [this](int depth, Json::parse_event_t, Json&) {
        // This throws from inside the parser callback. The error is no Json::exception, so it
        // passes the catch below and keeps its own message.
        if (depth > RuntimeAnimatorController::kMaxDepth) Fail("", "nested deeper than the format allows");
        return true;
      });
    } catch (const Json::exception& e) {
      Fail("", std::string("not JSON: ") + e.what());
    }
    auto controller = std::make_shared<RuntimeAnimatorController>();
    // Must come before the lookups below: they expect an object, and indexing a non-const Json
    // with an absent key would insert a null, which is why each one is also guarded by contains.
    Object("", root, {"$type", "parameters", "layers"});
    if (root.contains("$type") && root["$type"] != "RuntimeAnimatorController")
      Fail("$type", "must be \"RuntimeAnimatorController\"");
    if (root.contains("parameters")) {
      const Json& list = Array("parameters", root["parameters"]);
      for (std::size_t i = 0; i < list.size(); ++i) controller->parameters.push_back(Parameter(At("parameters", i), list[i]));
    }
    // Compares each parameter with the earlier ones, so the error points at the later duplicate.
    // Unique names make the first match in ParameterIndex the only one.
    for (std::size_t i = 0; i < controller->parameters.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (controller->parameters[i].name == controller->parameters[j].name)
          Fail(At("parameters", i), "a second parameter named \"" + controller->parameters[i].name + "\"");
    // Set only once the list is complete, because the layers read next resolve names through it.
    // The vector must not change after this, or the stored indices could point at other
    // parameters.
    parameters_ = &controller->parameters;
    const Json& layers = Array("layers", Required("", root, "layers"));
    if (layers.empty()) Fail("layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) controller->layers.push_back(Layer(At("layers", i), layers[i]));
    return controller;
  }

 private:
  // Builds messages such as "hero.controller.json: layers[0].states[1].name: missing", with
  // "(root)" for an empty path. Being noreturn lets the lookup functions end in a failure without
  // returning a value.
  [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
    throw AnimatorControllerError(fileName_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + message);
  }
  static std::string At(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }
  // Joins a key to its parent path with a dot; at the root there is no parent, so the key stands
  // alone and no leading dot appears.
  static std::string Key(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }

  // An object holding no other keys than those named.
  void Object(const std::string& path, const Json& value, std::initializer_list<std::string_view> keys) const {
    if (!value.is_object()) Fail(path, "must be an object");
    for (const auto& [key, item] : value.items())
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(Key(path, key), "unknown key");
  }
  // Returns a reference into the parsed document, valid only while that document lives. A key
  // holding null counts as present here and fails later in the kind check.
  const Json& Required(const std::string& path, const Json& object, std::string_view key) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(Key(path, key), "missing");
    return *it;
  }
  // Hands back the same reference after the check, so a lookup and its kind check can be written
  // as one expression.
  const Json& Array(const std::string& path, const Json& value) const {
    if (!value.is_array()) Fail(path, "must be an array");
    return value;
  }
  std::string Text(const std::string& path, const Json& value, bool nonEmpty) const {
    if (!value.is_string()) Fail(path, "must be a text");
    std::string text = value.get<std::string>();
    if (nonEmpty && text.empty()) Fail(path, "must not be empty");
    return text;
  }
  // The bound of 1e30 lies well below the largest float, about 3.4e38, so the narrowing cast
  // cannot overflow to infinity. Range checks made by callers can therefore assume a finite value.
  float Number(const std::string& path, const Json& value) const {
    if (!value.is_number()) Fail(path, "must be a number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(path, "must be a finite number");
    return static_cast<float>(d);
  }
  bool Flag(const std::string& path, const Json& value) const {
    if (!value.is_boolean()) Fail(path, "must be true or false");
    return value.get<bool>();
  }
  // Leaves `out` untouched when the key is absent, so the value it held before the call acts as
  // the default. A key that is present must pass `read`; null does not mean "use the default".
  template <class T, class F>
  void Optional(const std::string& path, const Json& object, std::string_view key, T& out, F read) const {
    const auto it = object.find(key);
    if (it != object.end()) out = read(Key(path, key), *it);
  }
  // `fallback` is a by-value parameter that doubles as the output: it is overwritten if the key
  // exists and returned either way.
  float OptionalNumber(const std::string& path, const Json& object, std::string_view key, float fallback) const {
    Optional(path, object, key, fallback, [this](const std::string& p, const Json& v) { return Number(p, v); });
    return fallback;
  }
  bool OptionalFlag(const std::string& path, const Json& object, std::string_view key, bool fallback) const {
    Optional(path, object, key, fallback, [this](const std::string& p, const Json& v) { return Flag(p, v); });
    return fallback;
  }

  // The type is settled before the default is read, since it decides which JSON kind is accepted
  // and which of the default fields is filled. The other default fields keep their initial values.
  AnimatorControllerParameter Parameter(const std::string& path, const Json& value) const {
    Object(path, value, {"name", "type", "default"});
    AnimatorControllerParameter p;
    p.name = Text(Key(path, "name"), Required(path, value, "name"), true);
    p.nameHash = AnimatorHash(p.name);
    const std::string type = Text(Key(path, "type"), Required(path, value, "type"), true);
    static const std::map<std::string, AnimatorControllerParameterType, std::less<>> kinds = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger}};
    const auto kind = kinds.find(type);
    if (kind == kinds.end()) Fail(Key(path, "type"), "must be Float, Int, Bool or Trigger");
    p.type = kind->second;
    if (value.contains("default")) {
      const std::string at = Key(path, "default");
      switch (p.type) {
        case AnimatorControllerParameterType::Float: p.defaultFloat = Number(at, value["default"]); break;
        case AnimatorControllerParameterType::Int: {
          const float f = Number(at, value["default"]);
          // 2147483520 is the largest float below 2^31, so any value that passes fits the cast to
          // a 32-bit integer. For example, 2.5 fails because truncation gives 2, while -3.0
          // passes.
          if (f != std::trunc(f) || std::fabs(f) > 2147483520.0f) Fail(at, "must be a whole number");
          p.defaultInt = static_cast<std::int32_t>(f);
          break;
        }
        // Bool and Trigger share this branch, and both take true or false.
        default: p.defaultBool = Flag(at, value["default"]); break;
      }
    }
    return p;
  }

  // Works in two passes: all states first, then their transitions. A transition may lead to a
  // state listed later, so resolving it during the first pass would miss that state.
  AnimatorControllerLayer Layer(const std::string& path, const Json& value) {
    Object(path, value, {"name", "weight", "ikPass", "defaultState", "states", "anyStateTransitions"});
    AnimatorControllerLayer layer;
    layer.name = Text(Key(path, "name"), Required(path, value, "name"), true);
    layer.defaultWeight = OptionalNumber(path, value, "weight", 1.0f);
    if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f) Fail(Key(path, "weight"), "must be from 0 to 1");
    layer.ikPass = OptionalFlag(path, value, "ikPass", false);
    const Json& states = Array(Key(path, "states"), Required(path, value, "states"));
    if (states.empty()) Fail(Key(path, "states"), "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
      const std::string at = At(Key(path, "states"), i);
      layer.states.push_back(State(at, states[i], layer.name));
      // Runs after the push and compares the new state with the earlier ones only. StateIndex
      // returns the first match, so a repeated name would leave the later state unreachable by
      // name.
      for (std::size_t j = 0; j < i; ++j)
        if (layer.states[j].name == layer.states[i].name)
          Fail(Key(at, "name"), "a second state named \"" + layer.states[i].name + "\"");
    }
    // Without this key the index stays 0, so the first listed state is the default; the non-empty
    // check above guarantees that it exists.
    if (value.contains("defaultState")) {
      const std::string at = Key(path, "defaultState");
      layer.defaultState = StateIndex(at, layer, Text(at, value["defaultState"], true));
    }
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      // The reference stays valid through the loop because `layer.states` no longer grows; only
      // the transition lists inside it do.
      auto& state = layer.states[s];
      // The conditional yields a temporary value, which the const reference keeps alive for the
      // rest of this iteration. State has already checked that a present "transitions" is an
      // array, so an absent one is simply treated as empty.
      const Json& list = states[s].contains("transitions") ? states[s]["transitions"] : Json::array();
      for (std::size_t i = 0; i < list.size(); ++i)
        state.transitions.push_back(
            Transition(At(Key(At(Key(path, "states"), s), "transitions"), i), list[i], layer, state.name));
    }
    // These have no source state, so the fixed any-state text takes its place in the hashes.
    if (value.contains("anyStateTransitions")) {
      const std::string at = Key(path, "anyStateTransitions");
      const Json& list = Array(at, value["anyStateTransitions"]);
      for (std::size_t i = 0; i < list.size(); ++i)
        layer.anyStateTransitions.push_back(Transition(At(at, i), list[i], layer, std::string(texts::kAnimatorAnyState)));
    }
    return layer;
  }

  // The search stays within one layer, so a transition or default state cannot name a state of
  // another layer. Names must match exactly, including case.
  int StateIndex(const std::string& path, const AnimatorControllerLayer& layer, const std::string& name) const {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    Fail(path, "no state \"" + name + "\" in layer \"" + layer.name + "\"");
  }

  // Needs `parameters_` to be set, so it may only be reached while layers are being read.
  int ParameterIndex(const std::string& path, const std::string& name) const {
    for (std::size_t i = 0; i < parameters_->size(); ++i)
      if ((*parameters_)[i].name == name) return static_cast<int>(i);
    Fail(path, "no parameter \"" + name + "\"");
  }

  // Reads everything about a state except its transitions, which Layer adds once all states of the
  // layer are known. The layer name is passed in because it is part of the full path hash.
  AnimatorControllerState State(const std::string& path, const Json& value, const std::string& layerName) const {
    Object(path, value, {"name", "tag", "speed", "length", "loop", "rootVelocity", "rootAngularSpeed", "behaviours",
                         "curves", "transitions"});
    AnimatorControllerState state;
    state.name = Text(Key(path, "name"), Required(path, value, "name"), true);
    Optional(path, value, "tag", state.tag, [this](const std::string& p, const Json& v) { return Text(p, v, false); });
    state.speed = OptionalNumber(path, value, "speed", 1.0f);
    state.length = OptionalNumber(path, value, "length", 1.0f);
    // Zero is refused along with negative lengths.
    if (!(state.length > 0.0f)) Fail(Key(path, "length"), "must be more than 0");
    state.loop = OptionalFlag(path, value, "loop", true);
    if (value.contains("rootVelocity")) {
      const std::string at = Key(path, "rootVelocity");
      const Json& v = Array(at, value["rootVelocity"]);
      if (v.size() != 3) Fail(at, "must be [x, y, z]");
      state.rootVelocity = Vector3(Number(At(at, 0), v[0]), Number(At(at, 1), v[1]), Number(At(at, 2), v[2]));
    }
    state.rootAngularSpeed = OptionalNumber(path, value, "rootAngularSpeed", 0.0f);
    if (value.contains("behaviours")) {
      const std::string at = Key(path, "behaviours");
      const Json& list = Array(at, value["behaviours"]);
      for (std::size_t i = 0; i < list.size(); ++i) state.behaviours.push_back(Text(At(at, i), list[i], true));
    }
    if (value.contains("curves")) {
      const std::string at = Key(path, "curves");
      const Json& list = Array(at, value["curves"]);
      for (std::size_t i = 0; i < list.size(); ++i) state.curves.push_back(Curve(At(at, i), list[i]));
    }
    // Checks the kind only; the entries themselves are read by Layer in its second pass.
    if (value.contains("transitions")) Array(Key(path, "transitions"), value["transitions"]);
    state.shortNameHash = AnimatorHash(state.name);
    // For layer "Base" and state "Run" the hashed text is "Base.Run", while the short hash covers
    // "Run" alone.
    state.fullPathHash = AnimatorHash(layerName + std::string(texts::kAnimatorPathSeparator) + state.name);
    state.tagHash = AnimatorHash(state.tag);
    return state;
  }

  // Resolves the driven parameter and collects its keys in strictly rising time order, which
  // Sample depends on.
  AnimatorParameterCurve Curve(const std::string& path, const Json& value) const {
    Object(path, value, {"parameter", "keys"});
    AnimatorParameterCurve curve;
    const std::string at = Key(path, "parameter");
    curve.parameter = Text(at, Required(path, value, "parameter"), true);
    curve.parameterIndex = ParameterIndex(at, curve.parameter);
    if ((*parameters_)[static_cast<std::size_t>(curve.parameterIndex)].type != AnimatorControllerParameterType::Float)
      Fail(at, "a curve drives a Float parameter");
    const std::string keysAt = Key(path, "keys");
    const Json& keys = Array(keysAt, Required(path, value, "keys"));
    if (keys.empty()) Fail(keysAt, "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string k = At(keysAt, i);
      const Json& key = Array(k, keys[i]);
      if (key.size() != 2) Fail(k, "must be [time, value]");
      const float t = Number(At(k, 0), key[0]);
      // Equal times are refused too, since Sample divides by the gap between neighbouring keys.
      // Times 0, 0.5, 0.5 fail at the third key. The comparison uses the float values, so times
      // that become equal after rounding fail as well.
      if (!curve.keys.empty() && t <= curve.keys.back().first) Fail(At(k, 0), "key times must rise");
      curve.keys.emplace_back(t, Number(At(k, 1), key[1]));
    }
    return curve;
  }

  // `source` is the state's name or the any-state text and is used only for the hashes. The
  // destination must already be in `layer.states`, which is why this runs in the second pass.
  AnimatorStateTransition Transition(const std::string& path, const Json& value, const AnimatorControllerLayer& layer,
                                     const std::string& source) const {
    Object(path, value, {"to", "name", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                         "offset", "interruptible"});
    AnimatorStateTransition t;
    const std::string to = Key(path, "to");
    t.destination = Text(to, Required(path, value, "to"), true);
    t.destinationIndex = StateIndex(to, layer, t.destination);
    Optional(path, value, "name", t.name, [this](const std::string& p, const Json& v) { return Text(p, v, false); });
    t.hasExitTime = OptionalFlag(path, value, "hasExitTime", false);
    t.exitTime = OptionalNumber(path, value, "exitTime", 0.75f);
    t.duration = OptionalNumber(path, value, "duration", 0.25f);
    t.hasFixedDuration = OptionalFlag(path, value, "fixedDuration", true);
    t.offset = OptionalNumber(path, value, "offset", 0.0f);
    t.interruptible = OptionalFlag(path, value, "interruptible", false);
    if (t.exitTime < 0.0f) Fail(Key(path, "exitTime"), "must not be negative");
    if (t.duration < 0.0f) Fail(Key(path, "duration"), "must not be negative");
    if (value.contains("conditions")) {
      const std::string at = Key(path, "conditions");
      const Json& list = Array(at, value["conditions"]);
      for (std::size_t i = 0; i < list.size(); ++i) t.conditions.push_back(Condition(At(at, i), list[i]));
    }
    // Tests the flag, not the number: giving "exitTime" without "hasExitTime": true does not
    // satisfy this rule.
    if (t.conditions.empty() && !t.hasExitTime)
      Fail(path, "a transition needs a condition or an exit time");
    const std::string arrow(texts::kAnimatorTransitionArrow), dot(texts::kAnimatorPathSeparator);
    // From "Idle" to "Run" in layer "Base", this hashes "Idle -> Run" and the next line hashes
    // "Base.Idle -> Base.Run".
    t.nameHash = AnimatorHash(source + arrow + t.destination);
    t.fullPathHash = AnimatorHash(layer.name + dot + source + arrow + layer.name + dot + t.destination);
    t.userNameHash = AnimatorHash(t.name);
    return t;
  }

  // Binds a test to a parameter and refuses modes that its type cannot answer, so a stored
  // condition has a matching mode and type.
  AnimatorCondition Condition(const std::string& path, const Json& value) const {
    using Mode = AnimatorCondition::Mode;
    using Kind = AnimatorControllerParameterType;
    Object(path, value, {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    const std::string at = Key(path, "parameter");
    c.parameter = Text(at, Required(path, value, "parameter"), true);
    c.parameterIndex = ParameterIndex(at, c.parameter);
    const Kind kind = (*parameters_)[static_cast<std::size_t>(c.parameterIndex)].type;
    static const std::map<std::string, Mode, std::less<>> modes = {{"If", Mode::If},         {"IfNot", Mode::IfNot},
                                                                   {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                                                   {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
    const bool flag = kind == Kind::Bool || kind == Kind::Trigger;
    // The default mode depends on the type: a flag is tested with If, a number with Greater. With
    // the default threshold of 0, a condition naming only a Float parameter tests for more than 0.
    std::string name = flag ? "If" : "Greater";
    Optional(path, value, "mode", name, [this](const std::string& p, const Json& v) { return Text(p, v, true); });
    const auto mode = modes.find(name);
    if (mode == modes.end()) Fail(Key(path, "mode"), "must be If, IfNot, Greater, Less, Equals or NotEqual");
    c.mode = mode->second;
    const bool flagMode = c.mode == Mode::If || c.mode == Mode::IfNot;
    const bool intOnly = c.mode == Mode::Equals || c.mode == Mode::NotEqual;
    // What passes is Greater and Less for Float, those two plus Equals and NotEqual for Int, If
    // and IfNot for Bool, and If alone for Trigger. For example, Equals on a Float gets past the
    // first test, as neither side is a flag, and fails on the second.
    if (flag != flagMode || (intOnly && kind != Kind::Int) || (kind == Kind::Trigger && c.mode == Mode::IfNot))
      Fail(Key(path, "mode"), "\"" + name + "\" does not test a parameter of this type");
    c.threshold = OptionalNumber(path, value, "threshold", 0.0f);
    return c;
  }

  const std::string& fileName_;
  // Null until Read has filled the parameter list; it points into the controller being built and
  // does not own it.
  const std::vector<AnimatorControllerParameter>* parameters_ = nullptr;
};

// A file that cannot be opened gives an empty reference, whereas a file that opens but has bad
// content raises the reader's error out of the loader.
void InstallLoader() {
  Resources::SetLoader(".controller.json", [](const std::string& file, const std::string& name) -> Ref<Object> {
    // Binary mode keeps the bytes as stored, with no line-ending conversion before parsing.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto controller = RuntimeAnimatorController::Read(text, file);
    controller->setName(name);
    return Ref<Object>(std::shared_ptr<Object>(controller));
  });
}

}  // namespace

// Interpolates linearly between neighbouring keys and holds the end values outside them; no keys
// give 0. With keys (0, 0), (0.5, 1), (1, 0), time 0.75 falls in the second span: 1 + (0 - 1) *
// (0.25 / 0.5) = 0.5. The division needs strictly rising times, which Read enforces but keys
// filled in by hand must respect.
float AnimatorParameterCurve::Sample(float time) const noexcept {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (time <= t1) {
      const auto& [t0, v0] = keys[i - 1];
      return v0 + (v1 - v0) * ((time - t0) / (t1 - t0));
    }
  }
  return keys.back().second;
}

// Uses a fresh reader for each call, so no state carries over from one text to the next.
std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Read(std::string_view text,
                                                                           const std::string& fileName) {
  return ControllerReader(fileName).Read(text);
}

void RuntimeAnimatorController::InstallResourceLoader() {
  // The function-local static registers the hook once, however often this function is called. The
  // direct call below is still needed to install the loader now, since the hook is there for
  // engine resets.
  static const int resetHook = Engine::AddResetHook([] { InstallLoader(); });
  static_cast<void>(resetHook);
  InstallLoader();
}

// Linear search returning the first match. The index has the same meaning as `parameterIndex` in
// conditions and curves, so the results can be compared directly.
int RuntimeAnimatorController::FindParameter(std::int32_t nameHash) const noexcept {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// Looks at the curves of every state in every layer, whichever state is playing, so the answer
// depends on the asset alone. An index that no curve uses, such as the -1 from a failed
// FindParameter, gives false for a controller made by Read.
bool RuntimeAnimatorController::IsCurveDriven(int parameterIndex) const noexcept {
  for (const auto& layer : layers)
    for (const auto& state : layer.states)
      for (const auto& curve : state.curves)
        if (curve.parameterIndex == parameterIndex) return true;
  return false;
}

}  // namespace engine
