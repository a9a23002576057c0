/*
 * Converts animation curves and curve parameters between scene JSON and boxed values. Callers test
 * a type with IsSceneCurveType, then ReadSceneCurve descends through ReadCurve and ReadKey.
 * Numbers, wrap modes and keys in object form go back to the SceneJsonReader passed in, so its
 * value rules and its error paths apply here too. WriteSceneCurve goes the other way and gives an
 * empty optional for other types, which lets a caller try it on a value of unknown type.
 */
#include "hosting/SceneJsonCurve.h"

#include <string>
#include <vector>

#include "core/FsmAnimationCurve.h"
#include "engine/math/AnimationCurve.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/JsonPath.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"

namespace ludomat {

namespace rt = engine::rt;
using nlohmann::json;
using json_path::Index;
using json_path::Join;

namespace {

// Every value the scene reader reads asks whether it is a curve: the types are cached.
const rt::Type* CurveType() { return rt::CachedCppType<engine::AnimationCurve>(); }
const rt::Type* CurveParameterType() { return rt::CachedCppType<FsmAnimationCurve>(); }

// The type must be registered before this is called: the lookup result is dereferenced at once.
const rt::Type& TypeOf(const std::type_info& info) { return *rt::TypeRegistry::Instance().FindByCppType(info); }

// Goes through the reader rather than the JSON number, so "NaN" and the infinities are accepted as
// for other floats.
float ReadNumber(const SceneJsonReader& reader, const json& value, const std::string& path) {
  return reader.ReadValue(value, *rt::TypeRegistry::Instance().Core().Single, path).AsSingle();
}

// In array form [0, 0, 0, 10] gives time 0, value 0, inTangent 0 and outTangent 10, while [1, 10]
// leaves both tangents as the Keyframe constructor sets them.
engine::Keyframe ReadKey(const SceneJsonReader& reader, const json& value, const std::string& path) {
  if (value.is_object()) return reader.ReadValue(value, TypeOf(typeid(engine::Keyframe)), path).Get<engine::Keyframe>();
  // Three numbers are refused, as they would give one tangent without the other.
  if (!value.is_array() || (value.size() != 2 && value.size() != 4))
    reader.Fail(path, "a key is [time, value], [time, value, inTangent, outTangent] or an object of its fields");
  engine::Keyframe key(ReadNumber(reader, value[0], Index(path, 0)), ReadNumber(reader, value[1], Index(path, 1)));
  if (value.size() == 4) {
    key.inTangent = ReadNumber(reader, value[2], Index(path, 2));
    key.outTangent = ReadNumber(reader, value[3], Index(path, 3));
  }
  return key;
}

// Keys that are absent keep the default of a new curve. Null fails here, so a caller that allows
// "no curve" must handle null first.
engine::AnimationCurve ReadCurve(const SceneJsonReader& reader, const json& value, const std::string& path) {
  if (!value.is_object()) reader.Fail(path, "expected an object of UnityEngine.AnimationCurve (keys and wrap modes)");
  engine::AnimationCurve curve;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string keyPath = Join(path, it.key());
    if (it.key() == "keys") {
      if (!it.value().is_array()) reader.Fail(keyPath, "expected an array of keys");
      std::vector<engine::Keyframe> keys;
      for (std::size_t i = 0; i < it.value().size(); ++i) keys.push_back(ReadKey(reader, it.value()[i], Index(keyPath, i)));
      curve.setKeys(std::move(keys));
    } else if (it.key() == "preWrapMode" || it.key() == "postWrapMode") {
      // Read as the enumeration type, so a mode may be a member name or its number.
      const auto mode =
          static_cast<engine::WrapMode>(reader.ReadValue(it.value(), TypeOf(typeid(engine::WrapMode)), keyPath).EnumValue());
      if (it.key() == "preWrapMode") curve.setPreWrapMode(mode);
      else curve.setPostWrapMode(mode);
    } else {
      reader.Fail(path, "unknown key \"" + it.key() + "\" in UnityEngine.AnimationCurve");
    }
  }
  return curve;
}

// Keys are written in the four-number form even when the tangents are flat, so tangents are kept
// without a special case.
json WriteCurve(const engine::AnimationCurve& curve) {
  json keys = json::array();
  for (const engine::Keyframe& k : curve.keys())
    keys.push_back(json::array({SceneJsonWriter::WriteSingle(k.time), SceneJsonWriter::WriteSingle(k.value),
                                SceneJsonWriter::WriteSingle(k.inTangent), SceneJsonWriter::WriteSingle(k.outTangent)}));
  const rt::Type& modes = TypeOf(typeid(engine::WrapMode));
  return json{{"keys", std::move(keys)},
              {"preWrapMode", modes.EnumToString(static_cast<std::int32_t>(curve.preWrapMode()))},
              {"postWrapMode", modes.EnumToString(static_cast<std::int32_t>(curve.postWrapMode()))}};
}

}  // namespace

// Types are compared by address, so a class derived from the curve parameter does not match.
bool IsSceneCurveType(const rt::Type& type) { return &type == CurveType() || &type == CurveParameterType(); }

// Null gives an empty box for a curve parameter but is an error for a plain curve, which ReadCurve
// refuses.
rt::Box ReadSceneCurve(const SceneJsonReader& reader, const json& value, const rt::Type& declared, std::string_view path) {
  const std::string at(path);
  if (&declared == CurveType()) return rt::Box::From(ReadCurve(reader, value, at));
  if (value.is_null()) return {};
  if (!value.is_object()) reader.Fail(at, "expected an object of Ludomat.FsmAnimationCurve ({\"curve\": ...})");
  auto parameter = std::make_shared<FsmAnimationCurve>();
  for (auto it = value.begin(); it != value.end(); ++it) {
    // "$type" passes with exactly this name; with another value it falls through and fails as an
    // unknown key.
    if (it.key() == "$type" && it.value() == "Ludomat.FsmAnimationCurve") continue;
    if (it.key() != "curve") reader.Fail(at, "unknown key \"" + it.key() + "\" in Ludomat.FsmAnimationCurve");
    if (it.value().is_null()) parameter->ClearCurve();
    else parameter->SetCurve(ReadCurve(reader, it.value(), Join(at, "curve")));
  }
  return rt::Box(parameter);
}

// A plain curve is matched by its exact type. A parameter is matched by dynamic_cast, so an object
// of a derived class is written in this form too, with its curve alone.
std::optional<json> WriteSceneCurve(const SceneJsonWriter& /*writer*/, const rt::Box& value, std::string_view /*path*/) {
  if (value.Kind() == rt::BoxKind::Value && value.GetType() == CurveType())
    return WriteCurve(value.Get<engine::AnimationCurve>());
  if (value.Kind() != rt::BoxKind::Object) return std::nullopt;
  const auto* parameter = dynamic_cast<const FsmAnimationCurve*>(value.AsObject().get());
  if (parameter == nullptr) return std::nullopt;
  return json{{"curve", parameter->HasCurve() ? WriteCurve(parameter->curve) : json(nullptr)}};
}

}  // namespace ludomat
