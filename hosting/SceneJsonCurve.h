#pragma once
// Animation curves in scene files, in a readable form (docs/CURVES.md):
//
//   "curve": {"curve": {"keys": [[0, 0, 0, 10], [1, 10, 10, 0]],
//                       "preWrapMode": "ClampForever", "postWrapMode": "Loop"}}
//
// A curve parameter (Ludomat.FsmAnimationCurve) is an object with one key, "curve": the
// curve, or null for no curve. A curve (UnityEngine.AnimationCurve) has its keys, each
// [time, value] (flat tangents), [time, value, inTangent, outTangent] or an object of the
// key's fields, and its two wrap modes by name or number (both default ClampForever).
// The reader and writer of SceneJson call these for those two types.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/runtime/Box.h"

namespace engine::rt {
class Type;
}

namespace ludomat {

class SceneJsonReader;
class SceneJsonWriter;

// The curve type or the curve-parameter type.
bool IsSceneCurveType(const engine::rt::Type& type);
engine::rt::Box ReadSceneCurve(const SceneJsonReader& reader, const nlohmann::json& value, const engine::rt::Type& declared,
                               std::string_view path);
// None for a value of another type.
std::optional<nlohmann::json> WriteSceneCurve(const SceneJsonWriter& writer, const engine::rt::Box& value,
                                              std::string_view path);

}  // namespace ludomat
