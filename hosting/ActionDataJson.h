#pragma once
// The scene-file form of an action-parameter store: a JSON object whose keys are the
// store's list names ("TypeNames", "FloatVars", ...), by the scene files' one rule:
//
//   absent key          an absent list (the always-present lists: empty)
//   []                  an empty list
//   null element        a missing entry (lists of variables and records only)
//   Bytes               base64 text (RFC 4648, with padding)
//   ParamCodes          the kind numbers (member names are read as well)
//   Curves              {"curve": {"keys": [[time, value, inTangent, outTangent,
//                       tangentMode], ...], "preWrapMode": n, "postWrapMode": n}}
//   other elements      as SceneJsonReader and SceneJsonWriter read and write values of
//                       the list's element class (typed variables as full objects,
//                       "$type" where a list holds a subclass, floats with 9 digits)
//
// The working state (BytesCache, ParamCursor) is neither written nor read. An unknown
// key, a value of the wrong form or bad base64 raises SceneJsonError naming the file, the
// path and the key.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ludomat {

class ActionParamData;
class SceneJsonReader;
class SceneJsonWriter;

class ActionDataJson {
 public:
  ActionDataJson() = delete;

  // The store as a JSON object (`path` names it in errors).
  static nlohmann::json Write(const ActionParamData& store, const SceneJsonWriter& writer, std::string_view path = {});
  // A new store from a JSON object.
  static std::shared_ptr<ActionParamData> Read(const nlohmann::json& object, const SceneJsonReader& reader,
                                               std::string_view path = {});
  // The lists named in the object, read into `store` (lists not named stay as they are).
  static void ReadInto(const nlohmann::json& object, ActionParamData& store, const SceneJsonReader& reader,
                       std::string_view path = {});

  // Base64 (RFC 4648 alphabet, with padding). Decode is false for text that is not
  // canonical base64 (a length that is no multiple of 4, other characters, misplaced
  // padding, non-zero bits after the last byte); `out` is then unspecified.
  static std::string EncodeBase64(const std::uint8_t* data, std::size_t size);
  static bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out);
};

}  // namespace ludomat
